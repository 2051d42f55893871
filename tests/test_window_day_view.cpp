// The Qt window's day view: Enter on the page, a double click on a day and the menu's
// «Подробнее о дне…» open it, Esc closes it; its title is the day's date line with the
// place, its facts the tooltip's lines, and its chart the very pixels lunacal-cli chart
// writes, its Moon the disc of picture/moon_disc over the dialog's background. On Qt's
// offscreen platform, with $XDG_CONFIG_HOME in a folder of the test's.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include "app/day_view_qt.h"
#include "app/uzeffor_russ_form.h"
#include "app/vcl/controls_qt.h"
#include "app/vcl/graphics.h"
#include "astro/timescale.h"
#include "civil/iana_zone.h"
#include "page_render.h"
#include "picture/moon_disc.h"
#include "rtl/sysutils.h"
#include "run_program.h"
#include "temp_folder.h"

namespace {

class WindowDayView : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication<QApplication>(); }
    void SetUp() override
    {
        ASSERT_TRUE(Config.isValid());
        qputenv("XDG_CONFIG_HOME", Config.path().toLocal8Bit());
    }
    QTemporaryDir Config;
};

// A place typed as coordinates: its times in the system's zone, here UTC.
places::TPlace Typed(long double Latitude, long double Longitude)
{
    places::TPlace Place;
    Place.Latitude = Latitude;
    Place.Longitude = Longitude;
    Place.Name = "55.7558, 37.6173";
    return Place;
}

void Settle()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

TEST_F(WindowDayView, EnterOpensEscClosesAndTheChartIsTheCommandLines)
{
    TForm1 Form(TForm1::TStart{civil::TIanaZone::Named("UTC"), QDate(2026, 12, 10)});
    Form.SetPlace(Typed(55.7558L, 37.6173L));
    Form.show();
    Settle();
    Form.Paintbox1->setFocus();
    QTest::keyClick(Form.Paintbox1, Qt::Key_Return);
    Settle();
    ASSERT_TRUE(Form.DayView);
    EXPECT_TRUE(Form.DayView->isVisible());
    const QString Title = QStringLiteral("10 декабря 2026, четверг — 55.7558, 37.6173");
    EXPECT_EQ(Form.DayView->windowTitle(), Title);
    EXPECT_EQ(Form.DayView->accessibleName(), Title);
    // The facts: the tooltip's lines after the date line.
    QStringList Lines = Form.DayToolTip(10).split(QLatin1Char('\n'));
    Lines.removeFirst();
    ASSERT_EQ(Form.DayView->Facts->count(), Lines.size());
    for (int i = 0; i < Lines.size(); ++i)
        EXPECT_EQ(Form.DayView->Facts->item(i)->text(), Lines[i]);
    // The pictures say what they show: the moment, the rises and sets.
    EXPECT_TRUE(Form.DayView->Moon->accessibleName().contains(QStringLiteral("при восходе, 08:15")));
    EXPECT_EQ(Form.DayView->MoonMoment->text(), QStringLiteral("Луна при восходе, 08:15"));
    EXPECT_TRUE(Form.DayView->Chart->accessibleDescription().contains(QStringLiteral("Заход Луны 13:19")));
    EXPECT_TRUE(Form.DayView->Chart->accessibleDescription().contains(QStringLiteral("Заход Солнца 12:57")));

    // The chart's pixels are those of lunacal-cli chart for the same place and zone.
    TTempFolder Folder("lunacal-day-view");
    const std::string Png = Folder.Path.string() + "/chart.png";
    const ProgramResult Cli =
        RunProgram(LUNACAL_CLI, {"chart", "2026-12-10", "--place", "55.7558,37.6173", "--tz", "UTC", "-o", Png});
    ASSERT_EQ(Cli.ExitCode, 0) << Cli.Err;
    const QImage Written = QImage(QString::fromStdString(Png)).convertToFormat(QImage::Format_RGB32);
    const QImage Shown = Form.DayView->Chart->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(Shown.size(), QSize(760, 330));
    EXPECT_TRUE(Shown == Written);

    QTest::keyClick(Form.DayView->Facts, Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(Form.DayView);
}

// The Moon's picture is moon_disc's disc at the view's moment from its observer, each
// pixel composed over the background by its alpha; the background where the disc is not.
TEST_F(WindowDayView, TheMoonIsTheDiscOverTheBackground)
{
    day_view::TDayView View;
    View.MoonInstant = timescale::UniversalToDynamical(rtl::EncodeDate(2026, 12, 12) + 14 / 24.0);
    View.Observer = {55.7558L, 37.6173L, 150};
    const vcl::TColor Back = 0x00C0D0E0;  // $00BBGGRR: 0xE0D0C0 as 0xRRGGBB
    const std::uint32_t BackRgb = 0xE0D0C0u;
    const QImage Shown = day_view_qt::MoonImage(View, Back);
    const moon_disc::TImage Disc =
        moon_disc::Render(moon_disc::AppearanceAt(View.MoonInstant, View.Observer), day_view::MoonSize);
    ASSERT_EQ(Shown.size(), QSize(Disc.Width, Disc.Height));
    int Different = 0;
    for (int y = 0; y < Disc.Height; ++y)
        for (int x = 0; x < Disc.Width; ++x)
            Different += (Shown.pixel(x, y) & 0xFFFFFFu) !=
                         vcl::BlendOver(BackRgb, Disc.Pixels[static_cast<std::size_t>(y) * Disc.Width + x]);
    EXPECT_EQ(Different, 0);
    EXPECT_EQ(Shown.pixel(0, 0) & 0xFFFFFFu, BackRgb) << "the background outside the disc";
}

TEST_F(WindowDayView, ADoubleClickAndTheMenuOpenTheDaysView)
{
    TForm1 Form(TForm1::TStart{civil::TIanaZone::Named("UTC"), QDate(2026, 12, 10)});
    Form.SetPlace(Typed(55.7558L, 37.6173L));
    Form.show();
    Settle();
    const window_presenter::TPageRect Cell = Form.Presenter().CellRect(24);
    QTest::mouseDClick(Form.Paintbox1, Qt::LeftButton, {}, QPoint((Cell.Left + Cell.Right) / 2, (Cell.Top + Cell.Bottom) / 2));
    Settle();
    ASSERT_TRUE(Form.DayView);
    EXPECT_TRUE(Form.DayView->windowTitle().startsWith(QStringLiteral("24 декабря 2026, четверг")));
    EXPECT_EQ(Form.mc1->date(), QDate(2026, 12, 24));
    Form.DayView->close();
    Settle();
    ASSERT_NE(Form.DayViewAction, nullptr);
    Form.DayViewAction->trigger();
    Settle();
    ASSERT_TRUE(Form.DayView);
    EXPECT_TRUE(Form.DayView->windowTitle().startsWith(QStringLiteral("24 декабря 2026, четверг")));
}

}  // namespace
