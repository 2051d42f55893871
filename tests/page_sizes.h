// The sizes of the window, its month page and the phase picture sheet as the tests
// expect them, in pixels at 96 dpi: one table, shared by the tests of the page, the
// window (at both pixel ratios) and lunacal-cli render. Written here on their own, not
// taken from app/core/page_geometry.h, so that a changed size there fails the tests;
// they are the layout's fixed sizes (the page 865 x 581 above the 41-pixel panel, the
// sheet of 7 x 4 pictures of resources/phases.bmp).
#pragma once

namespace page_sizes {

inline constexpr int PageWidth = 865, PageHeight = 581;
inline constexpr int PanelHeight = 41;
inline constexpr int ClientWidth = 865, ClientHeight = 622;
inline constexpr int SheetWidth = 602, SheetHeight = 315;

}  // namespace page_sizes
