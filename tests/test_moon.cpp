// Nutation, equatorial coordinates, the apparent Sun and Moon and the Moon's age.
// Reference values are the worked examples of Meeus, Astronomical Algorithms, 2nd ed.
// (examples 22.a, 25.b and 47.a), recomputed for this truncated theory, and each is
// compared to the precision it is given to.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "nine_decimal_ages.h"
#include "astro/moon.h"
#include "astro/tolm_math.h"
#include "astro/vsop.h"

using namespace moon;

namespace {

// Half a unit of the last printed decimal.
constexpr long double HalfUnit(int Decimals)
{
    long double Unit = 1;
    for (int i = 0; i < Decimals; ++i)
        Unit /= 10;
    return Unit / 2;
}

bool SameBits(long double a, long double b)
{
    return std::memcmp(&a, &b, 10) == 0;
}

// Noon of a Gregorian date, dynamical time.
TDateTime Noon(std::uint16_t Year, std::uint16_t Month, std::uint16_t Day)
{
    return rtl::EncodeDate(Year, Month, Day) + 0.5;
}

}  // namespace

// ---------------------------------------------------------------------------------
// Nutation (IAU 1980, 31 terms) and the true obliquity.
// ---------------------------------------------------------------------------------

struct NutationCase {
    const char* Name;
    TDateTime Date;
    long double DeltaPsiArcsec;  // to 0.001"
    long double Epsilon;         // degrees, to 1e-7
    long double MeanObliquity;   // arcseconds, to 0.001"
    long double DeltaEpsArcsec;  // to 0.001"
};

TEST(Nutation, MeeusExample22aAndJ2000)
{
    const NutationCase Cases[] = {
        // 1987-04-10 00:00 TD, T = -0.127296372348 (Meeus example 22.a; the full series
        // gives -3.788" and +9.443", these 31 terms -3.791" and +9.442").
        {"1987-04-10", 31877.0, -3.791L, 23.4435692L, 84387.407L, 9.442L},
        // J2000.0: T = 0, so the mean obliquity is its constant term exactly.
        {"J2000.0", 36526.5, -13.922L, 23.4376871L, 84381.448L, -5.775L},
    };
    for (const NutationCase& c : Cases) {
        Extended DeltaPsi = 0, Epsilon = 0;
        Nutation(c.Date, DeltaPsi, Epsilon);
        EXPECT_NEAR(DeltaPsi * 3600, c.DeltaPsiArcsec, HalfUnit(3)) << c.Name;
        EXPECT_NEAR(Epsilon, c.Epsilon, HalfUnit(7)) << c.Name;
        // The nutation in obliquity, from the true obliquity and the printed mean one.
        EXPECT_NEAR(Epsilon * 3600 - c.MeanObliquity, c.DeltaEpsArcsec, 2 * HalfUnit(3)) << c.Name;
    }
    Extended DeltaPsi = 0, Epsilon = 0;
    Nutation(36526.5, DeltaPsi, Epsilon);
    EXPECT_NEAR(DeltaPsi, -0.0038673L, HalfUnit(7));

    // The fundamental arguments of example 22.a, reduced to one turn.
    const detail::TNutationArguments A = detail::NutationArguments(-0.127296372348L);
    struct Argument { const char* Name; long double Value, Expected; };
    for (const Argument& a : {Argument{"D", A.D, 136.9623L}, {"M", A.M, 94.9792L}, {"M'", A.Mp, 229.2784L},
                              {"F", A.F, 143.4079L}, {"Omega", A.Om, 11.2531L}})
        EXPECT_NEAR(a.Value, a.Expected, HalfUnit(4)) << a.Name;
    EXPECT_EQ(detail::NutationSeries.size(), 31u);
}

TEST(Nutation, FarFromJ2000)
{
    // An independent computation of the same definitions (the 31-term IAU 1980 series
    // and the IAU 1976 mean obliquity of Meeus ch. 22), at T = -10, +10 and +70
    // centuries: there the series' T terms and the obliquity's T^2 and T^3 terms weigh
    // far more than near 2000, where a wrong digit in them hides below any tolerance.
    struct FarCase { std::uint16_t Year; long double DeltaPsi, Epsilon; };  // degrees
    for (const FarCase c : {FarCase{1000, -0.001792173922L, 23.570929177096L},
                            FarCase{3000, 0.003585152553L, 23.307763149214L},
                            FarCase{9000, -0.004740392086L, 22.700002240417L}}) {
        Extended DeltaPsi = 0, Epsilon = 0;
        Nutation(Noon(c.Year, 1, 1), DeltaPsi, Epsilon);
        EXPECT_NEAR(DeltaPsi, c.DeltaPsi, 1e-9L) << c.Year << "-01-01 12:00";
        EXPECT_NEAR(Epsilon, c.Epsilon, 1e-9L) << c.Year << "-01-01 12:00";
    }
}

TEST(Nutation, StaysWithinTheSizeOfItsLargestTerms)
{
    // |delta psi| <= 17.2" + 1.3" + ... and the obliquity within 9.2" + 0.6" + ... of
    // the mean, for every instant, also far from J2000.0.
    for (TDateTime Date = -693593.5; Date < 2958466.0; Date += 9876.54321) {
        Extended DeltaPsi = 0, Epsilon = 0;
        Nutation(Date, DeltaPsi, Epsilon);
        EXPECT_LT(std::fabs(DeltaPsi * 3600), 20.0L) << Date;
        EXPECT_GT(Epsilon, 22.0L) << Date;
        EXPECT_LT(Epsilon, 24.5L) << Date;
    }
}

// ---------------------------------------------------------------------------------
// ToEquatorial.
// ---------------------------------------------------------------------------------

struct EquatorialCase {
    const char* Name;
    long double Longitude, Latitude;                           // given
    long double Apparent, RightAscension, Declination;         // expected, to 1e-5
};

TEST(ToEquatorial, AddsNutationReducesTheLongitudeAndKeepsTheSignOfRightAscension)
{
    const EquatorialCase Cases[] = {
        {"solstice point", 90, 0, 89.99613L, 89.99578L, 23.43769L},
        {"negative right ascension stays negative", 270, 0, 269.99613L, -90.00422L, -23.43769L},
        {"Pollux-like (Meeus example 13.a)", 113.21563L, 6.68417L, 113.21176L, 116.32428L, 28.02543L},
        {"unreduced longitude", 725, 0, 4.99613L, 4.58575L, 1.98510L},
        {"negative longitude", -355, 0, 4.99613L, 4.58575L, 1.98510L},
    };
    for (const EquatorialCase& c : Cases) {
        TCelestialPosition Position{c.Longitude, c.Latitude, 384400.123456789L, 0, 0};
        ToEquatorial(Position, 36526.5);
        EXPECT_NEAR(Position.Longitude, c.Apparent, HalfUnit(5)) << c.Name;
        EXPECT_NEAR(Position.RightAscension, c.RightAscension, HalfUnit(5)) << c.Name;
        EXPECT_NEAR(Position.Declination, c.Declination, HalfUnit(5)) << c.Name;
        EXPECT_TRUE(SameBits(Position.Latitude, c.Latitude)) << c.Name;
        EXPECT_TRUE(SameBits(Position.Distance, 384400.123456789L)) << c.Name;
    }
}

TEST(ToEquatorial, RaisesForALongitudeThatCannotBeReduced)
{
    TCelestialPosition Position{std::numeric_limits<long double>::quiet_NaN(), 0, 1, 0, 0};
    EXPECT_THROW(ToEquatorial(Position, 36526.5), rtl::EInvalidOp);
}

// ---------------------------------------------------------------------------------
// The apparent Sun.
// ---------------------------------------------------------------------------------

TEST(SunPosition, MeeusExample25b)
{
    // 1992-10-13 00:00 TD. The latitude as this algorithm gives it is +0.6971"; with
    // its second FK5 latitude term the Sun lies 0.03916" (cos - sin) further north
    // than with EarthCoordinates' correction alone.
    TCelestialPosition Sun{};
    SunPosition(33890.0, Sun);
    EXPECT_NEAR(Sun.Longitude, 199.905961L, HalfUnit(6));
    EXPECT_NEAR(Sun.Latitude * 3600, 0.6971L, HalfUnit(4));
    EXPECT_NEAR(Sun.Latitude, 0.000193647L, HalfUnit(9));
    EXPECT_NEAR(Sun.Distance, 149240108.7L, HalfUnit(1));
    // Meeus, with the full nutation and one FK5 correction: alpha = 13h13m30.749s =
    // 198.378121 degrees, delta = -7 47' 1.74"; this longitude lies 0.36" west of his.
    EXPECT_NEAR(Sun.RightAscension + 360, 198.378121L, 0.5L / 3600);
    EXPECT_NEAR(Sun.Declination, -(7 + 47.0L / 60 + 1.74L / 3600), 0.5L / 3600);

    Extended L, B, R;
    vsop::EarthCoordinates(33890.0, L, B, R);
    EXPECT_EQ(Sun.Distance, R * 149597869.0L);  // no light time, no parallax

    SunPosition(36526.5, Sun);
    EXPECT_NEAR(Sun.Longitude, 280.368138L, HalfUnit(6));
}

TEST(SunPosition, LongitudeInOneTurnAndLatitudeNearTheEcliptic)
{
    // Over 1600-2400 the longitude passes every value and 360 through L + 180.
    for (TDateTime Date = -109572.5; Date < 182623.0; Date += 1234.5678) {
        TCelestialPosition Sun{};
        SunPosition(Date, Sun);
        EXPECT_GE(Sun.Longitude, 0) << Date;
        EXPECT_LE(Sun.Longitude, 360) << Date;
        EXPECT_LT(std::fabs(Sun.Latitude * 3600), 1.3L) << Date;
        EXPECT_GT(Sun.Distance, 147.0e6L) << Date;
        EXPECT_LT(Sun.Distance, 152.2e6L) << Date;
    }
}

// ---------------------------------------------------------------------------------
// The Moon.
// ---------------------------------------------------------------------------------

TEST(MoonPosition, MeeusExample47a)
{
    // 1992-04-12 00:00 TD.
    const detail::TMoonSeries S = detail::MoonSeries(33706.0);
    EXPECT_NEAR(S.T, -0.0772210815L, HalfUnit(10));
    EXPECT_NEAR(S.Lp, -36945.7098L, HalfUnit(4));  // used unreduced
    struct Argument { const char* Name; long double Value, Reduced; };
    for (const Argument& a : {Argument{"L'", S.Lp, 134.2901863L}, {"D", S.D, 113.8423086L},
                              {"M", S.M, 97.6435136L}, {"M'", S.Mp, 5.1508393L}, {"F", S.F, 219.8897262L}})
        EXPECT_NEAR(tolm_math::Normalize360(a.Value), a.Reduced, HalfUnit(7)) << a.Name;
    EXPECT_NEAR(S.E, 1.0001942441L, HalfUnit(10));
    EXPECT_NEAR(S.SigmaL, -1127526.38L, HalfUnit(2));
    EXPECT_NEAR(S.SigmaB, -3229126.84L, HalfUnit(2));
    EXPECT_NEAR(S.SigmaR, -16590875.47L, HalfUnit(2));

    TCelestialPosition Moon{};
    MoonPosition(33706.0, Moon);
    EXPECT_NEAR(Moon.Longitude, 133.167270L, HalfUnit(6));
    EXPECT_NEAR(Moon.Latitude, -3.229126836L, HalfUnit(9));
    EXPECT_NEAR(Moon.Distance, 368409.68L, HalfUnit(2));
    // Meeus: alpha = 134.688470, delta = 13.768368 (with his slightly different
    // longitude, 133.167265).
    EXPECT_NEAR(Moon.RightAscension, 134.688470L, 0.00001L);
    EXPECT_NEAR(Moon.Declination, 13.768368L, 0.00001L);
}

TEST(MoonPosition, StaysInItsOrbit)
{
    for (TDateTime Date = -109572.5; Date < 182623.0; Date += 987.654321) {
        TCelestialPosition Moon{};
        MoonPosition(Date, Moon);
        EXPECT_GE(Moon.Longitude, 0) << Date;
        EXPECT_LE(Moon.Longitude, 360) << Date;
        EXPECT_LT(std::fabs(Moon.Latitude), 5.4L) << Date;
        EXPECT_GT(Moon.Distance, 356000.0L) << Date;
        EXPECT_LT(Moon.Distance, 407000.0L) << Date;
    }
}

// ---------------------------------------------------------------------------------
// The Moon's age.
// ---------------------------------------------------------------------------------

struct AgeCase {
    std::uint16_t Year, Month, Day;
    long double Age;  // days at noon, to 0.000001
};

TEST(MoonAge, AtNoonOfKnownDays)
{
    const AgeCase Cases[] = {
        {2017, 2, 26, 29.401864L},  // the day before a new moon ...
        {2017, 2, 27, 0.912960L},   // ... and the day after
        {2017, 3, 11, 13.659930L},
        {2017, 3, 12, 14.646698L},  // full moon: half of 29.530589 days lies between
        {2017, 3, 13, 15.614665L},
        {2017, 3, 27, 28.849071L},
        {2017, 3, 28, 0.415233L},
        {2000, 1, 1, 24.850542L},
    };
    for (const AgeCase& c : Cases)
        EXPECT_NEAR(MoonAge(Noon(c.Year, c.Month, c.Day)), c.Age, HalfUnit(6))
            << c.Year << "-" << c.Month << "-" << c.Day;
}

TEST(MoonAge, FarFromJ2000)
{
    // The same independent computation as Nutation.FarFromJ2000, of the whole age.
    struct FarCase { std::uint16_t Year; long double Age; };
    for (const FarCase c : {FarCase{1000, 17.156407878540L}, FarCase{3000, 3.214457612446L},
                            FarCase{9000, 23.211504803166L}})
        EXPECT_NEAR(MoonAge(Noon(c.Year, 1, 1)), c.Age, 1e-9L) << c.Year << "-01-01 12:00";
}

TEST(MoonAge, AsPrintedWithNineDecimalsOverTheCenturies)
{
    // The ages as lunacal-cli prints them (%.9Lf): this library's own output, kept to
    // catch a change (tests/nine_decimal_ages.h).
    for (const NineDecimalAge& c : NineDecimalAges()) {
        char Printed[32];
        std::snprintf(Printed, sizeof Printed, "%.9Lf", MoonAge(Noon(c.Year, c.Month, c.Day)));
        EXPECT_EQ(std::string(Printed), c.Age) << c.Year << "-" << c.Month << "-" << c.Day << " 12:00";
    }
}

TEST(MoonAge, IsTheElongationInSynodicMonths)
{
    const TDateTime Date = Noon(2017, 3, 12);
    TCelestialPosition Sun{}, Moon{};
    SunPosition(Date, Sun);
    MoonPosition(Date, Moon);
    const Extended Elongation = tolm_math::Normalize360(Moon.Longitude - Sun.Longitude);
    EXPECT_EQ(MoonAge(Date), Elongation / 360 * 29.530589L);  // divided first
    EXPECT_EQ(SynodicMonth, 29.530589L);
}

TEST(MoonAge, NeverNegativeNorAboveTheSynodicMonthAtAnyDate)
{
    // The far ends of the calendar: the series are meaningless there but still give an
    // age without error.
    EXPECT_NEAR(MoonAge(2958465.5), 29.1715L, HalfUnit(4));  // 9999-12-31 12:00
    EXPECT_NO_THROW(MoonAge(-693593.5));                     // 0001-01-01 12:00
    for (TDateTime Date = -693593.5; Date < 2958466.0; Date += 3652.123) {
        const Extended Age = MoonAge(Date);
        EXPECT_GE(Age, 0) << Date;
        EXPECT_LE(Age, SynodicMonth) << Date;
    }
}
