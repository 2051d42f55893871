// The search of a place by name (places::SearchPlaces, the compiled-in index): each
// keystroke's search of typed names, prefixes and typos, against the target of 1 ms
// (the median over the queries, each the fastest of its repetitions; the slowest shown),
// and a process's first search, which with the index built at build time builds
// nothing (timed in a fresh process, as `place NAME` pays it, in scripts/bench).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/summary_reporter.h"
#include "places/city_search.h"

namespace {

// What a user types, keystroke by keystroke, in the window's dialog.
const char* const Queries[] = {"М", "Мо", "Мос", "Моск", "Москва", "Петербург", "St Petersburg", "Wien", "München",
                               "Munchen", "Kiev", "Київ", "Алма-Ата", "Ekaterinburg", "Орел", "Londn", "Novosib",
                               "Нижний Новгород", "Xyzzyqwv", "Birmingham", "Sydney", "Lisboa", "Питер",
                               "Москва, Россия", "Шерегеш", "Тиксы", "Екатеринбрук"};
constexpr std::size_t QueryCount = sizeof Queries / sizeof Queries[0];

void Search(benchmark::State& State, const char* Query)
{
    for (auto _ : State)
        benchmark::DoNotOptimize(places::SearchPlaces(Query, 20, "RU"));
}

bool PrintSummary(const std::map<std::string, double>& Fastest)
{
    std::vector<double> Times;
    for (std::size_t i = 0; i < QueryCount; ++i)
        if (const double t = bench::Fastest(Fastest, ("BM_Search/" + std::to_string(i)).c_str()); t > 0)
            Times.push_back(t);
    std::printf("\nSummary (CPU time of the fastest repetition of each):\n");
    if (Times.empty()) {
        std::printf("  no repetitions were reported (the summary needs them: no *_aggregates_only)\n");
        return true;
    }
    std::sort(Times.begin(), Times.end());
    const double Median = Times.size() % 2 == 1 ? Times[Times.size() / 2]
                                                : (Times[Times.size() / 2 - 1] + Times[Times.size() / 2]) / 2;
    const bool Met = Median <= 1e-3;
    std::printf("  a keystroke's search, median of %zu queries  %7.3f ms  (slowest %.3f ms; target <= 1 ms)   %s\n",
                Times.size(), Median * 1e3, Times.back() * 1e3, Met ? "met" : "MISSED");
    if (!Met)
        std::printf("A target was missed.\n");
    return Met;
}

}  // namespace

int main(int argc, char** argv)
{
    // The first search of the process, before any other: the index is constant data,
    // read in place (its pages mapped as they are touched).
    const auto Start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(places::SearchPlaces("Москва", 20, "RU"));
    std::printf("The first search of the process (Москва): %.3f ms\n",
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count());
    for (std::size_t i = 0; i < QueryCount; ++i)
        benchmark::RegisterBenchmark(("BM_Search/" + std::to_string(i)).c_str(), Search, Queries[i])
            ->Unit(benchmark::kMicrosecond);
    return bench::RunWithSummary(argc, argv, PrintSummary);
}
