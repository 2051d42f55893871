// timescale: dynamical time (TT) and universal time (UT), and the civil day of a zone.
//
// The library reckons every instant in TT. The Earth's rotation, and so the clocks of
// daily life, keep UT; the difference Delta T = TT - UT grows from about 64 s in 2000
// to hours in antiquity. Civil time is UT plus a zone's offset, which only the front
// ends know (the IANA database on Linux, the Windows API on Windows): they hand it in
// through TZoneOffsets.
#pragma once

#include <cstdint>

#include "rtl/extended.h"
#include "rtl/sysutils.h"

namespace timescale {

using rtl::Extended;
using rtl::TDateTime;

// Delta T = TT - UT1 in seconds at a decimal year (2000.5 is the middle of 2000):
// the spline of Stephenson, Morrison and Hohenkerk (2016, addendum 2020) between -720
// and 2022, their long-term parabola outside it (astro/data/delta_t_spline.tsv).
Extended DeltaTSeconds(Extended DecimalYear);

// The decimal year of an instant: 2000.0 at 2000-01-01 00:00, each year of the
// proleptic Gregorian calendar counted by its own length.
Extended DecimalYear(TDateTime Instant);

// TT of a UT instant, and UT of a TT instant (the inverse, solved by iteration to well
// below a microsecond).
TDateTime UniversalToDynamical(TDateTime Universal);
TDateTime DynamicalToUniversal(TDateTime Dynamical);

// A civil time zone: its offset from UT at a UT instant, seconds east of Greenwich.
class TZoneOffsets {
public:
    virtual ~TZoneOffsets() = default;
    virtual std::int32_t OffsetSeconds(TDateTime Universal) const = 0;
};

// UT itself, offset 0.
class TUniversalZone final : public TZoneOffsets {
public:
    std::int32_t OffsetSeconds(TDateTime) const override { return 0; }
};

// The civil instant (local wall-clock time as a TDateTime) of a UT instant, and back.
// A local time that a zone skips (a change to summer time) is taken with the offset
// before the change; a repeated one with the earlier of its two instants.
TDateTime UniversalToCivil(TDateTime Universal, const TZoneOffsets& Zone);
TDateTime CivilToUniversal(TDateTime Civil, const TZoneOffsets& Zone);

// The span of a civil date (00:00 to the next 00:00 local time) as TT instants.
struct TDaySpan {
    TDateTime Begin;  // TT, inclusive
    TDateTime End;    // TT, exclusive
};
TDaySpan CivilDaySpan(std::uint16_t Year, std::uint16_t Month, std::uint16_t Day, const TZoneOffsets& Zone);

// An instant shown to a step (the minute, a tenth of a second): its day and the step of
// the day, rounded to the nearest step but kept on its own day. Days is a count of days
// (a civil or a TT instant as a TDateTime, long double for the step's exactness); the
// step is Days * StepsPerDay rounded half away from zero, except that the last half-step
// of a day is the day's last step: 2016-07-26 23:59:42 shows as 23:59 on the 26th,
// never as 00:00 of the 27th, so that every front end shows an event on the day it
// falls on (the day that lists it, the date of its all-day entry). The one rule of
// lunacal-cli's instants, the ICS titles and the window's tooltips and panel.
struct TDayStep {
    std::int64_t Day;   // floor(Days)
    std::int64_t Step;  // 0 .. StepsPerDay - 1
};
TDayStep RoundWithinDay(Extended Days, std::int64_t StepsPerDay);

}  // namespace timescale
