// moon: Julian days, nutation, the apparent positions of the Sun and the Moon, and
// the Moon's age.
//
// Every instant is a TDateTime taken as dynamical time (TT): no correction between
// universal and dynamical time is made anywhere.
#pragma once

#include <cstdint>
#include <span>

#include "rtl/extended.h"
#include "rtl/sysutils.h"

namespace moon {

LUNACAL_VARIANT_BEGIN

using rtl::Extended;
using rtl::TDateTime;

// ---------------------------------------------------------------------------------
// Julian day and calendar conversion.
// Reference: J. Meeus, Astronomical Algorithms, 2nd ed. (1998), ch. 7.
// ---------------------------------------------------------------------------------

// The Julian day of TDateTime 0 (1899-12-30 00:00): the JD of 2000-01-01 00:00 less
// the TDateTime of that day, 2451544.5 - 36526 = 2415018.5.
inline constexpr Extended JulianDayOffset = 2451544.5L - rtl::EncodeDate(2000, 1, 1);

// JD 2299160.5: 15 October 1582, 00:00, the first day of the Gregorian calendar; the
// default cut-over of CalendarToJD.
inline constexpr Extended GregorianReformJD = 2299160.5L;

// The Julian day of an instant: JulianDayOffset + the TDateTime, in extended
// precision, so that no digit of the time of day is lost at JD magnitudes.
Extended DateTimeToJulianDay(TDateTime DateTime);

// The TDateTime of a Julian day: JD - JulianDayOffset in extended, narrowed to double.
TDateTime JulianDayToDateTime(Extended JulianDay);

// The JD of 00:00 of a date of the Julian or the Gregorian calendar (Meeus 7.1).
// Year 1..9999 in the astronomical count; any other year gives 0.0 without a look at
// month or day. Month 0 is December of the year before, 13 and 14 January and
// February of the year after. A month above 14 or a day not in its month raises
// EConvertError "Fehler!".
Extended JulianCalendarToJD(std::uint16_t Year, std::uint16_t Month, std::uint16_t Day);
Extended GregorianCalendarToJD(std::uint16_t Year, std::uint16_t Month, std::uint16_t Day);

// The JD of 00:00 of a date: Julian before CutOver, Gregorian from it on. A date in
// the days the change of calendars skipped raises EConvertError "Fehler!".
Extended CalendarToJD(std::uint16_t Year, std::uint16_t Month, std::uint16_t Day, Extended CutOver);
Extended CalendarToJD(std::uint16_t Year, std::uint16_t Month, std::uint16_t Day);

// CalendarToJD with the Gregorian reform as cut-over, as a TDateTime.
TDateTime CalendarToDateTime(std::uint16_t Year, std::uint16_t Month, std::uint16_t Day);

// ---------------------------------------------------------------------------------
// Nutation and equatorial coordinates.
// References: Meeus, Astronomical Algorithms, 2nd ed., ch. 22 (IAU 1980 nutation,
// Table 22.A, and the IAU 1976 mean obliquity, eq. 22.2) and ch. 13 (eqs. 13.3, 13.4).
// ---------------------------------------------------------------------------------

// A geocentric position of date. The position routines fill the ecliptic fields;
// ToEquatorial turns Longitude into the apparent longitude and adds the equatorial ones.
struct TCelestialPosition {
    Extended Longitude;       // ecliptic longitude of date, degrees (0..360 once finished)
    Extended Latitude;        // ecliptic latitude, degrees
    Extended Distance;        // from the Earth's centre, km
    Extended RightAscension;  // degrees, -180..180 as the arc tangent gives it, not reduced
    Extended Declination;     // degrees, -90..90
};

// Nutation in longitude and true obliquity of the ecliptic at an instant (TT).
// Given:    Date      instant (TDateTime, dynamical time)
// Returned: DeltaPsi  nutation in longitude (degrees)
//           Epsilon   true obliquity: mean obliquity plus nutation in obliquity (degrees)
// The 31 largest terms of the IAU 1980 series; Meeus reports 0.5" in longitude and
// 0.1" in obliquity against the full 106 terms.
void Nutation(TDateTime Date, Extended& DeltaPsi, Extended& Epsilon);

// Completes a geocentric ecliptic position of date for the instant Date (TT): adds the
// nutation in longitude to Longitude and reduces it to 0..360 (any value on entry),
// then writes RightAscension and Declination with the true obliquity (Meeus 13.3,
// 13.4). Latitude and Distance are left exactly as they are.
void ToEquatorial(TCelestialPosition& Position, TDateTime Date);

// ---------------------------------------------------------------------------------
// The Sun, the Moon and the Moon's age.
// ---------------------------------------------------------------------------------

// The apparent geocentric position of the Sun at an instant (TT), every field written:
// Longitude (apparent, with nutation, 0..360) and Latitude in degrees, Distance in km,
// RightAscension and Declination in degrees.
// From the Earth's VSOP87D position (vsop::EarthCoordinates), made geocentric, with the
// FK5 correction of Meeus eq. 25.9 applied once more on the geocentric coordinates
// (without the term in tan beta), the annual aberration -20.4898"/R and the nutation.
// Reference: Meeus ch. 25, "higher accuracy"; Meeus example 25.b.
void SunPosition(TDateTime Date, TCelestialPosition& Position);

// The apparent geocentric position of the Moon at an instant (TT), every field written:
// Longitude (apparent, with nutation, 0..360) and Latitude in degrees, Distance in km,
// RightAscension and Declination in degrees.
// ELP-2000/82 truncated to the 60 + 60 periodic terms of Meeus Tables 47.A and 47.B and
// the additive terms of ch. 47 (about 10" in longitude, 4" in latitude); the older form
// of the mean arguments (L' constant term 218.3164591). Meeus example 47.a.
void MoonPosition(TDateTime Date, TCelestialPosition& Position);

// The Moon's age at an instant (TT): the apparent elongation in longitude of the Moon
// from the Sun, reduced to 0..360, as a fraction of a turn times the mean synodic
// month. Days, 0..29.530589; 0 at new moon, 14.7652945 at full moon.
Extended MoonAge(TDateTime Date);

// The mean synodic month, days.
inline constexpr Extended SynodicMonth = 29.530589L;

namespace detail {

// The fundamental arguments of the nutation series at T Julian centuries from J2000.0,
// degrees reduced to 0..360 (Meeus ch. 22): the Moon's mean elongation D, the Sun's
// mean anomaly M, the Moon's mean anomaly M', its argument of latitude F and the
// longitude of its ascending node Omega.
struct TNutationArguments {
    Extended D, M, Mp, F, Om;
};
TNutationArguments NutationArguments(Extended T);

// One term of the nutation series: multipliers of D, M, M', F, Omega; S0 + 0.1 S1 T is
// the coefficient of the sine in delta psi, C0 + 0.1 C1 T that of the cosine in delta
// epsilon, in 0.0001".
struct TNutationTerm {
    std::int8_t D, M, Mp, F, Om;
    std::int32_t S0, S1, C0, C1;
};
// The terms, in the order they are summed.
extern const std::span<const TNutationTerm> NutationSeries;

// The lunar series at an instant before the Moon's position is finished from them:
// T in Julian centuries since J2000.0, the mean arguments in degrees (not reduced),
// the eccentricity factor E, and the sums of the periodic and additive terms
// (Sigma l and Sigma b in 0.000001 degree, Sigma r in 0.001 km). For MoonPosition
// and its tests.
struct TMoonSeries {
    Extended T;
    Extended Lp, D, M, Mp, F, E, A1, A2, A3;
    Extended SigmaL, SigmaB, SigmaR;
};
TMoonSeries MoonSeries(TDateTime Date);

// The mean arguments of the lunar series at T Julian centuries from J2000.0 that the
// Moon's longitude uses (the fields of TMoonSeries of the same names), shared by
// MoonSeries and MoonAge.
struct TMeanArguments {
    Extended Lp, D, M, Mp, F, E, A1, A2;
};
TMeanArguments MeanArguments(Extended T);

// The Moon's age as the full positions give it: Normalize360 of the apparent longitude
// of MoonPosition less that of SunPosition, over 360, times SynodicMonth. MoonAge
// returns the same bits by the operations that feed the two longitudes alone; this is
// the reference it is tested and measured against.
Extended MoonAgeFullPath(TDateTime Date);

}  // namespace detail

LUNACAL_VARIANT_END

}  // namespace moon
