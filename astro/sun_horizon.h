// sun_horizon: the Sun over a place. Its topocentric altitude and azimuth; sunrise,
// sunset, the true noon and the three twilights; a civil day's summary (polar day and
// night, the nights without nautical or astronomical darkness); the dark sky of a night,
// with the Sun below the astronomical twilight and the Moon down or up; and the night
// that follows a civil day.
//
// Instants are TT TDateTime, taken and returned, like the rest of the library; the
// Earth's rotation is reckoned in UT through timescale's Delta T, with horizon's
// sidereal time. A place is a horizon::TObserver, checked as horizon checks it.
// Everything rests on moon::SunPosition (VSOP87D, FK5, aberration, nutation), in the
// searches' double precision (astro/search_theory.h, within 0.002"), which is
// evaluated sparsely and interpolated (see SunSky); against the Swiss Ephemeris (JPL
// DE431, tests/test_sun_horizon_swe.cpp) the events agree within 0.1 s from the
// equator to 78 deg N.
// References: J. Meeus, Astronomical Algorithms, 2nd ed. (1998), ch. 3 (interpolation),
// 12 (sidereal time), 13 (horizontal coordinates), 15 (rising, transit, setting), 25
// (the Sun), 40 (parallax), 47 (the Moon's main terms); the U.S. Naval Observatory's
// definitions of sunrise, sunset and the civil, nautical and astronomical twilights.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "astro/horizon.h"
#include "astro/timescale.h"
#include "rtl/extended.h"
#include "rtl/sysutils.h"

namespace sun_horizon {

using horizon::TObserver;
using rtl::Extended;
using rtl::TDateTime;

// ---------------------------------------------------------------------------------
// The Sun's place in the sky.
// ---------------------------------------------------------------------------------

// The Sun's equatorial horizontal parallax at 1 AU, degrees: sin pi = sin 8.794" / R,
// which is horizon::EarthRadius over the distance in km (Meeus 40.1).
inline constexpr Extended SolarParallax = 8.794L / 3600.0L;

// The Sun as the observer sees it, without refraction.
struct TTopocentricSun {
    Extended RightAscension;  // topocentric, degrees 0..360
    Extended Declination;     // topocentric, degrees -90..90
    Extended HourAngle;       // topocentric local hour angle, degrees -180..180, positive WEST
                              // (after noon), 0 at the upper transit
    Extended Distance;        // from the observer, km
    Extended Altitude;        // airless, of the centre above the geodetic horizon, degrees
    Extended Azimuth;         // degrees 0..360 from NORTH THROUGH EAST (90 = east)
};

// The topocentric Sun at an instant (TT) from moon::SunPosition at it, the apparent
// sidereal time at its UT (horizon::GreenwichMeanSiderealTime plus the equation of the
// equinoxes) and the parallax in rectangular form (horizon::Topocentric). Raises
// rtl::EConvertError "Fehler!" for a bad observer.
TTopocentricSun SunTopocentric(TDateTime Instant, const TObserver& Observer);

// ---------------------------------------------------------------------------------
// Sunrise, sunset, noon and the twilights.
// ---------------------------------------------------------------------------------

// The airless topocentric altitudes of the centre that define the events, degrees:
// sunrise and sunset at -50' (the upper limb on a sea-level horizon, 34' of refraction
// and a semidiameter of 16', the USNO's definition), the twilights at -6, -12, -18.
inline constexpr Extended SunriseAltitude = -50.0L / 60.0L;
inline constexpr Extended CivilTwilightAltitude = -6.0L;
inline constexpr Extended NauticalTwilightAltitude = -12.0L;
inline constexpr Extended AstronomicalTwilightAltitude = -18.0L;

// In the order of a day at middle latitudes.
enum class TSunEventKind : std::uint8_t {
    AstronomicalDawn, NauticalDawn, CivilDawn, Sunrise, Noon, Sunset, CivilDusk, NauticalDusk, AstronomicalDusk
};

// Keys "astronomical-dawn", "nautical-dawn", "civil-dawn", "sunrise", "noon", "sunset",
// "civil-dusk", "nautical-dusk", "astronomical-dusk"; names «Начало астрономических
// сумерек», «Начало навигационных сумерек», «Начало гражданских сумерек», «Восход
// Солнца», «Истинный полдень», «Заход Солнца», «Конец гражданских сумерек», «Конец
// навигационных сумерек», «Конец астрономических сумерек» (UTF-8).
std::string_view SunEventKey(TSunEventKind Kind);
std::string_view SunEventName(TSunEventKind Kind);

// The altitude an event of the kind crosses (one of the four above), degrees; Noon has
// none and raises rtl::EConvertError.
Extended EventAltitude(TSunEventKind Kind);

struct TSunEvent {
    TSunEventKind Kind;
    TDateTime Instant;  // TT
    Extended Azimuth;   // of the centre at the instant, degrees from north through east
    Extended Altitude;  // airless topocentric altitude of the centre at the instant, degrees:
                        // the event's own altitude at a rise, set, dawn or dusk, the
                        // altitude of the transit at Noon (below 0 in a polar night)
};

// The light of the sky by the Sun's airless altitude h of the centre: Day for
// h >= -50', CivilTwilight for -6 <= h < -50', NauticalTwilight for -12 <= h < -6,
// AstronomicalTwilight for -18 <= h < -12, Night for h < -18.
enum class TSunState : std::uint8_t { Day, CivilTwilight, NauticalTwilight, AstronomicalTwilight, Night };
std::string_view SunStateKey(TSunState State);  // "day", "civil-twilight", ..., "night"
TSunState StateOfAltitude(Extended Altitude);
// The state after an event of the kind from Before: a dawn or a sunrise to the brighter
// state, a sunset or a dusk to the darker one, Noon none (Before).
TSunState StateAfter(TSunState Before, TSunEventKind Kind);

// The Sun over a span [From, To) (TT): the state just before From (an event at From
// itself is the first of Events) and every event with From <= Instant < To, in order
// of their instants. The state changes only at the events, one step at each: a dawn or
// a sunrise to the brighter state, a sunset or a dusk to the darker one. Noon is the
// upper transit, the hour angle 0, every day, the Sun up or not.
//
// How it is found: moon::SunPosition is evaluated on a fixed grid of TT every 32 days
// (VsopStepDays); its longitude, latitude and distance, less the nutation in longitude
// and less the Earth's monthly displacement about the Earth-Moon barycentre (from the
// main terms of the Moon's orbit, Meeus ch. 47), are interpolated between these nodes
// by the 8-point Lagrange formula. At nodes every 2 days (DailyStepDays, at 00:00 TT)
// the nutation and the monthly term are added back, the apparent right ascension and
// declination formed with the true obliquity, and the apparent sidereal time
// computed; between these nodes they are interpolated by the 6-point formula (Meeus
// ch. 3), as horizon does for the Moon. The interpolated place is within 0.35" of
// SunPosition's in right ascension and 0.1" in declination from the year 1 to 9999
// (tests/test_sun_horizon.cpp), a few hundredths of a second of time at a rise or set.
// The altitude and its rate are sampled every 3 hours of TT (00:00, 03:00, ... TT).
// Where the rate changes sign between two samples, the cubic through their values and
// rates (Hermite) gives the extreme to 0.1 deg; where that extreme is beyond a level
// neither sample reaches, or within 1 deg of it, the extreme itself is found (the root
// of the rate, by the Illinois method to 1 ms), so that a grazing dawn and dusk (or
// sunrise and sunset) minutes apart are found both. Between these points the altitude
// is monotonic (the extremes are some 12 hours apart everywhere but within 0.1 deg of
// a pole, where two of them may fall in one interval with less than 0.05 deg between
// them); a sign change of the altitude less an event's level brackets the event, solved
// from the cubic of its two points by Newton's method to 1 ms. Noon is the root of the
// hour angle, found the same way. A year of events at a place costs about a fifth of
// horizon::MoonSky's year (bench/bench_horizon.cpp).
//
// Every node, sample and bracket lies on a fixed grid of TT, so an event does not
// depend on the span it was asked for in: the events of [a, b) and of [b, c) together
// are those of [a, c), to the bit. Raises rtl::EConvertError for a span outside
// events::FirstInstant..events::LastInstant, From > To, or a bad observer.
inline constexpr Extended VsopStepDays = 32.0L;
inline constexpr Extended DailyStepDays = 2.0L;
struct TSunSky {
    TObserver Observer;  // the place and the span asked for, which SunDay and DarkSky check
    TDateTime From, To;
    TSunState StateAtFrom;
    std::vector<TSunEvent> Events;
};
TSunSky SunSky(TDateTime From, TDateTime To, const TObserver& Observer);

// The state at an instant, consistent with the events: Day from a sunrise, its instant
// included, to the next sunset, and so on.
TSunState SunStateAt(TDateTime Instant, const TObserver& Observer);

// ---------------------------------------------------------------------------------
// A civil day.
// ---------------------------------------------------------------------------------

// What the Sun does in a civil day [Begin, End) (TT, timescale::CivilDaySpan):
//   PolarDay              the Sun above -50' throughout: Day at Begin and no sunset;
//   PolarNight            below -50' throughout: not Day at Begin and no sunrise;
//   NoNauticalNight       never below -12 deg in the day: neither AstronomicalTwilight
//                         nor Night at Begin and no nautical dusk (the white nights of
//                         Saint Petersburg, the Sun at most 7 deg below the horizon);
//   NoAstronomicalNight   never below -18 deg: not Night at Begin and no astronomical dusk.
// A polar day has both of the last two; so does a polar night that never gets darker
// than the nautical twilight. Events are the day's events, in order.
struct TSunDay {
    TSunState StateAtBegin;
    bool PolarDay, PolarNight, NoNauticalNight, NoAstronomicalNight;
    std::vector<TSunEvent> Events;
};
TSunDay SunDay(const timescale::TDaySpan& Span, const TObserver& Observer);
// The same from the Sun over a span that holds the day (SunSky of a month, say), so that
// a page of days pays for the Sun once. Raises rtl::EConvertError unless Sky.From <=
// Span.Begin <= Span.End <= Sky.To.
TSunDay SunDay(const timescale::TDaySpan& Span, const TSunSky& Sky);

// ---------------------------------------------------------------------------------
// The night and its dark sky.
// ---------------------------------------------------------------------------------

// The night that begins on the evening of a civil day: from that day's true noon to the
// next day's (the upper transits in the two spans; a day without one, which only a
// zone more than 12 hours from the place's solar time can give, uses its middle). The
// two spans are consecutive civil days, Evening.End == Morning.Begin, else
// rtl::EConvertError, as for spans outside the range or a bad observer.
struct TNight {
    TDateTime Begin, End;  // TT
};
TNight NightAfter(const timescale::TDaySpan& Evening, const timescale::TDaySpan& Morning, const TObserver& Observer);

// The Moon over a span with the span and the place, as DarkSky takes it: a month's
// caller finds the Moon once and asks for each night.
struct TMoonOver {
    TObserver Observer;
    TDateTime From, To;
    horizon::TMoonSky Sky;
};
TMoonOver MoonOver(TDateTime From, TDateTime To, const TObserver& Observer);

// The times of [From, To) with the Sun below -18 deg (TSunState::Night), in order: each
// either dark (the Moon down: horizon's definition, its upper limb below a sea-level
// horizon with 34' of refraction) or moonlit (the Moon up). Consecutive intervals touch
// only where the Moon rises or sets; an interval ends at the astronomical dawn, a moon
// event or To. MoonFraction is the Moon's illuminated fraction (events::Illumination,
// geocentric) at the interval's middle, for dark intervals as well. Raises
// rtl::EConvertError as SunSky does, and, for the forms that take them, unless the
// skies hold [From, To) and are of the same observer (the Sun's sky) or of Observer.
struct TDarkInterval {
    TDateTime Begin, End;  // TT, Begin < End
    bool Moonlit;          // the Moon up throughout
    Extended MoonFraction;  // 0..1
};
std::vector<TDarkInterval> DarkSky(TDateTime From, TDateTime To, const TObserver& Observer);
std::vector<TDarkInterval> DarkSky(TDateTime From, TDateTime To, const TObserver& Observer, const TMoonOver& Moon);
// WithMoonFraction false leaves MoonFraction -1 (unknown): the lit fraction costs a
// solar and a lunar position an interval, which a caller that shows only the times
// (a month of tooltips) need not pay.
std::vector<TDarkInterval> DarkSky(TDateTime From, TDateTime To, const TSunSky& Sun, const TMoonOver& Moon,
                                   bool WithMoonFraction = true);

namespace detail {

// The interpolated geocentric apparent Sun behind SunSky, for its tests: right ascension
// (degrees, not reduced), declination (degrees) and distance (km) at an instant (TT)
// within events::FirstInstant..events::LastInstant (else rtl::EConvertError), and the
// apparent sidereal time at Greenwich (degrees, not reduced).
struct TGeocentricSun {
    Extended RightAscension, Declination, Distance, SiderealTime;
};
TGeocentricSun InterpolatedSun(TDateTime Instant);

// The same from SunPosition itself and the apparent sidereal time at the instant's UT.
TGeocentricSun DirectSun(TDateTime Instant);

}  // namespace detail

}  // namespace sun_horizon
