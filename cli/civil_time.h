// The time scale or zone a command shows its instants in (--tz), the spans of civil
// days it asks about, and the text of instants.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "astro/timescale.h"
#include "cli/args.h"
#include "cli/table_output.h"

namespace cli {

// The days a FROM or TO argument names.
struct TPeriod {
    CalendarDate First, Last;
    bool OneDay = false;  // named as YYYY-MM-DD
};

// TT (the library's own scale), UT (UTC), or the civil time of a zone.
class TTimeScale {
public:
    enum class Kind { Dynamical, Universal, Zone };

    // "TT", "UTC" (or "UT", "Z"), or an IANA zone name; no name: the system's zone
    // (TZ, else /etc/localtime: civil::TIanaZone::System). Throws a UsageError for a
    // zone the system does not know, and for TT where AllowDynamical is false.
    static TTimeScale FromOption(const std::optional<std::string>& Name, bool AllowDynamical = true);

    Kind Scale() const { return FKind; }
    // The civil zone of UT or a zone, for the model of civil days (day_sky); throws a
    // std::logic_error for TT, which has no civil days.
    const timescale::TZoneOffsets& Zone() const;
    std::string Name() const { return FName; }

    // The span of a calendar date of this scale, as TT instants. Throws a UsageError
    // for a date the zone skipped (Pacific/Apia went from 2011-12-29 to 2011-12-31),
    // and for one that lies outside the span of the events (events::FirstInstant ..
    // LastInstant, which holds every day 0001..9999 of every zone within a day of UT).
    timescale::TDaySpan DaySpan(const CalendarDate& Date) const;
    // The span from the first day of From to the last day of To. A day named alone
    // (YYYY-MM-DD) that the zone skipped is refused as DaySpan does; a month or a year
    // that holds one simply has no instants on it.
    timescale::TDaySpan PeriodSpan(const TPeriod& From, const TPeriod& To) const;
    // The span of a date as DaySpan gives it, but empty (Begin == End) for a day the
    // zone skipped rather than refused: the days of a month or a year walked through.
    timescale::TDaySpan DaySpanOrEmpty(const CalendarDate& Date) const { return Span(Date); }

    // How an instant is shown: its local date and time of day, to the minute with the
    // offset in force (TT: to a tenth of a second), rounded by timescale::RoundWithinDay
    // so that an instant stays on its civil day (23:59:42 is 23:59, not 00:00 of the next
    // day). FormatInstant, FormatTimeOfDay and LocalDate are made of it, and so must be
    // any other text of an instant (the ICS entries).
    struct TShownTime {
        CalendarDate Date;
        int Hour, Minute;
        int Second, Tenth;    // TT only; 0 in civil time
        std::int32_t Offset;  // seconds east of Greenwich; 0 in TT and UTC
    };
    TShownTime Shown(rtl::TDateTime Dynamical) const;

    // A TT instant as ISO 8601 text: rounded to the minute with the offset
    // (2026-12-24T04:28+03:00, 2026-12-24T01:28Z in UTC), or in TT to a tenth of a
    // second (2026-12-24T01:29:32.8 TT).
    std::string FormatInstant(rtl::TDateTime Dynamical) const;
    // The same to the second, for the CSV and JSON tables (2026-12-24T04:28:13+03:00,
    // 2026-12-24T01:28:13Z; TT as FormatInstant), rounded within its day the same way:
    // its date is FormatInstant's.
    std::string FormatInstantSeconds(rtl::TDateTime Dynamical) const;
    // The local time of day alone, "04:28" (TT: "01:29:32.8").
    std::string FormatTimeOfDay(rtl::TDateTime Dynamical) const;
    // The calendar date of a TT instant in this scale: the date FormatInstant shows.
    CalendarDate LocalDate(rtl::TDateTime Dynamical) const;

    // The UT instant of a local time of this scale's zone (the wall clock's reading as a
    // TDateTime). A local time the clocks showed twice (the hour they went back) is its
    // first instant, before the change, as timescale::CivilToUniversal takes it; an
    // offset given with the time names the other. Throws a UsageError naming Argument
    // and the times skipped for one the zone never showed (the clocks set forward,
    // Pacific/Apia's move across the date line from 2011-12-29 to 2011-12-31).
    rtl::TDateTime LocalToUniversal(rtl::TDateTime Local, std::string_view Argument) const;

private:
    timescale::TDaySpan Span(const CalendarDate& Date) const;  // unchecked, empty for a skipped day

    Kind FKind = Kind::Universal;
    std::string FName;
    std::shared_ptr<const timescale::TZoneOffsets> FZone;
};

// A table's field of a TT instant shown in Scale (TSV to the minute, CSV and JSON to the
// second), or the empty field (JSON null) for none.
TField InstantField(const TTimeScale& Scale, TFormat Format, const std::optional<rtl::TDateTime>& Dynamical);

// The beginning of a lunar day that began before the range (before the first new moon
// of the year 0001, where its count and its beginning are not known), in the tables'
// instant fields.
inline constexpr std::string_view BeforeRange = "before-0001-01-01";

// The Gregorian date of a day count since TDateTime 0 (any year; 10000 and 0 too).
CalendarDate DateOfDay(std::int64_t Day);

// The current instant, UT, as a TDateTime.
rtl::TDateTime NowUniversal();

// An INSTANT argument as UT: YYYY-MM-DDTHH:MM[:SS] with Z or an offset, else the local
// time of Scale's zone; none or "now": now. Throws a UsageError for a malformed one.
rtl::TDateTime InstantUniversal(const std::optional<std::string>& Argument, const TTimeScale& Scale);

// "YYYY", "YYYY-MM" or "YYYY-MM-DD": the first and the last day it names.
TPeriod ParsePeriod(std::string_view Text, std::string_view What);

// The text of a date, "2026-12-24" (years 0 and 10000 too).
std::string DateText(const CalendarDate& Date);

}  // namespace cli
