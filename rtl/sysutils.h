// The platform run-time library's date routines and exception classes, as the
// calendar and the astronomical library use them.
//
// TDateTime counts days since 1899-12-30 00:00; the fraction is the time of day.
// Dates are proleptic Gregorian, years 1..9999. EncodeDate is constexpr so that
// the library's epochs (EpochJ2000, JulianDayOffset) are constant-initialised
// from it, with no static-initialisation-order hazard.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace rtl {

// Days since 1899-12-30 00:00, the fraction the time of day.
using TDateTime = double;

// The root of the exceptions the run-time and the library raise.
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value that cannot be converted: an invalid calendar date.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Floating-point errors, raised where they arise instead of letting a NaN flow on.
class EMathError : public Exception {
public:
    using Exception::Exception;
};

// The floating-point invalid operation: the arc sine of a value outside -1..1,
// the reduction of a NaN, an infinity or an angle out of range.
class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
};

// An abstract virtual operation was called on a class that does not override it.
class EAbstractError : public Exception {
public:
    EAbstractError() : Exception("Abstract Error") {}
};

// True for a leap year of the proleptic Gregorian calendar: divisible by 4, and
// either not by 100 or by 400. The one rule the library, the page and the command
// line decide leap years by. Signed, so that a year before year 1 (astronomical
// numbering: 0 is 1 BC) is divided as the integer it is.
constexpr bool IsLeapYear(int Year)
{
    return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0);
}

namespace detail {

// The platform's day count of 1899-12-30, the day TDateTime 0 stands for, when
// 0001-01-01 is day 1.
inline constexpr std::int32_t DateDelta = 693594;

// The rule's former name, for callers that still use it.
using rtl::IsLeapYear;

// Month 1..12.
constexpr unsigned DaysInMonth(unsigned Year, unsigned Month)
{
    switch (Month) {
    case 2:
        return IsLeapYear(static_cast<int>(Year)) ? 29 : 28;
    case 4: case 6: case 9: case 11:
        return 30;
    default:
        return 31;
    }
}

[[noreturn]] void ThrowInvalidDate(unsigned Year, unsigned Month, unsigned Day);

}  // namespace detail

// The TDateTime of 00:00 of a proleptic Gregorian date. Raises EConvertError for a
// year outside 1..9999, a month outside 1..12 or a day not in that month.
constexpr TDateTime EncodeDate(std::uint16_t Year, std::uint16_t Month, std::uint16_t Day)
{
    if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 ||
        Day > detail::DaysInMonth(Year, Month))
        detail::ThrowInvalidDate(Year, Month, Day);
    std::int32_t DayOfYear = Day;
    for (unsigned m = 1; m < Month; ++m)
        DayOfYear += static_cast<std::int32_t>(detail::DaysInMonth(Year, m));
    const std::int32_t y = Year - 1;
    const std::int32_t Days = y * 365 + y / 4 - y / 100 + y / 400 + DayOfYear;
    return static_cast<TDateTime>(Days - detail::DateDelta);
}

// Splits a TDateTime into its Gregorian year, month (1..12) and day; the time of day
// is ignored (the date is the integer part, truncated toward zero, as the platform
// does). Raises EConvertError for a value outside 0001-01-01 .. 9999-12-31.
void DecodeDate(TDateTime DateTime, std::uint16_t& Year, std::uint16_t& Month, std::uint16_t& Day);

// The weekday of a TDateTime: 1 = Sunday ... 7 = Saturday.
int DayOfWeek(TDateTime DateTime);

// Today's date, in local time, at 00:00.
TDateTime Date();

// Decimal text of an integer.
std::string IntToStr(std::int64_t Value);

}  // namespace rtl
