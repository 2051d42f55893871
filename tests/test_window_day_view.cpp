// The Qt window's day view: Enter on the page, a double click on a day and the menu's
// «Подробнее о дне…» open it, Esc closes it; its title is the day's date line with the
// place, its facts the tooltip's lines, and its chart the very pixels lunacal-cli chart
// writes. On Qt's offscreen platform, with $XDG_CONFIG_HOME in a folder of the test's.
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
#include "civil/iana_zone.h"
#include "page_render.h"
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
