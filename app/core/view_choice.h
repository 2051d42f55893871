// view_choice: how the window turns the Moon's pictures. As seen from the place (the
// default): turned by 180 degrees where the place lies south of the equator, as the Moon
// looks there with the zenith up; or always as from the north (north up, the pictures as
// the sheet has them), or always as from the south (turned). Names no toolkit.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace view_choice {

enum class TViewChoice : std::uint8_t { FromPlace, North, South };

// "place", "north", "south": the settings' value.
constexpr std::string_view Key(TViewChoice Choice)
{
    return Choice == TViewChoice::North ? "north" : Choice == TViewChoice::South ? "south" : "place";
}
constexpr std::optional<TViewChoice> ChoiceOfKey(std::string_view Text)
{
    if (Text == "place")
        return TViewChoice::FromPlace;
    if (Text == "north")
        return TViewChoice::North;
    if (Text == "south")
        return TViewChoice::South;
    return std::nullopt;
}

// Whether the pictures are turned (the view from the southern hemisphere) for a choice
// at a place of geodetic Latitude (degrees, north positive): as from the place, south
// of the equator; the equator itself is seen as from the north, as the pictures are.
constexpr bool SouthernView(TViewChoice Choice, double Latitude)
{
    return Choice == TViewChoice::South || (Choice == TViewChoice::FromPlace && Latitude < 0);
}

}  // namespace view_choice
