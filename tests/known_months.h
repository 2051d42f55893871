// The pictures the page shows on the days of a few months, each with something of
// the picture rule to show: one table, shared by the tests of the phase unit, of
// lunacal-cli month and of the page, so that the three cannot drift apart.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct KnownMonth {
    const char* Name;
    std::uint16_t Year, Month;
    int FirstDay;               // the day Pictures begins with
    std::vector<int> Pictures;  // the picture the page shows, day by day from FirstDay
};

inline const std::vector<KnownMonth>& KnownMonths()
{
    static const std::vector<KnownMonth> Months = {
        // The new moon of the 18th; the 19th computes 0 again and shows 1.
        {"November 2017", 2017, 11, 1, {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                                        26, 27, 0, 1, 1, 2, 3, 4, 5, 5, 6, 7, 8, 9, 10}},
        // Picture 6 on no day, 11 and 20 on two days each: shown as computed.
        {"March 2017", 2017, 3, 1, {2, 3, 4, 5, 7, 8, 9, 10, 11, 11, 12, 13, 14, 15, 16, 17, 18,
                                    19, 20, 20, 21, 22, 23, 24, 25, 26, 27, 0, 1, 2, 3}},
        // The 24th shows the new moon, the 25th computes 0 again and shows 1.
        {"March 2020, the 23rd to the 26th", 2020, 3, 23, {27, 0, 1, 1}},
    };
    return Months;
}

// "YYYY-MM" of a known month, as lunacal-cli takes it.
inline std::string MonthArgument(const KnownMonth& Month)
{
    char Text[16];
    std::snprintf(Text, sizeof Text, "%04u-%02u", unsigned{Month.Year}, unsigned{Month.Month});
    return Text;
}
