// lunacal-cli's places: `place [QUERY]`, and the --place option's reading for the
// commands that take one.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "places/place_search.h"

namespace cli {

// place [QUERY] [--format tsv|csv|json]
int RunPlace(std::span<const std::string> Args);

// The place of a --place option (places::PlaceFromArgument): coordinates, else the best
// match of a search by name, or the one close candidate of a name nothing matches, which
// it then names on standard error; none: the system zone's place. Bad coordinates, an
// empty name, several close candidates or a name nothing matches are a UsageError naming
// the argument (Option, as the message calls it: "--place", "--tz").
places::TPlace PlaceFromOption(const std::optional<std::string>& Argument, std::string_view Option = "--place");

// Where Place is a near match (TPlace::NearMatch), one line on standard error, terminal
// or not, naming the place taken for Argument of Option.
void SayNearMatch(std::string_view Option, std::string_view Argument, const places::TPlace& Place);

// The arguments with those that are negative coordinates ("-33.87,151.21") set apart,
// since ParseOptions takes anything beginning with '-' for an option: the coordinates in
// order in Coordinates, the rest returned. An argument after ValueOption is that
// option's value and stays.
std::vector<std::string> SplitNegativeCoordinates(std::span<const std::string> Args,
                                                  std::initializer_list<std::string_view> ValueOptions,
                                                  std::vector<std::string>& Coordinates);

}  // namespace cli
