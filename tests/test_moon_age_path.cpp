// MoonAge forms only what feeds the apparent longitudes of the Sun and the Moon; it
// must return the very bits of the age taken from the full positions, in the x87 build
// and in the glibc build alike, at any instant, and fail where the full path fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

#include "astro/moon.h"
#include "astro/vsop.h"
#include "moon_age_path.h"

namespace {

using rtl::Extended;
using rtl::TDateTime;

bool SameBits(long double a, long double b)
{
    return std::memcmp(&a, &b, 10) == 0;  // the 80 bits, not the padding
}

std::string Hex(long double x)
{
    char Text[48];
    std::snprintf(Text, sizeof Text, "%La", x);
    return Text;
}

// Noons from 0001-01-01 to 9999-12-31 every Step days (911 is a prime, so that the
// noons fall on every day of the week, month and lunation: 4009 of them); with Present,
// every noon of 2024 and 2025 besides.
std::vector<double> Noons(int Step, bool Present)
{
    std::vector<double> Instants;
    for (TDateTime Day = rtl::EncodeDate(1, 1, 1); Day <= rtl::EncodeDate(9999, 12, 31); Day += Step)
        Instants.push_back(Day + 0.5);
    for (TDateTime Day = rtl::EncodeDate(2024, 1, 1); Present && Day < rtl::EncodeDate(2026, 1, 1); Day += 1)
        Instants.push_back(Day + 0.5);
    return Instants;
}

}  // namespace

TEST(MoonAgePath, SameBitsAsTheFullPathAtNoonsOfYears1To9999)
{
    const std::vector<double> Instants = Noons(911, true);
    ASSERT_GT(Instants.size(), 4000u);
    int Differing = 0;
    for (const double Instant : Instants) {
        const Extended Age = moon::MoonAge(Instant), Full = moon::detail::MoonAgeFullPath(Instant);
        if (!SameBits(Age, Full) && ++Differing <= 10)
            ADD_FAILURE() << "at " << Instant << ": " << Hex(Age) << " against " << Hex(Full);
    }
    EXPECT_EQ(Differing, 0);
}

TEST(MoonAgePath, SameBitsAsTheFullPathInTheGlibcBuild)
{
    // glibc's sinl and cosl are slower: every other noon, 2005 of them.
    const std::vector<double> Instants = Noons(2 * 911, false);
    const std::vector<TAgePair> Pairs = GlibcAgePairs(Instants);
    ASSERT_EQ(Pairs.size(), Instants.size());
    int Differing = 0;
    for (std::size_t i = 0; i < Pairs.size(); ++i)
        if (!SameBits(Pairs[i].Age, Pairs[i].FullPath) && ++Differing <= 10)
            ADD_FAILURE() << "at " << Instants[i] << ": " << Hex(Pairs[i].Age) << " against "
                          << Hex(Pairs[i].FullPath);
    EXPECT_EQ(Differing, 0);
}

// The Earth's longitude and radius of the short path against EarthCoordinates: where
// an age differed, this says whether the Sun's part is at fault.
TEST(MoonAgePath, EarthLongitudeAndRadiusAsEarthCoordinates)
{
    for (TDateTime Day = rtl::EncodeDate(1, 1, 1); Day <= rtl::EncodeDate(9999, 12, 31); Day += 9973.25) {
        Extended L, B, R, ShortL, ShortR;
        vsop::EarthCoordinates(Day, L, B, R);
        vsop::detail::EarthLongitudeRadius(Day, ShortL, ShortR);
        EXPECT_TRUE(SameBits(ShortL, L)) << Day << ": " << Hex(ShortL) << " against " << Hex(L);
        EXPECT_TRUE(SameBits(ShortR, R)) << Day << ": " << Hex(ShortR) << " against " << Hex(R);
    }
}

// Far outside the calendar the series mean nothing, but both paths must still agree:
// the same bits where the full path gives an age, the same error where it raises one.
TEST(MoonAgePath, AgreesWithTheFullPathOutsideTheCalendar)
{
    struct Case {
        const char* Name;
        double Instant;
    };
    const Case Cases[] = {
        {"100000 years before", -36524250.0},
        {"a million years after", 365242500.0},
        {"beyond the reach of Normalize360", 1e20},
        {"NaN", std::numeric_limits<double>::quiet_NaN()},
        {"infinity", std::numeric_limits<double>::infinity()},
        {"minus infinity", -std::numeric_limits<double>::infinity()},
    };
    for (const Case& c : Cases) {
        std::string Full, Short;
        Extended FullAge = 0, ShortAge = 0;
        try {
            FullAge = moon::detail::MoonAgeFullPath(c.Instant);
        } catch (const std::exception& e) {
            Full = typeid(e).name();
        }
        try {
            ShortAge = moon::MoonAge(c.Instant);
        } catch (const std::exception& e) {
            Short = typeid(e).name();
        }
        EXPECT_EQ(Short, Full) << c.Name;
        EXPECT_TRUE(SameBits(ShortAge, FullAge)) << c.Name << ": " << Hex(ShortAge) << " against " << Hex(FullAge);
    }
}
