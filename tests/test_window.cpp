// The calendar's window on Qt's offscreen platform: its frame and components as the
// form describes them, the first activation, redrawing on the user's changes, and a
// failure while drawing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include "app/uzeffor_russ_form.h"
#include "app/vcl/controls_qt.h"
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
        return RenderPage(static_cast<rtl::TDateTime>(Picked.toJulianDay() - 2415019), 865, 581, &Sheet);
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
    EXPECT_EQ(Form.size(), QSize(865, 622));
    EXPECT_EQ(Form.minimumSize(), QSize(865, 622));
    EXPECT_EQ(Form.maximumSize(), QSize(865, 622));
    EXPECT_EQ(Form.palette().color(QPalette::Window), QColor(Qt::white));

    Form.show();
    const QRect Screen = Form.screen()->availableGeometry();
    EXPECT_LE(std::abs(Form.frameGeometry().center().x() - Screen.center().x()), 1);
    EXPECT_LE(std::abs(Form.frameGeometry().center().y() - Screen.center().y()), 1);
}

TEST_F(Window, ComponentsAsTheFormDescribesThem)
{
    TForm1 Form;
    struct ComponentCase { QWidget* Widget; const char* Name; QWidget* Parent; QRect Geometry; bool Visible; };
    const ComponentCase Cases[] = {
        {Form.Paintbox1, "Paintbox1", &Form, {0, 0, 865, 581}, true},
        {Form.Panel1, "Panel1", &Form, {0, 581, 865, 41}, true},
        {Form.mc1, "mc1", Form.Panel1, {201, 10, 129, 24}, true},
        {Form.image1, "image1", &Form, {12, 16, 602, 315}, false},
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
    EXPECT_EQ(Form.image1->pixmap().size(), QSize(602, 315));
    EXPECT_EQ(Form.focusWidget(), Form.mc1);
    for (QWidget* Other : {static_cast<QWidget*>(Form.Paintbox1), Form.Panel1, static_cast<QWidget*>(Form.label1)})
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

TEST_F(Window, TheUsersChangeIsDrawnAtOnce)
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
        {
            const QSignalBlocker Blocker(Form.mc1);
            Form.mc1->setDate(c.From);
        }
        Form.Paintbox1Paint();
        ASSERT_EQ(Form.Paintbox1->Surface(), ExpectedPage(c.From));
        const int PaintsBefore = Paints.Count;
        Form.mc1->setCurrentSection(c.Field);
        QTest::keyClick(Form.mc1, Qt::Key_Up);
        ASSERT_EQ(Form.mc1->date(), c.To);
        // Drawn and on the screen before the event loop runs again.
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
    EXPECT_EQ(Form.Paintbox1->Surface(), ExpectedPage(Form.mc1->date()));
}
