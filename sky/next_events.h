// next_events: the first event of each kind after an instant, at a place, for
// lunacal-cli next, the reminders and the notification area's icon.
//
// Every kind is found by the same searches as the commands that list it (events,
// riseset, eclipses --visible, the day model's lunar days), so that an instant here is
// to the second the instant there. Instants are TT TDateTime, as in the library.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astro/eclipses.h"
#include "astro/events.h"
#include "astro/horizon.h"
#include "astro/sun_horizon.h"
#include "astro/zodiac.h"
#include "rtl/extended.h"
#include "rtl/sysutils.h"
#include "sky/day_sky.h"

namespace next_events {

using rtl::TDateTime;

// The kinds, in the order lunacal-cli next lists them.
enum class TKind : unsigned char {
    New, FirstQuarter, Full, LastQuarter, Perigee, Apogee,
    LunarEclipse, SolarEclipse, EclipseSeen,
    Moonrise, Moonset, Transit, Sunrise, Sunset,
    SignIngress, LunarDay,
};
inline constexpr int KindCount = 16;

// The key of a kind as the other commands print it: "new", "first-quarter", "full",
// "last-quarter", "perigee", "apogee", "lunar-eclipse", "solar-eclipse",
// "eclipse-seen", "moonrise", "moonset", "transit", "sunrise", "sunset",
// "sign-ingress", "lunar-day".
std::string_view KindKey(TKind Kind);
// The kind of a key, or nothing for an unknown one.
std::optional<TKind> KindOfKey(std::string_view Key);
// The kinds that need a place (the horizon's, the eclipse seen, the lunar day).
bool NeedsPlace(TKind Kind);

// The Russian name of a kind as a heading gives it («Полнолуние», «Лунное затмение»,
// «Восход Луны», «Начало лунных суток»), for a kind that has no event to name.
std::string_view KindName(TKind Kind);

// One event found: its kind, its instant (TT) and its Russian name as events and
// riseset print it («Полнолуние», «Восход Луны», «Полное лунное затмение», «Луна в
// знаке Тельца», «15-е лунные сутки»; a phase's without the supermoon events adds in
// brackets), with the particulars a front end may add (Detail: «суперлуние» or
// «микролуние»; «видно» or «видно частично» for the eclipse seen, whose words in full
// are day_details::EclipseLine of Seen; the sign entered, «Телец»; else empty), and
// what the event is (the one of the members below that its kind has).
//
// The instants: a phase's or an apsis's as events gives it; an eclipse's its greatest
// eclipse, as events and eclipses list it (an eclipse seen too, although the place may
// see it only later or earlier: Seen has the part seen); a rise, transit or set as
// riseset gives it; a sign ingress as events --only signs; the lunar day's its begin
// (a new moon or a moonrise, as the day model counts them).
struct TNextEvent {
    TKind Kind;
    TDateTime Instant;
    std::string Name;
    std::string Detail;
    std::optional<events::TMoonEvent> Moon{};          // the phases and the apsides
    std::optional<eclipses::TEclipse> Eclipse{};       // the eclipses
    std::optional<day_sky::TEclipseSeen> Seen{};       // an eclipse seen from the place
    std::optional<horizon::THorizonEvent> Horizon{};   // moonrise, moonset, transit
    std::optional<sun_horizon::TSunEvent> Sun{};       // sunrise, sunset
    std::optional<zodiac::TSign> Sign{};               // the sign entered
    std::optional<horizon::TLunarDay> LunarDay{};      // the lunar day that begins
};

// The end of the search: 10000-01-01 00:00 UT as TT. An event at or after it is none.
TDateTime SearchEnd();

// The first event of Kind strictly after After (TT), seen from Observer where the kind
// needs a place (an observer is then required). Nothing when there is none before the
// end of the years the library computes (SearchEnd, the end of 9999 in UT). Raises
// rtl::EConvertError for an instant outside events::FirstInstant..SearchEnd, a missing
// or bad observer.
//
// Each kind is searched forward on the same grids and by the same routines as the
// commands that list it, a span at a time, as far as it needs: the phases and the
// apsides a lunation, an eclipse half a year at a time, an eclipse seen from the place
// (the first of eclipses --visible: visible or partly visible) until one is, which may
// be years; the Moon's and the Sun's horizon events (which near the poles may be
// months away) a few days, then a month at a time.
std::optional<TNextEvent> NextEvent(TKind Kind, TDateTime After,
                                    const std::optional<horizon::TObserver>& Observer);

}  // namespace next_events
