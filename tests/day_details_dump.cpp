// day_details_dump: the window's texts of a month in a named zone, as the Win32
// program must show them under Wine: the panel's two lines, then each day's tooltip.
// With PLACE, the texts of the Moon over that place besides, and first the panel's
// caption of it ("place Место наблюдения: Москва"): PLACE is an IANA zone whose
// principal location the window takes by default (places::ZonePlaceOrFallback: Moscow
// for UTC), "windows:NAME" for the Windows zone NAME's (through CLDR's windowsZones.xml,
// as the Win32 program takes it), or coordinates (places::ParseCoordinates, a place
// without a name; NAME after them names it, as a place chosen by name: «в г. NAME»).
//
// Usage: day_details_dump YYYY MM ZONE [PLACE [NAME]]
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

#include "app/core/window_core.h"
#include "app/day_details.h"
#include "civil/iana_zone.h"
#include "places/places.h"
#include "rtl/sysutils.h"

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 6) {
        std::fprintf(stderr, "usage: day_details_dump YYYY MM ZONE [PLACE [NAME]]\n");
        return 2;
    }
    try {
        const auto Zone = civil::TIanaZone::Named(argv[3]);
        const auto Year = static_cast<std::uint16_t>(std::atoi(argv[1]));
        const auto Month = static_cast<std::uint16_t>(std::atoi(argv[2]));
        std::optional<day_details::TSkyPlace> Sky;
        if (argc >= 5) {
            const std::string Argument = argv[4];
            places::TPlace Place;
            if (Argument.rfind("windows:", 0) == 0)
                Place = places::ZonePlaceOrFallback(
                    places::IanaZoneOfWindows(Argument.substr(8)).value_or(std::string(places::FallbackZone)));
            else if (places::LooksLikeCoordinates(Argument))
                Place = window_core::TypedPlace(Argument).Place.value();
            else
                Place = places::ZonePlaceOrFallback(Argument);
            if (argc == 6) {
                Place.Name = argv[5];
                Place.Origin = places::TPlaceOrigin::NameSearch;
            }
            Sky = window_core::SkyPlaceOf(Place);
            std::printf("place %s\n", window_core::PlaceCaption(Place).c_str());
        }
        const day_details::TMonthDetails Details = Sky ? day_details::TMonthDetails(Year, Month, *Zone, *Sky)
                                                       : day_details::TMonthDetails(Year, Month, *Zone);
        const auto Lines = Details.PhaseLines();
        std::printf("line1 %s\nline2 %s\n", Lines[0].c_str(), Lines[1].c_str());
        for (int Day = 1; Day <= rtl::DaysInMonth(Year, Month); ++Day) {
            std::string Text = Details.DayText(Day);
            for (char& c : Text)
                if (c == '\n')
                    c = '|';
            std::printf("day %d %s\n", Day, Text.c_str());
        }
    } catch (const std::exception& Error) {
        std::fprintf(stderr, "day_details_dump: %s\n", Error.what());
        return 1;
    }
    return 0;
}
