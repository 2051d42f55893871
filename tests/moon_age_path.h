// The Moon's age from both paths of one build of the library: MoonAge, which forms
// only what feeds the two apparent longitudes, and detail::MoonAgeFullPath, which
// takes them from the full SunPosition and MoonPosition. The glibc build's pair comes
// from moon_age_path_glibc.cpp, compiled with LUNACAL_GLIBC_TRIG.
#pragma once

#include <vector>

struct TAgePair {
    long double Age;       // MoonAge
    long double FullPath;  // detail::MoonAgeFullPath
};

std::vector<TAgePair> GlibcAgePairs(const std::vector<double>& Instants);
