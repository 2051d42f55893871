// The periodic terms of the Moon's longitude, distance and latitude from the
// ELP-2000/82 lunar theory, truncated as in J. Meeus, Astronomical Algorithms, 2nd ed.
// (1998), ch. 47, Tables 47.A and 47.B.
//
// The tables are generated at build time by tools/generate_tables.cmake from
// astro/data/moon_terms_lr.tsv and astro/data/moon_terms_b.tsv, in the published row
// order. They are plain data with no trigonometry in them, so they live outside the
// variant namespaces: every build of the numeric code shares the one copy.
#pragma once

#include <cstddef>
#include <cstdint>

namespace moon {

// The multipliers of one term's argument, which is the combination
// D * D + M * M + Mp * M' + F * F of the Moon's mean elongation D, the Sun's mean
// anomaly M, the Moon's mean anomaly M' and the Moon's argument of latitude F
// (Meeus 47.2-47.5), all in degrees.
struct TMoonArguments {
    std::int8_t D, M, Mp, F;
};

// Rows in each of the two tables.
inline constexpr std::size_t MoonTermCount = 60;

// Table 47.A: the arguments of the terms of longitude and distance, and their
// coefficients: sigma l in units of 0.000001 degree (sine terms), sigma r in units of
// 0.001 km (cosine terms). Rows whose argument contains M are to be multiplied by E,
// those with 2M by E^2, as the book describes.
extern const TMoonArguments MoonArgumentsLR[MoonTermCount];
extern const std::int32_t MoonSigmaL[MoonTermCount];
extern const std::int32_t MoonSigmaR[MoonTermCount];

// Table 47.B: the arguments of the terms of latitude, and their coefficients sigma b in
// units of 0.000001 degree (sine terms).
extern const TMoonArguments MoonArgumentsB[MoonTermCount];
extern const std::int32_t MoonSigmaB[MoonTermCount];

}  // namespace moon
