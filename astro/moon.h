// moon: Julian days, nutation, the apparent positions of the Sun and the Moon, and
// the Moon's age.
//
// Every instant is a TDateTime taken as dynamical time (TT): no correction between
// universal and dynamical time is made anywhere.
#pragma once

#include <cstdint>

#include "rtl/extended.h"
#include "rtl/sysutils.h"

namespace moon {

LUNACAL_VARIANT_BEGIN

using rtl::Extended;
using rtl::TDateTime;

// ---------------------------------------------------------------------------------
// Julian day and calendar conversion.
// Reference: J. Meeus, Astronomical Algorithms, 2nd ed. (1998), ch. 7.
// ---------------------------------------------------------------------------------

// The Julian day of TDateTime 0 (1899-12-30 00:00): the JD of 2000-01-01 00:00 less
// the TDateTime of that day, 2451544.5 - 36526 = 2415018.5.
inline constexpr Extended JulianDayOffset = 2451544.5L - rtl::EncodeDate(2000, 1, 1);

// JD 2299160.5: 15 October 1582, 00:00, the first day of the Gregorian calendar; the
// default cut-over of CalendarToJD.
inline constexpr Extended GregorianReformJD = 2299160.5L;

// The Julian day of an instant: JulianDayOffset + the TDateTime, in extended
// precision, so that no digit of the time of day is lost at JD magnitudes.
Extended DateTimeToJulianDay(TDateTime DateTime);

// The TDateTime of a Julian day: JD - JulianDayOffset in extended, narrowed to double.
TDateTime JulianDayToDateTime(Extended JulianDay);

// The JD of 00:00 of a date of the Julian or the Gregorian calendar (Meeus 7.1).
// Year 1..9999 in the astronomical count; any other year gives 0.0 without a look at
// month or day. Month 0 is December of the year before, 13 and 14 January and
// February of the year after. A month above 14 or a day not in its month raises
// EConvertError "Fehler!".
Extended JulianCalendarToJD(std::uint16_t Year, std::uint16_t Month, std::uint16_t Day);
Extended GregorianCalendarToJD(std::uint16_t Year, std::uint16_t Month, std::uint16_t Day);

// The JD of 00:00 of a date: Julian before CutOver, Gregorian from it on. A date in
// the days the change of calendars skipped raises EConvertError "Fehler!".
Extended CalendarToJD(std::uint16_t Year, std::uint16_t Month, std::uint16_t Day, Extended CutOver);
Extended CalendarToJD(std::uint16_t Year, std::uint16_t Month, std::uint16_t Day);

// CalendarToJD with the Gregorian reform as cut-over, as a TDateTime.
TDateTime CalendarToDateTime(std::uint16_t Year, std::uint16_t Month, std::uint16_t Day);

LUNACAL_VARIANT_END

}  // namespace moon
