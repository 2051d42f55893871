// The VSOP87 version D series of the Earth: heliocentric ecliptic longitude L, latitude B
// and radius vector R, referred to the mean dynamical ecliptic and equinox of date.
// Reference: P. Bretagnon, G. Francou, Planetary theories in rectangular and spherical
// variables: VSOP87 solutions, Astron. Astrophys. 202, 309 (1988); the published file
// VSOP87D.ear (CDS catalogue VI/81), complete: 17 series, 2425 terms.
//
// The tables are generated at build time by tools/generate_tables.cmake from
// astro/data/vsop87d_earth.tsv, in the published order. They are plain data with no
// trigonometry in them, so they live outside the variant namespaces: every build of the
// numeric code shares the one copy.
#pragma once

#include <cstdint>

#include "rtl/extended.h"

namespace vsop {

// One term of a series; it contributes A cos(B + C tau), tau in Julian millennia from
// J2000.0 (2000-01-01 12:00 TT).
struct TVSOPTerm {
    rtl::Extended A;  // amplitude: 10^-8 radian (longitude, latitude) or 10^-8 AU (radius),
                      // the published amplitude times 10^8
    rtl::Extended B;  // phase, radians
    rtl::Extended C;  // frequency, radians per Julian millennium
};

// The terms of one coordinate for one power of tau, in the published order.
struct TVSOPSeries {
    const TVSOPTerm* Terms;  // Count terms; null when the theory has no such series
    std::int32_t Count;
};

// The powers of tau of the series, 0..5.
inline constexpr std::int32_t VSOPPowers = 6;

// The Earth's series, indexed by the power of tau. Counts: longitude 559 341 142 22 11 5,
// latitude 184 99 49 11 5 and none of power 5, radius 526 292 139 27 10 3.
extern const TVSOPSeries EarthLongitude[VSOPPowers];
extern const TVSOPSeries EarthLatitude[VSOPPowers];
extern const TVSOPSeries EarthRadius[VSOPPowers];

}  // namespace vsop
