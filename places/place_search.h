// places on Linux: a place by name through libgeonames, the system zone's place, and the
// --place argument of the command line.
//
// libgeonames (Debian's libgeonames0, GPL-3) holds the GeoNames cities of 15 000 people or
// more (CC BY 4.0), their names in many languages, each with its coordinates and IANA
// zone. It maps its data when loaded, so it is loaded with dlopen at the first search,
// never when the program starts; without it a search throws TSearchUnavailable and
// everything else here works.
//
// Not thread-safe: a search sets the process's LANGUAGE and LC_MESSAGES for its duration
// (libgeonames translates its names through gettext), and puts them back.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "places/places.h"

namespace places {

// The Debian package that gives the search by name.
inline constexpr std::string_view SearchPackage = "libgeonames0";

// The search by name is not available: libgeonames is not installed (the message says
// which package gives it), or this build has none.
class TSearchUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The places whose name matches Query (Russian or English, any case, a prefix of a word
// is enough: "Москва", "moscow", "Санкт-Петербург", "Novosib"), best first as libgeonames
// weighs them (how well and how many words match, and the city's size); each with its
// Russian name, region, country, coordinates, population and zone. An empty result
// where nothing matches. Throws TPlaceError for an empty query (spaces alone) or one that
// is not UTF-8 text of at most 200 bytes without control characters, and
// TSearchUnavailable when the library cannot be loaded.
std::vector<TPlace> SearchPlaces(std::string_view Query);

// The place of the system's time zone (TZ, else /etc/localtime; date/tz decides): its
// principal location from the compiled-in table, Moscow where the zone has none (UTC).
TPlace SystemPlace();

// The place a --place argument names: coordinates where it looks like coordinates
// (LooksLikeCoordinates; then they must parse), else the best match of a search by name;
// no argument: SystemPlace(). Throws TPlaceError for bad coordinates, an empty name or a
// name nothing matches, and TSearchUnavailable for a name where there is no search.
TPlace PlaceFromArgument(const std::optional<std::string>& Argument);

// Every place a `place QUERY` lists: the one place of coordinates, or every match of the
// name, best first (the first is PlaceFromArgument's). Throws as PlaceFromArgument does,
// a name nothing matches included.
std::vector<TPlace> PlacesFromArgument(std::string_view Argument);

}  // namespace places
