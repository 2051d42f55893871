// A place chosen by name as the place dialog gives it (its name, coordinates, height and
// zone), for the tests of the settings stores on both platforms.
#pragma once

#include "places/places.h"

inline places::TPlace TokyoChosen()
{
    places::TPlace Place = places::ParseCoordinates("35.6895,139.6917,40");
    Place.Name = "Токио";
    Place.Zone = "Asia/Tokyo";
    return Place;
}
