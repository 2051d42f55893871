// The Moon's disc as seen from a place (picture/moon_disc): how the disc is turned at an
// instant (chi, q, the libration and P), and the disc drawn at 256 pixels (the
// default of lunacal-cli moon) and at 64 (about the size of a day view's picture).
// scripts/bench sets the whole command, lunacal-cli moon, against lunacal-cli render of
// a month.
#include <benchmark/benchmark.h>

#include "astro/timescale.h"
#include "picture/moon_disc.h"

namespace {

const horizon::TObserver Moscow{55.7558L, 37.6173L, 150};
const rtl::TDateTime Evening = timescale::UniversalToDynamical(rtl::EncodeDate(2026, 12, 12) + 14.0 / 24);

void BM_MoonAppearance(benchmark::State& State)
{
    for (auto _ : State)
        benchmark::DoNotOptimize(moon_disc::AppearanceAt(Evening, Moscow));
}
BENCHMARK(BM_MoonAppearance);

void BM_MoonDisc(benchmark::State& State)
{
    const moon_disc::TMoonAppearance Appearance = moon_disc::AppearanceAt(Evening, Moscow);
    for (auto _ : State)
        benchmark::DoNotOptimize(moon_disc::Render(Appearance, static_cast<int>(State.range(0))));
}
BENCHMARK(BM_MoonDisc)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
