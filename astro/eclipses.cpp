#include "astro/eclipses.h"

#include <algorithm>
#include <cmath>

#include "astro/golden_section.h"
#include "astro/moon.h"
#include "astro/search_theory.h"
#include "astro/timescale.h"
#include "astro/tolm_math.h"

namespace eclipses {

namespace {

constexpr Extended Pi = tolm_math::Pi;
constexpr Extended DegreesPerRadian = 180.0L / Pi;

constexpr Extended EarthRadius = 6378.137L;                   // equatorial, km (IERS)
constexpr Extended Flattening = 1.0L / 298.257L;               // of the Earth (IERS)
constexpr Extended AstronomicalUnit = 149597870.7L;            // km
constexpr Extended SunSemidiameterAtUnit = 959.63L / 3600.0L;  // degrees (Auwers)
constexpr Extended MoonRadiusOuter = 0.2725076L;               // Earth radii: the outer contacts
constexpr Extended MoonRadiusInner = 0.2722810L;               // Earth radii: the inner contacts
// Danjon's rule: the Earth's radius enlarged by 1/85 for its atmosphere, reduced by 1/594
// for its flattening, as the factor of the Moon's parallax in the radii of the shadow.
constexpr Extended DanjonFactor = (1.0L + 1.0L / 85.0L) * (1.0L - 1.0L / 594.0L);

// The samples of the positions span the phase +- this, days: a lunar eclipse lasts at
// most some 6.4 hours from P1 to P4, a solar eclipse some 3.5 hours at any one place
// within some 6.5 hours over the whole Earth, and the greatest eclipse falls within
// half an hour of its phase.
constexpr Extended Window = 0.3L;
// The greatest eclipse is sought within this of the phase, days.
constexpr Extended GreatestSearch = 0.1L;
// Instants are solved to this, days (0.01 s).
constexpr Extended TimeTolerance = 0.01L / 86400.0L;

// The largest the Sun's semidiameter and parallax ever are (at perihelion), degrees.
constexpr Extended SunSemidiameterMax = 0.2717L;
constexpr Extended SunParallaxMax = 0.0025L;
// The Moon's relative path to the Sun or the shadow makes less than this angle with
// the ecliptic, so that the least distance of the centres is at least the Moon's
// latitude at the syzygy times its cosine; and a margin for the path's curvature, degrees.
constexpr Extended RelativePathInclination = 6.5L;
constexpr Extended RejectionMargin = 0.05L;

struct TVector {
    Extended x, y, z;
};

TVector operator+(const TVector& a, const TVector& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

TVector operator-(const TVector& a, const TVector& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

TVector operator*(Extended s, const TVector& a)
{
    return {s * a.x, s * a.y, s * a.z};
}

Extended Dot(const TVector& a, const TVector& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

TVector Cross(const TVector& a, const TVector& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Extended Norm(const TVector& a)
{
    return std::sqrt(Dot(a, a));
}

Extended Degrees(Extended Radians)
{
    return Radians * DegreesPerRadian;
}

// The arc sine of a ratio that is a sine by construction, rounding kept inside -1..1.
Extended SafeArcSine(Extended x)
{
    return std::asin(std::clamp(x, -1.0L, 1.0L));
}

Extended SunRadius()
{
    static const Extended Radius = AstronomicalUnit * std::sin(SunSemidiameterAtUnit / DegreesPerRadian);
    return Radius;
}

// The geocentric equatorial rectangular coordinates of date of a finished position, km.
TVector Rectangular(const moon::TCelestialPosition& Position)
{
    const Extended CosDec = tolm_math::CosDeg(Position.Declination);
    return {Position.Distance * CosDec * tolm_math::CosDeg(Position.RightAscension),
            Position.Distance * CosDec * tolm_math::SinDeg(Position.RightAscension),
            Position.Distance * tolm_math::SinDeg(Position.Declination)};
}

// A vector function of time on Centre +- Half as a Chebyshev series of N terms, fitted
// at the N Chebyshev nodes (the interpolating polynomial of degree N - 1).
template <int N>
class TChebyshev {
public:
    template <typename F>
    void Fit(Extended Centre, Extended Half, F Sample)
    {
        FCentre = Centre;
        FHalf = Half;
        TVector Values[N];
        for (int i = 0; i < N; ++i)
            Values[i] = Sample(static_cast<TDateTime>(Centre + Half * std::cos(Pi * (i + 0.5L) / N)));
        for (int j = 0; j < N; ++j) {
            TVector c{0, 0, 0};
            for (int i = 0; i < N; ++i)
                c = c + std::cos(Pi * j * (i + 0.5L) / N) * Values[i];
            FCoefficients[j] = (2.0L / N) * c;
        }
    }

    // Clenshaw's recurrence.
    TVector At(Extended t) const
    {
        const Extended x = (t - FCentre) / FHalf;
        TVector b1{0, 0, 0}, b2{0, 0, 0};
        for (int j = N - 1; j >= 1; --j) {
            const TVector b0 = FCoefficients[j] + (2 * x) * b1 - b2;
            b2 = b1;
            b1 = b0;
        }
        return 0.5L * FCoefficients[0] + x * b1 - b2;
    }

private:
    Extended FCentre = 0, FHalf = 1;
    TVector FCoefficients[N] = {};
};

// The Sun and the Moon around a syzygy: the geocentric vectors of date, km. Three
// samples of the Sun (its curvature over 0.6 days is below 2 km) and six of the Moon
// (below a metre).
struct TSky {
    TChebyshev<3> Sun;
    TChebyshev<6> Moon;
    Extended From, To;

    explicit TSky(TDateTime Phase) : From(Phase - Window), To(Phase + Window)
    {
        Sun.Fit(Phase, Window, [](TDateTime t) {
            moon::TCelestialPosition P{};
            search_theory::SunPosition(t, P);
            return Rectangular(P);
        });
        Moon.Fit(Phase, Window, [](TDateTime t) {
            moon::TCelestialPosition P{};
            search_theory::MoonPosition(t, P);
            return Rectangular(P);
        });
    }
};

// The minimum of a unimodal f on a..b by golden sections, to TimeTolerance.
template <typename F>
Extended Minimize(F f, Extended a, Extended b)
{
    return golden_section::Minimum(f, a, b, TimeTolerance);
}

// The root of f between a and b, where f(a) and f(b) have opposite signs (or one is
// zero), by Brent's method, to TimeTolerance.
template <typename F>
Extended Root(F f, Extended a, Extended b)
{
    Extended fa = f(a), fb = f(b);
    if (fa == 0)
        return a;
    if (fb == 0)
        return b;
    Extended c = a, fc = fa, d = b - a, e = d;
    for (int Iteration = 0; Iteration < 100; ++Iteration) {
        if ((fb > 0) == (fc > 0)) {
            c = a;
            fc = fa;
            d = e = b - a;
        }
        if (std::fabs(fc) < std::fabs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        const Extended Tolerance = TimeTolerance / 2;
        const Extended m = (c - b) / 2;
        if (std::fabs(m) <= Tolerance || fb == 0)
            return b;
        if (std::fabs(e) >= Tolerance && std::fabs(fa) > std::fabs(fb)) {
            Extended p, q, s = fb / fa;
            if (a == c) {
                p = 2 * m * s;
                q = 1 - s;
            } else {
                const Extended r = fb / fc;
                q = fa / fc;
                p = s * (2 * m * q * (q - r) - (b - a) * (r - 1));
                q = (q - 1) * (r - 1) * (s - 1);
            }
            if (p > 0)
                q = -q;
            else
                p = -p;
            if (2 * p < std::min(3 * m * q - std::fabs(Tolerance * q), std::fabs(e * q))) {
                e = d;
                d = p / q;
            } else {
                d = m;
                e = m;
            }
        } else {
            d = m;
            e = m;
        }
        a = b;
        fa = fb;
        b += std::fabs(d) > Tolerance ? d : (m > 0 ? Tolerance : -Tolerance);
        fb = f(b);
    }
    return b;
}

// The root of f between a and b if their signs differ.
template <typename F>
std::optional<TDateTime> Crossing(F f, Extended a, Extended b)
{
    if ((f(a) > 0) == (f(b) > 0))
        return std::nullopt;
    return static_cast<TDateTime>(Root(f, a, b));
}

// ---------------------------------------------------------------------------------
// Lunar eclipses.
// ---------------------------------------------------------------------------------

// The Moon against the Earth's shadow at an instant, radians.
struct TShadow {
    Extended Separation;        // of the Moon's centre from the shadow's axis
    Extended MoonSemidiameter;  // s_M
    Extended Penumbra, Umbra;   // rho_p, rho_u
    Extended North;             // +1 when the Moon is north of the axis, -1 south
    Extended MoonDistance;      // km
};

TShadow ShadowAt(const TSky& Sky, Extended t)
{
    const TVector S = Sky.Sun.At(t), M = Sky.Moon.At(t);
    const Extended rS = Norm(S), rM = Norm(M);
    // The antisolar point and the Moon as unit vectors: their angle is twice the arc
    // sine of half the length of the Moon's vector plus the Sun's.
    const TVector u = (1 / rM) * M + (1 / rS) * S;
    TShadow Shadow{};
    Shadow.Separation = 2 * SafeArcSine(Norm(u) / 2);
    const Extended PiM = SafeArcSine(EarthRadius / rM), PiS = SafeArcSine(EarthRadius / rS);
    const Extended sS = SafeArcSine(SunRadius() / rS);
    Shadow.MoonSemidiameter = SafeArcSine(MoonRadiusOuter * EarthRadius / rM);
    Shadow.Penumbra = DanjonFactor * PiM + PiS + sS;
    Shadow.Umbra = DanjonFactor * PiM + PiS - sS;
    Shadow.North = u.z >= 0 ? 1 : -1;
    Shadow.MoonDistance = rM;
    return Shadow;
}

std::optional<TEclipse> SolveLunar(const TSky& Sky, const events::TMoonEvent& Phase)
{
    const auto Separation = [&](Extended t) { return ShadowAt(Sky, t).Separation; };
    const Extended Greatest = Minimize(Separation, Phase.Instant - GreatestSearch, Phase.Instant + GreatestSearch);
    const TShadow At = ShadowAt(Sky, Greatest);
    const Extended sM = At.MoonSemidiameter;
    const Extended Penumbral = (At.Penumbra + sM - At.Separation) / (2 * sM);
    if (!(Penumbral > 0))
        return std::nullopt;
    TEclipse Eclipse{};
    Eclipse.Kind = TEclipseKind::Lunar;
    Eclipse.Lunation = Phase.Number;
    Eclipse.Phase = Phase.Instant;
    Eclipse.Greatest = static_cast<TDateTime>(Greatest);
    Eclipse.PenumbralMagnitude = Penumbral;
    Eclipse.Magnitude = (At.Umbra + sM - At.Separation) / (2 * sM);
    Eclipse.Gamma = At.North * At.MoonDistance * std::sin(At.Separation) / EarthRadius;
    Eclipse.Type = Eclipse.Magnitude >= 1   ? TEclipseType::Total
                   : Eclipse.Magnitude > 0 ? TEclipseType::Partial
                                           : TEclipseType::Penumbral;
    // The contacts: the separation equal to rho_p + s_M (P1, P4), rho_u + s_M (U1, U4)
    // and rho_u - s_M (U2, U3), one on each side of the greatest eclipse.
    const Extended Before = std::max(Sky.From, Greatest - (Window - GreatestSearch));
    const Extended After = std::min(Sky.To, Greatest + (Window - GreatestSearch));
    const auto Contacts = [&](auto Limit, std::optional<TDateTime>& First, std::optional<TDateTime>& Last) {
        const auto f = [&](Extended t) {
            const TShadow s = ShadowAt(Sky, t);
            return s.Separation - Limit(s);
        };
        First = Crossing(f, Before, Greatest);
        Last = Crossing(f, Greatest, After);
    };
    Contacts([](const TShadow& s) { return s.Penumbra + s.MoonSemidiameter; }, Eclipse.P1, Eclipse.P4);
    if (Eclipse.Type != TEclipseType::Penumbral)
        Contacts([](const TShadow& s) { return s.Umbra + s.MoonSemidiameter; }, Eclipse.U1, Eclipse.U4);
    if (Eclipse.Type == TEclipseType::Total)
        Contacts([](const TShadow& s) { return s.Umbra - s.MoonSemidiameter; }, Eclipse.U2, Eclipse.U3);
    return Eclipse;
}

// ---------------------------------------------------------------------------------
// Solar eclipses: the Besselian elements (Explanatory Supplement, ch. 8).
// ---------------------------------------------------------------------------------

// e'^2 = 1 / (1 - f)^2 - 1, the second eccentricity of the Earth squared.
constexpr Extended SecondEccentricity2 = 1.0L / ((1.0L - Flattening) * (1.0L - Flattening)) - 1.0L;

struct TBessel {
    // The Moon's coordinates on the fundamental plane (x east, y north) and along the
    // shadow's axis (z, toward the Sun), equatorial Earth radii.
    Extended x, y, z;
    // The radii of the penumbra and the umbra on the fundamental plane (l2 < 0 where
    // the umbra reaches it), Earth radii; the tangents of their cones' half-angles.
    Extended l1, l2, TanF1, TanF2;
    Extended SinD, CosD;  // the declination d of the axis
};

TBessel BesselAt(const TSky& Sky, Extended t)
{
    const TVector S = Sky.Sun.At(t), M = Sky.Moon.At(t);
    const TVector G = S - M;
    const Extended Length = Norm(G);
    const TVector Axis = (1 / Length) * G;
    const Extended CosD = std::hypot(Axis.x, Axis.y);
    const TVector East{-Axis.y / CosD, Axis.x / CosD, 0};
    const TVector North = Cross(Axis, East);
    TBessel B{};
    B.x = Dot(M, East) / EarthRadius;
    B.y = Dot(M, North) / EarthRadius;
    B.z = Dot(M, Axis) / EarthRadius;
    const Extended SinF1 = (SunRadius() + MoonRadiusOuter * EarthRadius) / Length;
    const Extended SinF2 = (SunRadius() - MoonRadiusInner * EarthRadius) / Length;
    const Extended CosF1 = std::sqrt(1 - SinF1 * SinF1), CosF2 = std::sqrt(1 - SinF2 * SinF2);
    B.TanF1 = SinF1 / CosF1;
    B.TanF2 = SinF2 / CosF2;
    B.l1 = B.z * B.TanF1 + MoonRadiusOuter / CosF1;
    B.l2 = B.z * B.TanF2 - MoonRadiusInner / CosF2;
    B.SinD = Axis.z;
    B.CosD = CosD;
    return B;
}

// The height zeta above the fundamental plane where the shadow's axis, at (x, y), meets
// the Earth's ellipsoid on the side of the Sun, or nothing where it passes by: the
// ellipsoid X^2 + Y^2 + Z^2 (1 + e'^2) = 1 in the frame of the axis.
std::optional<Extended> AxisHeight(const TBessel& B)
{
    const Extended A = 1 + SecondEccentricity2 * B.SinD * B.SinD;
    const Extended H = SecondEccentricity2 * B.y * B.CosD * B.SinD;
    const Extended C = B.x * B.x + B.y * B.y * (1 + SecondEccentricity2 * B.CosD * B.CosD) - 1;
    const Extended Discriminant = H * H - A * C;
    if (Discriminant < 0)
        return std::nullopt;
    return (-H + std::sqrt(Discriminant)) / A;
}

// The Earth's outline on the fundamental plane is the ellipse x^2 + (y / rho1)^2 = 1,
// rho1^2 = 1 - e^2 cos^2 d. Its "radius" r: below 1 inside.
Extended OutlineRadius(const TBessel& B)
{
    const Extended e2 = Flattening * (2 - Flattening);
    const Extended Rho1 = std::sqrt(1 - e2 * B.CosD * B.CosD);
    const Extended y1 = B.y / Rho1;
    return std::sqrt(B.x * B.x + y1 * y1);
}

// The distance of the axis from the Earth's outline, Earth radii (outside it): along
// the ray from the centre, which stays within 0.2 degree of the outline's normal.
Extended OutlineDistance(const TBessel& B)
{
    return std::hypot(B.x, B.y) * (1 - 1 / OutlineRadius(B));
}

// The first and the last contact of the penumbra with the Earth (P1, P4): the distance
// of the shadow's axis from the Earth's outline equals the penumbra's radius l1 on the
// fundamental plane (Explanatory Supplement 8.3; the outline's distance is negative
// inside it).
void SetPenumbralContacts(const TSky& Sky, TEclipse& Eclipse)
{
    const auto Outside = [&](Extended t) {
        const TBessel B = BesselAt(Sky, t);
        return OutlineDistance(B) - B.l1;
    };
    Eclipse.P1 = Crossing(Outside, Sky.From, Eclipse.Greatest);
    Eclipse.P4 = Crossing(Outside, Eclipse.Greatest, Sky.To);
}

std::optional<TEclipse> SolveSolar(const TSky& Sky, const events::TMoonEvent& Phase)
{
    const auto AxisDistance2 = [&](Extended t) {
        const TBessel B = BesselAt(Sky, t);
        return B.x * B.x + B.y * B.y;
    };
    const Extended Greatest = Minimize(AxisDistance2, Phase.Instant - GreatestSearch, Phase.Instant + GreatestSearch);
    const TBessel B = BesselAt(Sky, Greatest);
    TEclipse Eclipse{};
    Eclipse.Kind = TEclipseKind::Solar;
    Eclipse.Lunation = Phase.Number;
    Eclipse.Phase = Phase.Instant;
    Eclipse.Greatest = static_cast<TDateTime>(Greatest);
    Eclipse.Gamma = (B.y >= 0 ? 1 : -1) * std::hypot(B.x, B.y);
    const std::optional<Extended> Zeta = AxisHeight(B);
    Eclipse.Central = Zeta.has_value();
    if (Eclipse.Central) {
        // On the central line the umbra's radius is L2 = l2 - zeta tan f2: total where it
        // is negative, annular where positive, hybrid where it changes sign between the
        // line's ends (zeta = 0) and its middle. Sampled along the line's whole length.
        const Extended L1 = B.l1 - *Zeta * B.TanF1, L2 = B.l2 - *Zeta * B.TanF2;
        Eclipse.Magnitude = (L1 - L2) / (L1 + L2);
        const auto Inside = [&](Extended t) { return OutlineRadius(BesselAt(Sky, t)) - 1; };
        const std::optional<TDateTime> Begin = Crossing(Inside, Sky.From, Greatest);
        const std::optional<TDateTime> End = Crossing(Inside, Greatest, Sky.To);
        const Extended t0 = Begin ? *Begin : Greatest, t1 = End ? *End : Greatest;
        bool Total = false, Annular = false;
        constexpr int Samples = 24;
        for (int i = 0; i <= Samples; ++i) {
            const TBessel P = BesselAt(Sky, t0 + (t1 - t0) * i / Samples);
            const Extended z = AxisHeight(P).value_or(0);
            const Extended l2 = P.l2 - z * P.TanF2;
            (l2 < 0 ? Total : Annular) = true;
        }
        (L2 < 0 ? Total : Annular) = true;
        Eclipse.Type = Total && Annular ? TEclipseType::Hybrid : Total ? TEclipseType::Total : TEclipseType::Annular;
        SetPenumbralContacts(Sky, Eclipse);
        return Eclipse;
    }
    // Not central: the point of greatest eclipse is on the Earth's limb (zeta = 0)
    // nearest the axis, Delta from it.
    const Extended Delta = OutlineDistance(B);
    if (!(Delta < B.l1))
        return std::nullopt;
    if (Delta < std::fabs(B.l2)) {
        Eclipse.Type = B.l2 < 0 ? TEclipseType::Total : TEclipseType::Annular;
        Eclipse.Magnitude = (B.l1 - B.l2) / (B.l1 + B.l2);
    } else {
        Eclipse.Type = TEclipseType::Partial;
        Eclipse.Magnitude = (B.l1 - Delta) / (B.l1 + B.l2);
    }
    SetPenumbralContacts(Sky, Eclipse);
    return Eclipse;
}

// ---------------------------------------------------------------------------------
// The observer: geocentric place (Meeus ch. 11) and sidereal time (ch. 12).
// ---------------------------------------------------------------------------------

struct TPlaceFrame {
    Extended RhoCos, RhoSin;      // rho cos phi', rho sin phi', Earth radii
    Extended CosLat, SinLat;      // of the geodetic latitude
    Extended Longitude;           // degrees east
    Extended DeltaT;              // TT - UT, days
    Extended EquationOfEquinoxes;  // degrees
};

// The observer at TT t: its geocentric vector (km) and its vertical.
void ObserverAt(const TPlaceFrame& Frame, Extended t, TVector& Position, TVector& Vertical)
{
    const Extended Theta = horizon::GreenwichMeanSiderealTime(static_cast<TDateTime>(t - Frame.DeltaT)) + Frame.EquationOfEquinoxes +
                           Frame.Longitude;
    const Extended c = tolm_math::CosDeg(Theta), s = tolm_math::SinDeg(Theta);
    Position = {EarthRadius * Frame.RhoCos * c, EarthRadius * Frame.RhoCos * s, EarthRadius * Frame.RhoSin};
    Vertical = {Frame.CosLat * c, Frame.CosLat * s, Frame.SinLat};
}

// The Moon against the Sun seen from the place, radians; the Sun's altitude, degrees.
struct TLocalView {
    Extended Separation;              // of the centres
    Extended MoonOuter, MoonInner;    // the Moon's semidiameter with the two radii
    Extended Sun;                     // the Sun's semidiameter
    Extended Altitude;                // of the Sun's centre, geometric
};

TLocalView ViewAt(const TSky& Sky, const TPlaceFrame& Frame, Extended t)
{
    TVector O, Up;
    ObserverAt(Frame, t, O, Up);
    const TVector M = Sky.Moon.At(t) - O, S = Sky.Sun.At(t) - O;
    const Extended rM = Norm(M), rS = Norm(S);
    TLocalView View{};
    View.Separation = std::atan2(Norm(Cross(M, S)), Dot(M, S));
    View.MoonOuter = SafeArcSine(MoonRadiusOuter * EarthRadius / rM);
    View.MoonInner = SafeArcSine(MoonRadiusInner * EarthRadius / rM);
    View.Sun = SafeArcSine(SunRadius() / rS);
    View.Altitude = Degrees(SafeArcSine(Dot(S, Up) / rS));
    return View;
}

// The fraction of the disk of radius R covered by a disk of radius r at distance d.
Extended CoveredFraction(Extended R, Extended r, Extended d)
{
    if (d >= R + r)
        return 0;
    if (d <= std::fabs(R - r))
        return r < R ? (r * r) / (R * R) : 1;
    const Extended a = std::acos(std::clamp((d * d + r * r - R * R) / (2 * d * r), -1.0L, 1.0L));
    const Extended b = std::acos(std::clamp((d * d + R * R - r * r) / (2 * d * R), -1.0L, 1.0L));
    const Extended k = (-d + r + R) * (d + r - R) * (d - r + R) * (d + r + R);
    const Extended Area = r * r * a + R * R * b - std::sqrt(std::max(0.0L, k)) / 2;
    return std::clamp(Area / (Pi * R * R), 0.0L, 1.0L);
}

}  // namespace

std::string_view EclipseKey(TEclipseKind Kind)
{
    return Kind == TEclipseKind::Lunar ? "lunar-eclipse" : "solar-eclipse";
}

std::string_view EclipseTypeKey(TEclipseType Type)
{
    switch (Type) {
    case TEclipseType::Penumbral: return "penumbral";
    case TEclipseType::Partial: return "partial";
    case TEclipseType::Annular: return "annular";
    case TEclipseType::Total: return "total";
    case TEclipseType::Hybrid: return "hybrid";
    }
    return "";
}

std::string_view EclipseName(TEclipseKind Kind, TEclipseType Type)
{
    if (Kind == TEclipseKind::Lunar) {
        switch (Type) {
        case TEclipseType::Total: return "Полное лунное затмение";
        case TEclipseType::Partial: return "Частное лунное затмение";
        case TEclipseType::Penumbral: return "Полутеневое лунное затмение";
        default: return "";
        }
    }
    switch (Type) {
    case TEclipseType::Total: return "Полное солнечное затмение";
    case TEclipseType::Annular: return "Кольцеобразное солнечное затмение";
    case TEclipseType::Hybrid: return "Гибридное солнечное затмение";
    case TEclipseType::Partial: return "Частное солнечное затмение";
    default: return "";
    }
}

std::optional<TEclipse> EclipseAt(const events::TMoonEvent& Syzygy)
{
    const bool Lunar = Syzygy.Kind == events::TEventKind::FullMoon;
    if (!Lunar && Syzygy.Kind != events::TEventKind::NewMoon)
        return std::nullopt;
    // The Moon's latitude at the syzygy against the largest least distance of the
    // centres an eclipse may have at the Moon's distance: the shadow's radius rho_p + s_M
    // for a lunar eclipse, pi_M + s_M + s_S for a solar one (the Moon displaced by its
    // whole parallax for an observer on the Earth's limb).
    moon::TCelestialPosition Moon{};
    search_theory::MoonPosition(Syzygy.Instant, Moon);
    const Extended PiM = Degrees(SafeArcSine(EarthRadius / Moon.Distance));
    const Extended sM = Degrees(SafeArcSine(MoonRadiusOuter * EarthRadius / Moon.Distance));
    const Extended Limit = Lunar ? DanjonFactor * PiM + SunParallaxMax + SunSemidiameterMax + sM
                                 : PiM + sM + SunSemidiameterMax;
    if (std::fabs(Moon.Latitude) * tolm_math::CosDeg(RelativePathInclination) > Limit + RejectionMargin)
        return std::nullopt;
    const TSky Sky(Syzygy.Instant);
    return Lunar ? SolveLunar(Sky, Syzygy) : SolveSolar(Sky, Syzygy);
}

std::vector<TEclipse> EclipsesOf(const std::vector<events::TMoonEvent>& Phases)
{
    std::vector<TEclipse> Found;
    for (const events::TMoonEvent& Phase : Phases)
        if (std::optional<TEclipse> Eclipse = EclipseAt(Phase))
            Found.push_back(*Eclipse);
    return Found;
}

std::vector<TEclipse> Eclipses(TDateTime From, TDateTime To)
{
    events::CheckSpan(From, To);
    // The greatest eclipse lies within GreatestSearch of its phase: the phases of a day
    // more on either side hold every eclipse of the span.
    const std::vector<events::TMoonEvent> Phases =
        events::PrincipalPhases(std::max(events::FirstInstant, From - 1.0), std::min(events::LastInstant, To + 1.0));
    std::vector<TEclipse> Found = EclipsesOf(Phases);
    std::erase_if(Found, [&](const TEclipse& e) { return !(e.Greatest >= From && e.Greatest < To); });
    std::stable_sort(Found.begin(), Found.end(),
                     [](const TEclipse& a, const TEclipse& b) { return a.Greatest < b.Greatest; });
    return Found;
}

namespace {

// The part of a local eclipse seen with the Sun up (TLocalSolarEclipse::Seen and the
// greatest eclipse seen), from its contacts, sunrises and sunsets found before.
template <typename FView, typename FHeight>
void SeenPart(TLocalSolarEclipse& Local, FView View, FHeight AboveHorizon)
{
    if (!Local.Visible)
        return;
    // The instants where the Sun crosses the horizon between the contacts, in order:
    // the seen intervals lie between them.
    std::vector<Extended> Cuts = {Local.FirstContact};
    constexpr int Samples = 32;
    Extended Previous = Local.FirstContact, PreviousHeight = AboveHorizon(Previous);
    for (int i = 1; i <= Samples; ++i) {
        const Extended t = Local.FirstContact + (Local.LastContact - Local.FirstContact) * i / Samples;
        const Extended Height = AboveHorizon(t);
        if ((PreviousHeight > 0) != (Height > 0))
            Cuts.push_back(Root(AboveHorizon, Previous, t));
        Previous = t;
        PreviousHeight = Height;
    }
    Cuts.push_back(Local.LastContact);
    for (std::size_t i = 0; i + 1 < Cuts.size(); ++i)
        if (AboveHorizon((Cuts[i] + Cuts[i + 1]) / 2) > 0)
            Local.Seen.push_back({static_cast<TDateTime>(Cuts[i]), static_cast<TDateTime>(Cuts[i + 1])});
    if (Local.Seen.empty())
        return;
    // The greatest eclipse seen: the least separation of the centres among the seen
    // instants (the separation falls to the maximum and grows after it).
    Extended Best = Local.Seen.front().Begin;
    for (const TLocalSolarEclipse::TInterval& Each : Local.Seen) {
        const Extended Candidate =
            std::clamp<Extended>(Local.Maximum, Each.Begin, Each.End);
        if (View(Candidate).Separation < View(Best).Separation)
            Best = Candidate;
    }
    Local.MaximumSeen = static_cast<TDateTime>(Best);
    const TLocalView At = View(Best);
    const bool Central = At.Separation < std::fabs(At.MoonInner - At.Sun);
    Local.MagnitudeSeen = Central ? At.MoonOuter / At.Sun : (At.Sun + At.MoonOuter - At.Separation) / (2 * At.Sun);
    Local.ObscurationSeen = CoveredFraction(At.Sun, At.MoonOuter, At.Separation);
    Local.TypeSeen = TEclipseType::Partial;
    if (Local.SecondContact && Local.ThirdContact)
        for (const TLocalSolarEclipse::TInterval& Each : Local.Seen)
            if (Each.Begin < *Local.ThirdContact && Each.End > *Local.SecondContact)
                Local.TypeSeen = Local.Type;
}

}  // namespace

TLocalSolarEclipse LocalCircumstances(const TEclipse& Eclipse, const TObserver& Place)
{
    if (Eclipse.Kind != TEclipseKind::Solar)
        throw rtl::EConvertError("not a solar eclipse");
    // Meeus 11: the geocentric place from the geodetic latitude and the height (which
    // also checks the place).
    const horizon::TGeocentricPlace Geocentric = horizon::GeocentricPlace(Place);
    const TSky Sky(Eclipse.Phase);

    TPlaceFrame Frame{};
    const Extended SinLat = tolm_math::SinDeg(Place.Latitude), CosLat = tolm_math::CosDeg(Place.Latitude);
    Frame.RhoSin = Geocentric.RhoSinPhi;
    Frame.RhoCos = Geocentric.RhoCosPhi;
    Frame.SinLat = SinLat;
    Frame.CosLat = CosLat;
    Frame.Longitude = Place.Longitude;
    // Delta T and the equation of the equinoxes change by well under a millisecond and
    // 0.001" over the hours of the eclipse: taken once, at its greatest.
    Frame.DeltaT = Eclipse.Greatest - timescale::DynamicalToUniversal(Eclipse.Greatest);
    Extended DeltaPsi, Epsilon;
    search_theory::Nutation(Eclipse.Greatest, DeltaPsi, Epsilon);
    Frame.EquationOfEquinoxes = DeltaPsi * tolm_math::CosDeg(Epsilon);

    const auto View = [&](Extended t) { return ViewAt(Sky, Frame, t); };
    const auto Outer = [&](Extended t) {
        const TLocalView v = View(t);
        return v.Separation - (v.MoonOuter + v.Sun);
    };
    // The least separation: the best of samples 0.005 days apart, then golden sections
    // between its neighbours.
    constexpr Extended Step = 0.005L;
    const int Samples = static_cast<int>((Sky.To - Sky.From) / Step);
    int Best = 0;
    Extended BestSeparation = View(Sky.From).Separation;
    for (int i = 1; i <= Samples; ++i) {
        const Extended s = View(Sky.From + i * Step).Separation;
        if (s < BestSeparation) {
            Best = i;
            BestSeparation = s;
        }
    }
    const Extended Maximum =
        Minimize([&](Extended t) { return View(t).Separation; }, Sky.From + std::max(0, Best - 1) * Step,
                 Sky.From + std::min(Samples, Best + 1) * Step);
    const TLocalView AtMaximum = View(Maximum);
    TLocalSolarEclipse Local{};
    if (!(Outer(Maximum) < 0))
        return Local;
    Local.Eclipsed = true;
    Local.Maximum = static_cast<TDateTime>(Maximum);
    // The contacts: stepping out from the maximum to the first sample outside the
    // disks' overlap, then Brent's method.
    const auto Contact = [&](int Direction) {
        Extended Inside = Maximum;
        for (;;) {
            const Extended Next = std::clamp(Inside + Direction * Step, Sky.From, Sky.To);
            if (Outer(Next) >= 0 || Next == Sky.From || Next == Sky.To)
                return static_cast<TDateTime>(Outer(Next) >= 0 ? Root(Outer, Inside, Next) : Next);
            Inside = Next;
        }
    };
    Local.FirstContact = Contact(-1);
    Local.LastContact = Contact(+1);

    const Extended Difference = AtMaximum.MoonInner - AtMaximum.Sun;
    if (AtMaximum.Separation < std::fabs(Difference)) {
        Local.Type = Difference > 0 ? TEclipseType::Total : TEclipseType::Annular;
        Local.Magnitude = AtMaximum.MoonOuter / AtMaximum.Sun;
        const auto Inner = [&](Extended t) {
            const TLocalView v = View(t);
            return v.Separation - std::fabs(v.MoonInner - v.Sun);
        };
        Local.SecondContact = Crossing(Inner, Local.FirstContact, Maximum);
        Local.ThirdContact = Crossing(Inner, Maximum, Local.LastContact);
    } else {
        Local.Type = TEclipseType::Partial;
        Local.Magnitude = (AtMaximum.Sun + AtMaximum.MoonOuter - AtMaximum.Separation) / (2 * AtMaximum.Sun);
    }
    Local.Obscuration = CoveredFraction(AtMaximum.Sun, AtMaximum.MoonOuter, AtMaximum.Separation);

    // The Sun's altitude through the eclipse: sampled, with sunrise and sunset solved
    // where it crosses SunriseAltitude.
    const auto AboveHorizon = [&](Extended t) { return View(t).Altitude - SunriseAltitude; };
    Local.SunAltitudeFirst = View(Local.FirstContact).Altitude;
    Local.SunAltitudeMaximum = AtMaximum.Altitude;
    Local.SunAltitudeLast = View(Local.LastContact).Altitude;
    Local.MaximumVisible = AtMaximum.Altitude > SunriseAltitude;
    constexpr int AltitudeSamples = 32;
    Extended Previous = Local.FirstContact, PreviousHeight = AboveHorizon(Previous);
    Local.Visible = PreviousHeight > 0 || Local.MaximumVisible;
    for (int i = 1; i <= AltitudeSamples; ++i) {
        const Extended t = Local.FirstContact + (Local.LastContact - Local.FirstContact) * i / AltitudeSamples;
        const Extended Height = AboveHorizon(t);
        Local.Visible = Local.Visible || Height > 0;
        if ((PreviousHeight > 0) != (Height > 0)) {
            const TDateTime Crossed = static_cast<TDateTime>(Root(AboveHorizon, Previous, t));
            if (Height > 0 && !Local.Sunrise)
                Local.Sunrise = Crossed;
            if (Height <= 0 && !Local.Sunset)
                Local.Sunset = Crossed;
        }
        Previous = t;
        PreviousHeight = Height;
    }
    SeenPart(Local, View, AboveHorizon);
    return Local;
}

}  // namespace eclipses
