// day_details: the words the window says about the Moon on a day and in a month, the
// same in the Qt window and the Win32 program (names no toolkit).
//
// A day's details are its tooltip on the page: the date written out, the phase's name,
// the age at 12:00 TT (the age that chooses the day's picture), the lit fraction and
// the distance at that instant, and the events of the civil day with their local times.
// A month's phases are the bottom panel's two lines. Texts are UTF-8, in Russian, with
// the Russian decimal comma and a no-break space (U+00A0) between groups of digits.
//
// With a place (TSkyPlace) the details say besides what the Moon does over it: each
// day's moonrise, moonset and upper culmination (astro/horizon: the upper limb on a
// sea-level horizon with 34' of refraction), the lunar day (лунные сутки) in force and
// those that begin that day, and the eclipses of the day with how they are seen there;
// the panel's phases mark a full or new moon that is an eclipse. Everything said of a
// day is what the model of a civil day's sky (sky/day_sky.h) finds, with its rules (the
// phase of a civil day, the days an eclipse belongs to, what is seen): these are only
// its Russian words. It is found once for the month, so that a page of tooltips costs
// little more than without a place.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astro/eclipses.h"
#include "astro/events.h"
#include "astro/horizon.h"
#include "astro/timescale.h"
#include "sky/day_sky.h"

namespace day_details {

using rtl::TDateTime;

// The place the Moon is watched from: its name as the texts give it ("Москва"; empty
// for a place given by its coordinates) and its coordinates (degrees, north and east
// positive; metres above sea level), in the ranges of horizon::TObserver.
struct TSkyPlace {
    std::string Name;
    rtl::Extended Latitude = 0;
    rtl::Extended Longitude = 0;
    rtl::Extended Height = 0;
    friend bool operator==(const TSkyPlace&, const TSkyPlace&) = default;
};

// What details with a place find when they are made: all, or first what the panel's
// texts need (the principal phases and the eclipses), the rest when Complete is called.
enum class TFind { All, PanelFirst };

// The days of a Gregorian month with the Moon's events around it, found once (the
// principal phases and the apsides of the month's civil days in Zone), so that a page
// of tooltips solves each event once. Zone must outlive it.
class TMonthDetails {
public:
    // Year 1..9999, Month 1..12. Raises rtl::EConvertError for a month that does not
    // exist.
    TMonthDetails(std::uint16_t Year, std::uint16_t Month, const timescale::TZoneOffsets& Zone);
    // The same with the Moon over Place besides. Raises rtl::EConvertError also for a
    // place outside the ranges of horizon::TObserver.
    TMonthDetails(std::uint16_t Year, std::uint16_t Month, const timescale::TZoneOffsets& Zone,
                  const TSkyPlace& Place);
    // With Find PanelFirst, only the principal phases and the eclipses are found
    // (about a third of the work): PhaseItems, PhaseLines and PhaseSummary are complete,
    // while DayText and SkyLines lack the apsides and the Moon over the place until
    // Complete has run. So a window's start has the panel's texts early and the
    // tooltips' later. The place is checked at once.
    TMonthDetails(std::uint16_t Year, std::uint16_t Month, const timescale::TZoneOffsets& Zone,
                  const TSkyPlace& Place, TFind Find);
    // The same without a place (PanelFirst leaves the apsides).
    TMonthDetails(std::uint16_t Year, std::uint16_t Month, const timescale::TZoneOffsets& Zone, TFind Find);

    // Finds what PanelFirst left (the apsides, the Moon over the place and the
    // eclipses' lines), once; nothing for details found complete.
    void Complete();

    std::uint16_t Year() const { return FYear; }
    std::uint16_t Month() const { return FMonth; }
    const std::optional<TSkyPlace>& Place() const { return FPlace; }

    // The tooltip of day Day (1..the month's length), lines joined by '\n':
    //   24 декабря 2026, четверг
    //   Полнолуние
    //   Возраст 14,3 сут.
    //   Освещённость 99 %
    //   Расстояние 362 105 км
    //   Полнолуние в 04:28, суперлуние
    //   Перигей в 11:32, 356 641 км
    // and with a place, after the events (SkyLines):
    //   Полное лунное затмение, 12:33–13:32 (полная фаза), видно
    //   Восход 17:42 · Заход 08:15
    //   Кульминация 00:58, высота 62°
    //   15-е лунные сутки с 17:42
    // and the Sun's (SunLines):
    //   Солнце 08:58–15:57
    //   Тёмное небо 18:01–06:54, без Луны 03:10–06:54
    // An empty string for a day the month does not have.
    std::string DayText(int Day) const;

    // The lines a place adds to the tooltip of day Day (1..the month's length), in
    // order: the eclipse of the day, if any (EclipseText); moonrise and moonset
    // ("Восход 17:42 · Заход 08:15", two rises "Восход 00:03, 23:58", or "Луна не
    // восходит", "Луна не заходит", "Луна весь день над горизонтом", "Луна весь день под
    // горизонтом"); the upper culmination, if the day has one ("Кульминация 00:58, высота
    // 62°", the airless altitude of the centre, whole degrees, below the horizon
    // negative); the lunar day ("15-е лунные сутки с 17:42", more that begin the same
    // day after a comma, "1-е лунные сутки с 03:52, 2-е с 08:14"; "14-е лунные сутки
    // весь день" where none begins). None without a place.
    std::vector<std::string> SkyLines(int Day) const;

    // The Sun's lines of day Day at the place, after SkyLines: SunLine and, for the
    // night that begins that evening, DarkSkyLine, those that say something. None
    // without a place.
    std::vector<std::string> SunLines(int Day) const;

    // The lunar days that overlap the month's civil days, in order (with a place; else
    // empty): as horizon::LunarDays counts them.
    const std::vector<horizon::TLunarDay>& LunarDays() const;

    // The eclipses that belong to one of the month's civil days (day_sky's rule; with a
    // place, else empty), in order.
    const std::vector<eclipses::TEclipse>& Eclipses() const;

    // The principal phases whose local date falls in the month, in order, as
    // "Новолуние 9 дек. 03:52", and the panel's two lines of them joined by " · ":
    // the first half (the larger, for an odd number) on the first line. With a place,
    // a full or new moon that is an eclipse is marked: "Полнолуние 3 мар. 14:38 (затмение)".
    std::vector<std::string> PhaseItems() const;
    std::array<std::string, 2> PhaseLines() const;

    // The month's phases in one sentence for a screen reader: "Новолуние 9 декабря в
    // 03:52; Первая четверть 17 декабря в 08:43; …"; with a place, an eclipse is named
    // after its phase: "Полнолуние 3 марта в 14:38, полное лунное затмение".
    std::string PhaseSummary() const;

private:
    static day_sky::TSkyDays MakeSky(std::uint16_t Year, std::uint16_t Month, const timescale::TZoneOffsets& Zone,
                                     std::optional<horizon::TObserver> Observer, TFind Find);
    const day_sky::TDaySky* SkyDay(int Day) const;  // nullptr before Complete
    const eclipses::TEclipse* EclipseOfPhase(const events::TMoonEvent& Phase) const;

    std::uint16_t FYear, FMonth;
    const timescale::TZoneOffsets& FZone;
    std::optional<TSkyPlace> FPlace;
    day_sky::TSkyDays FSky;
};

// The line of an eclipse seen from Place (TT instants shown in Zone). A lunar eclipse:
// the span of its deepest phase (total, else partial, else penumbral) in local time and
// how much of it the place sees, with the Moon above the horizon: "Полное лунное
// затмение, 12:33–13:32 (полная фаза), видно" (or "не видно", "видно с 12:50" where the
// Moon rises during it, "видно до 13:05" where it sets, "видно частично"), and where
// none of it is seen, the deepest phase that is: "…, не видно; видна полутеневая фаза
// 04:24–05:28". A solar eclipse: the part seen with the Sun up, the type seen where it
// is not the eclipse's own, the greatest phase seen and its moment where that is the
// sunrise or the sunset, and the central phase where it is seen: "Частное солнечное
// затмение, в Москве видно 10:12–12:05, фаза 0,45", "Полное солнечное затмение, в
// Москве видно как частное 20:04–20:13, фаза 0,17 на закате", "…, в Москве не видно"
// (InPlace).
std::string EclipseLine(const day_sky::TEclipseSeen& Eclipse, const TSkyPlace& Place, const timescale::TZoneOffsets& Zone);
// The same for an eclipse not yet seen from Place.
std::string EclipseText(const eclipses::TEclipse& Eclipse, const TSkyPlace& Place, const timescale::TZoneOffsets& Zone);

// The Sun of a civil day at the place: "Солнце 08:54–15:56" (sunrise and sunset, the
// centre at -50', astro/sun_horizon), with ", белая ночь" where the Sun stays above -12
// deg all day, ", без астрономической ночи" where above -18 deg; "Полярный день:
// Солнце не заходит", "Полярная ночь: Солнце не восходит"; empty where it neither rises
// nor sets on a day that is neither.
std::string SunLine(const sun_horizon::TSunDay& Sun, const timescale::TZoneOffsets& Zone);

// The dark sky of the night that begins that evening (the Sun below -18 deg):
// "Тёмное небо 17:18–06:33, без Луны 17:18–21:05" (the times with the Moon below the
// horizon), "…, без Луны" where the Moon is down all the while, "…, Луна над горизонтом"
// where it is up; empty for a night without a dark sky (a white night, a polar day).
std::string DarkSkyLine(const std::vector<sun_horizon::TDarkInterval>& Dark, const timescale::TZoneOffsets& Zone);

// The panel's live line of the sky at the place now (TT instant Now, times in Zone):
// "Сейчас Луна над горизонтом, 23°, заход в 17:42, 15-е лунные сутки" or "Сейчас Луна
// под горизонтом, восход в 09:22, 15-е лунные сутки" (the altitude of the centre, whole
// degrees; the next set or rise, with its date "25.12 09:22" where it is not today's;
// the lunar day in force), from day_sky::SkyAt, as `lunacal-cli now` says it.
std::string NowLine(TDateTime Now, const TSkyPlace& Place, const timescale::TZoneOffsets& Zone);

// "в Москве", "в Новосибирске", "в Санкт-Петербурге", "в Осло": a place's name in the
// prepositional case after «в», where the name's ending declines it plainly; "в г.
// Казань" where it does not (a name in -ь, an adjective, several words), "в месте
// наблюдения" for a place without a name.
std::string InPlace(std::string_view Name);

// "15-е": the ordinal of a lunar day as Russian calendars write it.
std::string Ordinal(int Number);

// The months' usual Russian abbreviations (Month 1..12), "янв." to "дек.", as the
// phases are dated; empty for any other Month.
std::string_view MonthShortName(int Month);

// The months' names in the genitive (Month 1..12), "января" to "декабря", as a date is
// written ("24 декабря"); empty for any other Month.
std::string_view MonthGenitive(int Month);

// The weekdays' names (Weekday 1 = Sunday to 7 = Saturday, as rtl::DayOfWeek counts
// them), "воскресенье" to "суббота", as a day's tooltip names them; empty for any
// other Weekday.
std::string_view WeekdayName(int Weekday);

// A local time's hours and minutes, "04:28", to the nearest minute as almanacs give
// them; a time in the last half-minute of a day is 23:59, so that no event moves to
// the next day by rounding (timescale::RoundWithinDay).
std::string LocalTime(rtl::TDateTime Civil);

// Distance in whole kilometres with the digits grouped: "356 641 км".
std::string Kilometres(rtl::Extended Distance);

}  // namespace day_details
