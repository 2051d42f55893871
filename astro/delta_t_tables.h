// The spline of Delta T = TT - UT1 of F. R. Stephenson, L. V. Morrison and
// C. Y. Hohenkerk, "Measurement of the Earth's rotation: 720 BC to AD 2015",
// Proc. R. Soc. A 472: 20160404 (2016), with its addendum 2020, generated at build
// time by tools/generate_tables.cmake from astro/data/delta_t_spline.tsv.
#pragma once

#include <cstdint>
#include <span>

#include "rtl/extended.h"

namespace timescale {

// One cubic segment: for a decimal year y with Begin <= y < End,
// t = (y - Begin) / (End - Begin) and Delta T = A[0] + t (A[1] + t (A[2] + t A[3])) s.
struct TDeltaTSegment {
    std::int32_t Begin, End;
    rtl::Extended A[4];
};

// The segments in order, each beginning where the one before ends.
extern const std::span<const TDeltaTSegment> DeltaTSegments;

}  // namespace timescale
