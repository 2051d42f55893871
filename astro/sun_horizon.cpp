#include "astro/sun_horizon.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "astro/events.h"
#include "astro/moon.h"
#include "astro/root_search.h"
#include "astro/search_theory.h"
#include "astro/tolm_math.h"

namespace sun_horizon {

namespace {

using tolm_math::ArcSinDeg;
using tolm_math::ArcTan2Deg;
using tolm_math::CosDeg;
using tolm_math::Normalize360;
using tolm_math::SinDeg;

// J2000.0 (JD 2451545.0) as a TDateTime, and a Julian century in days.
constexpr Extended J2000 = 36526.5L;
constexpr Extended DaysPerCentury = 36525.0L;

// The daily nodes of the interpolation, days of TT.
constexpr Extended NodeStep = DailyStepDays;
// The samples of the altitude and its rate: every 3 hours of TT.
constexpr Extended SamplesPerDay = 8.0L;
// The sidereal time gains 360.9856 deg a day.
constexpr Extended SiderealStepPerNode = 360.98564736629L * NodeStep;
// The margin of samples on either side of a span: the brackets of every event that may
// fall in it, with the neighbours of their samples.
constexpr std::int64_t SampleMargin = 2;
// An extreme of the altitude between two samples is searched where the cubic through
// their values and rates puts it beyond a level, or within this of it, that neither
// sample is beyond: the cubic's error over 3 hours is under 0.1 deg (h^4 / 384 times the fourth derivative of the diurnal
// cosine, omega h = 0.79 rad).
constexpr Extended GrazingBound = 1.0L;  // degrees
// The roots, and the extremes, to 1 ms.
constexpr Extended RootTolerance = 0.001L / 86400.0L;
// Spans longer than this are solved in pieces, to bound the memory of the daily nodes'
// polynomials (the sparse nodes are found once for the whole span).
constexpr Extended ChunkDays = 64.0L;

// The ratio of the Moon's mass to that of the Earth and the Moon: 1 / (1 + 81.30056).
constexpr Extended MoonMassFraction = 1.0L / 82.30056L;

// The levels, in the order of TSunEventKind's dawns and of the states: -50', -6, -12, -18.
constexpr Extended Levels[4] = {SunriseAltitude, CivilTwilightAltitude, NauticalTwilightAltitude,
                                AstronomicalTwilightAltitude};
constexpr TSunEventKind Rising[4] = {TSunEventKind::Sunrise, TSunEventKind::CivilDawn, TSunEventKind::NauticalDawn,
                                     TSunEventKind::AstronomicalDawn};
constexpr TSunEventKind Setting[4] = {TSunEventKind::Sunset, TSunEventKind::CivilDusk, TSunEventKind::NauticalDusk,
                                      TSunEventKind::AstronomicalDusk};

// x rounded to the nearest integer (ties to even) by the addition of 2^63, in the
// rounding mode of the run (to nearest): no change of the x87 control word, which a
// conversion to an integer or floorl makes and which stalls the unit. |x| < 2^62.
Extended RoundNearest(Extended x)
{
    constexpr Extended Magic = 0x1p63L;
    return x >= 0 ? (x + Magic) - Magic : (x - Magic) + Magic;
}

// The floor of x, |x| < 2^62, the same way.
Extended FloorOf(Extended x)
{
    const Extended r = RoundNearest(x);
    return r > x ? r - 1 : r;
}

// An integral value as an index, through double (exact below 2^53) and SSE.
std::int64_t IndexOf(Extended Integral)
{
    return static_cast<std::int64_t>(static_cast<double>(Integral));
}

Extended Reduce180(Extended a)
{
    const Extended r = Normalize360(a);
    return r > 180 ? r - 360 : r;
}

bool SameObserver(const TObserver& a, const TObserver& b)
{
    return a.Latitude == b.Latitude && a.Longitude == b.Longitude && a.Height == b.Height;
}

// The apparent sidereal time at Greenwich at the UT of a TT instant, with the nutation
// at that instant (as horizon forms it).
Extended SiderealTime(TDateTime Dynamical, Extended DeltaPsi, Extended Epsilon)
{
    const TDateTime Universal = timescale::DynamicalToUniversal(Dynamical);
    return Normalize360(horizon::GreenwichMeanSiderealTime(Universal) + DeltaPsi * CosDeg(Epsilon));
}

// The displacement of the Earth about the Earth-Moon barycentre as it moves the Sun's
// geocentric place: the geocentric Sun is the barycentre's Sun plus the Moon's
// geocentric vector times MoonMassFraction, some 4700 km, 6.4" seen from the Sun's
// distance, with the period of the synodic month, which the nodes of SunPosition 32
// days apart could not follow. From the Moon's main periodic terms (Meeus ch. 47:
// elongation to 0.1 deg, distance to 0.3 %); the interpolation is left what this
// model and VSOP87's own terms of the Moon differ by, a few tenths of an arcsecond. Longitude and
// latitude in degrees, distance in km, for a Sun at Distance km.
struct TMonthlyTerm {
    Extended Longitude, Latitude, Distance;
};

// An angle in degrees reduced to one turn, in radians: the arguments of the monthly
// term reach 10^7 degrees at the ends of the range.
Extended Radians(Extended Degrees)
{
    return (Degrees - 360.0L * std::floor(Degrees / 360.0L)) * (tolm_math::Pi / 180.0L);
}

TMonthlyTerm MonthlyTerm(TDateTime Instant, Extended Distance)
{
    const Extended T = (static_cast<Extended>(Instant) - J2000) / DaysPerCentury;
    const moon::detail::TMeanArguments A = moon::detail::MeanArguments(T);
    // The elongation of the Moon from the Sun: the mean one, the Moon's equation of the
    // centre, evection, variation and the second term in M', less the Sun's equation.
    const Extended D = Radians(A.D), M = Radians(A.M), Mp = Radians(A.Mp), F = Radians(A.F);
    using rtl::Cos;
    using rtl::Sin;
    const Extended Elongation = Radians(A.D + 6.289L * Sin(Mp) + 1.274L * Sin(2 * D - Mp) + 0.658L * Sin(2 * D) +
                                        0.214L * Sin(2 * Mp) - 0.186L * Sin(M) - 1.915L * Sin(M) - 0.020L * Sin(2 * M));
    const Extended Latitude =
        Radians(5.128L * Sin(F) + 0.281L * Sin(Mp + F) + 0.278L * Sin(Mp - F) + 0.173L * Sin(2 * D - F));
    const Extended MoonDistance = 385000.56L - 20905.355L * Cos(Mp) - 3699.111L * Cos(2 * D - Mp) - 2955.968L * Cos(2 * D);
    const Extended Shift = MoonMassFraction * MoonDistance;  // km
    const Extended InPlane = Shift * Cos(Latitude);
    constexpr Extended Degrees = 180.0L / tolm_math::Pi;
    return {InPlane * Sin(Elongation) / Distance * Degrees, Shift * Sin(Latitude) / Distance * Degrees,
            InPlane * Cos(Elongation)};
}

// The observer's constants, computed once.
struct TPlace {
    TObserver Observer;
    Extended SinLatitude, CosLatitude;
    horizon::TGeocentricPlace Geocentric;
};

TPlace MakePlace(const TObserver& Observer)
{
    horizon::CheckObserver(Observer);
    return {Observer, SinDeg(Observer.Latitude), CosDeg(Observer.Latitude), horizon::GeocentricPlace(Observer)};
}

// The parallax in rectangular form (Meeus 40.2-40.3 exactly), then the horizontal
// coordinates (Meeus 13.5-13.6, the azimuth from the north): horizon's own arithmetic.
// The unit vector (X, Y, Z) / Length of the topocentric Sun, in the frame of the
// hour angle.
struct TVector {
    Extended X, Y, Z, H;
};

TVector SunVector(Extended RightAscension, Extended Declination, Extended Distance, Extended Sidereal,
                  const TPlace& Place)
{
    const Extended H = Sidereal + Place.Observer.Longitude - RightAscension;
    const Extended SinParallax = horizon::EarthRadius / Distance;
    const Extended CosDec = CosDeg(Declination), SinDec = SinDeg(Declination);
    return {CosDec * CosDeg(H) - Place.Geocentric.RhoCosPhi * SinParallax, CosDec * SinDeg(H),
            SinDec - Place.Geocentric.RhoSinPhi * SinParallax, H};
}

Extended AltitudeOf(const TVector& v, const TPlace& Place)
{
    // Up, and the horizontal part towards the south and the west; the length cancels.
    const Extended Up = Place.CosLatitude * v.X + Place.SinLatitude * v.Z;
    const Extended South = Place.SinLatitude * v.X - Place.CosLatitude * v.Z;
    return ArcTan2Deg(Up, std::sqrt(South * South + v.Y * v.Y));
}

TTopocentricSun TopocentricAt(Extended RightAscension, Extended Declination, Extended Distance, Extended Sidereal,
                              const TPlace& Place)
{
    const TVector v = SunVector(RightAscension, Declination, Distance, Sidereal, Place);
    const Extended Equatorial = std::sqrt(v.X * v.X + v.Y * v.Y);
    const Extended Length = std::sqrt(Equatorial * Equatorial + v.Z * v.Z);
    TTopocentricSun Sun{};
    Sun.HourAngle = ArcTan2Deg(v.Y, v.X);
    Sun.Declination = ArcTan2Deg(v.Z, Equatorial);
    Sun.RightAscension = Normalize360(RightAscension + (Reduce180(v.H) - Sun.HourAngle));
    Sun.Distance = Distance * Length;
    Sun.Altitude = AltitudeOf(v, Place);
    const Extended South = Place.SinLatitude * v.X - Place.CosLatitude * v.Z;
    Sun.Azimuth = Normalize360(ArcTan2Deg(v.Y, South) + 180.0L);
    return Sun;
}

// The Lagrange basis polynomials of the N nodes First..First + N - 1 (offsets from the
// cell's own node, x = 0 there; Meeus ch. 3) as coefficients of the powers of x:
// Basis[j][k] is that of x^k in the polynomial that is 1 at node j and 0 at the others.
template <int N, int First>
struct TLagrangeBasis {
    Extended Basis[N][N];
    constexpr TLagrangeBasis() : Basis{}
    {
        for (int j = 0; j < N; ++j) {
            Extended p[N] = {1};  // the product of (x - i) over the other nodes
            int Degree = 0;
            Extended Denominator = 1;
            for (int i = 0; i < N; ++i) {
                if (i == j)
                    continue;
                const Extended Root = First + i;
                for (int k = Degree + 1; k > 0; --k)
                    p[k] = p[k - 1] - Root * p[k];
                p[0] = -Root * p[0];
                ++Degree;
                Denominator *= static_cast<Extended>(j - i);
            }
            for (int k = 0; k < N; ++k)
                Basis[j][k] = p[k] / Denominator;
        }
    }
};
constexpr TLagrangeBasis<8, -3> SparseBasis;
constexpr TLagrangeBasis<6, -2> DailyBasis;

// The interpolating polynomial of node values y (coefficients of x^0..x^(N-1)), and its
// value by Horner's scheme.
template <int N, int First>
void Interpolant(const TLagrangeBasis<N, First>& b, const Extended (&y)[N], Extended (&a)[N])
{
    for (int k = 0; k < N; ++k) {
        a[k] = 0;
        for (int j = 0; j < N; ++j)
            a[k] += b.Basis[j][k] * y[j];
    }
}

template <int N>
Extended Horner(const Extended (&a)[N], Extended x)
{
    Extended v = a[N - 1];
    for (int k = N - 2; k >= 0; --k)
        v = v * x + a[k];
    return v;
}

// The value and the derivative (in x) of the polynomial.
template <int N>
void HornerRate(const Extended (&a)[N], Extended x, Extended& Value, Extended& Rate)
{
    Extended v = a[N - 1], d = 0;
    for (int k = N - 2; k >= 0; --k) {
        d = d * x + v;
        v = v * x + a[k];
    }
    Value = v;
    Rate = d;
}

// SunPosition at a node of the sparse grid, less what moves fast: the nutation in
// longitude and the monthly term. Longitude 0..360 plus what the term takes away.
struct TSmoothNode {
    Extended Longitude, Latitude, Distance;
};

TSmoothNode SmoothNodeAt(std::int64_t Index)
{
    const TDateTime Instant = static_cast<TDateTime>(static_cast<Extended>(Index) * VsopStepDays);
    moon::TCelestialPosition Position{};
    search_theory::SunPosition(Instant, Position);
    Extended DeltaPsi, Epsilon;
    search_theory::Nutation(Instant, DeltaPsi, Epsilon);
    const TMonthlyTerm Term = MonthlyTerm(Instant, Position.Distance);
    return {Position.Longitude - DeltaPsi - Term.Longitude, Position.Latitude - Term.Latitude,
            Position.Distance - Term.Distance};
}

// The apparent Sun and the sidereal time at a daily node.
struct TDailyNode {
    Extended RightAscension;  // -180..180
    Extended Declination;
    Extended Distance;
    Extended SiderealTime;  // 0..360
};

// The interpolated geocentric Sun.
using detail::TGeocentricSun;

// The daily nodes First..Last, from the sparse nodes around them, and the Sun between
// them.
// The sparse nodes of SunPosition that the daily nodes First..Last need: the 8 around
// each one's cell of VsopStepDays.
class TSparse {
public:
    TSparse(std::int64_t First, std::int64_t Last) : FFirst(CellOf(First) - 3)
    {
        const std::int64_t End = CellOf(Last) + 4;
        FNodes.reserve(static_cast<std::size_t>(End - FFirst + 1));
        for (std::int64_t i = FFirst; i <= End; ++i)
            FNodes.push_back(SmoothNodeAt(i));
    }

    // The cell of VsopStepDays that holds a daily node.
    static std::int64_t CellOf(std::int64_t Node)
    {
        return static_cast<std::int64_t>(std::floor(static_cast<Extended>(Node) * NodeStep / VsopStepDays));
    }

    // The first of the 8 nodes of a cell.
    const TSmoothNode* Nodes(std::int64_t Cell) const
    {
        const std::int64_t i = Cell - 3 - FFirst;
        if (i < 0 || static_cast<std::size_t>(i) + 8 > FNodes.size())
            throw rtl::EConvertError("Fehler!");
        return &FNodes[static_cast<std::size_t>(i)];
    }

private:
    std::int64_t FFirst;
    std::vector<TSmoothNode> FNodes;
};

// The daily nodes First..Last, from the sparse nodes around them, and the Sun between
// them.
class TTrack {
public:
    TTrack(const TSparse& Sparse, std::int64_t First, std::int64_t Last) : FFirst(First)
    {
        std::vector<TDailyNode> Nodes;
        Nodes.reserve(static_cast<std::size_t>(Last - First + 1));
        for (std::int64_t Node = First; Node <= Last; ++Node) {
            const std::int64_t Cell = TSparse::CellOf(Node);
            const Extended Day = static_cast<Extended>(Node) * NodeStep;
            const Extended x = (Day - static_cast<Extended>(Cell) * VsopStepDays) / VsopStepDays;
            const TSmoothNode* s = Sparse.Nodes(Cell);
            Extended Longitude[8], Latitude[8], Distance[8], Offset = 0;
            for (int j = 0; j < 8; ++j) {
                if (j > 0) {
                    const Extended d = s[j].Longitude - s[j - 1].Longitude;
                    Offset += d - 360.0L * std::nearbyint(d / 360.0L);
                }
                Longitude[j] = Offset;
                Latitude[j] = s[j].Latitude;
                Distance[j] = s[j].Distance;
            }
            Extended a[8];
            TSmoothNode Smooth{};
            Interpolant(SparseBasis, Longitude, a);
            Smooth.Longitude = s[0].Longitude + Horner(a, x);
            Interpolant(SparseBasis, Latitude, a);
            Smooth.Latitude = Horner(a, x);
            Interpolant(SparseBasis, Distance, a);
            Smooth.Distance = Horner(a, x);
            Nodes.push_back(DailyNode(static_cast<TDateTime>(Day), Smooth));
        }
        // Each cell's six nodes, the right ascension and the sidereal time unwrapped from
        // the first of them: values that depend on the cell alone.
        FCells.reserve(Nodes.size());
        for (std::size_t c = 0; c + 5 < Nodes.size(); ++c) {
            TCell Cell{};
            Cell.Ra0 = Nodes[c].RightAscension;
            Cell.Theta0 = Nodes[c].SiderealTime;
            Extended Ra[6], Theta[6], Dec[6], SinDec[6], CosDec[6], Distance[6];
            Extended RaOffset = 0, ThetaOffset = 0;
            for (std::size_t j = 0; j < 6; ++j) {
                const TDailyNode& Node = Nodes[c + j];
                if (j > 0) {
                    const Extended dRa = Node.RightAscension - Nodes[c + j - 1].RightAscension;
                    RaOffset += dRa - 360.0L * std::nearbyint(dRa / 360.0L);
                    const Extended dTheta = Node.SiderealTime - Nodes[c + j - 1].SiderealTime;
                    ThetaOffset += dTheta - 360.0L * std::nearbyint((dTheta - SiderealStepPerNode) / 360.0L);
                }
                Ra[j] = RaOffset;
                Theta[j] = ThetaOffset;
                Dec[j] = Node.Declination;
                SinDec[j] = SinDeg(Node.Declination);
                CosDec[j] = CosDeg(Node.Declination);
                Distance[j] = Node.Distance;
            }
            Interpolant(DailyBasis, Ra, Cell.Ra);
            Interpolant(DailyBasis, Theta, Cell.Theta);
            Interpolant(DailyBasis, Dec, Cell.Dec);
            Interpolant(DailyBasis, SinDec, Cell.SinDec);
            Interpolant(DailyBasis, CosDec, Cell.CosDec);
            Interpolant(DailyBasis, Distance, Cell.Distance);
            Extended Gha[6];
            for (int j = 0; j < 6; ++j)
                Gha[j] = Theta[j] - Ra[j];
            Interpolant(DailyBasis, Gha, Cell.Gha);
            FCells.push_back(Cell);
        }
    }

    // The 6-point Lagrange interpolation on the daily nodes n - 2 .. n + 3 of the day
    // n = floor(t) that holds t.
    TGeocentricSun At(Extended t) const
    {
        const Extended Cell = FloorOf(t / NodeStep);
        const Extended x = (t - Cell * NodeStep) / NodeStep;
        const TCell& c = CellOf(Cell);
        return {c.Ra0 + Horner(c.Ra, x), Horner(c.Dec, x), Horner(c.Distance, x), c.Theta0 + Horner(c.Theta, x)};
    }

    // The sine of the airless topocentric altitude of the centre at t, and the
    // geocentric hour angle (degrees, -180..180): the arithmetic of SunVector and
    // AltitudeOf on the interpolated sine and cosine of the declination, in radians, for
    // the samples and the searches.
    // The sine of the airless topocentric altitude of the centre at t and its rate
    // (per day), and the geocentric hour angle (degrees, -180..180): the arithmetic of
    // SunVector and AltitudeOf on the interpolated sine and cosine of the declination
    // and hour angle, differentiated along, for the samples and the searches.
    struct TFast {
        Extended SinAltitude, Rate, HourAngle;
    };
    TFast Fast(Extended t, const TPlace& Place) const
    {
        const Extended Cell = FloorOf(t / NodeStep);
        const Extended x = (t - Cell * NodeStep) / NodeStep;
        const TCell& c = CellOf(Cell);
        Extended Gha, dGha, Distance, dDistance, SinDec, dSinDec, CosDec, dCosDec;
        HornerRate(c.Gha, x, Gha, dGha);
        HornerRate(c.Distance, x, Distance, dDistance);
        HornerRate(c.SinDec, x, SinDec, dSinDec);
        HornerRate(c.CosDec, x, CosDec, dCosDec);
        const Extended H = ReducedHourAngle(c, Gha, Place);
        constexpr Extended Radian = tolm_math::Pi / 180;
        const Extended Radians = H * Radian, dRadians = dGha * Radian;
        const Extended SinH = rtl::Sin(Radians), CosH = rtl::Cos(Radians);
        const Extended Parallax = horizon::EarthRadius / Distance, dParallax = -Parallax * dDistance / Distance;
        const Extended X = CosDec * CosH - Place.Geocentric.RhoCosPhi * Parallax;
        const Extended Y = CosDec * SinH;
        const Extended Z = SinDec - Place.Geocentric.RhoSinPhi * Parallax;
        const Extended dX = dCosDec * CosH - CosDec * SinH * dRadians - Place.Geocentric.RhoCosPhi * dParallax;
        const Extended dY = dCosDec * SinH + CosDec * CosH * dRadians;
        const Extended dZ = dSinDec - Place.Geocentric.RhoSinPhi * dParallax;
        const Extended Up = Place.CosLatitude * X + Place.SinLatitude * Z;
        const Extended dUp = Place.CosLatitude * dX + Place.SinLatitude * dZ;
        const Extended Length = std::sqrt(X * X + Y * Y + Z * Z);
        const Extended dLength = (X * dX + Y * dY + Z * dZ) / Length;
        const Extended Sine = Up / Length;
        return {Sine, (dUp - Sine * dLength) / Length / NodeStep, H};
    }

    // The geocentric hour angle at t (degrees, -180..180) and its rate (degrees a day).
    void HourAngle(Extended t, const TPlace& Place, Extended& H, Extended& Rate) const
    {
        const Extended Cell = FloorOf(t / NodeStep);
        const Extended x = (t - Cell * NodeStep) / NodeStep;
        const TCell& c = CellOf(Cell);
        Extended Gha, dGha;
        HornerRate(c.Gha, x, Gha, dGha);
        H = ReducedHourAngle(c, Gha, Place);
        Rate = dGha / NodeStep;
    }

    // The same path to the airless altitude and the azimuth, degrees, of an event.
    void Horizontal(Extended t, const TPlace& Place, Extended& Altitude, Extended& Azimuth) const
    {
        const TVector v = FastVector(t, Place);
        const Extended Up = Place.CosLatitude * v.X + Place.SinLatitude * v.Z;
        const Extended South = Place.SinLatitude * v.X - Place.CosLatitude * v.Z;
        Altitude = ArcTan2Deg(Up, std::sqrt(South * South + v.Y * v.Y));
        Azimuth = Normalize360(ArcTan2Deg(v.Y, South) + 180.0L);
    }

private:
    // The nutation and the monthly term added back to the smooth place at a daily node,
    // the equatorial coordinates formed with the true obliquity (Meeus 13.3, 13.4, as
    // moon::ToEquatorial forms them).
    static TDailyNode DailyNode(TDateTime Instant, const TSmoothNode& Smooth)
    {
        Extended DeltaPsi, Epsilon;
        search_theory::Nutation(Instant, DeltaPsi, Epsilon);
        const TMonthlyTerm Term = MonthlyTerm(Instant, Smooth.Distance);
        const Extended Lambda = Normalize360(Smooth.Longitude + Term.Longitude + DeltaPsi);
        const Extended Beta = Smooth.Latitude + Term.Latitude;
        const Extended SinEps = SinDeg(Epsilon), CosEps = CosDeg(Epsilon);
        const Extended RightAscension =
            ArcTan2Deg(SinDeg(Lambda) * CosEps - tolm_math::TanDeg(Beta) * SinEps, CosDeg(Lambda));
        const Extended Declination = ArcSinDeg(SinDeg(Beta) * CosEps + CosDeg(Beta) * SinEps * SinDeg(Lambda));
        return {RightAscension, Declination, Smooth.Distance + Term.Distance,
                SiderealTime(Instant, DeltaPsi, Epsilon)};
    }

    struct TCell {
        Extended Ra0, Theta0;
        // The coefficients of the powers of x of the interpolating polynomials.
        Extended Ra[6], Theta[6], Dec[6], SinDec[6], CosDec[6], Distance[6];
        Extended Gha[6];  // Theta - Ra: the Greenwich hour angle less Theta0 - Ra0
    };
    // The local hour angle of the cell's polynomial value Gha, reduced to -180..180.
    static Extended ReducedHourAngle(const TCell& c, Extended Gha, const TPlace& Place)
    {
        const Extended Turns = ((c.Theta0 - c.Ra0) + Place.Observer.Longitude + Gha) / 360.0L;
        return (Turns - RoundNearest(Turns)) * 360.0L;
    }

    // The topocentric vector of SunVector, in radians, from the interpolated sine and
    // cosine of the declination and the hour angle in one polynomial; H reduced to
    // -180..180 degrees.
    TVector FastVector(Extended t, const TPlace& Place) const
    {
        const Extended Cell = FloorOf(t / NodeStep);
        const Extended x = (t - Cell * NodeStep) / NodeStep;
        const TCell& c = CellOf(Cell);
        const Extended H = ReducedHourAngle(c, Horner(c.Gha, x), Place);
        const Extended Radians = H * (tolm_math::Pi / 180);
        const Extended SinParallax = horizon::EarthRadius / Horner(c.Distance, x);
        const Extended SinDec = Horner(c.SinDec, x), CosDec = Horner(c.CosDec, x);
        return {CosDec * rtl::Cos(Radians) - Place.Geocentric.RhoCosPhi * SinParallax, CosDec * rtl::Sin(Radians),
                SinDec - Place.Geocentric.RhoSinPhi * SinParallax, H};
    }

    const TCell& CellOf(Extended Cell) const
    {
        return FCells[static_cast<std::size_t>(IndexOf(Cell) - 2 - FFirst)];
    }
    std::int64_t FFirst;
    std::vector<TCell> FCells;
};

// The daily nodes of a track that covers the instants First..Last.
std::int64_t FirstNode(Extended First)
{
    return static_cast<std::int64_t>(std::floor(First / NodeStep)) - 2;
}
std::int64_t LastNode(Extended Last)
{
    return static_cast<std::int64_t>(std::floor(Last / NodeStep)) + 3;
}

// The samples of a piece [From, To) of a span: its own and SampleMargin on either side.
std::int64_t FirstSample(TDateTime From)
{
    return static_cast<std::int64_t>(std::floor(From * SamplesPerDay)) - SampleMargin;
}
std::int64_t LastSample(TDateTime To)
{
    return static_cast<std::int64_t>(std::ceil(To * SamplesPerDay)) + SampleMargin;
}
Extended TimeOfSample(std::int64_t k)
{
    return static_cast<Extended>(k) / SamplesPerDay;
}

class TSky {
public:
    TSky(const TTrack& Track, const TPlace& Place) : FTrack(Track), FPlace(Place) {}

    TTrack::TFast Sample(Extended t) const { return FTrack.Fast(t, FPlace); }
    void HourAngle(Extended t, Extended& H, Extended& Rate) const { FTrack.HourAngle(t, FPlace, H, Rate); }
    void Horizontal(Extended t, Extended& Altitude, Extended& Azimuth) const
    {
        FTrack.Horizontal(t, FPlace, Altitude, Azimuth);
    }

private:
    const TTrack& FTrack;
    const TPlace& FPlace;
};

// The root of f in [a, b], f(a) <= 0 < f(b) or f(a) > 0 >= f(b), to RootTolerance, the
// bracket's width or the last step, whichever is reached first (root_search::Illinois).
template <typename F>
Extended SolveRoot(const F& f, Extended a, Extended fa, Extended b, Extended fb)
{
    return root_search::Illinois(f, a, fa, b, fb, RootTolerance, true);
}

// A point of a function with its rate: an instant (days), the value, the rate per day.
struct TPoint {
    Extended t, f, Rate;
};

// The root of a smooth f in [a, b] with a.f <= 0 < b.f or a.f > 0 >= b.f, f giving the
// value and the rate at an instant: the root of the cubic through the two points and
// their rates (Hermite) first, then Newton's method on f itself until it has converged
// to RootTolerance (mostly two evaluations), each step kept inside the bracket the
// values leave (a larger step that leaves it goes to its middle).
template <typename F>
Extended SolveSmooth(const F& f, TPoint a, TPoint b)
{
    const Extended h = b.t - a.t;
    // The Hermite cubic in u = (t - a.t) / h, its root by Newton from the chord's.
    const Extended p0 = a.f, p1 = h * a.Rate, q0 = b.f, q1 = h * b.Rate;
    const Extended c2 = 3 * (q0 - p0) - 2 * p1 - q1, c3 = 2 * (p0 - q0) + p1 + q1;
    Extended u = p0 / (p0 - q0);
    for (int i = 0; i < 4; ++i) {
        const Extended Value = ((c3 * u + c2) * u + p1) * u + p0, Slope = (3 * c3 * u + 2 * c2) * u + p1;
        if (!(Slope != 0))
            break;
        const Extended Next = u - Value / Slope;
        if (!(Next > 0 && Next < 1))
            break;
        u = Next;
    }
    Extended t = a.t + u * h, Step = h;
    for (int Iteration = 0; Iteration < 60; ++Iteration) {
        const TPoint p = f(t);
        if ((p.f > 0) == (a.f > 0))
            a = p;
        else
            b = p;
        Extended Next = p.Rate != 0 ? t - p.f / p.Rate : (a.t + b.t) / 2;
        // Converged: a step below the tolerance that is under a quarter of the one
        // before leaves an error of about step^3 / before^2, a sixteenth of it.
        const Extended NewStep = std::fabs(Next - t);
        if (NewStep < RootTolerance / 8 || (NewStep < RootTolerance && 4 * NewStep < Step) ||
            b.t - a.t < RootTolerance)
            return Next;
        Step = NewStep;
        if (!(Next > a.t && Next < b.t))
            Next = (a.t + b.t) / 2;
        t = Next;
    }
    return t;
}

// The extreme value of the Hermite cubic through two points whose rates differ in
// sign: the interpolated minimum where the function falls and then rises, the maximum
// where it rises and then falls, over the endpoints and the roots of the cubic's
// derivative between them.
Extended HermiteExtreme(const TPoint& a, const TPoint& b)
{
    const Extended h = b.t - a.t;
    const Extended p0 = a.f, p1 = h * a.Rate, q0 = b.f, q1 = h * b.Rate;
    const Extended c2 = 3 * (q0 - p0) - 2 * p1 - q1, c3 = 2 * (p0 - q0) + p1 + q1;
    const bool Minimum = a.Rate < 0;
    Extended Best = Minimum ? std::min(p0, q0) : std::max(p0, q0);
    const auto Consider = [&](Extended u) {
        if (!(u > 0 && u < 1))
            return;
        const Extended v = ((c3 * u + c2) * u + p1) * u + p0;
        Best = Minimum ? std::min(Best, v) : std::max(Best, v);
    };
    // The roots of the derivative 3 c3 u^2 + 2 c2 u + p1.
    if (c3 == 0) {
        if (c2 != 0)
            Consider(-p1 / (2 * c2));
    } else {
        const Extended Discriminant = c2 * c2 - 3 * c3 * p1;
        if (Discriminant >= 0) {
            const Extended Root = std::sqrt(Discriminant);
            Consider((-c2 + Root) / (3 * c3));
            Consider((-c2 - Root) / (3 * c3));
        }
    }
    return Best;
}

TSunEvent MakeEvent(TSunEventKind Kind, Extended t, const TSky& Sky)
{
    TSunEvent Event{Kind, static_cast<TDateTime>(t), 0, 0};
    Sky.Horizontal(t, Event.Altitude, Event.Azimuth);
    return Event;
}

// The state once the altitude is above the levels whose flags are set.
TSunState StateOfFlags(const bool (&Above)[4])
{
    for (int l = 0; l < 4; ++l)
        if (Above[l])
            return static_cast<TSunState>(l);
    return TSunState::Night;
}

// SunSky on one piece: appends the events with From <= Instant < To to Events and
// returns the state at From.
TSunState SolvePiece(TDateTime From, TDateTime To, const TPlace& Place, const TSparse& Sparse,
                     std::vector<TSunEvent>& Events)
{
    const std::int64_t K0 = FirstSample(From), K1 = LastSample(To);
    const auto TimeOf = TimeOfSample;
    const TTrack Track(Sparse, FirstNode(TimeOf(K0)), LastNode(TimeOf(K1)));
    const TSky Sun(Track, Place);

    // The samples one after the other; between two of them the points between which
    // the altitude is monotonic, or stays far from every level: the samples, and the
    // extreme near a level (the root of the rate) where the rate changes sign. The
    // sine of the altitude, which rises and falls with it.
    // Whether an extreme between two points may cross a level that neither point is
    // beyond: a level between the nearer point and the cubic's extreme, widened by
    // GrazingBound.
    const auto Degrees = [](Extended Sine) { return ArcSinDeg(std::clamp<Extended>(Sine, -1.0L, 1.0L)); };
    const auto MayCross = [&](const TPoint& p, const TPoint& q) {
        const Extended Extreme = Degrees(HermiteExtreme(p, q));
        const bool Minimum = p.Rate < 0;
        const Extended Nearer = Degrees(Minimum ? std::min(p.f, q.f) : std::max(p.f, q.f));
        return std::any_of(std::begin(Levels), std::end(Levels), [&](Extended Level) {
            return Minimum ? Level < Nearer && Level > Extreme - GrazingBound
                           : Level > Nearer && Level < Extreme + GrazingBound;
        });
    };
    const auto RateAt = [&](Extended t) { return Sun.Sample(t).Rate; };
    Extended SinLevels[4];
    for (int l = 0; l < 4; ++l)
        SinLevels[l] = SinDeg(Levels[l]);
    std::vector<TSunEvent> Found;
    Found.reserve(static_cast<std::size_t>(static_cast<Extended>(K1 - K0) / SamplesPerDay * 10) + 16);
    bool Above[4];
    // The events of one level between two points.
    const auto Cross = [&](const TPoint& p, const TPoint& q) {
        for (int l = 0; l < 4; ++l) {
            const Extended Level = SinLevels[l];
            const TPoint a{p.t, p.f - Level, p.Rate}, b{q.t, q.f - Level, q.Rate};
            if ((a.f > 0) == (b.f > 0))
                continue;
            const bool Rise = b.f > 0;
            const auto f = [&](Extended t) {
                const TTrack::TFast s = Sun.Sample(t);
                return TPoint{t, s.SinAltitude - Level, s.Rate};
            };
            const TSunEvent Event = MakeEvent(Rise ? Rising[l] : Setting[l], SolveSmooth(f, a, b), Sun);
            if (Event.Instant < From)
                Above[l] = Rise;
            else if (Event.Instant < To)
                Found.push_back(Event);
        }
    };
    const auto HourAngle = [&](Extended t) {
        TPoint p{t, 0, 0};
        Sun.HourAngle(t, p.f, p.Rate);
        return p;
    };
    TTrack::TFast a = Sun.Sample(TimeOf(K0));
    for (int l = 0; l < 4; ++l)
        Above[l] = a.SinAltitude - SinLevels[l] > 0;
    for (std::int64_t k = K0; k < K1; ++k) {
        const Extended ta = TimeOf(k), tb = TimeOf(k + 1);
        const TTrack::TFast b = Sun.Sample(tb);
        const TPoint p{ta, a.SinAltitude, a.Rate}, q{tb, b.SinAltitude, b.Rate};
        if ((a.Rate > 0) != (b.Rate > 0) && MayCross(p, q)) {
            const Extended te = SolveRoot(RateAt, ta, a.Rate, tb, b.Rate);
            const TTrack::TFast e = Sun.Sample(te);
            const TPoint m{te, e.SinAltitude, e.Rate};
            Cross(p, m);
            Cross(m, q);
        } else {
            Cross(p, q);
        }
        // The upper transit: the hour angle from <= 0 to > 0.
        if (a.HourAngle <= 0 && b.HourAngle > 0 && b.HourAngle - a.HourAngle < 180) {
            const Extended t = SolveSmooth(HourAngle, HourAngle(ta), HourAngle(tb));
            const TSunEvent Event = MakeEvent(TSunEventKind::Noon, t, Sun);
            if (Event.Instant >= From && Event.Instant < To)
                Found.push_back(Event);
        }
        a = b;
    }
    std::stable_sort(Found.begin(), Found.end(),
                     [](const TSunEvent& a, const TSunEvent& b) { return a.Instant < b.Instant; });
    Events.insert(Events.end(), Found.begin(), Found.end());
    return StateOfFlags(Above);
}


bool Has(const std::vector<TSunEvent>& Events, TSunEventKind Kind)
{
    return std::any_of(Events.begin(), Events.end(), [Kind](const TSunEvent& e) { return e.Kind == Kind; });
}

TDateTime NoonOf(const timescale::TDaySpan& Span, const TObserver& Observer)
{
    for (const TSunEvent& e : SunSky(Span.Begin, Span.End, Observer).Events)
        if (e.Kind == TSunEventKind::Noon)
            return e.Instant;
    return static_cast<TDateTime>((static_cast<Extended>(Span.Begin) + Span.End) / 2);
}

}  // namespace

TSunState StateAfter(TSunState Before, TSunEventKind Kind)
{
    switch (Kind) {
    case TSunEventKind::AstronomicalDawn: return TSunState::AstronomicalTwilight;
    case TSunEventKind::NauticalDawn: return TSunState::NauticalTwilight;
    case TSunEventKind::CivilDawn: return TSunState::CivilTwilight;
    case TSunEventKind::Sunrise: return TSunState::Day;
    case TSunEventKind::Noon: return Before;
    case TSunEventKind::Sunset: return TSunState::CivilTwilight;
    case TSunEventKind::CivilDusk: return TSunState::NauticalTwilight;
    case TSunEventKind::NauticalDusk: return TSunState::AstronomicalTwilight;
    case TSunEventKind::AstronomicalDusk: return TSunState::Night;
    }
    return Before;
}

TTopocentricSun SunTopocentric(TDateTime Instant, const TObserver& Observer)
{
    const TPlace Place = MakePlace(Observer);
    const TGeocentricSun g = detail::DirectSun(Instant);
    return TopocentricAt(g.RightAscension, g.Declination, g.Distance, g.SiderealTime, Place);
}

std::string_view SunEventKey(TSunEventKind Kind)
{
    switch (Kind) {
    case TSunEventKind::AstronomicalDawn: return "astronomical-dawn";
    case TSunEventKind::NauticalDawn: return "nautical-dawn";
    case TSunEventKind::CivilDawn: return "civil-dawn";
    case TSunEventKind::Sunrise: return "sunrise";
    case TSunEventKind::Noon: return "noon";
    case TSunEventKind::Sunset: return "sunset";
    case TSunEventKind::CivilDusk: return "civil-dusk";
    case TSunEventKind::NauticalDusk: return "nautical-dusk";
    case TSunEventKind::AstronomicalDusk: return "astronomical-dusk";
    }
    return "";
}

std::string_view SunEventName(TSunEventKind Kind)
{
    switch (Kind) {
    case TSunEventKind::AstronomicalDawn: return "Начало астрономических сумерек";
    case TSunEventKind::NauticalDawn: return "Начало навигационных сумерек";
    case TSunEventKind::CivilDawn: return "Начало гражданских сумерек";
    case TSunEventKind::Sunrise: return "Восход Солнца";
    case TSunEventKind::Noon: return "Истинный полдень";
    case TSunEventKind::Sunset: return "Заход Солнца";
    case TSunEventKind::CivilDusk: return "Конец гражданских сумерек";
    case TSunEventKind::NauticalDusk: return "Конец навигационных сумерек";
    case TSunEventKind::AstronomicalDusk: return "Конец астрономических сумерек";
    }
    return "";
}

Extended EventAltitude(TSunEventKind Kind)
{
    for (int l = 0; l < 4; ++l)
        if (Kind == Rising[l] || Kind == Setting[l])
            return Levels[l];
    throw rtl::EConvertError("Fehler!");
}

std::string_view SunStateKey(TSunState State)
{
    switch (State) {
    case TSunState::Day: return "day";
    case TSunState::CivilTwilight: return "civil-twilight";
    case TSunState::NauticalTwilight: return "nautical-twilight";
    case TSunState::AstronomicalTwilight: return "astronomical-twilight";
    case TSunState::Night: return "night";
    }
    return "";
}

TSunState StateOfAltitude(Extended Altitude)
{
    bool Above[4];
    for (int l = 0; l < 4; ++l)
        Above[l] = Altitude >= Levels[l];
    return StateOfFlags(Above);
}

TSunSky SunSky(TDateTime From, TDateTime To, const TObserver& Observer)
{
    events::CheckSpan(From, To);
    const TPlace Place = MakePlace(Observer);
    TSunSky Sky{Observer, From, To, TSunState::Night, {}};
    // The sparse nodes for the whole span, the daily nodes and samples piece by piece.
    const TSparse Sparse(FirstNode(TimeOfSample(FirstSample(From))), LastNode(TimeOfSample(LastSample(To))));
    // Room for nine events a day up to about a year; longer spans grow as they go.
    Sky.Events.reserve(static_cast<std::size_t>(std::min<Extended>(To - From, 400) * 10) + 16);
    TDateTime Begin = From;
    do {
        const TDateTime End = static_cast<TDateTime>(std::min<Extended>(To, Begin + ChunkDays));
        const TSunState State = SolvePiece(Begin, End, Place, Sparse, Sky.Events);
        if (Begin == From)
            Sky.StateAtFrom = State;
        Begin = End;
    } while (Begin < To);
    return Sky;
}

TSunState SunStateAt(TDateTime Instant, const TObserver& Observer)
{
    // The span of the one instant, with an event at the instant itself.
    const TDateTime Next = Instant < events::LastInstant ? std::nextafter(Instant, events::LastInstant) : Instant;
    const TSunSky Sky = SunSky(Instant, Next, Observer);
    TSunState State = Sky.StateAtFrom;
    for (const TSunEvent& Event : Sky.Events)
        State = StateAfter(State, Event.Kind);
    return State;
}

TSunDay SunDay(const timescale::TDaySpan& Span, const TObserver& Observer)
{
    return SunDay(Span, SunSky(Span.Begin, Span.End, Observer));
}

TSunDay SunDay(const timescale::TDaySpan& Span, const TSunSky& Sky)
{
    if (!(Sky.From <= Span.Begin && Span.Begin <= Span.End && Span.End <= Sky.To))
        throw rtl::EConvertError("Fehler!");
    TSunDay Day{Sky.StateAtFrom, false, false, false, false, {}};
    for (const TSunEvent& Event : Sky.Events) {
        if (Event.Instant < Span.Begin)
            Day.StateAtBegin = StateAfter(Day.StateAtBegin, Event.Kind);
        else if (Event.Instant < Span.End)
            Day.Events.push_back(Event);
    }
    const TSunState s = Day.StateAtBegin;
    Day.PolarDay = s == TSunState::Day && !Has(Day.Events, TSunEventKind::Sunset);
    Day.PolarNight = s != TSunState::Day && !Has(Day.Events, TSunEventKind::Sunrise);
    Day.NoNauticalNight = s != TSunState::AstronomicalTwilight && s != TSunState::Night &&
                          !Has(Day.Events, TSunEventKind::NauticalDusk);
    Day.NoAstronomicalNight = s != TSunState::Night && !Has(Day.Events, TSunEventKind::AstronomicalDusk);
    return Day;
}

TNight NightAfter(const timescale::TDaySpan& Evening, const timescale::TDaySpan& Morning, const TObserver& Observer)
{
    events::CheckSpan(Evening.Begin, Evening.End);
    events::CheckSpan(Morning.Begin, Morning.End);
    if (Evening.End != Morning.Begin)
        throw rtl::EConvertError("Fehler!");
    return {NoonOf(Evening, Observer), NoonOf(Morning, Observer)};
}

TMoonOver MoonOver(TDateTime From, TDateTime To, const TObserver& Observer)
{
    return {Observer, From, To, horizon::MoonSky(From, To, Observer)};
}

std::vector<TDarkInterval> DarkSky(TDateTime From, TDateTime To, const TObserver& Observer)
{
    return DarkSky(From, To, SunSky(From, To, Observer), MoonOver(From, To, Observer));
}

std::vector<TDarkInterval> DarkSky(TDateTime From, TDateTime To, const TObserver& Observer, const TMoonOver& Moon)
{
    return DarkSky(From, To, SunSky(From, To, Observer), Moon);
}

std::vector<TDarkInterval> DarkSky(TDateTime From, TDateTime To, const TSunSky& Sun, const TMoonOver& Moon,
                                   bool WithMoonFraction)
{
    events::CheckSpan(From, To);
    if (!(Sun.From <= From && To <= Sun.To && Moon.From <= From && To <= Moon.To &&
          SameObserver(Sun.Observer, Moon.Observer)))
        throw rtl::EConvertError("Fehler!");
    // The states at From, then the instants in [From, To) where one of them changes.
    TSunState SunState = Sun.StateAtFrom;
    // The changes: the Sun's night beginning or ending, the Moon rising or setting.
    enum class TChange { Dusk, Dawn, Moonrise, Moonset };
    std::vector<std::pair<TDateTime, TChange>> Changes;
    for (const TSunEvent& e : Sun.Events) {
        if (e.Instant < From)
            SunState = StateAfter(SunState, e.Kind);
        else if (e.Instant < To && e.Kind == TSunEventKind::AstronomicalDusk)
            Changes.push_back({e.Instant, TChange::Dusk});
        else if (e.Instant < To && e.Kind == TSunEventKind::AstronomicalDawn)
            Changes.push_back({e.Instant, TChange::Dawn});
    }
    bool MoonUp = Moon.Sky.UpAtFrom;
    for (const horizon::THorizonEvent& e : Moon.Sky.Events) {
        if (e.Kind == horizon::THorizonEventKind::Transit)
            continue;
        const bool Rise = e.Kind == horizon::THorizonEventKind::Moonrise;
        if (e.Instant < From)
            MoonUp = Rise;
        else if (e.Instant < To)
            Changes.push_back({e.Instant, Rise ? TChange::Moonrise : TChange::Moonset});
    }
    std::stable_sort(Changes.begin(), Changes.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    bool Dark = SunState == TSunState::Night;
    std::vector<TDarkInterval> Intervals;
    TDateTime Begin = From;
    const auto Close = [&](TDateTime End) {
        if (Dark && Begin < End) {
            const TDateTime Middle = static_cast<TDateTime>((static_cast<Extended>(Begin) + End) / 2);
            Intervals.push_back({Begin, End, MoonUp, WithMoonFraction ? events::Illumination(Middle).Fraction : -1.0L});
        }
        Begin = End;
    };
    for (const auto& [Instant, Change] : Changes) {
        Close(Instant);
        switch (Change) {
        case TChange::Dusk: Dark = true; break;
        case TChange::Dawn: Dark = false; break;
        case TChange::Moonrise: MoonUp = true; break;
        case TChange::Moonset: MoonUp = false; break;
        }
    }
    Close(To);
    return Intervals;
}

namespace detail {

TGeocentricSun InterpolatedSun(TDateTime Instant)
{
    events::CheckSpan(Instant, Instant);
    const TSparse Sparse(FirstNode(Instant), LastNode(Instant));
    const TTrack Track(Sparse, FirstNode(Instant), LastNode(Instant));
    return Track.At(Instant);
}

TGeocentricSun DirectSun(TDateTime Instant)
{
    moon::TCelestialPosition Position{};
    search_theory::SunPosition(Instant, Position);
    Extended DeltaPsi, Epsilon;
    search_theory::Nutation(Instant, DeltaPsi, Epsilon);
    return {Position.RightAscension, Position.Declination, Position.Distance,
            SiderealTime(Instant, DeltaPsi, Epsilon)};
}

}  // namespace detail

}  // namespace sun_horizon
