// The day model's answers through its public calls, against the library's own: a day
// alone is the day a longer run gives it (its phase name, lunar days and night), a walk
// of years gives each day once, the sky at an instant names the next rise, set and
// phase the library finds, and an eclipse outside a sky handed in is seen with its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "astro/eclipses.h"
#include "astro/events.h"
#include "astro/horizon.h"
#include "rtl/calendar.h"
#include "rtl/sysutils.h"
#include "sky/day_sky.h"

namespace {

using day_sky::TCivilDate;
using rtl::EncodeDate;
using rtl::TDateTime;

// A fixed zone, hours east of Greenwich.
class TFixedZone final : public timescale::TZoneOffsets {
public:
    explicit TFixedZone(int Hours) : FSeconds(Hours * 3600) {}
    std::int32_t OffsetSeconds(TDateTime) const override { return FSeconds; }

private:
    std::int32_t FSeconds;
};

const horizon::TObserver Moscow{55.7558L, 37.6173L, 150};
const horizon::TObserver Longyearbyen{78.22L, 15.65L, 0};
// Near the antimeridian on UT: the Sun's upper transit near midnight, so that around
// the end of December, where the equation of time changes sign, a civil day has none.
const horizon::TObserver Taveuni{-16.8L, 179.9L, 0};

}  // namespace

// Each day of a month asked for alone, against the month's run: the same phase name,
// lunar days (the last one's end looked for past the day's own sky) and night (true
// noon to true noon, or the middle of a day without one). Moscow in its zone, a place
// whose days are not all given a noon, and the polar night.
TEST(DaySky, ADayAloneIsTheDayOfTheMonth)
{
    struct TCase {
        const char* Name;
        horizon::TObserver Observer;
        int Zone;
        std::uint16_t Year, Month;
    };
    // At Longyearbyen in December the Moon stays down for days before the new moon: the
    // lunar day in force ends at the new moon, days after a day alone.
    const TCase Cases[] = {{"Moscow", Moscow, 3, 2026, 3},
                           {"Taveuni on UT", Taveuni, 0, 2026, 12},
                           {"Longyearbyen", Longyearbyen, 1, 2026, 12}};
    day_sky::TWants Wants;
    Wants.Pictures = Wants.Apsides = Wants.Eclipses = Wants.Zodiac = Wants.DarkSky = false;
    for (const TCase& c : Cases) {
        SCOPED_TRACE(c.Name);
        const TFixedZone Zone(c.Zone);
        const auto Days = static_cast<std::uint16_t>(rtl::DaysInMonth(c.Year, c.Month));
        const day_sky::TSkyDays Month({c.Year, c.Month, 1}, {c.Year, c.Month, Days}, Zone, c.Observer, Wants);
        int NoNoon = 0;
        for (std::uint16_t d = 1; d < Days; ++d) {  // the last day's night ends past the run
            SCOPED_TRACE(d);
            const day_sky::TDaySky& Whole = *Month.Day({c.Year, c.Month, d});
            const day_sky::TSkyDays Alone({c.Year, c.Month, d}, {c.Year, c.Month, d}, Zone, c.Observer, Wants);
            const day_sky::TDaySky& Day = Alone.Days().at(0);
            // The phases at hand reach ten days past the day (phases are at most about
            // 8 days apart): a day's phase name and its lunar days are bracketed.
            ASSERT_FALSE(Alone.Phases().empty());
            EXPECT_GT(Alone.Phases().back().Instant, Day.Span.End + 1.5);
            EXPECT_LT(Alone.Phases().front().Instant, Day.Span.Begin - 1.5);
            EXPECT_EQ(Day.Phase, Whole.Phase);
            ASSERT_EQ(Day.LunarDays.size(), Whole.LunarDays.size());
            for (std::size_t i = 0; i < Day.LunarDays.size(); ++i) {
                EXPECT_EQ(Day.LunarDays[i].Number, Whole.LunarDays[i].Number);
                EXPECT_EQ(Day.LunarDays[i].Begin, Whole.LunarDays[i].Begin);
                EXPECT_NEAR(Day.LunarDays[i].End, Whole.LunarDays[i].End, 1e-9);
            }
            EXPECT_EQ(Day.Night.Begin, Whole.Night.Begin);
            EXPECT_EQ(Day.Night.End, Whole.Night.End);
            // A day without a true noon: its night begins at the day's middle.
            bool Noon = false;
            for (const sun_horizon::TSunEvent& Event : Whole.Sun.Events)
                Noon = Noon || Event.Kind == sun_horizon::TSunEventKind::Noon;
            if (!Noon) {
                ++NoNoon;
                EXPECT_EQ(Whole.Night.Begin, (Whole.Span.Begin + Whole.Span.End) / 2);
            }
            const day_sky::TDaySky& Next = *Month.Day({c.Year, c.Month, static_cast<std::uint16_t>(d + 1)});
            EXPECT_EQ(Whole.Night.End, Next.Night.Begin) << "one night after the other";
        }
        if (c.Zone == 0) {
            EXPECT_GT(NoNoon, 0) << "the case has a day without a true noon";
        }
    }
}

// A walk of more than a year of days, in pieces: every day once, in order.
TEST(DaySky, AWalkGivesEachDayOnce)
{
    const TFixedZone Zone(3);
    day_sky::TWants Wants;
    Wants.Pictures = Wants.Apsides = Wants.Zodiac = false;
    std::vector<TCivilDate> Seen;
    day_sky::WalkDays({1999, 12, 30}, {2001, 1, 2}, Zone, std::nullopt, Wants,
                      [&](const day_sky::TDaySky& Day) { Seen.push_back(Day.Date); });
    ASSERT_EQ(Seen.size(), 2u + 366u + 2u);
    for (std::size_t i = 0; i < Seen.size(); ++i) {
        const TCivilDate& d = Seen[i];
        EXPECT_EQ(EncodeDate(d.Year, d.Month, d.Day), EncodeDate(1999, 12, 30) + static_cast<double>(i)) << i;
    }
}

// The sky at an instant names the first moonrise, moonset and principal phase after it
// that the library finds over the next month, however far apart they are: at
// Longyearbyen the Moon stays up, or down, for days.
TEST(DaySky, TheSkyNowNamesTheNextRiseSetAndPhase)
{
    const TFixedZone Zone(1);
    const TDateTime Start = EncodeDate(2026, 6, 1);
    const std::vector<horizon::THorizonEvent> Events = horizon::HorizonEvents(Start, Start + 75, Longyearbyen);
    const std::vector<events::TMoonEvent> Phases = events::PrincipalPhases(Start, Start + 75);
    for (TDateTime Instant = Start; Instant < Start + 40; Instant += 1.7) {
        SCOPED_TRACE(static_cast<double>(Instant - Start));
        const day_sky::TSkyNow Sky = day_sky::SkyAt(Instant, Longyearbyen, Zone);
        for (const horizon::THorizonEventKind Kind :
             {horizon::THorizonEventKind::Moonrise, horizon::THorizonEventKind::Moonset}) {
            const std::optional<horizon::THorizonEvent>& Got =
                Kind == horizon::THorizonEventKind::Moonrise ? Sky.NextMoonrise : Sky.NextMoonset;
            std::optional<TDateTime> Wanted;
            for (const horizon::THorizonEvent& Event : Events)
                if (Event.Kind == Kind && Event.Instant > Instant) {
                    Wanted = Event.Instant;
                    break;
                }
            ASSERT_TRUE(Wanted.has_value());
            if (*Wanted >= Instant + 28)
                continue;  // beyond what the next-event search promises
            ASSERT_TRUE(Got.has_value()) << horizon::HorizonEventKey(Kind);
            EXPECT_NEAR(Got->Instant, *Wanted, 1e-9) << horizon::HorizonEventKey(Kind);
        }
        TDateTime NextPhase = 0;
        for (const events::TMoonEvent& Phase : Phases)
            if (Phase.Instant > Instant) {
                NextPhase = Phase.Instant;
                break;
            }
        EXPECT_EQ(Sky.NextPhase.Instant, NextPhase);
    }
}

// A lunar eclipse is seen from the sky handed in only where that sky holds the whole of
// it; else with its own. Moscow, 2026-08-28: the Moon sets in the penumbral phase.
TEST(DaySky, AnEclipseOutsideTheSkyGivenIsSeenWithItsOwn)
{
    const std::vector<eclipses::TEclipse> Found = eclipses::Eclipses(EncodeDate(2026, 8, 27), EncodeDate(2026, 8, 30));
    ASSERT_EQ(Found.size(), 1u);
    const eclipses::TEclipse& Eclipse = Found[0];
    ASSERT_TRUE(Eclipse.P1 && Eclipse.P4);
    const day_sky::TEclipseSeen Own = day_sky::SeeEclipse(Eclipse, Moscow);
    ASSERT_EQ(Own.Visibility, day_sky::TVisibility::PartlyVisible);
    const TDateTime P1 = *Eclipse.P1, P4 = *Eclipse.P4;
    // Skies that end before the moonset, that begin after it, and one that holds it all.
    const day_sky::TInterval Skies[] = {{P1 - 1, P1 + 0.005}, {P4 - 0.005, P4 + 1}, {P1 - 1, P4 + 1}};
    for (const day_sky::TInterval& Sky : Skies) {
        const day_sky::TEclipseSeen Seen =
            day_sky::SeeEclipse(Eclipse, Moscow, horizon::MoonSky(Sky.Begin, Sky.End, Moscow), Sky.Begin, Sky.End);
        EXPECT_EQ(Seen.Visibility, Own.Visibility);
        ASSERT_EQ(Seen.LunarPhases.size(), Own.LunarPhases.size());
        for (std::size_t i = 0; i < Seen.LunarPhases.size(); ++i) {
            ASSERT_EQ(Seen.LunarPhases[i].Seen.size(), Own.LunarPhases[i].Seen.size()) << i;
            for (std::size_t j = 0; j < Seen.LunarPhases[i].Seen.size(); ++j) {
                EXPECT_NEAR(Seen.LunarPhases[i].Seen[j].Begin, Own.LunarPhases[i].Seen[j].Begin, 1e-9);
                EXPECT_NEAR(Seen.LunarPhases[i].Seen[j].End, Own.LunarPhases[i].Seen[j].End, 1e-9);
            }
        }
    }
}
