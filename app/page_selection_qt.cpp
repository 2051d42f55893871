#include "app/page_selection_qt.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>

#include <array>
#include <cstdint>
#include <vector>

#include "app/core/page_geometry.h"
#include "app/core/window_core.h"
#include "app/uzeffor_russ.h"
#include "app/core/window_presenter.h"
#include "app/vcl/controls_qt.h"
#include "app/vcl/graphics_qt.h"

namespace page_access {

namespace {

rtl::TDateTime ToDateTime(QDate Date)
{
    return rtl::EncodeDate(static_cast<std::uint16_t>(Date.year()), static_cast<std::uint16_t>(Date.month()),
                           static_cast<std::uint16_t>(Date.day()));
}

QDate ToQDate(const window_core::TDate& Date)
{
    return QDate(Date.Year, Date.Month, Date.Day);
}

// The presenter of a page, while its selection is there: nullptr once the form has
// removed it (the page's interface may be asked while the children are torn down).
window_presenter::TWindowPresenter* FormOf(const QWidget* Page)
{
    const auto* Selection =
        Page != nullptr ? Page->findChild<TPageSelection*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    return Selection != nullptr ? &Selection->Presenter() : nullptr;
}

QDate ShownOf(const window_presenter::TWindowPresenter& Presenter)
{
    return ToQDate(Presenter.Shown());
}

// The grid position (7 * row + column) of day Day on the page of Shown's month.
int Position(QDate Shown, int Day)
{
    return uzeffor_russ::FirstDayPosition(ToDateTime(Shown)) + Day - 1;
}

// The cell of a grid rectangle as a screen reader is given it: without its right and
// bottom outline, which the next cells own, in screen coordinates.
QRect ScreenRect(const QWidget* Page, const vcl::TRect& Cell)
{
    return QRect(Page->mapToGlobal(QPoint(Cell.Left, Cell.Top)), QSize(Cell.Width() - 1, Cell.Height() - 1));
}

class TDayCellAccessible;
class TWeekdayAccessible;

// The page: a table of the grid's 7 columns and 6 rows whose children are the month's
// days (child k is day k + 1); the grid's empty cells are no cells. The weekday
// header's cells belong to the table (their parent) without being among its children,
// so that the children stay the days.
class TPageAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TPageAccessible(QWidget* Page) : QAccessibleWidget(Page, QAccessible::Table) {}
    ~TPageAccessible() override;

    void* interface_cast(QAccessible::InterfaceType Type) override
    {
        if (Type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(Type);
    }

    int childCount() const override
    {
        const window_presenter::TWindowPresenter* Form = FormOf(widget());
        if (Form == nullptr)
            return 0;
        const QDate Shown = ShownOf(*Form);
        return rtl::DaysInMonth(Shown.year(), Shown.month());
    }
    QAccessibleInterface* child(int Index) const override
    {
        return Index >= 0 && Index < childCount() ? Cell(Index + 1) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* Child) const override;
    QAccessibleInterface* childAt(int X, int Y) const override
    {
        window_presenter::TWindowPresenter* Form = FormOf(widget());
        const int Day = Form != nullptr ? [&] { const QPoint At = widget()->mapFromGlobal(QPoint(X, Y)); return Form->DayAt(At.x(), At.y()); }() : 0;
        return Day > 0 ? child(Day - 1) : nullptr;
    }
    // While the page has the focus, the selected day's cell has it.
    QAccessibleInterface* focusChild() const override
    {
        const window_presenter::TWindowPresenter* Form = FormOf(widget());
        if (Form == nullptr || !widget()->hasFocus())
            return nullptr;
        return child(ShownOf(*Form).day() - 1);
    }

    // The table.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int Row, int Column) const override
    {
        const window_presenter::TWindowPresenter* Form = FormOf(widget());
        if (Form == nullptr || Row < 0 || Row >= rowCount() || Column < 0 || Column >= columnCount())
            return nullptr;
        const QDate Shown = ShownOf(*Form);
        const int Day = Row * page_geometry::GridColumns + Column - Position(Shown, 1) + 1;
        return Day >= 1 && Day <= childCount() ? child(Day - 1) : nullptr;
    }
    int selectedCellCount() const override { return FormOf(widget()) != nullptr ? 1 : 0; }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        const window_presenter::TWindowPresenter* Form = FormOf(widget());
        if (Form == nullptr)
            return {};
        return {child(ShownOf(*Form).day() - 1)};
    }
    QString columnDescription(int Column) const override
    {
        const std::string_view Name = window_core::ColumnHeader(Column);
        return QString::fromUtf8(Name.data(), static_cast<qsizetype>(Name.size()));
    }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return page_geometry::GridColumns; }
    int rowCount() const override { return page_geometry::GridRows; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    bool selectRow(int) override { return false; }
    bool unselectRow(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}  // the cells ask the form anew

    // Day Day's cell (1..31), whatever the shown month's length; and column Column's
    // header cell (0 = Sunday).
    QAccessibleInterface* Cell(int Day) const;
    QAccessibleInterface* Header(int Column) const;
    QWidget* Page() const { return widget(); }

private:
    mutable std::vector<QAccessible::Id> FCells;
    mutable std::array<QAccessible::Id, 7> FHeaders{};
};

// A part of the page (a day's cell, a weekday's column): no object and no children of
// its own, in the page's window, the page its parent.
class TPagePartAccessible : public QAccessibleInterface {
public:
    explicit TPagePartAccessible(TPageAccessible* Page) : FPage(Page) {}

    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FPage->window(); }
    QAccessibleInterface* parent() const override { return FPage; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

protected:
    TPageAccessible* FPage;
};

// A day of the shown month.
class TDayCellAccessible : public TPagePartAccessible, public QAccessibleTableCellInterface {
public:
    TDayCellAccessible(TPageAccessible* Page, int Day) : TPagePartAccessible(Page), FDay(Day) {}

    void* interface_cast(QAccessible::InterfaceType Type) override
    {
        return Type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }
    bool isValid() const override
    {
        const window_presenter::TWindowPresenter* Form = FormOf(FPage->Page());
        if (Form == nullptr)
            return false;
        const QDate Shown = ShownOf(*Form);
        return FDay <= rtl::DaysInMonth(Shown.year(), Shown.month());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State State;
        State.selectable = true;
        State.focusable = true;
        if (isSelected()) {
            State.selected = true;
            State.focused = FPage->Page()->hasFocus();
        }
        return State;
    }
    void setText(QAccessible::Text, const QString&) override {}
    QString text(QAccessible::Text Kind) const override
    {
        window_presenter::TWindowPresenter* Form = FormOf(FPage->Page());
        if (Form == nullptr || !isValid())
            return {};
        const QString Details = QString::fromStdString(Form->DayToolTip(FDay));
        if (Kind == QAccessible::Name) {
            const QDate Shown = ShownOf(*Form);
            const window_core::TDate Today = Form->Today();
            const bool IsToday = Today == window_core::TDate{Shown.year(), Shown.month(), FDay};
            return QString::fromStdString(
                window_core::DayCellName(Details.section(QLatin1Char('\n'), 0, 0).toStdString(), IsToday));
        }
        if (Kind == QAccessible::Description)
            return Details;
        return {};
    }
    QRect rect() const override
    {
        const window_presenter::TWindowPresenter* Form = FormOf(FPage->Page());
        if (Form == nullptr)
            return {};
        const QWidget* Page = FPage->Page();
        return ScreenRect(Page, uzeffor_russ::DayCellRect(ToDateTime(ShownOf(*Form)), Page->width(),
                                                          Page->height(), FDay));
    }

    // The table's cell.
    bool isSelected() const override
    {
        const window_presenter::TWindowPresenter* Form = FormOf(FPage->Page());
        return Form != nullptr && ShownOf(*Form).day() == FDay;
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {FPage->Header(columnIndex())}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return GridPosition() % page_geometry::GridColumns; }
    int rowIndex() const override { return GridPosition() / page_geometry::GridColumns; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return FPage; }

    int Day() const { return FDay; }

private:
    int GridPosition() const
    {
        const window_presenter::TWindowPresenter* Form = FormOf(FPage->Page());
        return Form != nullptr ? Position(ShownOf(*Form), FDay) : 0;
    }

    int FDay;
};

// A column of the weekday header: named by the weekday, over the band of its name.
class TWeekdayAccessible : public TPagePartAccessible {
public:
    TWeekdayAccessible(TPageAccessible* Page, int Column) : TPagePartAccessible(Page), FColumn(Column) {}

    bool isValid() const override { return true; }
    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
    QAccessible::State state() const override { return {}; }
    void setText(QAccessible::Text, const QString&) override {}
    QString text(QAccessible::Text Kind) const override
    {
        return Kind == QAccessible::Name ? FPage->columnDescription(FColumn) : QString();
    }
    QRect rect() const override
    {
        const QWidget* Page = FPage->Page();
        const vcl::TRect Cell = uzeffor_russ::GridCellRect(FColumn, Page->width(), Page->height());
        return ScreenRect(Page, vcl::Rect(Cell.Left, page_geometry::WeekdayTop, Cell.Right,
                                          page_geometry::WeekdayBottom + 1));
    }

private:
    int FColumn;
};

TPageAccessible::~TPageAccessible()
{
    for (const QAccessible::Id Id : FCells)
        QAccessible::deleteAccessibleInterface(Id);
    for (const QAccessible::Id Id : FHeaders)
        if (Id != 0)
            QAccessible::deleteAccessibleInterface(Id);
}

QAccessibleInterface* TPageAccessible::Cell(int Day) const
{
    if (Day < 1 || Day > 31)
        return nullptr;
    while (static_cast<int>(FCells.size()) < Day)
        FCells.push_back(QAccessible::registerAccessibleInterface(
            new TDayCellAccessible(const_cast<TPageAccessible*>(this), static_cast<int>(FCells.size()) + 1)));
    return QAccessible::accessibleInterface(FCells[static_cast<std::size_t>(Day - 1)]);
}

QAccessibleInterface* TPageAccessible::Header(int Column) const
{
    if (Column < 0 || Column >= page_geometry::GridColumns)
        return nullptr;
    QAccessible::Id& Id = FHeaders[static_cast<std::size_t>(Column)];
    if (Id == 0)
        Id = QAccessible::registerAccessibleInterface(
            new TWeekdayAccessible(const_cast<TPageAccessible*>(this), Column));
    return QAccessible::accessibleInterface(Id);
}

int TPageAccessible::indexOfChild(const QAccessibleInterface* Child) const
{
    const auto* Cell = dynamic_cast<const TDayCellAccessible*>(Child);
    return Cell != nullptr && Cell->parent() == this ? Cell->Day() - 1 : -1;
}

// The window: a frame (a top-level QWidget is otherwise a client area, which at-spi
// calls a filler), named by its title.
class TFormAccessible : public QAccessibleWidget {
public:
    explicit TFormAccessible(QWidget* Form) : QAccessibleWidget(Form, QAccessible::Window) {}
};

QAccessibleInterface* Factory(const QString& ClassName, QObject* Object)
{
    if (Object == nullptr || !Object->isWidgetType())
        return nullptr;
    auto* Widget = static_cast<QWidget*>(Object);
    if (ClassName == QLatin1String("TForm1") && Widget->isWindow())
        return new TFormAccessible(Widget);
    if (ClassName == QLatin1String("vcl::TPaintBox") && FormOf(Widget) != nullptr)
        return new TPageAccessible(Widget);
    return nullptr;
}

TPageAccessible* PageInterface(QWidget* Page)
{
    return dynamic_cast<TPageAccessible*>(QAccessible::queryAccessibleInterface(Page));
}

void Send(QAccessibleInterface* Interface, QAccessible::Event Type)
{
    if (Interface == nullptr)
        return;
    QAccessibleEvent Event(Interface, Type);
    QAccessible::updateAccessibility(&Event);
}

window_core::TKey KeyOf(int Key)
{
    using window_core::TKey;
    switch (Key) {
    case Qt::Key_Left: return TKey::Left;
    case Qt::Key_Right: return TKey::Right;
    case Qt::Key_Up: return TKey::Up;
    case Qt::Key_Down: return TKey::Down;
    case Qt::Key_Return:
    case Qt::Key_Enter: return TKey::Enter;
    default: return TKey::Other;
    }
}

}  // namespace

void InstallAccessibility()
{
    static const bool Installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)Installed;
}

TPageSelection::TPageSelection(window_presenter::TWindowPresenter& Presenter, QWidget* Page)
    : QObject(Page), FPresenter(Presenter), FPage(Page)
{
    const QDate Shown = ShownOf(FPresenter);
    FYear = Shown.year();
    FMonth = Shown.month();
    FDay = Shown.day();
    FPage->setFocusPolicy(Qt::StrongFocus);
    FPage->installEventFilter(this);
}

TPageSelection::~TPageSelection()
{
    FPage->removeEventFilter(this);
}

QRect TPageSelection::MarkerFrame() const
{
    QRect Frame;
    for (const window_presenter::TPageRect& Bar : FPresenter.SelectionBars())
        Frame |= QRect(Bar.Left, Bar.Top, Bar.Width(), Bar.Height());
    return Frame;
}

bool TPageSelection::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched != FPage)
        return false;
    switch (Event->type()) {
    case QEvent::Paint:
        // A date set without a signal (the date to open on) is reported once drawn.
        DateChanged();
        break;
    case QEvent::FocusIn:
        FPresenter.SetPageFocus(true);
        // The cell's focus after the page's own, which Qt reports once this event is
        // delivered; a click announces the day it selects (the mouse press comes next).
        if (static_cast<QFocusEvent*>(Event)->reason() != Qt::MouseFocusReason)
            QTimer::singleShot(0, this, [this] { Announce(); });
        break;
    case QEvent::FocusOut:
        FDetailsPending = false;
        FPresenter.SetPageFocus(false);
        if (QToolTip::isVisible())
            QToolTip::hideText();
        break;
    case QEvent::KeyPress: {
        const auto* Key = static_cast<QKeyEvent*>(Event);
        const window_core::TKey Named = KeyOf(Key->key());
        if (Named == window_core::TKey::Other)
            break;  // the form's keys (PageUp, PageDown, Home) reach the form
        if (Named == window_core::TKey::Enter) {
            FPresenter.PageKey(Named, false);  // the day's view
            return true;
        }
        const window_core::TDate Before = FPresenter.Shown();
        if (!FPresenter.PageKey(Named, Key->modifiers().testFlag(Qt::ControlModifier)))
            break;
        if (FPresenter.Shown() == Before)
            Announce();  // at the range's end: the day stays, and is said again
        return true;
    }
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
        // Qt hides a tooltip at the release of a key or a button: the details shown
        // at the press (or at the focus that a Tab or a click gave) come back now.
        if (FDetailsPending && FPage->hasFocus()) {
            FDetailsPending = false;
            ShowDetails();
        }
        break;
    case QEvent::MouseButtonDblClick: {
        const auto* Mouse = static_cast<QMouseEvent*>(Event);
        if (Mouse->button() != Qt::LeftButton)
            break;
        const QPoint At = Mouse->position().toPoint();
        FPresenter.DoubleClick(At.x(), At.y());
        return true;
    }
    case QEvent::MouseButtonPress: {
        const auto* Mouse = static_cast<QMouseEvent*>(Event);
        if (Mouse->button() != Qt::LeftButton)
            break;
        const window_core::TDate Before = FPresenter.Shown();
        const QPoint At = Mouse->position().toPoint();
        FPresenter.Click(At.x(), At.y());
        if (FPresenter.Shown() == Before)
            Announce();
        break;
    }
    default:
        break;
    }
    return false;
}

void TPageSelection::DateChanged()
{
    const QDate Shown = ShownOf(FPresenter);
    if (Shown.year() == FYear && Shown.month() == FMonth && Shown.day() == FDay)
        return;
    TPageAccessible* Page = PageInterface(FPage);
    if (Page != nullptr && (Shown.year() != FYear || Shown.month() != FMonth)) {
        // Another month: other cells, and more or fewer of them (31 of December,
        // 28 of a February).
        const int Before = rtl::DaysInMonth(FYear, FMonth), After = rtl::DaysInMonth(Shown.year(), Shown.month());
        for (int Day = After + 1; Day <= Before; ++Day)
            Send(Page->Cell(Day), QAccessible::ObjectDestroyed);
        QAccessibleTableModelChangeEvent Reset(Page, QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&Reset);
        for (int Day = Before + 1; Day <= After; ++Day)
            Send(Page->Cell(Day), QAccessible::ObjectCreated);
    }
    FYear = Shown.year();
    FMonth = Shown.month();
    FDay = Shown.day();
    if (Page != nullptr)
        Send(Page->Cell(FDay), QAccessible::Selection);
    if (FPage->hasFocus())
        Announce();
}

void TPageSelection::Announce()
{
    if (!FPage->hasFocus())
        return;
    if (TPageAccessible* Page = PageInterface(FPage))
        Send(Page->Cell(ShownOf(FPresenter).day()), QAccessible::Focus);
    ShowDetails();
    FDetailsPending = true;
}

// The selected day's details as its tooltip shows them, below the cell's top-left
// corner, while the page has the focus (hidden when it loses it or at the next move).
void TPageSelection::ShowDetails()
{
    const int Day = FPresenter.Shown().Day;
    const window_presenter::TPageRect Cell = FPresenter.CellRect(Day);
    // CellRect leaves out the outline: its Bottom is the whole cell's less one.
    const QPoint At = FPage->mapToGlobal(QPoint(Cell.Left + 4, Cell.Bottom + 1 - 4));
    QToolTip::showText(At, QString::fromStdString(FPresenter.DayToolTip(Day)), FPage, QRect(), 60000);
}

}  // namespace page_access
