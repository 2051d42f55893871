#include "app/core/place_dialog_model.h"

#include <exception>

#include "app/core/place_setting.h"
#include "app/core/window_core.h"
#include "places/city_search.h"

namespace place_dialog_model {

namespace {

bool Blank(std::string_view Text)
{
    return Text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

const std::string_view ChooseOne = "Выберите город из списка или введите координаты.";

std::vector<places::TPlace> SearchByName(std::string_view Query, std::string_view HomeCountry)
{
    return places::SearchPlaces(Query, places::DefaultSearchLimit, HomeCountry);
}

std::string_view CutUtf8(std::string_view Text, std::size_t Limit)
{
    if (Text.size() <= Limit)
        return Text;
    std::size_t End = Limit;
    // Back over continuation bytes (10xxxxxx) to the start of the character cut.
    while (End > 0 && (static_cast<unsigned char>(Text[End]) & 0xC0) == 0x80)
        --End;
    return Text.substr(0, End);
}

TPlaceDialogModel::TPlaceDialogModel(places::TPlace ZoneCity, TSearch Search)
    : FZoneCity(std::move(ZoneCity)), FSearch(std::move(Search))
{
    if (!FSearch)
        FSearch = [Country = FZoneCity.CountryCode](std::string_view Query) { return SearchByName(Query, Country); };
}

std::string TPlaceDialogModel::ZoneButtonText() const
{
    return window_core::ZoneCityButton(FZoneCity);
}

void TPlaceDialogModel::Search(std::string_view Query)
{
    Query = CutUtf8(Query, QueryLimit);
    FFound.clear();
    FStatus.clear();
    if (Blank(Query))
        return;
    try {
        FFound = FSearch(Query);
    } catch (const std::exception&) {
        FFound.clear();  // a query the search refuses finds nothing
    }
    if (FFound.empty())
        FStatus = window_core::PlaceNoMatches;
    else if (FFound.front().NearMatch)
        FStatus = window_core::PlaceOnlyNear;
}

std::vector<std::string> TPlaceDialogModel::Items() const
{
    std::vector<std::string> Lines;
    Lines.reserve(FFound.size());
    for (const places::TPlace& Place : FFound)
        Lines.push_back(window_core::PlaceItem(Place));
    return Lines;
}

TOutcome TPlaceDialogModel::Accept(std::string_view Coordinates, int Row) const
{
    Coordinates = CutUtf8(Coordinates, CoordinatesLimit);
    if (!Blank(Coordinates)) {
        window_core::TTypedPlace Typed = window_core::TypedPlace(Coordinates);
        if (!Typed.Place)
            return {false, std::nullopt, std::move(Typed.Problem), TFocus::Coordinates};
        return {true, place_setting::Normalized(*Typed.Place), {}, TFocus::None};
    }
    if (Row < 0 || static_cast<std::size_t>(Row) >= FFound.size())
        return {false, std::nullopt, std::string(ChooseOne), TFocus::Search};
    return {true, place_setting::Normalized(FFound[static_cast<std::size_t>(Row)]), {}, TFocus::None};
}

}  // namespace place_dialog_model
