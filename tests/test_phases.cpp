// The phase picture of each day: the index of an age, and the pictures of whole months
// with the new-moon repeat rule.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "astro/moon.h"
#include "astro/phases.h"
#include "known_months.h"

using namespace phases;

TEST(PhaseIndex, FactorIsTheExtendedValueNearestTo28Over29_530589)
{
    // K = N / 2^64 with N the nearest integer to 28 * 2^64 / 29.530589, that is
    // |N * 29530589 - 28000000 * 2^64| below 29530589 / 2.
    constexpr unsigned __int128 N = 17490637726997840959ULL;
    constexpr unsigned __int128 Numerator = static_cast<unsigned __int128>(28000000) << 64;
    constexpr unsigned __int128 Product = N * 29530589;
    constexpr unsigned __int128 Error = Product > Numerator ? Product - Numerator : Numerator - Product;
    static_assert(2 * Error < 29530589);
    EXPECT_EQ(K, static_cast<long double>(17490637726997840959ULL) / 0x1p64L);
    int Exponent = 0;
    const long double Significand = std::frexp(K, &Exponent);
    EXPECT_EQ(Exponent, 0);  // biased 3FFE
    EXPECT_EQ(static_cast<unsigned long long>(std::ldexp(Significand, 64)), 0xF2BB3A57E4C0843FULL);
    // The quotient of the two decimals, though the divisor is rounded first, lands on
    // the same value.
    EXPECT_EQ(K, 28.0L / 29.530589L);
}

struct IndexCase {
    const char* Name;
    long double Age;
    int Index;
};

TEST(PhaseIndex, TruncatesTheScaledAgeIntoTheSheet)
{
    const IndexCase Cases[] = {
        {"new moon", 0, 0},
        {"just before picture 1", 1.0L / K - 1e-12L, 0},
        {"picture 1", 1.0L / K + 1e-12L, 1},
        {"first quarter", 7.4L, 7},
        {"full moon", moon::SynodicMonth / 2, 14},
        {"last day", moon::SynodicMonth - 0.01L, 27},
        {"a whole synodic month is 28, shown as 0", moon::SynodicMonth, 0},
        // Ages outside MoonAge's range are folded back once.
        {"a little below 0 truncates to 0", -0.5L, 0},
        {"below 0", -1.1L, 27},
        {"above a month", 31, 1},
    };
    for (const IndexCase& c : Cases)
        EXPECT_EQ(PhaseIndex(c.Age), c.Index) << c.Name;
}

struct MonthCase {
    const char* Name;
    std::uint16_t Year, Month;
    std::size_t Length;
};

TEST(MonthPictures, WholeMonths)
{
    const MonthCase Cases[] = {
        {"November 2017", 2017, 11, 30},
        {"March 2017", 2017, 3, 31},
        {"February 2016, a leap year", 2016, 2, 29},
        {"December 9999", 9999, 12, 31},
    };
    for (const MonthCase& c : Cases) {
        const std::vector<TDayPicture> Days = MonthPictures(c.Year, c.Month);
        ASSERT_EQ(Days.size(), c.Length) << c.Name;
        for (std::size_t i = 0; i < Days.size(); ++i) {
            const TDayPicture& Day = Days[i];
            EXPECT_EQ(Day.Day, i + 1) << c.Name;
            EXPECT_EQ(Day.Noon, rtl::EncodeDate(c.Year, c.Month, Day.Day) + 0.5) << c.Name;
            EXPECT_EQ(Day.Age, moon::MoonAge(Day.Noon)) << c.Name;
            EXPECT_GE(Day.Picture, 0) << c.Name;
            EXPECT_LE(Day.Picture, 27) << c.Name;
        }
    }
}

TEST(MonthPictures, TheKnownMonths)
{
    for (const KnownMonth& Known : KnownMonths()) {
        SCOPED_TRACE(Known.Name);
        const std::vector<TDayPicture> Days = MonthPictures(Known.Year, Known.Month);
        ASSERT_GE(Days.size(), Known.FirstDay - 1 + Known.Pictures.size());
        for (std::size_t i = 0; i < Known.Pictures.size(); ++i)
            EXPECT_EQ(Days[Known.FirstDay - 1 + i].Picture, Known.Pictures[i]) << "day " << Known.FirstDay + i;
    }
}

TEST(MonthPictures, NewMoonRepeatRule)
{
    // March 2020, one of the known months: the 24th shows the new moon, and the 25th,
    // which shows 1 there, computes 0 again.
    const std::vector<TDayPicture> March2020 = MonthPictures(2020, 3);
    EXPECT_EQ(PhaseIndex(March2020[23].Age), 0);
    EXPECT_EQ(PhaseIndex(March2020[24].Age), 0);

    // The rule looks back only within the month: 31 October 1997 shows the new moon,
    // and 1 November 1997 computes 0 again, but as day 1 of its page it shows 0.
    const std::vector<TDayPicture> October1997 = MonthPictures(1997, 10);
    const std::vector<TDayPicture> November1997 = MonthPictures(1997, 11);
    EXPECT_EQ(October1997.back().Picture, 0);
    EXPECT_EQ(PhaseIndex(November1997.front().Age), 0);
    EXPECT_EQ(November1997.front().Picture, 0);
    EXPECT_EQ(November1997[1].Picture, 1);
}
