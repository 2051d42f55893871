// MoonAge on glibc's sinl and cosl: this source is compiled with LUNACAL_GLIBC_TRIG and
// calls the library's second build (astro_glibc), whose symbols live in their own
// namespace, so it links into one program with the x87 build (bench_astro.cpp).
#include <benchmark/benchmark.h>

#include "astro/moon.h"

#if !defined(LUNACAL_GLIBC_TRIG)
#error "bench_astro_glibc.cpp measures the glibc build: compile it with LUNACAL_GLIBC_TRIG"
#endif

namespace {

void BM_MoonAgeGlibc(benchmark::State& State)
{
    const rtl::TDateTime Instant = rtl::EncodeDate(2017, 3, 12) + 0.5;
    for (auto _ : State)
        benchmark::DoNotOptimize(moon::MoonAge(Instant));
}
BENCHMARK(BM_MoonAgeGlibc);

}  // namespace
