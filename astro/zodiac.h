// zodiac: the Moon's zodiac sign and its IAU constellation, and the instants it
// enters each.
//
// The sign is a 30-degree band of the Moon's apparent geocentric ecliptic longitude of
// date (moon::MoonPosition: the true equinox of date, nutation included): 0..30 deg
// Aries, 30..60 Taurus, ..., 330..360 Pisces. It is measured from the vernal equinox of
// date and has drifted about a sign from the stars since antiquity.
//
// The constellation is the IAU's region of the sky by the boundaries of Roman (1987),
// "Identification of a Constellation from a Position", PASP 99, 695-699, drawn along
// the hour circles and the parallels of declination of the equinox B1875.0. The Moon's
// position looked up is its geocentric mean position of date: the longitude of
// moon::MoonPosition less the nutation in longitude, the latitude, turned into right
// ascension and declination with the IAU 1976 mean obliquity of date (Meeus 22.2, 13.3,
// 13.4), then precessed rigorously from the mean equator and equinox of date to those of
// B1875.0 (JDE 2405889.258550475) by Meeus, Astronomical Algorithms, 2nd ed., 21.2-21.4
// (Lieske's angles, with the starting epoch's terms). Nutation and aberration are left
// out, as the boundaries are mean places; they move the Moon by less than 20".
//
// The series are evaluated in double precision (astro/search_theory.h: the same terms,
// the values within 1e-9 degree of the extended ones), for the sign at an instant and
// the searches alike, so that the two agree.
//
// Ingresses and entries are found on a fixed grid of TT (nodes every half day from
// TDateTime 0, whatever the span): the Moon's longitude, right ascension and
// declination at the nodes are interpolated by the cubic through four nodes (its
// error below 0.4" for the Moon; the nutation in the longitude at the nodes is
// interpolated from every fourth node, within 0.008"), and every crossing of every
// boundary value that can matter (each multiple of 30 deg in longitude; the right
// ascensions and declinations of the table's rows that meet the box of the sky the
// interval's cubics span) is solved on the cubic, piece by piece between the cubic's
// own extremes. Between two consecutive crossings the Moon stays in one cell of the
// grid those lines make, so in one sign and one constellation, found by one look-up
// in the middle; no stay is too short to be found, a corner cut in a second included.
// Where the cell's answer changes the instant is refined: a constellation entry once
// with the full position (a Newton step with the cubic's slope); a sign ingress on the
// polynomial through the eight nodes around the interval, of the mean longitude, with
// the nutation of its instant (the polynomial within 4e-8 deg of the series). Either
// comes to about 1 ms of the theory's own crossing. A span is therefore found exactly
// as every longer span holding it finds it.
// The Moon's theory itself is good to about 10" (moon.h): 20 s of time in a crossing.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "rtl/extended.h"
#include "rtl/sysutils.h"

namespace zodiac {

using rtl::Extended;
using rtl::TDateTime;

// ---------------------------------------------------------------------------------
// The signs.
// ---------------------------------------------------------------------------------

enum class TSign : std::uint8_t {
    Aries, Taurus, Gemini, Cancer, Leo, Virgo, Libra, Scorpio, Sagittarius, Capricorn, Aquarius, Pisces
};
inline constexpr int SignCount = 12;

// "aries", "taurus", "gemini", "cancer", "leo", "virgo", "libra", "scorpio",
// "sagittarius", "capricorn", "aquarius", "pisces".
std::string_view SignKey(TSign Sign);
// The Russian name, nominative ("Телец") and genitive ("Тельца", as in «в знаке
// Тельца»), UTF-8.
std::string_view SignName(TSign Sign);
std::string_view SignGenitive(TSign Sign);

// The sign of an ecliptic longitude in degrees (any value, reduced to 0..360 first).
TSign SignOfLongitude(Extended Longitude);
// The sign of the Moon's apparent longitude at an instant (TT).
TSign MoonSign(TDateTime Instant);

struct TSignIngress {
    TSign Sign;         // the sign entered
    TDateTime Instant;  // TT
};

// Every entry of the Moon into a sign with From <= Instant < To (TT), in order.
// Raises rtl::EConvertError for a span outside events::FirstInstant..events::LastInstant
// or one that ends before it begins.
std::vector<TSignIngress> SignIngresses(TDateTime From, TDateTime To);

// ---------------------------------------------------------------------------------
// The constellations.
// ---------------------------------------------------------------------------------

// A constellation's index, 0..87, in the order of the IAU's list (alphabetical by the
// Latin name: 0 Andromeda, ..., 72 Taurus, ..., 87 Vulpecula).
using TConstellation = std::uint8_t;
inline constexpr int ConstellationCount = 88;

// The IAU abbreviation ("Tau"), the Latin name ("Taurus"), the Russian name in the
// nominative ("Телец") and the genitive ("Тельца", as in «в созвездии Тельца»), UTF-8.
// Raises rtl::EConvertError for an index of no constellation.
std::string_view ConstellationAbbreviation(TConstellation Constellation);
std::string_view ConstellationLatin(TConstellation Constellation);
std::string_view ConstellationName(TConstellation Constellation);
std::string_view ConstellationGenitive(TConstellation Constellation);

// An equatorial position: right ascension 0..360 and declination -90..90, degrees.
struct TEquatorial {
    Extended RightAscension, Declination;
};

// The constellation of a position of the equinox B1875.0 (degrees; the right ascension
// any value, reduced to 0..360 first): the first row of the table that holds it.
TConstellation ConstellationAt(const TEquatorial& B1875);

// A mean position of the equinox of date at an instant (TT) precessed to B1875.0
// (Meeus 21.2-21.4).
TEquatorial PrecessToB1875(const TEquatorial& OfDate, TDateTime Instant);

// The Moon's geocentric mean position of date precessed to B1875.0, as the header says.
TEquatorial MoonPositionB1875(TDateTime Instant);
// The constellation the Moon is in at an instant (TT).
TConstellation MoonConstellation(TDateTime Instant);

struct TConstellationEntry {
    TConstellation Constellation;  // the constellation entered
    TDateTime Instant;             // TT
};

// Every entry of the Moon into a constellation with From <= Instant < To (TT), in
// order, however short the stay. Raises rtl::EConvertError as SignIngresses does.
std::vector<TConstellationEntry> ConstellationEntries(TDateTime From, TDateTime To);

// Both, from one pass over the span's nodes: what a caller that wants both pays once.
struct TZodiacEvents {
    std::vector<TSignIngress> Signs;
    std::vector<TConstellationEntry> Constellations;
};
TZodiacEvents ZodiacEvents(TDateTime From, TDateTime To, bool Signs, bool Constellations);

}  // namespace zodiac
