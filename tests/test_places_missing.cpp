// places on a system without libgeonames: this test's copy of the search is built to load
// a library that does not exist (LUNACAL_GEONAMES_SONAME), as a system without Debian's
// libgeonames0 would have it.
#include <gtest/gtest.h>

#include <string>

#include "places/place_search.h"

TEST(PlacesWithoutLibgeonames, ASearchSaysWhichPackageGivesIt)
{
    for (int Attempt = 0; Attempt < 2; ++Attempt) {  // and again: the failed load is not cached as success
        try {
            places::SearchPlaces("Moscow");
            ADD_FAILURE() << "a search without the library";
        } catch (const places::TSearchUnavailable& Missing) {
            const std::string Message = Missing.what();
            EXPECT_NE(Message.find("libgeonames0"), std::string::npos) << Message;
            EXPECT_EQ(Message.find('\n'), std::string::npos) << Message;
        }
    }
    EXPECT_THROW(places::PlaceFromArgument("Москва"), places::TSearchUnavailable);
    // A bad query is still a bad query.
    EXPECT_THROW(places::SearchPlaces(""), places::TPlaceError);
}

TEST(PlacesWithoutLibgeonames, CoordinatesAndTheDefaultStillWork)
{
    const places::TPlace Typed = places::PlaceFromArgument("55.7558,37.6173");
    EXPECT_EQ(Typed.Origin, places::TPlaceOrigin::Coordinates);
    EXPECT_EQ(Typed.Latitude, 55.7558L);
    EXPECT_THROW(places::PlaceFromArgument("95,37"), places::TPlaceError);
    EXPECT_EQ(places::PlaceFromArgument(std::nullopt).Origin, places::TPlaceOrigin::ZoneDefault);
}
