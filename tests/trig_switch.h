// The month pictures of the library's glibc build (sinl, cosl in place of the x87
// instructions), handed over in a type of their own so that a test can set them beside
// the x87 build's: trig_switch_glibc.cpp is compiled with LUNACAL_GLIBC_TRIG.
#pragma once

#include <cstdint>
#include <vector>

struct TDayResult {
    long double Age;
    int Picture;
};

std::vector<TDayResult> GlibcMonthPictures(std::uint16_t Year, std::uint16_t Month);
