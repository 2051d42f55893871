// The chart of a night (sky/night_chart): its samples are the altitudes `now` gives
// (day_sky::SkyAt, within 1e-5 deg), its bands' edges the Sun's events `riseset --body sun` lists (the
// day model's TSunDay of the two civil days), at a table of places from a polar night
// to Sydney; a polar day or night is one band; a day of a clock change has 139 or 151
// samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "civil/iana_zone.h"
#include "sky/day_sky.h"
#include "sky/night_chart.h"

namespace {

struct TChartCase {
    const char* Name;
    const char* Zone;
    day_sky::TCivilDate Date;
    horizon::TObserver Observer;
    std::size_t Samples;
    bool OneBand;
};

const TChartCase Cases[] = {
    {"Moscow", "Europe/Moscow", {2026, 12, 10}, {55.7558L, 37.6173L, 150}, 145, false},
    {"PolarNight85N", "UTC", {2026, 12, 20}, {85.0L, 20.0L, 0}, 145, true},
    {"WhiteNight69N", "Europe/Moscow", {2026, 6, 10}, {69.0L, 33.0L, 0}, 145, true},
    {"WhiteNightWithSunset65N", "Europe/Moscow", {2026, 6, 21}, {64.5L, 40.5L, 0}, 145, false},
    {"Sydney", "Australia/Sydney", {2026, 12, 24}, {-33.8688L, 151.2093L, 58}, 145, false},
    {"SydneyClocksBack", "Australia/Sydney", {2026, 4, 4}, {-33.8688L, 151.2093L, 58}, 151, false},
    {"SydneyClocksForward", "Australia/Sydney", {2026, 10, 3}, {-33.8688L, 151.2093L, 58}, 139, false},
};

class NightChart : public ::testing::TestWithParam<TChartCase> {};

TEST_P(NightChart, AgreesWithNowAndRiseset)
{
    const TChartCase& Case = GetParam();
    const auto Zone = civil::TIanaZone::Named(Case.Zone);
    ASSERT_TRUE(Zone);
    const night_chart::TNightChart Chart = night_chart::NightChart(Case.Date, *Zone, Case.Observer);

    // The span: 12:00 to 12:00 local time; the samples 10 minutes apart, both ends in.
    const auto Local = [&](rtl::TDateTime Instant) {
        return timescale::UniversalToCivil(timescale::DynamicalToUniversal(Instant), *Zone);
    };
    const rtl::TDateTime Day = rtl::EncodeDate(Case.Date.Year, Case.Date.Month, Case.Date.Day);
    EXPECT_NEAR(static_cast<double>(Local(Chart.From) - (Day + 0.5)), 0.0, 1e-8);
    EXPECT_NEAR(static_cast<double>(Local(Chart.To) - (Day + 1.5)), 0.0, 1e-8);
    ASSERT_EQ(Chart.Samples.size(), Case.Samples);
    EXPECT_EQ(Chart.Samples.front().Instant, Chart.From);
    EXPECT_EQ(Chart.Samples.back().Instant, Chart.To);
    for (std::size_t i = 1; i + 1 < Chart.Samples.size(); ++i)
        EXPECT_NEAR(static_cast<double>((Chart.Samples[i].Instant - Chart.Samples[i - 1].Instant) * 1440.0L), 10.0,
                    1e-6);
    // Every sample is the altitude `now` gives at its instant.
    for (std::size_t i = 0; i < Chart.Samples.size(); i += 24) {
        const night_chart::TSample& Sample = Chart.Samples[i];
        const day_sky::TSkyNow Now = day_sky::SkyAt(Sample.Instant, Case.Observer, *Zone);
        EXPECT_NEAR(static_cast<double>(Sample.MoonAltitude), static_cast<double>(Now.Moon.Altitude), 1e-5) << i;
        EXPECT_NEAR(static_cast<double>(Sample.SunAltitude), static_cast<double>(Now.Sun.Altitude), 1e-5) << i;
    }
    // The interpolated places: every sample within 1e-5 deg of the direct altitudes.
    long double Worst = 0;
    for (const night_chart::TSample& Sample : Chart.Samples)
        Worst = std::max({Worst,
                          std::abs(Sample.SunAltitude - sun_horizon::SunTopocentric(Sample.Instant, Case.Observer).Altitude),
                          std::abs(Sample.MoonAltitude - horizon::MoonTopocentric(Sample.Instant, Case.Observer).Altitude)});
    EXPECT_LT(static_cast<double>(Worst), 1e-5);

    // The bands: contiguous over the span, each edge an event of the Sun of the two
    // civil days as riseset finds them, each band's kind the state between.
    day_sky::TWants Wants;
    Wants.Phases = Wants.Pictures = Wants.Apsides = Wants.LunarDays = Wants.Eclipses = Wants.Zodiac = false;
    Wants.DarkSky = false;
    const day_sky::TCivilDate Next = [&] {
        std::uint16_t Y = 0, M = 0, D = 0;
        rtl::DecodeDate(Day + 1.0, Y, M, D);
        return day_sky::TCivilDate{Y, M, D};
    }();
    const day_sky::TSkyDays Days(Case.Date, Next, *Zone, Case.Observer, Wants);
    std::vector<sun_horizon::TSunEvent> Events;
    for (const day_sky::TDaySky& Each : Days.Days())
        for (const sun_horizon::TSunEvent& Event : Each.Sun.Events)
            if (Event.Instant >= Chart.From && Event.Instant < Chart.To &&
                Event.Kind != sun_horizon::TSunEventKind::Noon)
                Events.push_back(Event);
    ASSERT_FALSE(Chart.Bands.empty());
    EXPECT_EQ(Chart.Bands.front().From, Chart.From);
    EXPECT_EQ(Chart.Bands.back().To, Chart.To);
    ASSERT_EQ(Chart.Bands.size(), Events.size() + 1);
    for (std::size_t i = 0; i < Events.size(); ++i) {
        EXPECT_EQ(Chart.Bands[i].To, Events[i].Instant) << i;
        EXPECT_EQ(Chart.Bands[i + 1].From, Events[i].Instant) << i;
        EXPECT_EQ(Chart.Bands[i + 1].Kind, sun_horizon::StateOfAltitude(
                                               sun_horizon::SunTopocentric(Events[i].Instant + 1e-5L, Case.Observer).Altitude))
            << i;
    }
    EXPECT_EQ(Chart.Bands.size() == 1, Case.OneBand);
    EXPECT_EQ(Chart.Bands.front().Kind,
              sun_horizon::StateOfAltitude(sun_horizon::SunTopocentric(Chart.From, Case.Observer).Altitude));

    // The marks: the Moon's rises, transits and sets of the span and the Sun's rises
    // and sets, in order, as the days list them.
    std::size_t Expected = 0;
    for (const day_sky::TDaySky& Each : Days.Days())
        for (const horizon::THorizonEvent& Event : Each.Horizon)
            Expected += Event.Instant >= Chart.From && Event.Instant < Chart.To;
    for (const sun_horizon::TSunEvent& Event : Events)
        Expected += Event.Kind == sun_horizon::TSunEventKind::Sunrise || Event.Kind == sun_horizon::TSunEventKind::Sunset;
    EXPECT_EQ(Chart.Marks.size(), Expected);
    for (std::size_t i = 1; i < Chart.Marks.size(); ++i)
        EXPECT_LE(Chart.Marks[i - 1].Instant, Chart.Marks[i].Instant);
    // The dark sky lies in the night bands, the Moon down.
    for (const day_sky::TInterval& Dark : Chart.DarkSky) {
        EXPECT_LT(Dark.Begin, Dark.End);
        EXPECT_FALSE(horizon::MoonIsUp((Dark.Begin + Dark.End) / 2, Case.Observer));
        EXPECT_LT(sun_horizon::SunTopocentric((Dark.Begin + Dark.End) / 2, Case.Observer).Altitude, -18.0L);
    }
}

INSTANTIATE_TEST_SUITE_P(Places, NightChart, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<TChartCase>& Info) { return std::string(Info.param.Name); });

// The last day of the calendar has its night (the events reach past it); a date that
// does not exist and a place off the Earth have none.
TEST(NightChart, RefusesADateThatDoesNotExistAndABadPlace)
{
    const auto Utc = civil::TIanaZone::Named("UTC");
    EXPECT_EQ(night_chart::NightChart({9999, 12, 31}, *Utc, {55, 37, 0}).Samples.size(), 145u);
    EXPECT_THROW(night_chart::NightChart({2026, 2, 30}, *Utc, {55, 37, 0}), rtl::EConvertError);
    EXPECT_THROW(night_chart::NightChart({2026, 2, 3}, *Utc, {91, 37, 0}), rtl::EConvertError);
}

}  // namespace
