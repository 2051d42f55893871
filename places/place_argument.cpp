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

namespace {

// What a name nothing matches is told.
constexpr std::string_view NoSuchPlace = "no place of that name (coordinates work too: LAT,LON, e.g. 55.7558,37.6173)";

}  // namespace

std::string DescribePlace(const TPlace& Place)
{
    std::string Where;
    for (const std::string* Part : {&Place.Region, &Place.Country})
        if (!Part->empty() && *Part != Place.Name)
            Where += (Where.empty() ? "" : ", ") + *Part;
    return Where.empty() ? Place.Name : Place.Name + " (" + Where + ")";
}

std::vector<TPlace> PlacesFromArgument(std::string_view Argument)
{
    if (LooksLikeCoordinates(Argument))
        return {ParseCoordinates(Argument)};
    std::vector<TPlace> Found = SearchPlaces(Argument);
    if (Found.empty())
        throw TPlaceError(std::string(NoSuchPlace));
    return Found;
}

TPlace PlaceFromArgument(const std::optional<std::string>& Argument)
{
    if (!Argument)
        return SystemPlace();
    std::vector<TPlace> Found = PlacesFromArgument(*Argument);
    if (!Found.front().NearMatch)
        return Found.front();
    const std::vector<TPlace> Nearest = NearestPlaces(*Argument, SuggestionCount, SystemPlace().CountryCode);
    if (Nearest.size() == 1)
        return Nearest.front();
    std::string Suggestions;
    for (const TPlace& Place : Nearest)
        Suggestions += (Suggestions.empty() ? "" : "; ") + DescribePlace(Place);
    throw TPlaceError("no place of that name; did you mean " + Suggestions +
                      "? (coordinates work too: LAT,LON, e.g. 55.7558,37.6173)");
}

}  // namespace places
