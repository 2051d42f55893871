// The event searches one by one, each the work a user's command asks of the library:
// the principal phases and the eclipses of 1900-2100, the Moon's sign ingresses and
// constellation entries of 2026, a year of moonrises, sets and transits at Moscow, the
// sky at an instant (`now`, the window's live line) and one geocentric position of the
// Moon. The same program is built from an earlier commit by scripts/bench, so that the
// figures before and after stand side by side in one run; it names no function that
// did not exist then.
#include <benchmark/benchmark.h>

#include "astro/eclipses.h"
#include "astro/events.h"
#include "astro/horizon.h"
#include "astro/moon.h"
#include "astro/sun_horizon.h"
#include "astro/zodiac.h"
#include "sky/day_sky.h"

using rtl::EncodeDate;

namespace {

const horizon::TObserver Moscow{55.7558L, 37.6173L, 150.0L};

class TMoscowZone final : public timescale::TZoneOffsets {
public:
    std::int32_t OffsetSeconds(rtl::TDateTime) const override { return 3 * 3600; }
};

void BM_Phases1900To2100(benchmark::State& State)
{
    for (auto _ : State)
        benchmark::DoNotOptimize(events::PrincipalPhases(EncodeDate(1900, 1, 1), EncodeDate(2101, 1, 1)));
}
BENCHMARK(BM_Phases1900To2100)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PhasesOf2026(benchmark::State& State)
{
    for (auto _ : State)
        benchmark::DoNotOptimize(events::PrincipalPhases(EncodeDate(2026, 1, 1), EncodeDate(2027, 1, 1)));
}
BENCHMARK(BM_PhasesOf2026)->Unit(benchmark::kMillisecond);

void BM_Eclipses1900To2100(benchmark::State& State)
{
    for (auto _ : State)
        benchmark::DoNotOptimize(eclipses::Eclipses(EncodeDate(1900, 1, 1), EncodeDate(2101, 1, 1)));
}
BENCHMARK(BM_Eclipses1900To2100)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SignIngressesOf2026(benchmark::State& State)
{
    for (auto _ : State)
        benchmark::DoNotOptimize(zodiac::SignIngresses(EncodeDate(2026, 1, 1), EncodeDate(2027, 1, 1)));
}
BENCHMARK(BM_SignIngressesOf2026)->Unit(benchmark::kMillisecond);

void BM_ConstellationEntriesOf2026(benchmark::State& State)
{
    for (auto _ : State)
        benchmark::DoNotOptimize(zodiac::ConstellationEntries(EncodeDate(2026, 1, 1), EncodeDate(2027, 1, 1)));
}
BENCHMARK(BM_ConstellationEntriesOf2026)->Unit(benchmark::kMillisecond);

void BM_MoonrisesOf2026AtMoscow(benchmark::State& State)
{
    for (auto _ : State)
        benchmark::DoNotOptimize(horizon::HorizonEvents(EncodeDate(2026, 1, 1), EncodeDate(2027, 1, 1), Moscow));
}
BENCHMARK(BM_MoonrisesOf2026AtMoscow)->Unit(benchmark::kMillisecond);

void BM_SkyAtAnInstant(benchmark::State& State)
{
    const TMoscowZone Zone;
    for (auto _ : State)
        benchmark::DoNotOptimize(day_sky::SkyAt(EncodeDate(2026, 12, 24) + 0.4, Moscow, Zone));
}
BENCHMARK(BM_SkyAtAnInstant)->Unit(benchmark::kMillisecond);

// What PyEphem's sky-now computes: the Moon's and the Sun's topocentric altitude.
void BM_AltitudesAtAnInstant(benchmark::State& State)
{
    for (auto _ : State) {
        benchmark::DoNotOptimize(horizon::MoonTopocentric(EncodeDate(2026, 12, 24) + 0.4, Moscow));
        benchmark::DoNotOptimize(sun_horizon::SunTopocentric(EncodeDate(2026, 12, 24) + 0.4, Moscow));
    }
}
BENCHMARK(BM_AltitudesAtAnInstant)->Unit(benchmark::kMillisecond);

void BM_MoonPosition(benchmark::State& State)
{
    moon::TCelestialPosition Position{};
    double t = EncodeDate(2026, 12, 24);
    for (auto _ : State) {
        moon::MoonPosition(t, Position);
        benchmark::DoNotOptimize(Position);
        t += 0.01;
    }
}
BENCHMARK(BM_MoonPosition);

}  // namespace

BENCHMARK_MAIN();
