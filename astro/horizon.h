// horizon: the Moon over a place. Sidereal time, the topocentric position of the Moon,
// its altitude and azimuth, moonrise, moonset and the upper culmination, and the lunar
// day (лунные сутки) of Russian moon calendars.
//
// Instants are TT TDateTime, taken and returned, like the rest of the library; the
// Earth's rotation is reckoned in UT, which timescale's Delta T gives from them. Only
// the sidereal time takes a UT instant, as the literature defines it. A place is numbers
// (degrees and metres); finding one by name or by zone is the front ends' business.
// Everything rests on the theory that picks the page's pictures: moon::MoonPosition
// (apparent, of date) and moon::Nutation, evaluated in double precision
// (astro/search_theory.h, within 1e-9 degree of the extended values), and timescale's
// Delta T.
// Reference: J. Meeus, Astronomical Algorithms, 2nd ed. (1998), ch. 11, 12, 13, 15, 40,
// 55; the USNO's definition of moonrise and moonset (the upper limb on a sea-level
// horizon, 34' of refraction).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "rtl/extended.h"
#include "rtl/sysutils.h"

namespace horizon {

using rtl::Extended;
using rtl::TDateTime;

// ---------------------------------------------------------------------------------
// Sidereal time (Meeus ch. 12).
// ---------------------------------------------------------------------------------

// The mean sidereal time at Greenwich at a UT instant, degrees 0..360 (Meeus 12.4, with
// T in Julian centuries of UT from J2000.0).
Extended GreenwichMeanSiderealTime(TDateTime Universal);

// The apparent sidereal time at Greenwich at a UT instant, degrees 0..360: the mean one
// plus the equation of the equinoxes, delta psi cos epsilon, from moon::Nutation at the
// TT of the instant (its nutation in longitude and true obliquity; Meeus ch. 12).
Extended GreenwichApparentSiderealTime(TDateTime Universal);

// ---------------------------------------------------------------------------------
// The observer and the Moon's place in the sky (Meeus ch. 11, 13, 40, 55).
// ---------------------------------------------------------------------------------

// A place on the Earth: geodetic latitude in degrees (north positive, -90..90),
// longitude in degrees (EAST positive, -180..180), height above sea level in metres
// (-500..9000). The routines below raise rtl::EConvertError "Fehler!" for a value
// outside these ranges or not finite.
struct TObserver {
    Extended Latitude;
    Extended Longitude;
    Extended Height;
};

// Raises rtl::EConvertError "Fehler!" for an observer outside those ranges, as the
// routines below do; for a caller that checks a place before it computes with it.
void CheckObserver(const TObserver& Observer);

// The observer's geocentric place, Meeus ch. 11 (IAU 1976 ellipsoid, a = 6378.14 km,
// b/a = 0.99664719): rho sin phi' and rho cos phi' in equatorial radii.
struct TGeocentricPlace {
    Extended RhoSinPhi;
    Extended RhoCosPhi;
};
TGeocentricPlace GeocentricPlace(const TObserver& Observer);

// The Moon as the observer sees it, without refraction.
struct TTopocentricMoon {
    Extended RightAscension;  // topocentric, degrees 0..360
    Extended Declination;     // topocentric, degrees -90..90
    Extended HourAngle;       // topocentric local hour angle, degrees -180..180, positive WEST
                              // of the meridian (after the culmination), 0 at upper culmination
    Extended Distance;        // from the observer, km
    Extended Semidiameter;    // topocentric semidiameter, degrees: sin s' = k a / distance
    Extended Altitude;        // of the centre above the observer's (geodetic) horizon, degrees
    Extended Azimuth;         // degrees 0..360, measured from NORTH THROUGH EAST (90 = east)
};

// The Moon's radius in equatorial radii of the Earth, k = 0.272481 (Meeus ch. 55; the
// IAU value of eclipse work): sin s = k sin pi, a radius of 1737.9 km.
inline constexpr Extended MoonRadiusRatio = 0.272481L;
// The Earth's equatorial radius, km (Meeus ch. 11, 40): sin pi = 6378.14 / distance.
inline constexpr Extended EarthRadius = 6378.14L;

// The topocentric Moon from its geocentric apparent right ascension and declination
// (degrees), distance (km) and the apparent sidereal time at Greenwich (degrees), for
// an observer: the parallax in rectangular form, which is Meeus 40.2-40.3 exactly,
// then the horizontal coordinates of Meeus 13.5-13.6 (his azimuth from the south turned
// to one from the north). The hour angle is theta0 + longitude - alpha, longitude east.
TTopocentricMoon Topocentric(Extended RightAscension, Extended Declination, Extended Distance,
                             Extended SiderealTime, const TObserver& Observer);

// The topocentric Moon at an instant (TT): moon::MoonPosition at it, the apparent
// sidereal time at its UT.
TTopocentricMoon MoonTopocentric(TDateTime Instant, const TObserver& Observer);

// ---------------------------------------------------------------------------------
// Moonrise, moonset and the upper culmination.
// ---------------------------------------------------------------------------------

// The refraction at the horizon the USNO allows for at rise and set: 34'.
inline constexpr Extended HorizonRefraction = 34.0L / 60.0L;  // degrees

// The Moon rises or sets when its upper limb is on a sea-level horizon with 34' of
// refraction: the topocentric airless altitude of the centre plus the topocentric
// semidiameter equals -34'. This is the USNO's geocentric zenith distance of the
// centre of 90 deg 34' + s - pi, evaluated with the observer's true place on the
// ellipsoid instead of its first-order form (the two differ by a few arcseconds at the
// horizon, under half a second of time). Degrees; positive while the Moon is up.
Extended RiseSetAltitude(const TTopocentricMoon& Moon);

enum class THorizonEventKind : std::uint8_t { Moonrise, Transit, Moonset };

// "moonrise", "transit", "moonset"; "Восход Луны", "Кульминация", "Заход Луны" (UTF-8).
std::string_view HorizonEventKey(THorizonEventKind Kind);
std::string_view HorizonEventName(THorizonEventKind Kind);

struct THorizonEvent {
    THorizonEventKind Kind;
    TDateTime Instant;  // TT
    Extended Azimuth;   // of the centre at the instant, degrees from north through east
    Extended Altitude;  // airless topocentric altitude of the centre at the instant, degrees
                        // (at a transit the culmination altitude, below 0 when the Moon
                        // culminates under the horizon)
};

// The Moon over a span [From, To) (TT): whether it is up at From, and every rise,
// transit and set with From <= Instant < To, in order of their instants. A transit is
// the upper culmination, the topocentric hour angle 0 (which is also the geocentric
// hour angle 0, the parallax in right ascension vanishing on the meridian). Rises and
// sets alternate; the Moon is up from a rise to the next set.
//
// How it is found: moon::MoonPosition is evaluated at nodes every 12 h of TT (at 00:00
// and 12:00 TT of each date), together with the apparent sidereal time, and the
// apparent right ascension, declination, distance and sidereal time between them are
// interpolated by the 6-point Lagrange formula on the nodes around the instant (Meeus
// ch. 3; the error is below 0.01"). The altitude function is sampled every hour of TT
// (on whole hours of TT); a sign change between samples brackets a rise or a set, and a
// sample that is a local extreme within 3 deg of the horizon, with its neighbours on
// the same side, brackets the extreme, which a golden-section search finds to 0.1 s: a
// grazing rise and set minutes or seconds apart are found both. (Between extremes the
// altitude is monotonic, the extremes near the culminations are about 12 h apart
// below 85 deg of latitude, and 3 deg exceeds what one hour's curvature can hide.) Each
// root is solved by the Illinois method to 1 ms.
//
// Every node, sample and bracket lies on a fixed grid of TT, so an event does not
// depend on the span it was asked for in: the events of [a, b) and of [b, c) together
// are those of [a, c), to the bit. Raises rtl::EConvertError for a span outside
// events::FirstInstant..events::LastInstant, From > To, or a bad observer.
struct TMoonSky {
    bool UpAtFrom;  // the Moon's upper limb above the horizon (RiseSetAltitude > 0) just
                    // before From: an event at From itself is the first of Events
    std::vector<THorizonEvent> Events;
};
TMoonSky MoonSky(TDateTime From, TDateTime To, const TObserver& Observer);

// The events of MoonSky alone.
std::vector<THorizonEvent> HorizonEvents(TDateTime From, TDateTime To, const TObserver& Observer);

// Whether the Moon is up (its upper limb above the horizon) at an instant, consistent
// with the events: up from a rise, the rise's instant included, to the next set.
bool MoonIsUp(TDateTime Instant, const TObserver& Observer);

// What the Moon does in a span, a civil day say: near the poles a day may have no rise,
// no set, or neither. Rises and sets: at least one of them; UpThroughout and
// DownThroughout: neither, the Moon above or below the horizon the whole span.
enum class TSkyCover : std::uint8_t { RisesOrSets, UpThroughout, DownThroughout };
TSkyCover SkyCover(const TMoonSky& Sky);
// Whether the span has a rise, a set.
bool HasEvent(const TMoonSky& Sky, THorizonEventKind Kind);

// ---------------------------------------------------------------------------------
// The lunar day (лунные сутки).
// ---------------------------------------------------------------------------------

// As Russian moon calendars count it: the 1st lunar day begins at the new moon
// (events::PrincipalPhases) and ends at the first moonrise after it; each next one
// begins at a moonrise and ends at the next moonrise; the last one of a lunation ends
// at the next new moon. At a place where the Moon rises every day a lunation has 29 or
// 30 of them. Where it does not rise for days (inside the polar circles) a lunar day
// lasts until the next moonrise, however long, and a lunation counts as many lunar
// days as it has moonrises plus one, fewer than 29; a lunation without a moonrise is
// one lunar day.
struct TLunarDay {
    std::int32_t Number;    // 1, 2, ...; 0 for the time before the first new moon of the
                            // span events::FirstInstant.. (whose count is not known)
    std::int32_t Lunation;  // Meeus's lunation k of the new moon that began the count
    TDateTime Begin;        // TT: the new moon (Number 1) or a moonrise
    TDateTime End;          // TT: the next moonrise or new moon; events::LastInstant at the end
};

// The lunar days that overlap [From, To) (Begin < To and End > From; the one in force at
// From when From == To), in order. The count needs every moonrise since the new moon,
// so one call costs the events of up to a lunation besides the span's: ask once for a
// page of days, not day by day. Raises rtl::EConvertError as MoonSky does.
std::vector<TLunarDay> LunarDays(TDateTime From, TDateTime To, const TObserver& Observer);

// The lunar day in force at an instant: the one with Begin <= Instant < End.
TLunarDay LunarDayAt(TDateTime Instant, const TObserver& Observer);

namespace detail {

// The interpolated Moon behind MoonSky, for its tests: the topocentric Moon at an
// instant (TT) from the nodes around it.
TTopocentricMoon InterpolatedTopocentric(TDateTime Instant, const TObserver& Observer);

}  // namespace detail

}  // namespace horizon
