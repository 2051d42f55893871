// Angle arithmetic in degrees: the exact results its order of operations promises.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "astro/tolm_math.h"

using namespace tolm_math;

namespace {

long double X87Pi()
{
    long double Pi;
    asm("fldpi" : "=t"(Pi));
    return Pi;
}

// All 80 bits alike: the sign of a zero and the last bit of the significand count.
bool SameBits(long double a, long double b)
{
    return std::memcmp(&a, &b, 10) == 0;
}

constexpr long double Inf = std::numeric_limits<long double>::infinity();
constexpr long double NaN = std::numeric_limits<long double>::quiet_NaN();

}  // namespace

TEST(TolmMath, PiIsTheProcessorsConstantAndTheConversionsAreExactAtHalfATurn)
{
    EXPECT_EQ(Pi, X87Pi());
    EXPECT_EQ(DegreesToRadians(180), Pi);
    EXPECT_EQ(RadiansToDegrees(Pi), 180);
    EXPECT_EQ(DegreesToRadians(90), (90.0L / 180.0L) * Pi);  // divided first
    EXPECT_EQ(RadiansToDegrees(1), 180.0L / Pi);             // multiplied first

    // Degrees are divided by 180 first, then multiplied by pi; at these arguments the
    // other order, (x * pi) / 180, ends one unit of the last place away.
    for (const long double x : {7.0L, 11.0L, 22.0L, 27.0L, -7.0L, 123.456L}) {
        ASSERT_FALSE(SameBits((x / 180.0L) * Pi, (x * Pi) / 180.0L)) << "the two orders agree at " << static_cast<double>(x);
        EXPECT_TRUE(SameBits(DegreesToRadians(x), (x / 180.0L) * Pi)) << static_cast<double>(x);
    }
}

struct NormalizeCase {
    long double In, Out;
};

TEST(TolmMath, Normalize360ReducesIntoOneTurn)
{
    for (const NormalizeCase c : {NormalizeCase{-30, 330}, {360, 0}, {-360, 0}, {720, 0}, {0, 0},
                                  {180, 180}, {-180, 180}, {540, 180}, {-540, 180}, {900, 180},
                                  {1000000, 280}, {359.9L, 359.9L}, {-1e-20L, 360}, {-0x1p-56L, 360},
                                  {-0x1p-55L, 360 - 0x1p-55L}, {1e18L, 1e18L - 360.0L * 2777777777777777LL}})
        EXPECT_EQ(Normalize360(c.In), c.Out) << static_cast<double>(c.In);
    EXPECT_TRUE(std::signbit(Normalize360(-0.0L)));
    EXPECT_EQ(Normalize360(-0.0L), 0);
}

TEST(TolmMath, Normalize360RaisesInvalidOperationOutsideItsDomain)
{
    // From 360 * 2^63 degrees on the quotient does not fit; from about 2^63 + 180
    // degrees on the product n * 360 does not.
    for (long double a : {NaN, Inf, -Inf, 360.0L * 0x1p63L, -360.0L * 0x1p64L, 0x1p63L + 256, -0x1p63L - 256})
        EXPECT_THROW(Normalize360(a), rtl::EInvalidOp) << static_cast<double>(a);
    const long double Largest = 360.0L * static_cast<long double>(INT64_MAX / 360);
    EXPECT_EQ(Normalize360(Largest), 0);
    EXPECT_EQ(Normalize360(0x1p63L), 8);  // n * 360 = 2^63 - 8 still fits
    EXPECT_THROW(SinDeg(NaN), rtl::EInvalidOp);
    EXPECT_THROW(CosDeg(Inf), rtl::EInvalidOp);
    EXPECT_THROW(TanDeg(-Inf), rtl::EInvalidOp);
}

TEST(TolmMath, WholeTurnsGiveIdenticalResults)
{
    EXPECT_EQ(SinDeg(390), SinDeg(30));
    EXPECT_EQ(CosDeg(-60), CosDeg(300));
    EXPECT_EQ(TanDeg(-315), TanDeg(45));
    EXPECT_EQ(SinDeg(30), rtl::Sin(DegreesToRadians(30)));
    EXPECT_NEAR(SinDeg(30), 0.5L, 1e-18L);
    EXPECT_NEAR(CosDeg(60), 0.5L, 1e-18L);
    EXPECT_NEAR(TanDeg(45), 1.0L, 1e-18L);
}

TEST(TolmMath, TwoArgumentArcTangentTakesTheOrdinateFirst)
{
    constexpr long double Tolerance = 1e-16L;
    EXPECT_NEAR(ArcTan2Deg(1, -1), 135, Tolerance);
    EXPECT_NEAR(ArcTan2Deg(-1, -1), -135, Tolerance);
    EXPECT_EQ(ArcTan2Deg(0, -1), 180);
    EXPECT_EQ(ArcTan2Deg(1, 0), 90);
    EXPECT_EQ(ArcTangent2(0, -1), Pi);
}

TEST(TolmMath, ArcSineInDegrees)
{
    EXPECT_EQ(ArcSinDeg(1), 90);
    EXPECT_NEAR(ArcSinDeg(-0.5L), -30, 1e-16L);
    EXPECT_THROW(ArcSinDeg(1.0L + 0x1p-63L), rtl::EInvalidOp);
    EXPECT_THROW(ArcSine(NaN), rtl::EInvalidOp);
    EXPECT_THROW(ArcSinDeg(-2), rtl::EInvalidOp);
}
