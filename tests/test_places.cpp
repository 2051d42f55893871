// places: the compiled-in places of the time zones against tzdata's own files (the
// outside source the table was generated from, read here independently), Windows' zone
// names against CLDR's windowsZones.xml, coordinates typed, and the search by name
// through libgeonames.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "places/places.h"
#ifdef LUNACAL_PLACE_SEARCH
#include "places/place_search.h"
#endif

namespace {

using places::TPlace;
using places::TPlaceError;
using places::TPlaceOrigin;

// A line of zone1970.tab or zone.tab: CODES<TAB>ISO 6709<TAB>ZONE[<TAB>COMMENT], the
// coordinates as degrees.
struct TTabLine {
    long double Latitude, Longitude;
};

long double Iso6709Part(const std::string& Text, int DegreeDigits)
{
    const long double Sign = Text[0] == '-' ? -1 : 1;
    const std::string Digits = Text.substr(1);
    const int Degrees = std::stoi(Digits.substr(0, DegreeDigits));
    const int Minutes = std::stoi(Digits.substr(DegreeDigits, 2));
    const int Seconds = Digits.size() > static_cast<std::size_t>(DegreeDigits) + 2
                            ? std::stoi(Digits.substr(DegreeDigits + 2, 2))
                            : 0;
    return Sign * static_cast<long double>(Degrees * 3600 + Minutes * 60 + Seconds) / 3600;
}

std::map<std::string, TTabLine> ReadTab(const std::string& Path)
{
    std::map<std::string, TTabLine> Zones;
    std::ifstream In(Path);
    std::string Line;
    while (std::getline(In, Line)) {
        if (Line.empty() || Line[0] == '#')
            continue;
        std::istringstream Fields(Line);
        std::string Codes, Coordinates, Zone;
        std::getline(Fields, Codes, '\t');
        std::getline(Fields, Coordinates, '\t');
        std::getline(Fields, Zone, '\t');
        const std::size_t Split = Coordinates.find_first_of("+-", 1);
        const std::string Latitude = Coordinates.substr(0, Split), Longitude = Coordinates.substr(Split);
        Zones[Zone] = {Iso6709Part(Latitude, 2), Iso6709Part(Longitude, 3)};
    }
    return Zones;
}

const std::map<std::string, TTabLine>& Zone1970()
{
    static const auto Zones = ReadTab("/usr/share/zoneinfo/zone1970.tab");
    return Zones;
}

const std::map<std::string, TTabLine>& ZoneTab()
{
    static const auto Zones = ReadTab("/usr/share/zoneinfo/zone.tab");
    return Zones;
}

// The links of tzdata.zi, name -> target.
std::map<std::string, std::string> Links()
{
    std::map<std::string, std::string> Result;
    std::ifstream In("/usr/share/zoneinfo/tzdata.zi");
    std::string Line;
    while (std::getline(In, Line))
        if (Line.rfind("L ", 0) == 0) {
            std::istringstream Fields(Line.substr(2));
            std::string Target, Name;
            Fields >> Target >> Name;
            Result[Name] = Target;
        }
    return Result;
}

// Half a second of arc, in degrees: the table holds whole seconds.
constexpr long double ArcSecond = 1.0L / 3600;

}  // namespace

// ---------------------------------------------------------------------------------
// The places of the time zones.
// ---------------------------------------------------------------------------------

TEST(ZonePlaces, DefaultPlacesAreTheZonesPrincipalLocationsNamedInRussian)
{
    // The coordinates: tzdata's zone1970.tab, read here. The names and countries: CLDR
    // 41's ru.xml (exemplar cities; the short territory names).
    struct Case {
        const char* Zone;
        const char* Name;
        const char* Country;
        const char* CountryCode;
    };
    const Case Cases[] = {
        {"Europe/Moscow", "Москва", "Россия", "RU"},
        {"Asia/Novosibirsk", "Новосибирск", "Россия", "RU"},
        {"America/New_York", "Нью-Йорк", "США", "US"},
        {"Australia/Sydney", "Сидней", "Австралия", "AU"},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.Zone);
        const std::optional<TPlace> Place = places::ZonePlace(c.Zone);
        ASSERT_TRUE(Place.has_value());
        ASSERT_EQ(Zone1970().count(c.Zone), 1u);
        const TTabLine& Line = Zone1970().at(c.Zone);
        EXPECT_NEAR(Place->Latitude, Line.Latitude, 1e-15L);
        EXPECT_NEAR(Place->Longitude, Line.Longitude, 1e-15L);
        EXPECT_EQ(Place->Height, 0);
        EXPECT_EQ(Place->Name, c.Name);
        EXPECT_EQ(Place->Country, c.Country);
        EXPECT_EQ(Place->CountryCode, c.CountryCode);
        EXPECT_EQ(Place->Zone, c.Zone);
        EXPECT_EQ(Place->Origin, TPlaceOrigin::ZoneDefault);
        EXPECT_NE(Place->Source.find("zone1970.tab"), std::string::npos) << Place->Source;
    }
    // Moscow as zone1970.tab writes it: +554521+0373704.
    const TPlace Moscow = *places::ZonePlace("Europe/Moscow");
    EXPECT_NEAR(Moscow.Latitude, 55 + 45 / 60.0L + 21 / 3600.0L, 1e-15L);
    EXPECT_NEAR(Moscow.Longitude, 37 + 37 / 60.0L + 4 / 3600.0L, 1e-15L);
    // Southern and western coordinates keep their signs: -3352+15113, +404251-0740023.
    EXPECT_LT(places::ZonePlace("Australia/Sydney")->Latitude, -33.8L);
    EXPECT_LT(places::ZonePlace("America/New_York")->Longitude, -74.0L);
}

TEST(ZonePlaces, EveryZoneWithALocationHasItsPlace)
{
    // zone1970.tab first; the zones it merges into others keep their own line of zone.tab
    // (Europe/Oslo).
    std::size_t Checked = 0;
    for (const auto* Tab : {&Zone1970(), &ZoneTab()})
        for (const auto& [Zone, Line] : *Tab) {
            if (Tab == &ZoneTab() && Zone1970().count(Zone) != 0)
                continue;
            SCOPED_TRACE(Zone);
            const std::optional<TPlace> Place = places::ZonePlace(Zone);
            ASSERT_TRUE(Place.has_value());
            EXPECT_NEAR(Place->Latitude, Line.Latitude, 1e-15L);
            EXPECT_NEAR(Place->Longitude, Line.Longitude, 1e-15L);
            EXPECT_FALSE(Place->Name.empty());
            EXPECT_FALSE(Place->Country.empty());
            ++Checked;
        }
    EXPECT_GT(Checked, 300u) << "zone1970.tab not read";
    const std::optional<TPlace> Oslo = places::ZonePlace("Europe/Oslo");
    ASSERT_TRUE(Oslo.has_value());
    EXPECT_EQ(Oslo->Name, "Осло");
    EXPECT_NEAR(Oslo->Latitude, ZoneTab().at("Europe/Oslo").Latitude, 1e-15L);
}

TEST(ZonePlaces, LinksTakeThePlaceOfTheZoneTheyName)
{
    // Every link of tzdata.zi to a zone with a location, under the link's own name.
    const std::map<std::string, std::string> All = Links();
    ASSERT_GT(All.size(), 50u);
    for (const auto& [Name, Target] : All) {
        if (ZoneTab().count(Name) != 0 || Zone1970().count(Name) != 0)
            continue;  // a line of its own, checked above
        const std::optional<TPlace> Principal = places::ZonePlace(Target);
        if (!Principal)
            continue;  // Etc/UTC and the like
        SCOPED_TRACE(Name + " -> " + Target);
        const std::optional<TPlace> Place = places::ZonePlace(Name);
        ASSERT_TRUE(Place.has_value());
        EXPECT_EQ(Place->Latitude, Principal->Latitude);
        EXPECT_EQ(Place->Longitude, Principal->Longitude);
        EXPECT_EQ(Place->Name, Principal->Name);
        EXPECT_EQ(Place->Zone, Name);
        EXPECT_NE(Place->Source.find("a link to " + Target), std::string::npos) << Place->Source;
    }
    // Kyiv, which CLDR 41 files under its old name Europe/Kiev («Киев»), by both names.
    EXPECT_EQ(places::ZonePlace("Europe/Kyiv")->Name, "Киев");
    EXPECT_EQ(places::ZonePlace("Europe/Kiev")->Latitude, places::ZonePlace("Europe/Kyiv")->Latitude);
    EXPECT_EQ(places::ZonePlace("Asia/Kolkata")->Name, places::ZonePlace("Asia/Calcutta")->Name);
    EXPECT_EQ(places::ZonePlace("W-SU")->Name, "Москва");
}

TEST(ZonePlaces, ZonesWithoutALocationFallBackToMoscow)
{
    for (const char* Zone : {"UTC", "Etc/UTC", "Etc/GMT+3", "Nowhere/Land", ""}) {
        SCOPED_TRACE(Zone);
        EXPECT_FALSE(places::ZonePlace(Zone).has_value());
        const TPlace Place = places::ZonePlaceOrFallback(Zone);
        EXPECT_EQ(Place.Name, "Москва");
        EXPECT_EQ(Place.Zone, "Europe/Moscow");
        EXPECT_NE(Place.Source.find("has no location"), std::string::npos) << Place.Source;
    }
    EXPECT_EQ(places::ZonePlaceOrFallback("Asia/Novosibirsk").Name, "Новосибирск");
    // The zone's name in the source is one line of valid UTF-8 whatever it holds: cut
    // at a character, never inside one, and quoted where it is not plain text.
    struct Case {
        std::string Zone, Shown;
    };
    const std::string Cyrillic = [] {
        std::string Text = "<";
        for (int i = 0; i < 40; ++i)
            Text += "Я";
        return Text + ">-3";
    }();
    const Case Cases[] = {
        {"Etc/GMT+3", "the zone Etc/GMT+3 has"},
        {Cyrillic, "the zone " + Cyrillic.substr(0, 63) + " has"},  // 1 + 31 two-byte letters
        {"<\xff\xfe\xfd>5", "the zone $'<\\xff\\xfe\\xfd>5' has"},
        {"<a\tb\nc>-3", "the zone $'<a\\tb\\nc>-3' has"},
    };
    for (const Case& c : Cases) {
        const std::string Source = places::ZonePlaceOrFallback(c.Zone).Source;
        EXPECT_NE(Source.find(c.Shown), std::string::npos) << Source;
        EXPECT_EQ(Source.find_first_of(std::string("\t\n\xff\xfe\xfd")), std::string::npos) << Source;
    }
}

TEST(ZonePlaces, ZoneCitiesAreTheZonesOfTheirOwnLocation)
{
    const std::vector<TPlace> Cities = places::ZoneCities();
    EXPECT_EQ(Cities.size(), [] {
        std::size_t Count = Zone1970().size();
        for (const auto& [Zone, Line] : ZoneTab())
            Count += Zone1970().count(Zone) == 0 ? 1 : 0;
        return Count;
    }());
    for (const TPlace& City : Cities)
        EXPECT_EQ(City.Source.find("a link"), std::string::npos) << City.Zone;
}

TEST(WindowsZones, EveryWindowsZoneMapsToItsIanaZoneAndAPlace)
{
    // The outside source: CLDR's windowsZones.xml, territory 001, read here.
    std::ifstream In("/usr/share/unicode/cldr/common/supplemental/windowsZones.xml");
    std::stringstream Text;
    Text << In.rdbuf();
    const std::string Xml = Text.str();
    const std::regex MapZone("<mapZone other=\"([^\"]+)\" territory=\"001\" type=\"([^\"]+)\"/>");
    std::size_t Count = 0;
    for (auto It = std::sregex_iterator(Xml.begin(), Xml.end(), MapZone); It != std::sregex_iterator(); ++It) {
        const std::string Windows = (*It)[1], Iana = (*It)[2];
        SCOPED_TRACE(Windows);
        EXPECT_EQ(places::IanaZoneOfWindows(Windows), Iana);
        // Every zone Windows may name has a place, but the UTC offsets (Etc/GMT+12).
        if (Iana.rfind("Etc/", 0) != 0) {
            EXPECT_TRUE(places::ZonePlace(Iana).has_value()) << Iana;
        }
        ++Count;
    }
    EXPECT_GT(Count, 100u);
    EXPECT_EQ(places::IanaZoneOfWindows("Russian Standard Time"), "Europe/Moscow");
    EXPECT_EQ(places::IanaZoneOfWindows("N. Central Asia Standard Time"), "Asia/Novosibirsk");
    EXPECT_EQ(places::IanaZoneOfWindows("russian standard time"), "Europe/Moscow");
    EXPECT_FALSE(places::IanaZoneOfWindows("Martian Standard Time").has_value());
    EXPECT_FALSE(places::IanaZoneOfWindows("").has_value());
}

// The way back, for the Win32 program's times at a place: the Windows zone of an IANA
// zone in any territory of windowsZones.xml, and through tzdata's links; every zone a
// place can bring (the zones' table, whose zones GeoNames' cities carry) has one, and
// it leads back to a zone of the same Windows zone.
TEST(WindowsZones, TheWindowsZoneOfAnIanaZone)
{
    const struct {
        const char* Iana;
        const char* Windows;
    } Cases[] = {{"America/New_York", "Eastern Standard Time"},
                 {"America/Detroit", "Eastern Standard Time"},   // territory US
                 {"Europe/Moscow", "Russian Standard Time"},
                 {"Asia/Novosibirsk", "N. Central Asia Standard Time"},
                 {"Europe/Kyiv", "FLE Standard Time"},           // CLDR 41's Europe/Kiev, by tzdata's link
                 {"Asia/Kolkata", "India Standard Time"},        // CLDR's Asia/Calcutta
                 {"Australia/Sydney", "AUS Eastern Standard Time"}};
    for (const auto& c : Cases)
        EXPECT_EQ(places::WindowsZoneOfIana(c.Iana), c.Windows) << c.Iana;
    EXPECT_FALSE(places::WindowsZoneOfIana("Etc/GMT+3").has_value());
    EXPECT_FALSE(places::WindowsZoneOfIana("Mars/Olympus_Mons").has_value());
    // Zones newer than CLDR 41's table (2022's America/Ciudad_Juarez, 2025's
    // America/Coyhaique) or that Windows has none for (Antarctica/Troll, UTC+0 and +2):
    // the window keeps the system's zone for them.
    const std::set<std::string> Unmapped = {"America/Ciudad_Juarez", "America/Coyhaique", "Antarctica/Troll"};
    for (const places::TPlace& City : places::ZoneCities()) {
        if (Unmapped.count(City.Zone))
            continue;
        const std::optional<std::string> Windows = places::WindowsZoneOfIana(City.Zone);
        EXPECT_TRUE(Windows.has_value()) << City.Zone;
        if (!Windows)
            continue;
        EXPECT_TRUE(places::IanaZoneOfWindows(*Windows).has_value()) << City.Zone << " " << *Windows;
    }
}

// ---------------------------------------------------------------------------------
// Coordinates typed.
// ---------------------------------------------------------------------------------

TEST(Coordinates, GoodInputInEveryForm)
{
    struct Case {
        const char* Text;
        long double Latitude, Longitude, Height;
    };
    const long double Dms5545 = 55 + 45 / 60.0L, Dms3737 = 37 + 37 / 60.0L;
    const long double Dms554521 = Dms5545 + 21 / 3600.0L, Dms373704 = Dms3737 + 4 / 3600.0L;
    const Case Cases[] = {
        {"55.7558,37.6173", 55.7558L, 37.6173L, 0},
        {"55.7558,37.6173,150", 55.7558L, 37.6173L, 150},
        {"55.7558, 37.6173, 150", 55.7558L, 37.6173L, 150},
        {"  55.7558 37.6173  ", 55.7558L, 37.6173L, 0},
        {"-33.8679,151.2073", -33.8679L, 151.2073L, 0},
        {"+40.7128,-74.0060,-10.5", 40.7128L, -74.006L, -10.5L},
        {"−33.8679,151.2073", -33.8679L, 151.2073L, 0},  // U+2212 MINUS SIGN
        {"90,180", 90, 180, 0},
        {"-90,-180,-500", -90, -180, -500},
        {"0,0,9000", 0, 0, 9000},
        {".5,.25", 0.5L, 0.25L, 0},
        {"55°45′N 37°37′E", Dms5545, Dms3737, 0},
        {"55°45′21″N 37°37′04″E", Dms554521, Dms373704, 0},
        {"55° 45′ 21″ N, 37° 37′ 04″ E", Dms554521, Dms373704, 0},
        {"55d45'21\"N 37d37'04\"E", Dms554521, Dms373704, 0},
        {"55d45'21''N 37d37'04''E", Dms554521, Dms373704, 0},
        {"55º45’N 37º37’E", Dms5545, Dms3737, 0},
        {"55°45.5′N 37°37′E", 55 + 45.5L / 60, Dms3737, 0},
        {"37°37′E 55°45′N", Dms5545, Dms3737, 0},
        {"33.87S 151.21E", -33.87L, 151.21L, 0},
        {"33°52′s, 151°12′e, 20", -(33 + 52 / 60.0L), 151.2L, 20},
        {"40°42′N 74°00′W 10 m", 40.7L, -74, 10},
        {"55°45′N 37°37′E 150м", Dms5545, Dms3737, 150},
        {"55°,37°", 55, 37, 0},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_TRUE(places::LooksLikeCoordinates(c.Text));
        TPlace Place;
        ASSERT_NO_THROW(Place = places::ParseCoordinates(c.Text));
        EXPECT_NEAR(Place.Latitude, c.Latitude, 1e-15L);
        EXPECT_NEAR(Place.Longitude, c.Longitude, 1e-15L);
        EXPECT_EQ(Place.Height, c.Height);
        EXPECT_EQ(Place.Origin, TPlaceOrigin::Coordinates);
        EXPECT_EQ(Place.Zone, "");
    }
    // Decimal degrees are the long double nearest to the decimal text.
    EXPECT_EQ(places::ParseCoordinates("55.7558,37.6173").Latitude, 55.7558L);
    EXPECT_EQ(places::ParseCoordinates("0.1,0.3").Longitude, 0.3L);
    EXPECT_EQ(places::ParseCoordinates("55.7558,37.6173").Name, "55.7558, 37.6173");
    EXPECT_EQ(places::ParseCoordinates("-0,-0").Name, "0.0000, 0.0000");
}

TEST(Coordinates, BadInputIsRefusedNamingWhatIsWrong)
{
    struct Case {
        const char* Text;
        const char* Named;
    };
    const Case Cases[] = {
        {"95,37", "latitude 95 is outside -90..90"},
        {"-90.0001,0", "latitude -90.0001 is outside"},
        {"55,190", "longitude 190 is outside -180..180"},
        {"55,-180.5", "longitude -180.5 is outside"},
        {"55,37,9500", "height 9500 m is outside -500..9000 m"},
        {"55,37,-501", "height -501 m is outside"},
        {"55", "a latitude without a longitude"},
        {"55,", "a latitude without a longitude"},
        {"55,37,", "nothing after the last comma"},
        {"55,37,150,7", "unexpected text at byte 10"},
        {"55,37 high", "expected a height"},
        {"55,37 north", "unexpected text at byte 8"},  // "n" for the longitude, then "orth"
        {"55.7558x,37", "unexpected text at byte 8"},
        {",37", "no latitude"},
        {"55,,37", "no longitude"},
        {"55°65′N 37°37′E", "65 minutes (0 to 59)"},
        {"55°45′60″N 37°37′E", "60 seconds (0 to 59)"},
        {"55.5°30′N 37°E", "only its last part may have decimals"},
        {"55°45′N 37°37′N", "two latitudes"},
        {"55°45′E 37°37′W", "two longitudes"},
        {"55°45′N 37.6", "of both or of neither"},
        {"-55°N 37°E", "a sign and a hemisphere"},
        {"1234567890123456789,0", "more than 18 significant digits"},
        {"55..7,37", "unexpected text"},
        {"", "no latitude"},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.Text);
        try {
            places::ParseCoordinates(c.Text);
            ADD_FAILURE() << "accepted";
        } catch (const TPlaceError& Error) {
            const std::string Message = Error.what();
            EXPECT_NE(Message.find(c.Named), std::string::npos) << Message;
            EXPECT_EQ(Message.find('\n'), std::string::npos) << Message;
        }
    }
}

TEST(Coordinates, NamesAreNotCoordinates)
{
    for (const char* Text : {"Москва", "Moscow", "", "   ", "St. Petersburg", "'s-Hertogenbosch"})
        EXPECT_FALSE(places::LooksLikeCoordinates(Text)) << Text;
    for (const char* Text : {"55,37", " 55,37", "-33,151", "+1,2", ".5,.5", "95,37", "55 Moscow"})
        EXPECT_TRUE(places::LooksLikeCoordinates(Text)) << Text;
}

// ---------------------------------------------------------------------------------
// A place by name (the compiled-in index of places/city_search.h).
// ---------------------------------------------------------------------------------
#ifdef LUNACAL_PLACE_SEARCH

TEST(PlaceSearch, FindsTheCityAndItsZoneInRussianOrEnglish)
{
    // The expected places: the zone's principal location in zone1970.tab where the city
    // is one (the zone's default place and the search's city are one place), else the
    // city's coordinates as GeoNames gives them (Saint Petersburg 59.9386 N, 30.3141 E).
    struct Case {
        const char* Query;
        const char* Name;
        const char* Country;
        const char* Zone;
        long double Latitude, Longitude;
    };
    const TTabLine& Moscow = Zone1970().at("Europe/Moscow");
    const TTabLine& Novosibirsk = Zone1970().at("Asia/Novosibirsk");
    const Case Cases[] = {
        {"Москва", "Москва", "Россия", "Europe/Moscow", Moscow.Latitude, Moscow.Longitude},
        {"Moscow", "Москва", "Россия", "Europe/Moscow", Moscow.Latitude, Moscow.Longitude},
        {"москва", "Москва", "Россия", "Europe/Moscow", Moscow.Latitude, Moscow.Longitude},
        {"Санкт-Петербург", "Санкт-Петербург", "Россия", "Europe/Moscow", 59.9386L, 30.3141L},
        {"Novosibirsk", "Новосибирск", "Россия", "Asia/Novosibirsk", Novosibirsk.Latitude, Novosibirsk.Longitude},
        {"  Новосибирск ", "Новосибирск", "Россия", "Asia/Novosibirsk", Novosibirsk.Latitude, Novosibirsk.Longitude},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.Query);
        const std::vector<TPlace> Found = places::SearchPlaces(c.Query);
        ASSERT_FALSE(Found.empty());
        const TPlace& Best = Found.front();
        EXPECT_EQ(Best.Name, c.Name);
        EXPECT_EQ(Best.Country, c.Country);
        EXPECT_EQ(Best.CountryCode, "RU");
        EXPECT_EQ(Best.Zone, c.Zone);
        EXPECT_NEAR(Best.Latitude, c.Latitude, 1e-4L);
        EXPECT_NEAR(Best.Longitude, c.Longitude, 1e-4L);
        EXPECT_EQ(Best.Origin, TPlaceOrigin::NameSearch);
        EXPECT_GT(Best.Population, 1000000u);
        for (const TPlace& Each : Found)
            EXPECT_LE(Each.Population, Best.Population) << Each.Name << " " << Each.Region;
    }
}

TEST(PlaceSearch, NothingMatchesAndBadQueries)
{
    EXPECT_TRUE(places::SearchPlaces("Xyzzyqwv").empty());
    for (const char* Query : {"", "   ", "\xff\xfe", "Mos\ncow", "Mos\x1b[2Jcow", "\xc0\xaf"})
        EXPECT_THROW(places::SearchPlaces(Query), TPlaceError) << Query;
    EXPECT_THROW(places::SearchPlaces(std::string(201, 'a')), TPlaceError);
    EXPECT_NO_THROW(places::SearchPlaces(std::string(200, 'a')));
}

TEST(PlaceSearch, PutsTheLanguageAndTheMessagesLocaleBack)
{
    setenv("LANGUAGE", "de", 1);
    const std::string Before = std::setlocale(LC_MESSAGES, nullptr);
    std::vector<TPlace> Found = places::SearchPlaces("Moscow");
    ASSERT_NE(std::getenv("LANGUAGE"), nullptr);
    EXPECT_STREQ(std::getenv("LANGUAGE"), "de");
    EXPECT_EQ(std::setlocale(LC_MESSAGES, nullptr), Before);
    unsetenv("LANGUAGE");
    // And a second search still answers in Russian.
    Found = places::SearchPlaces("Novosibirsk");
    ASSERT_FALSE(Found.empty());
    EXPECT_EQ(Found.front().Name, "Новосибирск");
    EXPECT_EQ(std::getenv("LANGUAGE"), nullptr);
}

TEST(PlaceArgument, CoordinatesElseTheBestMatchElseTheDefault)
{
    const TPlace Typed = places::PlaceFromArgument("55.7558,37.6173,150");
    EXPECT_EQ(Typed.Origin, TPlaceOrigin::Coordinates);
    EXPECT_EQ(Typed.Height, 150);
    // Bad coordinates are an error, never a search for "95,37".
    EXPECT_THROW(places::PlaceFromArgument("95,37"), TPlaceError);
    EXPECT_THROW(places::PlaceFromArgument(""), TPlaceError);
    const TPlace Default = places::PlaceFromArgument(std::nullopt);
    EXPECT_EQ(Default.Origin, TPlaceOrigin::ZoneDefault);
    EXPECT_NE(Default.Source.find("the system's zone"), std::string::npos) << Default.Source;
    const TPlace Found = places::PlaceFromArgument("Moscow");
    EXPECT_EQ(Found.Origin, TPlaceOrigin::NameSearch);
    EXPECT_EQ(Found.Zone, "Europe/Moscow");
    EXPECT_THROW(places::PlaceFromArgument("Xyzzyqwv"), TPlaceError);
    EXPECT_EQ(places::PlacesFromArgument("Moscow").front().Region, Found.Region);
    // The zone's default place and the search's city are one place: the same sky.
    const std::optional<TPlace> Zone = places::ZonePlace("Europe/Moscow");
    ASSERT_TRUE(Zone);
    EXPECT_EQ(Found.Latitude, Zone->Latitude);
    EXPECT_EQ(Found.Longitude, Zone->Longitude);
}
#endif  // LUNACAL_PLACE_SEARCH

#ifdef LUNACAL_PLACE_SEARCH
// --place never guesses silently: the one close candidate is taken and marked (the
// command line says so), several are an error with suggestions, nothing a hint that
// coordinates work.
TEST(PlaceArgument, ANearMatchOnlyWhenItIsTheOneCloseCandidate)
{
    const TPlace Tiksi = places::PlaceFromArgument("Тиксы");
    EXPECT_EQ(Tiksi.Name, "Тикси");
    EXPECT_TRUE(Tiksi.NearMatch);
    EXPECT_FALSE(places::PlaceFromArgument("Тикси").NearMatch);
    // Ростов, Росток and Роскофф, one edit from it each.
    try {
        places::PlaceFromArgument("Ростоф");
        ADD_FAILURE() << "several close candidates taken";
    } catch (const TPlaceError& Error) {
        const std::string What = Error.what();
        EXPECT_NE(What.find("did you mean "), std::string::npos) << What;
        EXPECT_NE(What.find("Ростов-на-Дону (Ростовская область, Россия)"), std::string::npos) << What;
        EXPECT_NE(What.find("Росток"), std::string::npos) << What;
        EXPECT_NE(What.find("LAT,LON"), std::string::npos) << What;
    }
    try {
        places::PlaceFromArgument("Xyzzyqwv");
        ADD_FAILURE() << "nothing matched, yet a place";
    } catch (const TPlaceError& Error) {
        EXPECT_NE(std::string(Error.what()).find("coordinates work too: LAT,LON"), std::string::npos) << Error.what();
    }
}
#endif  // LUNACAL_PLACE_SEARCH
