// places on Linux: a place by name with the system's country first, the system zone's
// place, and the --place argument of the command line. The search itself is
// places/city_search.h, the compiled-in index of places (every build has it).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "places/city_search.h"
#include "places/places.h"

namespace places {

// SearchPlaces(Query, DefaultSearchLimit, the system zone's country) of
// places/city_search.h: at most 20 places whose names match Query, best first. Throws
// TPlaceError for an empty query (spaces alone) or one that is not UTF-8 text of at
// most 200 bytes without control characters.
std::vector<TPlace> SearchPlaces(std::string_view Query);

// The place of the system's time zone (TZ, else /etc/localtime; date/tz decides): its
// principal location from the compiled-in table, Moscow where the zone has none (UTC).
TPlace SystemPlace();

// How many suggestions an error lists for a name only near matches give.
inline constexpr std::size_t SuggestionCount = 5;

// The place a --place argument names, never a silent guess: coordinates where it looks
// like coordinates (LooksLikeCoordinates; then they must parse), else the best match of
// a search by name (an exact name, or a name's beginning: Novosib); where only near
// matches are found (NearestPlaces), the one close candidate, marked NearMatch (the
// caller says which place it took); no argument: SystemPlace(). Throws TPlaceError for
// bad coordinates, an empty name, several close candidates («did you mean ...?», the
// first SuggestionCount) or a name nothing matches (saying coordinates work too).
TPlace PlaceFromArgument(const std::optional<std::string>& Argument);

// Every place a `place QUERY` lists: the one place of coordinates, or every match of the
// name, best first (near matches marked NearMatch). Throws TPlaceError for bad
// coordinates, an empty name or one nothing matches.
std::vector<TPlace> PlacesFromArgument(std::string_view Argument);

// "Тикси (Якутия, Россия)": a place as an error or a note names it.
std::string DescribePlace(const TPlace& Place);

}  // namespace places
