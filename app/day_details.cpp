#include "app/day_details.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string_view>

#include "astro/moon.h"
#include "rtl/sysutils.h"

namespace day_details {

namespace {

using events::TEventKind;
using events::TMoonEvent;
using rtl::Extended;
using rtl::TDateTime;

constexpr const char* NoBreakSpace = "\u00A0";

// The months in the genitive, as a date is written ("24 декабря"), and their usual
// short forms.
constexpr const char* MonthsGenitive[12] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                                            "июля",   "августа", "сентября", "октября", "ноября", "декабря"};
constexpr const char* MonthsShort[12] = {"янв.", "февр.", "мар.", "апр.",  "мая",   "июн.",
                                         "июл.", "авг.",  "сент.", "окт.", "нояб.", "дек."};
// 1 = Sunday, as rtl::DayOfWeek counts.
constexpr const char* Weekdays[7] = {"воскресенье", "понедельник", "вторник", "среда",
                                     "четверг",     "пятница",     "суббота"};

struct TCivil {
    std::uint16_t Year, Month, Day;
    TDateTime Instant;  // civil, as a TDateTime
};

TCivil ToCivil(TDateTime Dynamical, const timescale::TZoneOffsets& Zone)
{
    const TDateTime Civil = timescale::UniversalToCivil(timescale::DynamicalToUniversal(Dynamical), Zone);
    TCivil Result{0, 0, 0, Civil};
    rtl::DecodeDate(std::floor(Civil), Result.Year, Result.Month, Result.Day);
    return Result;
}

// "14,3": one decimal with the decimal comma.
std::string OneDecimal(Extended Value)
{
    char Text[32];
    // As a double: the ages (0..29.6 days) need no more, and printf's long double is
    // not the same on every C library (mingw-w64's msvcrt has none).
    std::snprintf(Text, sizeof Text, "%.1f", static_cast<double>(Value));
    std::string Result(Text);
    for (char& c : Result)
        if (c == '.')
            c = ',';
    return Result;
}

// The text of an event at its local time: "Полнолуние в 04:28, суперлуние",
// "Перигей в 11:32, 356 641 км".
std::string EventText(const TMoonEvent& Event, TDateTime Civil)
{
    std::string Text = std::string(events::EventName(Event.Kind)) + " в " + LocalTime(Civil);
    if (Event.Kind == TEventKind::Perigee || Event.Kind == TEventKind::Apogee)
        Text += ", " + Kilometres(Event.Distance);
    else if (Event.Supermoon)
        Text += ", суперлуние";
    else if (Event.Micromoon)
        Text += ", микролуние";
    return Text;
}

}  // namespace

std::string_view MonthShortName(int Month)
{
    return Month >= 1 && Month <= 12 ? MonthsShort[Month - 1] : "";
}

std::string_view WeekdayName(int Weekday)
{
    return Weekday >= 1 && Weekday <= 7 ? Weekdays[Weekday - 1] : std::string_view();
}

std::string LocalTime(TDateTime Civil)
{
    // To the nearest minute, as almanacs give the phases; the last half-minute of a
    // day stays on its day as 23:59 (the rule of every front end, in timescale).
    const auto Minutes = static_cast<int>(timescale::RoundWithinDay(Civil, 1440).Step);
    char Text[16];
    std::snprintf(Text, sizeof Text, "%02d:%02d", Minutes / 60, Minutes % 60);
    return Text;
}

std::string Kilometres(Extended Distance)
{
    const std::string Digits = std::to_string(std::llround(static_cast<double>(Distance)));
    std::string Grouped;
    for (std::size_t i = 0; i < Digits.size(); ++i) {
        if (i > 0 && (Digits.size() - i) % 3 == 0)
            Grouped.append(NoBreakSpace);
        Grouped.push_back(Digits[i]);
    }
    Grouped.append(NoBreakSpace);
    Grouped.append("км");
    return Grouped;
}

TMonthDetails::TMonthDetails(std::uint16_t Year, std::uint16_t Month, const timescale::TZoneOffsets& Zone)
    : FYear(Year), FMonth(Month), FZone(Zone)
{
    const std::uint16_t Last = static_cast<std::uint16_t>(rtl::DaysInMonth(Year, Month));
    rtl::EncodeDate(Year, Month, Last);  // raises for a month that does not exist
    // The month's civil days and ten more on either side, more than the longest gap
    // between two principal phases (about 8 days): DayPhaseName then finds the phases
    // that bracket every day of the month.
    const TDateTime Begin = timescale::CivilDaySpan(Year, Month, 1, Zone).Begin - 10.0;
    const TDateTime End = timescale::CivilDaySpan(Year, Month, Last, Zone).End + 10.0;
    FEvents = events::MoonEvents(std::max(events::FirstInstant, Begin), std::min(events::LastInstant, End));
    for (const TMoonEvent& Event : FEvents)
        if (events::IsPrincipalPhase(Event.Kind))
            FPhases.push_back(Event);
}

std::string TMonthDetails::DayText(int Day) const
{
    if (Day < 1 || Day > rtl::DaysInMonth(FYear, FMonth))
        return {};
    const auto D = static_cast<std::uint16_t>(Day);
    const TDateTime Date = rtl::EncodeDate(FYear, FMonth, D);
    const TDateTime Noon = Date + 0.5;  // 12:00 TT, the instant of the day's picture
    const timescale::TDaySpan Span = timescale::CivilDaySpan(FYear, FMonth, D, FZone);

    std::string Text = std::to_string(Day) + " " + MonthsGenitive[FMonth - 1] + " " + std::to_string(FYear) + ", " +
                       Weekdays[rtl::DayOfWeek(Date) - 1];
    // Appended piece by piece ("\n" + a temporary string trips GCC 12's -Wrestrict).
    const auto Line = [&Text](std::initializer_list<std::string_view> Parts) {
        Text.push_back('\n');
        for (const std::string_view Part : Parts)
            Text.append(Part);
    };
    Line({events::PhaseName(events::DayPhaseName(Span, FPhases))});
    Line({"Возраст ", OneDecimal(moon::MoonAge(Noon)), NoBreakSpace, "сут."});
    const events::TIllumination Lit = events::Illumination(Noon);
    Line({"Освещённость ", std::to_string(std::llround(static_cast<double>(Lit.Fraction * 100.0L))), NoBreakSpace, "%"});
    moon::TCelestialPosition Moon{};
    moon::MoonPosition(Noon, Moon);
    Line({"Расстояние ", Kilometres(Moon.Distance)});
    for (const TMoonEvent& Event : FEvents)
        if (Event.Instant >= Span.Begin && Event.Instant < Span.End)
            Line({EventText(Event, ToCivil(Event.Instant, FZone).Instant)});
    return Text;
}

std::vector<std::string> TMonthDetails::PhaseItems() const
{
    std::vector<std::string> Items;
    for (const TMoonEvent& Phase : FPhases) {
        const TCivil Civil = ToCivil(Phase.Instant, FZone);
        if (Civil.Year == FYear && Civil.Month == FMonth)
            Items.push_back(std::string(events::EventName(Phase.Kind)) + " " + std::to_string(Civil.Day) + " " +
                            MonthsShort[FMonth - 1] + " " + LocalTime(Civil.Instant));
    }
    return Items;
}

std::array<std::string, 2> TMonthDetails::PhaseLines() const
{
    const std::vector<std::string> Items = PhaseItems();
    const std::size_t First = (Items.size() + 1) / 2;
    std::array<std::string, 2> Lines;
    for (std::size_t i = 0; i < Items.size(); ++i) {
        std::string& Line = Lines[i < First ? 0 : 1];
        if (!Line.empty())
            Line += " · ";
        Line += Items[i];
    }
    return Lines;
}

std::string TMonthDetails::PhaseSummary() const
{
    std::string Summary;
    for (const TMoonEvent& Phase : FPhases) {
        const TCivil Civil = ToCivil(Phase.Instant, FZone);
        if (Civil.Year != FYear || Civil.Month != FMonth)
            continue;
        if (!Summary.empty())
            Summary += "; ";
        Summary += std::string(events::EventName(Phase.Kind)) + " " + std::to_string(Civil.Day) + " " +
                   MonthsGenitive[FMonth - 1] + " в " + LocalTime(Civil.Instant);
    }
    return Summary;
}

}  // namespace day_details
