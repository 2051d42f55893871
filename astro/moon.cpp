#include "astro/moon.h"

#include <cmath>

namespace moon {

LUNACAL_VARIANT_BEGIN

namespace {

// The message of every calendar-date error, the system's own text.
constexpr const char* CalendarError = "Fehler!";

enum class Calendar { Julian, Gregorian };

bool IsLeap(Calendar Kind, std::int32_t Year)
{
    if (Kind == Calendar::Julian)
        return Year % 4 == 0;
    return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0);
}

// Meeus (7.1) with the month check of the calendar; B is the Gregorian century
// correction 2 - A + A div 4, A = Y div 100.
Extended CalendarDateToJD(Calendar Kind, std::uint16_t Year, std::uint16_t Month, std::uint16_t Day)
{
    if (Year == 0 || Year > 9999)
        return 0.0L;
    std::int32_t Y = Year;
    std::int32_t M = Month;
    if (M < 3) {  // January and February count as months 13 and 14 of the year before
        M += 12;
        Y -= 1;
    }
    const std::int32_t A = Y / 100;
    if (M > 14)
        throw rtl::EConvertError(CalendarError);
    std::int32_t LastDay;
    switch (M) {
    case 4: case 6: case 9: case 11:
        LastDay = 30;
        break;
    case 14:  // February of the year Y + 1
        LastDay = IsLeap(Kind, Y + 1) ? 29 : 28;
        break;
    default:
        LastDay = 31;
        break;
    }
    if (Day < 1 || Day > LastDay)
        throw rtl::EConvertError(CalendarError);
    const std::int32_t B = Kind == Calendar::Gregorian ? 2 - A + A / 4 : 0;
    // 365.25 (Y + 4716) and 30.6001 (M + 1) are formed in extended and truncated; the
    // whole days are summed as integers, so the result is exact.
    const std::int64_t Whole = static_cast<std::int64_t>(std::trunc(365.25L * (Y + 4716))) +
                               static_cast<std::int64_t>(std::trunc(30.6001L * (M + 1))) + Day + B;
    return static_cast<Extended>(Whole) - 1524.5L;
}

}  // namespace

Extended DateTimeToJulianDay(TDateTime DateTime)
{
    return JulianDayOffset + static_cast<Extended>(DateTime);
}

TDateTime JulianDayToDateTime(Extended JulianDay)
{
    return static_cast<TDateTime>(JulianDay - JulianDayOffset);
}

Extended JulianCalendarToJD(std::uint16_t Year, std::uint16_t Month, std::uint16_t Day)
{
    return CalendarDateToJD(Calendar::Julian, Year, Month, Day);
}

Extended GregorianCalendarToJD(std::uint16_t Year, std::uint16_t Month, std::uint16_t Day)
{
    return CalendarDateToJD(Calendar::Gregorian, Year, Month, Day);
}

Extended CalendarToJD(std::uint16_t Year, std::uint16_t Month, std::uint16_t Day, Extended CutOver)
{
    const Extended Julian = JulianCalendarToJD(Year, Month, Day);
    if (Julian < CutOver)
        return Julian;
    const Extended Gregorian = GregorianCalendarToJD(Year, Month, Day);
    if (Gregorian >= CutOver)
        return Gregorian;
    throw rtl::EConvertError(CalendarError);  // one of the days the reform skipped
}

Extended CalendarToJD(std::uint16_t Year, std::uint16_t Month, std::uint16_t Day)
{
    return CalendarToJD(Year, Month, Day, GregorianReformJD);
}

TDateTime CalendarToDateTime(std::uint16_t Year, std::uint16_t Month, std::uint16_t Day)
{
    return JulianDayToDateTime(CalendarToJD(Year, Month, Day));
}

LUNACAL_VARIANT_END

}  // namespace moon
