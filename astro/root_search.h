// root_search: the bracketed root of a function of time, the search under the Moon's
// and the Sun's rises, sets, transits and twilights.
// Reference: M. Dowell, P. Jarratt, "A modified regula falsi method for computing the
// root of an equation", BIT 11, 168-174 (1971) (the Illinois method); W. H. Press et
// al., Numerical Recipes, 3rd ed. (2007), section 9.2.
#pragma once

#include <cmath>

#include "rtl/extended.h"

namespace root_search {

// The contract:
//   bracket    a < b with f(a) = fa and f(b) = fb of opposite signs, in the sense
//              fa <= 0 < fb or fa > 0 >= fb (a zero counts with the negative side);
//   method     false position, the value kept at the end that stays twice in a row
//              halved (Illinois), so that it converges superlinearly and never leaves
//              the bracket (a step that would is a bisection);
//   tolerance  it stops once the bracket is no wider than Tolerance and returns its
//              middle, within Tolerance / 2 of the root; with StopOnStep also once two
//              successive iterates are within Tolerance / 8 (then the later one, whose
//              error is far below that, the iterates converging superlinearly);
//   failure    none is signalled: after 100 steps the middle of the bracket is
//              returned. A bracket without a change of sign is the caller's error; the
//              result then lies in [a, b] and means nothing.
// f is called only inside (a, b).
template <typename F>
rtl::Extended Illinois(const F& f, rtl::Extended a, rtl::Extended fa, rtl::Extended b, rtl::Extended fb,
                       rtl::Extended Tolerance, bool StopOnStep = false)
{
    int Side = 0;
    rtl::Extended Previous = a;
    for (int Iteration = 0; Iteration < 100 && b - a > Tolerance; ++Iteration) {
        rtl::Extended c = (a * fb - b * fa) / (fb - fa);
        if (!(c > a && c < b))
            c = (a + b) / 2;
        if (StopOnStep) {
            if (Iteration > 0 && std::fabs(c - Previous) < Tolerance / 8)
                return c;
            Previous = c;
        }
        const rtl::Extended fc = f(c);
        if ((fc > 0) == (fb > 0)) {
            b = c;
            fb = fc;
            if (Side == -1)
                fa /= 2;
            Side = -1;
        } else {
            a = c;
            fa = fc;
            if (Side == 1)
                fb /= 2;
            Side = 1;
        }
    }
    return (a + b) / 2;
}

}  // namespace root_search
