#include "astro/tolm_math.h"

#include <cstdint>
#include <limits>

namespace tolm_math {

LUNACAL_VARIANT_BEGIN

Extended DegreesToRadians(Extended x)
{
    return (x / 180.0L) * Pi;
}

Extended RadiansToDegrees(Extended x)
{
    return (x * 180.0L) / Pi;
}

Extended TanRad(Extended x)
{
    return rtl::Tan(x);
}

Extended ArcTangent2(Extended y, Extended x)
{
    return rtl::ArcTan2(y, x);
}

Extended ArcSine(Extended x)
{
    return rtl::ArcSin(x);
}

Extended SinDeg(Extended a)
{
    return rtl::Sin(DegreesToRadians(Normalize360(a)));
}

Extended CosDeg(Extended a)
{
    return rtl::Cos(DegreesToRadians(Normalize360(a)));
}

Extended TanDeg(Extended a)
{
    return TanRad(DegreesToRadians(Normalize360(a)));
}

Extended ArcTan2Deg(Extended y, Extended x)
{
    return RadiansToDegrees(ArcTangent2(y, x));
}

Extended ArcSinDeg(Extended x)
{
    return RadiansToDegrees(ArcSine(x));
}

Extended Normalize360(Extended a)
{
    // The whole turns, as a 64-bit integer product: exact, unlike a floating-point one.
    constexpr std::int64_t Turn = 360;
    constexpr std::int64_t MaxTurns = std::numeric_limits<std::int64_t>::max() / Turn;
    const std::int64_t n = rtl::RoundToInt64(a / 360.0L);
    if (n > MaxTurns || n < -MaxTurns)
        throw rtl::EInvalidOp();
    Extended r = a - static_cast<Extended>(n * Turn);
    while (r < 0)
        r += 360.0L;
    return r;
}

LUNACAL_VARIANT_END

}  // namespace tolm_math
