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

#include "rtl/calendar.h"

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

namespace detail {

// The platform's day count of 1899-12-30, the day TDateTime 0 stands for, when
// 0001-01-01 is day 1 (rtl/calendar.h's DayNumber).
inline constexpr std::int32_t DateDelta = 693594;

[[noreturn]] void ThrowInvalidDate(unsigned Year, unsigned Month, unsigned Day);

}  // namespace detail

// The TDateTime of 00:00 of a proleptic Gregorian date. Raises EConvertError for a
// year outside 1..9999, a month outside 1..12 or a day not in that month.
constexpr TDateTime EncodeDate(std::uint16_t Year, std::uint16_t Month, std::uint16_t Day)
{
    if (Year < 1 || Year > 9999 || !IsValidDate(Year, Month, Day))
        detail::ThrowInvalidDate(Year, Month, Day);
    return static_cast<TDateTime>(DayNumber(Year, Month, Day) - detail::DateDelta);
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
