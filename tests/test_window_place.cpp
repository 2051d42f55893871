// The Qt window's place: the dialog «Место наблюдения» (a name searched as one types,
// coordinates typed, back to the time zone's city), the tooltips and the panel for the
// place, and the place remembered in the settings file, which may be garbage or not
// writable. On Qt's offscreen platform, with $XDG_CONFIG_HOME in a folder of the test's.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/core/place_setting.h"
#include "app/core/window_core.h"
#include "app/day_details.h"
#include "app/place_dialog_qt.h"
#include "app/uzeffor_russ_form.h"
#include "app/vcl/controls_qt.h"
#include "civil/iana_zone.h"
#include "hang_guard.h"
#include "page_render.h"
#include "places/place_search.h"

namespace {

class WindowPlace : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication<QApplication>(); }
    void SetUp() override
    {
        ASSERT_TRUE(Config.isValid());
        qputenv("XDG_CONFIG_HOME", Config.path().toLocal8Bit());
    }
    void TearDown() override
    {
        for (QWidget* Widget : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(Widget) != nullptr)
                delete Widget;
    }
    QString File() const { return Config.path() + QStringLiteral("/Lunacal/lunacal.conf"); }
    void Write(const QByteArray& Text) const
    {
        QDir().mkpath(Config.path() + QStringLiteral("/Lunacal"));
        QFile Out(File());
        ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
        Out.write(Text);
    }
    static int MessageBoxes()
    {
        int Count = 0;
        for (QWidget* Widget : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(Widget) != nullptr)
                ++Count;
        return Count;
    }

    QTemporaryDir Config;
};

// Types Text into Widget key by key, as a keyboard would (QTest::keyClicks takes ASCII
// only).
void Type(QWidget* Widget, const QString& Text)
{
    for (const QChar c : Text) {
        QKeyEvent Press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(Widget, &Press);
        QKeyEvent Release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(Widget, &Release);
    }
}

const places::TPlace ZoneCity = places::ZonePlace("Europe/Moscow").value();

// The search the window uses.
std::vector<places::TPlace> Search(std::string_view Query)
{
    return places::SearchPlaces(Query);
}

TEST_F(WindowPlace, TheDialogListsTheMatchesAsOneTypes)
{
    TPlaceDialog Dialog(ZoneCity, Search);
    Dialog.show();
    Type(Dialog.SearchEdit, QStringLiteral("Моск"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Dialog.Matches->count() > 0; }, HangGuardMs));
    ASSERT_GT(Dialog.Matches->count(), 0);
    EXPECT_TRUE(Dialog.Matches->item(0)->text().startsWith(QStringLiteral("Москва — "))) << Dialog.Matches->item(0)->text().toStdString();
    EXPECT_EQ(Dialog.Matches->currentRow(), 0);
    QTest::mouseClick(Dialog.OkButton, Qt::LeftButton);
    EXPECT_EQ(Dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(Dialog.Chosen().has_value());
    EXPECT_EQ(Dialog.Chosen()->Name, "Москва");
    EXPECT_NEAR(static_cast<double>(Dialog.Chosen()->Latitude), 55.75, 0.05);
    EXPECT_NEAR(static_cast<double>(Dialog.Chosen()->Longitude), 37.62, 0.05);
    // What a screen reader hears.
    EXPECT_FALSE(Dialog.SearchEdit->accessibleName().isEmpty());
    EXPECT_FALSE(Dialog.Matches->accessibleName().isEmpty());
    EXPECT_FALSE(Dialog.CoordinatesEdit->accessibleName().isEmpty());
    EXPECT_EQ(Dialog.windowTitle(), QStringLiteral("Место наблюдения"));
}

// A name the index lacks, one letter from a place's: the match is marked as a near one,
// and the status line says so.
TEST_F(WindowPlace, TheDialogMarksANearMatch)
{
    TPlaceDialog Dialog(ZoneCity, Search);
    Dialog.SearchEdit->setText(QStringLiteral("Тиксы"));
    Dialog.SearchNow();
    ASSERT_GT(Dialog.Matches->count(), 0);
    EXPECT_TRUE(Dialog.Matches->item(0)->text().startsWith(QStringLiteral("Тикси — "))) << Dialog.Matches->item(0)->text().toStdString();
    EXPECT_TRUE(Dialog.Matches->item(0)->text().endsWith(QStringLiteral("(похожее название)")));
    EXPECT_EQ(Dialog.Status->text().toStdString(), window_core::PlaceOnlyNear);
}

TEST_F(WindowPlace, TheDialogTakesCoordinatesAndRefusesWhatIsNone)
{
    TPlaceDialog Dialog(ZoneCity, Search);
    Dialog.show();
    QTest::keyClicks(Dialog.CoordinatesEdit, QStringLiteral("91, 37"));
    QTest::mouseClick(Dialog.OkButton, Qt::LeftButton);
    EXPECT_TRUE(Dialog.isVisible()) << "a latitude of 91 is no place";
    EXPECT_TRUE(Dialog.Status->text().startsWith(QStringLiteral("Широта 91 вне пределов"))) << Dialog.Status->text().toStdString();
    Dialog.CoordinatesEdit->clear();
    QTest::keyClicks(Dialog.CoordinatesEdit, QStringLiteral("78.2232, 15.6267, 20"));
    QTest::mouseClick(Dialog.OkButton, Qt::LeftButton);
    EXPECT_EQ(Dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(Dialog.Chosen().has_value());
    EXPECT_EQ(Dialog.Chosen()->Latitude, 78.2232L);
    EXPECT_EQ(Dialog.Chosen()->Longitude, 15.6267L);
    EXPECT_EQ(Dialog.Chosen()->Height, 20);
    EXPECT_EQ(Dialog.Chosen()->Name, "78,2232° с. ш., 15,6267° в. д.");
}

TEST_F(WindowPlace, TheDialogGoesBackToTheZonesCity)
{
    TPlaceDialog Dialog(ZoneCity, Search);
    Dialog.show();
    EXPECT_EQ(Dialog.ZoneButton->text(), QStringLiteral("Город часового пояса: Москва"));
    QTest::mouseClick(Dialog.ZoneButton, Qt::LeftButton);
    EXPECT_EQ(Dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(Dialog.Chosen().has_value());
}

// The window for a place: its tooltips, the panel's caption and the screen reader's
// texts; remembered for the next run; the zone's city again.
TEST_F(WindowPlace, TheWindowsPlaceIsShownAndRemembered)
{
    // As the settings file keeps it (7 decimals).
    const places::TPlace Novosibirsk = place_setting::Normalized(places::ZonePlace("Asia/Novosibirsk").value());
    {
        TForm1 Form(TForm1::TStart{civil::TIanaZone::Named("Europe/Moscow"), QDate(2026, 3, 3)});
        EXPECT_FALSE(Form.PlaceChosen());
        EXPECT_EQ(Form.Place().Name, "Москва") << "the zone's city";
        EXPECT_EQ(Form.label3->text(), QStringLiteral("Место наблюдения: Москва"));
        EXPECT_EQ(Form.label3->accessibleName(), QStringLiteral("Место наблюдения: Москва"));
        // The live line under the phases, by the system's clock: only its start is known.
        // It comes after the first frame.
        EXPECT_GE(Form.label4->geometry().top(), Form.label2->geometry().bottom()) << "under the phases";
        Form.show();
        QApplication::processEvents();
        (void)QTest::qWaitFor([&] { return !Form.label4->text().isEmpty(); }, HangGuardMs);
        EXPECT_TRUE(Form.label4->text().startsWith(QStringLiteral("Сейчас Луна "))) << Form.label4->text().toStdString();
        // The eclipse of the 3rd in the panel and the page's description.
        Form.UpdateMonthTexts();
        EXPECT_TRUE(Form.label2->text().contains(QStringLiteral("Полнолуние 3 мар. 14:38 (затмение)")))
            << Form.label2->text().toStdString();
        QAccessibleInterface* Page = QAccessible::queryAccessibleInterface(Form.Paintbox1);
        EXPECT_TRUE(Page->text(QAccessible::Description).contains(QStringLiteral("полное лунное затмение")));
        const QString Tip = Form.DayToolTip(3);
        EXPECT_TRUE(Tip.contains(QStringLiteral("\nПолное лунное затмение, 14:05–15:03 (полная фаза), не видно\n")))
            << Tip.toStdString();
        EXPECT_EQ(Page->child(2)->text(QAccessible::Description), Tip) << "the day's cell describes it too";

        Form.SetPlace(Novosibirsk);
        EXPECT_TRUE(Form.PlaceChosen());
        EXPECT_EQ(Form.label3->accessibleName(), QStringLiteral("Место наблюдения: Новосибирск, время местное"));
        // Too long for the label whole: the place alone, not cut; the whole in the tooltip.
        EXPECT_EQ(Form.label3->text(), QStringLiteral("Новосибирск, время местное"));
        EXPECT_EQ(Form.label3->toolTip(), QStringLiteral("Место наблюдения: Новосибирск, время местное"));
        EXPECT_LE(QFontMetrics(Form.label3->font()).horizontalAdvance(Form.label3->text()), Form.label3->width());
        const auto Local = civil::TIanaZone::Named("Asia/Novosibirsk");
        EXPECT_EQ(Form.DayToolTip(3).toStdString(),
                  day_details::TMonthDetails(2026, 3, *Local, window_core::SkyPlaceOf(Novosibirsk)).DayText(3) +
                      "\nвремя местное, UTC+7")
            << "the times in Novosibirsk's zone, said once in the last line";
    }
    {
        TForm1 Form(TForm1::TStart{civil::TIanaZone::Named("Europe/Moscow"), QDate(2026, 3, 3)});
        EXPECT_TRUE(Form.PlaceChosen()) << "remembered";
        EXPECT_EQ(Form.Place().Name, "Новосибирск");
        EXPECT_EQ(Form.Place().Latitude, Novosibirsk.Latitude);
        EXPECT_EQ(Form.Place().Zone, "Asia/Novosibirsk");
        Form.SetPlace(std::nullopt);
        EXPECT_EQ(Form.Place().Name, "Москва");
    }
    {
        TForm1 Form(TForm1::TStart{civil::TIanaZone::Named("Europe/Moscow"), QDate(2026, 3, 3)});
        EXPECT_FALSE(Form.PlaceChosen());
    }
    EXPECT_EQ(MessageBoxes(), 0) << "nothing to say";
}

// Garbage where the settings are: the defaults, and the window works.
TEST_F(WindowPlace, GarbageInTheSettingsFileIsTheDefault)
{
    for (const QByteArray& Text :
         {QByteArray("[place]\nname=Москва\nlatitude=255\nlongitude=37\nheight=0\nzone=\n"),
          QByteArray("[place]\nname=\nlatitude=\nlongitude=\n[view]\nsouthern-hemisphere=maybe\n"),
          QByteArray("\xff\xfe\x00\x01[place\n==\n", 14), QByteArray(70 * 1024, '[')}) {
        Write(Text);
        TForm1 Form(TForm1::TStart{civil::TIanaZone::Named("Asia/Novosibirsk"), QDate(2026, 12, 24)});
        EXPECT_FALSE(Form.PlaceChosen());
        EXPECT_FALSE(Form.SouthernView());
        EXPECT_EQ(Form.Place().Name, "Новосибирск");
        EXPECT_TRUE(Form.DayToolTip(24).contains(QStringLiteral("Восход "))) << Form.DayToolTip(24).toStdString();
    }
}

// A change that cannot be saved (a folder where the file would be) holds for the run,
// and the window says so once.
TEST_F(WindowPlace, ASettingThatCannotBeSavedIsSaidOnce)
{
    ASSERT_TRUE(QDir().mkpath(File()));
    TForm1 Form(TForm1::TStart{civil::TIanaZone::Named("Europe/Moscow"), QDate(2026, 12, 24)});
    Form.show();
    Form.SetPlace(places::ZonePlace("Asia/Novosibirsk").value());
    EXPECT_TRUE(QTest::qWaitFor([] { return MessageBoxes() == 1; }, HangGuardMs));
    QMessageBox* Box = nullptr;
    for (QWidget* Widget : QApplication::topLevelWidgets())
        if (auto* Found = qobject_cast<QMessageBox*>(Widget))
            Box = Found;
    ASSERT_NE(Box, nullptr);
    EXPECT_TRUE(Box->text().startsWith(QStringLiteral("Настройки не сохранены: "))) << Box->text().toStdString();
    EXPECT_EQ(Form.Place().Name, "Новосибирск") << "kept for this run";
    Form.SouthernAction->trigger();
    Form.SetPlace(std::nullopt);
    QApplication::processEvents();
    EXPECT_EQ(MessageBoxes(), 1) << "said once";
    EXPECT_TRUE(Form.SouthernView());
    EXPECT_TRUE(QFileInfo(File()).isDir());
}

// A read-only settings file (mode 0444) is the user's: the window writes nothing into
// it and says once, in Russian, that the settings are read-only.
TEST_F(WindowPlace, AReadOnlySettingsFileIsKept)
{
    const QByteArray Text("[view]\nsouthern-hemisphere=false\n");
    Write(Text);
    ASSERT_TRUE(QFile::setPermissions(File(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    TForm1 Form(TForm1::TStart{civil::TIanaZone::Named("Europe/Moscow"), QDate(2026, 12, 24)});
    Form.show();
    Form.SouthernAction->trigger();
    EXPECT_TRUE(QTest::qWaitFor([] { return MessageBoxes() == 1; }, 2000));
    QString Said;
    for (QWidget* Widget : QApplication::topLevelWidgets())
        if (auto* Box = qobject_cast<QMessageBox*>(Widget))
            Said = Box->text();
    EXPECT_TRUE(Said.contains(QStringLiteral(": файл только для чтения. Выбранное действует до выхода из программы.")))
        << Said.toStdString();
    Form.SetPlace(places::ZonePlace("Asia/Novosibirsk").value());
    QApplication::processEvents();
    EXPECT_EQ(MessageBoxes(), 1) << "said once";
    QFile In(File());
    ASSERT_TRUE(In.open(QIODevice::ReadOnly));
    EXPECT_EQ(In.readAll(), Text);
    EXPECT_TRUE(Form.SouthernView()) << "kept for this run";
}

}  // namespace
