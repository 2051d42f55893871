// places: a place by name as people type it (places/city_search.h), the index against
// the committed data it is made from, and coordinates as people write them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

// The coordinates of every place of the committed data (cities.tsv, unpacked by the
// build), as 1e-5 degree.
const std::vector<std::pair<long, long>>& DataCoordinates()
{
    static const std::vector<std::pair<long, long>> Read = [] {
        std::vector<std::pair<long, long>> Coordinates;
        std::ifstream In(LUNACAL_CITY_TSV);
        std::string Line;
        while (std::getline(In, Line)) {
            if (Line.empty() || Line[0] == '#')
                continue;
            std::vector<std::string> f;
            for (std::size_t Start = 0, End; f.size() < 8; Start = End + 1) {
                End = Line.find('\t', Start);
                f.push_back(Line.substr(Start, End - Start));
                if (End == std::string::npos)
                    break;
            }
            if (f.size() == 8)
                Coordinates.emplace_back(std::lround(std::stod(f[6]) * 1e5), std::lround(std::stod(f[7]) * 1e5));
        }
        return Coordinates;
    }();
    return Read;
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

TEST(PlaceNames, TheIndexHoldsTheCommittedPlaces)
{
    const auto& Data = DataCoordinates();
    ASSERT_GT(Data.size(), 138000u) << LUNACAL_CITY_TSV;
    // Every place of the data, and the time zones' locations no place of their name is near.
    EXPECT_GE(places::SearchableCityCount(), Data.size());
    EXPECT_LE(places::SearchableCityCount(), Data.size() + 400);
    // Each first answer is a place of the data at its coordinates, or its zone's city at
    // the location tzdata gives the zone.
    for (const TExpected& e : FirstAnswers) {
        const places::TPlace First = places::SearchPlaces(e.Query, 1, e.HomeCountry).front();
        if (First.Source.find("the location tzdata gives") != std::string::npos) {
            const std::optional<places::TPlace> Zone = places::ZonePlace(First.Zone);
            ASSERT_TRUE(Zone) << e.Query;
            EXPECT_EQ(First.Latitude, Zone->Latitude) << e.Query;
            continue;
        }
        const std::pair<long, long> At{std::lround(static_cast<double>(First.Latitude) * 1e5),
                                       std::lround(static_cast<double>(First.Longitude) * 1e5)};
        EXPECT_NE(std::find(Data.begin(), Data.end(), At), Data.end()) << e.Query << ": " << First.Name;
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

// What a Russian user types for the towns, villages and foreign cities they look up, from
// a Russian home: the place meant (its name as shown, its country, about where it is).
TEST(PlaceNames, EverydayQueriesGiveThePlaceMeant)
{
    struct TCase {
        const char* Query;
        const char* Name;
        const char* CountryCode;
        double Latitude, Longitude;
    };
    const TCase Cases[] = {
        // Nicknames and abbreviations, any case.
        {"Питер", "Санкт-Петербург", "RU", 59.94, 30.31},
        {"СПб", "Санкт-Петербург", "RU", 59.94, 30.31},
        {"Спб", "Санкт-Петербург", "RU", 59.94, 30.31},
        {"Мск", "Москва", "RU", 55.76, 37.62},
        {"Екб", "Екатеринбург", "RU", 56.85, 60.6},
        {"Нск", "Новосибирск", "RU", 55.03, 82.92},
        {"Новосиб", "Новосибирск", "RU", 55.03, 82.92},
        {"Нижний", "Нижний Новгород", "RU", 56.33, 44.0},
        {"Н. Новгород", "Нижний Новгород", "RU", 56.33, 44.0},
        {"Владик", "Владивосток", "RU", 43.17, 131.93},
        {"Кёниг", "Калининград", "RU", 54.72, 20.5},
        // A much bigger city whose name begins with the query before a small exact namesake.
        {"Ростов", "Ростов-на-Дону", "RU", 47.23, 39.72},
        {"Франкфурт", "Франкфурт-на-Майне", "DE", 50.12, 8.68},
        // "City, country" and "city, region", either script.
        {"Москва, Россия", "Москва", "RU", 55.76, 37.62},
        {"Moscow, RU", "Москва", "RU", 55.76, 37.62},
        {"Moscow, Idaho", "Москва", "US", 46.73, -117.0},
        {"Paris, Texas", "Париж", "US", 33.66, -95.56},
        {"Лондон, Канада", "Лондон", "CA", 42.98, -81.23},
        {"London, Ontario", "Лондон", "CA", 42.98, -81.23},
        {"Портленд, Орегон", "Портленд", "US", 45.52, -122.68},
        // Towns and villages of 1000 people or more.
        {"Тикси", "Тикси", "RU", 71.69, 128.86},
        {"Плёс", "Плёс", "RU", 57.46, 41.52},
        {"Плес", "Плёс", "RU", 57.46, 41.52},
        {"Шерегеш", "Шерегеш", "RU", 52.92, 87.99},
        {"Листвянка", "Листвянка", "RU", 51.85, 104.87},
        {"Суздаль", "Суздаль", "RU", 56.42, 40.44},
        {"Коктебель", "Коктебель", "UA", 44.96, 35.24},
        {"Абрау-Дюрсо", "Абрау-Дюрсо", "RU", 44.7, 37.6},
        {"Зеленоград", "Зеленоград", "RU", 55.98, 37.19},
        {"Дербент", "Дербент", "RU", 42.06, 48.29},
        {"Норильск", "Норильск", "RU", 69.35, 88.2},
        // A Cyrillic spelling of a place the data names in Latin letters alone.
        {"Таруса", "Tarusa", "RU", 54.72, 37.17},
        {"Териберка", "Teribërka", "RU", 69.16, 35.14},
        // Foreign cities by their Russian names.
        {"Нью Йорк", "Нью-Йорк", "US", 40.71, -74.01},
        {"Париж", "Париж", "FR", 48.85, 2.35},
        {"Рим", "Рим", "IT", 41.89, 12.51},
        {"Прага", "Прага", "CZ", 50.09, 14.42},
        {"Стамбул", "Стамбул", "TR", 41.01, 28.95},
        {"Анталья", "Анталия", "TR", 36.91, 30.7},
        {"Хургада", "Хургада", "EG", 27.26, 33.81},
        {"Пхукет", "Пхукет", "TH", 7.89, 98.4},
        {"Нячанг", "Нячанг", "VN", 12.25, 109.19},
        {"Тбилиси", "Тбилиси", "GE", 41.69, 44.83},
        {"Ереван", "Ереван", "AM", 40.18, 44.51},
        {"Алматы", "Алматы", "KZ", 43.25, 76.92},
        {"Мюнхен", "Мюнхен", "DE", 48.14, 11.58},
        {"Барселона", "Барселона", "ES", 41.39, 2.16},
        {"Сан-Франциско", "Сан-Франциско", "US", 37.77, -122.42},
        {"Хельсинки", "Хельсинки", "FI", 60.17, 24.94},
        {"Кембридж", "Кембридж", "GB", 52.2, 0.12},
        // English and old names.
        {"Saint Petersburg", "Санкт-Петербург", "RU", 59.94, 30.31},
        {"Leningrad", "Санкт-Петербург", "RU", 59.94, 30.31},
        {"Frankfurt", "Франкфурт-на-Майне", "DE", 50.12, 8.68},
    };
    for (const TCase& c : Cases) {
        SCOPED_TRACE(c.Query);
        const auto Found = places::SearchPlaces(c.Query, 5, "RU");
        ASSERT_FALSE(Found.empty());
        const places::TPlace& First = Found.front();
        EXPECT_EQ(First.Name, c.Name) << First.Region << ", " << First.Country;
        EXPECT_EQ(First.CountryCode, c.CountryCode) << First.Name;
        EXPECT_NEAR(static_cast<double>(First.Latitude), c.Latitude, 0.1) << First.Name;
        EXPECT_NEAR(static_cast<double>(First.Longitude), c.Longitude, 0.1 / std::cos(c.Latitude * M_PI / 180))
            << First.Name;
        EXPECT_FALSE(First.NearMatch);
    }
}

// Regions in Russian where CLDR names them, and a query's ", WHERE" that names nothing
// finds nothing.
TEST(PlaceNames, RegionsAndCountriesAsAQueryNamesThem)
{
    EXPECT_EQ(places::SearchPlaces("Париж", 1, "RU").front().Region, "Иль-де-Франс");
    EXPECT_EQ(places::SearchPlaces("Москва", 1, "RU").front().Region, "Москва");
    EXPECT_EQ(places::SearchPlaces("Ростов-на-Дону", 1, "RU").front().Region, "Ростовская область");
    EXPECT_EQ(places::SearchPlaces("Лондон", 1, "RU").front().Country, "Великобритания");
    EXPECT_EQ(places::SearchPlaces("Нью-Йорк", 1, "RU").front().Country, "США");
    EXPECT_TRUE(places::SearchPlaces("Москва, Атлантида", 5, "RU").empty());
    // The Moscows of the United States alone.
    for (const places::TPlace& Place : places::SearchPlaces("Москва, США", 20, "RU"))
        EXPECT_EQ(Place.CountryCode, "US") << Place.Name << ", " << Place.Region;
}

// A near match only where nothing matches exactly, marked; the threshold of the edits:
// none below 5 letters, one from 5, two from 9.
TEST(PlaceNames, NearMatchesAndTheirThreshold)
{
    EXPECT_EQ(places::NearEdits(4), 0);
    EXPECT_EQ(places::NearEdits(5), 1);
    EXPECT_EQ(places::NearEdits(8), 1);
    EXPECT_EQ(places::NearEdits(9), 2);
    // Four letters one edit from Тикси's first four: no near match at all.
    EXPECT_TRUE(places::SearchPlaces("Тиск", 5, "RU").empty() ||
                std::none_of(places::SearchPlaces("Тиск", 20, "RU").begin(), places::SearchPlaces("Тиск", 20, "RU").end(),
                             [](const places::TPlace& p) { return p.NearMatch; }));
    EXPECT_TRUE(places::NearestPlaces("Ткси", 5, "RU").empty());
    // Five: one edit (Тиксы for Тикси), two are too many (Тиыы).
    const auto Tiksi = places::NearestPlaces("Тиксы", 5, "RU");
    ASSERT_EQ(Tiksi.size(), 1u);
    EXPECT_EQ(Tiksi.front().Name, "Тикси");
    EXPECT_TRUE(Tiksi.front().NearMatch);
    EXPECT_TRUE(places::NearestPlaces("Тиыыи", 5, "RU").empty());
    // Nine or more: two (a transposition and an edit).
    const auto Ekaterinburg = places::NearestPlaces("Екатеринбрук", 5, "RU");
    ASSERT_FALSE(Ekaterinburg.empty());
    EXPECT_EQ(Ekaterinburg.front().Name, "Екатеринбург");
    // An exact name is never a near match, and stops them.
    for (const places::TPlace& Place : places::SearchPlaces("Тикси", 20, "RU"))
        EXPECT_FALSE(Place.NearMatch) << Place.Name;
    const auto Typo = places::SearchPlaces("Тиксы", 5, "RU");
    ASSERT_FALSE(Typo.empty());
    EXPECT_TRUE(Typo.front().NearMatch);
}
