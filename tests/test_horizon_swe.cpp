// Moonrise, moonset and transit against the Swiss Ephemeris (swe_rise_trans over its
// JPL DE431 files, Debian's libswe-dev and swe-basic-data; tests/swe_riseset.h says how
// it is asked for the same definition): a month or two at each of nine places from the
// equator to 78 deg N and 55 deg S, 2020-2028. At |latitude| <= 60 deg every event is
// in both lists, rises and sets agree within 60 s, transits within 30 s. Beyond 60 deg
// every event that does not graze the horizon is in both lists within 5 minutes, and the
// UT days without a rise or without a set are the reference's, but for a day whose
// difference is a grazing event or one within 5 minutes of midnight. The test prints
// the median, the 95th percentile and the largest difference of each place;
// riseset_report prints the years.
//
// The Swiss Ephemeris is the outside truth of this test only; no program links it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "astro/moon.h"
#include "astro/moon_orientation.h"
#include "astro/sun_horizon.h"
#include "tests/swe_riseset.h"

namespace {

using horizon::THorizonEvent;
using horizon::THorizonEventKind;
using horizon::TObserver;
using namespace swe_riseset;

struct TReferencePlace {
    const char* Name;
    TObserver Observer;
    std::uint16_t Year, Month;
    int Days;
};

void PrintTo(const TReferencePlace& Place, std::ostream* Stream)
{
    *Stream << Place.Name;
}

const TReferencePlace ReferencePlaces[] = {
    {"Quito", {-0.2299L, -78.5249L, 2850}, 2020, 3, 30},
    {"Singapore", {1.2897L, 103.8501L, 0}, 2021, 6, 30},
    {"Cairo", {30.0444L, 31.2357L, 0}, 2022, 9, 30},
    {"Moscow", {55.7558L, 37.6173L, 150}, 2023, 12, 30},
    {"Sydney", {-33.8688L, 151.2093L, 0}, 2024, 4, 30},
    {"Ushuaia", {-54.8019L, -68.3030L, 0}, 2025, 7, 30},
    {"Tromso", {69.6492L, 18.9553L, 0}, 2026, 1, 45},
    {"Murmansk", {68.97L, 33.08L, 0}, 2027, 2, 45},
    {"Longyearbyen", {78.22L, 15.65L, 0}, 2028, 10, 45},
};

constexpr double Window = 30 * 60;  // seconds: farther is no counterpart

class AccuracySwissEphemeris : public testing::TestWithParam<TReferencePlace> {
protected:
    static void SetUpTestSuite() { swe_set_ephe_path(swe_reference::EphemerisPath); }
    static void TearDownTestSuite() { swe_close(); }
};

TEST_P(AccuracySwissEphemeris, RiseTransitAndSet)
{
    const TReferencePlace& Case = GetParam();
    const TObserver& Place = Case.Observer;
    const bool Polar = std::fabs(Place.Latitude) > 60;
    const rtl::TDateTime From = rtl::EncodeDate(Case.Year, Case.Month, 1), To = From + Case.Days;
    const std::vector<THorizonEvent> Events = horizon::HorizonEvents(From, To, Place);
    const double FromJD = UniversalJulianDay(From), ToJD = UniversalJulianDay(To);
    // The UT days (JD numbers) with a rise, with a set, in either list; and the days a
    // difference may excuse.
    std::map<THorizonEventKind, std::set<long>> OurDays, TheirDays, Excused;
    const auto DayOf = [](double JD) { return static_cast<long>(std::floor(JD + 0.5)); };
    const auto Boundary = [](double JD) {
        const double Fraction = JD + 0.5 - std::floor(JD + 0.5);
        return std::min(Fraction, 1 - Fraction) * 86400 < 300;
    };
    for (const THorizonEventKind Kind :
         {THorizonEventKind::Moonrise, THorizonEventKind::Transit, THorizonEventKind::Moonset}) {
        std::vector<rtl::TDateTime> Ours;
        for (const THorizonEvent& e : Events)
            if (e.Kind == Kind)
                Ours.push_back(e.Instant);
        const std::vector<double> Theirs = SweEvents(Kind, FromJD, ToJD, Place);
        const TComparison c = Compare(Ours, Theirs, Window);
        const bool Transit = Kind == THorizonEventKind::Transit;
        const double Limit = Transit ? 30 : Polar ? 300 : 60;
        std::vector<double> Errors;
        for (const TMatch& m : c.Ours) {
            const double JD = UniversalJulianDay(m.Instant);
            OurDays[Kind].insert(DayOf(JD));
            const bool Grazes = !Transit && std::fabs(LimbRate(m.Instant, Place)) < GrazingRate;
            if (Grazes || Boundary(JD))
                Excused[Kind].insert(DayOf(JD));
            if (std::fabs(m.Difference) > Window) {
                EXPECT_TRUE(Polar && Grazes) << Case.Name << ": ours alone at UT JD " << JD;
                continue;
            }
            Errors.push_back(std::fabs(m.Difference));
            if (!Grazes) {
                EXPECT_LE(std::fabs(m.Difference), Limit) << Case.Name << " at UT JD " << JD;
            }
        }
        for (const double JD : Theirs) {
            TheirDays[Kind].insert(DayOf(JD));
            const bool Grazes = !Transit && std::fabs(LimbRate(DynamicalOf(JD), Place)) < GrazingRate;
            if (Grazes || Boundary(JD))
                Excused[Kind].insert(DayOf(JD));
        }
        for (const double JD : c.TheirsAlone)
            EXPECT_TRUE(Polar && std::fabs(LimbRate(DynamicalOf(JD), Place)) < GrazingRate)
                << Case.Name << ": the reference's alone at UT JD " << JD;
        std::printf("%-12s %-8s %3zu events, %zu and %zu alone: median %5.1f s, 95th percentile %5.1f s, "
                    "largest %6.1f s\n",
                    Case.Name, std::string(horizon::HorizonEventKey(Kind)).c_str(), Theirs.size(),
                    c.Ours.size() - Errors.size(), c.TheirsAlone.size(), Quantile(Errors, 0.5), Quantile(Errors, 0.95),
                    Quantile(Errors, 1.0));
        EXPECT_GE(Theirs.size(), static_cast<std::size_t>(Polar ? 10 : Case.Days - 3));
    }
    // The days without a rise or without a set: the same, but where excused.
    for (const THorizonEventKind Kind : {THorizonEventKind::Moonrise, THorizonEventKind::Moonset}) {
        for (long Day = DayOf(FromJD) + 1; Day < DayOf(ToJD); ++Day)
            if (OurDays[Kind].count(Day) != TheirDays[Kind].count(Day)) {
                EXPECT_TRUE(Excused[Kind].count(Day)) << Case.Name << ": UT day JD " << Day << " "
                                                      << horizon::HorizonEventKey(Kind);
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Places, AccuracySwissEphemeris, testing::ValuesIn(ReferencePlaces),
                         [](const testing::TestParamInfo<TReferencePlace>& Info) { return std::string(Info.param.Name); });

}  // namespace

namespace {

// The Moon's and the Sun's topocentric altitude and azimuth (of the centres, without
// refraction: what `lunacal-cli now` and `position --place` show) against the Swiss
// Ephemeris's topocentric apparent places turned to the horizon with no atmosphere
// (swe_azalt, its azimuth from the south turned to one from the north), every 7 h 13 min
// over a fortnight at each place: the Moon within 0.02 deg (the truncated lunar series
// against DE431), the Sun within 0.005 deg.
TEST(AccuracySwissEphemerisNow, AltitudesAndAzimuthsAtAnInstant)
{
    swe_set_ephe_path(swe_reference::EphemerisPath);
    for (const TReferencePlace& Case : ReferencePlaces) {
        SCOPED_TRACE(Case.Name);
        const TObserver& Place = Case.Observer;
        double Geopos[3] = {static_cast<double>(Place.Longitude), static_cast<double>(Place.Latitude),
                            static_cast<double>(Place.Height)};
        swe_set_topo(Geopos[0], Geopos[1], Geopos[2]);
        const rtl::TDateTime From = rtl::EncodeDate(Case.Year, Case.Month, 1);
        for (rtl::TDateTime t = From; t < From + 14.0; t += 7.0 / 24 + 13.0 / 1440) {
            const double JD = UniversalJulianDay(t);
            for (const int Body : {SE_MOON, SE_SUN}) {
                double Equatorial[6] = {}, Horizontal[3] = {};
                char Error[AS_MAXCH] = "";
                ASSERT_GE(swe_calc_ut(JD, Body, SEFLG_SWIEPH | SEFLG_EQUATORIAL | SEFLG_TOPOCTR, Equatorial, Error), 0)
                    << Error;
                swe_azalt(JD, SE_EQU2HOR, Geopos, 0, 0, Equatorial, Horizontal);
                const double TheirAzimuth = std::fmod(Horizontal[0] + 180.0, 360.0);
                const bool Moon = Body == SE_MOON;
                const rtl::Extended Altitude = Moon ? horizon::MoonTopocentric(t, Place).Altitude
                                                    : sun_horizon::SunTopocentric(t, Place).Altitude;
                const rtl::Extended Azimuth = Moon ? horizon::MoonTopocentric(t, Place).Azimuth
                                                   : sun_horizon::SunTopocentric(t, Place).Azimuth;
                const double Tolerance = Moon ? 0.02 : 0.005;
                EXPECT_NEAR(static_cast<double>(Altitude), Horizontal[1], Tolerance) << (Moon ? "Moon" : "Sun") << " " << JD;
                // The azimuth's error grows as 1 / cos(altitude) near the zenith.
                double Difference = std::fabs(static_cast<double>(Azimuth) - TheirAzimuth);
                Difference = std::min(Difference, 360.0 - Difference);
                EXPECT_LT(Difference * std::cos(Horizontal[1] * M_PI / 180), Tolerance) << (Moon ? "Moon" : "Sun") << " " << JD;
            }
        }
    }
}

}  // namespace

namespace {

// How the Moon's disc is turned (astro/moon_orientation) against references built from
// the Swiss Ephemeris's positions by vector geometry, not by Meeus's formulas: at each
// (place, instant), 1950-2050, 78 deg N to 55 deg S,
// - chi, the position angle of the bright limb: the direction of the topocentric Sun
//   projected on the sky at the topocentric Moon (swe_calc_ut, SEFLG_TOPOCTR, true
//   equator of date), from the north through east;
// - q, the parallactic angle: the same for the observer's zenith (from swe_sidtime's
//   apparent sidereal time and the geodetic latitude); both within 0.3 deg;
// - the total libration and P: the Swiss Ephemeris gives no libration, so the reference
//   turns its geocentric Moon into the Moon's body frame of the IAU rotation model
//   (the WGCCRE 2009 report, Archinal et al., Celest. Mech. Dyn. Astr. 109, 101 (2011):
//   the pole alpha0, delta0 and the prime meridian W with their thirteen periodic terms,
//   in the ICRF, fitted to the mean-Earth frame of the JPL ephemerides), the selenographic
//   longitude and latitude of the Earth; P is the position angle of that pole on the sky
//   of date, the ICRF turned to the true equator of date by the rotation that takes the
//   ephemeris's J2000 vectors of the Sun and the Moon to its vectors of date. Within
//   0.05 deg (Meeus's physical libration is Eckhardt's series, a few hundredths).
struct TOrientationCase {
    const char* Name;
    TObserver Observer;
    int Year, Month, Day, Hour;
};

void PrintTo(const TOrientationCase& Case, std::ostream* Stream)
{
    *Stream << Case.Name << " " << Case.Year;
}

const TOrientationCase OrientationCases[] = {
    {"Longyearbyen", {78.22L, 15.65L, 0}, 1950, 3, 4, 20},
    {"Murmansk", {68.97L, 33.08L, 0}, 1958, 11, 20, 6},
    {"Moscow", {55.7558L, 37.6173L, 150}, 1966, 7, 9, 21},
    {"Moscow", {55.7558L, 37.6173L, 150}, 2026, 12, 17, 14},
    {"London", {51.5074L, -0.1278L, 20}, 1974, 2, 1, 17},
    {"New York", {40.7128L, -74.006L, 10}, 1983, 9, 13, 1},
    {"Cairo", {30.0444L, 31.2357L, 0}, 1991, 5, 28, 18},
    {"Singapore", {1.2897L, 103.8501L, 0}, 1999, 12, 25, 13},
    {"Quito", {-0.2299L, -78.5249L, 2850}, 2004, 8, 2, 23},
    {"Sydney", {-33.8688L, 151.2093L, 0}, 2012, 4, 24, 9},
    {"Sydney", {-33.8688L, 151.2093L, 0}, 2026, 12, 17, 9},
    {"Cape Town", {-33.9249L, 18.4241L, 0}, 2019, 10, 6, 2},
    {"Ushuaia", {-54.8019L, -68.3030L, 0}, 2033, 6, 15, 4},
    {"Ushuaia", {-54.8019L, -68.3030L, 0}, 2041, 1, 30, 22},
    {"Tromso", {69.6492L, 18.9553L, 0}, 2049, 12, 31, 12},
};

using TVector = std::array<double, 3>;

double Dot(const TVector& a, const TVector& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
TVector Cross(const TVector& a, const TVector& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
TVector Unit(const TVector& a)
{
    const double n = std::sqrt(Dot(a, a));
    return {a[0] / n, a[1] / n, a[2] / n};
}
TVector Along(double RightAscension, double Declination)
{
    const double a = RightAscension * M_PI / 180, d = Declination * M_PI / 180;
    return {std::cos(d) * std::cos(a), std::cos(d) * std::sin(a), std::sin(d)};
}

// The position angle of direction Target on the sky at Body (unit vectors of one
// equatorial frame), from the frame's north through east, degrees 0..360.
double PositionAngle(const TVector& Body, const TVector& Target)
{
    const TVector East = Unit(Cross({0, 0, 1}, Body));
    const TVector North = Cross(Body, East);
    return std::fmod(std::atan2(Dot(Target, East), Dot(Target, North)) * 180 / M_PI + 360, 360);
}

TVector SweVector(double JulianDay, int Body, int Flags, bool Universal)
{
    double x[6] = {};
    char Error[AS_MAXCH] = "";
    const int Got = Universal ? swe_calc_ut(JulianDay, Body, SEFLG_SWIEPH | SEFLG_EQUATORIAL | SEFLG_XYZ | Flags, x, Error)
                              : swe_calc(JulianDay, Body, SEFLG_SWIEPH | SEFLG_EQUATORIAL | SEFLG_XYZ | Flags, x, Error);
    if (Got < 0)
        throw std::runtime_error(Error);
    return {x[0], x[1], x[2]};
}

// The orthonormal frame of two directions, as rows.
std::array<TVector, 3> Triad(const TVector& a, const TVector& b)
{
    const TVector u = Unit(a), v = Unit(Cross(a, b));
    return {u, v, Cross(u, v)};
}

TEST(AccuracySwissEphemerisOrientation, BrightLimbParallacticAngleLibrationAndAxis)
{
    swe_set_ephe_path(swe_reference::EphemerisPath);
    double Worst[5] = {};
    for (const TOrientationCase& Case : OrientationCases) {
        SCOPED_TRACE(testing::PrintToString(Case));
        const TObserver& Place = Case.Observer;
        const rtl::TDateTime Instant =
            rtl::EncodeDate(Case.Year, Case.Month, Case.Day) + Case.Hour / 24.0;  // TT
        const moon_orientation::TMoonOrientation Ours = moon_orientation::MoonOrientation(Instant, Place);
        const double UT = UniversalJulianDay(Instant);
        const double TT = static_cast<double>(moon::DateTimeToJulianDay(Instant));

        // chi and q, topocentric, of date.
        swe_set_topo(static_cast<double>(Place.Longitude), static_cast<double>(Place.Latitude),
                     static_cast<double>(Place.Height));
        const TVector Moon = Unit(SweVector(UT, SE_MOON, SEFLG_TOPOCTR, true));
        const TVector Sun = Unit(SweVector(UT, SE_SUN, SEFLG_TOPOCTR, true));
        const double Sidereal = swe_sidtime(UT) * 15 + static_cast<double>(Place.Longitude);
        const TVector Zenith = Along(Sidereal, static_cast<double>(Place.Latitude));
        const double Chi = PositionAngle(Moon, Sun), Q = swe_reference::Difference(PositionAngle(Moon, Zenith), 0);

        // The libration and P, geocentric: the IAU rotation of the Moon in the ICRF.
        const double d = TT - 2451545.0, T = d / 36525;
        double E[14];
        const double E0[14][2] = {{0, 0},
                                  {125.045, -0.0529921}, {250.089, -0.1059842}, {260.008, 13.0120009},
                                  {176.625, 13.3407154}, {357.529, 0.9856003},  {311.589, 26.4057084},
                                  {134.963, 13.0649930}, {276.617, 0.3287146},  {34.226, 1.7484877},
                                  {15.134, -0.1589763},  {119.743, 0.0036096},  {239.961, 0.1643573},
                                  {25.053, 12.9590088}};
        for (int k = 1; k <= 13; ++k)
            E[k] = (E0[k][0] + E0[k][1] * d) * M_PI / 180;
        const auto s = [&E](int k) { return std::sin(E[k]); };
        const auto c = [&E](int k) { return std::cos(E[k]); };
        const double Alpha0 = 269.9949 + 0.0031 * T - 3.8787 * s(1) - 0.1204 * s(2) + 0.0700 * s(3) - 0.0172 * s(4) +
                              0.0072 * s(6) - 0.0052 * s(10) + 0.0043 * s(13);
        const double Delta0 = 66.5392 + 0.0130 * T + 1.5419 * c(1) + 0.0239 * c(2) - 0.0278 * c(3) + 0.0068 * c(4) -
                              0.0029 * c(6) + 0.0009 * c(7) + 0.0008 * c(10) - 0.0009 * c(13);
        const double W = (38.3213 + 13.17635815 * d - 1.4e-12 * d * d + 3.5610 * s(1) + 0.1208 * s(2) - 0.0642 * s(3) +
                          0.0158 * s(4) + 0.0252 * s(5) - 0.0066 * s(6) - 0.0047 * s(7) - 0.0046 * s(8) +
                          0.0028 * s(9) + 0.0052 * s(10) + 0.0040 * s(11) + 0.0019 * s(12) - 0.0044 * s(13)) *
                         M_PI / 180;
        const TVector Pole = Along(Alpha0, Delta0);
        const TVector Node = Unit(Cross({0, 0, 1}, Pole));
        const TVector PoleNode = Cross(Pole, Node);
        const TVector Meridian = {Node[0] * std::cos(W) + PoleNode[0] * std::sin(W),
                                  Node[1] * std::cos(W) + PoleNode[1] * std::sin(W),
                                  Node[2] * std::cos(W) + PoleNode[2] * std::sin(W)};
        const TVector East90 = Cross(Pole, Meridian);
        const TVector MoonJ2000 = SweVector(TT, SE_MOON, SEFLG_J2000 | SEFLG_NONUT, false);
        const TVector Earth = Unit({-MoonJ2000[0], -MoonJ2000[1], -MoonJ2000[2]});
        const double L = std::atan2(Dot(Earth, East90), Dot(Earth, Meridian)) * 180 / M_PI;
        const double B = std::asin(Dot(Earth, Pole)) * 180 / M_PI;
        // The ICRF to the true equator of date: R = Date^T J2000 of the two triads.
        const TVector SunJ2000 = SweVector(TT, SE_SUN, SEFLG_J2000 | SEFLG_NONUT, false);
        const std::array<TVector, 3> From = Triad(MoonJ2000, SunJ2000);
        const TVector MoonDate = SweVector(TT, SE_MOON, 0, false), SunDate = SweVector(TT, SE_SUN, 0, false);
        const std::array<TVector, 3> To = Triad(MoonDate, SunDate);
        TVector PoleDate{};
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j < 3; ++j)
                PoleDate[j] += To[k][j] * Dot(From[k], Pole);
        const double P = PositionAngle(Unit(MoonDate), PoleDate);

        const double Errors[5] = {
            std::fabs(static_cast<double>(swe_reference::Difference(Ours.BrightLimbAngle, Chi))),
            std::fabs(static_cast<double>(swe_reference::Difference(Ours.ParallacticAngle, Q))),
            std::fabs(static_cast<double>(swe_reference::Difference(Ours.Libration.Longitude, L))),
            std::fabs(static_cast<double>(Ours.Libration.Latitude) - B),
            std::fabs(static_cast<double>(swe_reference::Difference(Ours.Libration.AxisAngle, P)))};
        EXPECT_LE(Errors[0], 0.3) << "chi " << static_cast<double>(Ours.BrightLimbAngle) << " against " << Chi;
        EXPECT_LE(Errors[1], 0.3) << "q " << static_cast<double>(Ours.ParallacticAngle) << " against " << Q;
        EXPECT_LE(Errors[2], 0.05) << "l " << static_cast<double>(Ours.Libration.Longitude) << " against " << L;
        EXPECT_LE(Errors[3], 0.05) << "b " << static_cast<double>(Ours.Libration.Latitude) << " against " << B;
        EXPECT_LE(Errors[4], 0.05) << "P " << static_cast<double>(Ours.Libration.AxisAngle) << " against " << P;
        for (int k = 0; k < 5; ++k)
            Worst[k] = std::max(Worst[k], Errors[k]);
    }
    std::printf("largest differences: chi %.4f deg, q %.4f deg, l %.4f deg, b %.4f deg, P %.4f deg\n", Worst[0],
                Worst[1], Worst[2], Worst[3], Worst[4]);
}

// Meeus's example 53.a (1992 April 12, 0h TD): l = -1.23 deg, b = +4.20 deg, P = 15.08 deg,
// the optical parts -1.206 and +4.194.
TEST(MoonOrientation, MeeusExample53a)
{
    const moon_orientation::TLibration L = moon_orientation::Libration(rtl::EncodeDate(1992, 4, 12));
    EXPECT_NEAR(static_cast<double>(L.OpticalLongitude), -1.206, 0.001);
    EXPECT_NEAR(static_cast<double>(L.OpticalLatitude), 4.194, 0.001);
    EXPECT_NEAR(static_cast<double>(L.Longitude), -1.23, 0.005);
    EXPECT_NEAR(static_cast<double>(L.Latitude), 4.20, 0.005);
    EXPECT_NEAR(static_cast<double>(L.AxisAngle), 15.08, 0.005);
}

}  // namespace
