// tolm_math: angle arithmetic in degrees for the astronomical library.
//
// Eleven pure functions on extended values. Each is one or two extended operations
// in a fixed order: that order is part of the definition, since it fixes the last
// bits of every position computed from them. Angles are in degrees unless a routine
// says radians.
#pragma once

#include "rtl/extended.h"

namespace tolm_math {

LUNACAL_VARIANT_BEGIN

using rtl::Extended;

// pi to extended precision, 3.14159265358979323851 (the x87 constant fldpi).
inline constexpr Extended Pi = 3.14159265358979323846264338327950288L;

// x degrees in radians: x / 180 first, then times pi, so that 180 becomes exactly pi.
Extended DegreesToRadians(Extended x);
// x radians in degrees: x * 180 first, then / pi, so that pi becomes exactly 180.
Extended RadiansToDegrees(Extended x);

// The run-time's tangent, two-argument arc tangent (y first; -pi..pi) and arc sine
// (-pi/2..pi/2, EInvalidOp outside -1..1), in radians, unchanged.
Extended TanRad(Extended x);
Extended ArcTangent2(Extended y, Extended x);
Extended ArcSine(Extended x);

// Sine, cosine and tangent of an angle in degrees: reduced with Normalize360 first,
// converted to radians second, so that angles differing by whole turns agree exactly.
Extended SinDeg(Extended a);
Extended CosDeg(Extended a);
Extended TanDeg(Extended a);

// Angle of the point (x, y) in degrees, -180..180, not reduced; y first.
Extended ArcTan2Deg(Extended y, Extended x);
// Arc sine in degrees, -90..90; EInvalidOp outside -1..1.
Extended ArcSinDeg(Extended x);

// a reduced to 0..360 by subtracting n * 360, n = a / 360 rounded to the nearest
// integer (ties to even), and adding 360 once if the remainder is negative. The result
// is exactly 360 for a remainder in [-2^-56, 0), where 360 + r rounds back to 360; -0
// stays -0. Raises EInvalidOp for a NaN, an infinity, or an angle whose quotient by
// 360, or that quotient times 360, does not fit in a signed 64-bit integer.
Extended Normalize360(Extended a);

LUNACAL_VARIANT_END

}  // namespace tolm_math
