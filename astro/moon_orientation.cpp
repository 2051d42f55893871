/*
 * Computes how the Moon's disc is turned in the sky: the bright-limb angle, the parallactic angle,
 * the phase angle, the libration and the axis angle. BrightLimbAngle and ParallacticAngle are
 * spherical trigonometry on the angles they are given. Libration takes the Moon's position, the
 * nutation and the mean arguments for one instant, then works out the optical part, the physical
 * part and the axis angle in that order, because each later part uses the earlier ones.
 * OrientationFrom combines these for a topocentric Sun and Moon that were already computed, and
 * MoonOrientation computes both bodies and passes them on.
 */
#include "astro/moon_orientation.h"

#include <algorithm>
#include <cmath>

#include "astro/moon.h"
#include "astro/tolm_math.h"

namespace moon_orientation {

using tolm_math::ArcSinDeg;
using tolm_math::ArcTan2Deg;
using tolm_math::CosDeg;
using tolm_math::Normalize360;
using tolm_math::SinDeg;
using tolm_math::TanDeg;

namespace {

// The inclination of the mean lunar equator on the ecliptic, I (Meeus ch. 53).
constexpr Extended Inclination = 1.54242L;

// Julian centuries of TT from J2000.0.
Extended CenturiesOf(TDateTime Instant)
{
    // The TDateTime becomes a Julian Day, J2000.0 is subtracted and the result is divided by the
    // days of a Julian century, so T is 0 at J2000.0 and 1 a century later.
    return (moon::DateTimeToJulianDay(Instant) - 2451545.0L) / 36525.0L;
}

// The longitude of the Moon's mean ascending node, Meeus 47.7, degrees (not reduced).
Extended MeanNode(Extended T)
{
    // The result is left unreduced because its callers only pass it through trigonometric
    // functions, where whole turns make no difference.
    return 125.0445479L - 1934.1362891L * T + 0.0020754L * T * T + T * T * T * (1.0L / 467441) -
           T * T * T * T * (1.0L / 60616000);
}

}  // namespace

Extended BrightLimbAngle(Extended Alpha0, Extended Delta0, Extended Alpha, Extended Delta)
{
    const Extended y = CosDeg(Delta0) * SinDeg(Alpha0 - Alpha);
    const Extended x = SinDeg(Delta0) * CosDeg(Delta) - CosDeg(Delta0) * SinDeg(Delta) * CosDeg(Alpha0 - Alpha);
    // atan2 returns -180..180, and Normalize360 brings that into 0..360, so -90 becomes 270.
    return Normalize360(ArcTan2Deg(y, x));
}

Extended ParallacticAngle(Extended HourAngle, Extended Delta, Extended Latitude)
{
    const Extended y = SinDeg(HourAngle) * CosDeg(Latitude);
    const Extended x = SinDeg(Latitude) * CosDeg(Delta) - CosDeg(Latitude) * SinDeg(Delta) * CosDeg(HourAngle);
    // This angle stays in the -180..180 range that atan2 returns, unlike the two position angles,
    // which are taken to 0..360.
    return ArcTan2Deg(y, x);
}

TLibration Libration(TDateTime Instant)
{
    moon::TCelestialPosition Moon{};
    moon::MoonPosition(Instant, Moon);
    Extended DeltaPsi = 0, Epsilon = 0;
    moon::Nutation(Instant, DeltaPsi, Epsilon);
    const Extended T = CenturiesOf(Instant);
    const moon::detail::TMeanArguments Mean = moon::detail::MeanArguments(T);
    const Extended D = Mean.D, M = Mean.M, Mp = Mean.Mp, F = Mean.F, E = Mean.E;
    // Omega is used three times: in W, in a term of the tau series and in the node angle V.
    const Extended Omega = MeanNode(T);
    const Extended Lambda = Moon.Longitude, Beta = Moon.Latitude;

    TLibration L{};
    // The optical libration, Meeus 53.1.
    const Extended W = Lambda - DeltaPsi - Omega;
    const Extended A = ArcTan2Deg(SinDeg(W) * CosDeg(Beta) * CosDeg(Inclination) - SinDeg(Beta) * SinDeg(Inclination),
                                  CosDeg(W) * CosDeg(Beta));
    // A - F is first taken into 0..360, and anything above 180 then loses a turn, so l' lies in
    // -180..180; for example, 355 becomes -5.
    L.OpticalLongitude = Normalize360(A - F);
    if (L.OpticalLongitude > 180)
        L.OpticalLongitude -= 360;
    L.OpticalLatitude =
        ArcSinDeg(-SinDeg(W) * CosDeg(Beta) * SinDeg(Inclination) - SinDeg(Beta) * CosDeg(Inclination));

    // The physical libration, Meeus 53.2 with the series of rho, sigma and tau.
    const Extended K1 = 119.75L + 131.849L * T;
    const Extended K2 = 72.56L + 20.186L * T;
    const Extended Rho = -0.02752L * CosDeg(Mp) - 0.02245L * SinDeg(F) + 0.00684L * CosDeg(Mp - 2 * F) -
                         0.00293L * CosDeg(2 * F) - 0.00085L * CosDeg(2 * F - 2 * D) - 0.00054L * CosDeg(Mp - 2 * D) -
                         0.00020L * SinDeg(Mp + F) - 0.00020L * CosDeg(Mp + 2 * F) - 0.00020L * CosDeg(Mp - F) +
                         0.00014L * CosDeg(Mp + 2 * F - 2 * D);
    const Extended Sigma = -0.02816L * SinDeg(Mp) + 0.02244L * CosDeg(F) - 0.00682L * SinDeg(Mp - 2 * F) -
                           0.00279L * SinDeg(2 * F) - 0.00083L * SinDeg(2 * F - 2 * D) + 0.00069L * SinDeg(Mp - 2 * D) +
                           0.00040L * CosDeg(Mp + F) - 0.00025L * SinDeg(2 * Mp) - 0.00023L * SinDeg(Mp + 2 * F) +
                           0.00020L * CosDeg(Mp - F) + 0.00019L * SinDeg(Mp - F) + 0.00013L * SinDeg(Mp + 2 * F - 2 * D) -
                           0.00010L * CosDeg(Mp - 3 * F);
    const Extended Tau = 0.02520L * E * SinDeg(M) + 0.00473L * SinDeg(2 * Mp - 2 * F) - 0.00467L * SinDeg(Mp) +
                         0.00396L * SinDeg(K1) + 0.00276L * SinDeg(2 * Mp - 2 * D) + 0.00196L * SinDeg(Omega) -
                         0.00183L * CosDeg(Mp - F) + 0.00115L * SinDeg(Mp - 2 * D) - 0.00096L * SinDeg(Mp - D) +
                         0.00046L * SinDeg(2 * F - 2 * D) - 0.00039L * SinDeg(Mp - F) - 0.00032L * SinDeg(Mp - M - D) +
                         0.00027L * SinDeg(2 * Mp - M - 2 * D) + 0.00023L * SinDeg(K2) - 0.00014L * SinDeg(2 * D) +
                         0.00014L * CosDeg(2 * Mp - 2 * F) - 0.00012L * SinDeg(Mp - 2 * F) - 0.00012L * SinDeg(2 * Mp) +
                         0.00011L * SinDeg(2 * Mp - 2 * M - 2 * D);
    // This line reads the optical latitude already stored in L, so the optical part must be
    // computed before it.
    L.PhysicalLongitude = -Tau + (Rho * CosDeg(A) + Sigma * SinDeg(A)) * TanDeg(L.OpticalLatitude);
    L.PhysicalLatitude = Sigma * CosDeg(A) - Rho * SinDeg(A);
    L.Longitude = L.OpticalLongitude + L.PhysicalLongitude;
    L.Latitude = L.OpticalLatitude + L.PhysicalLatitude;

    // The position angle of the axis, Meeus 53.3 (with the true obliquity and the
    // Moon's apparent right ascension).
    const Extended V = Omega + DeltaPsi + Sigma / SinDeg(Inclination);
    const Extended X = SinDeg(Inclination + Rho) * SinDeg(V);
    const Extended Y = SinDeg(Inclination + Rho) * CosDeg(V) * CosDeg(Epsilon) - CosDeg(Inclination + Rho) * SinDeg(Epsilon);
    const Extended Omega2 = ArcTan2Deg(X, Y);
    // The division is by the cosine of the total latitude, so the sums just above must be set
    // first. Rounding can push the quotient slightly past ±1.
    const Extended SinP = std::sqrt(X * X + Y * Y) * CosDeg(Moon.RightAscension - Omega2) / CosDeg(L.Latitude);
    // The clamp keeps ArcSinDeg within its domain. Its -90..90 result is then brought into 0..360,
    // so -20 becomes 340.
    L.AxisAngle = Normalize360(ArcSinDeg(std::clamp(SinP, -1.0L, 1.0L)));
    return L;
}

TMoonOrientation OrientationFrom(const horizon::TTopocentricMoon& Moon, const sun_horizon::TTopocentricSun& Sun,
                                 const horizon::TObserver& Observer, TDateTime Instant)
{
    TMoonOrientation O{};
    O.BrightLimbAngle = BrightLimbAngle(Sun.RightAscension, Sun.Declination, Moon.RightAscension, Moon.Declination);
    O.ParallacticAngle = ParallacticAngle(Moon.HourAngle, Moon.Declination, Observer.Latitude);
    // Meeus 48.2 and 48.3 with the observer's directions and distances.
    const Extended CosPsi = SinDeg(Sun.Declination) * SinDeg(Moon.Declination) +
                            CosDeg(Sun.Declination) * CosDeg(Moon.Declination) * CosDeg(Sun.RightAscension - Moon.RightAscension);
    // The max with 0 keeps sqrt from seeing a slightly negative value when rounding makes |CosPsi|
    // exceed 1. Because SinPsi is never negative, the atan2 below gives 0..180.
    const Extended SinPsi = std::sqrt(std::max(0.0L, 1.0L - CosPsi * CosPsi));
    O.PhaseAngle = ArcTan2Deg(Sun.Distance * SinPsi, Moon.Distance - Sun.Distance * CosPsi);
    // Libration is geocentric: it uses only the instant, not the topocentric positions passed in.
    O.Libration = Libration(Instant);
    return O;
}

TMoonOrientation MoonOrientation(TDateTime Instant, const horizon::TObserver& Observer)
{
    // Both bodies are computed for the same instant and observer before being combined.
    return OrientationFrom(horizon::MoonTopocentric(Instant, Observer), sun_horizon::SunTopocentric(Instant, Observer),
                           Observer, Instant);
}

}  // namespace moon_orientation
