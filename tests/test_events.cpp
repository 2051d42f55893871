// The Moon's events and the time scales: Delta T against its published check values,
// TT and UT both ways, the principal phases as roots of the very age the page uses,
// the apsides as extremes of the distance, the lit fraction against Meeus's worked
// example, and the phase names of civil days in zones from UTC-12 to UTC+14 and across
// a change of offset.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "astro/events.h"
#include "astro/moon.h"
#include "astro/timescale.h"

namespace {

using events::TEventKind;
using events::TMoonEvent;
using events::TPhaseName;
using rtl::EncodeDate;
using rtl::TDateTime;

constexpr long double Synodic = moon::SynodicMonth;

// A zone of one fixed offset, seconds east.
class TFixedZone final : public timescale::TZoneOffsets {
public:
    explicit TFixedZone(std::int32_t Offset) : FOffset(Offset) {}
    std::int32_t OffsetSeconds(TDateTime) const override { return FOffset; }

private:
    std::int32_t FOffset;
};

// A zone that changes its offset once, at a UT instant.
class TChangingZone final : public timescale::TZoneOffsets {
public:
    TChangingZone(std::int32_t Before, TDateTime Change, std::int32_t After)
        : FBefore(Before), FChange(Change), FAfter(After)
    {
    }
    std::int32_t OffsetSeconds(TDateTime Universal) const override { return Universal < FChange ? FBefore : FAfter; }

private:
    std::int32_t FBefore;
    TDateTime FChange;
    std::int32_t FAfter;
};

constexpr std::int32_t Hours(int h) { return h * 3600; }

TDateTime At(int Year, int Month, int Day, int Hour = 0, int Minute = 0)
{
    return EncodeDate(static_cast<std::uint16_t>(Year), static_cast<std::uint16_t>(Month),
                      static_cast<std::uint16_t>(Day)) +
           (Hour * 60 + Minute) / 1440.0;
}

// The checks every list of principal phases must pass: in order, the four kinds in
// turn, each a root of the age to 1e-7 days, consecutive phases 5.5 to 9 days apart.
void ExpectWellFormedPhases(const std::vector<TMoonEvent>& Phases)
{
    for (std::size_t i = 0; i < Phases.size(); ++i) {
        const TMoonEvent& Phase = Phases[i];
        const int q = static_cast<int>(Phase.Kind);
        ASSERT_LT(q, 4);
        long double d = moon::MoonAge(Phase.Instant) - q * Synodic / 4;
        if (d > Synodic / 2)
            d -= Synodic;
        EXPECT_LT(std::fabs(d), 1e-7L) << "phase " << q << " at " << Phase.Instant;
        if (i == 0)
            continue;
        const TMoonEvent& Previous = Phases[i - 1];
        EXPECT_EQ(q, (static_cast<int>(Previous.Kind) + 1) % 4) << "at " << Phase.Instant;
        const double Gap = Phase.Instant - Previous.Instant;
        EXPECT_GT(Gap, 5.5) << "at " << Phase.Instant;
        EXPECT_LT(Gap, 9.0) << "at " << Phase.Instant;
    }
}

}  // namespace

// The check values the data file's header gives, to its three decimals.
TEST(DeltaT, ReproducesThePublishedCheckValues)
{
    const struct {
        long double Year, Seconds;
    } Cases[] = {{1900.0L, -1.977L}, {1950.0L, 28.932L}, {2000.0L, 63.809L}, {2020.5L, 69.387L}, {2100.0L, 87.234L}};
    for (const auto& Case : Cases)
        EXPECT_NEAR(timescale::DeltaTSeconds(Case.Year), Case.Seconds, 0.0005L) << Case.Year;
}

// The spline is continuous at every join of its segments, and the parabola meets it at
// both ends (its constants were chosen so).
TEST(DeltaT, IsContinuousAtEveryJoin)
{
    for (const long double Year : {-720.0L, -100.0L, 400.0L, 1000.0L, 1600.0L, 1900.0L, 2000.0L, 2019.0L, 2022.0L}) {
        const long double Left = timescale::DeltaTSeconds(Year - 1e-9L);
        const long double Right = timescale::DeltaTSeconds(Year);
        EXPECT_NEAR(Left, Right, 0.002L) << Year;
    }
    EXPECT_THROW(timescale::DeltaTSeconds(NAN), rtl::EInvalidOp);
}

TEST(DeltaT, DecimalYearCountsEachYearByItsOwnLength)
{
    EXPECT_DOUBLE_EQ(static_cast<double>(timescale::DecimalYear(At(2000, 1, 1))), 2000.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(timescale::DecimalYear(At(2000, 7, 2))), 2000.0 + 183.0 / 366.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(timescale::DecimalYear(At(2001, 7, 2))), 2001.0 + 182.0 / 365.0);
    // Before the year 1 (the UT of the first TT instants lies there).
    EXPECT_NEAR(static_cast<double>(timescale::DecimalYear(At(1, 1, 1) - 1.0)), 0.0 + 365.0 / 366.0, 1e-12);
}

TEST(TimeScales, UniversalAndDynamicalTimeAreInverse)
{
    for (const TDateTime t : {At(1, 1, 1), At(1000, 6, 1, 12), At(1962, 1, 1), At(2026, 12, 24, 1, 28), At(9999, 12, 31)}) {
        const TDateTime Universal = timescale::DynamicalToUniversal(t);
        EXPECT_NEAR(timescale::UniversalToDynamical(Universal), t, 1e-11) << t;
        EXPECT_NEAR((t - Universal) * 86400.0, static_cast<double>(timescale::DeltaTSeconds(timescale::DecimalYear(Universal))),
                    1e-4)
            << t;
    }
    // 2026: TT runs about 69 s ahead of UT.
    EXPECT_NEAR((At(2026, 7, 1) - timescale::DynamicalToUniversal(At(2026, 7, 1))) * 86400.0, 69.5, 1.5);
}

TEST(TimeScales, CivilTimeTakesTheOffsetOfItsInstant)
{
    const TDateTime Change = At(2027, 3, 28, 1);  // UT of a change from +01:00 to +02:00
    const TChangingZone Zone(Hours(1), Change, Hours(2));
    EXPECT_DOUBLE_EQ(timescale::UniversalToCivil(Change - 1 / 1440.0, Zone), At(2027, 3, 28, 1, 59));
    EXPECT_DOUBLE_EQ(timescale::UniversalToCivil(Change, Zone), At(2027, 3, 28, 3, 0));
    // 02:30 is skipped: taken with the offset before the change, +01:00.
    EXPECT_NEAR(timescale::CivilToUniversal(At(2027, 3, 28, 2, 30), Zone), At(2027, 3, 28, 1, 30), 1e-9);
    // A repeated hour (the change back) gives its first instant.
    const TChangingZone Back(Hours(2), Change, Hours(1));
    EXPECT_NEAR(timescale::CivilToUniversal(At(2027, 3, 28, 2, 30), Back), At(2027, 3, 28, 0, 30), 1e-9);
    // A day that lost an hour is 23 hours long.
    const timescale::TDaySpan Short = timescale::CivilDaySpan(2027, 3, 28, Zone);
    EXPECT_NEAR((Short.End - Short.Begin) * 24.0, 23.0, 1e-6);
}

TEST(PrincipalPhases, AreRootsOfTheAgeInOrderWithoutGaps)
{
    // Three years around 2000, and the first and last months of the library's span.
    ExpectWellFormedPhases(events::PrincipalPhases(At(1999, 1, 1), At(2002, 1, 1)));
    const std::vector<TMoonEvent> First = events::PrincipalPhases(events::FirstInstant, events::FirstInstant + 60);
    ExpectWellFormedPhases(First);
    EXPECT_LT(First.front().Instant - events::FirstInstant, 9.0);
    const std::vector<TMoonEvent> Last = events::PrincipalPhases(events::LastInstant - 60, events::LastInstant);
    ExpectWellFormedPhases(Last);
    EXPECT_LT(events::LastInstant - Last.back().Instant, 9.0);
    EXPECT_THROW(events::PrincipalPhases(events::FirstInstant - 1, events::FirstInstant + 1), rtl::EConvertError);
    EXPECT_THROW(events::PrincipalPhases(At(2001, 1, 1), At(2000, 1, 1)), rtl::EConvertError);
}

// Asked month by month, a year gives the very phases and apsides it gives asked whole:
// none lost or doubled at the joins, the same bits.
TEST(MoonEvents, SpansAskedSeparatelyJoinExactly)
{
    const std::vector<TMoonEvent> Whole = events::MoonEvents(At(2026, 1, 1), At(2027, 1, 1));
    std::vector<TMoonEvent> Joined;
    for (int Month = 1; Month <= 12; ++Month) {
        const std::vector<TMoonEvent> Part =
            events::MoonEvents(At(2026, Month, 1), Month == 12 ? At(2027, 1, 1) : At(2026, Month + 1, 1));
        Joined.insert(Joined.end(), Part.begin(), Part.end());
    }
    ASSERT_EQ(Joined.size(), Whole.size());
    for (std::size_t i = 0; i < Whole.size(); ++i) {
        EXPECT_EQ(Joined[i].Kind, Whole[i].Kind);
        EXPECT_EQ(Joined[i].Number, Whole[i].Number);
        EXPECT_EQ(Joined[i].Instant, Whole[i].Instant);
    }
    EXPECT_GE(Whole.size(), 49u + 26u);
}

// December 2026 in UT. The five principal phases are the Swiss Ephemeris's (DE431,
// through its public API, rounded to the minute: the new moon of the 9th 00:52, the
// full moon of the 24th 01:28, a supermoon). The apogee of the 11th 06:46 and the
// perigee of the 24th 08:34 are this theory's own instants, kept to catch a change:
// the Swiss Ephemeris puts them at 06:59 and 08:38 (the apsides' accuracy against it
// is test_accuracy_swe's, within half an hour).
TEST(MoonEvents, December2026)
{
    const struct {
        TEventKind Kind;
        TDateTime Universal;
    } Expected[] = {
        {TEventKind::LastQuarter, At(2026, 12, 1, 6, 9)}, {TEventKind::NewMoon, At(2026, 12, 9, 0, 52)},
        {TEventKind::Apogee, At(2026, 12, 11, 6, 46)},    {TEventKind::FirstQuarter, At(2026, 12, 17, 5, 43)},
        {TEventKind::FullMoon, At(2026, 12, 24, 1, 28)},  {TEventKind::Perigee, At(2026, 12, 24, 8, 34)},
        {TEventKind::LastQuarter, At(2026, 12, 30, 19, 0)},
    };
    const std::vector<TMoonEvent> Found = events::MoonEvents(At(2026, 12, 1), At(2027, 1, 1));
    ASSERT_EQ(Found.size(), std::size(Expected));
    for (std::size_t i = 0; i < Found.size(); ++i) {
        EXPECT_EQ(Found[i].Kind, Expected[i].Kind) << i;
        EXPECT_NEAR(timescale::DynamicalToUniversal(Found[i].Instant), Expected[i].Universal, 0.6 / 1440) << i;
    }
    EXPECT_TRUE(Found[4].Supermoon);
    EXPECT_FALSE(Found[4].Micromoon);
    EXPECT_FALSE(Found[1].Supermoon);  // 404 687 km: neither
    EXPECT_FALSE(Found[1].Micromoon);
}

TEST(Apsides, AlternateAndAreExtremesOfTheDistance)
{
    const std::vector<TMoonEvent> Found = events::Apsides(At(2025, 1, 1), At(2027, 1, 1));
    ASSERT_GE(Found.size(), 52u);
    for (std::size_t i = 0; i < Found.size(); ++i) {
        const TMoonEvent& Apsis = Found[i];
        const bool Perigee = Apsis.Kind == TEventKind::Perigee;
        if (i > 0) {
            EXPECT_NE(Apsis.Kind, Found[i - 1].Kind) << Apsis.Instant;
        }
        EXPECT_GT(Apsis.Distance, Perigee ? 355000.0L : 403000.0L);
        EXPECT_LT(Apsis.Distance, Perigee ? 371000.0L : 407000.0L);
        // An hour either side the Moon is farther (perigee) or nearer (apogee).
        for (const double Hour : {-1.0 / 24, 1.0 / 24}) {
            moon::TCelestialPosition Position{};
            moon::MoonPosition(Apsis.Instant + Hour, Position);
            EXPECT_EQ(Position.Distance > Apsis.Distance, Perigee) << Apsis.Instant;
        }
    }
}

TEST(Supermoons, FollowTheDistancesOfFullAndNewMoons)
{
    int Super = 0, Micro = 0;
    for (const TMoonEvent& Phase : events::PrincipalPhases(At(2020, 1, 1), At(2030, 1, 1))) {
        const bool Syzygy = Phase.Kind == TEventKind::NewMoon || Phase.Kind == TEventKind::FullMoon;
        EXPECT_EQ(Phase.Supermoon, Syzygy && Phase.Distance < events::SupermoonDistance);
        EXPECT_EQ(Phase.Micromoon, Syzygy && Phase.Distance > events::MicromoonDistance);
        Super += Phase.Supermoon;
        Micro += Phase.Micromoon;
    }
    EXPECT_GT(Super, 10);
    EXPECT_GT(Micro, 10);
}

// Meeus, Astronomical Algorithms, example 48.a: 1992 April 12, 0h TD, k = 0.6786 with
// the phase angle i = 69.0756 degrees; the Moon waxing.
TEST(Illumination, MeeusExample48a)
{
    const events::TIllumination Lit = events::Illumination(At(1992, 4, 12));
    EXPECT_NEAR(Lit.Fraction, 0.6786L, 0.00005L);
    EXPECT_NEAR(Lit.PhaseAngle, 69.0756L, 0.0005L);
    EXPECT_TRUE(Lit.Waxing);
}

TEST(Illumination, FullAtFullMoonDarkAtNewHalfAtTheQuarters)
{
    for (const TMoonEvent& Phase : events::PrincipalPhases(At(2026, 1, 1), At(2026, 4, 1))) {
        const events::TIllumination Lit = events::Illumination(Phase.Instant);
        // At new and full moon the elongation is 0 or 180 degrees to the last bits,
        // neither waxing nor waning: only the quarters say which.
        switch (Phase.Kind) {
        case TEventKind::NewMoon: EXPECT_LT(Lit.Fraction, 0.01L); break;
        case TEventKind::FullMoon: EXPECT_GT(Lit.Fraction, 0.99L); break;
        default:
            EXPECT_NEAR(Lit.Fraction, 0.5L, 0.01L);
            EXPECT_EQ(Lit.Waxing, Phase.Kind == TEventKind::FirstQuarter);
            break;
        }
    }
}

// A phase minutes from local midnight names the right civil day, in zones at both
// ends of the world's offsets and where the offset changes that day.
TEST(DayPhaseName, PhasesNearLocalMidnight)
{
    const TFixedZone West(-Hours(12)), East(Hours(14));
    // The full moon of 2021-08-22 12:02 UT, 00:02 in UTC-12 and, with a change from
    // +11:00 to +12:00 two hours earlier, 00:02 on the 23rd.
    const TChangingZone Forward(Hours(11), At(2021, 8, 22, 10), Hours(12));
    // The same with a change from +12:00 to +11:00 an hour after it: still the 23rd.
    const TChangingZone Backward(Hours(12), At(2021, 8, 22, 13), Hours(11));
    const struct {
        const timescale::TZoneOffsets& Zone;
        int Year, Month, Day;
        TPhaseName Name;
    } Cases[] = {
        {West, 2021, 8, 21, TPhaseName::WaxingGibbous},       {West, 2021, 8, 22, TPhaseName::FullMoon},
        {West, 2022, 4, 22, TPhaseName::LastQuarter},         {West, 2022, 4, 23, TPhaseName::WaningCrescent},
        {East, 2021, 4, 4, TPhaseName::WaningGibbous},        {East, 2021, 4, 5, TPhaseName::LastQuarter},
        {East, 2022, 9, 10, TPhaseName::FullMoon},            {East, 2022, 9, 11, TPhaseName::WaningGibbous},
        {East, 2023, 8, 24, TPhaseName::FirstQuarter},        {East, 2023, 8, 25, TPhaseName::WaxingGibbous},
        {Forward, 2021, 8, 22, TPhaseName::WaxingGibbous},    {Forward, 2021, 8, 23, TPhaseName::FullMoon},
        {Backward, 2021, 8, 22, TPhaseName::WaxingGibbous},   {Backward, 2021, 8, 23, TPhaseName::FullMoon},
    };
    for (const auto& Case : Cases) {
        const timescale::TDaySpan Span = timescale::CivilDaySpan(
            static_cast<std::uint16_t>(Case.Year), static_cast<std::uint16_t>(Case.Month),
            static_cast<std::uint16_t>(Case.Day), Case.Zone);
        EXPECT_EQ(events::DayPhaseName(Span), Case.Name) << Case.Year << "-" << Case.Month << "-" << Case.Day;
        // With the phases of a wider span at hand, the same name.
        EXPECT_EQ(events::DayPhaseName(Span, events::PrincipalPhases(Span.Begin - 20, Span.End + 20)), Case.Name);
    }
}

TEST(DayPhaseName, KeysAndNames)
{
    const struct {
        TPhaseName Name;
        const char* Key;
        const char* Russian;
    } Cases[] = {
        {TPhaseName::NewMoon, "new", "Новолуние"},
        {TPhaseName::WaxingCrescent, "waxing-crescent", "Растущий серп"},
        {TPhaseName::FirstQuarter, "first-quarter", "Первая четверть"},
        {TPhaseName::WaxingGibbous, "waxing-gibbous", "Растущая Луна"},
        {TPhaseName::FullMoon, "full", "Полнолуние"},
        {TPhaseName::WaningGibbous, "waning-gibbous", "Убывающая Луна"},
        {TPhaseName::LastQuarter, "last-quarter", "Последняя четверть"},
        {TPhaseName::WaningCrescent, "waning-crescent", "Убывающий серп"},
    };
    for (const auto& Case : Cases) {
        EXPECT_EQ(events::PhaseKey(Case.Name), Case.Key);
        EXPECT_EQ(events::PhaseName(Case.Name), Case.Russian);
    }
    EXPECT_EQ(events::EventKey(TEventKind::Perigee), "perigee");
    EXPECT_EQ(events::EventName(TEventKind::Apogee), "Апогей");
}
