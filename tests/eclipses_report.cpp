// eclipses_report: the long checks of the eclipses, too long for the test suite.
//
//   eclipses_report compare [-v]  every lunar and solar eclipse 1900-2100 against the
//                                 Swiss Ephemeris (DE431): none missing, none extra, the
//                                 types, the instants of greatest eclipse, the umbral
//                                 magnitudes and the contacts; -v prints each eclipse
//   eclipses_report local         the local circumstances of some solar eclipses at
//                                 some places against the ephemeris's
//   eclipses_report sweep         every eclipse 0001-9999, a century a span: two to five
//                                 solar and up to five lunar eclipses in every calendar
//                                 year, each within a day of a new or full moon of
//                                 events::PrincipalPhases, the counts by type per
//                                 millennium
//
// Exit code 0 when the figures are within their bounds, 1 if not.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "astro/eclipses.h"
#include "astro/events.h"
#include "astro/moon.h"
#include "tests/swe_eclipses.h"

using eclipses::TEclipse;
using eclipses::TEclipseKind;
using eclipses::TEclipseType;

namespace {

void PrintDate(rtl::TDateTime Instant)
{
    std::uint16_t y, m, d;
    rtl::DecodeDate(Instant, y, m, d);
    const double Minutes = (Instant - std::floor(Instant)) * 1440;
    std::printf("%04u-%02u-%02u %02d:%02d TT", y, m, d, static_cast<int>(Minutes / 60), static_cast<int>(Minutes) % 60);
}

int Compare(bool Verbose)
{
    using namespace swe_eclipses;
    swe_set_ephe_path(swe_reference::EphemerisPath);
    const rtl::TDateTime From = rtl::EncodeDate(1900, 1, 1), To = rtl::EncodeDate(2101, 1, 1);
    const std::vector<TEclipse> All = eclipses::Eclipses(From, To);
    std::vector<TEclipse> Lunar, Solar;
    for (const TEclipse& e : All)
        (e.Kind == TEclipseKind::Lunar ? Lunar : Solar).push_back(e);
    const double FromUT = JulianDay(From), ToUT = JulianDay(To);
    bool Met = true;
    for (int Kind = 0; Kind < 2; ++Kind) {
        const bool IsLunar = Kind == 0;
        const std::vector<TSweEclipse> Theirs = IsLunar ? LunarEclipses(FromUT, ToUT) : SolarEclipses(FromUT, ToUT);
        const std::vector<TPair> Pairs = Match(IsLunar ? Lunar : Solar, Theirs);
        std::size_t Both = 0, Missing = 0, Extra = 0, MissingAtEdge = 0, ExtraAtEdge = 0, Types = 0, TypesAtEdge = 0;
        double Worst = 0, WorstUmbral = 0, WorstContact = 0;
        std::vector<double> Minutes;
        for (const TPair& p : Pairs) {
            const bool Bad = p.Ours == nullptr || p.Theirs == nullptr || !p.TypeAgrees;
            if (p.Ours == nullptr)
                ++(p.NearEdge ? MissingAtEdge : Missing);
            else if (p.Theirs == nullptr)
                ++(p.NearEdge ? ExtraAtEdge : Extra);
            else {
                ++Both;
                if (!p.TypeAgrees)
                    ++(p.NearEdge ? TypesAtEdge : Types);
                Minutes.push_back(std::fabs(p.Minutes));
                Worst = std::max(Worst, std::fabs(p.Minutes));
                WorstUmbral = std::max(WorstUmbral, std::fabs(p.UmbralDifference));
                WorstContact = std::max(WorstContact, p.ContactMinutes);
            }
            if (Verbose || Bad) {
                if (p.Ours != nullptr) {
                    PrintDate(p.Ours->Greatest);
                    std::printf("  %-5s %-9s mag %7.4Lf gamma %+7.4Lf", IsLunar ? "lunar" : "solar",
                                std::string(eclipses::EclipseTypeKey(p.Ours->Type)).c_str(), p.Ours->Magnitude,
                                p.Ours->Gamma);
                    if (IsLunar)
                        std::printf(" pen %6.4Lf", p.Ours->PenumbralMagnitude);
                } else {
                    PrintDate(moon::JulianDayToDateTime(p.Theirs->Greatest));
                    std::printf("  %-5s %-9s (missing here)", IsLunar ? "lunar" : "solar", "");
                }
                if (p.Theirs != nullptr) {
                    std::printf("  | ephemeris %-9s", std::string(eclipses::EclipseTypeKey(p.Theirs->Type)).c_str());
                    if (IsLunar)
                        std::printf(" umbral %7.4f pen %6.4f", p.Theirs->Umbral, p.Theirs->Penumbral);
                    if (p.Ours != nullptr)
                        std::printf("  dt %+5.2f min", p.Minutes);
                } else {
                    std::printf("  | not in the ephemeris");
                }
                std::printf("%s%s\n", Bad ? "  DIFFERS" : "", Bad && p.NearEdge ? " (at a type's edge)" : "");
            }
        }
        std::sort(Minutes.begin(), Minutes.end());
        const double Median = Minutes.empty() ? 0 : Minutes[Minutes.size() / 2];
        std::printf("%s eclipses 1900-2100: %zu here and in the ephemeris, %zu missing here (%zu more at a type's "
                    "edge), %zu extra (%zu more at an edge); types differ in %zu (%zu more at an edge)\n",
                    IsLunar ? "lunar" : "solar", Both, Missing, MissingAtEdge, Extra, ExtraAtEdge, Types, TypesAtEdge);
        std::printf("  greatest eclipse: median %.2f min, largest %.2f min", Median, Worst);
        if (IsLunar)
            std::printf("; umbral magnitude largest difference %.4f; contacts largest %.2f min", WorstUmbral,
                        WorstContact);
        std::printf("\n");
        Met = Met && Missing == 0 && Extra == 0 && Types == 0 && Worst <= (IsLunar ? 2.0 : 5.0) &&
              (!IsLunar || WorstUmbral <= 0.01);
    }
    swe_close();
    return Met ? 0 : 1;
}

struct TLocalCase {
    const char* Name;
    std::uint16_t Year, Month, Day;
    eclipses::TObserver Place;
};

// Places: the cities' coordinates, rounded.
const TLocalCase LocalCases[] = {
    {"Madrid", 2026, 8, 12, {40.4168L, -3.7038L, 667}},
    {"Reykjavik", 2026, 8, 12, {64.1466L, -21.9426L, 20}},
    {"Dallas", 2024, 4, 8, {32.7767L, -96.7970L, 131}},
    {"New York", 2024, 4, 8, {40.7128L, -74.0060L, 10}},
    {"Luxor", 2027, 8, 2, {25.6872L, 32.6396L, 76}},
    {"Cairo", 2027, 8, 2, {30.0444L, 31.2357L, 23}},
    {"Moscow", 2022, 10, 25, {55.7558L, 37.6173L, 156}},
    {"Novosibirsk", 2008, 8, 1, {55.0084L, 82.9357L, 150}},
    {"Moscow", 2015, 3, 20, {55.7558L, 37.6173L, 156}},
    {"Tokyo", 2012, 5, 21, {35.6762L, 139.6503L, 40}},
    {"Kourou", 2023, 10, 14, {5.1598L, -52.6503L, 10}},
};

int Local()
{
    using namespace swe_eclipses;
    swe_set_ephe_path(swe_reference::EphemerisPath);
    double Worst = 0;
    for (const TLocalCase& c : LocalCases) {
        const rtl::TDateTime Day = rtl::EncodeDate(c.Year, c.Month, c.Day);
        const std::vector<TEclipse> Found = eclipses::Eclipses(Day - 1, Day + 2);
        const auto It = std::find_if(Found.begin(), Found.end(),
                                     [](const TEclipse& e) { return e.Kind == TEclipseKind::Solar; });
        if (It == Found.end()) {
            std::printf("%s %04u-%02u-%02u: no solar eclipse found\n", c.Name, c.Year, c.Month, c.Day);
            Worst = 1e9;
            continue;
        }
        const eclipses::TLocalSolarEclipse Ours = eclipses::LocalCircumstances(*It, c.Place);
        const TSweLocal Theirs = LocalEclipse(JulianDay(Day - 1) - 0.001, c.Place);
        const double d1 = (JulianDay(Ours.FirstContact) - Theirs.First) * 1440,
                     dm = (JulianDay(Ours.Maximum) - Theirs.Maximum) * 1440,
                     d4 = (JulianDay(Ours.LastContact) - Theirs.Last) * 1440;
        std::printf("%-12s %04u-%02u-%02u  %-8s mag %.4Lf obsc %.4Lf alt %5.1Lf%s | ephemeris %-8s mag %.4f obsc %.4f"
                    "  first %+5.2f max %+5.2f last %+5.2f min\n",
                    c.Name, c.Year, c.Month, c.Day, std::string(eclipses::EclipseTypeKey(Ours.Type)).c_str(),
                    Ours.Magnitude, Ours.Obscuration, Ours.SunAltitudeMaximum, Ours.Visible ? "" : " not visible",
                    std::string(eclipses::EclipseTypeKey(Theirs.Type)).c_str(), Theirs.Magnitude, Theirs.Obscuration,
                    d1, dm, d4);
        Worst = std::max({Worst, std::fabs(d1), std::fabs(dm), std::fabs(d4)});
    }
    swe_close();
    std::printf("local contacts: largest difference %.2f min\n", Worst);
    return Worst <= 2.0 ? 0 : 1;
}

int Sweep()
{
    struct TYear {
        int Solar = 0, Lunar = 0;
    };
    std::vector<TYear> Years(10000);
    std::map<int, std::array<std::size_t, 8>> ByMillennium;  // lunar: pen, par, tot; solar: par, ann, tot, hyb
    std::size_t Count = 0, FarFromPhase = 0, Disorder = 0;
    rtl::TDateTime Last = 0;
    std::int32_t LastLunation = 0;
    TEclipseKind LastKind{};
    for (int Year = 1; Year <= 9999; Year += 100) {
        const rtl::TDateTime From = rtl::EncodeDate(static_cast<std::uint16_t>(Year), 1, 1);
        const rtl::TDateTime To = Year + 100 > 9999 ? events::LastInstant
                                                     : rtl::EncodeDate(static_cast<std::uint16_t>(Year + 100), 1, 1);
        const std::vector<events::TMoonEvent> Phases = events::PrincipalPhases(
            std::max(events::FirstInstant, From - 2.0), std::min(events::LastInstant, To + 2.0));
        for (const TEclipse& e : eclipses::Eclipses(From, To)) {
            if (Count > 0 && (e.Greatest <= Last || (e.Kind == LastKind && e.Lunation == LastLunation))) {
                ++Disorder;
                std::printf("out of order or doubled at TDateTime %.5f\n", e.Greatest);
            }
            Last = e.Greatest;
            LastKind = e.Kind;
            LastLunation = e.Lunation;
            ++Count;
            const events::TEventKind Kind =
                e.Kind == TEclipseKind::Lunar ? events::TEventKind::FullMoon : events::TEventKind::NewMoon;
            const bool Near = std::any_of(Phases.begin(), Phases.end(), [&](const events::TMoonEvent& p) {
                return p.Kind == Kind && std::fabs(p.Instant - e.Greatest) < 1.0;
            });
            if (!Near) {
                ++FarFromPhase;
                std::printf("no phase within a day of TDateTime %.5f\n", e.Greatest);
            }
            std::uint16_t y, m, d;
            rtl::DecodeDate(e.Greatest, y, m, d);
            (e.Kind == TEclipseKind::Lunar ? Years[y].Lunar : Years[y].Solar)++;
            int Slot = 0;
            if (e.Kind == TEclipseKind::Lunar)
                Slot = e.Type == TEclipseType::Penumbral ? 0 : e.Type == TEclipseType::Partial ? 1 : 2;
            else
                Slot = 3 + (e.Type == TEclipseType::Partial   ? 0
                            : e.Type == TEclipseType::Annular ? 1
                            : e.Type == TEclipseType::Total   ? 2
                                                              : 3);
            ByMillennium[(y - 1) / 1000][static_cast<std::size_t>(Slot)]++;
        }
        std::fprintf(stderr, "\r%04d", Year);
    }
    std::fprintf(stderr, "\n");
    int MinSolar = 99, MaxSolar = 0, MinLunar = 99, MaxLunar = 0;
    std::size_t BadYears = 0;
    for (int y = 1; y <= 9999; ++y) {
        MinSolar = std::min(MinSolar, Years[y].Solar);
        MaxSolar = std::max(MaxSolar, Years[y].Solar);
        MinLunar = std::min(MinLunar, Years[y].Lunar);
        MaxLunar = std::max(MaxLunar, Years[y].Lunar);
        if (Years[y].Solar < 2 || Years[y].Solar > 5 || Years[y].Lunar > 5) {
            ++BadYears;
            std::printf("year %d: %d solar, %d lunar\n", y, Years[y].Solar, Years[y].Lunar);
        }
    }
    std::printf("eclipses 0001-9999: %zu; solar %d to %d a year, lunar %d to %d a year; %zu years outside 2-5 solar, "
                "0-5 lunar; %zu without a phase within a day; %zu out of order or doubled\n",
                Count, MinSolar, MaxSolar, MinLunar, MaxLunar, BadYears, FarFromPhase, Disorder);
    std::printf("millennium   lunar: penumbral partial total   solar: partial annular total hybrid\n");
    for (const auto& [m, c] : ByMillennium)
        std::printf("%04d-%04d   %16zu %7zu %5zu   %14zu %7zu %5zu %6zu\n", m * 1000 + 1,
                    std::min(m * 1000 + 1000, 9999), c[0], c[1], c[2], c[3], c[4], c[5], c[6]);
    return BadYears == 0 && FarFromPhase == 0 && Disorder == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        if (argc >= 2 && std::strcmp(argv[1], "compare") == 0)
            return Compare(argc == 3 && std::strcmp(argv[2], "-v") == 0);
        if (argc == 2 && std::strcmp(argv[1], "local") == 0)
            return Local();
        if (argc == 2 && std::strcmp(argv[1], "sweep") == 0)
            return Sweep();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "eclipses_report: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: eclipses_report compare [-v]|local|sweep\n");
    return 2;
}
