// eclipses: the lunar and solar eclipses, each at its full or new moon, and a solar
// eclipse as seen from a place.
//
// Everything is solved on the theory that chooses the page's pictures: the apparent
// geocentric positions and distances of moon::SunPosition and moon::MoonPosition (their
// right ascensions and declinations of date, so with the nutation of moon::Nutation),
// evaluated in double precision (astro/search_theory.h: within 0.002" of the extended
// values), sampled around each full or new moon of events::PrincipalPhases and interpolated by
// Chebyshev polynomials (to better than 0.01" over the hours an eclipse lasts). Meeus's
// mean elements are not used: a full or new moon is rejected by the Moon's true latitude
// there, and every other one is solved on the positions. Instants are TT, like the whole
// library; timescale turns them into UT and civil time.
//
// Constants:
//   Earth     equatorial radius 6378.137 km, flattening 1/298.257 (IERS).
//   Sun       radius 959.63" at 1 au (Auwers), 1 au = 149597870.7 km.
//   Moon      radius k = 0.2725076 Earth radii for the outer contacts and the magnitudes,
//             k = 0.2722810 for the inner contacts of a solar eclipse (the mean limb less
//             its valleys), as the Five Millennium Canon of Solar Eclipses does.
//   Shadow    of the Earth by Danjon's rule: the Earth's radius enlarged by 1/85 for its
//             atmosphere, and reduced by 1/594 for its flattening (the mean radius of the
//             section the shadow passes), so that the radii of the penumbra and the umbra
//             at the Moon are
//                 rho_p = (1 + 1/85)(1 - 1/594) pi_M + pi_S + s_S,
//                 rho_u = (1 + 1/85)(1 - 1/594) pi_M + pi_S - s_S
//             (pi parallaxes, s_S the Sun's semidiameter). This is the rule of the
//             Connaissance des Temps since 1951 and of the Five Millennium Canon of Lunar
//             Eclipses; the Astronomical Almanac's older rule (all radii times 1.02) makes
//             the umbral magnitudes about 0.005 and the penumbral ones about 0.026 larger.
//
// References: J. Meeus, Astronomical Algorithms, 2nd ed. (1998), ch. 11, 12, 54;
// Explanatory Supplement to the Astronomical Almanac (1992), ch. 8 (Besselian elements);
// F. Espenak and J. Meeus, Five Millennium Canon of Solar Eclipses (NASA TP-2006-214141)
// and of Lunar Eclipses (NASA TP-2009-214172); A. Danjon, L'Astronomie 65 (1951).
// Checked against the Swiss Ephemeris (JPL DE431) over 1900-2100: tests/test_eclipses.cpp,
// tests/eclipses_report.cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "astro/events.h"
#include "astro/horizon.h"
#include "rtl/extended.h"
#include "rtl/sysutils.h"

namespace eclipses {

using rtl::Extended;
using rtl::TDateTime;

enum class TEclipseKind : std::uint8_t { Lunar, Solar };

// Lunar eclipses are penumbral, partial or total; solar eclipses partial, annular, total
// or hybrid (annular along part of the central line, total along the rest).
enum class TEclipseType : std::uint8_t { Penumbral, Partial, Annular, Total, Hybrid };

// "lunar-eclipse", "solar-eclipse".
std::string_view EclipseKey(TEclipseKind Kind);
// "penumbral", "partial", "annular", "total", "hybrid".
std::string_view EclipseTypeKey(TEclipseType Type);
// The Russian name, UTF-8: «Полное лунное затмение», «Частное лунное затмение»,
// «Полутеневое лунное затмение»; «Полное солнечное затмение», «Кольцеобразное солнечное
// затмение», «Гибридное солнечное затмение», «Частное солнечное затмение». An empty view
// for a type the kind does not have (an annular lunar eclipse).
std::string_view EclipseName(TEclipseKind Kind, TEclipseType Type);

struct TEclipse {
    TEclipseKind Kind;
    TEclipseType Type;
    // The lunation number k of its full or new moon (events::TMoonEvent::Number): with
    // Kind it names the eclipse for good, whatever span it was found in.
    std::int32_t Lunation;
    TDateTime Phase;     // that full or new moon, TT
    TDateTime Greatest;  // the instant of greatest eclipse, TT (to about 0.01 s of the theory's)
    // Lunar: the least distance of the Moon's centre from the axis of the Earth's shadow,
    // in equatorial Earth radii at the Moon, positive when the Moon passes north of it.
    // Solar: the least distance of the axis of the Moon's shadow from the Earth's centre,
    // in equatorial Earth radii, positive when it passes north of it.
    Extended Gamma;
    // Lunar: the umbral magnitude at greatest eclipse, the fraction of the Moon's diameter
    // in the umbra (negative for a penumbral eclipse). Solar: the magnitude at the point of
    // greatest eclipse, the fraction of the Sun's diameter covered there, or, where the
    // eclipse is total or annular, the ratio of the Moon's apparent diameter to the Sun's.
    Extended Magnitude;
    // Lunar: the penumbral magnitude at greatest eclipse. Solar: 0.
    Extended PenumbralMagnitude;
    // Solar: the axis of the shadow meets the Earth. Lunar: false.
    bool Central;
    // Lunar: the contacts with the penumbra (P1 its beginning, P4 its end) and with the
    // umbra (U1, U4 partial phase, U2, U3 total phase), TT, those the type has. Solar:
    // P1 and P4, the first and the last contact of the penumbra with the Earth (the
    // eclipse begins and ends somewhere on the Earth), TT; no U contacts.
    std::optional<TDateTime> P1, U1, U2, U3, U4, P4;
};

// The eclipses whose greatest eclipse falls in From <= Greatest < To (TT), in order.
// Raises rtl::EConvertError for a span outside events::FirstInstant..LastInstant.
// Spans laid end to end find each eclipse once.
std::vector<TEclipse> Eclipses(TDateTime From, TDateTime To);

// The eclipses of the full and new moons among Phases (events::PrincipalPhases or
// MoonEvents of any span; the other events are passed over), in the order of Phases:
// the search of a span whose phases are already at hand. A full or new moon whose
// Moon stands too far from the ecliptic for any eclipse costs one moon::MoonPosition.
std::vector<TEclipse> EclipsesOf(const std::vector<events::TMoonEvent>& Phases);

// The eclipse of one full or new moon, or nothing.
std::optional<TEclipse> EclipseAt(const events::TMoonEvent& Syzygy);

// ---------------------------------------------------------------------------------
// A solar eclipse seen from a place.
// References: Meeus ch. 11 (the observer's geocentric coordinates), ch. 12 (sidereal
// time, eq. 12.4 and the equation of the equinoxes), ch. 40 (topocentric positions).
// ---------------------------------------------------------------------------------

// A place as the Moon's rise and set take it (astro/horizon): geodetic latitude and
// longitude (east positive) in degrees, height above sea level in metres, with the
// ranges given there.
using horizon::TObserver;

struct TLocalSolarEclipse {
    // The Moon's disk overlaps the Sun's, seen from the place, at some instant, the Earth
    // taken as transparent: on the night side this is geometry, not a sight, and
    // Visible is false. All the other fields are zero when the disks never overlap.
    bool Eclipsed;
    // Some of the eclipse happens with the Sun above the horizon: the geometric altitude
    // of the Sun's centre above SunriseAltitude at an instant between the contacts. An
    // eclipse not visible is "not visible here", whatever Eclipsed says.
    bool Visible;
    bool MaximumVisible;  // the same at the maximum
    TEclipseType Type;    // partial, annular or total here
    // At the maximum (the least distance of the centres): the fraction of the Sun's
    // diameter covered, or in the annular or total phase the ratio of the diameters; and
    // the fraction of the Sun's disk covered.
    Extended Magnitude;
    Extended Obscuration;
    TDateTime FirstContact, Maximum, LastContact;       // TT
    std::optional<TDateTime> SecondContact, ThirdContact;  // the annular or total phase, TT
    // Sunrise or sunset between the first and the last contact, TT.
    std::optional<TDateTime> Sunrise, Sunset;
    // The geometric (unrefracted) topocentric altitude of the Sun's centre, degrees.
    Extended SunAltitudeFirst, SunAltitudeMaximum, SunAltitudeLast;

    // The eclipse as it is seen: while the Sun's centre is above SunriseAltitude.
    // Seen: the intervals of the contacts with the Sun up, in order (empty when not
    // Visible; two where the Sun sets and rises again between the contacts). The
    // greatest eclipse seen: the geometric maximum where it is seen, else the end of a
    // seen interval nearest it (the disks' separation grows away from the maximum), with
    // the magnitude and the obscuration there; the type seen is the total or annular
    // type where a seen interval overlaps the second to the third contact, else
    // partial. All zero when not Visible.
    struct TInterval {
        TDateTime Begin, End;  // TT
    };
    std::vector<TInterval> Seen;
    TEclipseType TypeSeen;
    TDateTime MaximumSeen;
    Extended MagnitudeSeen, ObscurationSeen;
};

// The altitude of the Sun's centre at sunrise and sunset: its upper limb on the horizon
// with the standard refraction of 34', degrees.
inline constexpr Extended SunriseAltitude = -50.0L / 60.0L;

// The local circumstances of a solar eclipse of Eclipses or EclipseAt: the contacts of
// the Moon's and the Sun's disks from their topocentric positions and semidiameters,
// on the Earth's rotation through timescale's Delta T. Raises rtl::EConvertError for a
// lunar eclipse and for a place outside the ranges of TObserver (or not a number).
TLocalSolarEclipse LocalCircumstances(const TEclipse& Eclipse, const TObserver& Place);

}  // namespace eclipses
