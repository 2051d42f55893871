// Julian days and the conversion of calendar dates (Meeus, Astronomical Algorithms, ch. 7).
#include <gtest/gtest.h>

#include "astro/moon.h"
#include "leap_years.h"

using namespace moon;

TEST(JulianDay, OffsetAndConversions)
{
    EXPECT_EQ(JulianDayOffset, 2415018.5L);
    EXPECT_EQ(DateTimeToJulianDay(0.0), 2415018.5L);
    EXPECT_EQ(DateTimeToJulianDay(36526.5), 2451545.0L);
    EXPECT_EQ(JulianDayToDateTime(2451545.0L), 36526.5);
    // The time of day keeps every bit of the double at JD magnitudes.
    const double Instant = 36526.123456789012;
    EXPECT_EQ(DateTimeToJulianDay(Instant) - JulianDayOffset, static_cast<long double>(Instant));
    EXPECT_EQ(JulianDayToDateTime(DateTimeToJulianDay(Instant)), Instant);
}

struct DateCase {
    const char* Name;
    long double (*Convert)(std::uint16_t, std::uint16_t, std::uint16_t);
    std::uint16_t Year, Month, Day;
    long double JD;
};

long double DefaultCalendar(std::uint16_t y, std::uint16_t m, std::uint16_t d)
{
    return CalendarToJD(y, m, d);
}

TEST(JulianDay, CalendarDatesToJulianDays)
{
    const DateCase Cases[] = {
        {"Gregorian 2000-01-01", GregorianCalendarToJD, 2000, 1, 1, 2451544.5L},
        {"Julian 2000-01-01", JulianCalendarToJD, 2000, 1, 1, 2451557.5L},
        {"Julian 333-01-27 (Meeus 7.b)", JulianCalendarToJD, 333, 1, 27, 1842712.5L},
        {"Julian 1-01-01", JulianCalendarToJD, 1, 1, 1, 1721423.5L},
        {"Gregorian 9999-12-31", GregorianCalendarToJD, 9999, 12, 31, 5373483.5L},
        {"Gregorian 1957-10-04 (Meeus 7.a)", GregorianCalendarToJD, 1957, 10, 4, 2436115.5L},
        {"last Julian day", DefaultCalendar, 1582, 10, 4, 2299159.5L},
        {"first Gregorian day", DefaultCalendar, 1582, 10, 15, 2299160.5L},
        {"Julian leap day 1500", DefaultCalendar, 1500, 2, 29, 2268991.5L},
        {"Gregorian leap day 2000", DefaultCalendar, 2000, 2, 29, 2451603.5L},
        {"Julian leap day 1700", JulianCalendarToJD, 1700, 2, 29, 2342041.5L},
        {"month 0 is December before", GregorianCalendarToJD, 2000, 0, 15, 2451527.5L},
        {"month 13 is January after", GregorianCalendarToJD, 1999, 13, 1, 2451544.5L},
        {"month 14 is February after", GregorianCalendarToJD, 1999, 14, 29, 2451603.5L},
        {"year 0", GregorianCalendarToJD, 0, 1, 1, 0.0L},
        {"year 0 with a bad day", JulianCalendarToJD, 0, 99, 99, 0.0L},
        {"year 10000", DefaultCalendar, 10000, 1, 1, 0.0L},
    };
    for (const DateCase& c : Cases)
        EXPECT_EQ(c.Convert(c.Year, c.Month, c.Day), c.JD) << c.Name;
}

TEST(JulianDay, CalendarToDateTime)
{
    EXPECT_EQ(CalendarToDateTime(2000, 1, 1), 36526.0);
    EXPECT_EQ(CalendarToDateTime(1999, 1, 1), 36161.0);
    EXPECT_EQ(CalendarToDateTime(1900, 3, 1), 61.0);
    EXPECT_EQ(CalendarToDateTime(10000, 1, 1), -2415018.5);
    EXPECT_EQ(CalendarToJD(2000, 1, 1, 0.0L), 2451544.5L);  // everything Gregorian
}

TEST(JulianDay, BadDatesRaiseFehler)
{
    const DateCase Cases[] = {
        {"skipped 1582-10-05", DefaultCalendar, 1582, 10, 5, 0},
        {"skipped 1582-10-14", DefaultCalendar, 1582, 10, 14, 0},
        {"Gregorian 1700-02-29", GregorianCalendarToJD, 1700, 2, 29, 0},
        {"1700-02-29 after the reform", DefaultCalendar, 1700, 2, 29, 0},
        {"Julian 2001-02-29", JulianCalendarToJD, 2001, 2, 29, 0},
        {"Gregorian 2001-02-29", GregorianCalendarToJD, 2001, 2, 29, 0},
        {"Julian day 0", JulianCalendarToJD, 2000, 5, 0, 0},
        {"Gregorian day 0", GregorianCalendarToJD, 2000, 5, 0, 0},
        {"Julian 31 April", JulianCalendarToJD, 2000, 4, 31, 0},
        {"Gregorian 31 April", GregorianCalendarToJD, 2000, 4, 31, 0},
        {"Julian 30 February", JulianCalendarToJD, 2000, 2, 30, 0},
        {"Gregorian 30 February", GregorianCalendarToJD, 2000, 2, 30, 0},
        {"month 15", GregorianCalendarToJD, 2000, 15, 1, 0},
        {"month 65535", JulianCalendarToJD, 2000, 65535, 1, 0},
        {"month 13 with day 32", GregorianCalendarToJD, 1999, 13, 32, 0},
    };
    for (const DateCase& c : Cases) {
        try {
            c.Convert(c.Year, c.Month, c.Day);
            ADD_FAILURE() << c.Name << " was accepted";
        } catch (const rtl::EConvertError& Error) {
            EXPECT_STREQ(Error.what(), "Fehler!") << c.Name;
        }
    }
}

TEST(JulianDay, LeapDaysOfBothCalendars)
{
    struct CalendarCase {
        const char* Name;
        long double (*Convert)(std::uint16_t, std::uint16_t, std::uint16_t);
        bool LeapYearCase::*Leap;
    };
    for (const CalendarCase Calendar : {CalendarCase{"Gregorian", GregorianCalendarToJD, &LeapYearCase::Gregorian},
                                        CalendarCase{"Julian", JulianCalendarToJD, &LeapYearCase::Julian}})
        for (const LeapYearCase& c : LeapYearCases) {
            SCOPED_TRACE(testing::Message() << Calendar.Name << " " << c.Year << ": " << c.Why);
            const bool Leap = c.*Calendar.Leap;
            const auto Year = static_cast<std::uint16_t>(c.Year);
            const long double February28 = Calendar.Convert(Year, 2, 28);
            if (Leap)
                EXPECT_EQ(Calendar.Convert(Year, 2, 29), February28 + 1);
            else
                EXPECT_THROW(Calendar.Convert(Year, 2, 29), rtl::EConvertError);
            EXPECT_EQ(Calendar.Convert(Year, 3, 1) - February28, Leap ? 2.0L : 1.0L);
        }
}
