// riseset_report: the long checks of moonrise, moonset, transit and the lunar day, too
// long for the test suite.
//
//   riseset_report accuracy [FIRST LAST]   every rise, transit and set of the years
//                       FIRST..LAST (default 2020..2025) at nine places from the equator
//                       to 78 deg N and 55 deg S against the Swiss Ephemeris
//                       (tests/swe_riseset.h): per place and kind the count, the events
//                       of either list alone, the median, 95th percentile and largest
//                       difference; the grazing events apart; beyond 60 deg the UT days
//                       without a rise or a set in both lists; and, for the first year,
//                       the reference with its own standard refraction
//   riseset_report sweep [FIRST LAST [PLACE]]  the lunar days of every lunation of the
//                       years FIRST..LAST (default 1..9999) at Moscow and Quito (or the
//                       one PLACE: moscow, quito), where the Moon rises every day: each
//                       lunation numbered 1..29 or 1..30 without a gap, day 1 from the
//                       new moon; and what the count does at Longyearbyen (78 N) over
//                       1900..2100 (PLACE longyearbyen: over FIRST..LAST). A line per
//                       millennium as it goes.
//
// Exit code 0 when the figures are within their bounds (60 s for rises and sets and 30 s
// for transits at |latitude| <= 60 deg, no event alone there; 29 or 30 lunar days), 1 if
// not.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "astro/events.h"
#include "astro/horizon.h"
#include "tests/swe_riseset.h"

namespace {

using horizon::THorizonEvent;
using horizon::THorizonEventKind;
using horizon::TObserver;
using namespace swe_riseset;

struct TPlace {
    const char* Name;
    TObserver Observer;
};

const TPlace Places[] = {
    {"Quito 0.23S", {-0.2299L, -78.5249L, 2850}},  {"Singapore 1.29N", {1.2897L, 103.8501L, 0}},
    {"Cairo 30.04N", {30.0444L, 31.2357L, 0}},     {"Sydney 33.87S", {-33.8688L, 151.2093L, 0}},
    {"Ushuaia 54.80S", {-54.8019L, -68.3030L, 0}}, {"Moscow 55.76N", {55.7558L, 37.6173L, 150}},
    {"Tromso 69.65N", {69.6492L, 18.9553L, 0}},    {"Murmansk 68.97N", {68.97L, 33.08L, 0}},
    {"Longyearbyen 78.22N", {78.22L, 15.65L, 0}},
};

constexpr double Window = 30 * 60;

bool ParseYears(int argc, char** argv, int& First, int& Last)
{
    if (argc == 2)
        return true;
    if (argc != 4 && !(argc == 5 && std::strcmp(argv[1], "sweep") == 0))
        return false;
    char* End1 = nullptr;
    char* End2 = nullptr;
    First = static_cast<int>(std::strtol(argv[2], &End1, 10));
    Last = static_cast<int>(std::strtol(argv[3], &End2, 10));
    return *End1 == 0 && *End2 == 0 && First >= 1 && Last <= 9999 && First <= Last;
}

rtl::TDateTime YearStart(int Year)
{
    return Year > 9999 ? events::LastInstant : rtl::EncodeDate(static_cast<std::uint16_t>(Year), 1, 1);
}

int Accuracy(int FirstYear, int LastYear)
{
    swe_set_ephe_path(swe_reference::EphemerisPath);
    bool Met = true;
    std::printf("Moonrise, transit and moonset %d-%d against the Swiss Ephemeris (DE431): |ours - theirs|\n",
                FirstYear, LastYear);
    for (const TPlace& Place : Places) {
        const bool Polar = std::fabs(Place.Observer.Latitude) > 60;
        const rtl::TDateTime From = YearStart(FirstYear), To = YearStart(LastYear + 1);
        const std::vector<THorizonEvent> Events = horizon::HorizonEvents(From, To, Place.Observer);
        const double FromJD = UniversalJulianDay(From), ToJD = UniversalJulianDay(To);
        std::map<THorizonEventKind, std::set<long>> OurDays, TheirDays, Excused;
        const auto DayOf = [](double JD) { return static_cast<long>(std::floor(JD + 0.5)); };
        for (const THorizonEventKind Kind :
             {THorizonEventKind::Moonrise, THorizonEventKind::Transit, THorizonEventKind::Moonset}) {
            const bool Transit = Kind == THorizonEventKind::Transit;
            std::vector<rtl::TDateTime> Ours;
            for (const THorizonEvent& e : Events)
                if (e.Kind == Kind)
                    Ours.push_back(e.Instant);
            const std::vector<double> Theirs = SweEvents(Kind, FromJD, ToJD, Place.Observer);
            const TComparison c = Compare(Ours, Theirs, Window);
            std::vector<double> Errors, Grazing;
            std::size_t OursAlone = 0, OursAloneGrazing = 0, TheirsAloneGrazing = 0;
            for (const TMatch& m : c.Ours) {
                const bool Grazes = !Transit && std::fabs(LimbRate(m.Instant, Place.Observer)) < GrazingRate;
                OurDays[Kind].insert(DayOf(UniversalJulianDay(m.Instant)));
                if (Grazes)
                    Excused[Kind].insert(DayOf(UniversalJulianDay(m.Instant)));
                if (std::fabs(m.Difference) > Window) {
                    ++OursAlone;
                    OursAloneGrazing += Grazes;
                } else {
                    (Grazes ? Grazing : Errors).push_back(std::fabs(m.Difference));
                }
            }
            for (const double JD : Theirs) {
                TheirDays[Kind].insert(DayOf(JD));
                if (!Transit && std::fabs(LimbRate(DynamicalOf(JD), Place.Observer)) < GrazingRate)
                    Excused[Kind].insert(DayOf(JD));
            }
            for (const double JD : c.TheirsAlone)
                TheirsAloneGrazing += !Transit && std::fabs(LimbRate(DynamicalOf(JD), Place.Observer)) < GrazingRate;
            std::printf("  %-20s %-8s %6zu: median %5.2f s, 95th percentile %5.2f s, largest %7.2f s",
                        Place.Name, std::string(horizon::HorizonEventKey(Kind)).c_str(), Theirs.size(),
                        Quantile(Errors, 0.5), Quantile(Errors, 0.95), Quantile(Errors, 1.0));
            if (!Grazing.empty())
                std::printf("; %zu grazing: median %.1f s, largest %.1f s", Grazing.size(), Quantile(Grazing, 0.5),
                            Quantile(Grazing, 1.0));
            if (OursAlone > 0 || !c.TheirsAlone.empty())
                std::printf("; alone: ours %zu (%zu grazing), theirs %zu (%zu grazing)", OursAlone, OursAloneGrazing,
                            c.TheirsAlone.size(), TheirsAloneGrazing);
            std::printf("\n");
            if (!Polar) {
                const double Limit = Transit ? 30 : 60;
                Met = Met && OursAlone == 0 && c.TheirsAlone.empty() && Grazing.empty() &&
                      Quantile(Errors, 1.0) <= Limit;
            }
        }
        if (Polar) {
            for (const THorizonEventKind Kind : {THorizonEventKind::Moonrise, THorizonEventKind::Moonset}) {
                std::size_t OursWithout = 0, TheirsWithout = 0, Differ = 0, DifferExcused = 0;
                for (long Day = DayOf(FromJD) + 1; Day < DayOf(ToJD); ++Day) {
                    const bool Ours = OurDays[Kind].count(Day) > 0, Theirs = TheirDays[Kind].count(Day) > 0;
                    OursWithout += !Ours;
                    TheirsWithout += !Theirs;
                    if (Ours != Theirs) {
                        ++Differ;
                        DifferExcused += Excused[Kind].count(Day) > 0;
                    }
                }
                std::printf("  %-20s UT days without a %s: ours %zu, theirs %zu; %zu differ, %zu of them by a "
                            "grazing event\n",
                            Place.Name, std::string(horizon::HorizonEventKey(Kind)).c_str(), OursWithout,
                            TheirsWithout, Differ, DifferExcused);
            }
        }
    }
    // The reference's own refraction, the first year.
    std::printf("The first year against the Swiss Ephemeris with its standard refraction (1013.25 hPa, 10 C):\n");
    for (const TPlace& Place : Places) {
        const rtl::TDateTime From = YearStart(FirstYear), To = YearStart(FirstYear + 1);
        const std::vector<THorizonEvent> Events = horizon::HorizonEvents(From, To, Place.Observer);
        for (const THorizonEventKind Kind : {THorizonEventKind::Moonrise, THorizonEventKind::Moonset}) {
            std::vector<rtl::TDateTime> Ours;
            for (const THorizonEvent& e : Events)
                if (e.Kind == Kind)
                    Ours.push_back(e.Instant);
            const TComparison c =
                Compare(Ours, SweEvents(Kind, UniversalJulianDay(From), UniversalJulianDay(To), Place.Observer, true),
                        Window);
            std::vector<double> Errors;
            for (const TMatch& m : c.Ours)
                if (std::fabs(m.Difference) <= Window && std::fabs(LimbRate(m.Instant, Place.Observer)) >= GrazingRate)
                    Errors.push_back(std::fabs(m.Difference));
            std::printf("  %-20s %-8s median %5.1f s, 95th percentile %5.1f s, largest %6.1f s\n", Place.Name,
                        std::string(horizon::HorizonEventKey(Kind)).c_str(), Quantile(Errors, 0.5),
                        Quantile(Errors, 0.95), Quantile(Errors, 1.0));
        }
    }
    swe_close();
    return Met ? 0 : 1;
}

// The lunar days of the years First..Last at a place, a century of them at a time (the
// pieces join: the day over a join is in both and taken once): the count of each whole
// lunation, and the faults (a gap, a number out of turn, a day 1 not at a new moon).
struct TSweepResult {
    std::map<int, std::size_t> Counts;  // lunar days in a lunation -> lunations
    std::size_t Faults = 0;
    double LongestDay = 0;
};

void PrintCounts(const char* Name, const TSweepResult& r);

TSweepResult SweepPlace(const TPlace& Named, int FirstYear, int LastYear, bool Progress)
{
    const TObserver& Place = Named.Observer;
    TSweepResult Result;
    horizon::TLunarDay Last{-1, 0, 0, 0};
    bool Whole = false;  // the lunation under way was seen from its day 1
    for (int Year = FirstYear; Year <= LastYear; Year += 100) {
        const rtl::TDateTime From = YearStart(Year), To = YearStart(std::min(Year + 100, LastYear + 1));
        for (const horizon::TLunarDay& Day : horizon::LunarDays(From, To, Place)) {
            if (Last.Number >= 0 && Day.Begin == Last.Begin)
                continue;  // the day over the join, again
            if (Day.Number == 0) {
                Last = Day;
                continue;
            }
            if (Last.Number > 0 && Day.Begin != Last.End) {
                ++Result.Faults;
                std::printf("  gap at TDateTime %.6f\n", Day.Begin);
            }
            if (Day.Number == 1) {
                if (Last.Number > 0 && Whole)
                    ++Result.Counts[Last.Number];
                if (Last.Number > 0 && Day.Lunation != Last.Lunation + 1) {
                    ++Result.Faults;
                    std::printf("  lunation %d after %d\n", Day.Lunation, Last.Lunation);
                }
                Whole = true;
            } else if (Last.Number >= 0 && (Day.Number != Last.Number + 1 || Day.Lunation != Last.Lunation)) {
                ++Result.Faults;
                std::printf("  lunar day %d of lunation %d after %d of %d\n", Day.Number, Day.Lunation, Last.Number,
                            Last.Lunation);
            }
            Result.LongestDay = std::max(Result.LongestDay, Day.End - Day.Begin);
            Last = Day;
        }
        if (Progress && (Year + 99) % 1000 == 0 && Year + 100 <= LastYear) {
            std::printf("  to %04d:", Year + 99);
            PrintCounts(Named.Name, Result);
            std::fflush(stdout);
        }
    }
    return Result;
}

void PrintCounts(const char* Name, const TSweepResult& r)
{
    std::size_t Lunations = 0;
    for (const auto& [Count, n] : r.Counts)
        Lunations += n;
    std::printf("  %-20s %zu whole lunations:", Name, Lunations);
    for (const auto& [Count, n] : r.Counts)
        std::printf(" %zu of %d days;", n, Count);
    std::printf(" longest lunar day %.2f days; %zu faults\n", r.LongestDay, r.Faults);
}

int Sweep(int FirstYear, int LastYear, const char* Only)
{
    bool Met = true;
    const bool All = Only == nullptr;
    const auto Wanted = [&](const char* Key) { return All || std::strcmp(Only, Key) == 0; };
    if (!All && !Wanted("moscow") && !Wanted("quito") && !Wanted("longyearbyen")) {
        std::fprintf(stderr, "riseset_report: unknown place %s (moscow, quito, longyearbyen)\n", Only);
        return 2;
    }
    std::printf("Lunar days %04d-%04d:\n", FirstYear, LastYear);
    std::fflush(stdout);
    for (const auto& [Key, Place] : {std::pair{"moscow", Places[5]}, std::pair{"quito", Places[0]}}) {
        if (!Wanted(Key))
            continue;
        const TSweepResult r = SweepPlace(Place, FirstYear, LastYear, true);
        PrintCounts(Place.Name, r);
        for (const auto& [Count, n] : r.Counts)
            Met = Met && (Count == 29 || Count == 30);
        Met = Met && r.Faults == 0;
    }
    if (Wanted("longyearbyen")) {
        const int PolarFirst = All ? 1900 : FirstYear, PolarLast = All ? 2100 : LastYear;
        std::printf("Lunar days %04d-%04d inside the polar circle:\n", PolarFirst, PolarLast);
        const TSweepResult Polar = SweepPlace(Places[8], PolarFirst, PolarLast, !All);
        PrintCounts(Places[8].Name, Polar);
        Met = Met && Polar.Faults == 0;
    }
    return Met ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    int First = 0, Last = 0;
    try {
        if (argc >= 2 && std::strcmp(argv[1], "accuracy") == 0) {
            First = 2020;
            Last = 2025;
            if (ParseYears(argc, argv, First, Last))
                return Accuracy(First, Last);
        } else if (argc >= 2 && std::strcmp(argv[1], "sweep") == 0) {
            First = 1;
            Last = 9999;
            if (ParseYears(argc, argv, First, Last))
                return Sweep(First, Last, argc == 5 ? argv[4] : nullptr);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "riseset_report: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: riseset_report accuracy [FIRST LAST] | sweep [FIRST LAST [moscow|quito|longyearbyen]]"
                         "  (years 1..9999)\n");
    return 2;
}
