// The Moon's signs and constellations: the names, the look-up of the boundaries at
// their corners and edges, and the ingresses and entries of spans: in order, each a
// change, at the instant the position crosses, the same whatever span holds them, and
// none missed against a dense scan of the same positions.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "astro/events.h"
#include "astro/moon.h"
#include "astro/timescale.h"
#include "astro/tolm_math.h"
#include "astro/zodiac.h"

using rtl::TDateTime;
using namespace zodiac;

namespace {

constexpr TDateTime Second = 1.0 / 86400;

TConstellation ByAbbreviation(const std::string& Abbreviation)
{
    for (int i = 0; i < ConstellationCount; ++i)
        if (ConstellationAbbreviation(static_cast<TConstellation>(i)) == Abbreviation)
            return static_cast<TConstellation>(i);
    ADD_FAILURE() << "no constellation " << Abbreviation;
    return 0;
}

}  // namespace

TEST(ZodiacNames, SignsAndConstellations)
{
    EXPECT_EQ(SignKey(TSign::Aries), "aries");
    EXPECT_EQ(SignKey(TSign::Pisces), "pisces");
    EXPECT_EQ(SignName(TSign::Taurus), "Телец");
    EXPECT_EQ(SignGenitive(TSign::Taurus), "Тельца");
    EXPECT_EQ(SignGenitive(TSign::Pisces), "Рыб");
    EXPECT_THROW(SignKey(static_cast<TSign>(12)), rtl::EConvertError);
    const TConstellation Taurus = ByAbbreviation("Tau");
    EXPECT_EQ(ConstellationLatin(Taurus), "Taurus");
    EXPECT_EQ(ConstellationName(Taurus), "Телец");
    EXPECT_EQ(ConstellationGenitive(ByAbbreviation("Oph")), "Змееносца");
    EXPECT_EQ(ConstellationLatin(ByAbbreviation("Boo")), "Boötes");
    EXPECT_EQ(ConstellationGenitive(ByAbbreviation("Cet")), "Кита");
    // Every constellation of the table has its Russian names, each pair once, and every
    // one of them declines (the window writes "в созвездии Кита").
    std::set<std::string> Names;
    for (int i = 0; i < ConstellationCount; ++i) {
        const auto c = static_cast<TConstellation>(i);
        EXPECT_FALSE(ConstellationName(c).empty());
        EXPECT_NE(ConstellationGenitive(c), ConstellationName(c)) << ConstellationAbbreviation(c);
        EXPECT_TRUE(Names.insert(std::string(ConstellationGenitive(c))).second) << ConstellationGenitive(c);
    }
    EXPECT_THROW(ConstellationAbbreviation(88), rtl::EConvertError);
    EXPECT_THROW(ConstellationName(255), rtl::EConvertError);
}

TEST(ZodiacSigns, OfLongitude)
{
    const struct {
        long double Longitude;
        TSign Sign;
    } Cases[] = {{0, TSign::Aries},          {29.999999L, TSign::Aries},   {30, TSign::Taurus},
                 {359.999999L, TSign::Pisces}, {-0.000001L, TSign::Pisces}, {720 + 245, TSign::Sagittarius}};
    for (const auto& Case : Cases)
        EXPECT_EQ(SignOfLongitude(Case.Longitude), Case.Sign) << static_cast<double>(Case.Longitude);
}

// Points 0.01 h or 0.01 deg beside the boundaries where the zodiacal constellations
// meet (B1875.0): the corner of Ophiuchus, Sagittarius and Scorpius at 17.6 h -30 deg,
// Ophiuchus's slivers into Scorpius, Taurus against Orion and Gemini, Cetus, Eridanus
// and Taurus at 3.28 h -1.75 deg, Sextans between Hydra and Crater.
TEST(ZodiacConstellations, CornersAndEdges)
{
    const struct {
        long double Hours, Declination;
        const char* Expected;
    } Cases[] = {
        {17.59L, -29.99L, "Oph"}, {17.61L, -29.99L, "Sgr"}, {17.59L, -30.01L, "Sco"}, {17.84L, -30.5L, "Sgr"},
        {16.27L, -18.24L, "Oph"}, {16.27L, -18.26L, "Sco"}, {16.27L, -19.26L, "Oph"}, {16.26L, -19.24L, "Sco"},
        {17.17L, -9.99L, "Oph"},  {17.17L, -10.01L, "Ser"}, {5.71L, 22.84L, "Tau"},   {5.71L, 22.82L, "Ori"},
        {5.89L, 21.49L, "Ori"},   {5.89L, 21.51L, "Gem"},   {4.62L, 0.01L, "Ori"},    {4.62L, -0.01L, "Eri"},
        {3.28L, -1.74L, "Cet"},   {3.29L, -1.74L, "Tau"},   {3.28L, -1.76L, "Eri"},   {9.58L, -10.99L, "Hya"},
        {9.59L, -10.99L, "Sex"},  {10.76L, -10.99L, "Crt"}, {6.24L, 9.99L, "Ori"},    {6.25L, 9.99L, "Mon"},
        {23.99L, -25.0L, "Cet"},  {0.01L, -25.0L, "Cet"},   {0.0L, 89.0L, "UMi"},     {12.0L, -89.0L, "Oct"},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(ConstellationAbbreviation(ConstellationAt({Case.Hours * 15, Case.Declination})), Case.Expected)
            << static_cast<double>(Case.Hours) << " h " << static_cast<double>(Case.Declination) << " deg";
    // The right ascension reduced first.
    EXPECT_EQ(ConstellationAt({17.61L * 15 + 720, -29.99L}), ByAbbreviation("Sgr"));
}

// Meeus example 21.b: theta Persei, J2000.0 41.054063, 49.227750 to 2028-11-13.19 TD
// gives 41.547214, 49.348483; here the inverse, from the date of the example back to
// B1875.0 against the same routine's forward path is not available, so the check is
// the precession from a date to itself (none) and the size of the one from J2000.0.
TEST(ZodiacConstellations, PrecessionToB1875)
{
    const TDateTime B1875 = moon::JulianDayToDateTime(2405889.258550475L);
    const TEquatorial Same = PrecessToB1875({41.054063L, 49.227750L}, B1875);
    EXPECT_NEAR(static_cast<double>(Same.RightAscension), 41.054063, 1e-9);
    EXPECT_NEAR(static_cast<double>(Same.Declination), 49.227750, 1e-9);
    // From J2000.0 to B1875.0: 125 years of general precession, about 1.74 deg in
    // longitude; for a star on the equinox, -1.60 deg in RA and -0.70 deg in Dec.
    const TEquatorial Equinox = PrecessToB1875({0, 0}, rtl::EncodeDate(2000, 1, 1) + 0.5);
    EXPECT_NEAR(static_cast<double>(tolm_math::Normalize360(Equinox.RightAscension + 180) - 180), -1.6009, 0.001);
    EXPECT_NEAR(static_cast<double>(Equinox.Declination), -0.6958, 0.001);
}

// A year now and one before TDateTime 0 (the grid's nodes of negative index).
TEST(ZodiacSigns, IngressesOfAYear)
{
    for (const std::uint16_t Year : {2026, 1650}) {
        const TDateTime From = rtl::EncodeDate(Year, 1, 1), To = rtl::EncodeDate(Year + 1, 1, 1);
        const std::vector<TSignIngress> Ingresses = SignIngresses(From, To);
        ASSERT_GE(Ingresses.size(), 160u) << Year;
        ASSERT_LE(Ingresses.size(), 166u) << Year;
        for (std::size_t i = 0; i < Ingresses.size(); ++i) {
            const TSignIngress& e = Ingresses[i];
            if (i > 0) {
                EXPECT_EQ(static_cast<int>(e.Sign), (static_cast<int>(Ingresses[i - 1].Sign) + 1) % 12);
                EXPECT_GT(e.Instant - Ingresses[i - 1].Instant, 1.5);
            }
            // At the instant the longitude is on the boundary, to well under a second
            // of the Moon's motion (0.00015 deg a second).
            moon::TCelestialPosition Moon{};
            moon::MoonPosition(e.Instant, Moon);
            const long double Offset =
                tolm_math::Normalize360(Moon.Longitude - 30 * static_cast<int>(e.Sign) + 180) - 180;
            EXPECT_LT(std::fabs(Offset), 0.00002L) << Year << " #" << i;
            EXPECT_EQ(MoonSign(e.Instant + Second), e.Sign);
            EXPECT_NE(MoonSign(e.Instant - Second), e.Sign);
        }
    }
}

// Ingress instants as astrologers' calendars published them, to the minute, each turned
// to UT from the zone it was given in. Every one is found within a minute; the sources
// rounded or cut the seconds and took their own Delta T.
TEST(ZodiacSigns, PublishedIngresses)
{
    struct TPublished {
        std::uint16_t Year, Month, Day, Hour, Minute;  // UT
        TSign Sign;
        const char* Source;
    };
    const TPublished Published[] = {
        // Gemini on 1 February 2012 at 14:14 EST, in a post of the next day
        {2012, 2, 1, 19, 14, TSign::Gemini, "awitchsdaily.blogspot.com/2012/02"},
        // Scorpio on 10 February 2015: 07:05 in Casablanca, 02:05 EST in Washington
        {2015, 2, 10, 7, 5, TSign::Scorpio, "atlasastrology.com/2015/02/09"},
        // Capricorn on Saturday 14 November 2015 at 19:21 EST, the void's end
        {2015, 11, 15, 0, 21, TSign::Capricorn, "graceastrology.com"},
        // Capricorn on 17 July 2016 at 15:33 EDT
        {2016, 7, 17, 19, 33, TSign::Capricorn, "insightoasis.com/astrology-july-17-2016"},
        // Capricorn on 28 February 2019 at 01:48 EST
        {2019, 2, 28, 6, 48, TSign::Capricorn, "cafeastrology.com/events/february-27-2019"},
        // Taurus at 00:28 UT on 1 February 2020, read from an ephemeris' ingress list
        {2020, 2, 1, 0, 28, TSign::Taurus, "mpkellagher.blogspot.com/2020_01_31"},
    };
    for (const TPublished& p : Published) {
        const TDateTime Minute =
            rtl::EncodeDate(p.Year, p.Month, p.Day) + (p.Hour * 60 + p.Minute) / 1440.0L;
        const TDateTime Around = timescale::UniversalToDynamical(Minute);
        const std::vector<TSignIngress> Found = SignIngresses(Around - 0.5, Around + 0.5);
        ASSERT_EQ(Found.size(), 1u) << p.Source;
        EXPECT_EQ(Found[0].Sign, p.Sign) << p.Source;
        const long double Seconds = (timescale::DynamicalToUniversal(Found[0].Instant) - Minute) * 86400;
        EXPECT_LE(std::fabs(Seconds), 60.0L) << p.Source << ": " << Seconds << " s";
    }
}

// A span in pieces finds what the whole finds, bit for bit.
TEST(ZodiacEventsJoin, PiecesOfASpan)
{
    const TDateTime From = rtl::EncodeDate(2024, 2, 3) + 0.3, To = From + 90;
    const TZodiacEvents Whole = ZodiacEvents(From, To, true, true);
    TZodiacEvents Joined;
    const TDateTime Cuts[] = {From, From + 0.25, From + 7.77, From + 31.5, From + 60.123456, To};
    for (std::size_t i = 0; i + 1 < std::size(Cuts); ++i) {
        const TZodiacEvents Piece = ZodiacEvents(Cuts[i], Cuts[i + 1], true, true);
        Joined.Signs.insert(Joined.Signs.end(), Piece.Signs.begin(), Piece.Signs.end());
        Joined.Constellations.insert(Joined.Constellations.end(), Piece.Constellations.begin(),
                                     Piece.Constellations.end());
    }
    ASSERT_EQ(Joined.Signs.size(), Whole.Signs.size());
    for (std::size_t i = 0; i < Whole.Signs.size(); ++i) {
        EXPECT_EQ(Joined.Signs[i].Sign, Whole.Signs[i].Sign);
        EXPECT_EQ(Joined.Signs[i].Instant, Whole.Signs[i].Instant);
    }
    ASSERT_EQ(Joined.Constellations.size(), Whole.Constellations.size());
    for (std::size_t i = 0; i < Whole.Constellations.size(); ++i) {
        EXPECT_EQ(Joined.Constellations[i].Constellation, Whole.Constellations[i].Constellation);
        EXPECT_EQ(Joined.Constellations[i].Instant, Whole.Constellations[i].Instant);
    }
    // The separate calls agree with the joint one.
    EXPECT_EQ(SignIngresses(From, To).size(), Whole.Signs.size());
    EXPECT_EQ(ConstellationEntries(From, To).size(), Whole.Constellations.size());
}

// Against a scan of the same positions every minute over a sidereal month (the whole
// zodiac), each change bisected to 1 ms: the same entries in the same order, to the
// second; and every stay between two entries is in the constellation entered.
TEST(ZodiacConstellations, EntriesAgainstADenseScan)
{
    const TDateTime From = rtl::EncodeDate(2025, 6, 1), To = From + 27.4;
    const std::vector<TConstellationEntry> Entries = ConstellationEntries(From, To);
    std::vector<TConstellationEntry> Scanned;
    TConstellation Before = MoonConstellation(From);
    for (TDateTime t = From + 60 * Second; t < To; t += 60 * Second) {
        const TConstellation Now = MoonConstellation(t);
        if (Now == Before)
            continue;
        TDateTime a = t - 60 * Second, b = t;
        while (b - a > 0.001 * Second) {
            const TDateTime m = (a + b) / 2;
            (MoonConstellation(m) == Before ? a : b) = m;
        }
        Scanned.push_back({Now, b});
        Before = Now;
    }
    ASSERT_EQ(Entries.size(), Scanned.size());
    ASSERT_GE(Entries.size(), 13u);
    for (std::size_t i = 0; i < Entries.size(); ++i) {
        EXPECT_EQ(Entries[i].Constellation, Scanned[i].Constellation) << i;
        EXPECT_NEAR(Entries[i].Instant, Scanned[i].Instant, 0.01 * Second) << i;
        const TDateTime End = i + 1 < Entries.size() ? Entries[i + 1].Instant : To;
        EXPECT_EQ(MoonConstellation((Entries[i].Instant + End) / 2), Entries[i].Constellation) << i;
    }
}

TEST(ZodiacEventsSpan, EdgesAndErrors)
{
    EXPECT_THROW(SignIngresses(events::FirstInstant - 1, events::FirstInstant + 10), rtl::EConvertError);
    EXPECT_THROW(ConstellationEntries(events::LastInstant - 10, events::LastInstant + 1), rtl::EConvertError);
    EXPECT_THROW(ZodiacEvents(100, 99, true, true), rtl::EConvertError);
    EXPECT_TRUE(SignIngresses(100, 100).empty());
    // The ends of the library's span: the first and last days have their events.
    const TZodiacEvents First = ZodiacEvents(events::FirstInstant, events::FirstInstant + 30, true, true);
    const TZodiacEvents Last = ZodiacEvents(events::LastInstant - 30, events::LastInstant, true, true);
    EXPECT_GE(First.Signs.size(), 10u);
    EXPECT_GE(Last.Constellations.size(), 10u);
    for (const TZodiacEvents* Found : {&First, &Last})
        for (std::size_t i = 1; i < Found->Constellations.size(); ++i)
            EXPECT_NE(Found->Constellations[i].Constellation, Found->Constellations[i - 1].Constellation);
}
