// calendar: the proleptic Gregorian calendar, the one place that knows its rules:
// leap years, month lengths, whether a date exists, and the count of days that turns
// a date into a number and back.
//
// Day numbers count days with 0001-01-01 as day 1 (the platform's count, on which
// TDateTime's epoch 1899-12-30 is day 693594). Years may be 0 or negative (the
// astronomical numbering: 0 is 1 BC), so that the astronomy's proleptic years have
// their dates too. The conversions are H. Hinnant's days_from_civil and
// civil_from_days ("chrono-Compatible Low-Level Date Algorithms"), exact in integers
// for every year a 64-bit count holds; constexpr, so that the library's epochs are
// constant-initialised from them.
#pragma once

#include <cstdint>

namespace rtl {

// True for a leap year: divisible by 4, and either not by 100 or by 400.
constexpr bool IsLeapYear(std::int64_t Year)
{
    return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0);
}

// The number of days of Month (1..12) in a leap year (Leap) or a common year; 0 for
// any other Month.
constexpr int MonthLength(bool Leap, int Month)
{
    switch (Month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    case 4: case 6: case 9: case 11:
        return 30;
    case 2:
        return Leap ? 29 : 28;
    default:
        return 0;
    }
}

// The number of days of Month (1..12) of Year; 0 for any other Month.
constexpr int DaysInMonth(std::int64_t Year, int Month)
{
    return MonthLength(IsLeapYear(Year), Month);
}

// True when Day of Month of Year exists (any year; callers limit the years).
constexpr bool IsValidDate(std::int64_t Year, int Month, int Day)
{
    return Day >= 1 && Day <= DaysInMonth(Year, Month);
}

// A date of the calendar.
struct TCivilDate {
    std::int64_t Year = 1;
    int Month = 1, Day = 1;
    friend constexpr bool operator==(const TCivilDate&, const TCivilDate&) = default;
};

namespace calendar_detail {

constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

// Days from 0000-03-01 to 1970-01-01, and from 0001-01-01 (day 1) to 1970-01-01.
inline constexpr std::int64_t MarchZeroToUnix = 719468;
inline constexpr std::int64_t DayOneToUnix = 719162;

}  // namespace calendar_detail

// The day number of a date (0001-01-01 is day 1); Month 1..12 and Day 1..31 (a day
// past the month's end counts on into the next month).
constexpr std::int64_t DayNumber(std::int64_t Year, int Month, int Day)
{
    using namespace calendar_detail;
    // Years start on 1 March, so that the leap day is the last of its year.
    const std::int64_t y = Year - (Month <= 2 ? 1 : 0);
    const std::int64_t Era = FloorDiv(y, 400);
    const std::int64_t YearOfEra = y - Era * 400;                                         // 0..399
    const std::int64_t DayOfYear = (153 * (Month > 2 ? Month - 3 : Month + 9) + 2) / 5 + Day - 1;  // 0..365
    const std::int64_t DayOfEra = YearOfEra * 365 + YearOfEra / 4 - YearOfEra / 100 + DayOfYear;  // 0..146096
    return Era * 146097 + DayOfEra - MarchZeroToUnix + DayOneToUnix + 1;
}

// The date of a day number.
constexpr TCivilDate CivilDate(std::int64_t Number)
{
    using namespace calendar_detail;
    const std::int64_t z = Number - 1 - DayOneToUnix + MarchZeroToUnix;
    const std::int64_t Era = FloorDiv(z, 146097);
    const std::int64_t DayOfEra = z - Era * 146097;                                                      // 0..146096
    const std::int64_t YearOfEra = (DayOfEra - DayOfEra / 1460 + DayOfEra / 36524 - DayOfEra / 146096) / 365;  // 0..399
    const std::int64_t DayOfYear = DayOfEra - (365 * YearOfEra + YearOfEra / 4 - YearOfEra / 100);       // 0..365
    const std::int64_t MonthFromMarch = (5 * DayOfYear + 2) / 153;                                       // 0..11
    const int Day = static_cast<int>(DayOfYear - (153 * MonthFromMarch + 2) / 5 + 1);
    const int Month = static_cast<int>(MonthFromMarch < 10 ? MonthFromMarch + 3 : MonthFromMarch - 9);
    return {YearOfEra + Era * 400 + (Month <= 2 ? 1 : 0), Month, Day};
}

// The calendar's date Months months after (before, when negative) Date: the same day
// of that month, or its last day where the month is shorter.
constexpr TCivilDate AddMonths(const TCivilDate& Date, std::int64_t Months)
{
    using namespace calendar_detail;
    const std::int64_t Index = Date.Year * 12 + (Date.Month - 1) + Months;
    const std::int64_t Year = FloorDiv(Index, 12);
    const int Month = static_cast<int>(Index - Year * 12) + 1;
    const int Last = DaysInMonth(Year, Month);
    return {Year, Month, Date.Day < Last ? Date.Day : Last};
}

}  // namespace rtl
