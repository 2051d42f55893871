// The eclipses: the worked examples of Meeus, a sample of 1990-2040 and some local
// circumstances against the Swiss Ephemeris (its compressed JPL DE431 files, Debian's
// swe-basic-data), the joins of spans, the identities, the names and the bad input.
// The whole of 1900-2100 and the sweep 0001-9999 are in tests/eclipses_report.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "astro/eclipses.h"
#include "astro/events.h"
#include "astro/moon.h"
#include "tests/swe_eclipses.h"

using eclipses::TEclipse;
using eclipses::TEclipseKind;
using eclipses::TEclipseType;

namespace {

using swe_eclipses::JulianDay;

// The one eclipse of a kind within a day of a date.
TEclipse EclipseNear(std::uint16_t Year, std::uint16_t Month, std::uint16_t Day, TEclipseKind Kind)
{
    const rtl::TDateTime Date = rtl::EncodeDate(Year, Month, Day);
    std::vector<TEclipse> Found = eclipses::Eclipses(Date - 1, Date + 2);
    std::erase_if(Found, [&](const TEclipse& e) { return e.Kind != Kind; });
    if (Found.size() != 1)
        throw std::runtime_error("expected one eclipse near " + std::to_string(Year) + "-" + std::to_string(Month) +
                                 "-" + std::to_string(Day) + ", found " + std::to_string(Found.size()));
    return Found.front();
}

class SwissEphemeris : public ::testing::Test {
protected:
    static void SetUpTestSuite() { swe_set_ephe_path(swe_reference::EphemerisPath); }
    static void TearDownTestSuite() { swe_close(); }
};

}  // namespace

// ---------------------------------------------------------------------------------
// Against the Swiss Ephemeris: every eclipse of 1990-2040.
// ---------------------------------------------------------------------------------

TEST_F(SwissEphemeris, EveryEclipseOf1990To2040WithItsTypeInstantAndUmbralMagnitude)
{
    using namespace swe_eclipses;
    const rtl::TDateTime From = rtl::EncodeDate(1990, 1, 1), To = rtl::EncodeDate(2041, 1, 1);
    std::vector<TEclipse> Lunar, Solar;
    for (const TEclipse& e : eclipses::Eclipses(From, To))
        (e.Kind == TEclipseKind::Lunar ? Lunar : Solar).push_back(e);
    const double FromUT = JulianDay(From), ToUT = JulianDay(To);
    const std::vector<TPair> Pairs[2] = {Match(Lunar, LunarEclipses(FromUT, ToUT)),
                                         Match(Solar, SolarEclipses(FromUT, ToUT))};
    EXPECT_GE(Pairs[0].size(), 110u);
    EXPECT_GE(Pairs[1].size(), 110u);
    double Worst[2] = {0, 0}, WorstUmbral = 0;
    for (int Kind = 0; Kind < 2; ++Kind) {
        for (const TPair& p : Pairs[Kind]) {
            const double At = p.Ours != nullptr ? JulianDay(p.Ours->Greatest) : p.Theirs->Greatest;
            SCOPED_TRACE(testing::Message() << (Kind == 0 ? "lunar" : "solar") << " eclipse at JD " << std::fixed
                                            << At);
            if (p.Ours == nullptr || p.Theirs == nullptr) {
                EXPECT_TRUE(p.NearEdge) << (p.Ours == nullptr ? "missing here" : "not in the ephemeris");
                continue;
            }
            if (!p.NearEdge) {
                EXPECT_TRUE(p.TypeAgrees) << eclipses::EclipseTypeKey(p.Ours->Type) << " here, "
                                          << eclipses::EclipseTypeKey(p.Theirs->Type) << " in the ephemeris";
            }
            Worst[Kind] = std::max(Worst[Kind], std::fabs(p.Minutes));
            WorstUmbral = std::max(WorstUmbral, std::fabs(p.UmbralDifference));
        }
    }
    std::printf("eclipses 1990-2040 against the Swiss Ephemeris: greatest eclipse within %.2f min (lunar), %.2f min "
                "(solar); umbral magnitudes within %.4f\n",
                Worst[0], Worst[1], WorstUmbral);
    EXPECT_LE(Worst[0], 2.0);
    EXPECT_LE(Worst[1], 5.0);
    EXPECT_LE(WorstUmbral, 0.01);
}

// The contacts of the lunar eclipses of 2015-2030 with the ephemeris's, within two
// minutes, and in their order around the greatest eclipse.
TEST_F(SwissEphemeris, LunarContactsInOrderAndWithinTwoMinutes)
{
    using namespace swe_eclipses;
    const rtl::TDateTime From = rtl::EncodeDate(2015, 1, 1), To = rtl::EncodeDate(2031, 1, 1);
    std::vector<TEclipse> Lunar = eclipses::Eclipses(From, To);
    std::erase_if(Lunar, [](const TEclipse& e) { return e.Kind != TEclipseKind::Lunar; });
    for (const TPair& p : Match(Lunar, LunarEclipses(JulianDay(From), JulianDay(To)))) {
        ASSERT_TRUE(p.Ours != nullptr && p.Theirs != nullptr);
        const TEclipse& e = *p.Ours;
        SCOPED_TRACE(testing::Message() << "lunar eclipse at JD " << std::fixed << JulianDay(e.Greatest));
        EXPECT_LE(p.ContactMinutes, 2.0);
        ASSERT_TRUE(e.P1 && e.P4);
        EXPECT_EQ(e.U1.has_value(), e.Type != TEclipseType::Penumbral);
        EXPECT_EQ(e.U4.has_value(), e.Type != TEclipseType::Penumbral);
        EXPECT_EQ(e.U2.has_value(), e.Type == TEclipseType::Total);
        EXPECT_EQ(e.U3.has_value(), e.Type == TEclipseType::Total);
        std::vector<rtl::TDateTime> Order;
        for (const auto* c : {&e.P1, &e.U1, &e.U2})
            if (c->has_value())
                Order.push_back(**c);
        Order.push_back(e.Greatest);
        for (const auto* c : {&e.U3, &e.U4, &e.P4})
            if (c->has_value())
                Order.push_back(**c);
        EXPECT_TRUE(std::is_sorted(Order.begin(), Order.end()));
        EXPECT_GT(e.PenumbralMagnitude, e.Magnitude + 0.9L);
    }
}

// ---------------------------------------------------------------------------------
// A solar eclipse seen from a place, against the ephemeris's local circumstances on
// the same Delta T (ours).
// ---------------------------------------------------------------------------------

struct TLocalCase {
    const char* Name;
    std::uint16_t Year, Month, Day;
    eclipses::TObserver Place;  // the city's coordinates, rounded
    TEclipseType Type;          // here, as the ephemeris has it
};

const TLocalCase LocalCases[] = {
    {"Madrid_2026", 2026, 8, 12, {40.4168L, -3.7038L, 667}, TEclipseType::Partial},
    {"Reykjavik_2026", 2026, 8, 12, {64.1466L, -21.9426L, 20}, TEclipseType::Total},
    {"Dallas_2024", 2024, 4, 8, {32.7767L, -96.7970L, 131}, TEclipseType::Total},
    {"Luxor_2027", 2027, 8, 2, {25.6872L, 32.6396L, 76}, TEclipseType::Total},
    {"Cairo_2027", 2027, 8, 2, {30.0444L, 31.2357L, 23}, TEclipseType::Partial},
    {"Moscow_2022", 2022, 10, 25, {55.7558L, 37.6173L, 156}, TEclipseType::Partial},
    {"Tokyo_2012", 2012, 5, 21, {35.6762L, 139.6503L, 40}, TEclipseType::Annular},
};

void PrintTo(const TLocalCase& c, std::ostream* os)
{
    *os << c.Name;
}

class LocalSolarEclipse : public SwissEphemeris, public ::testing::WithParamInterface<TLocalCase> {};

TEST_P(LocalSolarEclipse, ContactsWithinTwoMinutesTypeAndMagnitude)
{
    const TLocalCase& c = GetParam();
    const TEclipse e = EclipseNear(c.Year, c.Month, c.Day, TEclipseKind::Solar);
    const eclipses::TLocalSolarEclipse Ours = eclipses::LocalCircumstances(e, c.Place);
    const swe_eclipses::TSweLocal Theirs =
        swe_eclipses::LocalEclipse(JulianDay(rtl::EncodeDate(c.Year, c.Month, c.Day)) - 1, c.Place);
    ASSERT_TRUE(Ours.Eclipsed);
    EXPECT_TRUE(Ours.Visible);
    EXPECT_TRUE(Theirs.Visible);
    EXPECT_EQ(Theirs.Type, c.Type);
    EXPECT_EQ(Ours.Type, c.Type);
    EXPECT_NEAR(JulianDay(Ours.FirstContact), Theirs.First, 2.0 / 1440);
    EXPECT_NEAR(JulianDay(Ours.Maximum), Theirs.Maximum, 2.0 / 1440);
    EXPECT_NEAR(JulianDay(Ours.LastContact), Theirs.Last, 2.0 / 1440);
    // The ephemeris's magnitude is the fraction of the diameter covered throughout; in
    // the total or annular phase ours is the ratio of the diameters, its second figure.
    EXPECT_NEAR(static_cast<double>(Ours.Magnitude), c.Type == TEclipseType::Partial ? Theirs.Magnitude : Theirs.Ratio,
                0.01);
    if (c.Type != TEclipseType::Total) {
        EXPECT_NEAR(static_cast<double>(Ours.Obscuration), Theirs.Obscuration, 0.01);
    }
    EXPECT_EQ(Ours.SecondContact.has_value(), c.Type != TEclipseType::Partial);
    EXPECT_EQ(Ours.ThirdContact.has_value(), c.Type != TEclipseType::Partial);
    if (Ours.SecondContact && Ours.ThirdContact) {
        EXPECT_LT(Ours.FirstContact, *Ours.SecondContact);
        EXPECT_LT(*Ours.SecondContact, Ours.Maximum);
        EXPECT_LT(Ours.Maximum, *Ours.ThirdContact);
        EXPECT_LT(*Ours.ThirdContact, Ours.LastContact);
    }
}

INSTANTIATE_TEST_SUITE_P(Places, LocalSolarEclipse, ::testing::ValuesIn(LocalCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The eclipses of 8 April 2024 and 14 October 2023 crossed the Americas at Moscow's
// night: seen through the Earth the disks would overlap, with the Sun far below the
// horizon throughout; not visible. The Moon's disk never reaches the Sun's at Sydney
// on 12 August 2026 at all.
TEST(LocalSolarEclipse, NotVisibleFromTheOtherSideOfTheEarth)
{
    const eclipses::TObserver Moscow{55.7558L, 37.6173L, 156};
    for (const TEclipse& e :
         {EclipseNear(2024, 4, 8, TEclipseKind::Solar), EclipseNear(2023, 10, 14, TEclipseKind::Solar)}) {
        const eclipses::TLocalSolarEclipse Local = eclipses::LocalCircumstances(e, Moscow);
        EXPECT_FALSE(Local.Visible);
        EXPECT_FALSE(Local.MaximumVisible);
        EXPECT_LT(Local.SunAltitudeFirst, -10);
        EXPECT_LT(Local.SunAltitudeMaximum, -10);
        EXPECT_LT(Local.SunAltitudeLast, -10);
        EXPECT_FALSE(Local.Sunrise || Local.Sunset);
    }
    const eclipses::TLocalSolarEclipse Sydney = eclipses::LocalCircumstances(
        EclipseNear(2026, 8, 12, TEclipseKind::Solar), eclipses::TObserver{-33.8688L, 151.2093L, 20});
    EXPECT_FALSE(Sydney.Eclipsed);
    EXPECT_FALSE(Sydney.Visible);
    EXPECT_EQ(Sydney.Magnitude, 0);
}

// The part seen is cut where the Sun crosses the horizon between the contacts, rising
// or setting: the partial eclipse of 25 October 2022 set during the eclipse in western
// Siberia (Omsk), its maximum still up; that of 12 August 2026 rose eclipsed over the
// northern Pacific; and set in totality off Algeria, seen as total for the seconds of
// totality before the sunset.
TEST(LocalSolarEclipse, TheSunriseAndTheSunsetCutThePartSeen)
{
    struct TCase {
        const char* Name;
        std::uint16_t Year, Month, Day;
        eclipses::TObserver Place;
        bool Rises;                  // else sets between the contacts
        TEclipseType Type, TypeSeen;
    };
    const TCase Cases[] = {
        {"Omsk", 2022, 10, 25, {54.9885L, 73.3242L, 90}, false, TEclipseType::Partial, TEclipseType::Partial},
        {"the northern Pacific", 2026, 8, 12, {45, -170, 0}, true, TEclipseType::Partial, TEclipseType::Partial},
        {"off Algeria", 2026, 8, 12, {37.5L, 5.65L, 0}, false, TEclipseType::Total, TEclipseType::Total},
    };
    for (const TCase& c : Cases) {
        SCOPED_TRACE(c.Name);
        const eclipses::TLocalSolarEclipse Local = eclipses::LocalCircumstances(
            EclipseNear(c.Year, c.Month, c.Day, TEclipseKind::Solar), c.Place);
        ASSERT_TRUE(Local.Eclipsed);
        EXPECT_TRUE(Local.Visible);
        EXPECT_EQ(Local.Type, c.Type);
        EXPECT_EQ(Local.TypeSeen, c.TypeSeen);
        const std::optional<rtl::TDateTime>& Cut = c.Rises ? Local.Sunrise : Local.Sunset;
        ASSERT_TRUE(Cut.has_value());
        EXPECT_FALSE((c.Rises ? Local.Sunset : Local.Sunrise).has_value());
        EXPECT_GT(*Cut, Local.FirstContact);
        EXPECT_LT(*Cut, Local.LastContact);
        ASSERT_EQ(Local.Seen.size(), 1u);
        EXPECT_EQ(c.Rises ? Local.Seen.front().Begin : Local.Seen.front().End, *Cut);
        EXPECT_EQ(c.Rises ? Local.Seen.front().End : Local.Seen.front().Begin,
                  c.Rises ? Local.LastContact : Local.FirstContact);
        EXPECT_EQ(Local.SunAltitudeFirst > eclipses::SunriseAltitude, !c.Rises);
        EXPECT_EQ(Local.SunAltitudeLast > eclipses::SunriseAltitude, c.Rises);
        if (c.TypeSeen == TEclipseType::Total) {
            ASSERT_TRUE(Local.SecondContact && Local.ThirdContact);
            EXPECT_GT(*Cut, *Local.SecondContact) << "the Sun sets in totality";
            EXPECT_LT(*Cut, *Local.ThirdContact);
        }
    }
}

// ---------------------------------------------------------------------------------
// Spans, identities, names and bad input.
// ---------------------------------------------------------------------------------

// 2000-2010 in one span and in pieces cut at odd instants, one of them exactly at an
// eclipse's greatest instant (which belongs to the later piece): the same eclipses.
TEST(EclipseSpans, PiecesJoinedAreTheWholeSpan)
{
    const rtl::TDateTime From = rtl::EncodeDate(2000, 1, 1), To = rtl::EncodeDate(2011, 1, 1);
    const std::vector<TEclipse> Whole = eclipses::Eclipses(From, To);
    ASSERT_GT(Whole.size(), 40u);
    std::vector<rtl::TDateTime> Cuts = {From, Whole[7].Greatest, Whole[20].Greatest + 1e-9};
    for (rtl::TDateTime t = From + 37.3; t < To; t += 211.7)
        Cuts.push_back(t);
    Cuts.push_back(To);
    std::sort(Cuts.begin(), Cuts.end());
    std::vector<TEclipse> Joined;
    for (std::size_t i = 0; i + 1 < Cuts.size(); ++i)
        for (const TEclipse& e : eclipses::Eclipses(Cuts[i], Cuts[i + 1]))
            Joined.push_back(e);
    ASSERT_EQ(Joined.size(), Whole.size());
    for (std::size_t i = 0; i < Whole.size(); ++i) {
        EXPECT_EQ(Joined[i].Kind, Whole[i].Kind) << i;
        EXPECT_EQ(Joined[i].Lunation, Whole[i].Lunation) << i;
        EXPECT_EQ(Joined[i].Greatest, Whole[i].Greatest) << i;
        EXPECT_EQ(Joined[i].Type, Whole[i].Type) << i;
    }
    EXPECT_TRUE(std::is_sorted(Whole.begin(), Whole.end(),
                               [](const TEclipse& a, const TEclipse& b) { return a.Greatest < b.Greatest; }));
}

// The eclipses of a span's phases, each named by its full or new moon: the lunation
// and the instant of the phase it carries are that phase's, and its kind matches.
TEST(EclipseSpans, EachEclipseIsItsPhases)
{
    const std::vector<events::TMoonEvent> Events =
        events::MoonEvents(rtl::EncodeDate(2019, 1, 1), rtl::EncodeDate(2021, 1, 1));
    const std::vector<TEclipse> Found = eclipses::EclipsesOf(Events);
    ASSERT_FALSE(Found.empty());
    for (const TEclipse& e : Found) {
        const auto Phase = std::find_if(Events.begin(), Events.end(), [&](const events::TMoonEvent& p) {
            return p.Instant == e.Phase;
        });
        ASSERT_NE(Phase, Events.end());
        EXPECT_EQ(Phase->Number, e.Lunation);
        EXPECT_EQ(Phase->Kind,
                  e.Kind == TEclipseKind::Lunar ? events::TEventKind::FullMoon : events::TEventKind::NewMoon);
        EXPECT_LT(std::fabs(e.Greatest - e.Phase), 0.1);
    }
    for (const events::TMoonEvent& p : Events)
        if (p.Kind != events::TEventKind::NewMoon && p.Kind != events::TEventKind::FullMoon) {
            EXPECT_FALSE(eclipses::EclipseAt(p).has_value());
        }
}

// gamma, its sign and its size, against the Five Millennium Canons of F. Espenak and
// J. Meeus (NASA/TP-2006-214141 for the solar, NASA/TP-2009-214172 for the lunar
// eclipses), as published on NASA's eclipse site (eclipse.gsfc.nasa.gov; the solar
// values of the non-central eclipses are those of Espenak's Besselian elements there).
// The sign is north of the axis positive: a lunar eclipse whose Moon passes south of the
// shadow's axis has a negative gamma. The ephemerides differ (VSOP87/ELP2000-82 there,
// truncated ELP here) by well under 0.003.
// A total eclipse whose shadow axis misses the Earth (non-central, 0.9972 < |gamma| <
// 1.0260) is still total, never partial: the umbra's edge touches the Earth.
TEST(EclipseGamma, SignAndSizeAsTheCanonGivesThem)
{
    struct TCase {
        std::uint16_t Year, Month, Day;
        TEclipseKind Kind;
        TEclipseType Type;
        bool Central;
        double Gamma;
    };
    const TCase Cases[] = {
        {2026, 3, 3, TEclipseKind::Lunar, TEclipseType::Total, false, -0.3765},
        {2026, 8, 28, TEclipseKind::Lunar, TEclipseType::Partial, false, 0.4964},
        {2025, 3, 14, TEclipseKind::Lunar, TEclipseType::Total, false, 0.3485},
        {2025, 9, 7, TEclipseKind::Lunar, TEclipseType::Total, false, -0.2752},
        {2024, 9, 18, TEclipseKind::Lunar, TEclipseType::Partial, false, -0.9792},
        {2024, 3, 25, TEclipseKind::Lunar, TEclipseType::Penumbral, false, 1.0610},
        {2027, 2, 20, TEclipseKind::Lunar, TEclipseType::Penumbral, false, -1.0480},
        {2024, 4, 8, TEclipseKind::Solar, TEclipseType::Total, true, 0.3431},
        {2026, 2, 17, TEclipseKind::Solar, TEclipseType::Annular, true, -0.9743},
        {2026, 8, 12, TEclipseKind::Solar, TEclipseType::Total, true, 0.8977},
        {1967, 11, 2, TEclipseKind::Solar, TEclipseType::Total, false, -1.0007},  // non-central, magnitude 1.0126
        {2043, 4, 9, TEclipseKind::Solar, TEclipseType::Total, false, 1.0031},    // non-central, magnitude 1.0096
    };
    for (const TCase& c : Cases) {
        SCOPED_TRACE(std::to_string(c.Year) + "-" + std::to_string(c.Month) + "-" + std::to_string(c.Day));
        const TEclipse e = EclipseNear(c.Year, c.Month, c.Day, c.Kind);
        EXPECT_EQ(e.Type, c.Type);
        EXPECT_EQ(e.Central, c.Central);
        EXPECT_NEAR(static_cast<double>(e.Gamma), c.Gamma, 0.003);
    }
    // The other non-central total eclipses of the twentieth century (Canon: type "Tn"):
    // total, not central, gamma within the non-central band.
    for (const auto& [Year, Month, Day] : {std::array<std::uint16_t, 3>{1928, 5, 19}, {1957, 10, 23}}) {
        SCOPED_TRACE(std::to_string(Year) + "-" + std::to_string(Month) + "-" + std::to_string(Day));
        const TEclipse e = EclipseNear(Year, Month, Day, TEclipseKind::Solar);
        EXPECT_EQ(e.Type, TEclipseType::Total);
        EXPECT_FALSE(e.Central);
        EXPECT_GT(std::fabs(e.Gamma), 0.9972L) << e.Gamma;
        EXPECT_LT(std::fabs(e.Gamma), 1.0260L) << e.Gamma;
        EXPECT_GT(e.Magnitude, 1.0L) << e.Magnitude;
    }
}

// The names and keys an eclipse is listed by, on eclipses of each kind and type (the
// types as the Five Millennium Canons give them): a name or key swapped between types,
// or missing for a type that occurs, fails here. Every eclipse of 2000-2050 has a name
// of its own kind, and the seven names are all different.
TEST(EclipseNames, EachEclipseIsNamedByItsKindAndType)
{
    struct TCase {
        std::uint16_t Year, Month, Day;
        TEclipseKind Kind;
        const char* Key;
        const char* Type;
        const char* Name;
    };
    const TCase Cases[] = {
        {2026, 3, 3, TEclipseKind::Lunar, "lunar-eclipse", "total", "Полное лунное затмение"},
        {2026, 8, 28, TEclipseKind::Lunar, "lunar-eclipse", "partial", "Частное лунное затмение"},
        {2024, 3, 25, TEclipseKind::Lunar, "lunar-eclipse", "penumbral", "Полутеневое лунное затмение"},
        {2024, 4, 8, TEclipseKind::Solar, "solar-eclipse", "total", "Полное солнечное затмение"},
        {2026, 2, 17, TEclipseKind::Solar, "solar-eclipse", "annular", "Кольцеобразное солнечное затмение"},
        {2023, 4, 20, TEclipseKind::Solar, "solar-eclipse", "hybrid", "Гибридное солнечное затмение"},
        {2025, 3, 29, TEclipseKind::Solar, "solar-eclipse", "partial", "Частное солнечное затмение"},
    };
    for (const TCase& c : Cases) {
        SCOPED_TRACE(c.Name);
        const TEclipse e = EclipseNear(c.Year, c.Month, c.Day, c.Kind);
        EXPECT_EQ(eclipses::EclipseKey(e.Kind), c.Key);
        EXPECT_EQ(eclipses::EclipseTypeKey(e.Type), c.Type);
        EXPECT_EQ(eclipses::EclipseName(e.Kind, e.Type), c.Name);
    }
    // Types a kind has not: no name.
    EXPECT_EQ(eclipses::EclipseName(TEclipseKind::Lunar, TEclipseType::Annular), "");
    EXPECT_EQ(eclipses::EclipseName(TEclipseKind::Lunar, TEclipseType::Hybrid), "");
    EXPECT_EQ(eclipses::EclipseName(TEclipseKind::Solar, TEclipseType::Penumbral), "");

    std::vector<std::string> Names;
    for (const TEclipse& e : eclipses::Eclipses(rtl::EncodeDate(2000, 1, 1), rtl::EncodeDate(2051, 1, 1))) {
        const std::string Name(eclipses::EclipseName(e.Kind, e.Type));
        EXPECT_NE(Name.find(e.Kind == TEclipseKind::Lunar ? "лунное" : "солнечное"), std::string::npos) << Name;
        if (std::find(Names.begin(), Names.end(), Name) == Names.end())
            Names.push_back(Name);
    }
    EXPECT_EQ(Names.size(), 7u);
}

TEST(EclipseInput, SpansOutsideTheYearsAndBadPlacesRaise)
{
    EXPECT_THROW(eclipses::Eclipses(events::FirstInstant - 1, events::FirstInstant + 30), rtl::EConvertError);
    EXPECT_THROW(eclipses::Eclipses(events::LastInstant - 30, events::LastInstant + 1), rtl::EConvertError);
    EXPECT_THROW(eclipses::Eclipses(rtl::EncodeDate(2001, 1, 1), rtl::EncodeDate(2000, 1, 1)), rtl::EConvertError);
    EXPECT_THROW(eclipses::Eclipses(std::nan(""), rtl::EncodeDate(2000, 1, 1)), rtl::EConvertError);
    EXPECT_TRUE(eclipses::Eclipses(rtl::EncodeDate(2000, 1, 1), rtl::EncodeDate(2000, 1, 1)).empty());
    // The first and the last eclipses the span holds.
    EXPECT_FALSE(eclipses::Eclipses(events::FirstInstant, events::FirstInstant + 400).empty());
    EXPECT_FALSE(eclipses::Eclipses(events::LastInstant - 400, events::LastInstant).empty());

    const TEclipse Solar = EclipseNear(2026, 8, 12, TEclipseKind::Solar);
    const TEclipse Lunar = EclipseNear(2026, 3, 3, TEclipseKind::Lunar);
    const eclipses::TObserver Good{40.0L, -3.0L, 600};
    EXPECT_THROW(eclipses::LocalCircumstances(Lunar, Good), rtl::EConvertError);
    const long double NaN = std::nanl("");
    for (const eclipses::TObserver& Bad :
         {eclipses::TObserver{90.5L, 0, 0}, eclipses::TObserver{-91, 0, 0}, eclipses::TObserver{NaN, 0, 0},
          eclipses::TObserver{0, 180.5L, 0}, eclipses::TObserver{0, NaN, 0}, eclipses::TObserver{0, 0, 9001},
          eclipses::TObserver{0, 0, -501}, eclipses::TObserver{0, 0, NaN}})
        EXPECT_THROW(eclipses::LocalCircumstances(Solar, Bad), rtl::EConvertError);
    // The poles and the date line are places too.
    for (const eclipses::TObserver& Edge : {eclipses::TObserver{90, 0, 0}, eclipses::TObserver{-90, 180, 0},
                                            eclipses::TObserver{0, -180, 9000}})
        EXPECT_NO_THROW(eclipses::LocalCircumstances(Solar, Edge));
}
