// The Moon's elongation behind MoonAge against the Swiss Ephemeris (its compressed
// JPL DE431 files, Debian's swe-basic-data): the apparent geocentric ecliptic
// longitude of the Moon less that of the Sun, of date with nutation, at 12:00 TT of
// days spread over 1900-2100. The truncated lunar series is good to about 10" in
// longitude, the Sun to about 1"; the test prints the median, 95th percentile and
// largest difference, and fails above 20".
//
// The Swiss Ephemeris is the outside truth of this test only; no program links it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "tests/swe_reference.h"
#include "astro/events.h"
#include "astro/moon.h"
#include "astro/tolm_math.h"

using namespace swe_reference;

TEST(AccuracySwissEphemeris, ElongationOfTheMoonWithin20Arcseconds)
{
    swe_set_ephe_path(EphemerisPath);
    std::vector<long double> Errors;  // arcseconds
    long double Worst = -1, WorstDate = 0;
    // Every 13th day from 1900-01-01 to 2100-12-31, at noon: 5647 days through every
    // phase, anomaly and node position.
    const rtl::TDateTime First = rtl::EncodeDate(1900, 1, 1) + 0.5, Last = rtl::EncodeDate(2100, 12, 31) + 0.5;
    for (rtl::TDateTime Date = First; Date <= Last; Date += 13) {
        moon::TCelestialPosition Sun{}, Moon{};
        moon::SunPosition(Date, Sun);
        moon::MoonPosition(Date, Moon);
        const long double Ours = tolm_math::Normalize360(Moon.Longitude - Sun.Longitude);

        const double JulianDay = static_cast<double>(moon::DateTimeToJulianDay(Date));
        const long double Theirs = static_cast<long double>(SweLongitude(JulianDay, SE_MOON)) -
                                   static_cast<long double>(SweLongitude(JulianDay, SE_SUN));
        const long double Error = std::fabs(Difference(Ours, Theirs)) * 3600;
        if (Error > Worst) {
            Worst = Error;
            WorstDate = Date;
        }
        Errors.push_back(Error);
    }
    swe_close();

    std::sort(Errors.begin(), Errors.end());
    const auto Quantile = [&](double q) { return Errors[static_cast<std::size_t>(q * (Errors.size() - 1))]; };
    std::printf("elongation of the Moon from the Sun, %zu days 1900-2100, against the Swiss Ephemeris:\n"
                "  median %.2Lf\", 95th percentile %.2Lf\", largest %.2Lf\" (TDateTime %.1Lf)\n",
                Errors.size(), Quantile(0.5), Quantile(0.95), Errors.back(), WorstDate);
    EXPECT_LE(Errors.back(), 20.0L);
}

namespace {

template <typename T>
T Quantile(std::vector<T> Values, double q)
{
    std::sort(Values.begin(), Values.end());
    return Values[static_cast<std::size_t>(q * (Values.size() - 1))];
}

}  // namespace

// The principal phases of every 20th lunation 1900-2100 (some 500 phases) against the
// ephemeris's own roots of the same elongation: within 60 s.
TEST(AccuracySwissEphemeris, PrincipalPhasesWithinAMinute)
{
    swe_set_ephe_path(EphemerisPath);
    std::vector<double> Errors;  // seconds
    for (rtl::TDateTime Start = rtl::EncodeDate(1900, 1, 1); Start < rtl::EncodeDate(2100, 12, 1); Start += 20 * 29.530589) {
        for (const events::TMoonEvent& Phase : events::PrincipalPhases(Start, Start + 29.530589)) {
            const double Ours = static_cast<double>(moon::DateTimeToJulianDay(Phase.Instant));
            const double Theirs = SwePhase(Ours, 90.0 * static_cast<int>(Phase.Kind));
            Errors.push_back(std::fabs(Ours - Theirs) * 86400.0);
        }
    }
    swe_close();
    std::printf("principal phases, %zu of 1900-2100, against the Swiss Ephemeris: median %.1f s, 95th percentile "
                "%.1f s, largest %.1f s\n",
                Errors.size(), Quantile(Errors, 0.5), Quantile(Errors, 0.95), Quantile(Errors, 1.0));
    EXPECT_GE(Errors.size(), 400u);
    EXPECT_LE(Quantile(Errors, 1.0), 60.0);
}

// Perigees and apogees of every 20th anomalistic month 1900-2100: the instants within
// 30 minutes and the distances within 50 km of the ephemeris's.
TEST(AccuracySwissEphemeris, ApsidesWithinHalfAnHourAnd50Km)
{
    swe_set_ephe_path(EphemerisPath);
    std::vector<double> Minutes, Kilometres;
    for (rtl::TDateTime Start = rtl::EncodeDate(1900, 1, 1); Start < rtl::EncodeDate(2100, 12, 1); Start += 20 * 27.55455) {
        for (const events::TMoonEvent& Apsis : events::Apsides(Start, Start + 27.55455)) {
            const double Ours = static_cast<double>(moon::DateTimeToJulianDay(Apsis.Instant));
            const double Theirs = SweApsis(Ours, Apsis.Kind == events::TEventKind::Perigee);
            Minutes.push_back(std::fabs(Ours - Theirs) * 1440.0);
            Kilometres.push_back(std::fabs(static_cast<double>(Apsis.Distance) - SweDistance(Theirs)));
        }
    }
    swe_close();
    std::printf("apsides, %zu of 1900-2100, against the Swiss Ephemeris: instants median %.1f min, largest %.1f min; "
                "distances median %.1f km, largest %.1f km\n",
                Minutes.size(), Quantile(Minutes, 0.5), Quantile(Minutes, 1.0), Quantile(Kilometres, 0.5),
                Quantile(Kilometres, 1.0));
    EXPECT_GE(Minutes.size(), 150u);
    EXPECT_LE(Quantile(Minutes, 1.0), 30.0);
    EXPECT_LE(Quantile(Kilometres, 1.0), 50.0);
}
