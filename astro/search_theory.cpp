#include "astro/search_theory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "astro/moon_tables.h"
#include "astro/vsop_tables.h"

namespace search_theory {

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double Radian = Pi / 180;  // radians per degree

// Days from J2000.0 (JD 2451545.0) of a TDateTime: TDateTime 0 is JD 2415018.5.
double DaysSinceJ2000(TDateTime Date)
{
    if (!std::isfinite(Date))
        throw rtl::EInvalidOp();
    return Date - 36526.5;
}

// An angle in degrees reduced to 0..360 and turned into radians.
double Radians(double Degrees)
{
    double r = std::fmod(Degrees, 360.0);
    if (r < 0)
        r += 360.0;
    return r * Radian;
}

// e^(ix) as its cosine and sine.
struct TTurn {
    double c, s;
};

TTurn operator*(const TTurn& a, const TTurn& b)
{
    return {a.c * b.c - a.s * b.s, a.s * b.c + a.c * b.s};
}

TTurn TurnOf(double x)
{
    return {std::cos(x), std::sin(x)};
}

// e^(ikx) for k = -MaxMultiple..MaxMultiple, from e^(ix) by repeated products.
constexpr int MaxMultiple = 4;
struct TPowers {
    std::array<TTurn, 2 * MaxMultiple + 1> P;
    explicit TPowers(double x)
    {
        const TTurn One = TurnOf(x);
        P[MaxMultiple] = {1, 0};
        for (int k = 1; k <= MaxMultiple; ++k) {
            P[MaxMultiple + k] = P[MaxMultiple + k - 1] * One;
            P[MaxMultiple - k] = {P[MaxMultiple + k].c, -P[MaxMultiple + k].s};
        }
    }
    const TTurn& operator[](int k) const { return P[static_cast<std::size_t>(MaxMultiple + k)]; }
};

// ---------------------------------------------------------------------------------
// The Moon (Meeus ch. 47), as moon::detail::MoonSeries sums it.
// ---------------------------------------------------------------------------------

struct TMoonArgs {
    double T, Lp, D, M, Mp, F, E, A1, A2, A3;
};

TMoonArgs MoonArgs(TDateTime Date)
{
    TMoonArgs A;
    const double T = DaysSinceJ2000(Date) / 36525;
    A.T = T;
    A.Lp = 218.3164591 + T * (481267.88134236 + T * (-0.0013268 + T * (1.0 / 538841 - T * (1.0 / 65194000))));
    A.D = 297.8502042 + T * (445267.1115168 + T * (-0.00163 + T * (1.0 / 545868 - T * (1.0 / 113065000))));
    A.M = 357.5291092 + T * (35999.0502909 + T * (-0.0001536 + T * (1.0 / 24490000)));
    A.Mp = 134.9634114 + T * (477198.8676313 + T * (0.008997 + T * (1.0 / 69699 - T * (1.0 / 1471200))));
    A.F = 93.2720993 + T * (483202.0175273 + T * (-0.0034029 + T * (-(1.0 / 3526000) + T * (1.0 / 863310000))));
    A.E = 1 + T * (-0.002516 - 0.0000074 * T);
    A.A1 = 119.75 + 131.849 * T;
    A.A2 = 53.09 + 479264.29 * T;
    A.A3 = 313.45 + 481266.484 * T;
    return A;
}

// The turn of a row's argument d D + m M + m' M' + f F, with E once per unit of |m|.
struct TMoonPowers {
    TPowers D, M, Mp, F;
    double E, E2;
    explicit TMoonPowers(const TMoonArgs& A)
        : D(Radians(A.D)), M(Radians(A.M)), Mp(Radians(A.Mp)), F(Radians(A.F)), E(A.E), E2(A.E * A.E)
    {
    }
    TTurn Row(const moon::TMoonArguments& Row) const { return D[Row.D] * M[Row.M] * Mp[Row.Mp] * F[Row.F]; }
    double Eccentricity(std::int8_t m) const { return m == 0 ? 1.0 : (m == 1 || m == -1 ? E : E2); }
};

struct TMoonSums {
    TMoonArgs A;
    double SigmaL, SigmaB, SigmaR;
};

TMoonSums MoonSums(TDateTime Date, bool Longitude, bool Latitude, bool Distance)
{
    TMoonSums S{MoonArgs(Date), 0, 0, 0};
    const TMoonPowers P(S.A);
    if (Longitude || Distance) {
        double L = 0, R = 0;
        for (std::size_t k = 0; k < moon::MoonTermCount; ++k) {
            const moon::TMoonArguments& Row = moon::MoonArgumentsLR[k];
            const TTurn x = P.Row(Row);
            const double e = P.Eccentricity(Row.M);
            L += x.s * moon::MoonSigmaL[k] * e;
            R += x.c * moon::MoonSigmaR[k] * e;
        }
        L += 3958 * std::sin(Radians(S.A.A1));
        L += 1962 * std::sin(Radians(S.A.Lp - S.A.F));
        L += 318 * std::sin(Radians(S.A.A2));
        S.SigmaL = L;
        S.SigmaR = R;
    }
    if (Latitude) {
        double B = 0;
        for (std::size_t k = 0; k < moon::MoonTermCount; ++k) {
            const moon::TMoonArguments& Row = moon::MoonArgumentsB[k];
            B += P.Row(Row).s * moon::MoonSigmaB[k] * P.Eccentricity(Row.M);
        }
        const double Lp = Radians(S.A.Lp), A1 = Radians(S.A.A1), F = Radians(S.A.F), Mp = Radians(S.A.Mp);
        B -= 2235 * std::sin(Lp);
        B += 382 * std::sin(Radians(S.A.A3));
        B += 175 * std::sin(A1 - F);
        B += 175 * std::sin(A1 + F);
        B += 127 * std::sin(Lp - Mp);
        B -= 115 * std::sin(Lp + Mp);
        S.SigmaB = B;
    }
    return S;
}

constexpr double MeanDistance = 385000.56;  // km

// The Moon's longitude of the mean equinox of date, degrees, not reduced.
double MoonMeanLongitude(const TMoonSums& S)
{
    return S.SigmaL / 1000000 + S.A.Lp;
}

// ---------------------------------------------------------------------------------
// The nutation (Meeus ch. 22, the 31 terms of moon::detail::NutationSeries).
// ---------------------------------------------------------------------------------

struct TNutation {
    double DeltaPsi, Epsilon;  // degrees
};

TNutation NutationAt(double T)
{
    const double D = 297.85036 + T * (445267.11148 + T * (-0.0019142 + T * (1.0 / 189474)));
    const double M = 357.52772 + T * (35999.05034 + T * (-0.0001603 - T * (1.0 / 300000)));
    const double Mp = 134.96298 + T * (477198.867398 + T * (0.0086972 + T * (1.0 / 56250)));
    const double F = 93.27191 + T * (483202.017538 + T * (-0.0036825 + T * (1.0 / 327270)));
    const double Om = 125.04452 + T * (-1934.136261 + T * (0.0020708 + T * (1.0 / 450000)));
    const TPowers PD(Radians(D)), PM(Radians(M)), PMp(Radians(Mp)), PF(Radians(F)), POm(Radians(Om));
    double SumPsi = 0, SumEps = 0;  // 0.0001"
    for (const moon::detail::TNutationTerm& Term : moon::detail::NutationSeries) {
        const TTurn x = PD[Term.D] * PM[Term.M] * PMp[Term.Mp] * PF[Term.F] * POm[Term.Om];
        SumPsi += x.s * (Term.S0 + 0.1 * Term.S1 * T);
        SumEps += x.c * (Term.C0 + 0.1 * Term.C1 * T);
    }
    const double Eps0 = 84381.448 + T * (-46.815 + T * (-0.00059 + T * 0.001813));
    return {SumPsi * 0.0001 / 3600, (Eps0 + SumEps * 0.0001) / 3600};
}

// moon::ToEquatorial in double.
void ToEquatorial(moon::TCelestialPosition& Position, double Longitude, double Latitude, const TNutation& N)
{
    double Lambda = std::fmod(Longitude + N.DeltaPsi, 360.0);
    if (Lambda < 0)
        Lambda += 360.0;
    const double l = Lambda * Radian, b = Latitude * Radian, e = N.Epsilon * Radian;
    const double SinL = std::sin(l), CosL = std::cos(l), SinE = std::sin(e), CosE = std::cos(e);
    Position.Longitude = Lambda;
    Position.Latitude = Latitude;
    Position.RightAscension = std::atan2(SinL * CosE - std::tan(b) * SinE, CosL) / Radian;
    Position.Declination = std::asin(std::sin(b) * CosE + std::cos(b) * SinE * SinL) / Radian;
}

// ---------------------------------------------------------------------------------
// The Sun: VSOP87D's Earth, truncated (see the header).
// ---------------------------------------------------------------------------------

// The cosine of a VSOP87 term's argument (radians, |x| below 2^40): x reduced to
// -pi..pi by whole turns (Cody and Waite: the turn split into a head of 9 bits, whose
// products are exact, and the rest), folded onto 0..pi/2, then the Taylor series to
// the power 20, whose remainder there is below 1.1e-15. Within 2e-15 of the correctly
// rounded cosine where glibc's cos is within 1 ulp, at a third of its cost; a term's
// amplitude is at most 0.034 radian, so the difference in the Sun's longitude is
// below 1e-16 radian.
double TermCosine(double x)
{
    constexpr double TurnHead = 6.28125;                    // 2 pi to 9 bits: n * TurnHead is exact
    constexpr double TurnTail = 1.9353071795864769253e-3;  // 2 pi - TurnHead
    constexpr double HalfPi = 1.57079632679489661923, PiValue = 3.14159265358979323846;
    const double n = std::nearbyint(x * (1 / (2 * PiValue)));
    double r = std::fabs((x - n * TurnHead) - n * TurnTail);  // 0..pi, cos even
    double Sign = 1;
    if (r > HalfPi) {  // cos(r) = -cos(pi - r)
        r = PiValue - r;
        Sign = -1;
    }
    const double z = r * r;
    // 1 - z/2! + z^2/4! - ... + z^10/20!, by Horner's scheme.
    double p = 1.0 / 2432902008176640000.0;
    p = p * z - 1.0 / 6402373705728000.0;
    p = p * z + 1.0 / 20922789888000.0;
    p = p * z - 1.0 / 87178291200.0;
    p = p * z + 1.0 / 479001600.0;
    p = p * z - 1.0 / 3628800.0;
    p = p * z + 1.0 / 40320.0;
    p = p * z - 1.0 / 720.0;
    p = p * z + 1.0 / 24.0;
    p = p * z - 0.5;
    p = p * z + 1.0;
    return Sign * p;
}

// The amplitude a term needs, times max(|tau|, TauFloor)^n, in the tables' unit of
// 1e-8 radian or AU: 5e-10 radian in longitude, which the Moon's elongation and so the
// phases feel, and in latitude; 3e-9 AU in the radius of the Sun's distance, 3e-8 AU in
// the radius of the aberration alone (which it moves by 1e-6").
constexpr double KeepLongitude = 0.05, KeepLatitude = 0.05, KeepRadius = 0.3, KeepAberration = 3.0;
constexpr double TauFloor = 0.1;

struct TTerm {
    double A, B, C;
};

// One coordinate's series, each sorted by decreasing |A|, so that the terms kept at a
// tau are a prefix.
struct TSeries {
    std::array<std::vector<TTerm>, vsop::VSOPPowers> Terms;
    TSeries(const vsop::TVSOPSplitSeries (&Tables)[vsop::VSOPPowers], double KeepAmplitude) : Keep(KeepAmplitude)
    {
        for (int n = 0; n < vsop::VSOPPowers; ++n) {
            std::vector<TTerm>& Out = Terms[static_cast<std::size_t>(n)];
            for (std::int32_t i = 0; i < Tables[n].Count; ++i)
                Out.push_back({Tables[n].Terms[i].A, Tables[n].Terms[i].B, Tables[n].Terms[i].C});
            std::stable_sort(Out.begin(), Out.end(),
                             [](const TTerm& a, const TTerm& b) { return std::fabs(a.A) > std::fabs(b.A); });
        }
    }
    // The coordinate at tau: radians or AU.
    double At(double Tau) const
    {
        const double Scale = std::max(std::fabs(Tau), TauFloor);
        std::array<double, vsop::VSOPPowers> Least{};
        Least[0] = Keep;
        for (std::size_t n = 1; n < Least.size(); ++n)
            Least[n] = Least[n - 1] / Scale;
        double Sum = 0;  // Horner's scheme from the highest power down
        for (int n = vsop::VSOPPowers - 1; n >= 0; --n)
            Sum = Sum * Tau + Series(n, Tau, Least[static_cast<std::size_t>(n)]);
        return Sum * 1e-8;
    }
    double Keep;
    double Series(int n, double Tau, double Least) const
    {
        double s = 0;
        for (const TTerm& Term : Terms[static_cast<std::size_t>(n)]) {
            if (std::fabs(Term.A) < Least)
                break;
            s += Term.A * TermCosine(Term.B + Term.C * Tau);
        }
        return s;
    }
};

const TSeries& EarthSeries(int Coordinate)
{
    static const TSeries L(vsop::EarthLongitudeSplit, KeepLongitude), B(vsop::EarthLatitudeSplit, KeepLatitude),
        R(vsop::EarthRadiusSplit, KeepRadius), Aberration(vsop::EarthRadiusSplit, KeepAberration);
    switch (Coordinate) {
    case 0: return L;
    case 1: return B;
    case 2: return R;
    default: return Aberration;
    }
}

// The Sun's geocentric longitude and latitude of the mean equinox of date (degrees,
// the longitude not reduced), with the FK5 corrections and the aberration, and its
// distance (AU): moon::SunPosition before the nutation.
struct TSunGeometric {
    double Longitude, Latitude, Radius;
};

TSunGeometric SunGeometric(TDateTime Date, bool Latitude)  // without it, the radius only for the aberration
{
    const double Tau = DaysSinceJ2000(Date) / 365250;
    const double T = Tau * 10;
    double L = EarthSeries(0).At(Tau);
    const double B = Latitude ? EarthSeries(1).At(Tau) : 0.0;
    const double R = EarthSeries(Latitude ? 2 : 3).At(Tau);
    // The heliocentric FK5 correction (Meeus 32.3), radians.
    const double ShiftL = 0.09033 / 3600 * Radian, ShiftLB = 0.03916 / 3600 * Radian;
    const double Lp = L + T * (-1.397 - 0.00031 * T) * Radian;
    L += -ShiftL + (std::sin(Lp) + std::cos(Lp)) * ShiftLB * std::tan(B);
    const double Bh = B + (std::cos(Lp) - std::sin(Lp)) * ShiftLB;
    // Geocentric, the FK5 correction once more (moon::SunPosition), the aberration.
    double Theta = L / Radian + 180;
    double Beta = -Bh / Radian;
    const double LambdaPrime = Theta + T * (-1.397 - 0.00031 * T);
    Theta -= 0.09033 / 3600;
    const double x = Radians(LambdaPrime);
    Beta += (std::cos(x) - std::sin(x)) * (0.03916 / 3600);
    Theta -= 20.4898 / 3600 / R;
    return {Theta, Beta, R};
}

constexpr double KilometresPerAU = 149597869.0;

}  // namespace

moon::detail::TMoonSeries MoonSeries(TDateTime Date, bool Latitude, bool Distance)
{
    const TMoonSums S = MoonSums(Date, true, Latitude, Distance);
    moon::detail::TMoonSeries Out{};
    Out.T = S.A.T;
    Out.Lp = S.A.Lp;
    Out.D = S.A.D;
    Out.M = S.A.M;
    Out.Mp = S.A.Mp;
    Out.F = S.A.F;
    Out.E = S.A.E;
    Out.A1 = S.A.A1;
    Out.A2 = S.A.A2;
    Out.A3 = S.A.A3;
    Out.SigmaL = S.SigmaL;
    Out.SigmaB = S.SigmaB;
    Out.SigmaR = S.SigmaR;
    return Out;
}

void Nutation(TDateTime Date, Extended& DeltaPsi, Extended& Epsilon)
{
    const TNutation N = NutationAt(DaysSinceJ2000(Date) / 36525);
    DeltaPsi = N.DeltaPsi;
    Epsilon = N.Epsilon;
}

void MoonPosition(TDateTime Date, moon::TCelestialPosition& Position)
{
    const TMoonSums S = MoonSums(Date, true, true, true);
    Position.Distance = S.SigmaR / 1000 + MeanDistance;
    ToEquatorial(Position, MoonMeanLongitude(S), S.SigmaB / 1000000, NutationAt(S.A.T));
}

void SunPosition(TDateTime Date, moon::TCelestialPosition& Position)
{
    const TSunGeometric Sun = SunGeometric(Date, true);
    Position.Distance = Sun.Radius * KilometresPerAU;
    ToEquatorial(Position, Sun.Longitude, Sun.Latitude, NutationAt(DaysSinceJ2000(Date) / 36525));
}

Extended MoonDistance(TDateTime Date)
{
    return MoonSums(Date, false, false, true).SigmaR / 1000 + MeanDistance;
}

Extended MoonAge(TDateTime Date)
{
    const double Elongation = MoonMeanLongitude(MoonSums(Date, true, false, false)) - SunGeometric(Date, false).Longitude;
    double r = std::fmod(Elongation, 360.0);
    if (r < 0)
        r += 360.0;
    return static_cast<Extended>(r) / 360 * moon::SynodicMonth;
}

}  // namespace search_theory
