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

// A term stored in a form faster to load than three 80-bit values: each of A, B and C
// as the double nearest to it and the remainder as a float, whose sum in extended
// precision is the extended value exactly. The remainder has at most 11 significant
// bits (the 64-bit significand less the double's 53), so a float holds it; the
// generated tables check every term at compile time (JoinsExactly).
struct TVSOPSplitTerm {
    double A, B, C;
    float a, b, c;  // the remainders: A + a, B + b, C + c in extended are the term's values
};

struct TVSOPSplitSeries {
    const TVSOPSplitTerm* Terms;  // Count terms; null when the theory has no such series
    std::int32_t Count;
};

constexpr TVSOPSplitTerm SplitTerm(const TVSOPTerm& Term)
{
    const double A = static_cast<double>(Term.A), B = static_cast<double>(Term.B), C = static_cast<double>(Term.C);
    return {A, B, C, static_cast<float>(Term.A - A), static_cast<float>(Term.B - B), static_cast<float>(Term.C - C)};
}

constexpr bool JoinsExactly(const TVSOPSplitTerm& Split, const TVSOPTerm& Term)
{
    return static_cast<rtl::Extended>(Split.A) + Split.a == Term.A &&
           static_cast<rtl::Extended>(Split.B) + Split.b == Term.B &&
           static_cast<rtl::Extended>(Split.C) + Split.c == Term.C;
}

// The Earth's series, indexed by the power of tau. Counts: longitude 559 341 142 22 11 5,
// latitude 184 99 49 11 5 and none of power 5, radius 526 292 139 27 10 3.
extern const TVSOPSeries EarthLongitude[VSOPPowers];
extern const TVSOPSeries EarthLatitude[VSOPPowers];
extern const TVSOPSeries EarthRadius[VSOPPowers];

// The same series, term for term, in the split form.
extern const TVSOPSplitSeries EarthLongitudeSplit[VSOPPowers];
extern const TVSOPSplitSeries EarthLatitudeSplit[VSOPPowers];
extern const TVSOPSplitSeries EarthRadiusSplit[VSOPPowers];

}  // namespace vsop
