// The --place option of lunacal-cli's commands of the Moon over a place, and the time
// scale it brings.
#pragma once

#include <optional>
#include <string>

#include "app/day_details.h"
#include "astro/horizon.h"
#include "cli/civil_time.h"
#include "places/places.h"

namespace cli {

// The place of a --place option: coordinates, else the best match of a search by name;
// none: the system zone's place. A bad place is a UsageError naming it; no search
// library a std::runtime_error naming the package (a build without the search takes
// coordinates alone).
places::TPlace CommandPlace(const std::optional<std::string>& Argument);

// The scale of --tz; without it the zone of a place found by name (which brings its
// own), else the system's zone.
TTimeScale PlaceScale(const std::optional<std::string>& Zone, const places::TPlace& Place, bool AllowDynamical);

horizon::TObserver ObserverOf(const places::TPlace& Place);

// The place as the window's texts name it (day_details: "в Москве"; no name for typed
// coordinates, "в месте наблюдения").
day_details::TSkyPlace SkyPlaceOf(const places::TPlace& Place);

// "Москва, Россия (55.7558, 37.6178)", "55.7558, 37.6173 (150 m)": the place as `day`
// names it.
std::string PlaceText(const places::TPlace& Place);

// Where standard output is a terminal, one line on standard error naming the place and
// the zone a command used when either was not given (--place, --tz): "the Moon over
// Москва, Россия (55.7522, 37.6156), the system zone's city; times in Europe/Moscow".
// The tables themselves stay as they are, parseable.
void SayDefaults(const places::TPlace* Place, const TTimeScale& Scale, bool PlaceGiven, bool ZoneGiven);

}  // namespace cli
