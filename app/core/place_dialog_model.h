// place_dialog_model: the rules of the dialog «Место наблюдения», the same for the Qt
// dialog (app/place_dialog_qt.h) and the Win32 one (app/win32/place_dialog.h), which
// keep only their native widgets and pass what is typed and selected here:
//   - the search of a place by name (SearchByName: the compiled-in index of
//     places/city_search.h, the same in every build), the matches' lines (a near match
//     marked as such) and the status line under them (nothing found; only names like
//     the one typed);
//   - the acceptance: typed coordinates first (their specific error where they are not
//     coordinates), else the selected match, else the request to choose one; the place
//     accepted as it will be read back from the settings (place_setting::Normalized);
//   - the limits of what may be typed (QueryLimit, CoordinatesLimit bytes).
// Names no toolkit.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "places/places.h"

namespace place_dialog_model {

// The places whose name matches a query, best first. May throw any std::exception (a
// query the search refuses: no match).
using TSearch = std::function<std::vector<places::TPlace>(std::string_view)>;

// The program's search by name, the one place the dialogs call it: at most
// places::DefaultSearchLimit cities of places::SearchPlaces (places/city_search.h),
// those of HomeCountry (ISO 3166, "RU"; may be empty) counting twice their population.
// Fast enough to run at every key (bench/bench_places). Throws places::TPlaceError for
// a query it refuses.
std::vector<places::TPlace> SearchByName(std::string_view Query, std::string_view HomeCountry);

// The longest query and coordinates the dialogs take, in bytes of UTF-8.
inline constexpr std::size_t QueryLimit = 200;
inline constexpr std::size_t CoordinatesLimit = 100;

// "Выберите город из списка или введите координаты."
extern const std::string_view ChooseOne;

// Where the dialog puts the keyboard focus after a refused acceptance.
enum class TFocus { None, Search, Coordinates };

// What an acceptance gives: Accepted with the place (none: the zone's city), or not,
// with the status line's text and the field to go back to.
struct TOutcome {
    bool Accepted = false;
    std::optional<places::TPlace> Place;
    std::string Status;
    TFocus Focus = TFocus::None;
};

class TPlaceDialogModel {
public:
    // Search: none for SearchByName with the zone city's country first.
    explicit TPlaceDialogModel(places::TPlace ZoneCity, TSearch Search = {});

    const places::TPlace& ZoneCity() const { return FZoneCity; }
    // The button back to the zone's city: "Город часового пояса: Москва".
    std::string ZoneButtonText() const;

    // Searches Query (cut to QueryLimit bytes at a character's boundary): the matches
    // (none for a query of blanks) and the status line. The dialogs call it at every
    // edit of the name.
    void Search(std::string_view Query);
    const std::vector<places::TPlace>& Found() const { return FFound; }
    // The matches' lines (window_core::PlaceItem), in order.
    std::vector<std::string> Items() const;
    // The status line after the last search: empty, window_core::PlaceNoMatches, or
    // window_core::PlaceOnlyNear where the best match is a near one.
    const std::string& Status() const { return FStatus; }

    // OK (or a match activated) with Coordinates typed and the match Row selected (-1:
    // none), the matches being Found() of Query: typed coordinates win; the place
    // normalised.
    TOutcome Accept(std::string_view Coordinates, int Row) const;
    // The button back to the zone's city: accepted, no place.
    TOutcome ZoneCityChosen() const { return {true, std::nullopt, {}, TFocus::None}; }

private:
    places::TPlace FZoneCity;
    TSearch FSearch;
    std::vector<places::TPlace> FFound;
    std::string FStatus;
};

// Text cut to at most Limit bytes, at the start of a UTF-8 character.
std::string_view CutUtf8(std::string_view Text, std::size_t Limit);

}  // namespace place_dialog_model
