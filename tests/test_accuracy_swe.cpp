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

#include <swephexp.h>

#include "astro/moon.h"
#include "astro/tolm_math.h"

namespace {

// Where Debian's swe-basic-data installs the ephemeris files (sepl_18.se1 and
// semo_18.se1 cover 1800-2400).
char EphemerisPath[] = "/usr/share/libswe/ephe";

// The apparent longitude of a body at a Julian day (TT), degrees, from the ephemeris
// files; fails the test if the library fell back to its analytical theory.
double SweLongitude(double JulianDayTT, int Body)
{
    double Position[6] = {};
    char Error[AS_MAXCH] = "";
    const int Flags = swe_calc(JulianDayTT, Body, SEFLG_SWIEPH, Position, Error);
    EXPECT_GE(Flags, 0) << Error;
    EXPECT_TRUE(Flags & SEFLG_SWIEPH) << "not computed from the ephemeris files in " << EphemerisPath << ": "
                                      << Error;
    return Position[0];
}

// a - b reduced to -180..180, degrees.
long double Difference(long double a, long double b)
{
    long double d = std::fmod(a - b, 360.0L);
    if (d > 180)
        d -= 360;
    if (d < -180)
        d += 360;
    return d;
}

}  // namespace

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
