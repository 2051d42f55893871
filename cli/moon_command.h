// lunacal-cli moon: the Moon's disc as seen from a place at an instant, as an image file
// (picture/moon_disc), the zenith at the top.
//
// lunacal-cli checks the arguments; the drawing helper lunacal-render (which has Qt's
// image encoders) draws and writes the file, as for render.
#pragma once

#include <span>
#include <string>

#include "astro/horizon.h"
#include "rtl/sysutils.h"

namespace cli {

// What moon is asked to draw.
struct TMoonRequest {
    bool Help = false;
    rtl::TDateTime Instant = 0;  // TT
    horizon::TObserver Observer{};
    int Size = 256;              // pixels, 16..2048
    std::string Output;          // "-" is standard output
};

// moon [INSTANT|now] [--place PLACE] [--tz ZONE|UTC] [--size PX] -o FILE. Throws a
// UsageError for a bad instant, place, size or file name; with Announce, says the
// default place and zone on standard error as now does.
TMoonRequest ParseMoonArguments(std::span<const std::string> Args, bool Announce);

// moon's own --help.
std::string_view MoonUsage();

// The command: checks the arguments, then runs lunacal-render with "moon" and them.
int RunMoon(std::span<const std::string> Args);

}  // namespace cli
