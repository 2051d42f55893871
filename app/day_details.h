// day_details: the words the window says about the Moon on a day and in a month, the
// same in the Qt window and the Win32 program (names no toolkit).
//
// A day's details are its tooltip on the page: the date written out, the phase's name,
// the age at 12:00 TT (the age that chooses the day's picture), the lit fraction and
// the distance at that instant, and the events of the civil day with their local times.
// A month's phases are the bottom panel's two lines. Texts are UTF-8, in Russian, with
// the Russian decimal comma and a no-break space (U+00A0) between groups of digits.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "astro/events.h"
#include "astro/timescale.h"

namespace day_details {

// The days of a Gregorian month with the Moon's events around it, found once (the
// principal phases and the apsides of the month's civil days in Zone), so that a page
// of tooltips solves each event once. Zone must outlive it.
class TMonthDetails {
public:
    // Year 1..9999, Month 1..12. Raises rtl::EConvertError for a month that does not
    // exist.
    TMonthDetails(std::uint16_t Year, std::uint16_t Month, const timescale::TZoneOffsets& Zone);

    std::uint16_t Year() const { return FYear; }
    std::uint16_t Month() const { return FMonth; }

    // The tooltip of day Day (1..the month's length), lines joined by '\n':
    //   24 декабря 2026, четверг
    //   Полнолуние
    //   Возраст 14,3 сут.
    //   Освещённость 99 %
    //   Расстояние 362 105 км
    //   Полнолуние в 04:28, суперлуние
    //   Перигей в 11:32, 356 641 км
    // An empty string for a day the month does not have.
    std::string DayText(int Day) const;

    // The principal phases whose local date falls in the month, in order, as
    // "Новолуние 9 дек. 03:52", and the panel's two lines of them joined by " · ":
    // the first half (the larger, for an odd number) on the first line.
    std::vector<std::string> PhaseItems() const;
    std::array<std::string, 2> PhaseLines() const;

    // The month's phases in one sentence for a screen reader: "Новолуние 9 декабря в
    // 03:52; Первая четверть 17 декабря в 08:43; …".
    std::string PhaseSummary() const;

private:
    std::uint16_t FYear, FMonth;
    const timescale::TZoneOffsets& FZone;
    std::vector<events::TMoonEvent> FEvents;  // phases and apsides, in order
    std::vector<events::TMoonEvent> FPhases;  // the principal phases among them
};

// The months' usual Russian abbreviations (Month 1..12), "янв." to "дек.", as the
// phases are dated; empty for any other Month.
std::string_view MonthShortName(int Month);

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
