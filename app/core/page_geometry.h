// page_geometry: the sizes of the window, its month page and the phase picture sheet,
// in pixels at 96 dpi, the one place they are written. The Qt window, the Win32
// program and lunacal-cli render lay themselves out by these; the page code
// (app/uzeffor_russ.h) places the bands, the grid cells (DayCellRect, GridCellRect)
// and the pictures (SheetPictureRect) by the constants below. Names no toolkit.
#pragma once

namespace page_geometry {

// The window's client area: the paint box Paintbox1 with the month page above the
// panel Panel1 with the label and the date picker, the full width.
inline constexpr int PageWidth = 865, PageHeight = 581;
inline constexpr int PanelHeight = 41;
inline constexpr int ClientWidth = PageWidth, ClientHeight = PageHeight + PanelHeight;  // 865 x 622
static_assert(ClientHeight == 622);

// The page's bands: the header with the month's name from y = 24 to 60, the weekday
// names from 61 to 97 (bottom edges excluded); the grid of 7 x 6 cells from y = 98 on.
inline constexpr int HeaderTop = 24, HeaderBottom = 60;
inline constexpr int WeekdayTop = 61, WeekdayBottom = 97;
inline constexpr int GridTop = 98;
inline constexpr int GridColumns = 7, GridRows = 6;
inline constexpr int GridCells = GridColumns * GridRows;

// The phase picture sheet (resources/phases.bmp, image1): 7 x 4 pictures of 52 x 52
// pixels; picture k has its top-left corner at (18 + 86 (k mod 7), 14 + 79 (k div 7)).
inline constexpr int SheetWidth = 602, SheetHeight = 315;
inline constexpr int SheetPictures = 28;
inline constexpr int PictureSize = 52;
inline constexpr int SheetLeft = 18, SheetTop = 14, SheetColumnStep = 86, SheetRowStep = 79;

}  // namespace page_geometry
