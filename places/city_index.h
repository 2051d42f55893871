// The compiled-in index of the places searched by name (places_cities.cpp, written at
// build time by places/generate_cities.cpp, read by places/city_search.cpp): everything
// the search needs, sorted and laid out by the build, so that a search reads it in place
// and builds nothing at run time.
//
// The large parts are byte strings of little-endian fields:
// - Cities: a TCityRecord of CityRecordBytes per place, in the data's order;
// - NameText: the places' names as shown, each a length byte and its UTF-8;
// - KeyText: every distinct folded name (places/name_fold.h: the folded words joined,
//   UTF-8), sorted bytewise (the order of code points), in blocks of KeyBlockSize keys,
//   each key a record: a byte of the bytes it shares with the key before it in its block
//   (0 for a block's first), a byte of the length of the rest, the rest, a byte of its
//   length in code points (at most 127) with WholeNameKey where some place bears it as a
//   whole name (not its later words), then the number of places that bear it and each
//   place's number times two, plus one where the key is its name's later words
//   (Petersburg of Saint Petersburg), ascending, as differences from the one before:
//   unsigned LEB128 numbers. KeyBlockAt: a u32 offset into KeyText per block.
// The small ones are C++ tables: the regions, the countries, the zones, and the names by
// which a query's ", COUNTRY" is recognised.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace places::tables {

// A place: u32 name (offset into NameText), i32 latitude and i32 longitude (1e-5
// degree), u32 population, u32 packed: region (12 bits; NoRegion where none), zone (10
// bits), country (8 bits), HasCyrillicName (bit 30), TzdataLocation (bit 31: the place is
// its zone's city and has the location tzdata gives the zone).
inline constexpr std::size_t CityRecordBytes = 20;
inline constexpr std::uint32_t NoRegion = 0xFFF;
inline constexpr std::uint32_t HasCyrillicName = 1u << 30;
inline constexpr std::uint32_t TzdataLocation = 1u << 31;
inline constexpr std::uint32_t WholeNameKey = 0x80;

struct TRegion {
    const char* Shown;    // Russian where known, else English
    const char* English;  // GeoNames' (may equal Shown)
};

struct TCountry {
    const char* Code;     // ISO 3166 alpha-2
    const char* Shown;    // CLDR's Russian (the short form where it has one)
    const char* English;  // CLDR's English
};

// A name of a country a query may end with (", Россия", ", RU", ", Russia"): folded.
struct TCountryName {
    const char* Key;
    std::uint8_t Country;
};

extern const char Cities[];
extern const char NameText[];
extern const char KeyText[];
extern const char KeyBlockAt[];
extern const std::size_t CityCount, KeyCount, KeyBlockCount;
inline constexpr std::size_t KeyBlockSize = 16;

extern const TRegion Regions[];
extern const std::size_t RegionCount;
extern const TCountry Countries[];
extern const std::size_t CountryCount;
extern const char* const Zones[];
extern const std::size_t ZoneCount;
extern const TCountryName CountryNames[];  // sorted by Key, bytewise
extern const std::size_t CountryNameCount;

// The u32 or i32 at index i of a byte string of little-endian fields.
inline std::uint32_t U32(const char* Bytes, std::size_t i)
{
    const auto* p = reinterpret_cast<const unsigned char*>(Bytes) + 4 * i;
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace places::tables
