// The x87 sine and cosine against glibc's sinl and cosl: they differ in the last bits
// (the x87 reduces with a 66-bit pi), and that must change no age as printed with 9
// decimals and no picture of any page.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "astro/phases.h"
#include "trig_switch.h"

namespace {

std::string Printed(long double Age)
{
    char Text[32];
    std::snprintf(Text, sizeof Text, "%.9Lf", Age);
    return Text;
}

// One month of every year from 1900 to 2100, running through January to December,
// checked in three groups so that the test runner can spread them.
void CompareMonths(int FirstYear, int LastYear)
{
    long double Largest = 0;
    for (int Year = FirstYear; Year <= LastYear; ++Year) {
        const auto y = static_cast<std::uint16_t>(Year);
        const auto m = static_cast<std::uint16_t>(Year % 12 + 1);
        const std::vector<phases::TDayPicture> X87 = phases::MonthPictures(y, m);
        const std::vector<TDayResult> Glibc = GlibcMonthPictures(y, m);
        ASSERT_EQ(X87.size(), Glibc.size());
        for (std::size_t i = 0; i < X87.size(); ++i) {
            EXPECT_EQ(Printed(X87[i].Age), Printed(Glibc[i].Age)) << Year << "-" << m << "-" << i + 1;
            EXPECT_EQ(X87[i].Picture, Glibc[i].Picture) << Year << "-" << m << "-" << i + 1;
            Largest = std::fmax(Largest, std::fabs(X87[i].Age - Glibc[i].Age));
        }
    }
    std::printf("largest difference of an age in %d..%d: %.3Le days\n", FirstYear, LastYear, Largest);
}

}  // namespace

TEST(TrigSwitch, SameAgesAndPictures1900To1966)
{
    CompareMonths(1900, 1966);
}

TEST(TrigSwitch, SameAgesAndPictures1967To2033)
{
    CompareMonths(1967, 2033);
}

TEST(TrigSwitch, SameAgesAndPictures2034To2100)
{
    CompareMonths(2034, 2100);
}
