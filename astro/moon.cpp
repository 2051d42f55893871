#include "astro/moon.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

#include "astro/moon_tables.h"
#include "astro/tolm_math.h"
#include "astro/vsop.h"

namespace moon {

LUNACAL_VARIANT_BEGIN

namespace {

// The message of every calendar-date error, the system's own text.
constexpr const char* CalendarError = "Fehler!";

enum class Calendar { Julian, Gregorian };

bool IsLeap(Calendar Kind, std::int32_t Year)
{
    if (Kind == Calendar::Julian)
        return Year % 4 == 0;
    return rtl::IsLeapYear(Year);
}

// Meeus (7.1) with the month check of the calendar; B is the Gregorian century
// correction 2 - A + A div 4, A = Y div 100.
Extended CalendarDateToJD(Calendar Kind, std::uint16_t Year, std::uint16_t Month, std::uint16_t Day)
{
    if (Year == 0 || Year > 9999)
        return 0.0L;
    std::int32_t Y = Year;
    std::int32_t M = Month;
    if (M < 3) {  // January and February count as months 13 and 14 of the year before
        M += 12;
        Y -= 1;
    }
    const std::int32_t A = Y / 100;
    if (M > 14)
        throw rtl::EConvertError(CalendarError);
    // Months 13 and 14 are January and February of the year Y + 1.
    const std::int32_t LastDay = rtl::MonthLength(IsLeap(Kind, M > 12 ? Y + 1 : Y), M > 12 ? M - 12 : M);
    if (Day < 1 || Day > LastDay)
        throw rtl::EConvertError(CalendarError);
    const std::int32_t B = Kind == Calendar::Gregorian ? 2 - A + A / 4 : 0;
    // 365.25 (Y + 4716) and 30.6001 (M + 1) are formed in extended and truncated; the
    // whole days are summed as integers, so the result is exact.
    const std::int64_t Whole = static_cast<std::int64_t>(std::trunc(365.25L * (Y + 4716))) +
                               static_cast<std::int64_t>(std::trunc(30.6001L * (M + 1))) + Day + B;
    return static_cast<Extended>(Whole) - 1524.5L;
}

}  // namespace

Extended DateTimeToJulianDay(TDateTime DateTime)
{
    return JulianDayOffset + static_cast<Extended>(DateTime);
}

TDateTime JulianDayToDateTime(Extended JulianDay)
{
    return static_cast<TDateTime>(JulianDay - JulianDayOffset);
}

Extended JulianCalendarToJD(std::uint16_t Year, std::uint16_t Month, std::uint16_t Day)
{
    return CalendarDateToJD(Calendar::Julian, Year, Month, Day);
}

Extended GregorianCalendarToJD(std::uint16_t Year, std::uint16_t Month, std::uint16_t Day)
{
    return CalendarDateToJD(Calendar::Gregorian, Year, Month, Day);
}

Extended CalendarToJD(std::uint16_t Year, std::uint16_t Month, std::uint16_t Day, Extended CutOver)
{
    const Extended Julian = JulianCalendarToJD(Year, Month, Day);
    if (Julian < CutOver)
        return Julian;
    const Extended Gregorian = GregorianCalendarToJD(Year, Month, Day);
    if (Gregorian >= CutOver)
        return Gregorian;
    throw rtl::EConvertError(CalendarError);  // one of the days the reform skipped
}

Extended CalendarToJD(std::uint16_t Year, std::uint16_t Month, std::uint16_t Day)
{
    return CalendarToJD(Year, Month, Day, GregorianReformJD);
}

TDateTime CalendarToDateTime(std::uint16_t Year, std::uint16_t Month, std::uint16_t Day)
{
    return JulianDayToDateTime(CalendarToJD(Year, Month, Day));
}

namespace {

using tolm_math::Normalize360;
using tolm_math::SinDeg;

// J2000.0 as a Julian day, and the days of a Julian century and millennium.
constexpr Extended J2000 = 2451545.0L;
constexpr Extended DaysPerCentury = 36525.0L;
constexpr Extended DaysPerMillennium = 365250.0L;

// Julian centuries since J2000.0.
Extended CenturiesSinceJ2000(TDateTime Date)
{
    return (DateTimeToJulianDay(Date) - J2000) / DaysPerCentury;
}

// An angle in degrees as SinDeg and CosDeg hand it to the sine and cosine: reduced to
// one turn first, converted to radians second. Where a series takes both the sine and
// the cosine of one angle, reducing it once gives their results bit for bit at half
// the cost of the reduction.
Extended ReducedRadians(Extended Degrees)
{
    return tolm_math::DegreesToRadians(Normalize360(Degrees));
}

// The IAU 1980 theory of nutation, its 31 largest terms (Meeus Table 22.A, in order).
// Multipliers of the arguments D, M, M', F, Omega; S0 + S1 T is the coefficient of the
// sine in delta psi, C0 + C1 T that of the cosine in delta epsilon. S0 and C0 are in
// 0.0001", S1 and C1 in 0.00001" per Julian century (they enter as 0.1 S1 T).
constexpr detail::TNutationTerm NutationTerms[] = {
    // The terms of the node and of half the Sun's and the Moon's mean longitudes.
    {0, 0, 0, 0, 1, -171996, -1742, 92025, 89},
    {-2, 0, 0, 2, 2, -13187, -16, 5736, -31},
    {0, 0, 0, 2, 2, -2274, -2, 977, -5},
    {0, 0, 0, 0, 2, 2062, 2, -895, 5},
    {0, 1, 0, 0, 0, 1426, -34, 54, -1},
    {0, 0, 1, 0, 0, 712, 1, -7, 0},
    {-2, 1, 0, 2, 2, -517, 12, 224, -6},
    {0, 0, 0, 2, 1, -386, -4, 200, 0},
    {0, 0, 1, 2, 2, -301, 0, 129, -1},
    {-2, -1, 0, 2, 2, 217, -5, -95, 3},
    // From here on every term is below 0.02".
    {-2, 0, 1, 0, 0, -158, 0, 0, 0},
    {-2, 0, 0, 2, 1, 129, 1, -70, 0},
    {0, 0, -1, 2, 2, 123, 0, -53, 0},
    {2, 0, 0, 0, 0, 63, 0, 0, 0},
    {0, 0, 1, 0, 1, 63, 1, -33, 0},
    {2, 0, -1, 2, 2, -59, 0, 26, 0},
    {0, 0, -1, 0, 1, -58, -1, 32, 0},
    {0, 0, 1, 2, 1, -51, 0, 27, 0},
    {-2, 0, 2, 0, 0, 48, 0, 0, 0},
    {0, 0, -2, 2, 1, 46, 0, -24, 0},
    {2, 0, 0, 2, 2, -38, 0, 16, 0},
    {0, 0, 2, 2, 2, -31, 0, 13, 0},
    {0, 0, 2, 0, 0, 29, 0, 0, 0},
    {-2, 0, 1, 2, 2, 29, 0, -12, 0},
    {0, 0, 0, 2, 0, 26, 0, 0, 0},
    {-2, 0, 0, 2, 0, -22, 0, 0, 0},
    {0, 0, -1, 2, 1, 21, 0, -10, 0},
    {0, 2, 0, 0, 0, 17, -1, 0, 0},
    {2, 0, -1, 0, 1, 16, 0, -8, 0},
    {-2, 2, 0, 2, 2, -16, 1, 7, 0},
    {0, 1, 0, 0, 1, -15, 0, 9, 0},
};
static_assert(std::size(NutationTerms) == 31);

}  // namespace

namespace detail {

const std::span<const TNutationTerm> NutationSeries{NutationTerms};

TNutationArguments NutationArguments(Extended T)
{
    // The polynomials of the IAU 1980 theory in Horner form; the cubic coefficients 1/N
    // are the nearest extended values, multiplied.
    TNutationArguments A;
    A.D = Normalize360(297.85036L + T * (445267.11148L + T * (-0.0019142L + T * (1.0L / 189474))));
    A.M = Normalize360(357.52772L + T * (35999.05034L + T * (-0.0001603L - T * (1.0L / 300000))));
    A.Mp = Normalize360(134.96298L + T * (477198.867398L + T * (0.0086972L + T * (1.0L / 56250))));
    A.F = Normalize360(93.27191L + T * (483202.017538L + T * (-0.0036825L + T * (1.0L / 327270))));
    A.Om = Normalize360(125.04452L + T * (-1934.136261L + T * (0.0020708L + T * (1.0L / 450000))));
    return A;
}

}  // namespace detail

void Nutation(TDateTime Date, Extended& DeltaPsi, Extended& Epsilon)
{
    const Extended T = CenturiesSinceJ2000(Date);
    const detail::TNutationArguments A = detail::NutationArguments(T);

    Extended SumPsi = 0;  // 0.0001"
    Extended SumEps = 0;  // 0.0001"
    for (const detail::TNutationTerm& Term : NutationTerms) {
        const Extended Arg = A.D * Term.D + A.M * Term.M + A.Mp * Term.Mp + A.F * Term.F + A.Om * Term.Om;
        const Extended x = ReducedRadians(Arg);
        SumPsi += rtl::Sin(x) * (Term.S0 + 0.1L * Term.S1 * T);  // SinDeg(Arg)
        SumEps += rtl::Cos(x) * (Term.C0 + 0.1L * Term.C1 * T);  // CosDeg(Arg)
    }
    DeltaPsi = SumPsi * 0.0001L / 3600;

    // The IAU 1976 mean obliquity of the ecliptic, arcseconds (Meeus 22.2).
    const Extended Eps0 = 84381.448L + T * (-46.815L + T * (-0.00059L + T * 0.001813L));
    Epsilon = (Eps0 + SumEps * 0.0001L) / 3600;
}

void ToEquatorial(TCelestialPosition& Position, TDateTime Date)
{
    Extended DeltaPsi, Epsilon;
    Nutation(Date, DeltaPsi, Epsilon);
    Position.Longitude = Normalize360(Position.Longitude + DeltaPsi);
    // lambda, beta and epsilon in radians as the degree functions take them (Meeus
    // 13.3, 13.4 with SinDeg, CosDeg and TanDeg), each reduced once.
    const Extended Lambda = ReducedRadians(Position.Longitude);
    const Extended Beta = ReducedRadians(Position.Latitude);
    const Extended Eps = ReducedRadians(Epsilon);
    using rtl::Cos;
    using rtl::Sin;
    Position.RightAscension =
        tolm_math::ArcTan2Deg(Sin(Lambda) * Cos(Eps) - tolm_math::TanRad(Beta) * Sin(Eps), Cos(Lambda));
    Position.Declination = tolm_math::ArcSinDeg(Sin(Beta) * Cos(Eps) + Cos(Beta) * Sin(Eps) * Sin(Lambda));
}

void SunPosition(TDateTime Date, TCelestialPosition& Position)
{
    Extended L, B, R;  // heliocentric, of the Earth: degrees, degrees, AU
    vsop::EarthCoordinates(Date, L, B, R);

    Extended Theta = L + 180;
    Extended Beta = -B;
    const Extended T = (DateTimeToJulianDay(Date) - J2000) / DaysPerMillennium * 10;

    // The correction to the FK5 frame (Meeus 25.9), here on the geocentric coordinates
    // and without its term in tan beta; EarthCoordinates has applied it once already
    // on the heliocentric ones.
    const Extended LambdaPrime = Theta + T * (-1.397L - 0.00031L * T);
    constexpr Extended FK5Longitude = 0.09033L / 3600;  // degrees
    constexpr Extended FK5Latitude = 0.03916L / 3600;   // degrees
    Theta = Theta - FK5Longitude;
    const Extended x = ReducedRadians(LambdaPrime);
    Beta = Beta + (rtl::Cos(x) - rtl::Sin(x)) * FK5Latitude;  // CosDeg, SinDeg of lambda'

    // The annual aberration, the constant 20.4898" over the distance in AU (Meeus 25.10).
    constexpr Extended Aberration = 20.4898L / 3600;  // degrees AU
    Theta = Theta - Aberration / R;

    constexpr Extended KilometresPerAU = 149597869.0L;
    Position.Longitude = Normalize360(Theta);
    Position.Latitude = Beta;
    Position.Distance = R * KilometresPerAU;
    ToEquatorial(Position, Date);
}

namespace detail {

namespace {

// The argument of a row of the lunar tables, d D + m M + m' M' + f F summed left to
// right, in degrees.
Extended RowArgument(const TMoonArguments& Row, Extended D, Extended M, Extended Mp, Extended F)
{
    return Row.D * D + Row.M * M + Row.Mp * Mp + Row.F * F;
}

// A term times E once per unit of the multiplier of M (Meeus 47.6): one multiplication
// for |m| = 1, two for |m| = 2 (E squared is not formed).
Extended WithEccentricity(Extended Term, std::int8_t MultiplierOfM, Extended E)
{
    if (MultiplierOfM == 1 || MultiplierOfM == -1) {
        Term = Term * E;
    } else if (MultiplierOfM == 2 || MultiplierOfM == -2) {
        Term = Term * E;
        Term = Term * E;
    }
    return Term;
}

}  // namespace

// The mean arguments of ELP-2000/82 in the form of Meeus ch. 47 (1st printing of the
// 2nd ed.), degrees, not reduced, with the eccentricity factor and the arguments of
// Venus (A1) and Jupiter (A2) that the longitude uses; A3, of the latitude alone, is
// formed by MoonSeries. The coefficients 1/N are the nearest extended values,
// multiplied.
TMeanArguments MeanArguments(Extended T)
{
    TMeanArguments A;
    A.Lp = 218.3164591L + T * (481267.88134236L + T * (-0.0013268L + T * (1.0L / 538841 - T * (1.0L / 65194000))));
    A.D = 297.8502042L + T * (445267.1115168L + T * (-0.00163L + T * (1.0L / 545868 - T * (1.0L / 113065000))));
    A.M = 357.5291092L + T * (35999.0502909L + T * (-0.0001536L + T * (1.0L / 24490000)));
    A.Mp = 134.9634114L + T * (477198.8676313L + T * (0.008997L + T * (1.0L / 69699 - T * (1.0L / 1471200))));
    A.F = 93.2720993L + T * (483202.0175273L + T * (-0.0034029L + T * (-(1.0L / 3526000) + T * (1.0L / 863310000))));
    // The eccentricity of the Earth's orbit, as a factor on the terms in M (Meeus 47.6).
    A.E = 1 + T * (-0.002516L - 0.0000074L * T);
    A.A1 = 119.75L + 131.849L * T;
    A.A2 = 53.09L + 479264.29L * T;
    return A;
}

TMoonSeries MoonSeries(TDateTime Date)
{
    TMoonSeries S;
    const Extended T = CenturiesSinceJ2000(Date);
    S.T = T;
    const TMeanArguments A = MeanArguments(T);
    S.Lp = A.Lp;
    S.D = A.D;
    S.M = A.M;
    S.Mp = A.Mp;
    S.F = A.F;
    S.E = A.E;
    S.A1 = A.A1;
    S.A2 = A.A2;
    // The flattening of the Earth.
    S.A3 = 313.45L + 481266.484L * T;

    // Sigma r, the cosine terms of Table 47.A, and Sigma l, its sine terms: each summed
    // in row order, as two passes over the table would, but with the argument of each
    // row reduced once for its cosine and its sine.
    Extended SigmaR = 0, SigmaL = 0;
    for (std::size_t k = 0; k < MoonTermCount; ++k) {
        const TMoonArguments& Row = MoonArgumentsLR[k];
        const Extended x = ReducedRadians(RowArgument(Row, S.D, S.M, S.Mp, S.F));
        SigmaR = SigmaR + WithEccentricity(rtl::Cos(x) * MoonSigmaR[k], Row.M, S.E);  // CosDeg
        SigmaL = SigmaL + WithEccentricity(rtl::Sin(x) * MoonSigmaL[k], Row.M, S.E);  // SinDeg
    }
    S.SigmaR = SigmaR;

    SigmaL = SigmaL + 3958 * SinDeg(S.A1);
    SigmaL = SigmaL + 1962 * SinDeg(S.Lp - S.F);
    SigmaL = SigmaL + 318 * SinDeg(S.A2);
    S.SigmaL = SigmaL;

    // Sigma b, the sine terms of Table 47.B.
    Extended SigmaB = 0;
    for (std::size_t k = 0; k < MoonTermCount; ++k) {
        const TMoonArguments& Row = MoonArgumentsB[k];
        SigmaB = SigmaB + WithEccentricity(SinDeg(RowArgument(Row, S.D, S.M, S.Mp, S.F)) * MoonSigmaB[k], Row.M, S.E);
    }
    SigmaB = SigmaB - 2235 * SinDeg(S.Lp);
    SigmaB = SigmaB + 382 * SinDeg(S.A3);
    SigmaB = SigmaB + 175 * SinDeg(S.A1 - S.F);
    SigmaB = SigmaB + 175 * SinDeg(S.A1 + S.F);
    SigmaB = SigmaB + 127 * SinDeg(S.Lp - S.Mp);
    SigmaB = SigmaB - 115 * SinDeg(S.Lp + S.Mp);
    S.SigmaB = SigmaB;
    return S;
}

}  // namespace detail

void MoonPosition(TDateTime Date, TCelestialPosition& Position)
{
    const detail::TMoonSeries S = detail::MoonSeries(Date);
    constexpr Extended MeanDistance = 385000.56L;  // km
    Position.Longitude = S.SigmaL / 1000000 + S.Lp;
    Position.Latitude = S.SigmaB / 1000000;
    Position.Distance = S.SigmaR / 1000 + MeanDistance;
    ToEquatorial(Position, Date);
}

namespace detail {

Extended MoonAgeFullPath(TDateTime Date)
{
    TCelestialPosition Sun, Moon;
    SunPosition(Date, Sun);
    MoonPosition(Date, Moon);
    return Normalize360(Moon.Longitude - Sun.Longitude) / 360 * SynodicMonth;
}

}  // namespace detail

namespace {

// ReducedRadians inlined into the loops of MoonAge: tolm_math::Normalize360 and
// DegreesToRadians, the same operations in the same order. The rounding to the
// nearest integer is the x87 fistp in the default rounding mode, which is what the
// run-time's llrintl executes, without the call.
inline std::int64_t RoundToNearestInt64(Extended x)
{
    if (!(x >= -0x1p63L && x < 0x1p63L))
        throw rtl::EInvalidOp();
    std::int64_t n;
    asm("fistpll %0" : "=m"(n) : "t"(x) : "st");
    return n;
}

inline Extended InlineNormalize360(Extended a)
{
    constexpr std::int64_t Turn = 360;
    constexpr std::int64_t MaxTurns = std::numeric_limits<std::int64_t>::max() / Turn;
    const std::int64_t n = RoundToNearestInt64(a / 360.0L);
    if (n > MaxTurns || n < -MaxTurns)
        throw rtl::EInvalidOp();
    Extended r = a - static_cast<Extended>(n * Turn);
    while (r < 0)
        r += 360.0L;
    return r;
}

inline Extended InlineReducedRadians(Extended Degrees)
{
    return (InlineNormalize360(Degrees) / 180.0L) * tolm_math::Pi;
}

// The nutation in longitude of Nutation, degrees, from the same sine terms in the same
// order; the cosine terms of the obliquity are not formed.
Extended NutationInLongitude(Extended T)
{
    const detail::TNutationArguments A = detail::NutationArguments(T);
    Extended SumPsi = 0;  // 0.0001"
    for (const detail::TNutationTerm& Term : NutationTerms) {
        const Extended Arg = A.D * Term.D + A.M * Term.M + A.Mp * Term.Mp + A.F * Term.F + A.Om * Term.Om;
        SumPsi += rtl::Sin(InlineReducedRadians(Arg)) * (Term.S0 + 0.1L * Term.S1 * T);
    }
    return SumPsi * 0.0001L / 3600;
}

// The Sun's longitude of SunPosition before the nutation, degrees, 0..360: the Earth's
// heliocentric longitude made geocentric, the FK5 shift and the aberration. The FK5
// correction of the latitude is not formed.
Extended SunGeometricLongitude(TDateTime Date)
{
    Extended L, R;  // degrees, AU
    vsop::detail::EarthLongitudeRadius(Date, L, R);
    Extended Theta = L + 180;
    constexpr Extended FK5Longitude = 0.09033L / 3600;  // degrees
    Theta = Theta - FK5Longitude;
    constexpr Extended Aberration = 20.4898L / 3600;  // degrees AU
    Theta = Theta - Aberration / R;
    return Normalize360(Theta);
}

// The Moon's longitude of MoonPosition before the nutation, degrees, not reduced: the
// mean longitude and the sine terms of Table 47.A with the three additive terms, as
// MoonSeries sums them. Neither the distance nor the latitude is formed.
Extended MoonGeometricLongitude(Extended T)
{
    const detail::TMeanArguments A = detail::MeanArguments(T);
    Extended SigmaL = 0;
    for (std::size_t k = 0; k < MoonTermCount; ++k) {
        const TMoonArguments& Row = MoonArgumentsLR[k];
        const Extended x = InlineReducedRadians(detail::RowArgument(Row, A.D, A.M, A.Mp, A.F));
        SigmaL = SigmaL + detail::WithEccentricity(rtl::Sin(x) * MoonSigmaL[k], Row.M, A.E);
    }
    SigmaL = SigmaL + 3958 * rtl::Sin(InlineReducedRadians(A.A1));        // SinDeg
    SigmaL = SigmaL + 1962 * rtl::Sin(InlineReducedRadians(A.Lp - A.F));  // SinDeg
    SigmaL = SigmaL + 318 * rtl::Sin(InlineReducedRadians(A.A2));         // SinDeg
    return SigmaL / 1000000 + A.Lp;
}

}  // namespace

Extended MoonAge(TDateTime Date)
{
    // ToEquatorial's longitudes, with the one nutation both share.
    const Extended T = CenturiesSinceJ2000(Date);
    const Extended Sun = SunGeometricLongitude(Date);
    const Extended DeltaPsi = NutationInLongitude(T);
    const Extended SunApparent = Normalize360(Sun + DeltaPsi);
    const Extended MoonApparent = Normalize360(MoonGeometricLongitude(T) + DeltaPsi);
    return Normalize360(MoonApparent - SunApparent) / 360 * SynodicMonth;
}

LUNACAL_VARIANT_END

}  // namespace moon
