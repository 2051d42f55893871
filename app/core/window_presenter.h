// window_presenter: what the calendar's window does, whatever its toolkit. The Qt form
// (app/uzeffor_russ_form.h) and the Win32 form (app/win32/form1.h) each implement the
// small view interface IWindowView (their widgets and native dialogs), turn their
// toolkit's events into the calls below and draw the page and the frames this gives;
// everything else is here, once:
//   - the window core (app/core/window_core.h: the date shown, the range, the steps,
//     the wheel, the southern view, the place) and the shown month's details cache, one
//     owner of the place and the date: the picker's date is pushed in (PickerChanged)
//     and set from here (IWindowView::SetPickerDate);
//   - the dispatch of the menu's commands (today and the southern view inside; saving,
//     printing, the About box and the place dialog through the view), the place change
//     and the saving of the settings (settings_store::ISettingsStore: the one setting
//     changed, so that another window's choices stay), a change that cannot be saved
//     said once;
//   - today's frame across midnight and a jump of the wall clock (WatchClock);
//   - the key map for every key (the window's and the page's), the wheel, the click and
//     the selection, the day under a point, today's and the selection's frames;
//   - the texts: the panel's phases, the place's caption, the live line of the sky now
//     at the place, the tooltips, the page's and its cells' accessible names and
//     description;
//   - the zone of the times: a place chosen by name gives its times in its own zone
//     (IWindowView's zones come from TSetup::ZoneOf), said in the tooltips' last line
//     («время местное, UTC+11») and beside the place's caption where it is not the
//     system's zone; the system's zone otherwise.
// Page coordinates are the page's pixels at 96 dpi (page_geometry::PageWidth x
// PageHeight), as the forms lay the page out. Names no toolkit.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/place_dialog_model.h"
#include "app/core/reminders.h"
#include "app/core/settings_store.h"
#include "app/core/window_core.h"
#include "app/day_details.h"
#include "app/day_view.h"
#include "astro/timescale.h"

namespace window_presenter {

using window_core::TDate;

// A rectangle of the page: Left..Right-1 by Top..Bottom-1.
struct TPageRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool Empty() const { return Right <= Left || Bottom <= Top; }
    bool Contains(int X, int Y) const { return X >= Left && X < Right && Y >= Top && Y < Bottom; }
    friend bool operator==(const TPageRect&, const TPageRect&) = default;
};

// The selected day as the view shows it: the page has the focus or not, the day, its
// cell, and, while the page has the focus, its accessible name ("24 декабря 2026,
// четверг, сегодня") and its details (the tooltip's text) to show at the cell.
struct TSelection {
    bool Focus = false;
    int Day = 0;
    TPageRect Cell;
    std::string Name;
    std::string Details;
};

// What printing gave.
enum class TPrinted { Cancelled, Printed, Failed };

// What a form does for the presenter: its widgets and its native dialogs. Texts are
// UTF-8 with '\n' between lines.
class IWindowView {
public:
    virtual ~IWindowView() = default;
    // The picker shows Date, set from code (no change by the user to report back).
    virtual void SetPickerDate(const TDate& Date) = 0;
    // The page (and the frames over it) to be drawn anew, at the next paint.
    virtual void InvalidatePage() = 0;
    // The shown month's texts are due: the view calls UpdateMonthTexts once its queued
    // events are done (a burst of date changes finds them once).
    virtual void MonthTextsDue() = 0;
    // The panel's two lines of the month's phases.
    virtual void SetPanelLines(const std::string& First, const std::string& Second) = 0;
    // The place's caption under the picker's label («Место наблюдения: Москва»).
    virtual void SetPlaceCaption(const std::string& Caption) = 0;
    // The panel's live line of the sky now at the place (day_details::NowLine: «Сейчас
    // Луна над горизонтом, 23°, заход в 17:42, 15-е лунные сутки»), or empty.
    virtual void SetLiveLine(const std::string& Line) = 0;
    // The page's accessible name (the month, "Декабрь 2026") and description (the
    // month's phases in a sentence, or empty).
    virtual void SetPageName(const std::string& Name) = 0;
    virtual void SetPageDescription(const std::string& Description) = 0;
    // The selection after a change of the shown date or of the page's focus.
    virtual void SelectionChanged(const TSelection& Selection) = 0;
    // The view's choice checked in the menu, and whether the pictures are turned (the
    // southern view that choice gives at the place).
    virtual void SetViewChecked(view_choice::TViewChoice Choice, bool Southern) = 0;
    // Saving: the file chosen (none: cancelled), offered Suggested; then the page as
    // shown written as PNG to Path (through a temporary file beside it and a rename),
    // returning an empty string or why it failed.
    virtual std::optional<std::string> AskSaveFileName(const std::string& Suggested) = 0;
    virtual std::string WritePage(const std::string& Path) = 0;
    // Printing through the system's dialog.
    virtual TPrinted PrintPage() = 0;
    virtual void ShowAbout(const window_core::TAboutText& About) = 0;
    // The place dialog over Model (modal): its outcome (not Accepted: cancelled).
    virtual place_dialog_model::TOutcome AskPlace(place_dialog_model::TPlaceDialogModel& Model) = 0;
    // A warning in a message box.
    virtual void Warn(const std::string& Text) = 0;
    // An error (a page or details that could not be made) in an error box.
    virtual void ShowError(const std::string& Text) = 0;

    // The reminders and the notification area; a form without them keeps these
    // defaults (nothing shown, nothing asked). A reminder given: the desktop's
    // notification with the application's name and icon.
    virtual void Notify(const reminders::TNotice&) {}
    // The icon in the notification area shown or taken away, and what it shows: today's
    // picture (0..27 of the phase sheet, turned by 180 degrees for the southern view)
    // and its tooltip.
    virtual void ShowTrayIcon(bool) {}
    virtual void SetTrayIcon(int /*Picture*/, bool /*Southern*/, const std::string& /*ToolTip*/) {}
    // The reminders' dialog (modal) over the choice held: the choice made, or nothing.
    virtual std::optional<reminders::TChoice> AskReminders(const reminders::TChoice&) { return std::nullopt; }
    // A checkable entry of the menu (the icon, the start at login) checked or not.
    virtual void SetCommandChecked(window_core::TCommand, bool) {}
    // The start at login (the XDG autostart entry, the Run value): whether it is set,
    // and setting it, returning an empty string or why it could not be done.
    virtual bool StartsAtLogin() { return false; }
    virtual std::string SetStartAtLogin(bool) { return "not available"; }

    // The day view (modal; Esc closes it): its title, the Moon as seen, the chart of
    // the night and the day's facts.
    virtual void ShowDayView(const day_view::TDayView& View) { (void)View; }
};

// The panel's texts of a month, as the start may find them on a thread of its own.
struct TMonthTexts {
    std::array<std::string, 2> Lines;
    std::string Summary;
};

class TWindowPresenter {
public:
    // A zone of local times by its IANA name, or null where the platform has none.
    using TZoneOf = std::function<std::unique_ptr<timescale::TZoneOffsets>(std::string_view Iana)>;
    // The instant now, UT as a TDateTime (days since 1899-12-30 00:00 UTC).
    using TUniversalClock = std::function<rtl::TDateTime()>;
    struct TSetup {
        window_core::TDateRange Range;
        TDate OpenOn;                                // an invalid date: today
        window_core::TWindowCore::TClock Clock;      // today; none: the local date
        const timescale::TZoneOffsets* SystemZone;   // the system's zone; outlives the presenter
        std::string SystemZoneName;                  // its IANA name ("Europe/Moscow"; may be empty)
        TZoneOf ZoneOf;                              // none: every time in the system's zone
        std::string Version;                         // for the About box
        TUniversalClock Now;                         // the live line's instant; none: the system's clock
        // The events at a place for the reminders and the icon's tooltip (the model's,
        // next_events, in the programs); none: no reminders and no next phase.
        std::function<std::unique_ptr<reminders::IEventSource>(const day_details::TSkyPlace&)> EventsAt = {};
        // The log of the reminders given, shared by the user's programs (outlives the
        // presenter); none: this run's memory.
        reminders::IGivenLog* ReminderLog = nullptr;
        bool TrayAsked = false;  // the icon for this run (--tray), whatever the setting
    };

    // Reads the settings from Store (which outlives the presenter); nothing is shown
    // until Open.
    TWindowPresenter(IWindowView& View, settings_store::ISettingsStore& Store, TSetup Setup);
    ~TWindowPresenter();
    TWindowPresenter(const TWindowPresenter&) = delete;
    TWindowPresenter& operator=(const TWindowPresenter&) = delete;

    const window_core::TWindowCore& Core() const { return FCore; }
    TDate Shown() const { return FCore.Shown(); }
    TDate Today() const { return FCore.Today(); }
    bool Southern() const { return FCore.Southern(); }
    view_choice::TViewChoice ViewChoice() const { return FViewChoice; }
    const places::TPlace& Place() const { return FCore.Place(); }
    bool PlaceChosen() const { return FCore.PlaceChosen(); }
    const settings_store::TSettings& Settings() const { return FSettings; }

    // The zone the details give their times in (the place's, or the system's), and the
    // place as they take it: what a start thread makes the opening month's details
    // with. The zone lives until the place changes.
    const timescale::TZoneOffsets& DetailsZone() const;
    day_details::TSkyPlace SkyPlace() const { return window_core::SkyPlaceOf(FCore.Place()); }

    // The window's first texts and the picker's date (OpenOn, else the setup's), pushed
    // to the view; FirstActivation sets the picker to it again (a date stored in the
    // form's description is never shown).
    void Open(std::optional<TDate> OpenOn = std::nullopt);
    void FirstActivation();

    // The opening month's panel texts and details made on a start thread, as calls that
    // wait for them (a std::future's get, which the toolkit-free core need not name):
    // each called once, the first time they are asked for, where they are the shown
    // month's; Details also before the place's zone changes or the presenter goes, so
    // that the thread is done with the zone.
    using TPreparedTexts = std::function<TMonthTexts()>;
    using TPreparedDetails = std::function<std::unique_ptr<day_details::TMonthDetails>()>;
    void AdoptStart(int Year, int Month, TPreparedTexts Texts, TPreparedDetails Details);

    // Events. Key: a key anywhere in the window (with Ctrl or not), true when taken;
    // PageKey: a key while the page has the focus (the arrows move the selection, the
    // rest as Key). Wheel: a turn over the page (window_core::WheelNotch a notch,
    // positive away from the user). Click: the left button at X, Y of the page. Picked:
    // a whole date typed or picked in the picker (one outside the range is not shown).
    bool Key(window_core::TKey Key, bool Control);
    bool PageKey(window_core::TKey Key, bool Control);
    void Wheel(int Delta);
    void Click(int X, int Y);
    void PickerChanged(const TDate& Date);
    // A double click at X, Y of the page: the day there is selected and its view opened.
    void DoubleClick(int X, int Y);
    // The view of the selected day (Enter on the page, the menu's «Подробнее о дне…»).
    void OpenDayView();
    // What the day view of the selected day shows; raises what the details and the
    // chart raise (a place or a day out of range).
    day_view::TDayView DayView();
    void SetPageFocus(bool Focus);
    void Command(window_core::TCommand Command);
    // The clock looked at, by the setup's Clock (the forms call it from their timers,
    // and where the system says its clock was set or it woke from sleep): where
    // today's date is another than the one last framed (midnight passed, the clock set
    // forward or back, a resume from sleep), today's frame moves, the page drawn anew.
    // Cheap: one reading of the clock.
    void WatchClock();
    // A minute passed, or the system woke from sleep or its clock was set: the live
    // line anew (Open and a place change push it too), and the clock watched.
    void Tick();

    // The view's choice, saved (that setting alone): as seen from the place (the pictures turned south of the
    // equator, and turning as the place changes), from the north or from the south.
    void SetViewChoice(view_choice::TViewChoice Choice);

    // The reminders asked for (saved), and whether the icon is shown (the setting, or
    // asked for this run).
    void SetReminders(reminders::TChoice Choice);
    bool TrayShown() const { return FSettings.Tray || FSetup.TrayAsked; }
    // The icon's tooltip: the live line and the next principal phase with the time
    // left, «… · Полнолуние через 4 дн.»; and today's picture.
    std::string TrayToolTip();
    int TodayPicture();
    // A place chosen (none: the zone's city), as it will be read back: the details,
    // the texts and the zone follow, and it is saved (that setting alone).
    void SetPlace(std::optional<places::TPlace> Place);
    // The zone's city the place falls back to.
    const places::TPlace& DefaultPlace() const { return FCore.DefaultPlace(); }

    // The page of the shown month is on the surface: its accessible name at once, its
    // other texts when due.
    void PageShown();
    // The panel's lines and the page's description of the shown month, now.
    void UpdateMonthTexts();

    // The texts. DayToolTip: a day's details with the local-time line where the place's
    // zone is not the system's (an error's message where they cannot be made); empty
    // for a day the month has not. CellName: the day's accessible name. PageName:
    // "Декабрь 2026". PlaceCaption: the caption and, for another zone, ", время местное".
    std::string DayToolTip(int Day);
    std::string CellName(int Day) const;
    std::string PageName() const;
    std::string PlaceCaption() const;
    // The live line of the sky at the setup's instant now at the place, its times in
    // DetailsZone; empty where it cannot be made (a place or an instant out of range).
    std::string LiveLine() const;
    // «время местное, UTC+11»: the line of a day where the place's zone is not the
    // system's, the offset in force at its noon; empty otherwise.
    std::string LocalTimeLine(int Day) const;
    // Whether the details' zone is the place's, not the system's.
    bool PlaceZoneShown() const { return FPlaceZone != nullptr; }

    // The page: the day whose cell holds X, Y (0: none), a day's cell, and the frames
    // over the page (their bars, filled): today's while today is on the shown page
    // (empty otherwise), the selection's ring while the page has the focus.
    int DayAt(int X, int Y) const;
    TPageRect CellRect(int Day) const;
    TPageRect TodayFrame() const;
    std::vector<TPageRect> TodayBars() const;
    std::vector<TPageRect> SelectionBars() const;

    // The shown month's details (complete, for the tooltips). Raises what
    // TMonthDetails raises.
    const day_details::TMonthDetails& Details();

private:
    void Show(const TDate& Before);
    void Moved(const TDate& Before);
    // Performs a key's action (none: false, the key left to the control).
    bool Perform(window_core::TAction Action);
    void Save(settings_store::TSetting Which);
    void PlaceChanged();
    void DropPrepared();
    window_core::TDetailsCache& Cache();
    rtl::TDateTime UniversalNow() const;
    void RemindersPlaceChanged();
    void GiveReminders();
    void UpdateTray();

    IWindowView& FView;
    settings_store::ISettingsStore& FStore;
    TSetup FSetup;
    window_core::TWindowCore FCore;
    settings_store::TSettings FSettings;
    view_choice::TViewChoice FViewChoice = view_choice::TViewChoice::FromPlace;
    // The southern view of the choice at the place into the core; whether it changed.
    bool ApplyView();
    bool FSaveProblemSaid = false;
    TDate FFramedToday;  // today's date when the clock was last watched
    std::unique_ptr<timescale::TZoneOffsets> FPlaceZone;  // the place's, where not the system's
    std::unique_ptr<window_core::TDetailsCache> FDetails;
    int FDescribedYear = 0, FDescribedMonth = 0;
    int FPreparedYear = 0, FPreparedMonth = 0;
    TPreparedTexts FPreparedTexts;
    TPreparedDetails FPreparedDetails;
    // The reminders: the events at the place, the log, the schedule over both; the next
    // principal phase and today's picture, for the icon.
    std::unique_ptr<reminders::IEventSource> FEvents;
    reminders::TMemoryLog FMemoryLog;
    std::unique_ptr<reminders::TSchedule> FSchedule;
    std::optional<reminders::TNextEvent> FNextPhase;
    TDate FPictureDate{0, 0, 0};
    int FPicture = 0;
};

// "UTC+11", "UTC−5", "UTC+5:30", "UTC": an offset east of Greenwich in seconds, to
// the minute.
std::string OffsetText(int Seconds);

// "24 декабря 2026, четверг": a date written out as a tooltip's first line.
std::string DateLine(const TDate& Date);

}  // namespace window_presenter
