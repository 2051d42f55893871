// golden_section: the minimum of a function of one variable by golden sections, the
// search the Moon's apsides, rise and set extremes and eclipses share.
// Reference: W. H. Press et al., Numerical Recipes, 3rd ed. (2007), section 10.2.
#pragma once

#include "rtl/extended.h"

namespace golden_section {

// The minimum of f on a..b, f unimodal there: the middle of the last bracket once it
// is no wider than Tolerance. Each step keeps the inner point of the smaller value and
// evaluates f once.
template <typename F>
rtl::Extended Minimum(const F& f, rtl::Extended a, rtl::Extended b, rtl::Extended Tolerance)
{
    constexpr rtl::Extended InverseGolden = 0.6180339887498948482L;  // (sqrt(5) - 1) / 2
    rtl::Extended c = b - InverseGolden * (b - a), d = a + InverseGolden * (b - a);
    rtl::Extended fc = f(c), fd = f(d);
    while (b - a > Tolerance) {
        if (fc < fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - InverseGolden * (b - a);
            fc = f(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + InverseGolden * (b - a);
            fd = f(d);
        }
    }
    return (a + b) / 2;
}

}  // namespace golden_section
