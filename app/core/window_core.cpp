/*
 * Implements the toolkit-free window: date and clock helpers, maps from keys to actions, and
 * TWindowCore, whose navigation methods move FShown, keep it within FRange and return it for the
 * front end's picker. The menu, About, picker, error and place-dialog texts are built here from
 * fixed Russian strings. TurnSheetPictures turns the sheet's pictures in place for the southern
 * view. TDetailsCache holds one month's details, keyed by year, month and place. It rebuilds them
 * when any of these differs and drops them when the place changes.
 */
#include "app/core/window_core.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>

#include "app/core/page_geometry.h"
#include "rtl/sysutils.h"
#include "rtl/text.h"

namespace window_core {

namespace {

TDate FromCivil(const rtl::TCivilDate& Date)
{
    return {static_cast<int>(Date.Year), Date.Month, Date.Day};
}

}  // namespace

bool IsDate(const TDate& Date)
{
    // The year bound comes first, so a date that passes fits DateTimeOf's 16-bit casts; 2024-02-29
    // passes, 2023-02-29 does not.
    return Date.Year >= 1 && Date.Year <= 9999 && rtl::IsValidDate(Date.Year, Date.Month, Date.Day);
}

rtl::TDateTime DateTimeOf(const TDate& Date)
{
    return rtl::EncodeDate(static_cast<std::uint16_t>(Date.Year), static_cast<std::uint16_t>(Date.Month),
                           static_cast<std::uint16_t>(Date.Day));
}

TDate Today()
{
    std::uint16_t Year, Month, Day;
    rtl::DecodeDate(rtl::Date(), Year, Month, Day);
    return {Year, Month, Day};
}

rtl::TDateTime UniversalNow()
{
    // The system clock counts from 1970-01-01 00:00 UTC, day 25569 of TDateTime.
    const auto Since1970 = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    // 86400000 ms make a day: 12:00 UTC on 1970-01-02 is 129600000 ms, giving 25570.5.
    return 25569.0 + static_cast<double>(Since1970.count()) / 86400000.0;
}

std::function<rtl::TDateTime()> TestClock(std::string_view Text)
{
    int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
    const std::string Copy(Text);
    // At least five fields must be read, so the seconds may be left out and stay 0; anything that
    // fails returns an empty function.
    if (std::sscanf(Copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &Year, &Month, &Day, &Hour, &Minute, &Second) < 5 ||
        Year < 1 || Year > 9999 || !rtl::IsValidDate(Year, Month, Day) || Hour > 23 || Minute > 59 || Second > 59)
        return {};
    // Start is taken once, so the clock runs on from Fixed by the real time elapsed:
    // "2030-01-15T06:30" adds 23400/86400 = 0.270833 to its date, and ten minutes later reads
    // 0.006944 more.
    const rtl::TDateTime Start = UniversalNow();
    const rtl::TDateTime Fixed = rtl::EncodeDate(static_cast<std::uint16_t>(Year), static_cast<std::uint16_t>(Month),
                                                 static_cast<std::uint16_t>(Day)) +
                                 (Hour * 3600 + Minute * 60 + Second) / 86400.0;
    return [Start, Fixed] { return Fixed + (UniversalNow() - Start); };
}

// Ctrl turns PageUp and PageDown from a month into a year, and makes Home None so that Ctrl+Home
// reaches the focused control; the arrows and Enter are listed so that every key is handled by the
// switch.
TAction KeyAction(TKey Key, bool Control)
{
    switch (Key) {
    case TKey::PageUp:
        return Control ? TAction::YearBack : TAction::MonthBack;
    case TKey::PageDown:
        return Control ? TAction::YearForward : TAction::MonthForward;
    case TKey::Home:
        return Control ? TAction::None : TAction::Today;
    case TKey::Left:
    case TKey::Right:
    case TKey::Up:
    case TKey::Down:
    case TKey::Enter:
    case TKey::Other:
        break;
    }
    return TAction::None;
}

// Only the arrows are handled here; every other key goes to KeyAction, so the page keeps PageUp,
// PageDown and Home.
TAction PageKeyAction(TKey Key, bool Control)
{
    switch (Key) {
    case TKey::Left:
        return Control ? TAction::None : TAction::DayBack;
    case TKey::Right:
        return Control ? TAction::None : TAction::DayForward;
    case TKey::Up:
        return Control ? TAction::None : TAction::WeekBack;
    case TKey::Down:
        return Control ? TAction::None : TAction::WeekForward;
    default:
        return KeyAction(Key, Control);
    }
}

// An empty Clock is replaced by the free Today, so FClock is always callable; SetOpenOn runs in
// the body because it reads both FRange and FClock.
TWindowCore::TWindowCore(TDateRange Range, TDate OpenOn, TClock Clock)
    : FRange(Range), FClock(Clock ? std::move(Clock) : TClock(window_core::Today))
{
    SetOpenOn(OpenOn);
}

void TWindowCore::SetOpenOn(const TDate& Date)
{
    // With QtPickerRange, 0050-06-01 passes IsDate and is clamped to 0100-01-01; an invalid date
    // takes today, clamped as well.
    FOpenOn = FRange.Clamp(IsDate(Date) ? Date : FClock());
    FShown = FOpenOn;
}

TDate TWindowCore::Today() const
{
    return FClock();
}

bool TWindowCore::Pick(const TDate& Date)
{
    // Nothing changes on refusal: with WindowsPickerRange, a year typed as far as 202 gives a date
    // before 1752-09-14, and the page keeps its date.
    if (!IsDate(Date) || !FRange.Contains(Date))
        return false;
    FShown = Date;
    return true;
}

TDate TWindowCore::StepMonths(int Months)
{
    // Years are compared before Clamp, so a step past the range's years lands on its end:
    // 9999-06-15 plus 12 gives 9999-12-31. A step within the first year is clamped: 1752-10-01
    // minus one month gives 1752-09-14 in the Windows range.
    const rtl::TCivilDate Moved = rtl::AddMonths({FShown.Year, FShown.Month, FShown.Day}, Months);
    // A step past 9999 or before year 1 stops at the range's end, as one within it.
    if (Moved.Year > FRange.Last.Year)
        FShown = FRange.Last;
    else if (Moved.Year < FRange.First.Year)
        FShown = FRange.First;
    else
        FShown = FRange.Clamp(FromCivil(Moved));
    return FShown;
}

TDate TWindowCore::GoToday()
{
    // A today outside the range shows the nearest end.
    FShown = FRange.Clamp(FClock());
    return FShown;
}

TDate TWindowCore::Perform(TAction Action)
{
    // Year steps are 12 months, so they share StepMonths' clamping; None leaves FShown as it is.
    switch (Action) {
    case TAction::MonthBack:
        return StepMonths(-1);
    case TAction::MonthForward:
        return StepMonths(1);
    case TAction::YearBack:
        return StepMonths(-12);
    case TAction::YearForward:
        return StepMonths(12);
    case TAction::Today:
        return GoToday();
    case TAction::DayBack:
        return StepDays(-1);
    case TAction::DayForward:
        return StepDays(1);
    case TAction::WeekBack:
        return StepDays(-7);
    case TAction::WeekForward:
        return StepDays(7);
    case TAction::None:
        break;
    }
    return FShown;
}

TDate TWindowCore::StepDays(int Days)
{
    // By day numbers (0001-01-01 is day 1), which run on past the range's ends
    // without overflow: the move is clamped to the range after it.
    const std::int64_t First = rtl::DayNumber(FRange.First.Year, FRange.First.Month, FRange.First.Day);
    const std::int64_t Last = rtl::DayNumber(FRange.Last.Year, FRange.Last.Month, FRange.Last.Day);
    // From 9999-12-28, +7 passes Last and is clamped to 9999-12-31.
    const std::int64_t Moved =
        std::clamp(rtl::DayNumber(FShown.Year, FShown.Month, FShown.Day) + Days, First, Last);
    FShown = FromCivil(rtl::CivilDate(Moved));
    return FShown;
}

bool TWindowCore::SelectDay(int Day)
{
    // A day the month lacks, such as 31 in April, fails IsDate in Pick and changes nothing.
    return Pick({FShown.Year, FShown.Month, Day});
}

int TWindowCore::Wheel(int Delta)
{
    FWheel += Delta;
    // Integer division truncates towards zero, so a partial notch of either sign stays in FWheel.
    // Steps 40, 40 and 50 give 130: one notch, 10 kept, a month back, -1 returned. A total of -130
    // keeps -10 and steps a month on.
    const int Notches = FWheel / WheelNotch;
    FWheel -= Notches * WheelNotch;
    if (Notches != 0)
        StepMonths(-Notches);
    return -Notches;
}

std::string DayCellName(std::string_view DateLine, bool IsToday)
{
    std::string Name(DateLine);
    if (IsToday) {
        Name += ", ";
        Name += TodayWord;
    }
    return Name;
}

std::string_view ColumnHeader(int Column)
{
    // Column 0..6 is passed as 1..7.
    return day_details::WeekdayName(Column + 1);
}

// Fifteen entries, three of them separators; five are checkable: the three view choices, Tray and
// Autostart.
const std::array<TMenuEntry, 15> PageMenu = {{
    {TCommand::DayView, "Подробнее о дне…", false},
    {TCommand::None, {}, false},
    {TCommand::Today, "Сегодня", false},
    {TCommand::Save, "Сохранить страницу…", false},
    {TCommand::Print, "Печать…", false},
    {TCommand::None, {}, false},
    {TCommand::ViewFromPlace, "Как видно с места наблюдения", true},
    {TCommand::ViewNorth, "Как видно с севера", true},
    {TCommand::Southern, "Как видно с юга", true},
    {TCommand::Place, "Место наблюдения…", false},
    {TCommand::None, {}, false},
    {TCommand::Reminders, "Напоминания…", false},
    {TCommand::Tray, "Значок в области уведомлений", true},
    {TCommand::Autostart, "Запускать при входе в систему", true},
    {TCommand::About, "О программе", false},
}};

std::optional<view_choice::TViewChoice> ViewChoiceOf(TCommand Command)
{
    switch (Command) {
    case TCommand::ViewFromPlace: return view_choice::TViewChoice::FromPlace;
    case TCommand::ViewNorth: return view_choice::TViewChoice::North;
    case TCommand::Southern: return view_choice::TViewChoice::South;
    default: return std::nullopt;
    }
}

std::string_view CommandLabel(TCommand Command)
{
    // Each command but None is in PageMenu once, so only None, which would otherwise match a
    // separator, yields an empty label.
    for (const TMenuEntry& Entry : PageMenu)
        if (Entry.Command == Command && Command != TCommand::None)
            return Entry.Label;
    return {};
}

TAboutText About(std::string_view Version)
{
    // The name comes from ApplicationTitle, the version as given, and four fixed paragraphs.
    return {std::string(ApplicationTitle), std::string(Version),
            {"Луна в полдень (12:00 TT) каждого дня по её возрасту: полный ряд VSOP87 (версия D) для Солнца, "
             "60 + 60 членов ELP-2000/82 для Луны, нутация МАС 1980.",
             // The figures of scripts/bench's accuracy report (tests/events_report.cpp):
             // the Moon's elongation against the Swiss Ephemeris, every noon 1900-2100.
             "Точность: элонгация Луны от Солнца расходится со Швейцарской эфемеридой (DE431) в 1900–2100 годах "
             "в среднем на 1,7″, не более чем на 20″ (одна секунда дуги — около 0,00023 суток возраста).",
             "Карта альбедо Луны: USGS Astrogeology Research Program (http://astrogeology.usgs.gov, общественное "
             "достояние) и текстуры Celestia по данным Clementine (общественное достояние), из пакета Debian "
             "stellarium-data.",
             "Населённые пункты от 1000 жителей: GeoNames (https://www.geonames.org, лицензии CC BY 3.0 и CC BY 4.0); "
             "названия городов, стран, регионов и часовых поясов: "
             "Unicode CLDR (© Unicode, Inc., лицензия Unicode); часовые пояса: база IANA tzdata (общественное "
             "достояние)."}};
}

std::string AboutPlainText(std::string_view Version, std::string_view Newline)
{
    const TAboutText Text = About(Version);
    std::string Plain = Text.Name + " " + Text.Version;
    // Two Newlines go before each paragraph, giving an empty line between them and none at the
    // end: "Name V", blank, P1, blank, P2.
    for (const std::string& Paragraph : Text.Paragraphs) {
        Plain.append(Newline);
        Plain.append(Newline);
        Plain += Paragraph;
    }
    return Plain;
}

std::string_view MonthAbbreviation(int Month)
{
    return day_details::MonthShortName(Month);
}

std::string PickerText(const TDate& Date)
{
    // The day is not padded and the year always has four digits: year 100 is written "0100".
    return std::to_string(Date.Day) + " " + std::string(MonthAbbreviation(Date.Month)) + " " +
           [&] {
               char Year[16];
               std::snprintf(Year, sizeof Year, "%04d", Date.Year);
               return std::string(Year);
           }();
}

std::string SaveFailed(std::string_view Path, std::string_view Reason)
{
    std::string Text = "Страница не сохранена в " + std::string(Path);
    // With no reason, the text ends at the path.
    if (!Reason.empty())
        Text += ": " + std::string(Reason);
    return Text;
}

std::string SuggestedFileName(const TDate& Shown)
{
    char Name[32];
    // For example 2026-03 gives "lunacal-2026-03.png"; any four-digit year fits the buffer.
    std::snprintf(Name, sizeof Name, "lunacal-%04d-%02d.png", Shown.Year, Shown.Month);
    return Name;
}

bool TurnSheetPictures(std::uint32_t* Pixels, int Width, int Height, std::ptrdiff_t Stride)
{
    using namespace page_geometry;
    // A null buffer, a sheet of another size, or a Stride shorter than a row leaves the pixels as
    // they are.
    if (Pixels == nullptr || Width != SheetWidth || Height != SheetHeight || Stride < Width)
        return false;
    for (int k = 0; k < SheetPictures; ++k) {
        // The pictures lie in rows of seven: picture 9 is column 2 of row 1.
        const int Left = SheetLeft + SheetColumnStep * (k % 7), Top = SheetTop + SheetRowStep * (k / 7);
        // A turn by 180 degrees: the pixel at (x, y) of the square swaps with the one
        // at (Size - 1 - x, Size - 1 - y); the first half of the pixels in reading
        // order meets the second half.
        constexpr int Count = PictureSize * PictureSize;
        // Pixel 0, the top-left corner, swaps with pixel Count - 1, the bottom-right one; when
        // Count is odd, the centre pixel maps to itself and is left.
        for (int i = 0; i < Count / 2; ++i) {
            const int j = Count - 1 - i;
            std::uint32_t& A = Pixels[(Top + i / PictureSize) * Stride + Left + i % PictureSize];
            std::uint32_t& B = Pixels[(Top + j / PictureSize) * Stride + Left + j % PictureSize];
            std::swap(A, B);
        }
    }
    return true;
}

const day_details::TMonthDetails& TDetailsCache::For(int Year, int Month)
{
    // PanelFor makes sure the held details are this month's and place's, then Complete finds the
    // rest on that same object.
    PanelFor(Year, Month);
    FDetails->Complete();
    return *FDetails;
}

const day_details::TMonthDetails& TDetailsCache::PanelFor(int Year, int Month)
{
    // Any difference in year, month or place rebuilds the details. The reset comes first, so a
    // constructor that throws leaves no stale details behind; a place chosen selects the
    // constructor that takes it.
    if (!FDetails || FDetails->Year() != Year || FDetails->Month() != Month || FDetails->Place() != FPlace) {
        FDetails.reset();
        const auto Y = static_cast<std::uint16_t>(Year), M = static_cast<std::uint16_t>(Month);
        constexpr auto Find = day_details::TFind::PanelFirst;
        FDetails = FPlace ? std::make_unique<day_details::TMonthDetails>(Y, M, FZone, *FPlace, Find)
                          : std::make_unique<day_details::TMonthDetails>(Y, M, FZone, Find);
    }
    return *FDetails;
}

void TDetailsCache::Adopt(std::unique_ptr<day_details::TMonthDetails> Details)
{
    // A null pointer, or details for another place, is ignored; the month is not checked, since
    // PanelFor rebuilds on a mismatch.
    if (Details && Details->Place() == FPlace)
        FDetails = std::move(Details);
}

void TDetailsCache::SetPlace(std::optional<day_details::TSkyPlace> Place)
{
    // Setting the same place again keeps the held details.
    if (Place != FPlace) {
        FPlace = std::move(Place);
        FDetails.reset();
    }
}

day_details::TSkyPlace SkyPlaceOf(const places::TPlace& Place)
{
    // A place from typed coordinates gets an empty name.
    return {Place.Origin == places::TPlaceOrigin::Coordinates ? std::string() : Place.Name, Place.Latitude,
            Place.Longitude, Place.Height};
}

namespace {

// "55,7558": 4 decimals with the decimal comma, of a magnitude.
std::string FourDecimals(rtl::Extended Value)
{
    // Rounding to units of 0.0001 happens before the split, so a carry reaches the whole part:
    // 55.75579 gives "55,7558" and 0.99996 gives "1,0000"; the sign is dropped and shown by the
    // hemisphere words.
    const long long Units = std::llroundl(std::fabs(Value) * 10000);
    char Text[32];
    std::snprintf(Text, sizeof Text, "%lld,%04lld", Units / 10000, Units % 10000);
    return Text;
}

}  // namespace

std::string CoordinatesName(rtl::Extended Latitude, rtl::Extended Longitude)
{
    // Zero counts as north and east: -33.8688, 151.2093 gives "33,8688° ю. ш., 151,2093° в. д.".
    return FourDecimals(Latitude) + "° " + (Latitude < 0 ? "ю. ш." : "с. ш.") + ", " + FourDecimals(Longitude) + "° " +
           (Longitude < 0 ? "з. д." : "в. д.");
}

namespace {
constexpr std::string_view CaptionPrefix = "Место наблюдения: ";
}  // namespace

std::string PlaceCaption(const places::TPlace& Place)
{
    return std::string(CaptionPrefix) + Place.Name;
}

std::vector<TCaptionForm> PlaceCaptionForms(const std::string& Caption)
{
    std::vector<TCaptionForm> Forms = {{Caption, CaptionPixelSize}};
    // Without the prefix, or with nothing after it, only the whole caption at the full size is
    // returned.
    if (!(Caption.size() > CaptionPrefix.size() && Caption.compare(0, CaptionPrefix.size(), CaptionPrefix) == 0))
        return Forms;
    std::vector<std::string> Places = {Caption.substr(CaptionPrefix.size())};
    const std::string& Place = Places.front();
    // When the place ends in LocalTimeNote, a second form without it is added.
    if (Place.size() > LocalTimeNote.size() &&
        Place.compare(Place.size() - LocalTimeNote.size(), LocalTimeNote.size(), LocalTimeNote) == 0)
        Places.push_back(Place.substr(0, Place.size() - LocalTimeNote.size()));
    // Each place form is tried at sizes 10, 9 and 8: a caption with the note gives 1 + 3 + 3 = 7
    // forms, one without it 1 + 3 = 4.
    for (const std::string& Each : Places)
        for (int Size = CaptionPixelSize; Size >= SmallestCaptionPixelSize; --Size)
            Forms.push_back({Each, Size});
    return Forms;
}

std::string PlaceItem(const places::TPlace& Place)
{
    std::string Item = Place.Name;
    std::string Where;
    // The region and the country are each added only when not empty and not equal to the name,
    // joined by ", ".
    for (const std::string* Part : {&Place.Region, &Place.Country})
        if (!Part->empty() && *Part != Place.Name)
            Where += (Where.empty() ? "" : ", ") + *Part;
    if (!Where.empty())
        Item += " — " + Where;
    Item += " · " + CoordinatesName(Place.Latitude, Place.Longitude);
    return Place.NearMatch ? Item + " " + std::string(PlaceNearMark) : Item;
}

TTypedPlace TypedPlace(std::string_view Text)
{
    // On success the place is named by its coordinates. A TCoordinatesError with a Russian reason
    // returns that reason; an empty reason, or any other TPlaceError, falls through to the general
    // message below.
    try {
        places::TPlace Place = places::ParseCoordinates(Text);
        Place.Name = CoordinatesName(Place.Latitude, Place.Longitude);
        Place.Source = "coordinates typed in the window";
        return {std::move(Place), {}};
    } catch (const places::TCoordinatesError& Error) {
        // The specific reason, as the command line gives it, in Russian.
        if (!Error.Russian().empty())
            return {std::nullopt, Error.Russian()};
    } catch (const places::TPlaceError&) {
    }
    return {std::nullopt, "Не координаты: широта от −90 до 90, долгота от −180 до 180 (градусы, север и восток "
                          "со знаком +), высота от −500 до 9000 м, например 55.7558, 37.6173 или 55°45′N 37°37′E."};
}

std::string ZoneCityButton(const places::TPlace& ZoneCity)
{
    return "Город часового пояса: " + ZoneCity.Name;
}

std::string SettingsNotSaved(std::string_view Reason)
{
    return "Настройки не сохранены: " + std::string(Reason) + ". Выбранное действует до выхода из программы.";
}

std::string SettingsNotRead(const std::vector<std::string>& Lines)
{
    // One sentence per line, joined by '\n'; no lines give an empty string.
    std::string Text;
    // Appended piece by piece ("…" + a temporary string trips GCC 12's -Wrestrict).
    for (const std::string& Line : Lines) {
        if (!Text.empty())
            Text += '\n';
        Text += "Настройка не прочитана (";
        Text += Line;
        Text += "); действует значение по умолчанию, запись в файле оставлена как есть.";
    }
    return Text;
}

std::string AutostartFailed(std::string_view Reason)
{
    return "Не удалось изменить запуск при входе в систему: " + std::string(Reason) + ".";
}

}  // namespace window_core
