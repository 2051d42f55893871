#include "rtl/sysutils.h"

#include <cmath>
#include <ctime>

namespace rtl {

namespace detail {

void ThrowInvalidDate(unsigned Year, unsigned Month, unsigned Day)
{
    throw EConvertError("Invalid date: year " + std::to_string(Year) + ", month " +
                        std::to_string(Month) + ", day " + std::to_string(Day) +
                        " (years 1..9999, months 1..12, days of the month)");
}

}  // namespace detail

namespace {

// Days since 0001-01-01 (day 0), or throws for a TDateTime outside 0001-01-01 .. 9999-12-31.
std::int32_t DaysSinceYearOne(TDateTime DateTime)
{
    constexpr double First = 1 - detail::DateDelta;  // 0001-01-01
    constexpr double Last = 2958465.0;            // 9999-12-31
    const double Whole = std::trunc(DateTime);
    if (!(Whole >= First && Whole <= Last))
        throw EConvertError("Date out of range: " + std::to_string(DateTime) +
                            " is not between 0001-01-01 and 9999-12-31");
    return static_cast<std::int32_t>(Whole) + detail::DateDelta - 1;
}

}  // namespace

void DecodeDate(TDateTime DateTime, std::uint16_t& Year, std::uint16_t& Month, std::uint16_t& Day)
{
    const TCivilDate Date = CivilDate(DaysSinceYearOne(DateTime) + 1);
    Year = static_cast<std::uint16_t>(Date.Year);
    Month = static_cast<std::uint16_t>(Date.Month);
    Day = static_cast<std::uint16_t>(Date.Day);
}

int DayOfWeek(TDateTime DateTime)
{
    // 0001-01-01 was a Monday.
    return (DaysSinceYearOne(DateTime) + 1) % 7 + 1;
}

TDateTime Date()
{
    const std::time_t Now = std::time(nullptr);
    std::tm Local{};
#ifdef _WIN32
    localtime_s(&Local, &Now);
#else
    localtime_r(&Now, &Local);
#endif
    return EncodeDate(static_cast<std::uint16_t>(Local.tm_year + 1900),
                      static_cast<std::uint16_t>(Local.tm_mon + 1),
                      static_cast<std::uint16_t>(Local.tm_mday));
}

std::string IntToStr(std::int64_t Value)
{
    return std::to_string(Value);
}

}  // namespace rtl
