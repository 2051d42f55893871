#include "cli/place_option.h"

#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "cli/numbers.h"
#include "cli/quote.h"
#ifdef LUNACAL_PLACES
#include "cli/place_command.h"
#endif

namespace cli {

places::TPlace CommandPlace(const std::optional<std::string>& Argument)
{
#ifdef LUNACAL_PLACES
    return PlaceFromOption(Argument);
#else
    if (!Argument)
        return places::ZonePlaceOrFallback("UTC");
    if (!places::LooksLikeCoordinates(*Argument))
        throw std::runtime_error("this build has no search of places by name: give coordinates (LAT,LON)");
    try {
        return places::ParseCoordinates(*Argument);
    } catch (const places::TPlaceError& Error) {
        throw UsageError("bad place " + QuoteArgument(*Argument) + ": " + Error.what());
    }
#endif
}

TTimeScale PlaceScale(const std::optional<std::string>& Zone, const places::TPlace& Place, bool AllowDynamical)
{
    if (!Zone && Place.Origin == places::TPlaceOrigin::NameSearch && !Place.Zone.empty())
        return TTimeScale::FromOption(Place.Zone, AllowDynamical);
    return TTimeScale::FromOption(Zone, AllowDynamical);
}

horizon::TObserver ObserverOf(const places::TPlace& Place)
{
    return {Place.Latitude, Place.Longitude, Place.Height};
}

day_details::TSkyPlace SkyPlaceOf(const places::TPlace& Place)
{
    return {Place.Origin == places::TPlaceOrigin::Coordinates ? std::string() : Place.Name, Place.Latitude,
            Place.Longitude, Place.Height};
}

std::string PlaceText(const places::TPlace& Place)
{
    if (Place.Origin == places::TPlaceOrigin::Coordinates)
        return Place.Name + (Place.Height != 0 ? " (" + Fixed(Place.Height, 0) + " m)" : std::string());
    std::string Text = Place.Name;
    for (const std::string* Part : {&Place.Region, &Place.Country})
        if (!Part->empty() && *Part != Place.Name)
            Text += ", " + *Part;
    return Text + " (" + places::FormatCoordinates(Place.Latitude, Place.Longitude) + ")";
}

void SayDefaults(const places::TPlace* Place, const TTimeScale& Scale, bool PlaceGiven, bool ZoneGiven)
{
    if ((PlaceGiven || Place == nullptr) && ZoneGiven)
        return;
    if (isatty(STDOUT_FILENO) != 1)
        return;
    std::string Text = "lunacal-cli: ";
    if (Place != nullptr)
        Text += "the Moon over " + PlaceText(*Place) + (PlaceGiven ? "" : ", the system zone's city (--place for another)") +
                "; ";
    Text += "times in " + Scale.Name() + (ZoneGiven ? "" : " (--tz for another)") + "\n";
    std::fputs(Text.c_str(), stderr);
}

}  // namespace cli
