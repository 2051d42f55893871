// places: a city by name as people type it (places/city_search.h), the table against
// libgeonames itself where it is installed, and coordinates as people write them.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <string>

#include "places/city_search.h"
#include "places/name_fold.h"
#include "places/places.h"

namespace {

struct TExpected {
    const char* Query;
    const char* HomeCountry;
    const char* CountryCode;
    double Latitude, Longitude;  // GeoNames' city, degrees
};

// The first answer of each query: old and new names, Cyrillic and Latin, with and without
// diacritics, abbreviations, typos, and the big city before its namesakes.
constexpr TExpected FirstAnswers[] = {
    {"Петербург", "RU", "RU", 59.9386, 30.3141},       {"Петербург", "US", "RU", 59.9386, 30.3141},
    {"St Petersburg", "", "RU", 59.9386, 30.3141},     {"St. Petersburg", "US", "RU", 59.9386, 30.3141},
    {"Санкт-Петербург", "", "RU", 59.9386, 30.3141},   {"санкт петербург", "", "RU", 59.9386, 30.3141},
    {"Kiev", "", "UA", 50.4547, 30.5238},              {"Київ", "", "UA", 50.4547, 30.5238},
    {"Киев", "", "UA", 50.4547, 30.5238},              {"Kyiv", "", "UA", 50.4547, 30.5238},
    {"Алма-Ата", "", "KZ", 43.25, 76.9167},            {"Алматы", "", "KZ", 43.25, 76.9167},
    {"Ekaterinburg", "", "RU", 56.8519, 60.6122},      {"Yekaterinburg", "", "RU", 56.8519, 60.6122},
    {"Орел", "", "RU", 52.9651, 36.0785},              {"Орёл", "", "RU", 52.9651, 36.0785},
    {"München", "", "DE", 48.1374, 11.5755},           {"Munchen", "", "DE", 48.1374, 11.5755},
    {"Muenchen", "", "DE", 48.1374, 11.5755},          {"MÜNCHEN", "", "DE", 48.1374, 11.5755},
    {"Praha", "", "CZ", 50.088, 14.4208},              {"Warszawa", "", "PL", 52.2298, 21.0118},
    {"Lisboa", "", "PT", 38.7167, -9.1333},            {"Wien", "", "AT", 48.2085, 16.3721},
    {"Kraków", "", "PL", 50.0614, 19.9366},            {"Krakow", "", "PL", 50.0614, 19.9366},
    {"London", "US", "GB", 51.5085, -0.1257},          {"Лондон", "", "GB", 51.5085, -0.1257},
    {"Paris", "US", "FR", 48.8534, 2.3488},            {"Moscow", "US", "RU", 55.7522, 37.6156},
    {"Москва", "", "RU", 55.7522, 37.6156},            {"Sydney", "CA", "AU", -33.8678, 151.2073},
    {"Birmingham", "US", "GB", 52.4814, -1.8998},      {"Novosib", "", "RU", 55.0415, 82.9346},
    {"Londn", "", "GB", 51.5085, -0.1257},             {"Нижний Новгород", "", "RU", 56.3287, 44.002},
};

// libgeonames' functions, looked up in the installed library; null where it is missing.
struct TLibgeonames {
    int (*Count)() = nullptr;
    void* (*City)(int) = nullptr;
    void (*Free)(void*) = nullptr;
    double (*Latitude)(void*) = nullptr;
    double (*Longitude)(void*) = nullptr;
};

const TLibgeonames& Libgeonames()
{
    static const TLibgeonames Loaded = [] {
        TLibgeonames l;
        void* Handle = dlopen("libgeonames.so.0", RTLD_NOW | RTLD_LOCAL);
        if (Handle == nullptr)
            return l;
        l.Count = reinterpret_cast<int (*)()>(dlsym(Handle, "geonames_get_n_cities"));
        l.City = reinterpret_cast<void* (*)(int)>(dlsym(Handle, "geonames_get_city"));
        l.Free = reinterpret_cast<void (*)(void*)>(dlsym(Handle, "geonames_city_free"));
        l.Latitude = reinterpret_cast<double (*)(void*)>(dlsym(Handle, "geonames_city_get_latitude"));
        l.Longitude = reinterpret_cast<double (*)(void*)>(dlsym(Handle, "geonames_city_get_longitude"));
        return l;
    }();
    return Loaded;
}

}  // namespace

TEST(PlaceNames, TheCityPeopleMeanComesFirst)
{
    for (const TExpected& e : FirstAnswers) {
        SCOPED_TRACE(std::string(e.Query) + " from " + e.HomeCountry);
        const auto Found = places::SearchPlaces(e.Query, 5, e.HomeCountry);
        ASSERT_FALSE(Found.empty());
        const places::TPlace& First = Found.front();
        EXPECT_EQ(First.CountryCode, e.CountryCode) << First.Name << ", " << First.Region;
        // Within about 5 km.
        EXPECT_NEAR(static_cast<double>(First.Latitude), e.Latitude, 0.05) << First.Name;
        EXPECT_NEAR(static_cast<double>(First.Longitude), e.Longitude, 0.05 / std::cos(e.Latitude * M_PI / 180))
            << First.Name;
        EXPECT_EQ(First.Origin, places::TPlaceOrigin::NameSearch);
        EXPECT_FALSE(First.Zone.empty());
    }
}

TEST(PlaceNames, AnExactNameBeforeABeginningAndTheHomeCountryOnANearTie)
{
    // Wien is Vienna's German name; Wiener Neustadt only begins with it.
    const auto Wien = places::SearchPlaces("Wien", 10, "AT");
    ASSERT_GE(Wien.size(), 2u);
    EXPECT_EQ(Wien[0].Name, "Вена");
    // York exactly, before New York's later word; then New York before the smaller Yorks' beginnings.
    const auto York = places::SearchPlaces("York", 10, "");
    ASSERT_FALSE(York.empty());
    EXPECT_EQ(York[0].CountryCode, "GB");
    // Two Moscows, but one twenty times as large: the home country does not turn that round.
    EXPECT_EQ(places::SearchPlaces("Moscow", 3, "US").front().CountryCode, "RU");
    // Within a factor of two it does: Richmond, Virginia (220 289) and Richmond, British
    // Columbia (198 309).
    EXPECT_EQ(places::SearchPlaces("Richmond", 3, "").front().CountryCode, "US");
    EXPECT_EQ(places::SearchPlaces("Richmond", 3, "CA").front().CountryCode, "CA");
    // A limit is a limit; nothing for gibberish.
    EXPECT_EQ(places::SearchPlaces("Mo", 3, "").size(), 3u);
    EXPECT_TRUE(places::SearchPlaces("Xyzzyqwv", 10, "").empty());
    EXPECT_THROW(places::SearchPlaces(" ", 10, ""), places::TPlaceError);
}

TEST(PlaceNames, FoldingAndTheEditDistance)
{
    EXPECT_EQ(places::FoldedKey("München"), places::FoldedKey("MUNCHEN"));
    EXPECT_EQ(places::FoldedKey("Орёл"), places::FoldedKey("ОРЕЛ"));
    EXPECT_EQ(places::FoldedKey("St. Petersburg"), places::FoldedKey("Saint-Petersburg"));
    EXPECT_EQ(places::FoldedKey("Санкт-Петербург"), places::FoldedKey("Св. Петербург"));
    EXPECT_EQ(places::FoldedKey("Kam’yanets"), places::FoldedKey("Kamyanets"));
    EXPECT_EQ(places::FoldedKey("Şanlıurfa"), places::FoldedKey("sanliurfa"));
    EXPECT_EQ(places::FoldedKey("St"), u"st");  // alone it is not "saint": Stockholm, Stuttgart
    EXPECT_EQ(places::EditDistance(u"ekaterinburg", u"yekaterinburg", 2), 1);
    EXPECT_EQ(places::EditDistance(u"алмаата", u"алматы", 2), 2);
    EXPECT_EQ(places::EditDistance(u"londno", u"london", 1), 1);  // a transposition
    EXPECT_EQ(places::EditDistance(u"paris", u"tokyo", 2), 3);
}

TEST(PlaceNames, TheTableHoldsLibgeonamesCities)
{
    const TLibgeonames& l = Libgeonames();
    if (l.Count == nullptr || l.City == nullptr || l.Latitude == nullptr)
        GTEST_SKIP() << "libgeonames0 is not installed";
    // Every city of libgeonames, and the time zones' cities it lacks.
    EXPECT_GE(places::SearchableCityCount(), static_cast<std::size_t>(l.Count()));
    EXPECT_LE(places::SearchableCityCount(), static_cast<std::size_t>(l.Count()) + 400);
    // Each first answer is a city of libgeonames, at its coordinates.
    for (const TExpected& e : FirstAnswers) {
        const places::TPlace First = places::SearchPlaces(e.Query, 1, e.HomeCountry).front();
        bool Same = false;
        for (int i = 0; i < l.Count() && !Same; ++i) {
            void* City = l.City(i);
            Same = std::abs(l.Latitude(City) - static_cast<double>(First.Latitude)) < 1e-5 &&
                   std::abs(l.Longitude(City) - static_cast<double>(First.Longitude)) < 1e-5;
            l.Free(City);
        }
        EXPECT_TRUE(Same) << e.Query << ": " << First.Name;
    }
}

TEST(TypedCoordinates, AsPeopleWriteThem)
{
    struct Case {
        const char* Text;
        long double Latitude, Longitude, Height;
    };
    const Case Cases[] = {
        {"55,7558 37,6173", 55.7558L, 37.6173L, 0},
        {"55,7558; 37,6173", 55.7558L, 37.6173L, 0},
        {"55,7558 37,6173 150", 55.7558L, 37.6173L, 150},
        {"55,37", 55, 37, 0},
        {"55,37 150", 55, 37, 150},
        {"55°45′ с. ш. 37°37′ в. д.", 55.75L, 37 + 37 / 60.0L, 0},
        {"55°45′с.ш. 37°37′в.д.", 55.75L, 37 + 37 / 60.0L, 0},
        {"33°52′ ю. ш. 151°12′ в. д.", -(33 + 52 / 60.0L), 151.2L, 0},
        {"40°42′ с. ш. 74°00′ з. д.", 40.7L, -74, 0},
        {"40°42′N 74°00′W", 40.7L, -74, 0},
        {"N55.7558 E37.6173", 55.7558L, 37.6173L, 0},
        {"S33.8678, E151.2073", -33.8678L, 151.2073L, 0},
        {"E37.6173 N55.7558", 55.7558L, 37.6173L, 0},
        {"55.7558° N, 37.6173° E", 55.7558L, 37.6173L, 0},
        {"55°45'21\"N 37°37'04\"E", 55 + 45 / 60.0L + 21 / 3600.0L, 37 + 37 / 60.0L + 4 / 3600.0L, 0},
        {"С 55°45′ В 37°37′", 55.75L, 37 + 37 / 60.0L, 0},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_TRUE(places::LooksLikeCoordinates(c.Text));
        const places::TPlace p = places::ParseCoordinates(c.Text);
        EXPECT_NEAR(p.Latitude, c.Latitude, 1e-12L);
        EXPECT_NEAR(p.Longitude, c.Longitude, 1e-12L);
        EXPECT_EQ(p.Height, c.Height);
    }
    EXPECT_FALSE(places::LooksLikeCoordinates("Nice"));
    EXPECT_FALSE(places::LooksLikeCoordinates("Воронеж"));
}

TEST(TypedCoordinates, TheReasonForARefusalInEnglishAndRussian)
{
    using places::TCoordinatesProblem;
    struct Case {
        const char* Text;
        TCoordinatesProblem Problem;
        const char* English;  // a part of the message
        const char* Russian;  // a part of the Russian reason
    };
    const Case Cases[] = {
        {"95, 37", TCoordinatesProblem::Latitude, "latitude 95 is outside -90..90", "Широта 95 вне пределов от −90 до 90"},
        {"55,7558 237,6173", TCoordinatesProblem::Longitude, "longitude 237.6173", "Долгота 237,6173 вне"},
        {"55, 37, 9500", TCoordinatesProblem::Height, "height 9500 m", "Высота 9500 м"},
        {"-90,00000000001 0,5", TCoordinatesProblem::Latitude, "latitude -90.00000000001 is",
         "Широта −90,00000000001 вне"},
        {"55°61′N 37°E", TCoordinatesProblem::MinutesOrSeconds, "61 minutes", "Минут 61"},
        {"55N 37N", TCoordinatesProblem::Hemispheres, "two latitudes", "Две широты"},
        {"55°45′ с. ш. 37°37′", TCoordinatesProblem::Hemispheres, "of both or of neither", "у обеих"},
        {"-55N 37E", TCoordinatesProblem::Hemispheres, "a sign and a hemisphere", "Знак и полушарие"},
        {"55", TCoordinatesProblem::Malformed, "without a longitude", "Нет долготы"},
        {"55 x 37", TCoordinatesProblem::Malformed, "no longitude at byte 4", "Не координаты"},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.Text);
        try {
            places::ParseCoordinates(c.Text);
            ADD_FAILURE() << "accepted";
        } catch (const places::TCoordinatesError& Error) {
            EXPECT_EQ(Error.Problem(), c.Problem);
            EXPECT_NE(std::string(Error.what()).find(c.English), std::string::npos) << Error.what();
            EXPECT_NE(Error.Russian().find(c.Russian), std::string::npos) << Error.Russian();
        }
    }
}
