// The run-time library's extended-precision (80-bit) mathematics.
//
// Extended is the x87 format with a 64-bit significand; everything the astronomical
// library computes is in it, and the order of operations of each routine fixes the
// last bits of its results. The build refuses a platform or a mode that would
// compute other values.
//
// Sin and Cos are the x87 instructions fsin and fcos, as on the platform the program
// was first written for: one MoonAge makes about 2522 of them (the full positions of
// the Sun and the Moon about 2767), and on our build machine (a virtual 2.6 GHz Xeon)
// fcos takes about 34 ns against about 84 ns for glibc's cosl (elsewhere up to
// 200 ns). The instructions reduce the argument with a 66-bit approximation of pi, so they differ from glibc's correctly reduced
// sinl/cosl by about 2e-21 |x| (1.3e-17 at |x| = 1e4); they leave the argument
// unreduced for |x| >= 2^63, and from 2^62 on we hand the call to glibc.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "rtl/sysutils.h"
#include "rtl/variant.h"

static_assert(std::numeric_limits<long double>::digits == 64,
              "Lunacal computes in the 80-bit x87 extended format: long double must have a "
              "64-bit significand (GCC or Clang on x86 or x86-64)");
#if defined(__FAST_MATH__)
#error "Lunacal must not be built with -ffast-math: its results depend on the order of operations"
#endif
#if !defined(__i386__) && !defined(__x86_64__)
#error "Lunacal's extended sine and cosine are the x87 instructions: build for x86 or x86-64"
#endif

namespace rtl {

using Extended = long double;

LUNACAL_VARIANT_BEGIN

namespace x87 {

// Below this magnitude fsin and fcos reduce their argument themselves.
inline constexpr Extended ReductionLimit = 0x1p62L;

inline Extended Sin(Extended x)
{
    Extended r;
    asm("fsin" : "=t"(r) : "0"(x));
    return r;
}

inline Extended Cos(Extended x)
{
    Extended r;
    asm("fcos" : "=t"(r) : "0"(x));
    return r;
}

}  // namespace x87

// Sine and cosine of x in radians, extended.
inline Extended Sin(Extended x)
{
#if defined(LUNACAL_GLIBC_TRIG)
    return sinl(x);
#else
    return std::fabs(x) < x87::ReductionLimit ? x87::Sin(x) : sinl(x);
#endif
}

inline Extended Cos(Extended x)
{
#if defined(LUNACAL_GLIBC_TRIG)
    return cosl(x);
#else
    return std::fabs(x) < x87::ReductionLimit ? x87::Cos(x) : cosl(x);
#endif
}

// Tangent of x in radians.
inline Extended Tan(Extended x)
{
    return tanl(x);
}

// Angle of the point (x, y) in radians, -pi..pi; the ordinate comes first.
inline Extended ArcTan2(Extended y, Extended x)
{
    return atan2l(y, x);
}

// Arc sine in radians, -pi/2..pi/2. Raises EInvalidOp outside -1..1 and for a NaN,
// where the processor would signal the invalid operation.
inline Extended ArcSin(Extended x)
{
    if (!(x >= -1.0L && x <= 1.0L))
        throw EInvalidOp();
    return asinl(x);
}

// x rounded to the nearest signed 64-bit integer, ties to even (the default rounding
// mode). Raises EInvalidOp for a NaN, an infinity, or a value that does not fit.
inline std::int64_t RoundToInt64(Extended x)
{
    if (!(x >= -0x1p63L && x < 0x1p63L))
        throw EInvalidOp();
    return llrintl(x);
}

LUNACAL_VARIANT_END

}  // namespace rtl
