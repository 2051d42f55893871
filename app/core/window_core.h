// window_core: the calendar's window without a toolkit. The Qt form
// (app/uzeffor_russ_form.cpp) and the Win32 form (app/win32/form1.cpp) turn their
// toolkit's events into the actions here and draw what this says; whatever the window
// does, it does once, here:
//   - the state: the date shown, the range of dates allowed, the southern view;
//   - the actions: a month or a year back and forward, today, a date typed or picked,
//     a notch of the mouse wheel (with the accumulator of a fine-grained wheel), and
//     the map from the navigation keys to those actions;
//   - the texts: the window's title, the page menu's entries, the About box with the
//     accuracy figures, the picker's format and the error messages;
//   - the turning of the phase picture sheet for the southern view;
//   - the place the Moon is watched from (the time zone's city, or one chosen), and the
//     place dialog's texts;
//   - the cache of the shown month's details (day_details::TMonthDetails) for the place.
// The command line is app/window_args.h, part of this library; the sizes of the page
// and the sheet are app/core/page_geometry.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/view_choice.h"
#include "app/day_details.h"
#include "places/places.h"
#include "rtl/calendar.h"

namespace window_core {

// A date of the Gregorian calendar, as the window shows it.
struct TDate {
    int Year = 1, Month = 1, Day = 1;
    friend constexpr bool operator==(const TDate&, const TDate&) = default;
    friend constexpr auto operator<=>(const TDate&, const TDate&) = default;
};

// The dates a window may show: its picker's range.
struct TDateRange {
    TDate First, Last;
    constexpr bool Contains(const TDate& Date) const { return First <= Date && Date <= Last; }
    constexpr TDate Clamp(const TDate& Date) const { return Date < First ? First : Last < Date ? Last : Date; }
};

// The last date of both pickers (and of the run-time library's dates).
inline constexpr TDate LastDate{9999, 12, 31};
// Qt's QDateEdit: its calendar starts on 100-01-01 (QDateTimeEdit's own minimum date:
// QDate reads a year below 100 typed with two digits as the 20th century's).
inline constexpr TDateRange QtPickerRange{{100, 1, 1}, LastDate};
// The common controls' SysDateTimePick32: its calendar starts on 1752-09-14, the
// first day of the Gregorian calendar in Britain and its colonies (the month
// calendar control refuses earlier dates).
inline constexpr TDateRange WindowsPickerRange{{1752, 9, 14}, LastDate};

// True for a date of the calendar in the years 1..9999.
bool IsDate(const TDate& Date);

// Date at 00:00 as the run-time library's TDateTime (rtl::EncodeDate), for the page
// code and the day's details; Date must be a date (IsDate).
rtl::TDateTime DateTimeOf(const TDate& Date);

// Today's date, in local time.
TDate Today();

// The instant now by the system's clock, UT as a TDateTime (days since 1899-12-30
// 00:00 UTC).
rtl::TDateTime UniversalNow();

// The clock of the tests, from the environment's LUNACAL_TEST_NOW: Text
// "YYYY-MM-DDTHH:MM[:SS]" (UT) is the instant the clock starts at when this is called,
// running on with the system's; nothing for anything else (the system's clock then).
// For the windows' live line, reminders and icon, never documented to users.
std::function<rtl::TDateTime()> TestClock(std::string_view Text);

// What the window can be asked to do.
enum class TAction {
    None,
    MonthBack,     // PageUp, the wheel turned away from the user
    MonthForward,  // PageDown, the wheel turned towards the user
    YearBack,      // Ctrl+PageUp
    YearForward,   // Ctrl+PageDown
    Today,         // Home, the menu's "Сегодня"
    DayBack,       // Left on the page: the selected day moves a day back
    DayForward,    // Right on the page
    WeekBack,      // Up on the page: a week back
    WeekForward,   // Down on the page
};

// The navigation keys, as each toolkit names them.
// Enter on the page opens the selected day's view (TWindowPresenter::PageKey); it has
// no action of its own.
enum class TKey { Other, PageUp, PageDown, Home, Left, Right, Up, Down, Enter };

// The action of a key pressed in the window (with Ctrl held or not); None leaves the
// key to the control with the focus (Ctrl+Home, the arrows and every other key, to the
// picker).
TAction KeyAction(TKey Key, bool Control);
// The action of a key pressed while the page has the keyboard focus: the arrows move
// the selected day (Left and Right a day, Up and Down a week; with Ctrl, nothing), the
// other keys do what KeyAction says.
TAction PageKeyAction(TKey Key, bool Control);

// One notch of a mouse wheel, in the units both toolkits count a wheel's turn in
// (Qt's eighths of a degree, Windows' WHEEL_DELTA): 120, 15 degrees.
inline constexpr int WheelNotch = 120;

// The window's state and what it does. The front end keeps its picker showing
// Shown(): every action returns the date the picker is to be set to.
class TWindowCore {
public:
    using TClock = std::function<TDate()>;

    // A window whose picker holds the dates of Range, opening on OpenOn (clamped to
    // Range; an invalid date is today), with Clock for today (the local date by
    // default).
    TWindowCore(TDateRange Range, TDate OpenOn, TClock Clock = window_core::Today);

    const TDateRange& Range() const { return FRange; }
    // Opens on Date instead (clamped to the range; an invalid date is today), and
    // shows it.
    void SetOpenOn(const TDate& Date);
    // The date the window opens on, and the one whose page it shows.
    TDate OpenOn() const { return FOpenOn; }
    TDate Shown() const { return FShown; }
    TDate Today() const;

    // A whole date typed or picked: shown when the range holds it. A date outside the
    // range (a year typed as far as "0", "2" or "202") is not shown; the page keeps
    // the last whole date. Returns true when Date is shown.
    bool Pick(const TDate& Date);

    // The shown date Months months on (back, when negative): the same day, or the
    // month's last where it is shorter, kept within the range. Returns it.
    TDate StepMonths(int Months);
    // Today (within the range). Returns it.
    TDate GoToday();
    // The action Action; returns the date shown after it.
    TDate Perform(TAction Action);

    // The selected day is the shown date: the picker's day, the cell the arrow keys
    // move on the page, marked there while the page has the keyboard focus.
    //
    // The shown date Days days on (back, when negative), kept within the range: a move
    // past the month's first or last day turns the page to that day's month, one past
    // the range's end stops at it. Returns it.
    TDate StepDays(int Days);
    // Day Day of the shown month (its cell clicked) shown; false, and nothing changes,
    // for a day the month has not or the range does not hold.
    bool SelectDay(int Day);
    // Whether the page has the keyboard focus, as the front end reports it.
    void SetPageFocus(bool Focus) { FPageFocus = Focus; }
    bool PageFocus() const { return FPageFocus; }
    // The day of the shown month marked as selected on the page: the shown date's day
    // while the page has the focus, else 0 (the page then looks as it always has).
    int MarkedDay() const { return FPageFocus ? FShown.Day : 0; }

    // A turn of the mouse wheel by Delta (WheelNotch a notch, positive away from the
    // user): a month back per whole notch away, a month on per notch towards the user;
    // a fine-grained wheel or a touchpad adds up its steps to whole notches. Returns
    // the months stepped (0 while the turn is less than a notch).
    int Wheel(int Delta);

    // The view from the southern hemisphere: every picture turned by 180 degrees (as
    // the view's choice gives it at the place: the presenter sets it).
    bool Southern() const { return FSouthern; }
    void SetSouthern(bool Southern) { FSouthern = Southern; }

    // The place the Moon is watched from: the one chosen, else the time zone's city
    // (DefaultPlace). The default is set by the front end from its zone.
    const places::TPlace& Place() const { return FChosenPlace ? *FChosenPlace : FDefaultPlace; }
    bool PlaceChosen() const { return FChosenPlace.has_value(); }
    const places::TPlace& DefaultPlace() const { return FDefaultPlace; }
    void SetDefaultPlace(places::TPlace Place) { FDefaultPlace = std::move(Place); }
    // A place chosen, or none: back to the zone's city.
    void ChoosePlace(std::optional<places::TPlace> Place) { FChosenPlace = std::move(Place); }

private:
    TDateRange FRange;
    TClock FClock;
    TDate FOpenOn, FShown;
    bool FSouthern = false;
    places::TPlace FDefaultPlace = places::ZonePlaceOrFallback(places::FallbackZone);
    std::optional<places::TPlace> FChosenPlace;
    bool FPageFocus = false;
    int FWheel = 0;  // turned and not yet taken as a month, in WheelNotch units / 120
};

// The window's texts, UTF-8.
inline constexpr std::string_view ApplicationTitle = "Календарь фаз Луны";  // title bar, taskbar, message boxes
inline constexpr std::string_view PickerCaption = "Григорианский календарь";  // label1, the picker's buddy

// What a screen reader is told of the page's days. A day's cell is named by its date as
// its tooltip's first line writes it ("24 декабря 2026, четверг"), with ", сегодня"
// for today's; the weekday header's columns (0 = Sunday, the page's order) by the
// weekdays' full names ("воскресенье"), not the page's two letters.
inline constexpr std::string_view TodayWord = "сегодня";
std::string DayCellName(std::string_view DateLine, bool IsToday);
std::string_view ColumnHeader(int Column);

// The page's context menu, in order; a separator where Command is None. The view's
// three choices (app/core/view_choice.h) are a group of radio items: ViewFromPlace
// «Как видно с места наблюдения», ViewNorth «Как видно с севера», Southern «Как видно с
// юга» (the older toggle's command, now the choice of the view from the south).
// Reminders opens the reminders' dialog; Tray and Autostart are toggles (the icon in
// the notification area, remembered; the start at login); DayView opens the selected
// day's view. New commands come last, so that the Win32 menu's ids of the others stay.
enum class TCommand {
    None, Today, Save, Print, Southern, Place, About, ViewFromPlace, ViewNorth, Reminders, Tray, Autostart, DayView
};
struct TMenuEntry {
    TCommand Command;
    std::string_view Label;
    bool Checkable;  // one of the view's choices (checked while it is the one made), or a toggle
};
extern const std::array<TMenuEntry, 15> PageMenu;
// The view's choice of a command, if it is one of them.
std::optional<view_choice::TViewChoice> ViewChoiceOf(TCommand Command);
// The label of a command.
std::string_view CommandLabel(TCommand Command);

// The About box: its title, the program's name and version, then paragraphs: what the
// pictures are computed from, the accuracy against an outside ephemeris, and the
// credits of the pictures.
inline constexpr std::string_view AboutTitle = "О программе";
struct TAboutText {
    std::string Name, Version;
    std::vector<std::string> Paragraphs;
};
TAboutText About(std::string_view Version);
// The About box as plain text: "Name Version", then the paragraphs, separated by
// empty lines (Newline between lines).
std::string AboutPlainText(std::string_view Version, std::string_view Newline);

// The date picker's text: the day, the month's Russian abbreviation and the year in
// four digits, "1 янв. 2027", under every system language, as the rest of the window.
// The Qt format, and the months' abbreviations (1..12) for a front end that writes
// the month itself.
inline constexpr std::string_view QtPickerFormat = "d MMM yyyy";
std::string_view MonthAbbreviation(int Month);
std::string PickerText(const TDate& Date);

// The error texts.
inline constexpr std::string_view SaveTitle = "Сохранить страницу";
inline constexpr std::string_view PrintFailed = "Печать не удалась.";
inline constexpr std::string_view SheetMissing = "The phase picture sheet is missing from the program";
inline constexpr std::string_view UnknownPaintError = "Unknown error while drawing the month page";
// "Страница не сохранена в PATH" and, where the reason is known, ": REASON".
std::string SaveFailed(std::string_view Path, std::string_view Reason = {});
// The file name offered for a page: lunacal-YYYY-MM.png.
std::string SuggestedFileName(const TDate& Shown);

// Turns each of the sheet's 28 pictures by 180 degrees in its place (for the southern
// view), on the sheet's 32-bit pixels: Stride pixels from one row to the next. A
// sheet of another size than page_geometry's is left as it is (returns false).
bool TurnSheetPictures(std::uint32_t* Pixels, int Width, int Height, std::ptrdiff_t Stride);

// ---------------------------------------------------------------------------------
// The place.
// ---------------------------------------------------------------------------------

// The place as the day details take it: its name (none for typed coordinates, which
// the texts then call "в месте наблюдения") and its numbers.
day_details::TSkyPlace SkyPlaceOf(const places::TPlace& Place);

// "55,7558° с. ш., 37,6173° в. д.": coordinates in Russian, 4 decimals (about 11 m),
// the decimal comma, whatever the locale. The name of a place of typed coordinates.
std::string CoordinatesName(rtl::Extended Latitude, rtl::Extended Longitude);

// "Место наблюдения: Москва": the panel's caption of the place, and its accessible name.
std::string PlaceCaption(const places::TPlace& Place);

// What the caption adds for a place in another zone than the system's: the times shown
// are its own (each day's tooltip says the offset).
inline constexpr std::string_view LocalTimeNote = ", время местное";

// The forms the caption is shown in, the first that fits the label's width: the whole
// caption at the label's size, then the place alone ("Новосибирск, время местное"), then
// its name alone ("Новосибирск"), each at that size and smaller ones down to the
// smallest; only a name too long for all of them is cut, and the whole caption is
// always the label's tooltip and accessible name.
struct TCaptionForm {
    std::string Text;
    int PixelSize;
};
inline constexpr int CaptionPixelSize = 10, SmallestCaptionPixelSize = 8;
std::vector<TCaptionForm> PlaceCaptionForms(const std::string& Caption);

// A match in the dialog's list: "Москва — Москва, Россия · 55,7558° с. ш., 37,6173° в. д."
// (the name, then the region and the country where known, then the coordinates), and
// PlaceNearMark after a near match.
std::string PlaceItem(const places::TPlace& Place);

// Typed coordinates (places::ParseCoordinates) as the dialog takes them: the place,
// named by CoordinatesName, or the reason in Russian on one line.
struct TTypedPlace {
    std::optional<places::TPlace> Place;
    std::string Problem;
};
TTypedPlace TypedPlace(std::string_view Text);

// The dialog's texts.
inline constexpr std::string_view PlaceDialogTitle = "Место наблюдения";
inline constexpr std::string_view PlaceSearchLabel = "Город (название по-русски или по-английски):";
inline constexpr std::string_view PlaceMatchesName = "Найденные города";
inline constexpr std::string_view PlaceCoordinatesLabel = "Или координаты: широта, долгота[, высота в м]";
inline constexpr std::string_view PlaceCoordinatesExample = "55.7558, 37.6173";
inline constexpr std::string_view PlaceNoMatches = "Ничего не найдено.";
// After a match found by a name like the one typed, not by it (TPlace::NearMatch).
inline constexpr std::string_view PlaceNearMark = "(похожее название)";
// The status line where every match is such a one.
inline constexpr std::string_view PlaceOnlyNear =
    "Точного совпадения нет: похожие названия. Или введите координаты (широта, долгота).";
inline constexpr std::string_view PlaceOk = "ОК";
inline constexpr std::string_view PlaceCancel = "Отмена";
// "Город часового пояса: Москва": the button back to the zone's city.
std::string ZoneCityButton(const places::TPlace& ZoneCity);
// "Настройки не сохранены: REASON. Выбранное действует до выхода из программы."
std::string SettingsNotSaved(std::string_view Reason);
// "Настройка не прочитана (LINE); действует значение по умолчанию, запись в файле
// оставлена как есть.": the settings found and not read, one LINE each.
std::string SettingsNotRead(const std::vector<std::string>& Lines);
// "Не удалось изменить запуск при входе в систему: REASON."
std::string AutostartFailed(std::string_view Reason);
// The icon's menu in the notification area.
inline constexpr std::string_view TrayOpen = "Открыть календарь";
inline constexpr std::string_view TrayQuit = "Выход";
// Said once on the terminal where `lunacal --tray` finds no notification area.
inline constexpr std::string_view NoTray = "no notification area (system tray) was found: the window is shown";

// The shown month's details, worked out once per month for the place: Zone must
// outlive the cache.
class TDetailsCache {
public:
    explicit TDetailsCache(const timescale::TZoneOffsets& Zone) : FZone(Zone) {}
    // The details of Year-Month, made anew when another month's or another place's are
    // held, complete (for the tooltips). Raises what TMonthDetails raises.
    const day_details::TMonthDetails& For(int Year, int Month);
    // The same with at least the panel's texts found (day_details::TFind::PanelFirst:
    // about a third of the work); For finds the rest when a tooltip first asks.
    const day_details::TMonthDetails& PanelFor(int Year, int Month);
    // Takes details made elsewhere (on a thread of the start) in place of the held ones
    // (those of another place are dropped).
    void Adopt(std::unique_ptr<day_details::TMonthDetails> Details);
    // The place of the details from now on (none: without one).
    void SetPlace(std::optional<day_details::TSkyPlace> Place);
    const std::optional<day_details::TSkyPlace>& Place() const { return FPlace; }

private:
    const timescale::TZoneOffsets& FZone;
    std::optional<day_details::TSkyPlace> FPlace;
    std::unique_ptr<day_details::TMonthDetails> FDetails;
};

}  // namespace window_core
