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

namespace cli {

// TT (the library's own scale), UT (UTC), or the civil time of a zone.
class TTimeScale {
public:
    enum class Kind { Dynamical, Universal, Zone };

    // "TT", "UTC" (or "UT", "Z"), or an IANA zone name; no name: the system's zone.
    // Throws a UsageError for a zone the system does not know.
    static TTimeScale FromOption(const std::optional<std::string>& Name, bool AllowDynamical = true);

    Kind Scale() const { return FKind; }
    std::string Name() const { return FName; }

    // The span of a calendar date of this scale, as TT instants, clipped to the
    // library's span.
    timescale::TDaySpan DaySpan(const CalendarDate& Date) const;

    // A TT instant as ISO 8601 text: rounded to the minute with the offset
    // (2026-12-24T04:28+03:00, 2026-12-24T01:28Z in UTC), or in TT to a tenth of a
    // second (2026-12-24T01:29:32.8 TT).
    std::string FormatInstant(rtl::TDateTime Dynamical) const;
    // The local time of day alone, "04:28" (TT: "01:29:32.8").
    std::string FormatTimeOfDay(rtl::TDateTime Dynamical) const;
    // The calendar date of a TT instant in this scale.
    CalendarDate LocalDate(rtl::TDateTime Dynamical) const;

private:
    struct TLocal {
        std::int64_t Minutes;  // since TDateTime 0, local, rounded
        std::int32_t Offset;   // seconds east of Greenwich
    };
    TLocal Local(rtl::TDateTime Dynamical) const;

    Kind FKind = Kind::Universal;
    std::string FName;
    std::shared_ptr<const timescale::TZoneOffsets> FZone;
};

// The Gregorian date of a day count since TDateTime 0 (any year; 10000 and 0 too).
CalendarDate DateOfDay(std::int64_t Day);

// The current instant, UT, as a TDateTime.
rtl::TDateTime NowUniversal();

// "YYYY", "YYYY-MM" or "YYYY-MM-DD": the first and the last day it names.
struct TPeriod {
    CalendarDate First, Last;
};
TPeriod ParsePeriod(std::string_view Text, std::string_view What);

}  // namespace cli
