// night_chart: the data of the chart of a night at a place, for every front end (both
// windows' day view and lunacal-cli chart): the Moon's and the Sun's altitude through
// the night, the light of the sky as bands, the dark sky and the rises and sets.
//
// The span is from 12:00 of a civil date to 12:00 of the next date, local time of the
// zone (a 12:00 the zone skips is taken as timescale::CivilToUniversal takes it). It is
// 24 hours long on most days and 23 or 25 hours where the clocks change in between: the
// chart follows the clock, so its two ends are always the noons a user reads.
//
//   Samples: every 10 minutes of time from From, and To itself as the last one: 145 on
//   a day of 24 hours, 139 on one of 23, 151 on one of 25 (a span that is not a whole
//   number of 10 minutes, as a zone's change by an odd offset once made, ends with a
//   shorter step to To). Each is the airless topocentric altitude of the centre, as
//   day_sky::SkyAt (lunacal-cli now) gives them (horizon::MoonTopocentric,
//   sun_horizon::SunTopocentric) within 1e-5 deg: the same topocentric reduction of the
//   bodies' apparent places, interpolated between five nodes of the span (Meeus 3.12).
//
//   Bands: the Sun's state (sun_horizon::TSunState: day, the three twilights, night)
//   from From to To, contiguous; each edge is the instant of a sunrise, sunset, dawn or
//   dusk of sun_horizon::SunSky, the events lunacal-cli riseset --body sun lists (the
//   events lie on a fixed grid and do not depend on the span asked for). A polar day or
//   night, or any span without an event, is one band.
//
//   Dark sky: the times with the Sun below -18 deg and the Moon down
//   (sun_horizon::DarkSky, its intervals that are not moonlit), as the day model gives
//   a night's.
//
//   Marks: the moonrises, upper culminations and moonsets (horizon::MoonSky) and the
//   sunrises and sunsets in [From, To), in order, keyed as riseset keys them
//   ("moonrise", "transit", "moonset", "sunrise", "sunset").
//
// Instants are TT TDateTime, as in the library.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "astro/horizon.h"
#include "astro/sun_horizon.h"
#include "astro/timescale.h"
#include "sky/day_sky.h"

namespace night_chart {

using rtl::Extended;
using rtl::TDateTime;

// The step between samples: 10 minutes, in days.
inline constexpr Extended SampleStep = 10.0L / 1440.0L;

struct TSample {
    TDateTime Instant;      // TT
    Extended MoonAltitude;  // degrees, airless, of the centre
    Extended SunAltitude;   // degrees, airless, of the centre
};

struct TBand {
    sun_horizon::TSunState Kind;  // its key: sun_horizon::SunStateKey
    TDateTime From, To;           // TT, From < To
};

enum class TMarkKind : std::uint8_t { Moonrise, Transit, Moonset, Sunrise, Sunset };
// "moonrise", "transit", "moonset", "sunrise", "sunset".
std::string_view MarkKey(TMarkKind Kind);
inline bool OfMoon(TMarkKind Kind)
{
    return Kind == TMarkKind::Moonrise || Kind == TMarkKind::Transit || Kind == TMarkKind::Moonset;
}

struct TMark {
    TMarkKind Kind;
    TDateTime Instant;  // TT
    Extended Altitude;  // the body's airless altitude of the centre at the instant, degrees
};

struct TNightChart {
    day_sky::TCivilDate Date;
    horizon::TObserver Observer;
    TDateTime From, To;  // TT: 12:00 local of Date and of the next date
    std::vector<TSample> Samples;
    std::vector<TBand> Bands;
    std::vector<day_sky::TInterval> DarkSky;
    std::vector<TMark> Marks;
};

// The chart of the night after Date at Observer in Zone. Raises rtl::EConvertError for a
// date that does not exist, a span outside events::FirstInstant..events::LastInstant or
// a bad observer.
TNightChart NightChart(const day_sky::TCivilDate& Date, const timescale::TZoneOffsets& Zone,
                       const horizon::TObserver& Observer);

// The sample instants of a span as above: From, From + 10 min, ..., and To.
std::vector<TDateTime> SampleInstants(TDateTime From, TDateTime To);

}  // namespace night_chart
