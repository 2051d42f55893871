// The system zone's place and the --place argument (places/place_search.h): the parts of
// the Linux places that need the time-zone library.
#include <memory>

#include "civil/iana_zone.h"
#include "places/place_search.h"

namespace places {

TPlace SystemPlace()
{
    const std::string Zone = civil::TIanaZone::System()->Name();
    TPlace Place = ZonePlaceOrFallback(Zone);
    Place.Source = "the system's zone; " + Place.Source;
    return Place;
}

std::vector<TPlace> PlacesFromArgument(std::string_view Argument)
{
    if (LooksLikeCoordinates(Argument))
        return {ParseCoordinates(Argument)};
    std::vector<TPlace> Found = SearchPlaces(Argument);
    if (Found.empty())
        throw TPlaceError("no place of that name");
    return Found;
}

TPlace PlaceFromArgument(const std::optional<std::string>& Argument)
{
    if (!Argument)
        return SystemPlace();
    return PlacesFromArgument(*Argument).front();
}

}  // namespace places
