// uzeffor_russ: the month page of the moon-phase calendar, and the names it shows.
//
// The page draws through the drawing layer of app/vcl/graphics.h alone and names no
// toolkit, so the Qt window, lunacal-cli and the Win32 program draw the same page.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "app/vcl/graphics.h"
#include "astro/phases.h"
#include "rtl/sysutils.h"

namespace uzeffor_russ {

// The weekdays' short names, UTF-8, 0 = Sunday to 6 = Saturday. Sunday's "Bo" is
// written in the Latin letters B and o (U+0042 U+006F), the others in Cyrillic.
extern const std::array<std::string_view, 7> WeekdayShortNames;

// The months' names, UTF-8, 0 = January.
extern const std::array<std::string_view, 12> MonthNames;

// The page geometry of a paint box Width x Height pixels: column width, left margin
// and row height. The grid's cell (c, r) spans from (Margin + c * ColumnWidth,
// 98 + r * RowHeight) to one pixel past (Margin + (c + 1) * ColumnWidth,
// 98 + (r + 1) * RowHeight), so that neighbouring cells share one line.
struct TPageGeometry {
    int ColumnWidth;  // Width div 8
    int Margin;       // ColumnWidth div 2
    int RowHeight;    // (Height - 40) div 7
};
TPageGeometry PageGeometry(int Width, int Height);

// The grid position (7 * row + column, column 0 = Sunday) of day 1 of the month of
// Picked: from 2 to 8, so that a month beginning on a Sunday or a Monday starts in
// the second row and the first row stays empty.
int FirstDayPosition(rtl::TDateTime Picked);

// The rectangle of phase picture Picture (0..27) on the 602 x 315 sheet: 52 x 52
// pixels with the top-left corner at (18 + 86 (Picture mod 7), 14 + 79 (Picture div 7)).
vcl::TRect SheetPictureRect(int Picture);

// The grid cell at Position (0..41, 7 * row + column) on the page of a Width x Height
// paint box, its grey outline included (one pixel past the cell's right and bottom
// lines, which the next cells share).
vcl::TRect GridCellRect(int Position, int Width, int Height);

// The grid cell of day Day of Picked's month on the page of a Width x Height paint
// box, its grey outline included (one pixel past the cell's right and bottom lines).
vcl::TRect DayCellRect(rtl::TDateTime Picked, int Width, int Height, int Day);

// The marker of today that the window draws over the page (and `lunacal-cli render
// --today` into it): a frame TodayMarkerWidth pixels wide just inside the grey outline
// of the day's cell, in amber, as four bars (top, bottom, left, right; right and bottom
// edges excluded, as TRect is everywhere).
inline constexpr vcl::TColor TodayMarkerColor = 0x00C4FF;  // red 255, green 196, blue 0
inline constexpr int TodayMarkerWidth = 2;
std::array<vcl::TRect, 4> TodayMarkerBars(rtl::TDateTime Picked, int Width, int Height, int Day);

// Draws those bars onto Canvas, a page of Width x Height drawn for Picked's month.
void PaintTodayMarker(vcl::TCanvas& Canvas, rtl::TDateTime Picked, int Width, int Height, int Day);

// The marker of the selected day that the window draws over the page while the page
// has the keyboard focus (never into the page itself): a ring SelectionMarkerWidth
// pixels wide over the day's grey outline and the pixel outside it, in light blue, so
// that it leaves the day's number, its picture and today's frame inside the cell
// uncovered; as four bars as TodayMarkerBars.
inline constexpr vcl::TColor SelectionMarkerColor = 0xFFC850;  // red 80, green 200, blue 255
inline constexpr int SelectionMarkerWidth = 2;
std::array<vcl::TRect, 4> SelectionMarkerBars(rtl::TDateTime Picked, int Width, int Height, int Day);

// Draws the page of the month of Picked (a TDateTime; only its date counts) for a
// paint box of Width x Height pixels onto Target at (0, 0): a pale yellow header
// band with the month's name and the year in black, a white band with the weekday names
// (Sunday first), a 7 x 6 grid of black cells with grey lines, and the day numbers,
// light grey with Sundays in red. With a Sheet (the canvas of the 602 x 315 phase
// picture sheet) every day's cell also gets the 52 x 52 picture of the Moon's age at
// noon of that day (phases::MonthPictures); a nullptr Sheet leaves them out. The page
// is composed in an off-screen bitmap and reaches Target in one copy at the end, so an
// exception on the way (from the drawing layer or the astronomy) leaves Target as it
// was.
void PaintMonthPage(rtl::TDateTime Picked, int Width, int Height, vcl::TCanvas& Target,
                    vcl::TCanvas* Sheet);
// The same with the pictures of Picked's month at hand, as phases::MonthPictures gives
// them (found beforehand, e.g. on another thread while a window starts).
void PaintMonthPage(rtl::TDateTime Picked, int Width, int Height, vcl::TCanvas& Target, vcl::TCanvas* Sheet,
                    const std::vector<phases::TDayPicture>& Pictures);

}  // namespace uzeffor_russ
