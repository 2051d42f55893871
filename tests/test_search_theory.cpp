// The searches' double-precision theory against the full extended one: the Moon and the
// nutation by rounding alone, the Sun within the bound its truncation states
// (astro/search_theory.h), over 1900-2100 and over the years 1-9999 (4000 instants of
// each, against the 20,000 the header's figures were measured on).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "astro/moon.h"
#include "astro/search_theory.h"
#include "rtl/sysutils.h"

namespace {

using rtl::TDateTime;

// The largest difference of each field over Count instants spread evenly over
// From..To (an irrational step, so that no period of the theory lines up with it).
struct TDifferences {
    long double MoonLongitude = 0, MoonLatitude = 0, MoonDistance = 0, MoonEquatorial = 0;
    long double SunLongitude = 0, SunLatitude = 0, SunDistance = 0, SunEquatorial = 0;
    long double Age = 0, DeltaPsi = 0, Epsilon = 0;
};

long double Turn(long double a)  // an angle's difference brought into -180..180
{
    return std::remainder(a, 360.0L);
}

void Max(long double& Worst, long double v)
{
    Worst = std::max(Worst, std::fabs(v));
}

// The four fields of a position against the full theory's: longitude, latitude,
// distance, and right ascension with declination.
void Compare(const moon::TCelestialPosition& Fast, const moon::TCelestialPosition& Full, long double& Longitude,
             long double& Latitude, long double& Distance, long double& Equatorial)
{
    Max(Longitude, Turn(Fast.Longitude - Full.Longitude));
    Max(Latitude, Fast.Latitude - Full.Latitude);
    Max(Distance, Fast.Distance - Full.Distance);
    Max(Equatorial, Turn(Fast.RightAscension - Full.RightAscension));
    Max(Equatorial, Fast.Declination - Full.Declination);
}

TDifferences Measure(TDateTime From, TDateTime To, int Count)
{
    TDifferences D;
    for (int i = 0; i < Count; ++i) {
        const TDateTime t = From + (To - From) * std::fmod(i * 0.6180339887498949, 1.0);
        moon::TCelestialPosition Full{}, Fast{};
        moon::MoonPosition(t, Full);
        search_theory::MoonPosition(t, Fast);
        Compare(Fast, Full, D.MoonLongitude, D.MoonLatitude, D.MoonDistance, D.MoonEquatorial);
        Max(D.MoonDistance, search_theory::MoonDistance(t) - Full.Distance);
        moon::SunPosition(t, Full);
        search_theory::SunPosition(t, Fast);
        Compare(Fast, Full, D.SunLongitude, D.SunLatitude, D.SunDistance, D.SunEquatorial);
        const long double Age = search_theory::MoonAge(t) - moon::MoonAge(t);
        Max(D.Age, std::remainder(Age, static_cast<long double>(moon::SynodicMonth)));
        long double Psi, Eps, FastPsi, FastEps;
        moon::Nutation(t, Psi, Eps);
        search_theory::Nutation(t, FastPsi, FastEps);
        Max(D.DeltaPsi, FastPsi - Psi);
        Max(D.Epsilon, FastEps - Eps);
    }
    std::printf("Moon %.2Le deg %.2Le deg %.2Le km %.2Le deg; Sun %.4Lf\" %.4Lf\" %.2Le km %.4Lf\"; age %.2Le d;"
                " nutation %.2Le deg %.2Le deg\n",
                D.MoonLongitude, D.MoonLatitude, D.MoonDistance, D.MoonEquatorial, D.SunLongitude * 3600,
                D.SunLatitude * 3600, D.SunDistance, D.SunEquatorial * 3600, D.Age, D.DeltaPsi, D.Epsilon);
    return D;
}

// The Moon's elongation moves 0.51" a second: the Sun's bound in longitude is what a
// phase may move.
void ExpectWithinBounds(const TDifferences& D, long double MoonDegrees, long double SunArcseconds)
{
    EXPECT_LT(D.MoonLongitude, MoonDegrees);
    EXPECT_LT(D.MoonLatitude, MoonDegrees);
    EXPECT_LT(D.MoonDistance, MoonDegrees * 1000);  // km: 1e-9 degree at the Moon is 7e-6 km
    EXPECT_LT(D.MoonEquatorial, MoonDegrees);
    EXPECT_LT(D.DeltaPsi, 1e-11L);
    EXPECT_LT(D.Epsilon, 1e-11L);
    EXPECT_LT(D.SunLongitude * 3600, SunArcseconds);
    EXPECT_LT(D.SunEquatorial * 3600, SunArcseconds);
    EXPECT_LT(D.SunLatitude * 3600, SunArcseconds);
    EXPECT_LT(D.SunDistance, 20.0L);  // km: 1.3e-7 AU
    // The age in days as the elongation in arcseconds, then as the seconds it takes.
    EXPECT_LT(D.Age / moon::SynodicMonth * 360 * 3600 / 0.51L, SunArcseconds / 0.51L * 1.1L);
}

TEST(SearchTheory, TheMoonByRoundingAloneTheSunWithinItsTruncationOver1900To2100)
{
    ExpectWithinBounds(Measure(rtl::EncodeDate(1900, 1, 1), rtl::EncodeDate(2100, 12, 31), 4000), 1e-9L, 0.002L);
}

TEST(SearchTheory, TheSameOverTheYears1To9999)
{
    ExpectWithinBounds(Measure(rtl::EncodeDate(1, 1, 1) - 1, rtl::EncodeDate(9999, 12, 31) + 5, 4000), 3e-8L, 0.0025L);
}

TEST(SearchTheory, AnInstantNotFiniteIsAnError)
{
    moon::TCelestialPosition Position{};
    EXPECT_THROW(search_theory::MoonPosition(NAN, Position), rtl::EInvalidOp);
    EXPECT_THROW(search_theory::SunPosition(INFINITY, Position), rtl::EInvalidOp);
    EXPECT_THROW(search_theory::MoonAge(NAN), rtl::EInvalidOp);
}

}  // namespace
