// The VSOP87D evaluator and the Earth's heliocentric position.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "astro/tolm_math.h"
#include "astro/vsop.h"

using namespace vsop;

namespace {

constexpr long double Inf = std::numeric_limits<long double>::infinity();
constexpr long double NaN = std::numeric_limits<long double>::quiet_NaN();
constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();

// The Earth with its protected members opened for the tests.
class TExposedEarth : public TVSOPEarth {
public:
    using TVSOP::MillenniaSinceJ2000;
    using TVSOPEarth::LatitudeTerm;
    using TVSOPEarth::LongitudeTerm;
    using TVSOPEarth::RadiusTerm;
};

// The Earth's tables served through the family's generic path: providers that are
// ordinary virtual overrides, reached through member pointers term by term. TVSOPEarth
// binds its final providers statically instead; both must give the same bits.
class TTableEarth : public TVSOP {
protected:
    static void Lookup(const TVSOPSeries (&Tables)[VSOPPowers], std::int32_t Index, std::int32_t Series,
                       TVSOPTerm& Term)
    {
        if (Series >= 0 && Series < VSOPPowers && Index >= 0 && Index < Tables[Series].Count)
            Term = Tables[Series].Terms[Index];
        else
            Term = TVSOPTerm{0, 0, 0};
    }
    void LongitudeTerm(std::int32_t Index, std::int32_t Series, TVSOPTerm& Term) const override
    {
        Lookup(EarthLongitude, Index, Series, Term);
    }
    void LatitudeTerm(std::int32_t Index, std::int32_t Series, TVSOPTerm& Term) const override
    {
        Lookup(EarthLatitude, Index, Series, Term);
    }
    void RadiusTerm(std::int32_t Index, std::int32_t Series, TVSOPTerm& Term) const override
    {
        Lookup(EarthRadius, Index, Series, Term);
    }
};

// The Earth counting the calls of its term providers, and which coordinate each was for.
// Static, so that instances that VsopCoordinates creates and frees are counted too.
class TCountingEarth : public TTableEarth {
public:
    static inline int LongitudeCalls = 0, LatitudeCalls = 0, RadiusCalls = 0;
    static inline std::string Order;  // one letter per series reading: R, L or B

    static void Reset()
    {
        LongitudeCalls = LatitudeCalls = RadiusCalls = 0;
        Order.clear();
    }

protected:
    static void Note(char Coordinate, std::int32_t Index, std::int32_t Series)
    {
        if (Index == 0 && Series == 0)
            Order += Coordinate;
    }
    void LongitudeTerm(std::int32_t Index, std::int32_t Series, TVSOPTerm& Term) const override
    {
        ++LongitudeCalls;
        Note('L', Index, Series);
        TTableEarth::LongitudeTerm(Index, Series, Term);
    }
    void LatitudeTerm(std::int32_t Index, std::int32_t Series, TVSOPTerm& Term) const override
    {
        ++LatitudeCalls;
        Note('B', Index, Series);
        TTableEarth::LatitudeTerm(Index, Series, Term);
    }
    void RadiusTerm(std::int32_t Index, std::int32_t Series, TVSOPTerm& Term) const override
    {
        ++RadiusCalls;
        Note('R', Index, Series);
        TTableEarth::RadiusTerm(Index, Series, Term);
    }
};

// Counts its constructions and destructions, to show that VsopCoordinates frees it.
template <class Base>
class TTracked : public Base {
public:
    static inline int Created = 0, Freed = 0;
    TTracked() { ++Created; }
    ~TTracked() override { ++Freed; }
};

// An error that only the failing body raises.
struct EBodyFailure : rtl::Exception {
    EBodyFailure() : rtl::Exception("body failure") {}
};

// The Earth, failing on the first latitude term: radius and longitude are read by then.
class TFailingEarth : public TTracked<TTableEarth> {
protected:
    void LatitudeTerm(std::int32_t, std::int32_t, TVSOPTerm&) const override { throw EBodyFailure(); }
};

using TAbstractBody = TTracked<TVSOP>;

}  // namespace

TEST(VsopEarth, PositionsAtReferenceInstants)
{
    struct Case {
        const char* Name;
        TDateTime Date;
        long double Longitude, Latitude, Radius;  // degrees, degrees, AU
        long double LongitudeTolerance;
    };
    // The values to the printed precision; the latitude in arcseconds is -0.8635" and
    // -0.7205" (1992-10-13 is the instant of Meeus's examples 25.a and 25.b).
    const Case Cases[] = {
        {"2000-01-01 12:00, tau = 0", 36526.5, 100.3778186L, -0.0002399L, 0.98332768L, 5e-8L},
        {"1992-10-13 00:00", 33890.0, 19.907272L, -0.0002001L, 0.99760852L, 5e-7L},
    };
    for (const Case& c : Cases) {
        long double L, B, R;
        EarthCoordinates(c.Date, L, B, R);
        EXPECT_NEAR(L, c.Longitude, c.LongitudeTolerance) << c.Name;
        EXPECT_NEAR(B, c.Latitude, 5e-8L) << c.Name;
        EXPECT_NEAR(R, c.Radius, 5e-9L) << c.Name;
    }
    long double L, B, R;
    EarthCoordinates(36526.5, L, B, R);
    EXPECT_NEAR(B * 3600, -0.8635L, 5e-5L);
    EarthCoordinates(33890.0, L, B, R);
    EXPECT_NEAR(B * 3600, -0.7205L, 5e-5L);
}

TEST(VsopEarth, PropertiesAreTheRawSeriesInTheDynamicalFrame)
{
    EXPECT_EQ(EpochJ2000, 36526.0L);
    TExposedEarth Earth;
    Earth.SetDate(36526.5);
    EXPECT_EQ(Earth.MillenniaSinceJ2000(), 0.0L);
    Earth.SetDate(33890.0);
    EXPECT_EQ(Earth.MillenniaSinceJ2000(), -2636.5L / 365250.0L);
    // The longitude is not reduced to one turn: -43.63 rad is 19.907 deg less 7 turns.
    const long double L = Earth.Longitude();
    EXPECT_NEAR(L, -43.63L, 0.005L);
    EXPECT_EQ(Earth.Longitude(), L);  // the same instant, the same value
    // Writing the date changes what the next read evaluates: nothing is cached.
    Earth.SetDate(36526.5);
    EXPECT_NEAR(tolm_math::Normalize360(tolm_math::RadiansToDegrees(Earth.Longitude())), 100.378L, 0.001L);
    EXPECT_NEAR(Earth.Radius(), 0.98332768L, 5e-9L);
}

TEST(VsopEarth, DynamicToFK5)
{
    struct Case {
        const char* Name;
        TDateTime Date;
        long double L, B;               // radians, before
        long double ExpectedL, ExpectedB;  // radians, after
    };
    const long double QuarterPi = tolm_math::Pi / 4;
    // At tau = 0 the correction of (0, 0) is -0.09033" in longitude and +0.03916" in
    // latitude; 73051.5 is one Julian century after J2000.0, where L' = L - 1.39731 deg.
    // The expected values are evaluated at 30 digits from the closed formulae.
    const Case Cases[] = {
        {"tau 0, (0, 0)", 36526.5, 0, 0, -4.3793219814624386301e-7L, 1.8985303752249429509e-7L},
        {"tau 0, (0, 45 deg)", 36526.5, 0, QuarterPi, -2.4807916062374956792e-7L, 0.78539835325048583211L},
        {"tau 0, (90 deg, 45 deg)", 36526.5, 2 * QuarterPi, QuarterPi, 1.5707960787157359955L,
         0.78539797354441078712L},
        {"T 1, (0, 0)", 73051.5, 0, 0, -4.3793219814624386301e-7L, 1.9442619443043865405e-7L},
        {"T 1, (0, 45 deg)", 73051.5, 0, QuarterPi, -2.5276522854223344301e-7L, 0.78539835782364274005L},
    };
    for (const Case& c : Cases) {
        TVSOPEarth Earth;
        Earth.SetDate(c.Date);
        long double L = c.L, B = c.B;
        Earth.DynamicToFK5(L, B);
        EXPECT_NEAR(L, c.ExpectedL, 2e-19L) << c.Name;
        EXPECT_NEAR(B, c.ExpectedB, 2e-19L) << c.Name;
    }
    // The two constants are extended quotients of their decimals by 3600.
    TVSOPEarth Earth;
    Earth.SetDate(36526.5);
    long double L = 0, B = 0;
    Earth.DynamicToFK5(L, B);
    EXPECT_EQ(L, -tolm_math::DegreesToRadians(0.09033L / 3600.0L));
    EXPECT_EQ(B, tolm_math::DegreesToRadians(0.03916L / 3600.0L));
}

TEST(VsopEarth, TermProvidersGiveTheTableRowOrTheZeroTerm)
{
    using TProvider = void (TVSOPEarth::*)(std::int32_t, std::int32_t, TVSOPTerm&) const;
    const TProvider Longitude = &TExposedEarth::LongitudeTerm, Latitude = &TExposedEarth::LatitudeTerm,
                    Radius = &TExposedEarth::RadiusTerm;
    struct Case {
        const char* Name;
        TProvider Provider;
        std::int32_t Index, Series;
        TVSOPTerm Expected;
    };
    const TVSOPTerm Zero{0, 0, 0};
    const Case Cases[] = {
        {"first longitude term", Longitude, 0, 0, {175347045.673L, 0, 0}},
        {"second longitude term", Longitude, 1, 0, {3341656.456L, 4.66925680417L, 6283.07584999140L}},
        {"last longitude term of power 0", Longitude, 558, 0, {0.049L, 2.44790934886L, 13613.80427733600L}},
        {"last radius term of power 5", Radius, 2, 5, {0.001L, 0.38068797142L, 18849.22754997420L}},
        {"latitude of power 5, which the Earth lacks", Latitude, 0, 5, Zero},
        {"one past the last longitude term", Longitude, 559, 0, Zero},
        {"one past the last radius term of power 5", Radius, 3, 5, Zero},
        {"negative index", Longitude, -1, 0, Zero},
        {"most negative index", Radius, Int32Min, 0, Zero},
        {"largest index", Latitude, Int32Max, 0, Zero},
        {"power 6", Radius, 0, 6, Zero},
        {"negative power", Latitude, 0, -1, Zero},
        {"most negative power", Longitude, 0, Int32Min, Zero},
        {"largest power", Longitude, 0, Int32Max, Zero},
    };
    const TExposedEarth Earth;
    for (const Case& c : Cases) {
        TVSOPTerm Term{7, 7, 7};
        (Earth.*c.Provider)(c.Index, c.Series, Term);
        EXPECT_EQ(Term.A, c.Expected.A) << c.Name;
        EXPECT_EQ(Term.B, c.Expected.B) << c.Name;
        EXPECT_EQ(Term.C, c.Expected.C) << c.Name;
    }
}

TEST(VsopEarth, EverySeriesEndsWithOneCallForTheZeroTerm)
{
    // 348 + 6, 1080 + 6 and 997 + 6 calls: one past the last term of each of the six
    // powers, the latitude's missing power 5 included.
    TCountingEarth::Reset();
    TCountingEarth Earth;
    Earth.SetDate(33890.0);
    TVSOPEarth Plain;
    Plain.SetDate(33890.0);
    EXPECT_EQ(Earth.Latitude(), Plain.Latitude());
    EXPECT_EQ(TCountingEarth::LatitudeCalls, 354);
    EXPECT_EQ(Earth.Longitude(), Plain.Longitude());
    EXPECT_EQ(TCountingEarth::LongitudeCalls, 1086);
    EXPECT_EQ(Earth.Radius(), Plain.Radius());
    EXPECT_EQ(TCountingEarth::RadiusCalls, 1003);

    // VsopCoordinates reads radius, longitude and latitude once each, from the class given.
    TCountingEarth::Reset();
    long double L, B, R, EarthL, EarthB, EarthR;
    VsopCoordinates(ClassOf<TCountingEarth>(), 33890.0, L, B, R);
    EarthCoordinates(33890.0, EarthL, EarthB, EarthR);
    EXPECT_EQ(TCountingEarth::Order, "RLB");
    EXPECT_EQ(TCountingEarth::LongitudeCalls + TCountingEarth::LatitudeCalls + TCountingEarth::RadiusCalls, 2443);
    EXPECT_EQ(L, EarthL);
    EXPECT_EQ(B, EarthB);
    EXPECT_EQ(R, EarthR);
}

TEST(VsopEarth, LongitudeStaysInOneTurnOverTheCalendar)
{
    // Every 1.37 days through 2000 (the longitude passes 360 -> 0 near each September
    // equinox), and every 3001.3 days from year 1 to 9999.
    const auto Check = [](TDateTime Date) {
        long double L, B, R;
        EarthCoordinates(Date, L, B, R);
        EXPECT_GE(L, 0.0L) << Date;
        EXPECT_LE(L, 360.0L) << Date;
        EXPECT_LT(std::fabs(B), 0.002L) << Date;  // a few arcseconds, in degrees
        EXPECT_NEAR(R, 1.0L, 0.0175L) << Date;
    };
    for (TDateTime Date = 36526.0; Date < 36892.0; Date += 1.37)
        Check(Date);
    for (TDateTime Date = rtl::EncodeDate(1, 1, 1); Date < rtl::EncodeDate(9999, 12, 31); Date += 3001.3)
        Check(Date);
}

TEST(VsopErrors, PlainTVSOPRaisesTheAbstractError)
{
    const TVSOPClass Plain = ClassOf<TVSOP>();
    const std::unique_ptr<TVSOP> Body = Plain();
    Body->SetDate(36526.5);
    EXPECT_THROW(Body->Longitude(), rtl::EAbstractError);
    EXPECT_THROW(Body->Latitude(), rtl::EAbstractError);
    EXPECT_THROW(Body->Radius(), rtl::EAbstractError);
}

TEST(VsopErrors, VsopCoordinatesFreesItsInstanceAndPassesTheErrorOn)
{
    // An abstract body fails on the first read, the radius: nothing has been written.
    TAbstractBody::Created = TAbstractBody::Freed = 0;
    long double L = 1, B = 2, R = 3;
    EXPECT_THROW(VsopCoordinates(ClassOf<TAbstractBody>(), 33890.0, L, B, R), rtl::EAbstractError);
    EXPECT_EQ(TAbstractBody::Created, 1);
    EXPECT_EQ(TAbstractBody::Freed, 1);
    EXPECT_EQ(L, 1);
    EXPECT_EQ(B, 2);
    EXPECT_EQ(R, 3);

    // A body failing on the latitude: the radius and the raw longitude in radians have
    // been written, the conversion to degrees has not run.
    TFailingEarth::Created = TFailingEarth::Freed = 0;
    EXPECT_THROW(VsopCoordinates(ClassOf<TFailingEarth>(), 33890.0, L, B, R), EBodyFailure);
    EXPECT_EQ(TFailingEarth::Created, 1);
    EXPECT_EQ(TFailingEarth::Freed, 1);
    EXPECT_NEAR(L, -43.63L, 0.005L);
    EXPECT_EQ(B, 2);
    EXPECT_NEAR(R, 0.99760852L, 5e-9L);
}

TEST(VsopErrors, AnInstantThatIsNotFiniteRaisesInvalidOperation)
{
    // Such an instant makes every contribution NaN, and a series would never reach the
    // zero term that ends it.
    for (const long double Date : {NaN, Inf, -Inf}) {
        long double L = 1, B = 2, R = 3;
        EXPECT_THROW(EarthCoordinates(static_cast<TDateTime>(Date), L, B, R), rtl::EInvalidOp) << Date;
        EXPECT_EQ(R, 3) << Date;
        TVSOPEarth Earth;
        Earth.SetDate(static_cast<TDateTime>(Date));
        long double FL = 0, FB = 0;
        EXPECT_THROW(Earth.DynamicToFK5(FL, FB), rtl::EInvalidOp) << Date;
    }
}
