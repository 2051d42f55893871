// places: a place by name, as people type it, from the compiled-in index of places
// (places/city_index.h, built at build time by places/generate_cities.cpp, read in place:
// a search builds nothing and allocates little): GeoNames' populated places of 1000
// people or more (cities1000, CC BY), with every Latin and Cyrillic name GeoNames and
// libgeonames' gettext catalogues give them, the everyday names of big cities (Питер,
// СПб, Екб: places/data/nicknames.tsv), the exemplar cities of Unicode CLDR in the
// languages of Europe and the former Soviet Union, and tzdata's former zone names. The
// same index in every build, the Windows program's included: toolkit-free, no library
// loaded.
//
// A query and every name are compared folded (places/name_fold.h: case, diacritics, ё/е,
// hyphens, spaces, apostrophes, St/Saint/Sankt/Санкт). A query "NAME, WHERE" keeps the
// places whose country (its Russian or English name, or its ISO code: "Москва, Россия",
// "Moscow, RU") or region (its name or the name's beginning: "Paris, Texas") WHERE names.
// A place matches, best first:
//   0. exactly: the query is one of its names (Wien: Vienna; St Petersburg; Питер);
//   1. exactly a name's later words (Petersburg is also the end of Saint Petersburg);
//   2. by a name's beginning (Novosib);
//   3. by the beginning of a name's later words;
//   4. a Cyrillic query read aloud in Latin letters (BGN/PCGN) is exactly the name of a
//      place that has no Cyrillic name in the data (Шерегеш: Sheregesh);
//   5. ... is the beginning of one;
//   6. where nothing matches exactly (0, 1, 4), within a small edit distance of a whole
//      name (NearEdits: 1 for 5 to 8 letters, 2 for 9 or more; Londn, Ekaterinbrug) that
//      keeps the query's first letter or its second (a letter added before, or the first
//      two swapped); the place is marked NearMatch.
// Within a class the larger population first, a place of HomeCountry counting twice its
// population (so that on a near tie the user's own country comes first), then the data's
// order. A place whose name begins with the query (2) and which is at least
// BiggerByBeginning times as large as every exact match (0, 1) ranks as exact: Ростов
// gives Ростов-на-Дону (1 074 482) before Rostov of Yaroslavl oblast (31 791), Франкфурт
// Frankfurt am Main before Frankfort, Kentucky.
//
// The index is constant data; searches are safe from any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "places/places.h"

namespace places {

// The most places a search gives where no limit is asked.
inline constexpr std::size_t DefaultSearchLimit = 20;

// How many times larger a place found by its name's beginning must be than the exact
// matches to rank among them.
inline constexpr double BiggerByBeginning = 20;

// The edits a near match may differ by from a query of Length code points: 0 below 5, 1
// for 5 to 8, 2 for 9 or more.
int NearEdits(std::size_t Length);

// At most Limit places whose names match Query, best first (as above), each with its
// Russian name (else English), region, country, coordinates, zone and population;
// Origin NameSearch, Source "GeoNames (cities1000), population N" (or the zone's, for a
// time zone's city GeoNames lacks). Empty where nothing matches. HomeCountry: the ISO
// 3166 code of the user's country ("RU"), or empty. Throws TPlaceError for an empty
// query (spaces alone), one longer than 200 bytes, or one that is not UTF-8 text without
// control characters.
std::vector<TPlace> SearchPlaces(std::string_view Query, std::size_t Limit, std::string_view HomeCountry = {});

// The near matches of Query (class 6 above) at the smallest edit distance any name has
// from it, one place a name (the largest that bears it, HomeCountry counting twice),
// distinct places, largest first, at most Limit: where there is one, the one close
// candidate. Throws as SearchPlaces does.
std::vector<TPlace> NearestPlaces(std::string_view Query, std::size_t Limit, std::string_view HomeCountry = {});

// The number of places in the index (139 800 or so: cities1000 of 2013, libgeonames'
// cities it lacks, and the time zones' locations no place of their name is near).
std::size_t SearchableCityCount();

}  // namespace places
