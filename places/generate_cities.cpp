// The build's generator of the compiled-in index of places (places_cities.cpp; its layout
// is places/city_index.h), from
// - the committed data (places/data/cities.tar.xz: cities.tsv and regions.tsv, made by
//   places/make_city_data.cpp from GeoNames' cities1000 and libgeonames' catalogues);
// - the everyday names of big cities (places/data/nicknames.tsv);
// - Unicode CLDR: the exemplar cities of the zones in the languages of Europe and the
//   former Soviet Union, and the countries' Russian and English names;
// - tzdata's zones (the zones' table, places_tables.cpp): the canonical zone of each place,
//   each zone's city, and its former names (Europe/Kiev for Kyiv).
// Each name is folded as a query is (places/name_fold.h).
//
//   generate_cities CITIES_TSV REGIONS_TSV NICKNAMES_TSV CLDR_DIR OUTPUT
//
// A host program: the Windows cross builds compile it with the host's compiler
// (places/CMakeLists.txt), so that every build holds the same index.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "places/city_index.h"
#include "places/name_fold.h"
#include "places/text_fields.h"
#include "places/zone_tables.h"

namespace {

[[noreturn]] void Fail(const std::string& Why)
{
    std::cerr << "generate_cities: " << Why << "; no index written\n";
    std::exit(1);
}

// The data lines of a committed table (comments and blank lines skipped).
std::vector<std::vector<std::string>> ReadTable(const std::filesystem::path& Path, std::size_t MinFields)
{
    std::ifstream In(Path, std::ios::binary);
    if (!In)
        Fail("cannot read " + Path.string());
    std::vector<std::vector<std::string>> Rows;
    std::string Line;
    while (std::getline(In, Line)) {
        if (Line.empty() || Line[0] == '#')
            continue;
        Rows.push_back(places::SplitFields(Line, '\t'));
        if (Rows.back().size() < MinFields)
            Fail(Path.string() + ": a line of " + std::to_string(Rows.back().size()) + " fields");
    }
    return Rows;
}

struct TCity {
    std::string Id, Shown, CountryCode, Zone;
    std::int32_t Latitude = 0, Longitude = 0;  // 1e-5 degree
    std::uint32_t Population = 0;
    std::uint32_t Region = places::tables::NoRegion;
    bool Cyrillic = false;
    bool TzdataLocation = false;  // the location tzdata gives its zone (the zone's city)
};

// Degrees written with at most 5 decimals, as 1e-5 degree.
std::int32_t Hundredthousandths(const std::string& Text)
{
    const double Value = std::strtod(Text.c_str(), nullptr);
    if (!(Value >= -180 && Value <= 180))
        Fail("a coordinate out of range: " + Text);
    return static_cast<std::int32_t>(std::lround(Value * 1e5));
}

bool HasCyrillic(const std::string& Name)
{
    for (std::size_t i = 0; i + 1 < Name.size(); ++i) {
        const auto b = static_cast<unsigned char>(Name[i]);
        if (b == 0xD0 || b == 0xD1 || b == 0xD2 || b == 0xD3)
            return true;
    }
    return false;
}

// The exemplar cities of CLDR's common/main/LANGUAGE.xml, zone -> names.
std::multimap<std::string, std::string> ReadExemplars(const std::filesystem::path& Path)
{
    std::multimap<std::string, std::string> Exemplars;
    std::ifstream In(Path);
    std::string Line, Zone;
    while (std::getline(In, Line)) {
        const std::size_t ZoneAt = Line.find("<zone type=\"");
        if (ZoneAt != std::string::npos) {
            const std::size_t Start = ZoneAt + 12, End = Line.find('"', Start);
            Zone = Line.substr(Start, End - Start);
            continue;
        }
        if (Line.find("</zone>") != std::string::npos) {
            Zone.clear();
            continue;
        }
        const std::size_t Open = Line.find("<exemplarCity");
        if (Zone.empty() || Open == std::string::npos)
            continue;
        const std::size_t Start = Line.find('>', Open), End = Line.find("</exemplarCity>");
        if (Start == std::string::npos || End == std::string::npos || End < Start)
            continue;
        std::string Name = Line.substr(Start + 1, End - Start - 1);
        for (const auto& [Entity, Char] : {std::pair{"&amp;", "&"}, {"&apos;", "'"}, {"&quot;", "\""}})
            for (std::size_t At; (At = Name.find(Entity)) != std::string::npos;)
                Name.replace(At, std::strlen(Entity), Char);
        if (Name.find('&') == std::string::npos && Name.find('<') == std::string::npos)
            Exemplars.emplace(Zone, Name);
    }
    return Exemplars;
}

// CLDR's names of the countries in one language: code -> (name, short name or empty).
std::map<std::string, std::pair<std::string, std::string>> ReadTerritories(const std::filesystem::path& Path)
{
    std::map<std::string, std::pair<std::string, std::string>> Names;
    std::ifstream In(Path);
    std::string Line;
    while (std::getline(In, Line)) {
        const std::size_t At = Line.find("<territory type=\"");
        if (At == std::string::npos || At + 19 >= Line.size() || Line[At + 19] != '"')
            continue;
        const std::string Code = Line.substr(At + 17, 2);
        if (!(Code[0] >= 'A' && Code[0] <= 'Z' && Code[1] >= 'A' && Code[1] <= 'Z'))
            continue;
        const std::size_t Open = Line.find('>', At), Close = Line.find("</territory>");
        if (Open == std::string::npos || Close == std::string::npos || Close < Open)
            continue;
        const std::string Attributes = Line.substr(At + 20, Open - At - 20);
        const std::string Name = Line.substr(Open + 1, Close - Open - 1);
        if (Attributes.find("alt=\"short\"") != std::string::npos)
            Names[Code].second = Name;
        else if (Attributes.find("alt=") == std::string::npos)
            Names[Code].first = Name;
    }
    return Names;
}

const places::tables::TZoneRow* FindZone(const std::string& Zone)
{
    for (std::size_t i = 0; i < places::tables::ZoneRowCount; ++i)
        if (Zone == places::tables::ZoneRows[i].Zone)
            return &places::tables::ZoneRows[i];
    return nullptr;
}

// The distance in kilometres between two places on a sphere (haversine).
double Kilometres(double Lat1, double Lon1, double Lat2, double Lon2)
{
    const double Rad = M_PI / 180;
    const double a = std::sin((Lat2 - Lat1) * Rad / 2), b = std::sin((Lon2 - Lon1) * Rad / 2);
    return 2 * 6371 * std::asin(std::sqrt(a * a + std::cos(Lat1 * Rad) * std::cos(Lat2 * Rad) * b * b));
}

std::string Key(const std::vector<std::u16string>& Words, std::size_t From = 0)
{
    std::string Text;
    for (std::size_t i = From; i < Words.size(); ++i) {
        if (i > From)
            Text += ' ';
        Text += places::Utf8(Words[i]);
    }
    return Text;
}

// The keys of a raw name, each its folded words separated by spaces: the name, without a
// first "saint", and with the German umlauts' spelling.
void AddKeys(const std::string& Name, std::vector<std::string>& Keys)
{
    const auto Add = [&](std::string k) {
        if (!k.empty() && std::find(Keys.begin(), Keys.end(), k) == Keys.end())
            Keys.push_back(std::move(k));
    };
    const std::vector<std::u16string> Words = places::FoldedWords(Name);
    Add(Key(Words));
    if (Words.size() >= 2 && places::IsSaintWord(Words.front()))
        Add(Key(Words, 1));
    if (const std::optional<std::string> German = places::GermanSpelling(Name))
        Add(Key(places::FoldedWords(*German)));
}

// The population from which a place keeps every spelling the data gives it.
constexpr std::uint32_t LargeTown = 15000;

// The languages whose CLDR exemplar cities are names too: Europe's and the former Soviet
// Union's.
constexpr const char* CldrLanguages[] = {
    "ru", "uk", "be", "kk", "uz", "ky", "tg", "tk", "az", "hy", "ka", "et", "lv", "lt", "ro", "en", "de", "fr", "it",
    "es", "pt", "pl", "cs", "sk", "sl", "hr", "sr", "sr_Latn", "bs", "mk", "bg", "el", "hu", "fi", "sv", "da", "nb",
    "nn", "is", "nl", "ga", "cy", "eu", "ca", "gl", "mt", "sq", "lb", "fo", "fy", "rm", "br", "gd", "se", "tr"};

// The parts of zone names that are continents' and oceans' (Europe/Kiev), whose last parts
// are cities; not US/Eastern, Australia/North or Canada/Central.
constexpr const char* CityRegions[] = {"Africa/", "America/", "Asia/", "Atlantic/", "Europe/", "Indian/", "Pacific/"};

// The name of a country shown: CLDR's, or its short form where that is an abbreviation
// (США) or the name has a bracket (Гонконг (САР)).
std::string ShortName(const std::string& Name, const std::string& Short)
{
    if (Short.empty())
        return Name;
    bool Lower = false;  // a small letter, Latin or Cyrillic (U+0430..U+045F)
    for (std::size_t i = 0; i < Short.size(); ++i) {
        const auto b = static_cast<unsigned char>(Short[i]);
        const auto Next = i + 1 < Short.size() ? static_cast<unsigned char>(Short[i + 1]) : 0;
        Lower = Lower || (b >= 'a' && b <= 'z') || (b == 0xD0 && Next >= 0xB0) || b == 0xD1;
    }
    return !Lower || Name.find('(') != std::string::npos ? Short : Name;
}

// Numbers given to names in the order they first come, at most Max of them.
class TNumbering {
public:
    TNumbering(std::size_t Max, const char* What) : FMax(Max), FWhat(What) {}

    std::uint32_t operator()(const std::string& Name)
    {
        const auto [At, New] = FNumbers.emplace(Name, static_cast<std::uint32_t>(FNames.size()));
        if (New)
            FNames.push_back(Name);
        if (FNames.size() > FMax)
            Fail(std::string("more than ") + std::to_string(FMax) + " " + FWhat);
        return At->second;
    }
    const std::vector<std::string>& Names() const { return FNames; }

private:
    std::size_t FMax;
    const char* FWhat;
    std::map<std::string, std::uint32_t> FNumbers;
    std::vector<std::string> FNames;
};

// A C++ string literal of arbitrary bytes, in lines.
void WriteBytes(std::ostream& Out, const char* Name, const std::string& Bytes)
{
    Out << "alignas(4) extern const char " << Name << "[];\n"
        << "alignas(4) const char " << Name << "[" << Bytes.size() + 1 << "] =\n  \"";
    std::size_t Column = 0;
    for (const char ch : Bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x20 && b < 0x7F && b != '\\' && b != '"' && b != '?' && !(b >= '0' && b <= '9')) {
            Out << ch;
            Column += 1;
        } else {
            char Escape[8];
            std::snprintf(Escape, sizeof Escape, "\\%03o", b);
            Out << Escape;
            Column += 4;
        }
        if (Column >= 120) {
            Out << "\"\n  \"";
            Column = 0;
        }
    }
    Out << "\";\n";
}

void Put32(std::string& Out, std::uint32_t Value)
{
    for (int i = 0; i < 4; ++i)
        Out += static_cast<char>((Value >> (8 * i)) & 0xFF);
}

std::string Literal(const std::string& Text)
{
    std::string Out = "\"";
    for (const char ch : Text) {
        const auto b = static_cast<unsigned char>(ch);
        if (ch == '\\' || ch == '"' || ch == '?' || b < 0x20 || b >= 0x80) {
            char Escape[8];
            std::snprintf(Escape, sizeof Escape, "\\%03o", b);
            Out += Escape;
        } else {
            Out += ch;
        }
    }
    return Out + "\"";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 6)
        Fail("usage: generate_cities CITIES_TSV REGIONS_TSV NICKNAMES_TSV CLDR_DIR OUTPUT");
    const std::filesystem::path Cldr = argv[4];

    // The countries, CLDR's names.
    const auto RuTerritories = ReadTerritories(Cldr / "common" / "main" / "ru.xml");
    const auto EnTerritories = ReadTerritories(Cldr / "common" / "main" / "en.xml");
    if (RuTerritories.empty() || EnTerritories.empty())
        Fail("no territories in " + (Cldr / "common" / "main").string() + "/ru.xml, en.xml");
    TNumbering Country(255, "countries");

    // The regions.
    std::vector<std::vector<std::string>> RegionRows = ReadTable(argv[2], 3);
    std::map<std::string, std::uint32_t> RegionOf;
    for (std::size_t i = 0; i < RegionRows.size(); ++i)
        RegionOf.emplace(RegionRows[i][0], static_cast<std::uint32_t>(i));
    if (RegionRows.size() >= places::tables::NoRegion)
        Fail("too many regions");

    // The zones: each place's canonical zone (tzdata's links followed).
    TNumbering Zones(1023, "zones");
    const auto ZoneNumber = [&](const std::string& Zone) {
        const auto* Row = FindZone(Zone);
        return Zones(Row != nullptr ? Row->Principal : Zone);
    };

    // The places and their keys.
    std::vector<TCity> Cities;
    std::vector<std::vector<std::string>> Keys;
    std::unordered_map<std::string, std::vector<std::size_t>> Named;  // key -> places
    std::unordered_map<std::string, std::size_t> ById;
    const auto AddNames = [&](std::size_t i, const std::vector<std::string>& Names) {
        for (const std::string& Name : Names) {
            AddKeys(Name, Keys[i]);
            Cities[i].Cyrillic = Cities[i].Cyrillic || HasCyrillic(Name);
        }
        for (const std::string& k : Keys[i]) {
            auto& List = Named[k];
            if (std::find(List.begin(), List.end(), i) == List.end())
                List.push_back(i);
        }
    };
    for (const std::vector<std::string>& f : ReadTable(argv[1], 9)) {
        TCity c;
        c.Id = f[0];
        c.Shown = f[2].empty() ? f[1] : f[2];
        c.CountryCode = f[3];
        if (const auto r = RegionOf.find(f[3] + "." + f[4]); r != RegionOf.end())
            c.Region = r->second;
        c.Zone = f[5];
        c.Latitude = Hundredthousandths(f[6]);
        c.Longitude = Hundredthousandths(f[7]);
        if (std::abs(c.Latitude) > 9000000)
            Fail("a latitude out of range in " + std::string(argv[1]) + ": " + f[6]);
        c.Population = static_cast<std::uint32_t>(std::strtoul(f[8].c_str(), nullptr, 10));
        // Its names: GeoNames' and the Russian; the other spellings of a place of 15 000
        // people or more (those libgeonames' catalogues translate), else its Cyrillic ones
        // alone (the dump's other Latin spellings of a village are mostly transliterations
        // nobody types, and would double the index).
        std::vector<std::string> Names = {f[1]};
        if (!f[2].empty())
            Names.push_back(f[2]);
        for (std::size_t n = 9; n < f.size(); ++n)
            if (c.Population >= LargeTown || HasCyrillic(f[n]))
                Names.push_back(f[n]);
        ById.emplace(c.Id, Cities.size());
        Cities.push_back(c);
        Keys.emplace_back();
        AddNames(Cities.size() - 1, Names);
    }
    if (Cities.empty())
        Fail(std::string(argv[1]) + " holds no places");

    // The everyday names.
    for (const std::vector<std::string>& f : ReadTable(argv[3], 2)) {
        const auto Found = ById.find(f[1]);
        if (Found == ById.end())
            Fail(std::string(argv[3]) + ": no place " + f[1] + " for " + f[0]);
        AddNames(Found->second, {f[0]});
    }

    // The city of a zone CLDR names (under its own name or a former one: Europe/Kiev,
    // Europe/Uzhgorod): of the places in its country that bear one of its names, the
    // largest within 50 km of its location, which then takes tzdata's location, so that
    // the zone's default place and the search's city are one place; else the largest
    // farther away; else, for a zone with a location of its own, its row becomes a place.
    std::map<std::string, std::vector<std::string>> ZoneCityNames;  // CLDR's zone -> names
    for (const char* Language : CldrLanguages) {
        const auto Path = Cldr / "common" / "main" / (std::string(Language) + ".xml");
        if (!std::filesystem::is_regular_file(Path))
            continue;
        for (const auto& [Zone, Name] : ReadExemplars(Path))
            if (FindZone(Zone) != nullptr)
                ZoneCityNames[Zone].push_back(Name);
    }
    for (std::size_t r = 0; r < places::tables::ZoneRowCount; ++r) {
        const auto& Row = places::tables::ZoneRows[r];
        if (std::string(Row.Zone) == Row.Principal)
            ZoneCityNames[Row.Zone];  // every zone with a location, named or not
    }
    std::map<std::string, std::size_t> ZoneCity;  // principal zone -> place
    for (auto& [Zone, Names] : ZoneCityNames) {
        const auto* Row = FindZone(Zone);
        const bool Principal = Zone == Row->Principal;
        if (Principal)
            Names.push_back(Row->Name);
        const double Lat = Row->LatitudeSeconds / 3600.0, Lon = Row->LongitudeSeconds / 3600.0;
        std::vector<std::string> ZoneKeys;
        for (const auto& Name : Names)
            AddKeys(Name, ZoneKeys);
        std::size_t Near = Cities.size(), Far = Cities.size();
        for (const std::string& k : ZoneKeys) {
            const auto Found = Named.find(k);
            if (Found == Named.end())
                continue;
            for (const std::size_t i : Found->second) {
                if (Cities[i].CountryCode != Row->CountryCode || Cities[i].Id.rfind("zone:", 0) == 0)
                    continue;
                std::size_t& Best =
                    Kilometres(Lat, Lon, Cities[i].Latitude * 1e-5, Cities[i].Longitude * 1e-5) <= 50 ? Near : Far;
                if (Best == Cities.size() || Cities[i].Population > Cities[Best].Population)
                    Best = i;
            }
        }
        std::size_t Best = Near != Cities.size() ? Near : Far;
        if (Principal && Near == Cities.size()) {
            // No place of its names near: the zone's location becomes one (with the names
            // of a place far away, those names are that place's too).
            const auto Known = ZoneCity.find(Row->Principal);
            if (Known != ZoneCity.end()) {
                Best = Known->second;
            } else {
                TCity c;
                c.Shown = Row->Name;
                c.CountryCode = Row->CountryCode;
                c.Zone = Row->Principal;
                c.Latitude = static_cast<std::int32_t>(std::lround(Row->LatitudeSeconds / 3600.0 * 1e5));
                c.Longitude = static_cast<std::int32_t>(std::lround(Row->LongitudeSeconds / 3600.0 * 1e5));
                c.Id = "zone:" + c.Zone;
                c.TzdataLocation = true;
                Cities.push_back(c);
                Keys.emplace_back();
                Best = Near = Cities.size() - 1;
            }
        }
        if (Best == Cities.size()) {
            // A former name (Europe/Kiev) is its zone's city where the zones' table names
            // them alike; a zone merged into another (Europe/Uzhgorod into Kyiv) is not.
            const auto* Own = FindZone(Row->Principal);
            if (Own == nullptr || std::strcmp(Own->Name, Row->Name) != 0)
                continue;
            const auto Known = ZoneCity.find(Row->Principal);
            if (Known == ZoneCity.end())
                continue;
            Best = Near = Known->second;
        }
        AddNames(Best, Names);
        if (Near == Best && Principal) {
            Cities[Best].Latitude = static_cast<std::int32_t>(std::lround(Row->LatitudeSeconds / 3600.0 * 1e5));
            Cities[Best].Longitude = static_cast<std::int32_t>(std::lround(Row->LongitudeSeconds / 3600.0 * 1e5));
            Cities[Best].Zone = Row->Principal;
            Cities[Best].TzdataLocation = true;
        }
        if (Near == Best || Principal)
            ZoneCity.emplace(Row->Principal, Best);
    }
    // Former zone names (tzdata's links) as names of the zone's city, where no other place
    // bears them.
    for (std::size_t r = 0; r < places::tables::ZoneRowCount; ++r) {
        const auto& Row = places::tables::ZoneRows[r];
        const std::string Link = Row.Zone;
        if (Link == Row.Principal ||
            std::none_of(std::begin(CityRegions), std::end(CityRegions), [&](const char* p) { return Link.rfind(p, 0) == 0; }))
            continue;
        const auto City = ZoneCity.find(Row.Principal);
        if (City == ZoneCity.end())
            continue;
        std::string Name = Link.substr(Link.rfind('/') + 1);
        std::replace(Name.begin(), Name.end(), '_', ' ');
        const std::string k = Key(places::FoldedWords(Name));
        const auto Other = Named.find(k);
        if (Other != Named.end() && std::any_of(Other->second.begin(), Other->second.end(),
                                                [&](std::size_t i) { return i != City->second; }))
            continue;
        AddNames(City->second, {Name});
    }

    // The places' records and shown names.
    std::string Records, NameText;
    for (const TCity& c : Cities) {
        const std::string Shown = c.Shown.substr(0, 255);
        Put32(Records, static_cast<std::uint32_t>(NameText.size()));
        NameText += static_cast<char>(Shown.size());
        NameText += Shown;
        Put32(Records, static_cast<std::uint32_t>(c.Latitude));
        Put32(Records, static_cast<std::uint32_t>(c.Longitude));
        Put32(Records, c.Population);
        Put32(Records, c.Region | ZoneNumber(c.Zone) << 12 | Country(c.CountryCode) << 22 |
                           (c.Cyrillic ? places::tables::HasCyrillicName : 0) |
                           (c.TzdataLocation ? places::tables::TzdataLocation : 0));
    }

    // The keys: each name whole, and from each later word on; sorted.
    std::map<std::string, std::vector<std::uint32_t>> Index;
    for (std::size_t i = 0; i < Cities.size(); ++i)
        for (const std::string& k : Keys[i]) {
            const std::vector<std::string> Words = places::SplitFields(k, ' ');
            for (std::size_t w = 0; w < Words.size(); ++w) {
                std::string Joined;
                for (std::size_t j = w; j < Words.size(); ++j)
                    Joined += Words[j];
                if (!Joined.empty())
                    Index[Joined].push_back(static_cast<std::uint32_t>(i) * 2 + (w > 0 ? 1 : 0));
            }
        }
    std::string KeyText, KeyBlockAt;
    std::size_t PostingCount = 0, Number = 0;
    std::string Previous;
    const auto Leb128 = [&](std::uint32_t Value) {
        do {
            KeyText += static_cast<char>((Value & 0x7F) | (Value >= 0x80 ? 0x80 : 0));
            Value >>= 7;
        } while (Value != 0);
    };
    for (auto& [k, List] : Index) {
        if (k.size() > 255)
            Fail("a name of more than 255 bytes folded: " + k);
        std::sort(List.begin(), List.end());
        // A place that bears the key whole and as later words: whole.
        std::vector<std::uint32_t> Kept;
        for (const std::uint32_t p : List)
            if (Kept.empty() || Kept.back() / 2 != p / 2)
                Kept.push_back(p);
        std::size_t Shared = 0;
        if (Number % places::tables::KeyBlockSize == 0)
            Put32(KeyBlockAt, static_cast<std::uint32_t>(KeyText.size()));
        else
            while (Shared < Previous.size() && Shared < k.size() && Shared < 255 && Previous[Shared] == k[Shared])
                ++Shared;
        KeyText += static_cast<char>(Shared);
        KeyText += static_cast<char>(k.size() - Shared);
        KeyText += k.substr(Shared);
        const std::size_t Length = std::min<std::size_t>(places::FoldedKey(k).size(), 127);
        const bool Whole = std::any_of(Kept.begin(), Kept.end(), [](std::uint32_t p) { return p % 2 == 0; });
        KeyText += static_cast<char>(Length | (Whole ? places::tables::WholeNameKey : 0));
        Leb128(static_cast<std::uint32_t>(Kept.size()));
        std::uint32_t Last = 0;
        for (const std::uint32_t p : Kept) {
            Leb128(p - Last);
            Last = p;
        }
        PostingCount += Kept.size();
        Previous = k;
        ++Number;
    }
    // The names of the countries a query may end with.
    std::map<std::string, std::uint32_t> CountryKeys;
    for (std::size_t n = 0; n < Country.Names().size(); ++n) {
        const std::string& Code = Country.Names()[n];
        std::vector<std::string> Names = {Code};
        for (const auto* Territories : {&RuTerritories, &EnTerritories})
            if (const auto Found = Territories->find(Code); Found != Territories->end()) {
                Names.push_back(Found->second.first);
                Names.push_back(Found->second.second);
            }
        for (const std::string& Name : Names) {
            const std::string k = places::Utf8(places::FoldedKey(Name));
            if (!k.empty())
                CountryKeys.emplace(k, static_cast<std::uint32_t>(n));
        }
    }

    std::ostringstream Out;
    Out << "// Generated by places/generate_cities.cpp from places/data (GeoNames' cities1000, libgeonames'\n"
           "// names), Unicode CLDR and tzdata. Do not edit.\n"
           "#include \"places/city_index.h\"\n\n"
           "namespace places::tables {\n\n";
    WriteBytes(Out, "Cities", Records);
    WriteBytes(Out, "NameText", NameText);
    WriteBytes(Out, "KeyText", KeyText);
    WriteBytes(Out, "KeyBlockAt", KeyBlockAt);
    Out << "const std::size_t CityCount = " << Cities.size() << ";\n"
        << "const std::size_t KeyCount = " << Index.size() << ";\n"
        << "const std::size_t KeyBlockCount = " << KeyBlockAt.size() / 4 << ";\n\n"
        << "const TRegion Regions[] = {\n";
    for (const auto& r : RegionRows)
        Out << "  {" << Literal(r[1].empty() ? r[2] : r[1]) << ", " << Literal(r[2]) << "},\n";
    Out << "  {\"\", \"\"}};\nconst std::size_t RegionCount = " << RegionRows.size() << ";\n\n"
        << "const TCountry Countries[] = {\n";
    for (const std::string& Code : Country.Names()) {
        std::string Ru = Code, En = Code;
        if (const auto Found = RuTerritories.find(Code); Found != RuTerritories.end())
            Ru = ShortName(Found->second.first, Found->second.second);
        if (const auto Found = EnTerritories.find(Code); Found != EnTerritories.end())
            En = Found->second.first;
        Out << "  {" << Literal(Code) << ", " << Literal(Ru) << ", " << Literal(En) << "},\n";
    }
    Out << "};\nconst std::size_t CountryCount = " << Country.Names().size() << ";\n\n"
        << "const char* const Zones[] = {\n";
    for (const std::string& z : Zones.Names())
        Out << "  " << Literal(z) << ",\n";
    Out << "};\nconst std::size_t ZoneCount = " << Zones.Names().size() << ";\n\n"
        << "const TCountryName CountryNames[] = {\n";
    for (const auto& [k, n] : CountryKeys)
        Out << "  {" << Literal(k) << ", " << n << "},\n";
    Out << "};\nconst std::size_t CountryNameCount = " << CountryKeys.size() << ";\n\n"
        << "}  // namespace places::tables\n";
    const std::string Temporary = std::string(argv[5]) + ".tmp";
    {
        std::ofstream File(Temporary, std::ios::binary | std::ios::trunc);
        File << Out.str();
        if (!File.flush())
            Fail(std::string("cannot write ") + Temporary);
    }
    std::filesystem::rename(Temporary, argv[5]);
    std::cerr << "generate_cities: " << Cities.size() << " places, " << Index.size() << " keys, " << PostingCount
              << " postings\n";
    return 0;
}
