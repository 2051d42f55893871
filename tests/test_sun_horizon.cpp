// The Sun over a place: the interpolated Sun against SunPosition itself; the events
// against their own definitions on the direct (uninterpolated) positions and against
// the state they step through, for places from the equator to 78 deg N; spans joined
// anywhere, an event's own instant included; the grazing twilights of Longyearbyen;
// the civil day's summary; the night after a day and its dark sky; the errors. The
// Swiss Ephemeris comparison is in test_sun_horizon_swe.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "astro/events.h"
#include "astro/horizon.h"
#include "astro/moon.h"
#include "astro/sun_horizon.h"
#include "astro/timescale.h"
#include "astro/tolm_math.h"
#include "tests/same_events.h"

namespace {

using namespace sun_horizon;
using rtl::EncodeDate;

constexpr long double Arcsecond = 1.0L / 3600.0L;
constexpr long double Minute = 1.0L / 1440.0L;

struct TPlaceCase {
    const char* Name;
    TObserver Observer;
};

const TPlaceCase Places[] = {
    {"Quito", {-0.2299L, -78.5249L, 2850}},
    {"Moscow", {55.7558L, 37.6173L, 150}},
    {"Ushuaia", {-54.8019L, -68.3030L, 0}},
    {"Murmansk", {68.97L, 33.08L, 0}},
    {"Longyearbyen", {78.22L, 15.65L, 0}},
};

// A fixed zone, hours east of Greenwich.
class TFixedZone final : public timescale::TZoneOffsets {
public:
    explicit TFixedZone(int Hours) : FSeconds(Hours * 3600) {}
    std::int32_t OffsetSeconds(rtl::TDateTime) const override { return FSeconds; }

private:
    std::int32_t FSeconds;
};

// The state an event leaves, and the one it must come from (Noon: any).
TSunState After(TSunEventKind Kind)
{
    switch (Kind) {
    case TSunEventKind::AstronomicalDawn: return TSunState::AstronomicalTwilight;
    case TSunEventKind::NauticalDawn: return TSunState::NauticalTwilight;
    case TSunEventKind::CivilDawn: return TSunState::CivilTwilight;
    case TSunEventKind::Sunrise: return TSunState::Day;
    case TSunEventKind::Sunset: return TSunState::CivilTwilight;
    case TSunEventKind::CivilDusk: return TSunState::NauticalTwilight;
    case TSunEventKind::NauticalDusk: return TSunState::AstronomicalTwilight;
    case TSunEventKind::AstronomicalDusk: return TSunState::Night;
    case TSunEventKind::Noon: break;
    }
    return TSunState::Day;
}

TSunState Before(TSunEventKind Kind)
{
    const int s = static_cast<int>(After(Kind));
    const bool Dawn = Kind <= TSunEventKind::Sunrise;
    return static_cast<TSunState>(Dawn ? s + 1 : s - 1);
}

// ---------------------------------------------------------------------------------
// The Sun's place.
// ---------------------------------------------------------------------------------

// The interpolation between the sparse nodes of SunPosition and the daily nodes stays
// within its contract over the whole range: 0.35" in right ascension (times cos
// delta), 0.1" in declination, 0.01" in sidereal time.
TEST(SunPlace, InterpolationAgainstSunPosition)
{
    for (const int Year : {1, 1000, 2026, 5000, 9999}) {
        const rtl::TDateTime From = EncodeDate(static_cast<std::uint16_t>(Year), 1, 1);
        for (int i = 0; i < 120; ++i) {
            const rtl::TDateTime t = From + i * 3.0437;
            const detail::TGeocentricSun a = detail::InterpolatedSun(t), b = detail::DirectSun(t);
            const long double Ra = std::remainder(a.RightAscension - b.RightAscension, 360.0L);
            EXPECT_LT(std::fabs(Ra * std::cos(b.Declination * tolm_math::Pi / 180)), 0.35L * Arcsecond) << Year << " " << t;
            EXPECT_LT(std::fabs(a.Declination - b.Declination), 0.1L * Arcsecond) << Year << " " << t;
            EXPECT_LT(std::fabs(std::remainder(a.SiderealTime - b.SiderealTime, 360.0L)), 0.01L * Arcsecond);
            EXPECT_NEAR(a.Distance, b.Distance, 500.0L);  // km: 0.00003" of parallax
        }
    }
}

// The topocentric Sun is horizon's parallax and horizontal coordinates on the Sun's
// place: the same as horizon::Topocentric given it; the parallax lowers the Sun by
// about 8.794" / R cos h; the azimuth runs from the north through the east.
TEST(SunPlace, ParallaxAndAzimuth)
{
    const TObserver Equator{0, 0, 0};
    const rtl::TDateTime t = EncodeDate(2026, 3, 20) + 6.0 / 24;  // about sunrise at 0 E
    const TTopocentricSun Sun = SunTopocentric(t, Equator);
    const detail::TGeocentricSun g = detail::DirectSun(t);
    const horizon::TTopocentricMoon Same =
        horizon::Topocentric(g.RightAscension, g.Declination, g.Distance, g.SiderealTime, Equator);
    EXPECT_NEAR(Sun.Altitude, Same.Altitude, 1e-12L);
    EXPECT_NEAR(Sun.Azimuth, Same.Azimuth, 1e-12L);
    EXPECT_NEAR(Sun.HourAngle, Same.HourAngle, 1e-12L);
    EXPECT_GT(Sun.Azimuth, 80.0L);
    EXPECT_LT(Sun.Azimuth, 100.0L);
    const horizon::TTopocentricMoon Geocentric =
        horizon::Topocentric(g.RightAscension, g.Declination, 1e30L, g.SiderealTime, Equator);
    const long double R = g.Distance / 149597870.7L;
    EXPECT_NEAR(Geocentric.Altitude - Sun.Altitude,
                SolarParallax / R * std::cos(Sun.Altitude * tolm_math::Pi / 180), 0.01L * Arcsecond);
    EXPECT_THROW(SunTopocentric(t, {91, 0, 0}), rtl::EConvertError);
}

// ---------------------------------------------------------------------------------
// The events.
// ---------------------------------------------------------------------------------

// Every event at its own definition on the direct positions: the altitude at a rise,
// set, dawn or dusk within 1" of its level (the interpolation's 0.3" and 1 ms of the
// Sun's motion), the hour angle at noon within 0.3" of 0; the kinds in the order of the
// states, none missing, none doubled: each leaves the state the next one needs.
TEST(SunEvents, OnTheirDefinitionsAndInOrder)
{
    // Late May and December: at Ushuaia the Sun dips between two samples to -13.4 deg
    // at midnight, beyond the nautical twilight that neither sample reaches.
    for (const TPlaceCase& Case : Places)
        for (const rtl::TDateTime From : {EncodeDate(2026, 5, 20), EncodeDate(2027, 12, 5)}) {
            SCOPED_TRACE(std::string(Case.Name) + " from " + std::to_string(From));
            const rtl::TDateTime To = From + 12;
            const TSunSky Sky = SunSky(From, To, Case.Observer);
            TSunState State = Sky.StateAtFrom;
            rtl::TDateTime Previous = From;
            for (const TSunEvent& e : Sky.Events) {
                EXPECT_GE(e.Instant, Previous);
                Previous = e.Instant;
                const TTopocentricSun Sun = SunTopocentric(e.Instant, Case.Observer);
                if (e.Kind == TSunEventKind::Noon) {
                    EXPECT_NEAR(Sun.HourAngle, 0, 0.3L * Arcsecond) << e.Instant;
                    EXPECT_NEAR(e.Altitude, Sun.Altitude, 0.5L * Arcsecond);
                    continue;
                }
                EXPECT_NEAR(Sun.Altitude, EventAltitude(e.Kind), Arcsecond) << SunEventKey(e.Kind) << " " << e.Instant;
                EXPECT_NEAR(e.Azimuth, Sun.Azimuth, 2 * Arcsecond);
                EXPECT_EQ(State, Before(e.Kind)) << SunEventKey(e.Kind) << " " << e.Instant;
                State = After(e.Kind);
            }
            // Between the events the state holds, by the direct altitude at the middles.
            TSunState s = Sky.StateAtFrom;
            rtl::TDateTime Begin = From;
            for (const TSunEvent& e : Sky.Events) {
                if (e.Kind == TSunEventKind::Noon)
                    continue;
                if (e.Instant - Begin > 2 * Minute) {
                    EXPECT_EQ(StateOfAltitude(SunTopocentric((Begin + e.Instant) / 2, Case.Observer).Altitude), s);
                }
                s = After(e.Kind);
                Begin = e.Instant;
            }
        }
}

// Moscow on an ordinary day: the nine events, each once, in the order of the day.
TEST(SunEvents, AMoscowDayHasNineInOrder)
{
    const timescale::TDaySpan Day = timescale::CivilDaySpan(2026, 3, 10, TFixedZone(3));
    const TSunDay d = SunDay(Day, Places[1].Observer);
    ASSERT_EQ(d.Events.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(d.Events[i].Kind, static_cast<TSunEventKind>(i));
    EXPECT_EQ(d.StateAtBegin, TSunState::Night);
    EXPECT_FALSE(d.PolarDay || d.PolarNight || d.NoNauticalNight || d.NoAstronomicalNight);
    EXPECT_NEAR(d.Events[3].Azimuth, 98, 3);    // the sunrise a little south of east
    EXPECT_NEAR(d.Events[4].Azimuth, 180, 0.01L);
    EXPECT_EQ(SunEventName(TSunEventKind::Sunrise), "Восход Солнца");
    EXPECT_EQ(SunEventName(TSunEventKind::Noon), "Истинный полдень");
    EXPECT_EQ(SunEventKey(TSunEventKind::NauticalDusk), "nautical-dusk");
    EXPECT_EQ(SunEventName(TSunEventKind::AstronomicalDawn), "Начало астрономических сумерек");
}

// The worked example of the USNO's Almanac for Computers (1990): sunrise at Wayne, New
// Jersey (40.9 N, 74.3 W) on 25 June 1990 at 9h26m UT, by a method good to a minute or
// two.
TEST(SunEvents, AlmanacForComputersExample)
{
    const TObserver Wayne{40.9L, -74.3L, 0};
    const rtl::TDateTime Day = EncodeDate(1990, 6, 25);
    const TSunSky Sky = SunSky(timescale::UniversalToDynamical(Day), timescale::UniversalToDynamical(Day + 1), Wayne);
    bool Found = false;
    for (const TSunEvent& e : Sky.Events)
        if (e.Kind == TSunEventKind::Sunrise) {
            Found = true;
            const long double Ut = (timescale::DynamicalToUniversal(e.Instant) - Day) * 24;
            EXPECT_NEAR(Ut, 9 + 26.0L / 60, 2.0L / 60);
        }
    EXPECT_TRUE(Found);
}

// [a, b) + [b, c) = [a, c) to the bit, for joins on the grid of samples and nodes,
// between them and on the instant of an event of each kind; the state at b follows
// from the events before it.
TEST(SunEvents, SpansJoinedAnywhereGiveTheSameEvents)
{
    for (const TPlaceCase& Case : Places) {
        const TObserver& Place = Case.Observer;
        const rtl::TDateTime a = EncodeDate(2026, 3, 1) + 0.3, c = EncodeDate(2026, 3, 9) + 0.7;
        const TSunSky Whole = SunSky(a, c, Place);
        std::vector<rtl::TDateTime> Joins = {EncodeDate(2026, 3, 4), EncodeDate(2026, 3, 4) + 3.0 / 24,
                                             EncodeDate(2026, 3, 5) + 0.123456789, EncodeDate(2026, 3, 6) - 1.0 / 24};
        for (const TSunEvent& e : Whole.Events)
            if (Joins.size() < 14)
                Joins.push_back(e.Instant);
        for (const rtl::TDateTime b : Joins) {
            SCOPED_TRACE(std::string(Case.Name) + " joined at " + std::to_string(b));
            const TSunSky First = SunSky(a, b, Place), Second = SunSky(b, c, Place);
            std::vector<TSunEvent> Joined = First.Events;
            Joined.insert(Joined.end(), Second.Events.begin(), Second.Events.end());
            ExpectSameEvents(Joined, Whole.Events);
            TSunState s = First.StateAtFrom;
            for (const TSunEvent& e : First.Events)
                if (e.Kind != TSunEventKind::Noon)
                    s = After(e.Kind);
            EXPECT_EQ(Second.StateAtFrom, s);
            EXPECT_EQ(SunStateAt(b, Place), Second.Events.empty() || Second.Events[0].Instant != b ||
                                                    Second.Events[0].Kind == TSunEventKind::Noon
                                                ? s
                                                : After(Second.Events[0].Kind));
        }
    }
}

// A long span is solved in pieces, its sparse nodes once: a year and its months agree.
TEST(SunEvents, AYearAndItsMonths)
{
    const TObserver Place = Places[3].Observer;
    std::vector<TSunEvent> ByMonth;
    for (int Month = 1; Month <= 12; ++Month) {
        const TSunSky Part = SunSky(EncodeDate(2025, static_cast<std::uint16_t>(Month), 1),
                                    Month == 12 ? EncodeDate(2026, 1, 1)
                                                : EncodeDate(2025, static_cast<std::uint16_t>(Month + 1), 1),
                                    Place);
        ByMonth.insert(ByMonth.end(), Part.Events.begin(), Part.Events.end());
    }
    ExpectSameEvents(ByMonth, SunSky(EncodeDate(2025, 1, 1), EncodeDate(2026, 1, 1), Place).Events);
}

// The first and the last days of the range.
TEST(SunEvents, TheEndsOfTheRange)
{
    for (const rtl::TDateTime From : {events::FirstInstant, events::LastInstant - 2}) {
        const TSunSky Sky = SunSky(From, From + 2, Places[1].Observer);
        EXPECT_GE(Sky.Events.size(), 10u);
        for (const TSunEvent& e : Sky.Events)
            if (e.Kind != TSunEventKind::Noon) {
                EXPECT_NEAR(SunTopocentric(e.Instant, Places[1].Observer).Altitude, EventAltitude(e.Kind),
                            Arcsecond);
            }
    }
}

// Longyearbyen in the autumn of 2028: the civil dawn and dusk shrink to a grazing pair
// and vanish. A UT day has them exactly when its noon altitude is above -6 deg (the
// day's highest within 1"). Moved north until the noon altitude is -5.998 deg, the
// pair is found minutes apart, and gone at -6.002 deg.
TEST(SunEvents, GrazingTwilightsOfLongyearbyen)
{
    const TObserver& Place = Places[4].Observer;
    const rtl::TDateTime From = EncodeDate(2028, 10, 28);
    const TSunSky Sky = SunSky(From, From + 24, Place);
    const auto Count = [](const TSunSky& s, rtl::TDateTime Begin, TSunEventKind Kind) {
        int n = 0;
        for (const TSunEvent& e : s.Events)
            n += e.Kind == Kind && e.Instant >= Begin && e.Instant < Begin + 1;
        return n;
    };
    const auto NoonAltitude = [](const TSunSky& s, rtl::TDateTime Begin) {
        for (const TSunEvent& e : s.Events)
            if (e.Kind == TSunEventKind::Noon && e.Instant >= Begin && e.Instant < Begin + 1)
                return e.Altitude;
        return -90.0L;
    };
    int Days = 0;
    for (int d = 0; d < 24; ++d) {
        const long double Noon = NoonAltitude(Sky, From + d);
        if (std::fabs(Noon + 6) < Arcsecond)
            continue;
        ++Days;
        EXPECT_EQ(Count(Sky, From + d, TSunEventKind::CivilDawn), Noon > -6 ? 1 : 0) << d;
        EXPECT_EQ(Count(Sky, From + d, TSunEventKind::CivilDusk), Noon > -6 ? 1 : 0) << d;
    }
    EXPECT_GE(Days, 22);
    const rtl::TDateTime Day = EncodeDate(2028, 11, 5);
    const long double Noon = NoonAltitude(Sky, Day);
    ASSERT_GT(Noon, -6);
    for (const long double Margin : {0.002L, -0.002L}) {
        const TObserver North{Place.Latitude + (Noon + 6) - Margin, Place.Longitude, 0};
        const TSunSky Grazing = SunSky(Day, Day + 1, North);
        EXPECT_NEAR(NoonAltitude(Grazing, Day), -6 + Margin, 0.0005L);
        EXPECT_EQ(Count(Grazing, Day, TSunEventKind::CivilDawn), Margin > 0 ? 1 : 0);
        EXPECT_EQ(Count(Grazing, Day, TSunEventKind::CivilDusk), Margin > 0 ? 1 : 0);
        if (Margin > 0) {
            rtl::TDateTime Dawn = 0, Dusk = 0;
            for (const TSunEvent& e : Grazing.Events) {
                if (e.Kind == TSunEventKind::CivilDawn)
                    Dawn = e.Instant;
                if (e.Kind == TSunEventKind::CivilDusk)
                    Dusk = e.Instant;
            }
            EXPECT_GT(Dusk - Dawn, 2 * Minute);
            EXPECT_LT(Dusk - Dawn, 30 * Minute);
        }
    }
}

// ---------------------------------------------------------------------------------
// The civil day.
// ---------------------------------------------------------------------------------

// The white nights of Saint Petersburg, the polar day and night of Murmansk, the
// polar night of Longyearbyen with its twilight at noon.
TEST(SunDays, PolarDaysNightsAndWhiteNights)
{
    struct TCase {
        const char* Name;
        TObserver Observer;
        int Zone;
        std::uint16_t Year, Month, Day;
        TSunState Begin;
        bool PolarDay, PolarNight, NoNautical, NoAstronomical;
    };
    const TCase Cases[] = {
        {"Saint Petersburg", {59.94L, 30.31L, 0}, 3, 2026, 6, 21, TSunState::CivilTwilight, false, false, true, true},
        {"Saint Petersburg", {59.94L, 30.31L, 0}, 3, 2026, 5, 5, TSunState::AstronomicalTwilight, false, false, false,
         true},
        {"Saint Petersburg", {59.94L, 30.31L, 0}, 3, 2026, 12, 21, TSunState::Night, false, false, false, false},
        {"Murmansk", {68.97L, 33.08L, 0}, 3, 2026, 6, 21, TSunState::Day, true, false, true, true},
        {"Murmansk", {68.97L, 33.08L, 0}, 3, 2026, 12, 21, TSunState::Night, false, true, false, false},
        {"Longyearbyen", {78.22L, 15.65L, 0}, 1, 2026, 12, 21, TSunState::Night, false, true, false, false},
        {"Quito", {-0.2299L, -78.5249L, 2850}, -5, 2026, 6, 21, TSunState::Night, false, false, false, false},
    };
    for (const TCase& c : Cases) {
        SCOPED_TRACE(std::string(c.Name) + " " + std::to_string(c.Month) + "-" + std::to_string(c.Day));
        const TSunDay d = SunDay(timescale::CivilDaySpan(c.Year, c.Month, c.Day, TFixedZone(c.Zone)), c.Observer);
        EXPECT_EQ(SunStateKey(d.StateAtBegin), SunStateKey(c.Begin));
        EXPECT_EQ(d.PolarDay, c.PolarDay);
        EXPECT_EQ(d.PolarNight, c.PolarNight);
        EXPECT_EQ(d.NoNauticalNight, c.NoNautical);
        EXPECT_EQ(d.NoAstronomicalNight, c.NoAstronomical);
    }
}

// Every day of a year where the Sun's days are not all alike (white nights, polar days
// and nights, a nautical dusk that slips past midnight, and civil days that begin at
// sunrise, so that some begin in daylight and see only the sunset): the day's four flags
// are what the Sun's altitude through the day says. The altitude's extremes of a day lie
// at its ends or at a transit within it (the lower transit half a day from the upper); a
// day whose extreme is within 0.05 deg of a level is left out.
TEST(SunDays, TheFlagsAreWhatTheAltitudeSays)
{
    const struct {
        TObserver Place;
        int Zone;
    } Cases[] = {{{59.94L, 30.31L, 0}, 3}, {{68.97L, 33.08L, 0}, 3}, {{78.22L, 15.65L, 0}, 1}, {{59.94L, 0, 0}, -6}};
    for (const auto& [Place, Hours] : Cases) {
        SCOPED_TRACE(static_cast<double>(Place.Latitude));
        const TFixedZone Zone(Hours);
        const TDateTime From = timescale::CivilDaySpan(2026, 1, 1, Zone).Begin;
        const TSunSky Year = SunSky(From - 1, From + 366, Place);
        std::vector<TDateTime> Transits;
        for (const TSunEvent& e : Year.Events)
            if (e.Kind == TSunEventKind::Noon)
                Transits.insert(Transits.end(), {e.Instant - 0.5, e.Instant, e.Instant + 0.5});
        int Checked[4] = {};
        for (TDateTime Day = From; Day < From + 365; Day += 1) {
            const timescale::TDaySpan Span{Day, Day + 1};
            long double Lowest = 90, Highest = -90;
            for (const TDateTime t : Transits)
                if (t >= Span.Begin && t < Span.End) {
                    const long double h = SunTopocentric(t, Place).Altitude;
                    Lowest = std::min(Lowest, h);
                    Highest = std::max(Highest, h);
                }
            for (const TDateTime t : {Span.Begin, Span.End}) {
                const long double h = SunTopocentric(t, Place).Altitude;
                Lowest = std::min(Lowest, h);
                Highest = std::max(Highest, h);
            }
            const TSunDay d = SunDay(Span, Year);
            const auto Expect = [&](int Which, bool Flag, long double Extreme, bool Above, long double Level) {
                if (std::fabs(Extreme - Level) < 0.05L)
                    return;
                ++Checked[Which];
                EXPECT_EQ(Flag, Above ? Extreme > Level : Extreme < Level)
                    << "day " << static_cast<double>(Day - From) << ", flag " << Which;
            };
            Expect(0, d.PolarDay, Lowest, true, SunriseAltitude);
            Expect(1, d.PolarNight, Highest, false, SunriseAltitude);
            Expect(2, d.NoNauticalNight, Lowest, true, NauticalTwilightAltitude);
            Expect(3, d.NoAstronomicalNight, Lowest, true, AstronomicalTwilightAltitude);
        }
        for (const int n : Checked)
            EXPECT_GT(n, 300);
    }
}

// A span of several 64-day pieces begins in the state of its own start; a dark sky
// asked for from within the night is dark from its start.
TEST(SunDays, TheStateAtTheStartOfALongSpanAndOfADarkSky)
{
    const TObserver& Moscow = Places[1].Observer;
    // 04:00 UT through a year: night, the twilights or day by the season.
    for (TDateTime From = EncodeDate(2026, 1, 1) + 4.0 / 24; From < EncodeDate(2027, 1, 1); From += 9) {
        SCOPED_TRACE(static_cast<double>(From));
        EXPECT_EQ(SunStateKey(SunSky(From, From + 200, Moscow).StateAtFrom), SunStateKey(SunStateAt(From, Moscow)));
    }
    // Moscow's winter midnights, the Sun far below -18 deg.
    for (const TDateTime Midnight : {EncodeDate(2026, 1, 10) - 3.0 / 24, EncodeDate(2026, 12, 3) - 3.0 / 24}) {
        ASSERT_LT(SunTopocentric(Midnight, Moscow).Altitude, -30);
        const std::vector<TDarkInterval> Dark = DarkSky(Midnight, Midnight + 0.2, Moscow);
        ASSERT_FALSE(Dark.empty());
        EXPECT_EQ(Dark.front().Begin, Midnight);
    }
}

// A month's sky gives every day's summary as the day's own call does.
TEST(SunDays, FromAMonthsSky)
{
    const TObserver& Place = Places[3].Observer;
    const TFixedZone Zone(3);
    const TSunSky Month = SunSky(timescale::CivilDaySpan(2026, 5, 1, Zone).Begin,
                                 timescale::CivilDaySpan(2026, 6, 1, Zone).Begin, Place);
    for (std::uint16_t Day = 1; Day <= 31; ++Day) {
        const timescale::TDaySpan Span = timescale::CivilDaySpan(2026, 5, Day, Zone);
        const TSunDay a = SunDay(Span, Month), b = SunDay(Span, Place);
        EXPECT_EQ(a.StateAtBegin, b.StateAtBegin);
        EXPECT_EQ(a.PolarDay, b.PolarDay);
        EXPECT_EQ(a.NoNauticalNight, b.NoNauticalNight);
        ExpectSameEvents(a.Events, b.Events);
    }
    EXPECT_THROW(SunDay(timescale::CivilDaySpan(2026, 6, 1, Zone), Month), rtl::EConvertError);
}

// ---------------------------------------------------------------------------------
// The night and the dark sky.
// ---------------------------------------------------------------------------------

// The night after a civil day runs from its noon to the next day's.
TEST(Night, FromNoonToNoon)
{
    const TFixedZone Zone(3);
    const timescale::TDaySpan Evening = timescale::CivilDaySpan(2026, 3, 10, Zone),
                              Morning = timescale::CivilDaySpan(2026, 3, 11, Zone);
    const TNight n = NightAfter(Evening, Morning, Places[1].Observer);
    const std::vector<TSunEvent> a = SunDay(Evening, Places[1].Observer).Events,
                                 b = SunDay(Morning, Places[1].Observer).Events;
    EXPECT_EQ(n.Begin, a[4].Instant);
    EXPECT_EQ(n.End, b[4].Instant);
    EXPECT_THROW(NightAfter(Morning, Evening, Places[1].Observer), rtl::EConvertError);
}

// Moscow, the night of 2026-03-10/11: the Moon (last quarter on the 11th) rises after
// midnight, so the astronomical night is dark first and moonlit after the moonrise, up
// to the astronomical dawn. The invariants: the intervals lie in the night and in
// order, the Sun below -18 deg and the Moon down or up as horizon::MoonIsUp says at
// their middles, the lit fraction events::Illumination's there.
TEST(Night, DarkSkyOfAMoscowNight)
{
    const TObserver& Place = Places[1].Observer;
    const TFixedZone Zone(3);
    const TNight n =
        NightAfter(timescale::CivilDaySpan(2026, 3, 10, Zone), timescale::CivilDaySpan(2026, 3, 11, Zone), Place);
    const std::vector<TDarkInterval> Sky = DarkSky(n.Begin, n.End, Place);
    ASSERT_EQ(Sky.size(), 2u);
    EXPECT_FALSE(Sky[0].Moonlit);
    EXPECT_TRUE(Sky[1].Moonlit);
    EXPECT_EQ(Sky[0].End, Sky[1].Begin);
    const TSunSky Sun = SunSky(n.Begin, n.End, Place);
    for (const TSunEvent& e : Sun.Events) {
        if (e.Kind == TSunEventKind::AstronomicalDusk) {
            EXPECT_EQ(Sky.front().Begin, e.Instant);
        }
        if (e.Kind == TSunEventKind::AstronomicalDawn) {
            EXPECT_EQ(Sky.back().End, e.Instant);
        }
    }
    for (const TDarkInterval& i : Sky) {
        EXPECT_LT(i.Begin, i.End);
        EXPECT_GE(i.Begin, n.Begin);
        EXPECT_LE(i.End, n.End);
        const rtl::TDateTime Middle = (i.Begin + i.End) / 2;
        EXPECT_LT(SunTopocentric(Middle, Place).Altitude, -18);
        EXPECT_EQ(horizon::MoonIsUp(Middle, Place), i.Moonlit);
        EXPECT_NEAR(i.MoonFraction, events::Illumination(Middle).Fraction, 1e-12L);
    }
    EXPECT_GT(Sky[1].MoonFraction, 0.4L);
    EXPECT_LT(Sky[1].MoonFraction, 0.6L);
    // A month's Moon once, the same intervals.
    const TMoonOver Moon = MoonOver(n.Begin - 15, n.End + 15, Place);
    const std::vector<TDarkInterval> Again = DarkSky(n.Begin, n.End, Place, Moon);
    ASSERT_EQ(Again.size(), Sky.size());
    for (std::size_t i = 0; i < Sky.size(); ++i) {
        EXPECT_EQ(Again[i].Begin, Sky[i].Begin);
        EXPECT_EQ(Again[i].End, Sky[i].End);
        EXPECT_EQ(Again[i].Moonlit, Sky[i].Moonlit);
    }
    EXPECT_THROW(DarkSky(n.Begin, n.End, Places[0].Observer, Moon), rtl::EConvertError);
    EXPECT_THROW(DarkSky(n.Begin - 20, n.End, Place, Moon), rtl::EConvertError);
    // A white night has no dark sky at all.
    const TObserver Petersburg{59.94L, 30.31L, 0};
    const TNight White = NightAfter(timescale::CivilDaySpan(2026, 6, 20, Zone),
                                    timescale::CivilDaySpan(2026, 6, 21, Zone), Petersburg);
    EXPECT_TRUE(DarkSky(White.Begin, White.End, Petersburg).empty());
}

// ---------------------------------------------------------------------------------
// Errors.
// ---------------------------------------------------------------------------------

TEST(SunErrors, SpansAndPlacesAreChecked)
{
    const TObserver& Place = Places[1].Observer;
    const rtl::TDateTime t = EncodeDate(2026, 1, 1);
    EXPECT_THROW(SunSky(t + 1, t, Place), rtl::EConvertError);
    EXPECT_THROW(SunSky(events::FirstInstant - 1, t, Place), rtl::EConvertError);
    EXPECT_THROW(SunSky(t, events::LastInstant + 1, Place), rtl::EConvertError);
    EXPECT_THROW(SunSky(t, t + 1, {0, 181, 0}), rtl::EConvertError);
    EXPECT_THROW(SunSky(t, t + 1, {std::nanl(""), 0, 0}), rtl::EConvertError);
    EXPECT_THROW(SunSky(t, t + 1, {0, 0, 10000}), rtl::EConvertError);
    EXPECT_THROW(DarkSky(t + 1, t, Place), rtl::EConvertError);
    EXPECT_THROW(EventAltitude(TSunEventKind::Noon), rtl::EConvertError);
    EXPECT_EQ(EventAltitude(TSunEventKind::CivilDusk), -6);
    // An empty span: no events, the state of the instant.
    const TSunSky Empty = SunSky(t, t, Place);
    EXPECT_TRUE(Empty.Events.empty());
    EXPECT_EQ(Empty.StateAtFrom, TSunState::Night);
}

}  // namespace
