#include "places/place_search.h"

#ifdef LUNACAL_GEONAMES
#include <dlfcn.h>
#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <memory>

#include <geonames.h>
#endif

namespace places {

namespace {

// At most this many bytes of a query: a city's name and its region, with room to spare.
constexpr std::size_t MaxQueryBytes = 200;

// Whether Text is UTF-8 (shortest forms, no surrogates) without C0, DEL or C1 controls.
bool IsPlainUtf8(std::string_view Text)
{
    std::size_t i = 0;
    while (i < Text.size()) {
        const auto b = static_cast<unsigned char>(Text[i]);
        if (b < 0x80) {
            if (b < 0x20 || b == 0x7F)
                return false;
            ++i;
            continue;
        }
        std::size_t Length = 0;
        std::uint32_t Code = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            Length = 2;
            Code = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            Length = 3;
            Code = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            Length = 4;
            Code = b & 0x07;
        } else {
            return false;
        }
        if (i + Length > Text.size())
            return false;
        for (std::size_t k = 1; k < Length; ++k) {
            const auto c = static_cast<unsigned char>(Text[i + k]);
            if ((c & 0xC0) != 0x80)
                return false;
            Code = Code << 6 | (c & 0x3F);
        }
        if ((Length == 3 && Code < 0x800) || (Length == 4 && (Code < 0x10000 || Code > 0x10FFFF)) ||
            (Code >= 0xD800 && Code <= 0xDFFF) || (Code >= 0x80 && Code <= 0x9F))
            return false;
        i += Length;
    }
    return true;
}

// The query with the spaces around it taken off; throws TPlaceError for one that cannot
// be a name.
std::string_view CheckedQuery(std::string_view Query)
{
    while (!Query.empty() && (Query.front() == ' ' || Query.front() == '\t'))
        Query.remove_prefix(1);
    while (!Query.empty() && (Query.back() == ' ' || Query.back() == '\t'))
        Query.remove_suffix(1);
    if (Query.empty())
        throw TPlaceError("an empty place name");
    if (Query.size() > MaxQueryBytes)
        throw TPlaceError("a place name longer than " + std::to_string(MaxQueryBytes) + " bytes");
    if (!IsPlainUtf8(Query))
        throw TPlaceError("a place name that is not UTF-8 text (or holds control characters)");
    return Query;
}

#ifdef LUNACAL_GEONAMES

// libgeonames is loaded at the first search, not when the program starts: it maps its
// database of cities (and brings GLib and GIO) that nothing else needs. Each function is
// looked up by its name in the library (GLib's through it) and called through a pointer
// of its declared type.
#define LUNACAL_GEONAMES_FUNCTIONS(X)                                                                     \
    X(geonames_query_cities_sync) X(geonames_get_city) X(geonames_city_free) X(geonames_city_get_name)   \
    X(geonames_city_get_state) X(geonames_city_get_country) X(geonames_city_get_country_code)            \
    X(geonames_city_get_timezone) X(geonames_city_get_latitude) X(geonames_city_get_longitude)           \
    X(geonames_city_get_population) X(g_free) X(g_error_free)

// The shared object of Debian's libgeonames0, by its soname.
#ifndef LUNACAL_GEONAMES_SONAME
#define LUNACAL_GEONAMES_SONAME "libgeonames.so.0"
#endif
constexpr const char* GeonamesName = LUNACAL_GEONAMES_SONAME;
// Its gettext domain, the translations of its names.
constexpr const char* GeonamesDomain = "geonames";

struct TGeonames {
#define LUNACAL_GEONAMES_POINTER(Name) decltype(&::Name) Name = nullptr;
    LUNACAL_GEONAMES_FUNCTIONS(LUNACAL_GEONAMES_POINTER)
#undef LUNACAL_GEONAMES_POINTER
};

const TGeonames& Geonames()
{
    static const TGeonames Loaded = [] {
        void* Handle = dlopen(GeonamesName, RTLD_NOW | RTLD_LOCAL);
        if (Handle == nullptr)
            throw TSearchUnavailable(std::string("no search by name: cannot load ") + GeonamesName +
                                     " (install Debian's package " + std::string(SearchPackage) +
                                     "); coordinates work without it");
        TGeonames Functions;
#define LUNACAL_GEONAMES_LOOKUP(Name)                                                               \
    Functions.Name = reinterpret_cast<decltype(Functions.Name)>(dlsym(Handle, #Name));              \
    if (Functions.Name == nullptr)                                                                  \
        throw TSearchUnavailable(std::string("no search by name: ") + GeonamesName + " has no " #Name);
        LUNACAL_GEONAMES_FUNCTIONS(LUNACAL_GEONAMES_LOOKUP)
#undef LUNACAL_GEONAMES_LOOKUP
        // Its names in UTF-8 whatever the locale's character set (the C locale's is ASCII,
        // into which gettext would transliterate them: "Moskva").
        bind_textdomain_codeset(GeonamesDomain, "UTF-8");
        return Functions;  // the library stays loaded until the program ends
    }();
    return Loaded;
}

// For its lifetime, gettext translates into Russian: libgeonames matches a query against
// the names in the current language and the English ones, and returns the former. gettext
// heeds LANGUAGE only where LC_MESSAGES is not the C locale, so a C locale becomes C.UTF-8
// for the while. Setting LC_MESSAGES (even to the same name) also makes gettext forget
// the translations it has looked up before.
class TRussianMessages {
public:
    TRussianMessages()
    {
        if (const char* Language = std::getenv("LANGUAGE"))
            FLanguage = Language;
        const char* Current = std::setlocale(LC_MESSAGES, nullptr);
        FLocale = Current != nullptr ? Current : "C";
        setenv("LANGUAGE", "ru", 1);
        if (FLocale == "C" || FLocale == "POSIX") {
            for (const char* Name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
                if (std::setlocale(LC_MESSAGES, Name) != nullptr)
                    break;
        } else {
            std::setlocale(LC_MESSAGES, FLocale.c_str());
        }
    }
    ~TRussianMessages()
    {
        if (FLanguage)
            setenv("LANGUAGE", FLanguage->c_str(), 1);
        else
            unsetenv("LANGUAGE");
        std::setlocale(LC_MESSAGES, FLocale.c_str());
    }
    TRussianMessages(const TRussianMessages&) = delete;
    TRussianMessages& operator=(const TRussianMessages&) = delete;

private:
    std::optional<std::string> FLanguage;
    std::string FLocale;
};

std::string Text(const char* Value)
{
    return Value != nullptr ? std::string(Value) : std::string();
}

#endif  // LUNACAL_GEONAMES

}  // namespace

std::vector<TPlace> SearchPlaces(std::string_view Query)
{
    const std::string Checked(CheckedQuery(Query));
#ifdef LUNACAL_GEONAMES
    const TGeonames& Library = Geonames();
    const TRussianMessages Russian;
    guint Count = 0;
    GError* Error = nullptr;
    gint* Indices = Library.geonames_query_cities_sync(Checked.c_str(), GEONAMES_QUERY_DEFAULT, &Count, nullptr, &Error);
    if (Error != nullptr) {
        const std::string Message = Error->message != nullptr ? Error->message : "unknown error";
        Library.g_error_free(Error);
        Library.g_free(Indices);
        throw std::runtime_error("the search by name failed: " + Message);
    }
    const std::unique_ptr<gint, decltype(Library.g_free)> Owned(Indices, Library.g_free);
    std::vector<TPlace> Found;
    for (guint i = 0; Indices != nullptr && i < Count; ++i) {
        GeonamesCity* City = Library.geonames_get_city(Indices[i]);
        if (City == nullptr)
            continue;
        TPlace Place;
        Place.Name = Text(Library.geonames_city_get_name(City));
        Place.Region = Text(Library.geonames_city_get_state(City));
        Place.Country = Text(Library.geonames_city_get_country(City));
        Place.CountryCode = Text(Library.geonames_city_get_country_code(City));
        Place.Zone = Text(Library.geonames_city_get_timezone(City));
        Place.Latitude = Library.geonames_city_get_latitude(City);
        Place.Longitude = Library.geonames_city_get_longitude(City);
        Place.Population = Library.geonames_city_get_population(City);
        Library.geonames_city_free(City);
        Place.Height = 0;
        Place.Origin = TPlaceOrigin::NameSearch;
        Place.Source = "GeoNames (libgeonames), population " + std::to_string(Place.Population);
        // A city outside the ranges would be a fault of the database: left out.
        if (!(Place.Latitude >= -90 && Place.Latitude <= 90 && Place.Longitude >= -180 && Place.Longitude <= 180))
            continue;
        Found.push_back(std::move(Place));
    }
    return Found;
#else
    throw TSearchUnavailable("no search by name in this build; coordinates work");
#endif
}

}  // namespace places
