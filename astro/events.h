// events: the Moon's principal phases, perigees and apogees, its illuminated fraction,
// and the name of the phase of a civil day.
//
// Everything is computed on the theory that chooses the page's pictures: the phases
// are the roots of the apparent elongation moon::MoonAge forms, the apsides the
// extremes of moon::MoonPosition's distance, both found on that theory's double-
// precision evaluation (astro/search_theory.h: the phases within 0.04 s of the roots
// of moon::MoonAge itself, the distances by rounding alone). Instants are TT, like the whole library;
// timescale turns them into UT and civil time.
// Reference: J. Meeus, Astronomical Algorithms, 2nd ed. (1998), ch. 48-50.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "astro/timescale.h"
#include "rtl/extended.h"
#include "rtl/sysutils.h"

namespace events {

using rtl::Extended;
using rtl::TDateTime;

// The kinds of event, in the order of the elongation for the phases.
enum class TEventKind : std::uint8_t { NewMoon, FirstQuarter, FullMoon, LastQuarter, Perigee, Apogee };

// Machine keys ("new", "first-quarter", "full", "last-quarter", "perigee", "apogee")
// and Russian names ("Новолуние", "Первая четверть", "Полнолуние", "Последняя
// четверть", "Перигей", "Апогей"), UTF-8.
std::string_view EventKey(TEventKind Kind);
std::string_view EventName(TEventKind Kind);
bool IsPrincipalPhase(TEventKind Kind);

// A full or new moon nearer than this is a supermoon, farther than the other a micromoon.
inline constexpr Extended SupermoonDistance = 360000.0L;  // km
inline constexpr Extended MicromoonDistance = 405000.0L;  // km

struct TMoonEvent {
    TEventKind Kind;
    // The event's number in its series, counted as Meeus does: the lunation k of the
    // phases (0 = the new moon of 2000-01-06, ch. 49), the anomalistic month of the
    // apsides (0 = the perigee of 1999-12-22, ch. 50). With Kind it names the event
    // for good, whatever span it was found in.
    std::int32_t Number;
    TDateTime Instant;  // TT
    Extended Distance;  // geocentric distance of the Moon at the instant, km
    bool Supermoon;     // a new or full moon nearer than SupermoonDistance
    bool Micromoon;     // a new or full moon farther than MicromoonDistance
};

// The span the events are computed in: every civil day of the years 0001 to 9999 in
// any zone whose offset stays within a day of UT, Delta T included (TT - UT is about
// 2.9 hours in the year 1 and 2.4 days at the end of 9999, an extrapolation there):
// civil 0001-01-01 00:00 at +24:00 is TT 0000-12-31 02:55, and civil 10000-01-01 00:00
// at -24:00 TT 10000-01-04 10:30. From 0000-12-31 00:00 to 10000-01-05 00:00 TT.
inline constexpr TDateTime FirstInstant = rtl::EncodeDate(1, 1, 1) - 1.0;
inline constexpr TDateTime LastInstant = rtl::EncodeDate(9999, 12, 31) + 5.0;

// The check of a span every search of astro/ makes: raises rtl::EConvertError unless
// FirstInstant <= From <= To <= LastInstant (a NaN fails it).
void CheckSpan(TDateTime From, TDateTime To);

// The principal phases with From <= Instant < To (TT), in order: the roots of the
// apparent elongation at 0, 90, 180 and 270 degrees, each to 0.01 s of its own root
// on the searches' theory.
// Raises rtl::EConvertError for a span outside FirstInstant..LastInstant.
std::vector<TMoonEvent> PrincipalPhases(TDateTime From, TDateTime To);

// The perigees and apogees with From <= Instant < To, in order: the extremes of the
// geocentric distance, to 0.01 s of the theory's own extreme, with the distance to
// the kilometre.
std::vector<TMoonEvent> Apsides(TDateTime From, TDateTime To);

// Both, merged in order of their instants.
std::vector<TMoonEvent> MoonEvents(TDateTime From, TDateTime To);

// Phases and Apsides (each in order) merged in order of their instants, a phase first
// at an equal instant: MoonEvents' order, for a caller that found the two apart.
std::vector<TMoonEvent> MergeEvents(std::vector<TMoonEvent> Phases, const std::vector<TMoonEvent>& Apsides);

// The illuminated fraction of the Moon's disk at an instant (Meeus 48.1-48.3): the
// phase angle from the elongation and both distances.
struct TIllumination {
    Extended Fraction;    // 0..1
    Extended PhaseAngle;  // degrees, 0 at full moon, 180 at new moon
    bool Waxing;          // elongation below 180 degrees
};
TIllumination Illumination(TDateTime Instant);

// The eight phase names of a day.
enum class TPhaseName : std::uint8_t {
    NewMoon, WaxingCrescent, FirstQuarter, WaxingGibbous, FullMoon, WaningGibbous, LastQuarter, WaningCrescent
};
// "new", "waxing-crescent", "first-quarter", "waxing-gibbous", "full", "waning-gibbous",
// "last-quarter", "waning-crescent"; "Новолуние", "Растущий серп", "Первая четверть",
// "Растущая Луна", "Полнолуние", "Убывающая Луна", "Последняя четверть", "Убывающий серп".
std::string_view PhaseKey(TPhaseName Name);
std::string_view PhaseName(TPhaseName Name);

// The name of the phase of the day that spans Span (TT): the principal phase that
// falls in it, or the quarter of the elongation it lies in.
TPhaseName DayPhaseName(const timescale::TDaySpan& Span);
// The same with the principal phases of a span that covers the day already at hand
// (PrincipalPhases of a month, say), so that a page of days solves each phase once.
TPhaseName DayPhaseName(const timescale::TDaySpan& Span, const std::vector<TMoonEvent>& Phases);

}  // namespace events
