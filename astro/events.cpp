#include "astro/events.h"

#include <algorithm>
#include <cmath>

#include "astro/golden_section.h"
#include "astro/moon.h"
#include "astro/search_theory.h"
#include "astro/tolm_math.h"

namespace events {

namespace {

constexpr Extended SynodicMonth = moon::SynodicMonth;

// 0.01 s in days: the phases are solved to this step of their own root.
constexpr Extended PhaseTolerance = 0.01L / 86400.0L;

// The true phases stay within about 0.9 days of Meeus's mean phases (the sum of the
// amplitudes of his corrections, ch. 49); the apsides within about 2.5 days of the mean
// ones (ch. 50). The margins take every candidate whose true instant may fall in a span.
constexpr Extended PhaseMargin = 3.0L;
constexpr Extended ApsisMargin = 6.0L;

// The Julian day of TDateTime 0.
constexpr Extended JulianDayOffset = moon::JulianDayOffset;

// Meeus 49.1: the mean phase of lunation k (k + 0.25 first quarter, + 0.5 full, + 0.75
// last quarter), a Julian Ephemeris Day.
Extended MeanPhaseJDE(Extended k)
{
    const Extended T = k / 1236.85L;
    return 2451550.09766L + 29.530588861L * k + T * T * (0.00015437L + T * (-0.000000150L + T * 0.00000000073L));
}

// Meeus 50.1: the mean perigee of anomalistic month k (k + 0.5 the apogee).
Extended MeanApsisJDE(Extended k)
{
    const Extended T = k / 1325.55L;
    return 2451534.6698L + 27.55454989L * k + T * T * (-0.0006691L + T * (-0.000001098L + T * 0.0000000052L));
}

// The largest periodic corrections of Meeus 49 to the mean phase of lunation k (q = 0
// new, 1 first quarter, 2 full, 3 last quarter moon), days, the secular terms of the
// arguments and the factor E left out: within 0.01 day of the true phase, the seed of
// the root search (which then takes two secant steps fewer than from the mean phase).
Extended PhaseCorrection(Extended k, int q)
{
    using tolm_math::SinDeg;
    const Extended M = 2.5534L + 29.10535670L * k, Mp = 201.5643L + 385.81693528L * k,
                   F = 160.7108L + 390.67050284L * k;
    if (q == 0 || q == 2) {
        const bool New = q == 0;
        return (New ? -0.40720L : -0.40614L) * SinDeg(Mp) + (New ? 0.17241L : 0.17302L) * SinDeg(M) +
               0.01608L * SinDeg(2 * Mp) + 0.01039L * SinDeg(2 * F) + 0.00739L * SinDeg(Mp - M) -
               0.00514L * SinDeg(Mp + M);
    }
    const Extended W = 0.00306L - 0.00038L * tolm_math::CosDeg(M) + 0.00026L * tolm_math::CosDeg(Mp);
    return -0.62801L * SinDeg(Mp) + 0.17172L * SinDeg(M) - 0.01183L * SinDeg(Mp + M) + 0.00862L * SinDeg(2 * Mp) +
           0.00804L * SinDeg(2 * F) + 0.00454L * SinDeg(Mp - M) + (q == 1 ? W : -W);
}

TDateTime FromJDE(Extended JDE)
{
    return static_cast<TDateTime>(JDE - JulianDayOffset);
}

// The age less the age of the phase, brought into -S/2..S/2: a function with one root
// near every mean phase and slope about 1. The age of the searches' theory
// (search_theory::MoonAge, within 0.04 s of moon::MoonAge's root).
Extended AgeOffset(TDateTime Instant, Extended Target)
{
    Extended d = search_theory::MoonAge(Instant) - Target;
    if (d > SynodicMonth / 2)
        d -= SynodicMonth;
    else if (d <= -SynodicMonth / 2)
        d += SynodicMonth;
    return d;
}

// The root of AgeOffset near Seed by the secant method, started with the mean slope 1;
// it stops when a step is below PhaseTolerance (the error of the last iterate is then
// far below it, the method converging superlinearly). Bisection takes over should a
// step ever leave the bracket the signs have shown.
TDateTime SolvePhase(TDateTime Seed, Extended Target)
{
    Extended t0 = Seed;
    Extended f0 = AgeOffset(Seed, Target);
    Extended t1 = t0 - f0;
    for (int Iteration = 0; Iteration < 60; ++Iteration) {
        const Extended f1 = AgeOffset(static_cast<TDateTime>(t1), Target);
        if (f1 == 0)
            return static_cast<TDateTime>(t1);
        Extended t2 = f1 == f0 ? t1 : t1 - f1 * (t1 - t0) / (f1 - f0);
        // A slope far from 1 means a step across the wrap of the age: fall back to the
        // mean slope.
        if (!std::isfinite(t2) || std::fabs(t2 - t1) > 2.0L * std::fabs(f1) + 1.0L)
            t2 = t1 - f1;
        if (std::fabs(t2 - t1) < PhaseTolerance)
            return static_cast<TDateTime>(t2);
        t0 = t1;
        f0 = f1;
        t1 = t2;
    }
    return static_cast<TDateTime>(t1);
}

constexpr TEventKind PhaseKinds[4] = {TEventKind::NewMoon, TEventKind::FirstQuarter, TEventKind::FullMoon,
                                      TEventKind::LastQuarter};

TMoonEvent MakeEvent(TEventKind Kind, std::int32_t Number, TDateTime Instant, Extended Distance)
{
    const bool Syzygy = Kind == TEventKind::NewMoon || Kind == TEventKind::FullMoon;
    return {Kind, Number, Instant, Distance, Syzygy && Distance < SupermoonDistance,
            Syzygy && Distance > MicromoonDistance};
}

Extended MoonDistance(TDateTime Instant)
{
    return search_theory::MoonDistance(Instant);
}

// The extreme of the Moon's distance near Seed: the best of samples half a day apart
// over the margin, a golden-section search in the day around it to 1e-4 days (9 s),
// then Newton's method on the rate of the distance, both of its derivatives by central
// differences over 0.01 day: two steps take the golden section's 4 s to the
// theory's own extreme within 0.01 s (the differences' bias on the root of a nearly
// parabolic distance is below 1e-7 day). Sign +1 finds the nearest, -1 the farthest.
TDateTime SolveApsis(TDateTime Seed, int Sign)
{
    const auto Cost = [Sign](Extended t) { return Sign * MoonDistance(static_cast<TDateTime>(t)); };
    constexpr Extended Step = 0.5L;
    constexpr int Samples = static_cast<int>(ApsisMargin / Step);
    Extended Best = Seed;
    Extended BestCost = Cost(Best);
    for (int i = -Samples; i <= Samples; ++i) {
        if (i == 0)
            continue;
        const Extended t = Seed + i * Step;
        const Extended c = Cost(t);
        if (c < BestCost) {
            Best = t;
            BestCost = c;
        }
    }
    Extended t = golden_section::Minimum(Cost, Best - Step, Best + Step, 1e-4L);
    constexpr Extended h = 0.01L;  // days
    for (int Iteration = 0; Iteration < 2; ++Iteration) {
        const Extended Before = Cost(t - h), At = Cost(t), After = Cost(t + h);
        const Extended Curvature = Before - 2 * At + After;
        if (!(Curvature > 0))
            break;  // not a minimum the parabola sees: the golden section's instant stands
        const Extended Shift = h * (Before - After) / (2 * Curvature);
        if (!(std::fabs(Shift) < 1e-3L))
            break;
        t += Shift;
    }
    return static_cast<TDateTime>(t);
}

bool EarlierEvent(const TMoonEvent& a, const TMoonEvent& b)
{
    return a.Instant < b.Instant;
}

}  // namespace

void CheckSpan(TDateTime From, TDateTime To)
{
    if (!(From >= FirstInstant && To <= LastInstant && From <= To))
        throw rtl::EConvertError("Fehler!");
}

std::string_view EventKey(TEventKind Kind)
{
    switch (Kind) {
    case TEventKind::NewMoon: return "new";
    case TEventKind::FirstQuarter: return "first-quarter";
    case TEventKind::FullMoon: return "full";
    case TEventKind::LastQuarter: return "last-quarter";
    case TEventKind::Perigee: return "perigee";
    case TEventKind::Apogee: return "apogee";
    }
    return "";
}

std::string_view EventName(TEventKind Kind)
{
    switch (Kind) {
    case TEventKind::NewMoon: return "Новолуние";
    case TEventKind::FirstQuarter: return "Первая четверть";
    case TEventKind::FullMoon: return "Полнолуние";
    case TEventKind::LastQuarter: return "Последняя четверть";
    case TEventKind::Perigee: return "Перигей";
    case TEventKind::Apogee: return "Апогей";
    }
    return "";
}

bool IsPrincipalPhase(TEventKind Kind)
{
    return Kind != TEventKind::Perigee && Kind != TEventKind::Apogee;
}

std::vector<TMoonEvent> PrincipalPhases(TDateTime From, TDateTime To)
{
    CheckSpan(From, To);
    std::vector<TMoonEvent> Phases;
    // Lunation numbers whose mean phases come within the margin of the span.
    const auto Lunation = [](TDateTime t) {
        return (static_cast<Extended>(t) + JulianDayOffset - 2451550.09766L) / 29.530588861L;
    };
    const auto First = static_cast<std::int32_t>(std::floor(Lunation(From) - PhaseMargin / SynodicMonth)) - 1;
    const auto Last = static_cast<std::int32_t>(std::ceil(Lunation(To) + PhaseMargin / SynodicMonth)) + 1;
    for (std::int32_t k = First; k <= Last; ++k) {
        for (int q = 0; q < 4; ++q) {
            const TDateTime Mean = FromJDE(MeanPhaseJDE(k + q / 4.0L));
            if (Mean < From - PhaseMargin || Mean >= To + PhaseMargin)
                continue;
            const TDateTime Instant = SolvePhase(Mean + PhaseCorrection(k + q / 4.0L, q), q * SynodicMonth / 4);
            if (Instant >= From && Instant < To)
                Phases.push_back(MakeEvent(PhaseKinds[q], k, Instant, MoonDistance(Instant)));
        }
    }
    std::sort(Phases.begin(), Phases.end(), EarlierEvent);
    return Phases;
}

std::vector<TMoonEvent> Apsides(TDateTime From, TDateTime To)
{
    CheckSpan(From, To);
    std::vector<TMoonEvent> Found;
    const auto Month = [](TDateTime t) {
        return (static_cast<Extended>(t) + JulianDayOffset - 2451534.6698L) / 27.55454989L;
    };
    const auto First = static_cast<std::int32_t>(std::floor(Month(From) - ApsisMargin / 27.55454989L)) - 1;
    const auto Last = static_cast<std::int32_t>(std::ceil(Month(To) + ApsisMargin / 27.55454989L)) + 1;
    for (std::int32_t k = First; k <= Last; ++k) {
        for (int Half = 0; Half < 2; ++Half) {
            const TDateTime Seed = FromJDE(MeanApsisJDE(k + Half / 2.0L));
            if (Seed < From - ApsisMargin || Seed >= To + ApsisMargin)
                continue;
            const TDateTime Instant = SolveApsis(Seed, Half == 0 ? 1 : -1);
            if (Instant >= From && Instant < To)
                Found.push_back(MakeEvent(Half == 0 ? TEventKind::Perigee : TEventKind::Apogee, k, Instant,
                                          MoonDistance(Instant)));
        }
    }
    std::sort(Found.begin(), Found.end(), EarlierEvent);
    return Found;
}

std::vector<TMoonEvent> MoonEvents(TDateTime From, TDateTime To)
{
    return MergeEvents(PrincipalPhases(From, To), Apsides(From, To));
}

std::vector<TMoonEvent> MergeEvents(std::vector<TMoonEvent> Phases, const std::vector<TMoonEvent>& Apsides)
{
    Phases.insert(Phases.end(), Apsides.begin(), Apsides.end());
    std::stable_sort(Phases.begin(), Phases.end(), EarlierEvent);
    return Phases;
}

TIllumination Illumination(TDateTime Instant)
{
    // The positions of the searches' theory: the fraction within 1e-9 of the extended
    // positions' at a twentieth of their cost.
    moon::TCelestialPosition Sun{}, Moon{};
    search_theory::SunPosition(Instant, Sun);
    search_theory::MoonPosition(Instant, Moon);
    // Meeus 48.2 in ecliptic coordinates (the Sun's latitude, below 1", neglected as
    // the book does): the geocentric elongation psi; 48.3: the phase angle i; 48.1.
    const Extended Elongation = tolm_math::Normalize360(Moon.Longitude - Sun.Longitude);
    const Extended CosPsi = tolm_math::CosDeg(Moon.Latitude) * tolm_math::CosDeg(Elongation);
    const Extended SinPsi = std::sqrt(std::max(0.0L, 1.0L - CosPsi * CosPsi));
    const Extended i = tolm_math::ArcTan2Deg(Sun.Distance * SinPsi, Moon.Distance - Sun.Distance * CosPsi);
    return {(1.0L + tolm_math::CosDeg(i)) / 2.0L, i, Elongation < 180.0L};
}

std::string_view PhaseKey(TPhaseName Name)
{
    constexpr std::string_view Keys[] = {"new",  "waxing-crescent", "first-quarter", "waxing-gibbous",
                                         "full", "waning-gibbous",  "last-quarter",  "waning-crescent"};
    return Keys[static_cast<int>(Name) & 7];
}

std::string_view PhaseName(TPhaseName Name)
{
    constexpr std::string_view Names[] = {"Новолуние",  "Растущий серп",  "Первая четверть",    "Растущая Луна",
                                          "Полнолуние", "Убывающая Луна", "Последняя четверть", "Убывающий серп"};
    return Names[static_cast<int>(Name) & 7];
}

TPhaseName DayPhaseName(const timescale::TDaySpan& Span, const std::vector<TMoonEvent>& Phases)
{
    const TMoonEvent* Before = nullptr;
    bool Covered = false;
    for (const TMoonEvent& Phase : Phases) {
        if (!IsPrincipalPhase(Phase.Kind))
            continue;
        if (Phase.Instant >= Span.End) {
            Covered = Before != nullptr;
            break;
        }
        if (Phase.Instant >= Span.Begin)
            return static_cast<TPhaseName>(2 * static_cast<int>(Phase.Kind));
        Before = &Phase;
    }
    if (Covered)
        return static_cast<TPhaseName>(2 * static_cast<int>(Before->Kind) + 1);
    // Not bracketed by the phases at hand: the quarter of the age in the middle of the
    // day, which no principal phase crosses.
    const Extended Age = moon::MoonAge((Span.Begin + Span.End) / 2);
    const int Quarter = std::min(3, static_cast<int>(Age / (SynodicMonth / 4)));
    return static_cast<TPhaseName>(2 * Quarter + 1);
}

TPhaseName DayPhaseName(const timescale::TDaySpan& Span)
{
    return DayPhaseName(Span, PrincipalPhases(std::max(FirstInstant, Span.Begin), std::min(LastInstant, Span.End)));
}

}  // namespace events
