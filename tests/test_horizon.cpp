// The Moon over a place: sidereal time, the observer's geocentric place, parallax and
// horizontal coordinates against Meeus's worked examples; moonrise, moonset and transit
// checked against their own definitions on the direct (uninterpolated) positions, for
// places from the equator to 78 deg N; spans joined at any instant, an event's own
// included; grazing rises and sets seconds apart; the polar days; the lunar day.
// The Swiss Ephemeris comparison is in test_horizon_swe.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "astro/events.h"
#include "astro/horizon.h"
#include "astro/moon.h"
#include "astro/timescale.h"
#include "tests/same_events.h"

namespace {

using horizon::THorizonEvent;
using horizon::THorizonEventKind;
using horizon::TObserver;
using rtl::EncodeDate;
using rtl::TDateTime;

constexpr long double Arcsecond = 1.0L / 3600.0L;
constexpr long double Second = 1.0L / 86400.0L;

long double Hms(long double h, long double m, long double s)
{
    return (h + m / 60 + s / 3600) * 15;
}

long double Dms(long double d, long double m, long double s)
{
    return d < 0 ? -(-d + m / 60 + s / 3600) : d + m / 60 + s / 3600;
}

// ---------------------------------------------------------------------------------
// The literature.
// ---------------------------------------------------------------------------------

// Meeus, Astronomical Algorithms, 2nd ed., examples 12.a and 12.b: 1987 April 10 at 0h
// UT, mean sidereal time 13h10m46.3668s, apparent 13h10m46.1351s (his nutation
// -3.788", epsilon 23 deg 26' 36.85"); at 19h21m00s UT, mean 128.7378734 deg.
TEST(SiderealTime, MeeusExamples12aAnd12b)
{
    const TDateTime Midnight = EncodeDate(1987, 4, 10);
    EXPECT_NEAR(horizon::GreenwichMeanSiderealTime(Midnight), Hms(13, 10, 46.3668L), 0.0001L * 15 * Arcsecond);
    // Our 31-term nutation against his full series: within 0.5" in delta psi, 0.002 s.
    EXPECT_NEAR(horizon::GreenwichApparentSiderealTime(Midnight), Hms(13, 10, 46.1351L), 0.002L * 15 * Arcsecond);
    // Printed to 7 decimals from his own arithmetic; 12.4 itself gives 128.73787328.
    EXPECT_NEAR(horizon::GreenwichMeanSiderealTime(Midnight + (19 + 21.0 / 60) / 24), 128.7378734L, 2e-7L);
}

// Whole turns: the result stays in 0..360 from year 1 to 9999.
TEST(SiderealTime, ReducedAcrossTheRange)
{
    for (const TDateTime t : {events::FirstInstant, EncodeDate(2000, 1, 1) + 0.5, events::LastInstant - 1e-3}) {
        const long double Mean = horizon::GreenwichMeanSiderealTime(t);
        EXPECT_GE(Mean, 0.0L);
        EXPECT_LT(Mean, 360.0L);
    }
    // J2000.0 itself: 280.46061837 deg by Meeus 12.4.
    EXPECT_NEAR(horizon::GreenwichMeanSiderealTime(EncodeDate(2000, 1, 1) + 0.5), 280.46061837L, 1e-9L);
}

// Meeus example 11.a: the Palomar Observatory, 33 deg 21' 22" N, 1706 m:
// rho sin phi' = 0.546861, rho cos phi' = 0.836339.
TEST(Topocentric, MeeusExample11a)
{
    const horizon::TGeocentricPlace Place = horizon::GeocentricPlace({Dms(33, 21, 22), -116.8625L, 1706});
    EXPECT_NEAR(Place.RhoSinPhi, 0.546861L, 1e-6L);
    EXPECT_NEAR(Place.RhoCosPhi, 0.836339L, 1e-6L);
}

// Meeus example 40.a: Mars on 2003 August 28 at 3h17m UT from Palomar (longitude
// 7h47m27s W), alpha 22h38m07.25s, delta -15 deg 46' 15.9", 0.37276 AU, apparent
// sidereal time 1h40m45s: alpha' = 22h38m08.54s, delta' = -15 deg 46' 30.0".
TEST(Topocentric, MeeusExample40a)
{
    const TObserver Palomar{Dms(33, 21, 22), -Hms(7, 47, 27), 1706};
    // His parallax is sin pi = sin 8.794" / Delta(AU); ours EarthRadius / Delta(km).
    const long double Distance = horizon::EarthRadius / std::sin(8.794L * Arcsecond * 3.14159265358979323846L / 180) *
                                 0.37276L;
    const horizon::TTopocentricMoon m =
        horizon::Topocentric(Hms(22, 38, 7.25L), Dms(-15, 46, 15.9L), Distance, Hms(1, 40, 45), Palomar);
    EXPECT_NEAR(m.RightAscension, Hms(22, 38, 8.54L), 0.01L * 15 * Arcsecond);
    EXPECT_NEAR(m.Declination, Dms(-15, 46, 30.0L), 0.1L * Arcsecond);
}

// Meeus example 13.b: Venus from the US Naval Observatory (5h08m15.7s W,
// 38 deg 55' 17" N) on 1987 April 10 at 19h21m UT, alpha 23h09m16.641s, delta
// -6 deg 43' 11.61", apparent sidereal time 8h34m56.853s: azimuth 68.0337 deg from the
// south, altitude 15.1249 deg. Parallax left out (an infinite distance).
TEST(Topocentric, MeeusExample13bFromTheNorth)
{
    const TObserver Washington{Dms(38, 55, 17), -Hms(5, 8, 15.7L), 0};
    const horizon::TTopocentricMoon m = horizon::Topocentric(Hms(23, 9, 16.641L), Dms(-6, 43, 11.61L), 1e30L,
                                                             Hms(8, 34, 56.853L), Washington);
    EXPECT_NEAR(m.Azimuth, 68.0337L + 180, 1e-4L);
    EXPECT_NEAR(m.Altitude, 15.1249L, 1e-4L);
    EXPECT_NEAR(m.HourAngle, 64.352133L, 1e-5L);
}

// The parallax lowers the Moon by about its horizontal parallax at the horizon, and the
// azimuth runs from north through east: rising in the east, setting in the west.
TEST(Topocentric, ParallaxAndQuadrants)
{
    const TObserver Equator{0, 0, 0};
    // On the meridian in the zenith: no parallax; a quarter turn east: the Moon lowered
    // by pi = asin(6378.14 / 384400).
    const long double Distance = 384400;
    // Seen from one Earth radius above the centre, a Moon on the geocentric horizon lies
    // atan(a / distance) below the observer's.
    const long double Depression = std::atan(horizon::EarthRadius / Distance) * 180 / 3.14159265358979323846L;
    const horizon::TTopocentricMoon Zenith = horizon::Topocentric(100, 0, Distance, 100, Equator);
    EXPECT_NEAR(Zenith.Altitude, 90, 1e-9L);
    EXPECT_NEAR(Zenith.HourAngle, 0, 1e-12L);
    const horizon::TTopocentricMoon East = horizon::Topocentric(190, 0, Distance, 100, Equator);
    EXPECT_NEAR(East.Altitude, -Depression, 1e-9L);
    EXPECT_NEAR(East.Azimuth, 90, 1e-9L);
    EXPECT_NEAR(East.HourAngle, -90 - Depression, 1e-9L);
    EXPECT_NEAR(East.RightAscension, 190 + Depression, 1e-9L);
    const horizon::TTopocentricMoon West = horizon::Topocentric(10, 0, Distance, 100, Equator);
    EXPECT_NEAR(West.Azimuth, 270, 1e-9L);
    // The semidiameter: sin s' = k a / distance from the observer, 15.8' in the zenith at
    // 384400 km from the centre.
    EXPECT_NEAR(Zenith.Semidiameter,
                std::asin(horizon::MoonRadiusRatio * horizon::EarthRadius / (Distance - horizon::EarthRadius)) * 180 /
                    3.14159265358979323846L,
                1e-12L);
    EXPECT_GT(Zenith.Semidiameter, East.Semidiameter);
}

TEST(Topocentric, BadPlacesAreRefused)
{
    const long double NaN = std::numeric_limits<long double>::quiet_NaN();
    for (const TObserver& Bad : {TObserver{90.5L, 0, 0}, TObserver{-91, 0, 0}, TObserver{0, 180.5L, 0},
                                 TObserver{0, -181, 0}, TObserver{0, 0, -501}, TObserver{0, 0, 9001},
                                 TObserver{NaN, 0, 0}, TObserver{0, NaN, 0}, TObserver{0, 0, NaN}}) {
        EXPECT_THROW(horizon::MoonTopocentric(EncodeDate(2026, 1, 1), Bad), rtl::EConvertError);
        EXPECT_THROW(horizon::MoonSky(EncodeDate(2026, 1, 1), EncodeDate(2026, 1, 2), Bad), rtl::EConvertError);
    }
    const TObserver Good{55, 37, 0};
    EXPECT_THROW(horizon::MoonSky(events::FirstInstant - 1, EncodeDate(1, 1, 2), Good), rtl::EConvertError);
    EXPECT_THROW(horizon::MoonSky(EncodeDate(9999, 12, 31), events::LastInstant + 1, Good), rtl::EConvertError);
    EXPECT_THROW(horizon::MoonSky(EncodeDate(2026, 1, 2), EncodeDate(2026, 1, 1), Good), rtl::EConvertError);
    EXPECT_THROW(horizon::LunarDays(EncodeDate(2026, 1, 2), EncodeDate(2026, 1, 1), Good), rtl::EConvertError);
}

// ---------------------------------------------------------------------------------
// The events against their definitions.
// ---------------------------------------------------------------------------------

struct TPlaceCase {
    const char* Name;
    TObserver Observer;
};

const TPlaceCase Places[] = {
    {"Quito", {-0.2299L, -78.5249L, 2850}},  {"Moscow", {55.7558L, 37.6173L, 150}},
    {"Sydney", {-33.8688L, 151.2093L, 0}},   {"Ushuaia", {-54.8019L, -68.3030L, 0}},
    {"Murmansk", {68.97L, 33.08L, 0}},       {"Longyearbyen", {78.22L, 15.65L, 0}},
};

void PrintTo(const TPlaceCase& Case, std::ostream* Stream)
{
    *Stream << Case.Name;
}

class Events : public testing::TestWithParam<TPlaceCase> {};

// A year at each place: at every rise and set the upper limb is at -34' within 1" on
// MoonPosition itself (not the interpolation), at every transit the hour angle is 0 within
// 1" and the altitude reported is the direct one; rises and sets alternate, starting
// from UpAtFrom; one transit per 23.5..26 h.
TEST_P(Events, MeetTheirDefinitionsAndAlternate)
{
    const TObserver& Place = GetParam().Observer;
    const TDateTime From = EncodeDate(2026, 1, 1), To = EncodeDate(2027, 1, 1);
    const horizon::TMoonSky Sky = horizon::MoonSky(From, To, Place);
    bool Up = Sky.UpAtFrom;
    TDateTime LastTransit = 0;
    std::size_t RisesAndSets = 0;
    for (const THorizonEvent& e : Sky.Events) {
        ASSERT_GE(e.Instant, From);
        ASSERT_LT(e.Instant, To);
        const horizon::TTopocentricMoon m = horizon::MoonTopocentric(e.Instant, Place);
        if (e.Kind == THorizonEventKind::Transit) {
            EXPECT_NEAR(m.HourAngle, 0, Arcsecond) << e.Instant;
            EXPECT_NEAR(e.Altitude, m.Altitude, 0.2L * Arcsecond);
            if (LastTransit != 0) {
                EXPECT_GT(e.Instant - LastTransit, 23.5 / 24) << e.Instant;
                EXPECT_LT(e.Instant - LastTransit, 26.0 / 24) << e.Instant;
            }
            LastTransit = e.Instant;
            continue;
        }
        ++RisesAndSets;
        EXPECT_NEAR(horizon::RiseSetAltitude(m), 0, Arcsecond) << e.Instant;
        const bool Rise = e.Kind == THorizonEventKind::Moonrise;
        EXPECT_NE(Rise, Up) << "two " << (Rise ? "rises" : "sets") << " in a row at " << e.Instant;
        Up = Rise;
        EXPECT_NEAR(e.Altitude, m.Altitude, 0.2L * Arcsecond);
        EXPECT_NEAR(e.Azimuth, m.Azimuth, 1e-3L);
        // Rising in the eastern half of the sky, setting in the western (where the Moon
        // does not graze the horizon).
        if (std::fabs(Place.Latitude) < 60) {
            EXPECT_EQ(Rise, e.Azimuth < 180) << e.Instant;
        }
    }
    EXPECT_GT(RisesAndSets, 150u);  // 200 in a year even at 78 deg N
}

// Every sign change of the direct altitude sampled every 5 minutes has its event within
// 5 minutes, and no event is where the samples show none.
TEST_P(Events, NoneMissingAgainstADenseScan)
{
    const TObserver& Place = GetParam().Observer;
    const TDateTime From = EncodeDate(2026, 2, 1), To = EncodeDate(2026, 3, 15);
    const std::vector<THorizonEvent> Found = horizon::HorizonEvents(From, To, Place);
    std::vector<TDateTime> Changes;
    constexpr double Step = 5.0 / 1440;
    bool Up = horizon::RiseSetAltitude(horizon::MoonTopocentric(From, Place)) > 0;
    for (TDateTime t = From + Step; t < To; t += Step) {
        const bool Now = horizon::RiseSetAltitude(horizon::MoonTopocentric(t, Place)) > 0;
        if (Now != Up)
            Changes.push_back(t);
        Up = Now;
    }
    std::vector<TDateTime> Ours;
    for (const THorizonEvent& e : Found)
        if (e.Kind != THorizonEventKind::Transit)
            Ours.push_back(e.Instant);
    ASSERT_EQ(Ours.size(), Changes.size()) << GetParam().Name;
    for (std::size_t i = 0; i < Ours.size(); ++i)
        EXPECT_NEAR(Ours[i], Changes[i] - Step / 2, Step / 2 + 1e-9) << GetParam().Name;
}

INSTANTIATE_TEST_SUITE_P(Places, Events, testing::ValuesIn(Places),
                         [](const testing::TestParamInfo<TPlaceCase>& Info) { return std::string(Info.param.Name); });

// ---------------------------------------------------------------------------------
// Joins.
// ---------------------------------------------------------------------------------

// [a, b) + [b, c) = [a, c) for joins on a sample of the grid, between samples, at a
// node, at civil midnights and on the very instant of an event of each kind; the state
// at b follows from the events before it.
TEST(Joins, SpansJoinedAnywhereGiveTheSameEvents)
{
    for (const TPlaceCase& Case : Places) {
        const TObserver& Place = Case.Observer;
        const TDateTime a = EncodeDate(2026, 3, 1) + 0.3, c = EncodeDate(2026, 3, 12) + 0.7;
        const horizon::TMoonSky Whole = horizon::MoonSky(a, c, Place);
        std::vector<TDateTime> Joins = {EncodeDate(2026, 3, 5), EncodeDate(2026, 3, 5) + 7.0 / 24,
                                        EncodeDate(2026, 3, 5) + 0.5, EncodeDate(2026, 3, 6) + 0.123456789,
                                        EncodeDate(2026, 3, 8) - 3.0 / 24};
        for (const THorizonEvent& e : Whole.Events)
            if (Joins.size() < 12)
                Joins.push_back(e.Instant);
        for (const TDateTime b : Joins) {
            SCOPED_TRACE(std::string(Case.Name) + " joined at " + std::to_string(b));
            const horizon::TMoonSky First = horizon::MoonSky(a, b, Place);
            const horizon::TMoonSky Second = horizon::MoonSky(b, c, Place);
            std::vector<THorizonEvent> Joined = First.Events;
            Joined.insert(Joined.end(), Second.Events.begin(), Second.Events.end());
            ExpectSameEvents(Joined, Whole.Events);
            EXPECT_EQ(First.UpAtFrom, Whole.UpAtFrom);
            bool Up = First.UpAtFrom;
            for (const THorizonEvent& e : First.Events)
                if (e.Kind != THorizonEventKind::Transit)
                    Up = e.Kind == THorizonEventKind::Moonrise;
            EXPECT_EQ(Second.UpAtFrom, Up);
        }
    }
}

// A long span is solved in pieces: a year in one call and month by month agree.
TEST(Joins, AYearAndItsMonths)
{
    const TObserver Place = Places[4].Observer;
    std::vector<THorizonEvent> ByMonth;
    for (int Month = 1; Month <= 12; ++Month) {
        const std::vector<THorizonEvent> Part = horizon::HorizonEvents(
            EncodeDate(2025, static_cast<std::uint16_t>(Month), 1),
            Month == 12 ? EncodeDate(2026, 1, 1) : EncodeDate(2025, static_cast<std::uint16_t>(Month + 1), 1), Place);
        ByMonth.insert(ByMonth.end(), Part.begin(), Part.end());
    }
    ExpectSameEvents(ByMonth, horizon::HorizonEvents(EncodeDate(2025, 1, 1), EncodeDate(2026, 1, 1), Place));
}

// MoonIsUp agrees with the events around it, at the events themselves too: up from a
// rise (inclusive) to the next set.
TEST(Joins, MoonIsUpFollowsTheEvents)
{
    const TObserver Place = Places[1].Observer;
    const TDateTime From = EncodeDate(2026, 6, 1), To = EncodeDate(2026, 6, 8);
    const horizon::TMoonSky Sky = horizon::MoonSky(From, To, Place);
    bool Up = Sky.UpAtFrom;
    TDateTime Previous = From;
    for (const THorizonEvent& e : Sky.Events) {
        if (e.Kind == THorizonEventKind::Transit)
            continue;
        EXPECT_EQ(horizon::MoonIsUp((Previous + e.Instant) / 2, Place), Up);
        Up = e.Kind == THorizonEventKind::Moonrise;
        EXPECT_EQ(horizon::MoonIsUp(e.Instant, Place), Up) << e.Instant;
        Previous = e.Instant;
    }
}

// The ends of the range: the first and the last days of 0001..9999.
TEST(Joins, TheEndsOfTheRange)
{
    const TObserver Place = Places[1].Observer;
    for (const TDateTime From : {events::FirstInstant, events::LastInstant - 2}) {
        const std::vector<THorizonEvent> Found = horizon::HorizonEvents(From, From + 2, Place);
        EXPECT_GE(Found.size(), 4u);
        for (const THorizonEvent& e : Found)
            if (e.Kind != THorizonEventKind::Transit) {
                EXPECT_NEAR(horizon::RiseSetAltitude(horizon::MoonTopocentric(e.Instant, Place)), 0, Arcsecond);
            }
    }
}

// ---------------------------------------------------------------------------------
// Grazing and the polar days.
// ---------------------------------------------------------------------------------

// The extreme of the direct limb altitude within two hours of t0 (a maximum for +1).
std::pair<long double, long double> DirectExtreme(const TObserver& Place, TDateTime t0, int Sign)
{
    long double a = t0 - 2.0 / 24, b = t0 + 2.0 / 24;
    const auto f = [&](long double t) {
        return Sign * horizon::RiseSetAltitude(horizon::MoonTopocentric(static_cast<TDateTime>(t), Place));
    };
    while (b - a > 0.05L * Second) {
        const long double m1 = a + (b - a) * 0.382L, m2 = a + (b - a) * 0.618L;
        if (f(m1) > f(m2))
            b = m2;
        else
            a = m1;
    }
    return {(a + b) / 2, Sign * f((a + b) / 2)};
}

struct TGrazingCase {
    const char* Name;
    TDateTime Near;   // an instant near the Moon's extreme declination, 2026
    int Sign;         // +1: the Moon culminates just above the horizon; -1: it just dips below
    long double Peak; // how far the extreme passes the horizon, arcseconds
};

void PrintTo(const TGrazingCase& Case, std::ostream* Stream)
{
    *Stream << Case.Name;
}

class Grazing : public testing::TestWithParam<TGrazingCase> {};

// The worst case of the search: the latitude is chosen so that the Moon's upper limb
// just reaches the horizon (or just dips under it) by a few arcseconds, and the rise and
// the set, seconds or a few minutes apart, must both be found and lie either side of the
// extreme.
TEST_P(Grazing, ARiseAndASetMomentsApartAreBothFound)
{
    const TGrazingCase& Case = GetParam();
    // The Moon far south (Sign +1) culminates low in the north; far north (-1) its lower
    // culmination skims the horizon. Longitude 0; the latitude by iteration, the extreme
    // changing by about -1 deg per degree of latitude at an upper culmination, +1 at a lower.
    TObserver Place{Case.Sign > 0 ? 60.0L : 62.0L, 0, 0};
    TDateTime Transit = 0;
    for (const THorizonEvent& e : horizon::HorizonEvents(Case.Near - 0.6, Case.Near + 0.6, Place))
        if (e.Kind == THorizonEventKind::Transit)
            Transit = e.Instant;
    ASSERT_NE(Transit, 0);
    const TDateTime Culmination = Case.Sign > 0 ? Transit : Transit - 0.5175;  // lower: half a lunar day before
    std::pair<long double, long double> Extreme{};
    for (int i = 0; i < 8; ++i) {
        Extreme = DirectExtreme(Place, Culmination, Case.Sign);
        Place.Latitude += (Extreme.second - Case.Sign * Case.Peak * Arcsecond) * Case.Sign;
    }
    Extreme = DirectExtreme(Place, Culmination, Case.Sign);
    ASSERT_NEAR(Extreme.second * 3600, Case.Sign * Case.Peak, 0.05L);

    const horizon::TMoonSky Sky = horizon::MoonSky(Culmination - 0.25, Culmination + 0.25, Place);
    std::vector<THorizonEvent> Crossings;
    for (const THorizonEvent& e : Sky.Events)
        if (e.Kind != THorizonEventKind::Transit)
            Crossings.push_back(e);
    ASSERT_EQ(Crossings.size(), 2u) << "latitude " << static_cast<double>(Place.Latitude);
    EXPECT_EQ(Crossings[0].Kind, Case.Sign > 0 ? THorizonEventKind::Moonrise : THorizonEventKind::Moonset);
    EXPECT_EQ(Crossings[1].Kind, Case.Sign > 0 ? THorizonEventKind::Moonset : THorizonEventKind::Moonrise);
    EXPECT_EQ(Sky.UpAtFrom, Case.Sign < 0);
    EXPECT_LT(Crossings[0].Instant, Extreme.first);
    EXPECT_GT(Crossings[1].Instant, Extreme.first);
    EXPECT_LT(Crossings[1].Instant - Crossings[0].Instant, 10.0 / 1440);
    for (const THorizonEvent& e : Crossings)
        EXPECT_NEAR(horizon::RiseSetAltitude(horizon::MoonTopocentric(e.Instant, Place)), 0, Arcsecond);
}

INSTANTIATE_TEST_SUITE_P(
    Extremes, Grazing,
    testing::Values(TGrazingCase{"RisesBy5Arcseconds", EncodeDate(2026, 2, 12) + 0.5, 1, 5},
                    TGrazingCase{"RisesBy0_3Arcsecond", EncodeDate(2026, 2, 12) + 0.5, 1, 0.3L},
                    TGrazingCase{"SetsBy5Arcseconds", EncodeDate(2026, 2, 25) + 0.5, -1, 5},
                    TGrazingCase{"SetsBy0_3Arcsecond", EncodeDate(2026, 2, 25) + 0.5, -1, 0.3L}),
    [](const testing::TestParamInfo<TGrazingCase>& Info) { return std::string(Info.param.Name); });

// At Longyearbyen (78.22 N) the Moon stays up for days about its northern extreme and
// down about its southern one; the days in between rise and set.
TEST(PolarDays, UpThroughoutAndDownThroughout)
{
    const TObserver Longyearbyen{78.22L, 15.65L, 0};
    // February 2026: the Moon far south about the 12th, far north about the 25th.
    const horizon::TMoonSky South = horizon::MoonSky(EncodeDate(2026, 2, 12), EncodeDate(2026, 2, 13), Longyearbyen);
    EXPECT_EQ(horizon::SkyCover(South), horizon::TSkyCover::DownThroughout);
    EXPECT_FALSE(horizon::HasEvent(South, THorizonEventKind::Moonrise));
    // It still culminates, under the horizon.
    ASSERT_TRUE(horizon::HasEvent(South, THorizonEventKind::Transit));
    for (const THorizonEvent& e : South.Events)
        EXPECT_LT(e.Altitude, 0);
    const horizon::TMoonSky North = horizon::MoonSky(EncodeDate(2026, 2, 25), EncodeDate(2026, 2, 26), Longyearbyen);
    EXPECT_EQ(horizon::SkyCover(North), horizon::TSkyCover::UpThroughout);
    EXPECT_FALSE(horizon::HasEvent(North, THorizonEventKind::Moonset));
    const horizon::TMoonSky Moscow = horizon::MoonSky(EncodeDate(2026, 2, 12), EncodeDate(2026, 2, 13), Places[1].Observer);
    EXPECT_EQ(horizon::SkyCover(Moscow), horizon::TSkyCover::RisesOrSets);
}

// ---------------------------------------------------------------------------------
// The lunar day.
// ---------------------------------------------------------------------------------

// Three years at Moscow: every lunation counts 1..29 or 1..30 without a gap, day 1 from
// the new moon, every other day from a moonrise, each day ending where the next begins;
// the lunar day at an instant is the one of the list that holds it.
TEST(LunarDay, TwentyNineOrThirtyAMonthAtMoscow)
{
    const TObserver Moscow = Places[1].Observer;
    const TDateTime From = EncodeDate(2024, 1, 1), To = EncodeDate(2027, 1, 1);
    const std::vector<horizon::TLunarDay> Days = horizon::LunarDays(From, To, Moscow);
    std::vector<TDateTime> Rises;
    for (const THorizonEvent& e : horizon::HorizonEvents(From - 32, To + 2, Moscow))
        if (e.Kind == THorizonEventKind::Moonrise)
            Rises.push_back(e.Instant);
    std::vector<TDateTime> NewMoons;
    for (const events::TMoonEvent& p : events::PrincipalPhases(From - 32, To + 32))
        if (p.Kind == events::TEventKind::NewMoon)
            NewMoons.push_back(p.Instant);

    ASSERT_FALSE(Days.empty());
    EXPECT_LE(Days.front().Begin, From);
    EXPECT_GT(Days.back().End, To);
    std::map<std::int32_t, std::vector<const horizon::TLunarDay*>> ByLunation;
    for (std::size_t i = 0; i < Days.size(); ++i) {
        const horizon::TLunarDay& d = Days[i];
        EXPECT_LT(d.Begin, d.End);
        if (d.Number == 1) {
            EXPECT_NE(std::find(NewMoons.begin(), NewMoons.end(), d.Begin), NewMoons.end()) << d.Begin;
        } else {
            EXPECT_NE(std::find(Rises.begin(), Rises.end(), d.Begin), Rises.end()) << d.Begin;
        }
        if (i + 1 < Days.size()) {
            EXPECT_EQ(d.End, Days[i + 1].Begin);
        }
        ByLunation[d.Lunation].push_back(&d);
    }
    // The lunations wholly inside the span: all but the first and the last.
    ASSERT_GE(ByLunation.size(), 37u);
    for (auto It = std::next(ByLunation.begin()); It != std::prev(ByLunation.end()); ++It) {
        const std::vector<const horizon::TLunarDay*>& Lunation = It->second;
        for (std::size_t i = 0; i < Lunation.size(); ++i)
            EXPECT_EQ(Lunation[i]->Number, static_cast<std::int32_t>(i + 1)) << "lunation " << It->first;
        EXPECT_TRUE(Lunation.size() == 29 || Lunation.size() == 30)
            << "lunation " << It->first << ": " << Lunation.size() << " lunar days";
    }
    for (const TDateTime t : {From, EncodeDate(2025, 7, 14) + 0.3, Days[100].Begin, Days[100].End - 1e-6}) {
        const horizon::TLunarDay At = horizon::LunarDayAt(t, Moscow);
        EXPECT_LE(At.Begin, t);
        EXPECT_GT(At.End, t);
        const auto Same = std::find_if(Days.begin(), Days.end(),
                                       [&](const horizon::TLunarDay& d) { return d.Begin == At.Begin; });
        ASSERT_NE(Same, Days.end());
        EXPECT_EQ(Same->Number, At.Number);
        EXPECT_EQ(Same->End, At.End);
    }
}

// The lunar days of a civil day: a short first lunar day when the Moon rises soon after
// the new moon; and the days asked for a day are those of the long list.
TEST(LunarDay, TheDaysOfOneCivilDay)
{
    const TObserver Moscow = Places[1].Observer;
    const TDateTime Day = EncodeDate(2026, 3, 19);  // a new moon: 19 March 2026, about 01:23 UT
    const std::vector<horizon::TLunarDay> Days = horizon::LunarDays(Day, Day + 1, Moscow);
    ASSERT_GE(Days.size(), 2u);
    EXPECT_GE(Days.front().Number, 29);
    EXPECT_EQ(Days[1].Number, 1);
    const std::vector<horizon::TLunarDay> Longer = horizon::LunarDays(Day - 10, Day + 10, Moscow);
    const auto First = std::find_if(Longer.begin(), Longer.end(),
                                    [&](const horizon::TLunarDay& d) { return d.Begin == Days.front().Begin; });
    ASSERT_NE(First, Longer.end());
    for (std::size_t i = 0; i < Days.size(); ++i) {
        EXPECT_EQ(First[static_cast<std::ptrdiff_t>(i)].Number, Days[i].Number);
        EXPECT_EQ(First[static_cast<std::ptrdiff_t>(i)].End, Days[i].End);
    }
}

// At 78 N the Moon does not rise for days: a lunar day lasts until it does, and a
// lunation counts fewer days; the count still starts at every new moon.
TEST(LunarDay, PolarLunationsCountFewerDays)
{
    const TObserver Longyearbyen{78.22L, 15.65L, 0};
    const std::vector<horizon::TLunarDay> Days =
        horizon::LunarDays(EncodeDate(2026, 1, 1), EncodeDate(2026, 7, 1), Longyearbyen);
    int Longest = 0;
    double LongestDay = 0;
    for (std::size_t i = 0; i + 1 < Days.size(); ++i) {
        EXPECT_EQ(Days[i].End, Days[i + 1].Begin);
        if (Days[i + 1].Number == 1)
            Longest = std::max(Longest, Days[i].Number);
        else
            EXPECT_EQ(Days[i + 1].Number, Days[i].Number + 1);
        LongestDay = std::max(LongestDay, Days[i].End - Days[i].Begin);
    }
    EXPECT_LT(Longest, 29);
    EXPECT_GT(LongestDay, 5.0);
}

// Before the first new moon of year 1 the count is not known: lunar day 0.
TEST(LunarDay, BeforeTheFirstNewMoon)
{
    const horizon::TLunarDay d = horizon::LunarDayAt(events::FirstInstant, Places[1].Observer);
    EXPECT_EQ(d.Number, 0);
    EXPECT_EQ(d.Begin, events::FirstInstant);
    const std::vector<events::TMoonEvent> Phases = events::PrincipalPhases(events::FirstInstant, EncodeDate(1, 2, 15));
    const auto NewMoon = std::find_if(Phases.begin(), Phases.end(), [](const events::TMoonEvent& p) {
        return p.Kind == events::TEventKind::NewMoon;
    });
    ASSERT_NE(NewMoon, Phases.end());
    EXPECT_EQ(d.End, NewMoon->Instant);
    EXPECT_EQ(horizon::LunarDayAt(NewMoon->Instant, Places[1].Observer).Number, 1);
}

}  // namespace
