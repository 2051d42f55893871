/*
 * Runs the calendar window: it turns the view's events (keys, wheel, clicks, picker, commands,
 * ticks) into changes of the core's shown date, place and view, then tells the view what to
 * redraw, select, check or warn about. The constructor loads the settings, sets the default and
 * saved place, applies the view and builds the place's zone, details cache and reminder schedule;
 * Open then pushes that state to the view, and each Tick refreshes the live line, reminders and
 * tray. Work prepared by a start thread is handed in through AdoptStart and is either taken once,
 * by UpdateMonthTexts and Cache, or run and dropped by DropPrepared before the zone changes. Each
 * setting change goes through Save, which writes only that one setting.
 */
#include "app/core/window_presenter.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <utility>

#include "app/core/page_geometry.h"
#include "app/core/place_setting.h"
#include "app/uzeffor_russ.h"
#include "astro/phases.h"
#include "rtl/sysutils.h"

namespace window_presenter {

namespace {

using page_geometry::PageHeight;
using page_geometry::PageWidth;
using window_core::DateTimeOf;

// Copies the four edges unchanged.
TPageRect RectOf(const vcl::TRect& Rect)
{
    return {Rect.Left, Rect.Top, Rect.Right, Rect.Bottom};
}

// One page rect per bar, in the array's order.
template <std::size_t N>
std::vector<TPageRect> RectsOf(const std::array<vcl::TRect, N>& Bars)
{
    std::vector<TPageRect> Rects;
    for (const vcl::TRect& Bar : Bars)
        Rects.push_back(RectOf(Bar));
    return Rects;
}

}  // namespace

// Rounds to the nearest minute, so 19800 s gives (19800 + 30) / 60 = 330 minutes, shown as
// "UTC+5:30"; −3600 gives "UTC−1", and anything from −29 to 29 s gives "UTC". Minutes are shown
// only when they are not a whole hour.
std::string OffsetText(int Seconds)
{
    const int Minutes = (std::abs(Seconds) + 30) / 60;
    if (Minutes == 0)
        return "UTC";
    std::string Text = Seconds < 0 ? "UTC−" : "UTC+";
    Text += std::to_string(Minutes / 60);
    if (Minutes % 60 != 0) {
        // Room for ":", two digits and the terminating nul.
        char Part[8];
        std::snprintf(Part, sizeof Part, ":%02d", Minutes % 60);
        Text += Part;
    }
    return Text;
}

// Day, genitive month name, year, then the weekday found from the same date.
std::string DateLine(const TDate& Date)
{
    return std::to_string(Date.Day) + " " + std::string(day_details::MonthGenitive(Date.Month)) + " " +
           std::to_string(Date.Year) + ", " + std::string(day_details::WeekdayName(rtl::DayOfWeek(DateTimeOf(Date))));
}

TWindowPresenter::TWindowPresenter(IWindowView& View, settings_store::ISettingsStore& Store, TSetup Setup)
    : FView(View), FStore(Store), FSetup(std::move(Setup)), FCore(FSetup.Range, FSetup.OpenOn, FSetup.Clock)
{
    FSettings = FStore.Load();
    FViewChoice = FSettings.View;
    // The default place is set before the saved one is chosen, so the core has a fallback when
    // nothing was saved.
    FCore.SetDefaultPlace(places::ZonePlaceOrFallback(FSetup.SystemZoneName));
    FCore.ChoosePlace(FSettings.Place);
    // ApplyView reads the place's latitude, so it has to follow ChoosePlace.
    ApplyView();
    PlaceChanged();
    // Recorded here so that the first WatchClock does not redraw the page for no change.
    FFramedToday = FCore.Today();
    // FSchedule exists only when the setup gave EventsAt, since only RemindersPlaceChanged creates
    // it.
    if (FSchedule)
        FSchedule->SetChoice(FSettings.Reminders);
}

TWindowPresenter::~TWindowPresenter()
{
    // The start thread's work on the place's zone is done before the zone goes.
    DropPrepared();
}

const timescale::TZoneOffsets& TWindowPresenter::DetailsZone() const
{
    // The place's own zone when one is held, otherwise the system's.
    return FPlaceZone ? *FPlaceZone : *FSetup.SystemZone;
}

// The place's zone where it is another than the system's and the platform has it, and
// the details cache in it.
void TWindowPresenter::PlaceChanged()
{
    // Prepared details were found in the zone held now, so they are finished and dropped before
    // that zone is replaced.
    DropPrepared();  // the start thread works in the zone held
    const places::TPlace& Place = FCore.Place();
    std::unique_ptr<timescale::TZoneOffsets> Zone;
    // A place chosen by name brings its zone; the zone's city (the system's zone's, or
    // the fallback city of a zone without one) and typed coordinates keep the system's.
    if (FCore.PlaceChosen() && !Place.Zone.empty() && Place.Zone != FSetup.SystemZoneName && FSetup.ZoneOf)
        Zone = FSetup.ZoneOf(Place.Zone);
    // The old cache goes before the zone it was made with is replaced, and the new cache is made
    // in the new zone only after it is in place.
    FDetails.reset();
    FPlaceZone = std::move(Zone);
    FDetails = std::make_unique<window_core::TDetailsCache>(DetailsZone());
    FDetails->SetPlace(window_core::SkyPlaceOf(Place));
    // The reminders and the tray's next phase then follow the new place.
    RemindersPlaceChanged();
}

// The events at the place, for the schedule and the icon.
void TWindowPresenter::RemindersPlaceChanged()
{
    // A cached next phase belongs to the old place.
    FNextPhase.reset();
    if (!FSetup.EventsAt)
        return;
    std::unique_ptr<reminders::IEventSource> Events = FSetup.EventsAt(SkyPlace());
    // The schedule is made once, and later sources are swapped in with SetEvents, so its choice
    // and its log carry over. The log is the setup's when given, otherwise the in-memory one.
    if (!FSchedule)
        FSchedule = std::make_unique<reminders::TSchedule>(
            *Events, FSetup.ReminderLog ? *FSetup.ReminderLog : static_cast<reminders::IGivenLog&>(FMemoryLog));
    else
        FSchedule->SetEvents(*Events);
    // Kept alive because the schedule was given only a reference to it; it is assigned after
    // SetEvents, so the old source goes only once the schedule points at the new one.
    FEvents = std::move(Events);
}

// The setup's clock, when given, stands in for the system clock.
rtl::TDateTime TWindowPresenter::UniversalNow() const
{
    return FSetup.Now ? FSetup.Now() : window_core::UniversalNow();
}

void TWindowPresenter::GiveReminders()
{
    if (!FSchedule)
        return;
    try {
        // Reminders are compared in dynamical time, converted from the universal now.
        const rtl::TDateTime Now = timescale::UniversalToDynamical(UniversalNow());
        // Each due event becomes one notice, named for the current place and worded in the details
        // zone.
        for (const reminders::TNextEvent& Event : FSchedule->Due(Now))
            FView.Notify(reminders::NoticeOf(Event, Now, FCore.Place().Name, DetailsZone()));
    } catch (const std::exception&) {
        // an instant out of the library's span: no reminders then
    }
}

void TWindowPresenter::SetReminders(reminders::TChoice Choice)
{
    FSettings.Reminders = std::move(Choice);
    if (FSchedule)
        FSchedule->SetChoice(FSettings.Reminders);
    Save(settings_store::TSetting::Reminders);
    GiveReminders();
}

// Found once per date. On failure the picture is 0 and FPictureDate stays as it was, so the next
// call tries again.
int TWindowPresenter::TodayPicture()
{
    const TDate Today = FCore.Today();
    if (Today != FPictureDate) {
        try {
            // MonthPictures is indexed from 0, hence Day − 1.
            FPicture = phases::MonthPictures(static_cast<std::uint16_t>(Today.Year),
                                             static_cast<std::uint16_t>(Today.Month))[Today.Day - 1].Picture;
            FPictureDate = Today;
        } catch (const std::exception&) {
            FPicture = 0;
        }
    }
    return FPicture;
}

std::string TWindowPresenter::TrayToolTip()
{
    std::string Text = LiveLine();
    if (!FEvents)
        return Text;
    try {
        const rtl::TDateTime Now = timescale::UniversalToDynamical(UniversalNow());
        // Found anew once passed, or where the clock was set back before its search.
        if (!FNextPhase || FNextPhase->Instant <= Now || FNextPhase->Instant - Now > 8) {
            FNextPhase.reset();
            // Keeps the earliest of the next new moon, first quarter, full moon and last quarter.
            for (const reminders::TKind Kind : {reminders::TKind::New, reminders::TKind::FirstQuarter,
                                                reminders::TKind::Full, reminders::TKind::LastQuarter})
                if (std::optional<reminders::TNextEvent> Event = FEvents->Next(Kind, Now))
                    if (!FNextPhase || Event->Instant < FNextPhase->Instant)
                        FNextPhase = std::move(Event);
        }
        if (FNextPhase) {
            // The day difference times 86400 gives seconds, truncated toward zero.
            const auto Seconds = static_cast<std::int64_t>((FNextPhase->Instant - Now) * 86400);
            // The separator is added only when the live line itself is not empty.
            Text += (Text.empty() ? "" : " · ") + FNextPhase->Name + " через " + reminders::TimeLeftText(Seconds);
        }
    } catch (const std::exception&) {
        // the line alone
    }
    return Text;
}

void TWindowPresenter::UpdateTray()
{
    // The icon is only set while the tray icon is shown.
    if (TrayShown())
        FView.SetTrayIcon(TodayPicture(), FCore.Southern(), TrayToolTip());
}

void TWindowPresenter::Open(std::optional<TDate> OpenOn)
{
    if (OpenOn)
        FCore.SetOpenOn(*OpenOn);
    FView.SetViewChecked(FViewChoice, FCore.Southern());
    FView.SetCommandChecked(window_core::TCommand::Tray, FSettings.Tray);
    // The autostart check comes from the view's actual login state, not from the settings.
    FView.SetCommandChecked(window_core::TCommand::Autostart, FView.StartsAtLogin());
    FView.ShowTrayIcon(TrayShown());
    if (!FSettings.Unread.empty())
        FView.Warn(window_core::SettingsNotRead(FSettings.Unread));
    FView.SetPlaceCaption(PlaceCaption());
    // The live line comes with the first Tick, which the forms send once the first frame
    // is on the screen: its lunar day costs a lunation's moonrises.
    FView.SetPickerDate(FCore.OpenOn());
    // Gives the page its name and asks for the month's texts.
    PageShown();
}

void TWindowPresenter::Tick()
{
    // Checked first, so a date change redraws the page before the live line and tray use the new
    // day.
    WatchClock();
    FView.SetLiveLine(LiveLine());
    GiveReminders();
    UpdateTray();
}

// Redraws the page when the date has changed since it was last framed, such as past midnight, so
// the today frame moves.
void TWindowPresenter::WatchClock()
{
    const TDate Today = FCore.Today();
    if (Today == FFramedToday)
        return;
    FFramedToday = Today;
    FView.InvalidatePage();
}

void TWindowPresenter::FirstActivation()
{
    FView.SetPickerDate(FCore.OpenOn());
}

// The texts are dropped, while the details callable is still run to its end so that the start
// thread's work is finished; its result and any fault are discarded.
void TWindowPresenter::DropPrepared()
{
    FPreparedTexts = nullptr;
    if (TPreparedDetails Details = std::exchange(FPreparedDetails, nullptr)) {
        try {
            Details();
        } catch (...) {
            // the details of a zone that goes: nothing to keep
        }
    }
}

// Records which month the prepared texts were made for, so UpdateMonthTexts uses them only for
// that month.
void TWindowPresenter::AdoptStart(int Year, int Month, TPreparedTexts Texts, TPreparedDetails Details)
{
    FPreparedYear = Year;
    FPreparedMonth = Month;
    FPreparedTexts = std::move(Texts);
    FPreparedDetails = std::move(Details);
}

window_core::TDetailsCache& TWindowPresenter::Cache()
{
    // Prepared details are taken at most once. If running them fails, the cache finds them itself
    // when For or PanelFor is called.
    if (TPreparedDetails Details = std::exchange(FPreparedDetails, nullptr)) {
        try {
            FDetails->Adopt(Details());
        } catch (...) {
            // made anew here, where the fault is raised to the caller
        }
    }
    return *FDetails;
}

const day_details::TMonthDetails& TWindowPresenter::Details()
{
    const TDate Date = FCore.Shown();
    return Cache().For(Date.Year, Date.Month);
}

// After an action: the picker and the page follow a change of the shown date.
void TWindowPresenter::Moved(const TDate& Before)
{
    FView.SetPickerDate(FCore.Shown());
    Show(Before);
}

// The page is always redrawn, but the selection is reported only when the shown date differs from
// Before. Passing {0, 0, 0}, which never matches a shown date, forces a report.
void TWindowPresenter::Show(const TDate& Before)
{
    FView.InvalidatePage();
    if (FCore.Shown() != Before)
        FView.SelectionChanged([&] {
            TSelection Selection;
            Selection.Focus = FCore.PageFocus();
            Selection.Day = FCore.Shown().Day;
            Selection.Cell = CellRect(Selection.Day);
            // The name and details are only filled in while the page has focus.
            if (Selection.Focus) {
                Selection.Name = CellName(Selection.Day);
                Selection.Details = DayToolTip(Selection.Day);
            }
            return Selection;
        }());
}

bool TWindowPresenter::Key(window_core::TKey Key, bool Control)
{
    return Perform(window_core::KeyAction(Key, Control));
}

bool TWindowPresenter::PageKey(window_core::TKey Key, bool Control)
{
    // Enter on the page opens the day view instead of mapping to an action.
    if (Key == window_core::TKey::Enter) {
        OpenDayView();
        return true;
    }
    return Perform(window_core::PageKeyAction(Key, Control));
}

bool TWindowPresenter::Perform(window_core::TAction Action)
{
    // Returns false so that the caller can let the key go elsewhere.
    if (Action == window_core::TAction::None)
        return false;
    const TDate Before = FCore.Shown();
    FCore.Perform(Action);
    Moved(Before);
    return true;
}

void TWindowPresenter::Wheel(int Delta)
{
    const TDate Before = FCore.Shown();
    // A zero result from the core's Wheel means the shown date did not move.
    if (FCore.Wheel(Delta) != 0)
        Moved(Before);
}

void TWindowPresenter::Click(int X, int Y)
{
    const TDate Before = FCore.Shown();
    // DayAt returns 0 outside every cell, and SelectDay's false means nothing changed.
    if (const int Day = DayAt(X, Y); Day != 0 && FCore.SelectDay(Day))
        Moved(Before);
}

void TWindowPresenter::DoubleClick(int X, int Y)
{
    if (DayAt(X, Y) == 0)
        return;
    // Selects the day first, so that the day view opens on the day that was double-clicked.
    Click(X, Y);
    OpenDayView();
}

day_view::TDayView TWindowPresenter::DayView()
{
    const TDate Date = FCore.Shown();
    const places::TPlace& Place = FCore.Place();
    const day_details::TSkyPlace Sky = SkyPlace();
    const night_chart::TNightChart Chart = night_chart::NightChart(
        {static_cast<std::uint16_t>(Date.Year), static_cast<std::uint16_t>(Date.Month),
         static_cast<std::uint16_t>(Date.Day)},
        DetailsZone(), {Sky.Latitude, Sky.Longitude, Sky.Height});
    std::optional<rtl::TDateTime> Now;
    // A current instant is passed only when the shown date is today.
    if (Date == FCore.Today())
        Now = timescale::UniversalToDynamical(FSetup.Now ? FSetup.Now() : window_core::UniversalNow());
    std::string Text = Details().DayText(Date.Day);
    if (const std::string Line = LocalTimeLine(Date.Day); !Line.empty())
        Text += "\n" + Line;
    const std::string PlaceName =
        Place.Name.empty() ? window_core::CoordinatesName(Place.Latitude, Place.Longitude) : Place.Name;
    return day_view::MakeDayView(DateLine(Date), PlaceName, Text, Chart, DetailsZone(), Now);
}

// Any fault while building the day view is shown as an error rather than thrown.
void TWindowPresenter::OpenDayView()
{
    try {
        FView.ShowDayView(DayView());
    } catch (const std::exception& Error) {
        FView.ShowError(Error.what());
    }
}

void TWindowPresenter::PickerChanged(const TDate& Date)
{
    const TDate Before = FCore.Shown();
    // Uses Show, not Moved, since the picker already shows the date.
    if (FCore.Pick(Date))
        Show(Before);
}

void TWindowPresenter::SetPageFocus(bool Focus)
{
    if (Focus == FCore.PageFocus())
        return;
    FCore.SetPageFocus(Focus);
    FView.InvalidatePage();
    Show({0, 0, 0});  // the selection said anew
}

void TWindowPresenter::Command(window_core::TCommand Command)
{
    using window_core::TCommand;
    switch (Command) {
    case TCommand::Today:
        // Does the same as pressing Home.
        Key(window_core::TKey::Home, false);
        break;
    case TCommand::Save: {
        const std::optional<std::string> Path =
            FView.AskSaveFileName(window_core::SuggestedFileName(FCore.Shown()));
        // A cancelled dialog or an empty path does nothing.
        if (!Path || Path->empty())
            break;
        if (const std::string Reason = FView.WritePage(*Path); !Reason.empty())
            FView.Warn(window_core::SaveFailed(*Path, Reason));
        break;
    }
    case TCommand::Print:
        if (FView.PrintPage() == TPrinted::Failed)
            FView.Warn(std::string(window_core::PrintFailed));
        break;
    case TCommand::Southern:
    case TCommand::ViewFromPlace:
    case TCommand::ViewNorth:
        // Each of these three commands has a view choice, which is why the optional is
        // dereferenced.
        SetViewChoice(*window_core::ViewChoiceOf(Command));
        break;
    case TCommand::Place: {
        // The dialog starts from the default place.
        place_dialog_model::TPlaceDialogModel Model(FCore.DefaultPlace());
        place_dialog_model::TOutcome Outcome = FView.AskPlace(Model);
        if (Outcome.Accepted)
            SetPlace(std::move(Outcome.Place));
        break;
    }
    case TCommand::About:
        FView.ShowAbout(window_core::About(FSetup.Version));
        break;
    case TCommand::Reminders:
        if (std::optional<reminders::TChoice> Choice = FView.AskReminders(FSettings.Reminders))
            SetReminders(std::move(*Choice));
        break;
    case TCommand::Tray:
        FSettings.Tray = !FSettings.Tray;
        FView.SetCommandChecked(TCommand::Tray, FSettings.Tray);
        Save(settings_store::TSetting::TrayIcon);
        FView.ShowTrayIcon(TrayShown());
        UpdateTray();
        break;
    case TCommand::Autostart: {
        // Flips the real login state, then checks the box from what the view reports afterwards,
        // so it still matches when setting it fails.
        const bool Wanted = !FView.StartsAtLogin();
        if (const std::string Problem = FView.SetStartAtLogin(Wanted); !Problem.empty())
            FView.Warn(window_core::AutostartFailed(Problem));
        FView.SetCommandChecked(TCommand::Autostart, FView.StartsAtLogin());
        break;
    }
    case TCommand::DayView:
        OpenDayView();
        break;
    case TCommand::None:
        break;
    }
}

bool TWindowPresenter::ApplyView()
{
    // Whether the pictures are drawn as from the southern hemisphere depends on the choice and the
    // place's latitude. Returns true only when that changes.
    const bool Southern = view_choice::SouthernView(FViewChoice, static_cast<double>(FCore.Place().Latitude));
    if (Southern == FCore.Southern())
        return false;
    FCore.SetSouthern(Southern);
    return true;
}

void TWindowPresenter::SetViewChoice(view_choice::TViewChoice Choice)
{
    if (Choice == FViewChoice)
        return;
    FViewChoice = Choice;
    const bool Turned = ApplyView();
    FView.SetViewChecked(FViewChoice, FCore.Southern());
    // Saved even when the pictures do not turn.
    Save(settings_store::TSetting::View);
    if (Turned) {
        FView.InvalidatePage();
        UpdateTray();
    }
}

void TWindowPresenter::SetPlace(std::optional<places::TPlace> Place)
{
    // A given place is normalized first, while nullopt is passed on as it is.
    if (Place)
        Place = place_setting::Normalized(*Place);
    FCore.ChoosePlace(std::move(Place));
    PlaceChanged();
    // As seen from the place, a place across the equator turns the pictures.
    if (ApplyView()) {
        FView.SetViewChecked(FViewChoice, FCore.Southern());
        FView.InvalidatePage();
    }
    FView.SetPlaceCaption(PlaceCaption());
    // Refreshes the live line, reminders and tray for the new place.
    Tick();
    // The panel's texts and the page's description anew; the tooltips follow at once.
    FDescribedYear = FDescribedMonth = 0;
    PageShown();
    Save(settings_store::TSetting::Place);
}

// The store takes the one setting changed, into what it holds now (another window's
// choices in the others stay); where it cannot, the change holds for this run and the
// window says so once.
void TWindowPresenter::Save(settings_store::TSetting Which)
{
    // The current view and chosen place are written into FSettings first. The place is nullopt
    // when none has been chosen.
    FSettings.View = FViewChoice;
    FSettings.Place = FCore.PlaceChosen() ? std::optional<places::TPlace>(FCore.Place()) : std::nullopt;
    const std::string Problem = FStore.Save(FSettings, Which);
    // A failure is warned about only once per run.
    if (Problem.empty() || FSaveProblemSaid)
        return;
    FSaveProblemSaid = true;
    FView.Warn(window_core::SettingsNotSaved(Problem));
}

void TWindowPresenter::PageShown()
{
    const TDate Date = FCore.Shown();
    // Only a change of month renames the page and asks for its texts.
    if (Date.Year == FDescribedYear && Date.Month == FDescribedMonth)
        return;
    FDescribedYear = Date.Year;
    FDescribedMonth = Date.Month;
    FView.SetPageName(PageName());
    FView.MonthTextsDue();
}

// The opening month's from the start thread, which finds them before the apsides and
// the Moon over the place (so the first frame need not wait for the rises and sets);
// any other month's from its details with the panel's part found (the tooltips find
// the rest when they first ask).
void TWindowPresenter::UpdateMonthTexts()
{
    const TDate Date = FCore.Shown();
    try {
        TMonthTexts Texts;
        bool Found = false;
        // Prepared texts are taken once; if they are for another month they are simply dropped.
        if (TPreparedTexts Prepared = std::exchange(FPreparedTexts, nullptr)) {
            if (Date.Year == FPreparedYear && Date.Month == FPreparedMonth) {
                Texts = Prepared();
                Found = true;
            }
        }
        // Only the panel's part of the details is found here.
        if (!Found) {
            const day_details::TMonthDetails& Month = Cache().PanelFor(Date.Year, Date.Month);
            Texts = {Month.PhaseLines(), Month.PhaseSummary()};
        }
        FView.SetPanelLines(Texts.Lines[0], Texts.Lines[1]);
        FView.SetPageDescription(Texts.Summary);
    } catch (const std::exception& Error) {
        // On failure the panel and description are cleared and the error is shown.
        FView.SetPanelLines({}, {});
        FView.SetPageDescription({});
        FView.ShowError(Error.what());
    }
}

std::string TWindowPresenter::LocalTimeLine(int Day) const
{
    // Only a place with its own zone gets a local time line.
    if (!FPlaceZone)
        return {};
    const TDate Date{FCore.Shown().Year, FCore.Shown().Month, Day};
    if (!window_core::IsDate(Date))
        return {};
    // The offset is taken at noon of the date (+0.5 day).
    return "время местное, " + OffsetText(FPlaceZone->OffsetSeconds(DateTimeOf(Date) + 0.5));
}

std::string TWindowPresenter::DayToolTip(int Day)
{
    try {
        std::string Text = Details().DayText(Day);
        // The local time line is added only under existing day text.
        if (!Text.empty())
            if (const std::string Line = LocalTimeLine(Day); !Line.empty())
                Text += "\n" + Line;
        return Text;
    } catch (const std::exception& Error) {
        // The fault's message becomes the tooltip.
        return Error.what();
    }
}

std::string TWindowPresenter::CellName(int Day) const
{
    const TDate Date{FCore.Shown().Year, FCore.Shown().Month, Day};
    if (!window_core::IsDate(Date))
        return {};
    return window_core::DayCellName(DateLine(Date), Date == FCore.Today());
}

std::string TWindowPresenter::PageName() const
{
    const TDate Date = FCore.Shown();
    // Month runs from 1 to 12, so the name is at Month − 1.
    return std::string(uzeffor_russ::MonthNames[Date.Month - 1]) + " " + std::to_string(Date.Year);
}

std::string TWindowPresenter::PlaceCaption() const
{
    std::string Caption = window_core::PlaceCaption(FCore.Place());
    // The note marks that times are in the place's own zone.
    if (FPlaceZone)
        Caption += window_core::LocalTimeNote;
    return Caption;
}

std::string TWindowPresenter::LiveLine() const
{
    try {
        const rtl::TDateTime Universal = FSetup.Now ? FSetup.Now() : window_core::UniversalNow();
        return day_details::NowLine(timescale::UniversalToDynamical(Universal), SkyPlace(), DetailsZone());
    } catch (const std::exception&) {
        return {};  // no line rather than a fault in a panel's corner
    }
}

int TWindowPresenter::DayAt(int X, int Y) const
{
    const rtl::TDateTime Month = DateTimeOf(FCore.Shown());
    const int Days = rtl::DaysInMonth(FCore.Shown().Year, FCore.Shown().Month);
    // Tries every day of the shown month in turn against its cell on the page.
    for (int Day = 1; Day <= Days; ++Day) {
        const vcl::TRect Cell = uzeffor_russ::DayCellRect(Month, PageWidth, PageHeight, Day);
        // The cell without its right and bottom outline, which the next cells own.
        if (TPageRect{Cell.Left, Cell.Top, Cell.Right - 1, Cell.Bottom - 1}.Contains(X, Y))
            return Day;
    }
    return 0;
}

TPageRect TWindowPresenter::CellRect(int Day) const
{
    const TDate Date{FCore.Shown().Year, FCore.Shown().Month, Day};
    if (!window_core::IsDate(Date))
        return {};
    const vcl::TRect Cell = uzeffor_russ::DayCellRect(DateTimeOf(Date), PageWidth, PageHeight, Day);
    // Trimmed the same way as in DayAt, so each selection cell matches the area that clicks on it
    // hit.
    return {Cell.Left, Cell.Top, Cell.Right - 1, Cell.Bottom - 1};
}

TPageRect TWindowPresenter::TodayFrame() const
{
    const TDate Shown = FCore.Shown(), Now = FCore.Today();
    // Empty unless the shown month is the current one; TodayBars checks this too.
    if (Shown.Year != Now.Year || Shown.Month != Now.Month)
        return {};
    const vcl::TRect Cell = uzeffor_russ::DayCellRect(DateTimeOf(Now), PageWidth, PageHeight, Now.Day);
    // Inside the grey outline (the cell's first and last pixel rows and columns).
    return {Cell.Left + 1, Cell.Top + 1, Cell.Right - 1, Cell.Bottom - 1};
}

std::vector<TPageRect> TWindowPresenter::TodayBars() const
{
    if (TodayFrame().Empty())
        return {};
    const TDate Now = FCore.Today();
    return RectsOf(uzeffor_russ::TodayMarkerBars(DateTimeOf(Now), PageWidth, PageHeight, Now.Day));
}

std::vector<TPageRect> TWindowPresenter::SelectionBars() const
{
    // A marked day of 0 means there are no selection bars.
    const int Day = FCore.MarkedDay();
    if (Day == 0)
        return {};
    return RectsOf(uzeffor_russ::SelectionMarkerBars(DateTimeOf(FCore.Shown()), PageWidth, PageHeight, Day));
}

}  // namespace window_presenter
