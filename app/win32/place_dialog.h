// place_dialog: the Win32 program's dialog «Место наблюдения» (the resource
// IDD_PLACE): a city of the compiled-in table of the zones' cities searched by name
// (window_core::MatchZoneCities, the matches listed as one types; no libgeonames on
// Windows), coordinates typed, or back to the time zone's city. Its texts are the
// window core's, set when it opens.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <optional>

#include "places/places.h"

namespace place_dialog {

struct TResult {
    bool Accepted = false;                // false: cancelled, nothing changes
    std::optional<places::TPlace> Place;  // none: the time zone's city
};

// Runs the dialog, modal over Owner.
TResult Run(HINSTANCE Instance, HWND Owner, const places::TPlace& ZoneCity);

}  // namespace place_dialog
