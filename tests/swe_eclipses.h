// The Swiss Ephemeris's eclipses (its compressed JPL DE431 files, Debian's swe-basic-data)
// as the outside truth of the eclipse test and report, and the comparison of ours with
// them. Its instants are UT on its own Delta T; they are turned into TT with that same
// Delta T, so that the comparison is of the two theories alone. No program of Lunacal
// links it.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "astro/eclipses.h"
#include "astro/moon.h"
#include "astro/timescale.h"
#include "tests/swe_reference.h"

namespace swe_eclipses {

struct TSweEclipse {
    eclipses::TEclipseKind Kind;
    eclipses::TEclipseType Type;
    double Greatest;       // JD TT
    double Umbral;         // lunar: umbral magnitude at greatest
    double Penumbral;      // lunar: penumbral magnitude at greatest
    double Contacts[6];    // lunar: P1, U1, U2, U3, U4, P4, JD TT, 0 where there is none
};

inline double ToTT(double JulianDayUT)
{
    return JulianDayUT + swe_deltat(JulianDayUT);
}

inline double JulianDay(rtl::TDateTime Instant)
{
    return static_cast<double>(moon::DateTimeToJulianDay(Instant));
}

// Every lunar eclipse whose greatest eclipse is From <= JD UT < To, in order.
inline std::vector<TSweEclipse> LunarEclipses(double From, double To)
{
    std::vector<TSweEclipse> Found;
    char Error[AS_MAXCH] = "";
    double Start = From;
    for (;;) {
        double t[10] = {};
        const int Flags = swe_lun_eclipse_when(Start, SEFLG_SWIEPH, 0, t, 0, Error);
        if (Flags < 0)
            throw std::runtime_error(std::string("swe_lun_eclipse_when: ") + Error);
        if (t[0] >= To)
            break;
        double Geo[3] = {0, 0, 0}, Attr[20] = {};
        if (swe_lun_eclipse_how(t[0], SEFLG_SWIEPH, Geo, Attr, Error) < 0)
            throw std::runtime_error(std::string("swe_lun_eclipse_how: ") + Error);
        TSweEclipse e{};
        e.Kind = eclipses::TEclipseKind::Lunar;
        e.Type = (Flags & SE_ECL_TOTAL)     ? eclipses::TEclipseType::Total
                 : (Flags & SE_ECL_PARTIAL) ? eclipses::TEclipseType::Partial
                                            : eclipses::TEclipseType::Penumbral;
        e.Greatest = ToTT(t[0]);
        e.Umbral = Attr[0];
        e.Penumbral = Attr[1];
        // t[6] penumbral beginning, t[2] partial, t[4] total, t[5], t[3], t[7] their ends.
        const int Index[6] = {6, 2, 4, 5, 3, 7};
        for (int i = 0; i < 6; ++i)
            e.Contacts[i] = t[Index[i]] > 0 ? ToTT(t[Index[i]]) : 0;
        Found.push_back(e);
        Start = t[0] + 10;
    }
    return Found;
}

// Every solar eclipse whose greatest eclipse is From <= JD UT < To, in order.
inline std::vector<TSweEclipse> SolarEclipses(double From, double To)
{
    std::vector<TSweEclipse> Found;
    char Error[AS_MAXCH] = "";
    double Start = From;
    for (;;) {
        double t[10] = {};
        const int Flags = swe_sol_eclipse_when_glob(Start, SEFLG_SWIEPH, 0, t, 0, Error);
        if (Flags < 0)
            throw std::runtime_error(std::string("swe_sol_eclipse_when_glob: ") + Error);
        if (t[0] >= To)
            break;
        TSweEclipse e{};
        e.Kind = eclipses::TEclipseKind::Solar;
        e.Type = (Flags & SE_ECL_ANNULAR_TOTAL) ? eclipses::TEclipseType::Hybrid
                 : (Flags & SE_ECL_TOTAL)       ? eclipses::TEclipseType::Total
                 : (Flags & SE_ECL_ANNULAR)     ? eclipses::TEclipseType::Annular
                                                : eclipses::TEclipseType::Partial;
        e.Greatest = ToTT(t[0]);
        Found.push_back(e);
        Start = t[0] + 10;
    }
    return Found;
}

// The local circumstances of the solar eclipse after Start (JD UT) at a place, the
// Earth's rotation on our Delta T: first contact, maximum, last contact, JD TT; the
// type there; the magnitude (fraction of the Sun's diameter covered), the ratio of the
// diameters and the obscuration.
struct TSweLocal {
    double First, Maximum, Last;
    eclipses::TEclipseType Type;
    double Magnitude, Ratio, Obscuration;
    bool Visible;
};

inline TSweLocal LocalEclipse(double Start, const eclipses::TObserver& Place)
{
    const rtl::TDateTime At = moon::JulianDayToDateTime(Start);
    const double DeltaT = static_cast<double>(timescale::DeltaTSeconds(timescale::DecimalYear(At))) / 86400.0;
    swe_set_delta_t_userdef(DeltaT);
    double Geo[3] = {static_cast<double>(Place.Longitude), static_cast<double>(Place.Latitude),
                     static_cast<double>(Place.Height)};
    double t[10] = {}, Attr[20] = {};
    char Error[AS_MAXCH] = "";
    const int Flags = swe_sol_eclipse_when_loc(Start, SEFLG_SWIEPH, Geo, t, Attr, 0, Error);
    swe_set_delta_t_userdef(SE_DELTAT_AUTOMATIC);
    if (Flags < 0)
        throw std::runtime_error(std::string("swe_sol_eclipse_when_loc: ") + Error);
    TSweLocal Local{};
    Local.First = t[1] + DeltaT;
    Local.Maximum = t[0] + DeltaT;
    Local.Last = t[4] + DeltaT;
    Local.Type = (Flags & SE_ECL_TOTAL)     ? eclipses::TEclipseType::Total
                 : (Flags & SE_ECL_ANNULAR) ? eclipses::TEclipseType::Annular
                                            : eclipses::TEclipseType::Partial;
    Local.Magnitude = Attr[0];
    Local.Ratio = Attr[1];
    Local.Obscuration = Attr[2];
    Local.Visible = (Flags & SE_ECL_VISIBLE) != 0;
    return Local;
}

// One eclipse of ours against the ephemeris's of the same kind nearest it.
struct TPair {
    const eclipses::TEclipse* Ours;   // null: missing here
    const TSweEclipse* Theirs;        // null: not in the ephemeris
    double Minutes;                    // ours less theirs, greatest eclipse
    double UmbralDifference;           // lunar
    double ContactMinutes;             // lunar: the largest difference of a contact both have
    bool TypeAgrees;
    bool NearEdge;                     // a magnitude within 0.01 of a type's edge
};

// Whether a magnitude of ours lies within 0.01 of the edge between its type and
// another: lunar umbral 0 and 1, penumbral 0; solar 1 (total, annular, hybrid or
// partial, the umbra touching the Earth) and 0 (the penumbra touching it).
inline bool NearEdge(const eclipses::TEclipse& e)
{
    const auto Near = [](long double m, long double Edge) { return std::fabs(m - Edge) < 0.01L; };
    if (e.Kind == eclipses::TEclipseKind::Lunar)
        return Near(e.PenumbralMagnitude, 0) || Near(e.Magnitude, 0) || Near(e.Magnitude, 1);
    return Near(e.Magnitude, 0) || Near(e.Magnitude, 1);
}

inline bool NearEdge(const TSweEclipse& e)
{
    const auto Near = [](double m, double Edge) { return std::fabs(m - Edge) < 0.01; };
    if (e.Kind == eclipses::TEclipseKind::Lunar)
        return Near(e.Penumbral, 0) || Near(e.Umbral, 0) || Near(e.Umbral, 1);
    return false;
}

// Pairs every eclipse of both lists (each in order, one kind) within half a day.
inline std::vector<TPair> Match(const std::vector<eclipses::TEclipse>& Ours, const std::vector<TSweEclipse>& Theirs)
{
    std::vector<TPair> Pairs;
    std::size_t j = 0;
    for (std::size_t i = 0; i < Ours.size(); ++i) {
        const double t = JulianDay(Ours[i].Greatest);
        while (j < Theirs.size() && Theirs[j].Greatest < t - 0.5)
            Pairs.push_back({nullptr, &Theirs[j++], 0, 0, 0, false, NearEdge(Theirs[j - 1])});
        if (j < Theirs.size() && std::fabs(Theirs[j].Greatest - t) <= 0.5) {
            const TSweEclipse& s = Theirs[j++];
            TPair p{&Ours[i], &s, (t - s.Greatest) * 1440, 0, 0, Ours[i].Type == s.Type,
                    NearEdge(Ours[i]) || NearEdge(s)};
            if (s.Kind == eclipses::TEclipseKind::Lunar) {
                // The ephemeris gives 0 for the umbral magnitude of a penumbral eclipse.
                const double Umbral = static_cast<double>(Ours[i].Magnitude);
                p.UmbralDifference = s.Umbral > 0 || Umbral > 0 ? std::max(Umbral, 0.0) - s.Umbral : 0;
                const std::optional<rtl::TDateTime>* Mine[6] = {&Ours[i].P1, &Ours[i].U1, &Ours[i].U2,
                                                                 &Ours[i].U3, &Ours[i].U4, &Ours[i].P4};
                for (int c = 0; c < 6; ++c)
                    if (Mine[c]->has_value() && s.Contacts[c] > 0)
                        p.ContactMinutes = std::max(p.ContactMinutes,
                                                    std::fabs(JulianDay(**Mine[c]) - s.Contacts[c]) * 1440);
            }
            Pairs.push_back(p);
        } else {
            Pairs.push_back({&Ours[i], nullptr, 0, 0, 0, false, NearEdge(Ours[i])});
        }
    }
    while (j < Theirs.size())
        Pairs.push_back({nullptr, &Theirs[j++], 0, 0, 0, false, NearEdge(Theirs[j - 1])});
    return Pairs;
}

}  // namespace swe_eclipses
