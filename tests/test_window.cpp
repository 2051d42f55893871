// The calendar's window on Qt's offscreen platform: its frame and components as the
// form describes them, the first activation, redrawing on the user's changes, a
// failure while drawing, the navigation, the marker of today, the colours, the names a
// screen reader finds, and the context menu's entries.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QDir>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolTip>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QWheelEvent>
#include <QWindow>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <algorithm>

#include "hang_guard.h"
#include "page_sizes.h"
#include "app/day_details.h"
#include "app/reminders_dialog_qt.h"
#include "app/uzeffor_russ_form.h"
#include "app/vcl/controls_qt.h"
#include "civil/iana_zone.h"
#include "page_render.h"

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int Count = 0;

protected:
    bool eventFilter(QObject* /*Watched*/, QEvent* Event) override
    {
        if (Event->type() == QEvent::Paint)
            ++Count;
        return false;
    }
};

class Window : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication<QApplication>(); }

    void TearDown() override
    {
        for (QWidget* Widget : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(Widget) != nullptr)
                delete Widget;
    }

    // The page of Picked as the window must show it: 865 x 581 with the pictures.
    static QImage ExpectedPage(QDate Picked)
    {
        QImage Sheet = QImage(QStringLiteral(":/phases.bmp")).convertToFormat(QImage::Format_RGB32);
        // Days since 1899-12-30, whose Julian day number is 2415019.
        return RenderPage(static_cast<rtl::TDateTime>(Picked.toJulianDay() - 2415019), page_sizes::PageWidth, page_sizes::PageHeight, &Sheet);
    }

    // Today by Qt's clock, not by the run-time library's Date the window uses.
    static QDate Today() { return QDate::currentDate(); }

    static void Activate(QWidget& Form)
    {
        QEvent Deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(&Form, &Deactivate);
        QEvent Activate(QEvent::WindowActivate);
        QApplication::sendEvent(&Form, &Activate);
    }

    // Changes mc1's year as a user does, with the Up key in the year field (the
    // month field would not go past December).
    static void NextYearByKeyboard(QDateEdit* Picker)
    {
        Picker->setCurrentSection(QDateTimeEdit::YearSection);
        QTest::keyClick(Picker, Qt::Key_Up);
    }
};

}  // namespace

TEST_F(Window, FixedFrameWithTheCloseBoxOnly)
{
    TForm1 Form;
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("Календарь фаз Луны"));
    EXPECT_FALSE(Form.windowIcon().isNull());
    const Qt::WindowFlags Flags = Form.windowFlags();
    EXPECT_TRUE(Flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(Flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(Flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(Flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(Flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(Form.size(), QSize(page_sizes::ClientWidth, page_sizes::ClientHeight));
    EXPECT_EQ(Form.minimumSize(), QSize(page_sizes::ClientWidth, page_sizes::ClientHeight));
    EXPECT_EQ(Form.maximumSize(), QSize(page_sizes::ClientWidth, page_sizes::ClientHeight));
    EXPECT_EQ(Form.palette().color(QPalette::Window), QColor(Qt::white));

    Form.show();
    // Centred where it fits in the screen's available area, else at its top-left.
    const QRect Screen = Form.screen()->availableGeometry();
    if (Form.frameGeometry().width() <= Screen.width() && Form.frameGeometry().height() <= Screen.height()) {
        EXPECT_LE(std::abs(Form.frameGeometry().center().x() - Screen.center().x()), 1);
        EXPECT_LE(std::abs(Form.frameGeometry().center().y() - Screen.center().y()), 1);
    } else {
        EXPECT_EQ(Form.frameGeometry().topLeft(), Screen.topLeft());
    }
}

TEST_F(Window, ComponentsAsTheFormDescribesThem)
{
    TForm1 Form;
    struct ComponentCase { QWidget* Widget; const char* Name; QWidget* Parent; QRect Geometry; bool Visible; };
    const ComponentCase Cases[] = {
        {Form.Paintbox1, "Paintbox1", &Form, {0, 0, page_sizes::PageWidth, page_sizes::PageHeight}, true},
        {Form.Panel1, "Panel1", &Form, {0, page_sizes::PageHeight, page_sizes::PageWidth, page_sizes::PanelHeight}, true},
        {Form.mc1, "mc1", Form.Panel1, {201, 10, 129, 24}, true},
        {Form.image1, "image1", &Form, {12, 16, page_sizes::SheetWidth, page_sizes::SheetHeight}, false},
    };
    Form.show();
    for (const ComponentCase& c : Cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_NE(c.Widget, nullptr);
        EXPECT_EQ(c.Widget->objectName(), c.Name);
        EXPECT_EQ(c.Widget->parentWidget(), c.Parent);
        EXPECT_EQ(c.Widget->geometry(), c.Geometry);
        EXPECT_EQ(c.Widget->isVisible(), c.Visible);
    }
    EXPECT_EQ(Form.label1->parentWidget(), Form.Panel1);
    EXPECT_EQ(Form.label1->pos(), QPoint(16, 14));
    EXPECT_EQ(Form.label1->text(), QStringLiteral("Григорианский календарь"));
    EXPECT_LT(Form.label1->geometry().right(), Form.mc1->x()) << "the caption fits in front of the picker";
    EXPECT_EQ(Form.label1->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_EQ(Form.label1->font().pixelSize(), 12);
    EXPECT_EQ(Form.label1->font().families().value(0), QStringLiteral("Verdana"));
    EXPECT_EQ(Form.mc1->font().pixelSize(), 13);
    EXPECT_EQ(Form.mc1->font().families().value(0), QStringLiteral("Verdana"));
    EXPECT_TRUE(Form.mc1->calendarPopup());
    EXPECT_EQ(Form.mc1->minimumDate(), QDate(100, 1, 1)) << "the earliest date QDateEdit takes";
    EXPECT_EQ(Form.mc1->maximumDate(), QDate(9999, 12, 31));
    EXPECT_TRUE(Form.mc1->displayFormat().contains(QStringLiteral("yyyy"))) << Form.mc1->displayFormat().toStdString();
    EXPECT_EQ(Form.image1->pixmap().size(), QSize(page_sizes::SheetWidth, page_sizes::SheetHeight));
    EXPECT_EQ(Form.focusWidget(), Form.mc1);
    // The picker and the page take the focus (Tab, or a click on the page); nothing else.
    EXPECT_EQ(Form.Paintbox1->focusPolicy(), Qt::StrongFocus);
    for (QWidget* Other : {Form.Panel1, static_cast<QWidget*>(Form.label1)})
        EXPECT_EQ(Other->focusPolicy(), Qt::NoFocus) << Other->objectName().toStdString();

    // The panel shows the form's white, as does the paint box's margin.
    const QImage Shot = Form.grab().toImage();
    for (const QPoint Point : {QPoint(5, 5), QPoint(600, 600), QPoint(860, 590), QPoint(2, 620)})
        EXPECT_EQ(Shot.pixelColor(Point), QColor(Qt::white)) << Point.x() << ", " << Point.y();
}

TEST_F(Window, StartsOnTodayAndActivatesOnce)
{
    // Whatever Qt delivers first, paint or activation, the page shows today, never
    // the stored date.
    {
        TForm1 Form;
        EXPECT_EQ(Form.mc1->date(), Today());
        Form.show();
        QApplication::processEvents();
        EXPECT_EQ(Form.Paintbox1->Surface(), ExpectedPage(Today()));
    }

    TForm1 Form;
    // The first activation sets the picker to today, as no change by the user: it
    // does not redraw.
    {
        const QSignalBlocker Blocker(Form.mc1);
        Form.mc1->setDate(QDate(2003, 12, 5));
    }
    PaintCounter Paints;
    Form.Paintbox1->installEventFilter(&Paints);
    Activate(Form);
    EXPECT_EQ(Form.mc1->date(), Today());
    EXPECT_EQ(Paints.Count, 0);
    Form.show();
    QApplication::processEvents();
    EXPECT_EQ(Form.Paintbox1->Surface(), ExpectedPage(Today()));

    // Coming back to the window keeps the date the user picked.
    NextYearByKeyboard(Form.mc1);
    const QDate Picked = Form.mc1->date();
    ASSERT_NE(Picked, Today());
    Activate(Form);
    Activate(Form);
    EXPECT_EQ(Form.mc1->date(), Picked);
}

TEST_F(Window, TheUsersChangeIsDrawnAtTheNextPaint)
{
    TForm1 Form;
    Form.show();
    QApplication::processEvents();
    PaintCounter Paints;
    Form.Paintbox1->installEventFilter(&Paints);

    struct ChangeCase { const char* What; QDate From; QDateTimeEdit::Section Field; QDate To; };
    const ChangeCase Cases[] = {
        {"another month", QDate(2024, 9, 10), QDateTimeEdit::MonthSection, QDate(2024, 10, 10)},
        {"another day of the month shown", QDate(2024, 10, 10), QDateTimeEdit::DaySection, QDate(2024, 10, 11)},
        {"another year", QDate(2024, 10, 11), QDateTimeEdit::YearSection, QDate(2025, 10, 11)},
    };
    for (const ChangeCase& c : Cases) {
        SCOPED_TRACE(c.What);
        Form.mc1->setDate(c.From);
        Form.Paintbox1Paint();
        ASSERT_EQ(Form.Paintbox1->Surface(), ExpectedPage(c.From));
        const int PaintsBefore = Paints.Count;
        Form.mc1->setCurrentSection(c.Field);
        QTest::keyClick(Form.mc1, Qt::Key_Up);
        ASSERT_EQ(Form.mc1->date(), c.To);
        // Drawn and on the screen once the event loop has run.
        QApplication::processEvents();
        EXPECT_EQ(Form.Paintbox1->Surface(), ExpectedPage(c.To));
        EXPECT_GT(Paints.Count, PaintsBefore);
        if (c.From.month() == c.To.month() && c.From.year() == c.To.year()) {
            EXPECT_EQ(ExpectedPage(c.To), ExpectedPage(c.From)) << "the same month gives the same page";
        }
    }
    // A repaint the window system asks for draws the page of the picker's date.
    Form.Paintbox1->repaint();
    EXPECT_EQ(Form.Paintbox1->Surface(), ExpectedPage(Form.mc1->date()));
}

TEST_F(Window, AFailureWhileDrawingIsShownAndThePageKept)
{
    TForm1 Form;
    Form.show();
    QApplication::processEvents();
    const QImage Before = Form.Paintbox1->Surface();
    ASSERT_EQ(Before, ExpectedPage(Today()));

    // Without its sheet the page cannot be drawn: the handler throws inside, and the
    // exception must reach neither the key event nor the event loop.
    Form.image1->setPixmap(QPixmap());
    NextYearByKeyboard(Form.mc1);
    Form.Paintbox1->repaint();
    QApplication::processEvents();

    EXPECT_EQ(Form.Paintbox1->Surface(), Before) << "the previous page stays";
    QMessageBox* Box = Form.ErrorBox();
    ASSERT_NE(Box, nullptr);
    EXPECT_TRUE(Box->isVisible());
    EXPECT_EQ(Box->icon(), QMessageBox::Critical);
    EXPECT_TRUE(Box->text().contains(QStringLiteral("phase picture sheet"))) << Box->text().toStdString();
    int Boxes = 0;
    for (QWidget* Widget : QApplication::topLevelWidgets())
        Boxes += qobject_cast<QMessageBox*>(Widget) != nullptr && Widget->isVisible();
    EXPECT_EQ(Boxes, 1) << "one box, not one per failed paint";

    // Once the cause is gone the window goes on drawing.
    Box->close();
    QApplication::processEvents();
    Form.image1->setPixmap(QPixmap(QStringLiteral(":/phases.bmp")));
    NextYearByKeyboard(Form.mc1);
    QApplication::processEvents();
    EXPECT_EQ(Form.Paintbox1->Surface(), ExpectedPage(Form.mc1->date()));
}

namespace {

// The rectangle of day Day's phase picture on the 865 x 581 page of Date's month.
QRect PictureRect(QDate Date, int Day)
{
    const vcl::TRect Cell = uzeffor_russ::DayCellRect(
        static_cast<rtl::TDateTime>(Date.toJulianDay() - 2415019), page_sizes::PageWidth, page_sizes::PageHeight, Day);
    return QRect(Cell.Right - 61, Cell.Top + 20, 52, 52);
}

void SendWheel(QWidget* Widget, int Angle)
{
    const QPointF At(400, 300);
    QWheelEvent Wheel(At, Widget->mapToGlobal(At), QPoint(), QPoint(0, Angle), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(Widget, &Wheel);
}

}  // namespace

TEST_F(Window, KeysAndTheWheelMoveThePageAcrossTheYear)
{
    TForm1 Form;
    Form.OpenOn(QDate(2026, 12, 24));
    Form.show();
    QApplication::processEvents();

    // Each step from where the one before left the picker.
    struct StepCase { const char* What; int Key; Qt::KeyboardModifiers Modifiers; int Wheel; QDate To; };
    const StepCase Cases[] = {
        {"PageDown into January", Qt::Key_PageDown, Qt::NoModifier, 0, QDate(2027, 1, 24)},
        {"PageUp back to December", Qt::Key_PageUp, Qt::NoModifier, 0, QDate(2026, 12, 24)},
        {"PageUp to November", Qt::Key_PageUp, Qt::NoModifier, 0, QDate(2026, 11, 24)},
        {"Ctrl+PageDown a year on", Qt::Key_PageDown, Qt::ControlModifier, 0, QDate(2027, 11, 24)},
        {"Ctrl+PageUp a year back", Qt::Key_PageUp, Qt::ControlModifier, 0, QDate(2026, 11, 24)},
        {"a wheel notch down", 0, Qt::NoModifier, -120, QDate(2026, 12, 24)},
        {"another notch down, into January", 0, Qt::NoModifier, -120, QDate(2027, 1, 24)},
        {"half a notch: not yet", 0, Qt::NoModifier, -60, QDate(2027, 1, 24)},
        {"the other half", 0, Qt::NoModifier, -60, QDate(2027, 2, 24)},
        {"a notch up", 0, Qt::NoModifier, 120, QDate(2027, 1, 24)},
        {"Home: today", Qt::Key_Home, Qt::NoModifier, 0, Today()},
    };
    for (const StepCase& c : Cases) {
        SCOPED_TRACE(c.What);
        if (c.Key != 0)
            QTest::keyClick(Form.mc1, static_cast<Qt::Key>(c.Key), c.Modifiers);
        else
            SendWheel(Form.Paintbox1, c.Wheel);
        QApplication::processEvents();
        EXPECT_EQ(Form.mc1->date(), c.To);
        EXPECT_EQ(Form.ShownDate(), c.To);
        EXPECT_EQ(Form.Paintbox1->Surface(), ExpectedPage(c.To));
    }

    // A month shorter than the day: its last day; the picker's ends hold.
    struct EdgeCase { QDate From; int Months; QDate To; };
    const EdgeCase Edges[] = {
        {QDate(2027, 1, 31), 1, QDate(2027, 2, 28)},
        {QDate(2024, 2, 29), 12, QDate(2025, 2, 28)},
        {QDate(9999, 12, 5), 1, QDate(9999, 12, 31)},
        {QDate(100, 1, 5), -1, QDate(100, 1, 1)},
    };
    for (const EdgeCase& e : Edges) {
        Form.OpenOn(e.From);
        Form.StepMonths(e.Months);
        EXPECT_EQ(Form.mc1->date(), e.To) << e.From.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(Window, ATypedDateIsDrawnOnceItIsWhole)
{
    TForm1 Form;
    Form.OpenOn(QDate(2026, 12, 24));
    Form.show();
    QApplication::processEvents();
    const QImage December = Form.Paintbox1->Surface();

    // The year typed digit by digit: no page of the year 2, 20 or 202 on the way.
    Form.mc1->setSelectedSection(QDateTimeEdit::YearSection);
    for (const char* Digit : {"2", "0", "2"}) {
        QTest::keyClicks(Form.mc1, QString::fromLatin1(Digit));
        QApplication::processEvents();
        EXPECT_EQ(Form.Paintbox1->Surface(), December) << "after " << Form.mc1->text().toStdString();
        EXPECT_EQ(Form.ShownDate(), QDate(2026, 12, 24));
    }
    QTest::keyClicks(Form.mc1, QStringLiteral("7"));
    QApplication::processEvents();
    EXPECT_EQ(Form.mc1->date(), QDate(2027, 12, 24));
    EXPECT_EQ(Form.Paintbox1->Surface(), ExpectedPage(QDate(2027, 12, 24)));

    // Years before the picker's first, 0100: once the typing ends, the picker reads
    // the date whose page is shown.
    for (const char* Year : {"0099", "0001"}) {
        SCOPED_TRACE(Year);
        Form.mc1->setSelectedSection(QDateTimeEdit::YearSection);
        QTest::keyClicks(Form.mc1, QString::fromLatin1(Year));
        QTest::keyClick(Form.mc1, Qt::Key_Return);
        QApplication::processEvents();
        const QDate Picked = Form.mc1->date();
        EXPECT_EQ(Form.mc1->text(), Form.mc1->locale().toString(Picked, Form.mc1->displayFormat()));
        EXPECT_EQ(Form.ShownDate(), Picked);
        EXPECT_EQ(Form.Paintbox1->Surface(), ExpectedPage(Picked));
    }
}

TEST_F(Window, AFloodOfDateChangesDrawsOnlyTheLast)
{
    TForm1 Form;
    Form.OpenOn(QDate(2026, 12, 24));
    Form.show();
    QApplication::processEvents();
    const QDate Last = QDate(2026, 12, 24).addMonths(2000);
    const QImage Wanted = ExpectedPage(Last);
    PaintCounter Paints;
    Form.Paintbox1->installEventFilter(&Paints);

    // 2,000 keys queued at once, as a stuck key or a flood of input leaves them.
    for (int i = 0; i < 2000; ++i)
        QCoreApplication::postEvent(Form.mc1, new QKeyEvent(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier));
    // How fast is the benchmark's business; here only how many pages are drawn. The
    // deadline only keeps a broken build from hanging.
    const QDeadlineTimer Deadline(HangGuard);
    while (Form.Paintbox1->Surface() != Wanted && !Deadline.hasExpired())
        QApplication::processEvents();
    EXPECT_EQ(Form.mc1->date(), Last);
    EXPECT_EQ(Form.Paintbox1->Surface(), Wanted);
    EXPECT_LE(Paints.Count, 3) << "pages drawn for changes already overtaken";
}

TEST_F(Window, KeepsItsSizeWhenResizedFromOutside)
{
    TForm1 Form;
    Form.show();
    QApplication::processEvents();
    // What xdotool windowsize does without a window manager: the window system's
    // window gets a new size.
    Form.windowHandle()->resize(1100, 900);
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QTest::qWait(10);
    }
    EXPECT_EQ(Form.size(), QSize(page_sizes::ClientWidth, page_sizes::ClientHeight));
    EXPECT_EQ(Form.windowHandle()->size(), QSize(page_sizes::ClientWidth, page_sizes::ClientHeight));
    EXPECT_EQ(Form.Paintbox1->geometry(), QRect(0, 0, page_sizes::PageWidth, page_sizes::PageHeight));
}

TEST_F(Window, TodayIsFramedOnTheScreenAndNotOnThePage)
{
    TForm1 Form;
    Form.show();
    QApplication::processEvents();
    const QImage Page = ExpectedPage(Today());
    EXPECT_EQ(Form.Paintbox1->Surface(), Page) << "the page is render's";

    const QRect Frame = Form.TodayFrame();
    ASSERT_FALSE(Frame.isEmpty());
    const vcl::TRect Cell = uzeffor_russ::DayCellRect(rtl::Date(), page_sizes::PageWidth, page_sizes::PageHeight, Today().day());
    EXPECT_TRUE(QRect(Cell.Left, Cell.Top, Cell.Width(), Cell.Height()).contains(Frame));
    const QImage Shown = Form.Paintbox1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(Shown.size(), Page.size());
    int Differing = 0, Outside = 0;
    for (int y = 0; y < Page.height(); ++y)
        for (int x = 0; x < Page.width(); ++x)
            if (Shown.pixel(x, y) != Page.pixel(x, y)) {
                ++Differing;
                Outside += !Frame.contains(x, y);
            }
    EXPECT_GT(Differing, 0) << "today is marked";
    EXPECT_EQ(Outside, 0) << "the marker stays in today's cell";
    EXPECT_EQ(Shown.pixelColor(Frame.topLeft()), QColor(255, 196, 0));
    EXPECT_EQ(Shown.pixelColor(Frame.center()), Page.pixelColor(Frame.center())) << "a frame, not a fill";

    // Another month has no marker.
    Form.StepMonths(1);
    QApplication::processEvents();
    EXPECT_TRUE(Form.TodayFrame().isEmpty());
    EXPECT_EQ(Form.Paintbox1->grab().toImage().convertToFormat(QImage::Format_RGB32), Form.Paintbox1->Surface());
}

TEST_F(Window, ADarkThemeLeavesThePageAsItIs)
{
    const QDate Month(2026, 12, 1);
    const QImage Light = ExpectedPage(Month);
    const QPalette Saved = QApplication::palette();
    QPalette Dark = Saved;
    for (const QPalette::ColorRole Role : {QPalette::Window, QPalette::Base, QPalette::Button})
        Dark.setColor(Role, QColor(30, 30, 30));
    for (const QPalette::ColorRole Role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        Dark.setColor(Role, QColor(240, 240, 240));
    QApplication::setPalette(Dark);
    const QImage Page = ExpectedPage(Month);
    TForm1 Form;
    Form.OpenOn(Month);
    Form.show();
    QApplication::processEvents();
    const QImage Window = Form.Paintbox1->Surface();
    QApplication::setPalette(Saved);

    EXPECT_EQ(Page, Light);
    EXPECT_EQ(Window, Light);
    // The title on the pale yellow band and the weekday names on the white one are
    // dark: their darkest pixels are near black.
    for (const QRect Band : {QRect(60, 25, 745, 35), QRect(60, 62, 745, 35)}) {
        int Darkest = 255;
        for (int y = Band.top(); y <= Band.bottom(); ++y)
            for (int x = Band.left(); x <= Band.right(); ++x)
                Darkest = std::min(Darkest, qGray(Page.pixel(x, y)));
        EXPECT_LT(Darkest, 40) << Band.y();
    }
}

TEST_F(Window, AccessibleNames)
{
    TForm1 Form;
    Form.OpenOn(QDate(2026, 12, 24));
    Form.show();
    QApplication::processEvents();
    QAccessibleInterface* Page = QAccessible::queryAccessibleInterface(Form.Paintbox1);
    QAccessibleInterface* Picker = QAccessible::queryAccessibleInterface(Form.mc1);
    ASSERT_NE(Page, nullptr);
    ASSERT_NE(Picker, nullptr);
    EXPECT_EQ(Page->text(QAccessible::Name), QStringLiteral("Декабрь 2026"));
    EXPECT_EQ(Picker->text(QAccessible::Name), QStringLiteral("Григорианский календарь"));
    EXPECT_EQ(Form.label1->buddy(), Form.mc1);

    // Each day is a cell named by its date, its tooltip as its description.
    ASSERT_EQ(Page->childCount(), 31);
    QAccessibleInterface* Cell = Page->child(23);
    ASSERT_NE(Cell, nullptr);
    EXPECT_EQ(Cell->role(), QAccessible::Cell);
    // Today's cell adds ", сегодня" (tests/test_window_keyboard.cpp checks it).
    const auto OrToday = [](QDate Date, const QString& Name) {
        return Date == Today() ? Name + QStringLiteral(", сегодня") : Name;
    };
    EXPECT_EQ(Cell->text(QAccessible::Name), OrToday(QDate(2026, 12, 24), QStringLiteral("24 декабря 2026, четверг")));
    EXPECT_EQ(Cell->text(QAccessible::Description), Form.DayToolTip(24));
    EXPECT_EQ(Page->indexOfChild(Cell), 23);
    EXPECT_EQ(Page->childAt(Cell->rect().center().x(), Cell->rect().center().y()), Cell);

    QTest::keyClick(Form.mc1, Qt::Key_PageDown);
    QApplication::processEvents();
    EXPECT_EQ(Page->text(QAccessible::Name), QStringLiteral("Январь 2027"));
    EXPECT_EQ(Page->childCount(), 31);
    EXPECT_EQ(Page->child(0)->text(QAccessible::Name), OrToday(QDate(2027, 1, 1), QStringLiteral("1 января 2027, пятница")));
}

TEST_F(Window, TheContextMenu)
{
    TForm1 Form;
    QStringList Texts;
    for (const QAction* Action : Form.PageMenu->actions())
        if (!Action->isSeparator())
            Texts << Action->text();
    EXPECT_EQ(Texts, QStringList({QStringLiteral("Подробнее о дне…"), QStringLiteral("Сегодня"), QStringLiteral("Сохранить страницу…"),
                                  QStringLiteral("Печать…"), QStringLiteral("Как видно с места наблюдения"),
                                  QStringLiteral("Как видно с севера"), QStringLiteral("Как видно с юга"),
                                  QStringLiteral("Место наблюдения…"), QStringLiteral("Напоминания…"),
                                  QStringLiteral("Значок в области уведомлений"),
                                  QStringLiteral("Запускать при входе в систему"), QStringLiteral("О программе")}));
    for (const QAction* Action : {Form.FromPlaceAction, Form.NorthAction, Form.SouthernAction}) {
        EXPECT_TRUE(Action->isCheckable());
        EXPECT_TRUE(Action->actionGroup() != nullptr && Action->actionGroup()->isExclusive());
    }
    EXPECT_TRUE(Form.FromPlaceAction->isChecked()) << "as seen from the place by default";
    // The toggles stand alone, outside the view's group.
    for (const QAction* Action : {Form.TrayAction, Form.AutostartAction}) {
        EXPECT_TRUE(Action->isCheckable());
        EXPECT_EQ(Action->actionGroup(), nullptr);
    }
    EXPECT_FALSE(Form.RemindersAction->isCheckable());

    // A right click on the page opens it there.
    Form.show();
    QApplication::processEvents();
    QContextMenuEvent Click(QContextMenuEvent::Mouse, QPoint(300, 200), Form.Paintbox1->mapToGlobal(QPoint(300, 200)));
    QApplication::sendEvent(Form.Paintbox1, &Click);
    EXPECT_TRUE(Form.PageMenu->isVisible());
    Form.PageMenu->close();

    Form.OpenOn(QDate(2030, 5, 5));
    Form.TodayAction->trigger();
    QApplication::processEvents();
    EXPECT_EQ(Form.mc1->date(), Today());
    EXPECT_EQ(Form.Paintbox1->Surface(), ExpectedPage(Today()));

    const QString About = TForm1::AboutText();
    for (const char* Part : {"Календарь фаз Луны", "1.0.0", "VSOP87", "20″", "USGS", "Clementine"})
        EXPECT_TRUE(About.contains(QString::fromUtf8(Part))) << Part;
}

TEST_F(Window, TheSouthernViewTurnsThePicturesAndIsRemembered)
{
    QTemporaryDir Settings;
    ASSERT_TRUE(Settings.isValid());
    // The window's settings file (app/settings_file.h) in $XDG_CONFIG_HOME/Lunacal.
    qputenv("XDG_CONFIG_HOME", Settings.path().toLocal8Bit());
    const QString File = Settings.path() + QStringLiteral("/Lunacal/lunacal.conf");
    const QDate Month(2026, 12, 1);
    const QImage North = ExpectedPage(Month);
    // The southern page: the northern one with each day's picture turned in place.
    QImage South = North;
    {
        QPainter Painter(&South);
        for (int Day = 1; Day <= 31; ++Day) {
            const QRect Rect = PictureRect(Month, Day);
            Painter.drawImage(Rect.topLeft(), North.copy(Rect).mirrored(true, true));
        }
    }
    ASSERT_NE(South, North);

    {
        TForm1 Form;
        EXPECT_FALSE(Form.SouthernView()) << "off by default";
        EXPECT_FALSE(Form.SouthernAction->isChecked());
        Form.OpenOn(Month);
        Form.show();
        QApplication::processEvents();
        EXPECT_EQ(Form.Paintbox1->Surface(), North);
        Form.SouthernAction->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(Form.SouthernView());
        EXPECT_EQ(Form.Paintbox1->Surface(), South);
    }
    {
        // Opened on the month from the start: its first page is the one drawn while the
        // form is made, in the southern view remembered.
        TForm1 Form(TForm1::TStart{nullptr, Month});
        Form.show();
        QApplication::processEvents();
        EXPECT_EQ(Form.Paintbox1->Surface(), South);
    }
    {
        TForm1 Form;
        EXPECT_TRUE(Form.SouthernView()) << "remembered";
        EXPECT_TRUE(Form.SouthernAction->isChecked());
        Form.OpenOn(Month);
        Form.show();
        QApplication::processEvents();
        EXPECT_EQ(Form.Paintbox1->Surface(), South);
        Form.NorthAction->trigger();
        QApplication::processEvents();
        EXPECT_EQ(Form.Paintbox1->Surface(), North);
        EXPECT_FALSE(Form.SouthernAction->isChecked());
    }
    {
        TForm1 Form;
        EXPECT_FALSE(Form.SouthernView());
    }

    // A settings file that cannot be read: the default, and the window works on.
    // (A folder in the file's place cannot be read or written, even by root.)
    ASSERT_TRUE(QFile::remove(File));
    ASSERT_TRUE(QDir().mkpath(File));
    {
        TForm1 Form;
        EXPECT_FALSE(Form.SouthernView());
        Form.OpenOn(Month);
        Form.show();
        QApplication::processEvents();
        Form.SouthernAction->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(Form.SouthernView()) << "kept for this run";
        EXPECT_EQ(Form.Paintbox1->Surface(), South);
    }
    EXPECT_TRUE(QFileInfo(File).isDir());
}

// The page a window opens on may come with its pictures found beforehand (the program
// finds them while Qt starts): they are taken only where they are that month's.
TEST_F(Window, TheOpeningPageTakesThePicturesFoundBeforehandOnlyForItsMonth)
{
    QTemporaryDir Settings;
    ASSERT_TRUE(Settings.isValid());
    qputenv("XDG_CONFIG_HOME", Settings.path().toLocal8Bit());
    const QDate Month(2026, 12, 1);
    const QImage Expected = ExpectedPage(Month);
    struct Case {
        const char* What;
        std::vector<phases::TDayPicture> Pictures;
    };
    const Case Cases[] = {
        {"the month's own", phases::MonthPictures(2026, 12)},
        {"another month of 31 days", phases::MonthPictures(2027, 1)},
        {"a month of another length", phases::MonthPictures(2026, 11)},
        {"none", {}},
    };
    for (const Case& c : Cases) {
        TForm1 Form(TForm1::TStart{nullptr, Month, c.Pictures});
        Form.show();
        QApplication::processEvents();
        EXPECT_EQ(Form.Paintbox1->Surface(), Expected) << c.What;
    }
}

TEST_F(Window, SavesThePageThroughARename)
{
    TForm1 Form;
    Form.OpenOn(QDate(2026, 12, 24));
    Form.show();
    QApplication::processEvents();
    QTemporaryDir Folder;
    ASSERT_TRUE(Folder.isValid());
    const QString Path = Folder.filePath(QStringLiteral("page.png"));

    // A new file, and an existing one replaced whole.
    for (const char* What : {"new", "replaced"}) {
        SCOPED_TRACE(What);
        EXPECT_EQ(Form.SavePage(Path), QString());
        EXPECT_EQ(QImage(Path).convertToFormat(QImage::Format_RGB32), Form.Paintbox1->Surface());
        EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("page.png")}))
            << "no temporary file left";
    }
    // Where it cannot be written: the reason, and nothing lost.
    const QByteArray Before = [&] { QFile F(Path); F.open(QIODevice::ReadOnly); return F.readAll(); }();
    EXPECT_FALSE(Form.SavePage(Folder.filePath(QStringLiteral("missing/page.png"))).isEmpty());
    EXPECT_FALSE(Form.SavePage(Folder.path()).isEmpty()) << "a folder";
    QFile After(Path);
    ASSERT_TRUE(After.open(QIODevice::ReadOnly));
    EXPECT_EQ(After.readAll(), Before);
}

TEST_F(Window, PrintsThePageScaledToThePaper)
{
    const QString Rasteriser = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (Rasteriser.isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    TForm1 Form;
    Form.OpenOn(QDate(2026, 12, 24));
    Form.show();
    QApplication::processEvents();
    QTemporaryDir Folder;
    QPrinter Printer(QPrinter::HighResolution);
    Printer.setOutputFormat(QPrinter::PdfFormat);
    Printer.setOutputFileName(Folder.filePath(QStringLiteral("page.pdf")));
    Printer.setPageSize(QPageSize(QPageSize::A4));
    Printer.setPageOrientation(QPageLayout::Landscape);
    ASSERT_TRUE(Form.PrintPage(Printer));

    QProcess Process;
    Process.start(Rasteriser, {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"),
                               QStringLiteral("-singlefile"), Folder.filePath(QStringLiteral("page.pdf")),
                               Folder.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(Process.waitForFinished(30000));
    ASSERT_EQ(Process.exitCode(), 0) << Process.readAllStandardError().toStdString();
    const QImage Paper = QImage(Folder.filePath(QStringLiteral("page.png"))).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(Paper.isNull());
    // A4 landscape at 40 dpi is about 468 x 331 pixels; the page fills its width or
    // its height, the header band's pale yellow and the black cells are there.
    QRect Ink;
    int Yellow = 0, Black = 0;
    for (int y = 0; y < Paper.height(); ++y)
        for (int x = 0; x < Paper.width(); ++x) {
            const QColor C = Paper.pixelColor(x, y);
            if (C.red() > 240 && C.green() > 240 && C.blue() > 120 && C.blue() < 200)
                ++Yellow;
            if (qGray(C.rgb()) < 20)
                ++Black, Ink |= QRect(x, y, 1, 1);
        }
    EXPECT_GT(Yellow, 500);
    EXPECT_GT(Black, 20000);
    EXPECT_GT(Ink.width(), Paper.width() * 0.75) << "scaled to the paper";
}

TEST_F(Window, AHoverOverADayShowsItsDetails)
{
    TForm1 Form;
    const QDate Month(2026, 12, 1);
    Form.OpenOn(Month);
    Form.show();
    QApplication::processEvents();
    const auto Zone = civil::TIanaZone::System();
    // With the Moon over the window's place (the zone's city unless one was chosen).
    const day_details::TMonthDetails Details(2026, 12, *Zone, window_core::SkyPlaceOf(Form.Place()));

    // The full moon of the 24th, the first quarter of the 17th, the 13th with nothing.
    for (const int Day : {24, 17, 13}) {
        SCOPED_TRACE(Day);
        const vcl::TRect Cell = uzeffor_russ::DayCellRect(
            static_cast<rtl::TDateTime>(Month.toJulianDay() - 2415019), page_sizes::PageWidth, page_sizes::PageHeight, Day);
        for (const QPoint At : {QPoint(Cell.Left + 5, Cell.Top + 5), QPoint(Cell.Right - 3, Cell.Bottom - 3)}) {
            EXPECT_EQ(Form.DayAt(At), Day);
            QHelpEvent Help(QEvent::ToolTip, At, Form.Paintbox1->mapToGlobal(At));
            QApplication::sendEvent(Form.Paintbox1, &Help);
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_EQ(QToolTip::text(), QString::fromStdString(Details.DayText(Day)));
        }
    }
    EXPECT_TRUE(QToolTip::text().startsWith(QStringLiteral("13 декабря 2026, воскресенье\n")));
    // The margin and the empty cells have none.
    for (const QPoint At : {QPoint(10, 300), QPoint(400, 40), QPoint(60, 110)}) {
        EXPECT_EQ(Form.DayAt(At), 0) << At.x() << ", " << At.y();
        QHelpEvent Help(QEvent::ToolTip, At, Form.Paintbox1->mapToGlobal(At));
        QApplication::sendEvent(Form.Paintbox1, &Help);
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, HangGuardMs));
    }
}

TEST_F(Window, ThePanelShowsTheMonthsPhases)
{
    TForm1 Form;
    Form.OpenOn(QDate(2026, 12, 24));
    Form.show();
    QApplication::processEvents();
    const auto Zone = civil::TIanaZone::System();
    const auto Lines = day_details::TMonthDetails(2026, 12, *Zone).PhaseLines();
    EXPECT_EQ(Form.label2->text(), QString::fromStdString(Lines[0] + "\n" + Lines[1]));
    // Right of the picker, within the 41-pixel panel, each line in full.
    EXPECT_EQ(Form.label2->parentWidget(), Form.Panel1);
    EXPECT_GT(Form.label2->x(), Form.mc1->geometry().right());
    EXPECT_LE(Form.label2->geometry().right(), 864);
    EXPECT_GE(Form.label2->y(), 0);
    EXPECT_LE(Form.label2->geometry().bottom(), 40);
    const QFontMetrics Metrics(Form.label2->font());
    for (const std::string& Line : Lines)
        EXPECT_LE(Metrics.horizontalAdvance(QString::fromStdString(Line)), Form.label2->width()) << Line;
    EXPECT_LE(2 * Metrics.lineSpacing(), Form.label2->height());
    EXPECT_EQ(Form.label1->geometry().topLeft(), QPoint(16, 14)) << "the label stays";
    EXPECT_EQ(Form.mc1->geometry(), QRect(201, 10, 129, 24)) << "the picker stays";

    // The page's description for a screen reader: the same phases.
    QAccessibleInterface* Page = QAccessible::queryAccessibleInterface(Form.Paintbox1);
    EXPECT_EQ(Page->text(QAccessible::Description),
              QString::fromStdString(day_details::TMonthDetails(2026, 12, *Zone).PhaseSummary()));

    // They follow the page to another month.
    QTest::keyClick(Form.mc1, Qt::Key_PageDown);
    const auto January = day_details::TMonthDetails(2027, 1, *Zone).PhaseLines();
    const QString Wanted = QString::fromStdString(January[0] + "\n" + January[1]);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Form.label2->text() == Wanted; }, HangGuardMs)) << Form.label2->text().toStdString();
}

// The start as the program makes it: the form gives local times in the zone it is
// given, opens on the date it is given, and takes the pictures and the details it
// works out beside the GUI thread (the details only for the month they are for).
TEST_F(Window, StartsInTheZoneAndOnTheDateGiven)
{
    TForm1 Form(TForm1::TStart{civil::TIanaZone::Named("Pacific/Kiritimati"), QDate(2026, 12, 24)});  // UTC+14
    EXPECT_EQ(Form.mc1->date(), QDate(2026, 12, 24));
    EXPECT_FALSE(Form.windowIcon().isNull());
    EXPECT_EQ(Form.image1->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
              QImage(QStringLiteral(":/phases.bmp")).convertToFormat(QImage::Format_RGB32));

    const auto Kiritimati = civil::TIanaZone::Named("Pacific/Kiritimati");
    const auto Utc = civil::TIanaZone::Named("UTC");
    for (const QDate Month : {QDate(2026, 12, 1), QDate(2017, 11, 1), QDate(2026, 12, 1)}) {
        Form.OpenOn(Month);
        Form.UpdateMonthTexts();
        const auto Lines = day_details::TMonthDetails(Month.year(), Month.month(), *Kiritimati).PhaseLines();
        EXPECT_EQ(Form.label2->text(), QString::fromStdString(Lines[0] + "\n" + Lines[1])) << Month.toString().toStdString();
        EXPECT_NE(Lines, day_details::TMonthDetails(Month.year(), Month.month(), *Utc).PhaseLines());
    }
}

// The reminders' dialog shows the choice held and gives the one made: the kinds by their
// check boxes, the lead in the largest unit that divides it, a week at most.
TEST_F(Window, TheRemindersDialog)
{
    TRemindersDialog Dialog({{reminders::TKind::Full, reminders::TKind::Moonrise}, 120});
    ASSERT_EQ(Dialog.Kinds.size(), reminders::KindNames.size());
    EXPECT_EQ(Dialog.Kinds[2]->text(), QStringLiteral("Полнолуние"));
    EXPECT_TRUE(Dialog.Kinds[2]->isChecked());
    EXPECT_FALSE(Dialog.Kinds[0]->isChecked());
    EXPECT_TRUE(Dialog.Before->isChecked());
    EXPECT_EQ(Dialog.Count->value(), 2);
    EXPECT_EQ(Dialog.Unit->currentText(), QStringLiteral("ч"));
    EXPECT_EQ(Dialog.Choice(), (reminders::TChoice{{reminders::TKind::Full, reminders::TKind::Moonrise}, 120}));
    Dialog.Unit->setCurrentIndex(2);  // days: at most 7
    Dialog.Count->setValue(30);
    Dialog.Kinds[2]->setChecked(false);
    EXPECT_EQ(Dialog.Choice(), (reminders::TChoice{{reminders::TKind::Moonrise}, 7 * 1440}));
    Dialog.AtMoment->setChecked(true);
    EXPECT_EQ(Dialog.Choice().LeadMinutes, 0);
    EXPECT_FALSE(Dialog.Count->isEnabled());
}
