// places: where on the Earth the Moon is watched from, for the front ends.
//
// A place is a latitude and a longitude (degrees, north and east positive) and a height
// above sea level (metres), with a name, a country and the IANA zone of its clocks where
// known. The astronomical library takes it as the three numbers; this unit finds one:
// - by time zone: the principal location tzdata gives the zone (zone1970.tab, zone.tab,
//   the links), named by CLDR's exemplar city in Russian; a table generated at build
//   time (tools/generate_places.cmake), so the Windows program has it too;
// - by coordinates typed: "55.7558,37.6173[,150]" or "55°45′21″N 37°37′04″E";
// - by name: places/city_search.h (the compiled-in index of GeoNames' places, every
//   build) and places/place_search.h (the --place argument, on Linux).
// Toolkit-free, no time-zone library: it builds in every build, the Windows cross builds
// included.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/extended.h"

namespace places {

// How a place was found.
enum class TPlaceOrigin {
    ZoneDefault,  // the principal location of a time zone (the compiled-in table)
    Coordinates,  // coordinates typed
    NameSearch,   // a search by name (places/city_search.h)
};

struct TPlace {
    std::string Name;         // UTF-8, Russian where known ("Москва"); the coordinates for a typed place
    std::string Region;       // state, oblast, province (may be empty)
    std::string Country;      // UTF-8, Russian where known (may be empty)
    std::string CountryCode;  // ISO 3166 alpha-2 (may be empty)
    rtl::Extended Latitude = 0;   // degrees, north positive, -90..90
    rtl::Extended Longitude = 0;  // degrees, east positive, -180..180
    rtl::Extended Height = 0;     // metres above sea level; 0 where unknown
    std::string Zone;             // the IANA zone of its clocks; empty for typed coordinates
    std::uint32_t Population = 0; // where known (a search by name), else 0
    TPlaceOrigin Origin = TPlaceOrigin::Coordinates;
    std::string Source;           // where it came from, in words (which zone, which table)
    bool NearMatch = false;       // found by a name within a small edit distance of the one asked for
};

// A place asked for that does not exist: coordinates out of range or malformed, an empty
// query, a name nothing matches. The message names it, on one line.
class TPlaceError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// What is wrong with typed coordinates.
enum class TCoordinatesProblem {
    Malformed,        // not coordinates: unexpected text, a part missing, a number too long
    MinutesOrSeconds, // minutes or seconds of 60 or more, or decimals before the last part
    Hemispheres,      // the hemisphere of one only, two latitudes or two longitudes, a sign and a letter
    Latitude,         // outside -90..90
    Longitude,        // outside -180..180
    Height,           // outside -500..9000 m
};

// Coordinates refused: what() in English for the command line, Russian() the same reason
// in Russian for the windows («Широта 95 вне пределов от −90 до 90.»).
class TCoordinatesError : public TPlaceError {
public:
    TCoordinatesError(TCoordinatesProblem Problem, const std::string& English, std::string Russian)
        : TPlaceError(English), FProblem(Problem), FRussian(std::move(Russian)) {}
    TCoordinatesProblem Problem() const { return FProblem; }
    const std::string& Russian() const { return FRussian; }

private:
    TCoordinatesProblem FProblem;
    std::string FRussian;
};

// The ranges a typed place must lie in.
inline constexpr rtl::Extended MinHeight = -500;   // m (the Dead Sea's shore is at -430 m)
inline constexpr rtl::Extended MaxHeight = 9000;   // m (Everest is 8849 m)

// Coordinates as people write them: the latitude and the longitude, then optionally a
// height in metres (", 150", " 150 m", " 150 м").
// - Decimal degrees: "55.7558,37.6173", "55.7558, 37.6173", "55.7558 37.6173"; with
//   decimal commas where the numbers stand apart: "55,7558 37,6173", "55,7558; 37,6173"
//   (a comma between two digits is a decimal comma where the text has no full stop and
//   the numbers are still apart without it; "55,37" is 55 and 37).
// - Degrees, minutes and seconds: 55°45′21″, 55°45'21", 55d45'21", 55° 45.5′.
// - The hemisphere by a letter before or after the number, English or Russian: 40°42′N
//   74°00′W, N55.7558 E37.6173, 55.7558° N, 37.6173° E, 55°45′ с. ш. 37°37′ в. д.,
//   33°52′ ю. ш. 151°12′ в. д. (с., ю., в., з., with or without ш./д. and the points);
//   the latitude and the longitude then in either order. Else signed numbers, the
//   latitude first.
// Throws TCoordinatesError with the reason (English and Russian): malformed text, minutes
// or seconds of 60 or more, a hemisphere given for one only (or two latitudes), a
// latitude outside -90..90, a longitude outside -180..180, a height outside -500..9000 m.
TPlace ParseCoordinates(std::string_view Text);

// Whether a --place argument or a typed text is to be read as coordinates rather than as
// a name to search: it begins with a digit, a sign or a point, or with a hemisphere
// letter (N, S, E, W, С, Ю, В, З) and then a digit.
bool LooksLikeCoordinates(std::string_view Text);

// "55.7558, 37.6173" (degrees, 4 decimals, about 11 m): the name of a typed place.
std::string FormatCoordinates(rtl::Extended Latitude, rtl::Extended Longitude);

// The place of an IANA zone from the compiled-in table: its principal location, or that
// of the zone a link names (Europe/Kiev -> Europe/Kyiv); nullopt for a zone with no
// location (UTC, Etc/GMT+3) or a name the table does not know. The place's Zone is the
// name asked for.
std::optional<TPlace> ZonePlace(std::string_view Zone);

// The place of a zone with no location of its own (UTC, Etc/*) or an unknown one: Moscow,
// the calendar's home.
inline constexpr std::string_view FallbackZone = "Europe/Moscow";

// ZonePlace of Zone, else that of FallbackZone with a Source that says so. Never fails.
TPlace ZonePlaceOrFallback(std::string_view Zone);

// Every zone of the table that has a location of its own (not the links), in the
// table's order: the cities a user may choose from where no search is available.
std::vector<TPlace> ZoneCities();

// The IANA zone of a Windows zone name ("Russian Standard Time" -> "Europe/Moscow"),
// from CLDR's windowsZones.xml (territory 001); nullopt for a name it does not know.
std::optional<std::string> IanaZoneOfWindows(std::string_view WindowsZone);

// The Windows zone name of an IANA zone ("America/Detroit" -> "Eastern Standard Time"),
// from CLDR's windowsZones.xml in any territory, through tzdata's links for the names
// CLDR spells otherwise ("Europe/Kyiv"); nullopt for a zone it does not map (Etc/...).
std::optional<std::string> WindowsZoneOfIana(std::string_view Iana);

// The versions of tzdata and CLDR the table was made from ("2025b", "41").
std::string TableVersions();

}  // namespace places
