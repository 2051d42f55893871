// Benchmarks of the window's day details: a month of tooltips without a place (as the
// window gave them before it knew one) and with the Moon over Moscow (rise, set,
// culmination, lunar day, eclipses), in the same run, each iteration another month of
// 2026 (its details made and every day's tooltip written), and the panel's texts. After
// the run the program prints the ratio, from the CPU time of the fastest repetition of
// each, with its target, and exits with status 3 when it is missed.
#include <benchmark/benchmark.h>

#include "bench/summary_reporter.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include <unistd.h>

#include "app/day_details.h"
#include "rtl/sysutils.h"

namespace {

// Moscow's civil time, UTC+3 all year (no time-zone library in the measure).
class TMoscowZone final : public timescale::TZoneOffsets {
public:
    std::int32_t OffsetSeconds(rtl::TDateTime) const override { return 3 * 3600; }
};
const TMoscowZone Moscow;
const day_details::TSkyPlace MoscowPlace{"Москва", 55.7558L, 37.6173L, 150.0L};

template <bool WithPlace>
void MonthOfTooltips(benchmark::State& State)
{
    std::uint16_t Month = 0;
    for (auto _ : State) {
        Month = static_cast<std::uint16_t>(Month % 12 + 1);
        const day_details::TMonthDetails Details = WithPlace ? day_details::TMonthDetails(2026, Month, Moscow, MoscowPlace)
                                                             : day_details::TMonthDetails(2026, Month, Moscow);
        for (int Day = 1; Day <= rtl::DaysInMonth(2026, Month); ++Day)
            benchmark::DoNotOptimize(Details.DayText(Day));
    }
}
void BM_MonthOfTooltips(benchmark::State& State) { MonthOfTooltips<false>(State); }
void BM_MonthOfTooltipsWithPlace(benchmark::State& State) { MonthOfTooltips<true>(State); }
// 12 iterations a repetition: each month of 2026 once.
BENCHMARK(BM_MonthOfTooltips)->Unit(benchmark::kMillisecond)->Iterations(24)->Repetitions(5);
BENCHMARK(BM_MonthOfTooltipsWithPlace)->Unit(benchmark::kMillisecond)->Iterations(24)->Repetitions(5);


bool PrintSummary(const std::map<std::string, double>& Fastest)
{
    return bench::PrintRatio(Fastest, "BM_MonthOfTooltipsWithPlace", "BM_MonthOfTooltips",
                             "a month of tooltips with the place / without", 1.5);
}

}  // namespace

int main(int argc, char** argv)
{
    return bench::RunWithSummary(argc, argv, PrintSummary);
}
