// Benchmarks of the eclipses: in one run, the principal phases of a year (2026) and the
// eclipse search of the same year given those phases (eclipses::EclipsesOf), which is
// what the eclipses add to a year of phases; the whole search from a span for
// comparison, and the local circumstances of one eclipse. After the run the program
// prints the ratio of the search to the phases, from the CPU time of the fastest
// repetition of each in this run, with its target (<= 0.5), and exits with status 3
// when it is missed.
#include <benchmark/benchmark.h>

#include "bench/summary_reporter.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "astro/eclipses.h"
#include "astro/events.h"

namespace {

const rtl::TDateTime YearFrom = rtl::EncodeDate(2026, 1, 1), YearTo = rtl::EncodeDate(2027, 1, 1);

void BM_YearOfPhases(benchmark::State& State)
{
    for (auto _ : State)
        benchmark::DoNotOptimize(events::PrincipalPhases(YearFrom, YearTo));
}
BENCHMARK(BM_YearOfPhases)->Unit(benchmark::kMillisecond);

// 2026: four eclipses (two solar, two lunar) among 25 full and new moons.
void BM_YearOfEclipsesGivenPhases(benchmark::State& State)
{
    const std::vector<events::TMoonEvent> Phases = events::PrincipalPhases(YearFrom, YearTo);
    for (auto _ : State)
        benchmark::DoNotOptimize(eclipses::EclipsesOf(Phases));
}
BENCHMARK(BM_YearOfEclipsesGivenPhases)->Unit(benchmark::kMillisecond);

void BM_YearOfEclipses(benchmark::State& State)
{
    for (auto _ : State)
        benchmark::DoNotOptimize(eclipses::Eclipses(YearFrom, YearTo));
}
BENCHMARK(BM_YearOfEclipses)->Unit(benchmark::kMillisecond);

// The total eclipse of 12 August 2026 seen from Madrid.
void BM_LocalCircumstances(benchmark::State& State)
{
    const std::vector<eclipses::TEclipse> Found =
        eclipses::Eclipses(rtl::EncodeDate(2026, 8, 12), rtl::EncodeDate(2026, 8, 13));
    const eclipses::TObserver Madrid{40.4168L, -3.7038L, 667};
    for (auto _ : State)
        benchmark::DoNotOptimize(eclipses::LocalCircumstances(Found.at(0), Madrid));
}
BENCHMARK(BM_LocalCircumstances)->Unit(benchmark::kMillisecond);


// Prints the ratio of this run with its target; false when it is missed.
bool PrintSummary(const std::map<std::string, double>& Fastest)
{
    const double Phases = bench::Fastest(Fastest, "BM_YearOfPhases"),
                 Search = bench::Fastest(Fastest, "BM_YearOfEclipsesGivenPhases");
    bool Met = true;
    std::printf("\nSummary (CPU time of the fastest repetition of each):\n");
    if (Phases > 0 && Search > 0) {
        Met = Search / Phases <= 0.5;
        std::printf("  eclipses of a year / its phases %6.3f   (2026: phases %.2f ms, eclipses given them %.3f ms; "
                    "target <= 0.5)   %s\n",
                    Search / Phases, Phases * 1e3, Search * 1e3, Met ? "met" : "MISSED");
    } else {
        std::printf("  the two benchmarks of the ratio did not both run\n");
    }
    return Met;
}

}  // namespace

int main(int argc, char** argv)
{
    return bench::RunWithSummary(argc, argv, PrintSummary);
}
