// The calendar's window from the keyboard and for a screen reader, on Qt's offscreen
// platform: Tab between the picker and the page, the arrow keys moving the selected day
// across the months, the marker drawn over the page and never into it, the details at
// the cell, and what assistive technology is told (the window's role, the table of
// days with its weekday header, the states of today and of the selected day, and the
// events of the focus, the selection and a month of another length).
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDateEdit>
#include <QTest>
#include <QToolTip>

#include <vector>

#include "app/core/window_core.h"
#include "app/page_selection_qt.h"
#include "app/uzeffor_russ.h"
#include "app/uzeffor_russ_form.h"
#include "app/vcl/controls_qt.h"
#include "hang_guard.h"
#include "page_render.h"
#include "page_sizes.h"

namespace {

rtl::TDateTime ToDateTime(QDate Date)
{
    return rtl::EncodeDate(static_cast<std::uint16_t>(Date.year()), static_cast<std::uint16_t>(Date.month()),
                           static_cast<std::uint16_t>(Date.day()));
}

// An event as the update handler saw it: its type, the role and name of its object,
// and for a table's change, the kind of change.
struct TSeen {
    QAccessible::Event Type;
    QAccessible::Role Role;
    QString Name;
    int Change = -1;
};
std::vector<TSeen> Seen;

void Record(QAccessibleEvent* Event)
{
    QAccessibleInterface* Object = Event->accessibleInterface();
    TSeen Entry{Event->type(), Object ? Object->role() : QAccessible::NoRole, Object ? Object->text(QAccessible::Name) : QString()};
    if (Event->type() == QAccessible::TableModelChanged)
        Entry.Change = static_cast<QAccessibleTableModelChangeEvent*>(Event)->modelChangeType();
    Seen.push_back(Entry);
}

class WindowKeyboard : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        EnsureApplication<QApplication>();
        // Qt hands events to the update handler only while the platform's
        // accessibility is active: with the at-spi bridge (the xcb platform, a D-Bus
        // session, QT_LINUX_ACCESSIBILITY_ALWAYS_ON), once it has reached the bus.
        // Qt's offscreen platform has none.
        QAccessible::setActive(true);
        // Where it is required, a loaded machine gets all the time it needs; elsewhere a
        // platform without it costs a few seconds.
        const bool Required = !qEnvironmentVariableIsEmpty("LUNACAL_REQUIRE_ACCESSIBILITY");
        (void)QTest::qWaitFor([] { return QAccessible::isActive(); }, Required ? HangGuardMs : 5000);
    }

    // Skips a test of the events where the platform hands out none.
    // Under tests/window_accessibility.sh (LUNACAL_REQUIRE_ACCESSIBILITY set) they fail
    // instead.
    static bool EventsReported()
    {
        if (!qEnvironmentVariableIsEmpty("LUNACAL_REQUIRE_ACCESSIBILITY")) {
            EXPECT_TRUE(QAccessible::isActive()) << "the at-spi bridge is not active";
        }
        return QAccessible::isActive();
    }

    void SetUp() override
    {
        Seen.clear();
        QAccessible::setActive(true);
        FPrevious = QAccessible::installUpdateHandler(Record);
    }
    void TearDown() override
    {
        QAccessible::installUpdateHandler(FPrevious);
        QAccessible::setActive(false);
        Seen.clear();
    }

    // A window on Date, shown and active, the picker with the focus.
    static void Open(TForm1& Form, QDate Date)
    {
        Form.OpenOn(Date);
        Form.show();
        Form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), Form.mc1);
    }

    // Tab until the page has the focus (the picker's fields take a Tab each first);
    // the number of presses it took, or 0 when it never came.
    static int TabToThePage(TForm1& Form)
    {
        for (int Presses = 1; Presses <= 4; ++Presses) {
            // To the focus widget of the moment, the release too, as a keyboard's are.
            QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Tab);
            if (QApplication::focusWidget() == Form.Paintbox1) {
                QApplication::processEvents();  // the selected day is announced
                return Presses;
            }
        }
        return 0;
    }

    static QImage Screen(TForm1& Form)
    {
        QApplication::processEvents();
        return Form.Paintbox1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The page of Month as lunacal-cli render draws it, with the pictures.
    static QImage ExpectedPage(QDate Month)
    {
        QImage Sheet = QImage(QStringLiteral(":/phases.bmp")).convertToFormat(QImage::Format_RGB32);
        return RenderPage(ToDateTime(Month), page_sizes::PageWidth, page_sizes::PageHeight, &Sheet);
    }

    static QAccessibleInterface* Page(TForm1& Form) { return QAccessible::queryAccessibleInterface(Form.Paintbox1); }

    // The events seen of Type, in order.
    static std::vector<TSeen> Events(QAccessible::Event Type)
    {
        std::vector<TSeen> Of;
        for (const TSeen& Entry : Seen)
            if (Entry.Type == Type)
                Of.push_back(Entry);
        return Of;
    }

private:
    QAccessible::UpdateHandler FPrevious = nullptr;
};

// The name of day Day's cell of Month as the tooltip's first line writes it.
QString DateLine(TForm1& Form, int Day)
{
    return Form.DayToolTip(Day).section(QLatin1Char('\n'), 0, 0);
}

}  // namespace

TEST_F(WindowKeyboard, TheWindowIsAFrameNamedByItsTitle)
{
    TForm1 Form;
    QAccessibleInterface* Window = QAccessible::queryAccessibleInterface(&Form);
    ASSERT_NE(Window, nullptr);
    EXPECT_EQ(Window->role(), QAccessible::Window) << "at-spi's frame, not a filler";
    EXPECT_EQ(Window->text(QAccessible::Name), QStringLiteral("Календарь фаз Луны"));
    // The page and the picker are among its descendants.
    EXPECT_EQ(Page(Form)->parent(), Window);
}

TEST_F(WindowKeyboard, TabReachesThePageAndShiftTabGoesBack)
{
    TForm1 Form;
    // A month without today: only the selection's ring is drawn over the page.
    const QDate Date(2027, 3, 10);
    ASSERT_NE(Form.Core().Today().Month, 3);
    Open(Form, Date);
    const QImage Page = ExpectedPage(Date);
    EXPECT_EQ(Screen(Form), Page) << "no selection is drawn while the picker has the focus";
    EXPECT_TRUE(Form.PageSelection->MarkerFrame().isEmpty());

    const int Presses = TabToThePage(Form);
    EXPECT_GE(Presses, 1);
    EXPECT_LE(Presses, 3) << "the picker's three fields, then the page";
    ASSERT_EQ(QApplication::focusWidget(), Form.Paintbox1);
    EXPECT_TRUE(Form.Core().PageFocus());
    EXPECT_EQ(Form.mc1->date(), Date) << "Tab changes no date";

    // The ring around the 10th's cell, over its outline; the page itself is render's.
    const QRect Frame = Form.PageSelection->MarkerFrame();
    const vcl::TRect Cell = uzeffor_russ::DayCellRect(ToDateTime(Date), page_sizes::PageWidth, page_sizes::PageHeight, 10);
    EXPECT_EQ(Frame, QRect(Cell.Left - 1, Cell.Top - 1, Cell.Width() + 2, Cell.Height() + 2));
    const QImage Shown = Screen(Form);
    int Differing = 0, Outside = 0;
    for (int y = 0; y < Page.height(); ++y)
        for (int x = 0; x < Page.width(); ++x)
            if (Shown.pixel(x, y) != Page.pixel(x, y)) {
                ++Differing;
                Outside += !Frame.contains(x, y);
            }
    EXPECT_GT(Differing, 0);
    EXPECT_EQ(Outside, 0);
    EXPECT_EQ(Shown.pixelColor(Frame.topLeft()), QColor(80, 200, 255));
    EXPECT_EQ(Shown.pixelColor(Cell.Left + 5, Cell.Top + 5), Page.pixelColor(Cell.Left + 5, Cell.Top + 5))
        << "the number and the picture inside stay uncovered";
    EXPECT_EQ(Form.Paintbox1->Surface(), Page) << "the marker is never drawn into the page";

    // The details of the day at its cell, as its tooltip.
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), Form.DayToolTip(10));

    QTest::keyClick(Form.Paintbox1, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), Form.mc1);
    EXPECT_FALSE(Form.Core().PageFocus());
    EXPECT_TRUE(Form.PageSelection->MarkerFrame().isEmpty());
    EXPECT_EQ(Screen(Form), Page) << "the page without the focus looks as it always has";
    EXPECT_FALSE(QToolTip::isVisible());
}

TEST_F(WindowKeyboard, TheArrowsMoveTheSelectedDayAndTurnThePageAtTheMonthsEdges)
{
    TForm1 Form;
    Open(Form, QDate(2026, 12, 30));
    ASSERT_GT(TabToThePage(Form), 0);
    struct TMove {
        Qt::Key Key;
        QDate To;
    };
    const TMove Moves[] = {
        {Qt::Key_Right, {2026, 12, 31}}, {Qt::Key_Right, {2027, 1, 1}},  {Qt::Key_Left, {2026, 12, 31}},
        {Qt::Key_Down, {2027, 1, 7}},    {Qt::Key_Up, {2026, 12, 31}},   {Qt::Key_Up, {2026, 12, 24}},
        {Qt::Key_Down, {2026, 12, 31}},  {Qt::Key_Down, {2027, 1, 7}},
    };
    for (const TMove& Move : Moves) {
        SCOPED_TRACE(Move.To.toString(Qt::ISODate).toStdString());
        QTest::keyClick(QApplication::focusWidget(), Move.Key);
        EXPECT_EQ(QApplication::focusWidget(), Form.Paintbox1) << "the page keeps the focus";
        EXPECT_EQ(Form.mc1->date(), Move.To) << "the picker follows";
        EXPECT_EQ(Form.ShownDate(), Move.To);
        Screen(Form);
        EXPECT_EQ(Form.Paintbox1->Surface(), ExpectedPage(Move.To)) << "the page of the day's month";
        const vcl::TRect Cell =
            uzeffor_russ::DayCellRect(ToDateTime(Move.To), page_sizes::PageWidth, page_sizes::PageHeight, Move.To.day());
        EXPECT_TRUE(Form.PageSelection->MarkerFrame().contains(QRect(Cell.Left, Cell.Top, Cell.Width(), Cell.Height())));
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), Form.DayToolTip(Move.To.day()));
    }
    // PageDown on the page turns the month as in the picker, the day kept where the
    // month has it.
    QTest::keyClick(Form.Paintbox1, Qt::Key_PageDown);
    EXPECT_EQ(Form.mc1->date(), QDate(2027, 2, 7));
    EXPECT_EQ(QApplication::focusWidget(), Form.Paintbox1);
    // A click on a day selects it.
    const vcl::TRect Fifteenth =
        uzeffor_russ::DayCellRect(ToDateTime(QDate(2027, 2, 1)), page_sizes::PageWidth, page_sizes::PageHeight, 15);
    QTest::mouseClick(Form.Paintbox1, Qt::LeftButton, {}, QPoint(Fifteenth.Left + 20, Fifteenth.Top + 20));
    EXPECT_EQ(Form.mc1->date(), QDate(2027, 2, 15));
}

TEST_F(WindowKeyboard, TheRangesEndStopsTheSelection)
{
    TForm1 Form;
    Open(Form, QDate(9999, 12, 29));
    ASSERT_GT(TabToThePage(Form), 0);
    for (const Qt::Key Key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down})
        QTest::keyClick(Form.Paintbox1, Key);
    EXPECT_EQ(Form.mc1->date(), QDate(9999, 12, 31));
    Seen.clear();
    QTest::keyClick(Form.Paintbox1, Qt::Key_Right);
    EXPECT_EQ(Form.mc1->date(), QDate(9999, 12, 31));
    EXPECT_EQ(QToolTip::text(), Form.DayToolTip(31)) << "the details again";
    if (!EventsReported())
        GTEST_SKIP() << "no accessibility on this platform (run under Xvfb with the at-spi bridge)";
    const auto Focus = Events(QAccessible::Focus);
    ASSERT_EQ(Focus.size(), 1u) << "the day is said again";
    EXPECT_EQ(Focus[0].Name, DateLine(Form, 31));
}

TEST_F(WindowKeyboard, TheTableOfDaysWithItsWeekdayHeader)
{
    TForm1 Form;
    Open(Form, QDate(2026, 12, 24));
    QAccessibleInterface* Table = Page(Form);
    ASSERT_NE(Table, nullptr);
    EXPECT_EQ(Table->role(), QAccessible::Table);
    EXPECT_EQ(Table->text(QAccessible::Name), QStringLiteral("Декабрь 2026"));
    QAccessibleTableInterface* Grid = Table->tableInterface();
    ASSERT_NE(Grid, nullptr);
    EXPECT_EQ(Grid->columnCount(), 7);
    EXPECT_EQ(Grid->rowCount(), 6);
    const QStringList Weekdays = {QStringLiteral("воскресенье"), QStringLiteral("понедельник"), QStringLiteral("вторник"),
                                  QStringLiteral("среда"),       QStringLiteral("четверг"),     QStringLiteral("пятница"),
                                  QStringLiteral("суббота")};
    for (int Column = 0; Column < 7; ++Column)
        EXPECT_EQ(Grid->columnDescription(Column), Weekdays[Column]);

    // 1 December 2026 is a Tuesday: row 0, column 2 (the page's first row holds it);
    // the 24th, a Thursday, row 3, column 4; the grid's first two cells are always empty.
    struct TCellCase {
        int Day, Row, Column;
    };
    for (const TCellCase c : {TCellCase{1, 0, 2}, TCellCase{24, 3, 4}, TCellCase{31, 4, 4}}) {
        SCOPED_TRACE(c.Day);
        QAccessibleInterface* Cell = Table->child(c.Day - 1);
        ASSERT_NE(Cell, nullptr);
        EXPECT_EQ(Grid->cellAt(c.Row, c.Column), Cell);
        QAccessibleTableCellInterface* Place = Cell->tableCellInterface();
        ASSERT_NE(Place, nullptr);
        EXPECT_EQ(Place->rowIndex(), c.Row);
        EXPECT_EQ(Place->columnIndex(), c.Column);
        EXPECT_EQ(Place->table(), Table);
        const auto Headers = Place->columnHeaderCells();
        ASSERT_EQ(Headers.size(), 1);
        EXPECT_EQ(Headers[0]->role(), QAccessible::ColumnHeader);
        EXPECT_EQ(Headers[0]->text(QAccessible::Name), Weekdays[c.Column]);
        EXPECT_EQ(Headers[0]->parent(), Table);
        // The header's cell lies over the weekday band, above the day's column.
        EXPECT_LT(Headers[0]->rect().bottom(), Cell->rect().top());
        EXPECT_EQ(Headers[0]->rect().left(), Cell->rect().left());
    }
    EXPECT_EQ(Grid->cellAt(0, 0), nullptr);
    EXPECT_EQ(Grid->cellAt(0, 1), nullptr);
    EXPECT_EQ(Grid->cellAt(5, 6), nullptr);
    EXPECT_EQ(Grid->cellAt(6, 0), nullptr) << "past the grid";

    // The shown date's cell is the selected one; it has the focus only with the page.
    ASSERT_EQ(Grid->selectedCellCount(), 1);
    EXPECT_EQ(Grid->selectedCells().value(0), Table->child(23));
    EXPECT_TRUE(Table->child(23)->state().selected);
    EXPECT_FALSE(Table->child(23)->state().focused);
    EXPECT_FALSE(Table->child(22)->state().selected);
    EXPECT_TRUE(Table->child(22)->state().selectable);
    ASSERT_GT(TabToThePage(Form), 0);
    EXPECT_TRUE(Table->child(23)->state().focused);
    EXPECT_EQ(Table->focusChild(), Table->child(23));
    QTest::keyClick(Form.Paintbox1, Qt::Key_Left);
    EXPECT_FALSE(Table->child(23)->state().selected);
    EXPECT_TRUE(Table->child(22)->state().selected);
    EXPECT_TRUE(Table->child(22)->state().focused);
}

TEST_F(WindowKeyboard, TodaysCellSaysSo)
{
    TForm1 Form;
    const window_core::TDate Today = Form.Core().Today();
    Open(Form, QDate(Today.Year, Today.Month, 1));
    QAccessibleInterface* Table = Page(Form);
    for (int Day = 1; Day <= Table->childCount(); ++Day) {
        const QString Name = Table->child(Day - 1)->text(QAccessible::Name);
        if (Day == Today.Day)
            EXPECT_EQ(Name, DateLine(Form, Day) + QStringLiteral(", сегодня"));
        else
            EXPECT_EQ(Name, DateLine(Form, Day)) << Day;
    }
}

TEST_F(WindowKeyboard, AssistiveTechnologyHearsTheFocusTheSelectionAndTheMonthsLength)
{
    TForm1 Form;
    if (!EventsReported())
        GTEST_SKIP() << "no accessibility on this platform (run under Xvfb with the at-spi bridge)";
    Open(Form, QDate(2027, 1, 30));
    QAccessibleInterface* Table = Page(Form);
    Seen.clear();
    ASSERT_GT(TabToThePage(Form), 0);
    // The page's focus, then its selected cell's.
    auto Focus = Events(QAccessible::Focus);
    ASSERT_FALSE(Focus.empty());
    EXPECT_EQ(Focus.back().Role, QAccessible::Cell);
    EXPECT_EQ(Focus.back().Name, QStringLiteral("30 января 2027, суббота"));

    // A day on within the month: the selection and the focus move; no change of the table.
    Seen.clear();
    QTest::keyClick(Form.Paintbox1, Qt::Key_Right);
    EXPECT_TRUE(Events(QAccessible::TableModelChanged).empty());
    auto Selection = Events(QAccessible::Selection);
    ASSERT_EQ(Selection.size(), 1u);
    EXPECT_EQ(Selection[0].Name, QStringLiteral("31 января 2027, воскресенье"));
    Focus = Events(QAccessible::Focus);
    ASSERT_EQ(Focus.size(), 1u);
    EXPECT_EQ(Focus[0].Name, QStringLiteral("31 января 2027, воскресенье"));

    // Into February: 31 cells become 28. The table is reset and the three cells it
    // loses leave it, before the focus reaches the new day.
    Seen.clear();
    QTest::keyClick(Form.Paintbox1, Qt::Key_Right);
    EXPECT_EQ(Form.mc1->date(), QDate(2027, 2, 1));
    EXPECT_EQ(Table->childCount(), 28);
    EXPECT_EQ(Table->child(28), nullptr);
    std::size_t Reset = Seen.size(), FocusAt = Seen.size();
    int Removed = 0;
    for (std::size_t i = 0; i < Seen.size(); ++i) {
        if (Seen[i].Type == QAccessible::TableModelChanged && Seen[i].Role == QAccessible::Table) {
            EXPECT_EQ(Seen[i].Change, QAccessibleTableModelChangeEvent::ModelReset);
            Reset = std::min(Reset, i);
        }
        if (Seen[i].Type == QAccessible::ObjectDestroyed && Seen[i].Role == QAccessible::Cell)
            ++Removed;
        if (Seen[i].Type == QAccessible::Focus && Seen[i].Role == QAccessible::Cell)
            FocusAt = std::min(FocusAt, i);
    }
    EXPECT_EQ(Removed, 3);
    ASSERT_LT(Reset, Seen.size()) << "a TableModelChanged reset of the page";
    ASSERT_LT(FocusAt, Seen.size());
    EXPECT_LT(Reset, FocusAt);
    EXPECT_EQ(Seen[FocusAt].Name, QStringLiteral("1 февраля 2027, понедельник"));

    // Back into January: the three cells join the table again.
    Seen.clear();
    QTest::keyClick(Form.Paintbox1, Qt::Key_Left);
    EXPECT_EQ(Table->childCount(), 31);
    EXPECT_EQ(Events(QAccessible::ObjectCreated).size(), 3u);
    EXPECT_EQ(Events(QAccessible::TableModelChanged).size(), 1u);

    // A month turned in the picker, the page without the focus: the table's change and
    // the selection are reported, no focus on a cell.
    QTest::keyClick(Form.Paintbox1, Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), Form.mc1);
    Seen.clear();
    QTest::keyClick(Form.mc1, Qt::Key_PageDown);
    EXPECT_EQ(Form.mc1->date(), QDate(2027, 2, 28));
    EXPECT_EQ(Events(QAccessible::TableModelChanged).size(), 1u);
    EXPECT_EQ(Events(QAccessible::ObjectDestroyed).size(), 3u);
    for (const TSeen& Entry : Events(QAccessible::Focus))
        EXPECT_NE(Entry.Role, QAccessible::Cell);
    Selection = Events(QAccessible::Selection);
    ASSERT_EQ(Selection.size(), 1u);
    EXPECT_EQ(Selection[0].Name, QStringLiteral("28 февраля 2027, воскресенье"));
}
