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

#include "astro/horizon.h"
#include "rtl/sysutils.h"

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

// One event found: its kind, its instant (TT) and its Russian name as events and
// riseset print it («Полнолуние», «Восход Луны»), with the particulars a front end may
// add («суперлуние», the eclipse's type seen, the sign entered).
struct TNextEvent {
    TKind Kind;
    TDateTime Instant;
    std::string Name;
    std::string Detail;
};

// The first event of Kind strictly after After (TT), seen from Observer where the kind
// needs a place (an observer is then required). Nothing when there is none before the
// end of the years the library computes (9999). Raises rtl::EConvertError for an
// instant outside the library's span or a bad observer.
std::optional<TNextEvent> NextEvent(TKind Kind, TDateTime After,
                                    const std::optional<horizon::TObserver>& Observer);

}  // namespace next_events
