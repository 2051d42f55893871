// The month page, read pixel by pixel from pages drawn offscreen: its bands, grid and
// margins at the coordinates its geometry gives, its text, the day numbers of the
// month cases, the phase pictures, and the drawing layer under it.
#include <gtest/gtest.h>

#include <QDate>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <cstdint>
#include <string>
#include <vector>

#include "page_sizes.h"
#include "astro/phases.h"
#include "known_months.h"
#include "leap_years.h"
#include "page_render.h"

namespace {

// The calendar the page counts its days by (rtl/calendar.h).
using rtl::MonthLength;
constexpr bool YearIsLeap(int Year)
{
    return rtl::IsLeapYear(Year);
}

constexpr QRgb White = 0xFFFFFFFF, Black = 0xFF000000, Grey = 0xFF808080;
constexpr QRgb PaleYellow = 0xFFFFFFA0;  // red 255, green 255, blue 160
constexpr QRgb Red = 0xFFFF0000, LightGrey = 0xFFF0F0F0;

class Page : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication<QGuiApplication>(); }
};

// The TDateTime of a date, counted apart from the run-time library: days since
// 1899-12-30, whose Julian day number is 2415019.
rtl::TDateTime Day(int Year, int Month, int Day_)
{
    return static_cast<rtl::TDateTime>(QDate(Year, Month, Day_).toJulianDay() - 2415019);
}

// The geometry as the page is laid out: column width, margin, row height.
struct Geometry {
    int W, H, cw, m, rh;
    explicit Geometry(int Width, int Height)
        : W(Width), H(Height), cw(Width / 8), m(Width / 16), rh((Height - 40) / 7) {}
    int CellLeft(int c) const { return m + c * cw; }
    int CellTop(int r) const { return 98 + r * rh; }
};

std::string Hex(QRgb Pixel)
{
    return QString::number(Pixel & 0xFFFFFF, 16).rightJustified(6, '0').toStdString();
}

#define EXPECT_PIXEL(Image, X, Y, Expected)                                                        \
    EXPECT_EQ(Hex((Image).pixel((X), (Y))), Hex(Expected)) << "at (" << (X) << ", " << (Y) << ")"

// The pixels of Image inside Rect that are not Background.
std::vector<QPoint> Ink(const QImage& Image, const QRect& Rect, QRgb Background)
{
    std::vector<QPoint> Points;
    for (int y = Rect.top(); y <= Rect.bottom(); ++y)
        for (int x = Rect.left(); x <= Rect.right(); ++x)
            if (Image.pixel(x, y) != Background)
                Points.push_back({x, y});
    return Points;
}

QRect BoundingBox(const std::vector<QPoint>& Points)
{
    QRect Box;
    for (const QPoint& Point : Points)
        Box |= QRect(Point, QSize(1, 1));
    return Box;
}

// Text as the page writes it (Verdana bold 18 pt, no background), on Background, in a
// scratch bitmap the size of Region, at the position Origin has in that region.
QImage ReferenceText(const std::string& Text, QSize Region, QPoint Origin, QRgb Background, vcl::TColor Color)
{
    vcl::TBitmap Bitmap;
    Bitmap.SetWidth(Region.width());
    Bitmap.SetHeight(Region.height());
    vcl::qt::BitmapImage(Bitmap).fill(Background);
    vcl::TCanvas& Canvas = Bitmap.Canvas();
    Canvas.Brush.Style = vcl::TBrushStyle::bsClear;
    Canvas.Font.Name = "Verdana";
    Canvas.Font.Bold = true;
    Canvas.Font.Size = 18;
    Canvas.Font.Color = Color;
    Canvas.TextOut(Origin.x(), Origin.y(), Text);
    return vcl::qt::BitmapImage(Bitmap).copy();
}

}  // namespace

TEST(PageNames, WeekdaysAndMonths)
{
    ASSERT_EQ(uzeffor_russ::WeekdayShortNames[0], "\x42\x6F");  // Latin B, o
    const char* Weekdays[] = {"Bo", "По", "Вт", "Ср", "Че", "Пя", "Су"};
    for (int i = 1; i < 7; ++i) {
        EXPECT_EQ(uzeffor_russ::WeekdayShortNames[i], Weekdays[i]);
        EXPECT_EQ(static_cast<unsigned char>(uzeffor_russ::WeekdayShortNames[i][0]) & 0xE0, 0xC0u)
            << "Cyrillic letters are two bytes in UTF-8: " << i;
    }
    EXPECT_EQ(uzeffor_russ::MonthNames[0], "Январь");
    EXPECT_EQ(uzeffor_russ::MonthNames[8], "Сентябрь");
    EXPECT_EQ(uzeffor_russ::MonthNames[11], "Декабрь");
}

TEST(PageCalendar, LeapYearsAndMonthLengths)
{
    EXPECT_EQ(Day(2003, 12, 5), 37960.0);
    EXPECT_EQ(Day(1899, 12, 30), 0.0);

    for (const LeapYearCase& c : LeapYearCases) {
        EXPECT_EQ(YearIsLeap(c.Year), c.Gregorian) << c.Year << ": " << c.Why;
        EXPECT_EQ(MonthLength(YearIsLeap(c.Year), 2), c.Gregorian ? 29 : 28) << c.Year << ": " << c.Why;
    }

    const int Common[] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 0};
    for (int Month = 0; Month <= 13; ++Month) {
        EXPECT_EQ(MonthLength(false, Month), Common[Month]) << Month;
        EXPECT_EQ(MonthLength(true, Month), Month == 2 ? 29 : Common[Month]) << Month;
    }
    EXPECT_EQ(MonthLength(true, -1), 0);
    EXPECT_EQ(MonthLength(false, 1000), 0);
}

TEST_F(Page, BandsGridAndMarginsFollowTheSize)
{
    // At 865 x 614 the row height (Height - 40) div 7 is exact, 82: a division off by
    // one pixel shows there and at none of the other sizes.
    struct SizeCase { int Width, Height, RowHeight; };
    const SizeCase Sizes[] = {{865, 581, 77}, {1000, 700, 94}, {640, 480, 62}, {865, 614, 82}};
    for (const SizeCase& Size : Sizes) {
        SCOPED_TRACE(testing::Message() << Size.Width << " x " << Size.Height);
        const Geometry g(Size.Width, Size.Height);
        EXPECT_EQ(uzeffor_russ::PageGeometry(Size.Width, Size.Height).RowHeight, Size.RowHeight);
        const QImage P = RenderPage(Day(2024, 9, 10), g.W, g.H);
        const int Right = g.W - g.m - 1;       // the bands' last column
        const int GridRight = g.CellLeft(7);   // the grid's right line
        const int GridBottom = g.CellTop(6);   // the grid's bottom line

        EXPECT_EQ(Ink(P, P.rect(), qRgb(255, 0, 255)).size(), static_cast<std::size_t>(g.W * g.H))
            << "the page covers its whole target";

        // The header band, outlined in black, and the weekday band below it.
        for (const int y : {24, 40, 59, 61, 80, 96}) {
            EXPECT_PIXEL(P, g.m, y, Black);
            EXPECT_PIXEL(P, Right, y, Black);
        }
        for (const int y : {24, 59, 61, 96})
            EXPECT_PIXEL(P, g.W / 2, y, Black);
        EXPECT_PIXEL(P, Right - 5, 42, PaleYellow);
        EXPECT_PIXEL(P, g.m + 2, 42, PaleYellow);
        EXPECT_PIXEL(P, Right - 5, 80, White);
        EXPECT_PIXEL(P, g.m + 2, 80, White);

        // White around: the margins, above the bands, the lines between bands and grid.
        for (const int y : {23, 60, 97})
            for (const int x : {g.m + 1, g.W / 2, Right - 1})
                EXPECT_PIXEL(P, x, y, White);
        for (const int y : {10, 30, 80, 150, g.H - 5}) {
            EXPECT_PIXEL(P, g.m - 1, y, White);
            EXPECT_PIXEL(P, std::max(Right, GridRight) + 1, y, White);
        }
        for (const int x : {g.m, g.W / 2, GridRight})
            EXPECT_PIXEL(P, x, GridBottom + 1, White);

        // The grid: grey lines, shared by neighbouring cells, around black cells.
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c <= 7; ++c)
                EXPECT_PIXEL(P, g.CellLeft(c), g.CellTop(r) + g.rh / 2, Grey) << "column line " << c;
        for (int r = 0; r <= 6; ++r)
            for (int c = 0; c < 7; ++c)
                EXPECT_PIXEL(P, g.CellLeft(c) + g.cw / 2, g.CellTop(r), Grey) << "row line " << r;
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 7; ++c) {
                EXPECT_PIXEL(P, g.CellLeft(c) + 1, g.CellTop(r) + g.rh - 1, Black);
                EXPECT_PIXEL(P, g.CellLeft(c) + g.cw - 1, g.CellTop(r) + 1, Black);
            }
    }
}

TEST_F(Page, HeaderShowsMonthAndYearAt64And27)
{
    struct HeaderCase { int Year, Month; const char* Text; };
    const HeaderCase Cases[] = {
        {2003, 12, "Декабрь 2003"}, {2024, 9, "Сентябрь 2024"}, {1, 1, "Январь 1"}, {9999, 5, "Май 9999"},
    };
    const QRect Band(55, 25, 755, 34);  // inside the header band's outline
    for (const HeaderCase& c : Cases) {
        SCOPED_TRACE(c.Text);
        const QImage P = RenderPage(Day(c.Year, c.Month, 1));
        const QImage Expected = ReferenceText(c.Text, Band.size(), QPoint(64, 27) - Band.topLeft(), PaleYellow,
                                              vcl::clWindowText);
        EXPECT_EQ(P.copy(Band), Expected);
        // In the default font colour (black on the offscreen palette), from x = 64 on.
        const QRect Ink_ = BoundingBox(Ink(P, Band, PaleYellow));
        EXPECT_GE(Ink_.left(), 64);
        EXPECT_LE(Ink_.left(), 68);
        EXPECT_GE(Ink_.top(), 27);
        int Darkest = 255;
        for (const QPoint& Point : Ink(P, Band, PaleYellow))
            Darkest = std::min(Darkest, qGray(P.pixel(Point)));
        EXPECT_EQ(Darkest, 0);
    }
}

TEST_F(Page, WeekdayNamesAreCentredOnTheColumnLines)
{
    const QImage P = RenderPage(Day(2024, 9, 1));
    for (int i = 0; i < 7; ++i) {
        const int Centre = (i + 1) * 108;
        const std::vector<QPoint> Points = Ink(P, QRect(Centre - 50, 62, 100, 34), White);
        ASSERT_FALSE(Points.empty()) << i;
        const QRect Box = BoundingBox(Points);
        EXPECT_NEAR((Box.left() + Box.right() + 1) / 2.0, Centre, 2.5) << i;
        EXPECT_GE(Box.top(), 64) << i;
        for (const QPoint& Point : Points)
            EXPECT_EQ(qRed(P.pixel(Point)), qBlue(P.pixel(Point))) << "grey levels of black text " << i;
    }
}

TEST_F(Page, DayNumbersOfTheMonthCases)
{
    // First: the grid position (7 row + column) of day 1; Days: the month's length.
    struct MonthCase { int Year, Month, First, Days; const char* Why; };
    const MonthCase Cases[] = {
        {2024, 9, 7, 30, "begins on a Sunday: second row, first column"},
        {2024, 7, 8, 31, "begins on a Monday: second row; ends in the sixth row's fourth column"},
        {2024, 10, 2, 31, "begins on a Tuesday: first row, third column"},
        {2025, 3, 6, 31, "begins on a Saturday; ends in the sixth row's second column"},
        {2000, 2, 2, 29, "leap: divisible by 400"},
        {2024, 2, 4, 29, "leap: divisible by 4"},
        {1900, 2, 4, 28, "common: divisible by 100"},
        {2023, 2, 3, 28, "common"},
    };
    const Geometry g(page_sizes::PageWidth, page_sizes::PageHeight);
    for (const MonthCase& c : Cases) {
        SCOPED_TRACE(testing::Message() << c.Year << "-" << c.Month << ": " << c.Why);
        EXPECT_EQ(uzeffor_russ::FirstDayPosition(Day(c.Year, c.Month, 15)), c.First);
        const QImage P = RenderPage(Day(c.Year, c.Month, 1));
        for (int p = 0; p < 42; ++p) {
            const int c_ = p % 7, r = p / 7;
            // The cell left of its picture square: only the number is drawn there.
            const QRect Number(g.CellLeft(c_) + 1, g.CellTop(r) + 1, 46, g.rh - 1);
            const std::vector<QPoint> Points = Ink(P, Number, Black);
            const int d = p - c.First + 1;
            if (d < 1 || d > c.Days) {
                EXPECT_TRUE(Points.empty()) << "an empty cell at position " << p;
                continue;
            }
            const QRgb Colour = c_ == 0 ? Red : LightGrey;
            int Full = 0;
            for (const QPoint& Point : Points) {
                const QRgb Pixel = P.pixel(Point);
                Full += Pixel == Colour;
                if (c_ == 0)
                    EXPECT_TRUE(qGreen(Pixel) == 0 && qBlue(Pixel) == 0) << "red on black, day " << d;
                else
                    EXPECT_TRUE(qRed(Pixel) == qGreen(Pixel) && qGreen(Pixel) == qBlue(Pixel)) << "grey, day " << d;
            }
            EXPECT_GT(Full, 20) << "day " << d;
            const QImage Expected = ReferenceText(std::to_string(d), Number.size(), QPoint(2, 2), Black,
                                                  c_ == 0 ? vcl::clRed : 0xF0F0F0);
            EXPECT_EQ(P.copy(Number), Expected) << "day " << d << " written at (57 + 108c, 101 + 77r)";
        }
    }
}

TEST_F(Page, TheDayPickedChangesNothing)
{
    QImage Sheet = QImage(page_sizes::SheetWidth, page_sizes::SheetHeight, QImage::Format_RGB32);
    Sheet.fill(QColor(90, 90, 90));
    const QImage First = RenderPage(Day(2024, 7, 1), page_sizes::PageWidth, page_sizes::PageHeight, &Sheet);
    for (const rtl::TDateTime Picked : {Day(2024, 7, 15), Day(2024, 7, 31), Day(2024, 7, 20) + 0.6278256944})
        EXPECT_EQ(RenderPage(Picked, page_sizes::PageWidth, page_sizes::PageHeight, &Sheet), First) << Picked;
    EXPECT_NE(RenderPage(Day(2024, 8, 1), page_sizes::PageWidth, page_sizes::PageHeight, &Sheet), First);
}

TEST_F(Page, EachDayGetsItsPhasePicture)
{
    // A sheet whose every pixel tells where it came from: picture k's square holds
    // (9k, 4x, 4y) for the pixel (x, y) of the square; around the squares magenta.
    QImage Sheet(page_sizes::SheetWidth, page_sizes::SheetHeight, QImage::Format_RGB32);
    Sheet.fill(QColor(255, 0, 255));
    for (int k = 0; k < 28; ++k)
        for (int y = 0; y < 52; ++y)
            for (int x = 0; x < 52; ++x)
                Sheet.setPixel(18 + 86 * (k % 7) + x, 14 + 79 * (k / 7) + y, qRgb(9 * k, 4 * x, 4 * y));

    // The known months, whose pictures are checked day by day, and months of other
    // shapes.
    struct MonthCase { int Year, Month; const KnownMonth* Known; };
    std::vector<MonthCase> Months = {{2024, 9, nullptr}, {2025, 3, nullptr}, {2024, 2, nullptr}};
    for (const KnownMonth& Known : KnownMonths())
        Months.push_back({Known.Year, Known.Month, &Known});
    const Geometry g(page_sizes::PageWidth, page_sizes::PageHeight);
    for (const MonthCase& mc : Months) {
        SCOPED_TRACE(testing::Message() << mc.Year << "-" << mc.Month);
        const QImage P = RenderPage(Day(mc.Year, mc.Month, 1), page_sizes::PageWidth, page_sizes::PageHeight, &Sheet);
        const QImage Bare = RenderPage(Day(mc.Year, mc.Month, 1));
        const int First = uzeffor_russ::FirstDayPosition(Day(mc.Year, mc.Month, 1));
        const auto Pictures = phases::MonthPictures(static_cast<std::uint16_t>(mc.Year),
                                                    static_cast<std::uint16_t>(mc.Month));
        ASSERT_EQ(static_cast<int>(Pictures.size()), MonthLength(YearIsLeap(mc.Year), mc.Month));
        QImage Expected = Bare;
        for (const phases::TDayPicture& Day_ : Pictures) {
            const int p = First + Day_.Day - 1, c = p % 7, r = p / 7;
            const QPoint Corner(102 + 108 * c, 118 + 77 * r);
            const int k = Day_.Picture;
            if (mc.Known != nullptr && Day_.Day >= mc.Known->FirstDay &&
                Day_.Day - mc.Known->FirstDay < static_cast<int>(mc.Known->Pictures.size())) {
                EXPECT_EQ(k, mc.Known->Pictures[static_cast<std::size_t>(Day_.Day - mc.Known->FirstDay)])
                    << "day " << Day_.Day;
            }
            const QRect Square(Corner, QSize(52, 52));
            EXPECT_EQ(P.copy(Square), Sheet.copy(18 + 86 * (k % 7), 14 + 79 * (k / 7), 52, 52)) << "day " << Day_.Day;
            // The square is exactly 52 x 52: the cell is black right around it.
            for (int i = -1; i <= 52; ++i) {
                EXPECT_PIXEL(P, Corner.x() - 1, Corner.y() + std::clamp(i, 0, 51), Black);
                EXPECT_PIXEL(P, Corner.x() + 52, Corner.y() + std::clamp(i, 0, 51), Black);
                EXPECT_PIXEL(P, Corner.x() + std::clamp(i, 0, 51), Corner.y() - 1, Black);
                EXPECT_PIXEL(P, Corner.x() + std::clamp(i, 0, 51), Corner.y() + 52, Black);
            }
            for (int y = 0; y < 52; ++y)
                for (int x = 0; x < 52; ++x)
                    Expected.setPixel(Corner.x() + x, Corner.y() + y, P.pixel(Corner.x() + x, Corner.y() + y));
        }
        EXPECT_EQ(P, Expected) << "the pictures change nothing but their squares";
    }
}

TEST_F(Page, DrawingLayerRectangleExcludesRightAndBottomEdges)
{
    vcl::TBitmap Bitmap;
    Bitmap.SetWidth(12);
    Bitmap.SetHeight(10);
    const QImage& Image = vcl::qt::BitmapImage(Bitmap);
    EXPECT_EQ(Image.size(), QSize(12, 10));
    EXPECT_TRUE(Ink(Image, Image.rect(), White).empty()) << "a new bitmap is white";
    vcl::TCanvas& Canvas = Bitmap.Canvas();
    Canvas.Brush.Color = vcl::clNavy;
    Canvas.Pen.Color = vcl::clRed;
    Canvas.Rectangle(2, 3, 7, 9);  // outline columns 2..6, rows 3..8
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool Inside = x >= 2 && x <= 6 && y >= 3 && y <= 8;
            const bool Edge = Inside && (x == 2 || x == 6 || y == 3 || y == 8);
            EXPECT_PIXEL(Image, x, y, Edge ? Red : Inside ? 0xFF000080 : White);
        }
    Canvas.Brush.Style = vcl::TBrushStyle::bsClear;
    Canvas.Pen.Color = vcl::clBlack;
    Canvas.Rectangle(3, 4, 6, 8);  // clear brush: the outline only
    EXPECT_PIXEL(Image, 4, 5, 0xFF000080);
    EXPECT_PIXEL(Image, 5, 7, Black);
    EXPECT_PIXEL(Image, 6, 7, Red);

    // Resizing keeps what the sizes share and adds white.
    Bitmap.SetWidth(14);
    EXPECT_PIXEL(vcl::qt::BitmapImage(Bitmap), 2, 3, Red);
    EXPECT_PIXEL(vcl::qt::BitmapImage(Bitmap), 13, 3, White);
}

// Images of a page and more sit on memory of their own (huge pages); they behave as
// any image: below, at and above that size, a copy that is drawn on leaves the
// original as it was, and a bitmap grown past a page keeps what it had.
TEST_F(Page, DrawingLayerImagesOfEverySize)
{
    for (const QSize Size : {QSize(1, 1), QSize(400, 300), QSize(page_sizes::PageWidth, page_sizes::PageHeight), QSize(1730, 1162)}) {
        SCOPED_TRACE(std::to_string(Size.width()) + " x " + std::to_string(Size.height()));
        QImage Image = vcl::qt::NewOpaqueImage(Size.width(), Size.height());
        ASSERT_FALSE(Image.isNull());
        EXPECT_EQ(Image.size(), Size);
        EXPECT_EQ(Image.format(), QImage::Format_RGB32);
        Image.fill(Qt::white);
        QImage Copy = Image;
        {
            QPainter Painter(&Copy);
            Painter.fillRect(QRect(QPoint(0, 0), Size), Qt::red);
        }
        const QPoint Last(Size.width() - 1, Size.height() - 1);
        EXPECT_PIXEL(Image, Last.x(), Last.y(), White);
        EXPECT_PIXEL(Copy, Last.x(), Last.y(), Red);
    }
    EXPECT_TRUE(vcl::qt::NewOpaqueImage(0, 10).isNull());

    vcl::TBitmap Bitmap;
    Bitmap.SetWidth(100);
    Bitmap.SetHeight(100);
    Bitmap.Canvas().Brush.Color = vcl::clRed;
    Bitmap.Canvas().Rectangle(10, 10, 20, 20);
    Bitmap.SetWidth(page_sizes::PageWidth);
    Bitmap.SetHeight(page_sizes::PageHeight);
    EXPECT_PIXEL(vcl::qt::BitmapImage(Bitmap), 15, 15, Red);
    EXPECT_PIXEL(vcl::qt::BitmapImage(Bitmap), 864, 580, White);
}

TEST_F(Page, DrawingLayerTextCopiesAndColours)
{
    // TextOut puts the top of the text cell at Y: all ink at or below it, and moving
    // Y moves the ink by as much.
    auto InkOf = [](int Y) {
        vcl::TBitmap Bitmap;
        Bitmap.SetWidth(80);
        Bitmap.SetHeight(80);
        vcl::TCanvas& Canvas = Bitmap.Canvas();
        Canvas.Font.Name = "Verdana";
        Canvas.Font.Size = 18;
        Canvas.TextOut(5, Y, "ШД");
        return BoundingBox(Ink(vcl::qt::BitmapImage(Bitmap), QRect(0, 0, 80, 80), White));
    };
    const QRect At10 = InkOf(10), At30 = InkOf(30);
    EXPECT_GE(At10.top(), 10);
    EXPECT_LT(At10.top(), 10 + 6);
    EXPECT_EQ(At30.translated(0, -20), At10);

    // Under a solid brush TextOut first fills the text cell with the brush's colour:
    // from (X, Y), as wide as TextWidth and at least the 24-pixel font high; under a
    // clear brush only the glyphs' own pixels change.
    for (const vcl::TBrushStyle Style : {vcl::TBrushStyle::bsSolid, vcl::TBrushStyle::bsClear}) {
        const bool Solid = Style == vcl::TBrushStyle::bsSolid;
        SCOPED_TRACE(Solid ? "bsSolid" : "bsClear");
        vcl::TBitmap Bitmap;
        Bitmap.SetWidth(100);
        Bitmap.SetHeight(60);
        vcl::TCanvas& Canvas = Bitmap.Canvas();
        Canvas.Font.Name = "Verdana";
        Canvas.Font.Size = 18;
        Canvas.Font.Color = vcl::clRed;
        Canvas.Brush.Style = Style;
        Canvas.Brush.Color = vcl::clNavy;
        Canvas.TextOut(5, 10, "ШД");
        const int Width = Canvas.TextWidth("ШД");
        const QImage& Image = vcl::qt::BitmapImage(Bitmap);
        const std::vector<QPoint> Changed = Ink(Image, Image.rect(), White);
        int Navy = 0;
        for (const QPoint& Point : Changed)
            Navy += Image.pixel(Point) == 0xFF000080;
        if (!Solid) {
            EXPECT_EQ(Navy, 0);
            continue;
        }
        const QRect Cell = BoundingBox(Changed);
        EXPECT_EQ(Cell.topLeft(), QPoint(5, 10));
        EXPECT_EQ(Cell.width(), Width);
        EXPECT_GE(Cell.height(), 24);
        EXPECT_PIXEL(Image, 5, 10, 0xFF000080);
        EXPECT_PIXEL(Image, 5 + Width - 1, 10, 0xFF000080);
        EXPECT_GT(Navy, Width * 24 / 2) << "the cell's background is the brush's";
    }

    EXPECT_EQ(vcl::qt::PointsToPixels(18), 24);
    EXPECT_EQ(vcl::qt::PointsToPixels(8), 11);
    EXPECT_EQ(vcl::qt::PointsToPixels(9), 12);
    EXPECT_EQ(vcl::qt::ToQColor(0xA0FFFF), QColor(255, 255, 160));
    EXPECT_EQ(vcl::qt::ToQColor(vcl::clWindowText), QGuiApplication::palette().color(QPalette::WindowText));

    // TextWidth is in the current font: wider in bold 18 pt than in 8 pt.
    vcl::TBitmap Bitmap;
    vcl::TCanvas& Canvas = Bitmap.Canvas();
    Canvas.Font.Size = 8;
    const int Small = Canvas.TextWidth("Пя");
    Canvas.Font.Size = 18;
    Canvas.Font.Bold = true;
    EXPECT_GT(Canvas.TextWidth("Пя"), Small * 2);

    // CopyRect copies pixels plainly between canvases of the same size, and scales
    // when the rectangles differ.
    QImage Source(4, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            Source.setPixel(x, y, qRgb(10 * x, 10 * y, 77));
    const auto SourceCanvas = vcl::qt::CanvasOnImage(Source);
    Bitmap.SetWidth(10);
    Bitmap.SetHeight(10);
    Canvas.CopyRect(vcl::Rect(5, 5, 7, 7), *SourceCanvas, vcl::Rect(1, 2, 3, 4));
    const QImage& Image = vcl::qt::BitmapImage(Bitmap);
    EXPECT_EQ(Image.copy(5, 5, 2, 2), Source.copy(1, 2, 2, 2));
    EXPECT_PIXEL(Image, 7, 5, White);
    Canvas.CopyRect(vcl::Rect(0, 0, 8, 8), *SourceCanvas, vcl::Rect(0, 0, 4, 4));
    EXPECT_PIXEL(Image, 7, 7, Source.pixel(3, 3));
    EXPECT_PIXEL(Image, 0, 1, Source.pixel(0, 0));
}
