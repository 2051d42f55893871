// The Swiss Ephemeris (Debian's libswe-dev with its compressed JPL DE431 files,
// swe-basic-data) as the outside truth of the accuracy test and the events report:
// the Moon's apparent elongation and distance, the roots of the one and the extremes
// of the other. No program of Lunacal links it.
#pragma once

#include <cmath>
#include <stdexcept>
#include <string>

#include <swephexp.h>

namespace swe_reference {

// Where Debian's swe-basic-data installs the ephemeris files (sepl_18.se1 and
// semo_18.se1 cover 1800-2400).
inline char EphemerisPath[] = "/usr/share/libswe/ephe";

inline constexpr double KilometresPerAU = 149597870.7;

// a - b reduced to -180..180, degrees.
inline long double Difference(long double a, long double b)
{
    long double d = std::fmod(a - b, 360.0L);
    if (d > 180)
        d -= 360;
    if (d < -180)
        d += 360;
    return d;
}

// The apparent position of a body at a Julian day (TT) from the ephemeris files:
// longitude in degrees, distance in AU. Throws where the library fell back to its
// analytical theory.
inline void SwePosition(double JulianDayTT, int Body, double (&Position)[6])
{
    char Error[AS_MAXCH] = "";
    const int Flags = swe_calc(JulianDayTT, Body, SEFLG_SWIEPH, Position, Error);
    if (Flags < 0 || !(Flags & SEFLG_SWIEPH))
        throw std::runtime_error(std::string("not computed from the ephemeris files in ") + EphemerisPath + ": " + Error);
}

inline double SweLongitude(double JulianDayTT, int Body)
{
    double Position[6] = {};
    SwePosition(JulianDayTT, Body, Position);
    return Position[0];
}

// The apparent elongation of the Moon from the Sun, degrees 0..360.
inline double SweElongation(double JulianDayTT)
{
    return std::fmod(SweLongitude(JulianDayTT, SE_MOON) - SweLongitude(JulianDayTT, SE_SUN) + 720.0, 360.0);
}

// The Moon's geocentric distance, km.
inline double SweDistance(double JulianDayTT)
{
    double Position[6] = {};
    SwePosition(JulianDayTT, SE_MOON, Position);
    return Position[2] * KilometresPerAU;
}

// The ephemeris's own root of the elongation Target (degrees) near Seed (JD), by the
// secant method.
inline double SwePhase(double Seed, double Target)
{
    const auto f = [Target](double jd) { return static_cast<double>(Difference(SweElongation(jd), Target)); };
    double t0 = Seed, t1 = Seed + 0.01, f0 = f(t0);
    for (int i = 0; i < 30 && std::fabs(t1 - t0) > 1e-9; ++i) {
        const double f1 = f(t1);
        const double t2 = t1 - f1 * (t1 - t0) / (f1 - f0);
        t0 = t1;
        f0 = f1;
        t1 = t2;
    }
    return t1;
}

// The ephemeris's extreme of the distance within half a day of Seed (JD):
// golden-section search.
inline double SweApsis(double Seed, bool Perigee)
{
    const auto Cost = [Perigee](double jd) { return Perigee ? SweDistance(jd) : -SweDistance(jd); };
    double a = Seed - 0.5, b = Seed + 0.5;
    const double g = 0.6180339887498949;
    double c = b - g * (b - a), d = a + g * (b - a);
    double fc = Cost(c), fd = Cost(d);
    while (b - a > 1e-5) {
        if (fc < fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - g * (b - a);
            fc = Cost(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + g * (b - a);
            fd = Cost(d);
        }
    }
    return (a + b) / 2;
}

}  // namespace swe_reference
