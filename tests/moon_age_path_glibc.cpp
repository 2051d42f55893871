#include "moon_age_path.h"

#include "astro/moon.h"

#if !defined(LUNACAL_GLIBC_TRIG)
#error "moon_age_path_glibc.cpp calls the glibc build: compile it with LUNACAL_GLIBC_TRIG"
#endif

std::vector<TAgePair> GlibcAgePairs(const std::vector<double>& Instants)
{
    std::vector<TAgePair> Pairs;
    for (const double Instant : Instants)
        Pairs.push_back({moon::MoonAge(Instant), moon::detail::MoonAgeFullPath(Instant)});
    return Pairs;
}
