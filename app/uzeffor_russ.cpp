#include "app/uzeffor_russ.h"

#include <cstdint>
#include <string>

#include "app/core/page_geometry.h"
#include "astro/phases.h"

namespace uzeffor_russ {

const std::array<std::string_view, 7> WeekdayShortNames = {
    "Bo",  // Latin B and o, as the calendar has always shown it
    "По", "Вт", "Ср", "Че", "Пя", "Су",
};

const std::array<std::string_view, 12> MonthNames = {
    "Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
    "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь",
};

TPageGeometry PageGeometry(int Width, int Height)
{
    const int ColumnWidth = Width / 8;
    return {ColumnWidth, ColumnWidth / 2, (Height - 40) / 7};
}

int FirstDayPosition(rtl::TDateTime Picked)
{
    std::uint16_t Year, Month, Day;
    rtl::DecodeDate(Picked, Year, Month, Day);
    // DayOfWeek - Day is the weekday of day 1 (0 = Sunday) less a multiple of 7.
    int Position = rtl::DayOfWeek(Picked) - Day;
    while (Position < 2)
        Position += 7;
    return Position;
}

namespace {

// Page colours, $00BBGGRR.
constexpr vcl::TColor HeaderBandColor = 0xA0FFFF;  // pale yellow: red 255, green 255, blue 160
constexpr vcl::TColor DayNumberColor = 0xF0F0F0;   // light grey: red, green and blue 240

// The bands, the grid and the sheet (app/core/page_geometry.h). A phase picture sits
// on the page 60 pixels left of its cell's right line and 20 below its top line, to the
// right of and below the number.
using namespace page_geometry;
constexpr int Columns = GridColumns, Rows = GridRows;

}  // namespace

vcl::TRect SheetPictureRect(int Picture)
{
    const int sx = SheetLeft + SheetColumnStep * (Picture % 7), sy = SheetTop + SheetRowStep * (Picture / 7);
    return vcl::Rect(sx, sy, sx + PictureSize, sy + PictureSize);
}

vcl::TRect GridCellRect(int Position, int Width, int Height)
{
    const auto [cw, m, rh] = PageGeometry(Width, Height);
    const int c = Position % 7, r = Position / 7;
    return vcl::Rect(m + c * cw, GridTop + r * rh, m + (c + 1) * cw + 1, GridTop + 1 + (r + 1) * rh);
}

vcl::TRect DayCellRect(rtl::TDateTime Picked, int Width, int Height, int Day)
{
    return GridCellRect(FirstDayPosition(Picked) + Day - 1, Width, Height);
}

std::array<vcl::TRect, 4> TodayMarkerBars(rtl::TDateTime Picked, int Width, int Height, int Day)
{
    const vcl::TRect Cell = DayCellRect(Picked, Width, Height, Day);
    // The frame: the cell less its one-pixel outline.
    const int Left = Cell.Left + 1, Top = Cell.Top + 1, Right = Cell.Right - 1, Bottom = Cell.Bottom - 1;
    constexpr int w = TodayMarkerWidth;
    return {vcl::Rect(Left, Top, Right, Top + w), vcl::Rect(Left, Bottom - w, Right, Bottom),
            vcl::Rect(Left, Top + w, Left + w, Bottom - w), vcl::Rect(Right - w, Top + w, Right, Bottom - w)};
}

std::array<vcl::TRect, 4> SelectionMarkerBars(rtl::TDateTime Picked, int Width, int Height, int Day)
{
    const vcl::TRect Cell = DayCellRect(Picked, Width, Height, Day);
    // The ring: the outline (the cell's first and last pixel rows and columns) and
    // one pixel beyond it.
    const int Left = Cell.Left - 1, Top = Cell.Top - 1, Right = Cell.Right + 1, Bottom = Cell.Bottom + 1;
    constexpr int w = SelectionMarkerWidth;
    return {vcl::Rect(Left, Top, Right, Top + w), vcl::Rect(Left, Bottom - w, Right, Bottom),
            vcl::Rect(Left, Top + w, Left + w, Bottom - w), vcl::Rect(Right - w, Top + w, Right, Bottom - w)};
}

void PaintTodayMarker(vcl::TCanvas& Canvas, rtl::TDateTime Picked, int Width, int Height, int Day)
{
    Canvas.Brush.Color = TodayMarkerColor;
    Canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
    Canvas.Pen.Color = TodayMarkerColor;
    // Rectangle fills with the brush and outlines with the pen, right and bottom edges
    // excluded: in one colour, exactly the bar's pixels.
    for (const vcl::TRect& Bar : TodayMarkerBars(Picked, Width, Height, Day))
        Canvas.Rectangle(Bar.Left, Bar.Top, Bar.Right, Bar.Bottom);
}

void PaintMonthPage(rtl::TDateTime Picked, int Width, int Height, vcl::TCanvas& Target,
                    vcl::TCanvas* Sheet)
{
    std::vector<phases::TDayPicture> Pictures;
    if (Sheet != nullptr) {
        std::uint16_t Year, Month, Day;
        rtl::DecodeDate(Picked, Year, Month, Day);
        Pictures = phases::MonthPictures(Year, Month);
    }
    PaintMonthPage(Picked, Width, Height, Target, Sheet, Pictures);
}

void PaintMonthPage(rtl::TDateTime Picked, int Width, int Height, vcl::TCanvas& Target, vcl::TCanvas* Sheet,
                    const std::vector<phases::TDayPicture>& Pictures)
{
    vcl::TBitmap Bitmap;
    Bitmap.SetWidth(Width);
    Bitmap.SetHeight(Height);
    vcl::TCanvas& Canvas = Bitmap.Canvas();

    const auto [cw, m, rh] = PageGeometry(Width, Height);
    std::uint16_t Year, Month, Day;
    rtl::DecodeDate(Picked, Year, Month, Day);
    const int p0 = FirstDayPosition(Picked);

    Canvas.Brush.Color = HeaderBandColor;
    Canvas.Rectangle(m, HeaderTop, Width - m, HeaderBottom);
    Canvas.Brush.Color = vcl::clWhite;
    Canvas.Rectangle(m, WeekdayTop, Width - m, WeekdayBottom);

    // One pixel more to the right and below: neighbouring cells share one grey line.
    Canvas.Pen.Color = vcl::clGray;
    for (int c = 0; c < Columns; ++c)
        for (int r = 0; r < Rows; ++r) {
            Canvas.Brush.Color = vcl::clBlack;
            Canvas.Rectangle(m + c * cw, GridTop + r * rh, m + (c + 1) * cw + 1, GridTop + 1 + (r + 1) * rh);
        }

    // The title and the weekday names are black on their pale bands. They once kept
    // the canvas's default colour, the system's window-text colour, which a dark
    // colour scheme turns white on white; black is what the page always showed under
    // the default scheme.
    Canvas.Brush.Style = vcl::TBrushStyle::bsClear;
    Canvas.Font.Color = vcl::clBlack;
    Canvas.Font.Name = "Verdana";
    Canvas.Font.Bold = true;
    Canvas.Font.Size = 18;
    Canvas.TextOut(m + 10, HeaderTop + 3, std::string(MonthNames[Month - 1]) + " " + rtl::IntToStr(Year));
    for (int i = 0; i < Columns; ++i) {
        const std::string Name(WeekdayShortNames[i]);
        const int w = Canvas.TextWidth(Name);
        Canvas.TextOut((i + 1) * cw - w / 2, WeekdayTop + 3, Name);
    }

    const int n = rtl::DaysInMonth(Year, Month);
    Canvas.Font.Color = DayNumberColor;
    for (int d = 1; d <= n; ++d) {
        const int p = p0 + d - 1, c = p % 7, r = p / 7;
        if (c == 0)
            Canvas.Font.Color = vcl::clRed;
        Canvas.TextOut(m + c * cw + 3, GridTop + r * rh + 3, rtl::IntToStr(d));
        Canvas.Font.Color = DayNumberColor;
    }

    if (Sheet != nullptr)
        for (const phases::TDayPicture& Picture : Pictures) {
            const int p = p0 + Picture.Day - 1, c = p % 7, r = p / 7;
            const int x = m + (c + 1) * cw - 60, y = r * rh + 118;
            Canvas.CopyRect(vcl::Rect(x, y, x + PictureSize, y + PictureSize), *Sheet,
                            SheetPictureRect(Picture.Picture));
        }

    Target.Draw(0, 0, Bitmap);
}

}  // namespace uzeffor_russ
