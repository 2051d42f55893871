// lunacal-cli now: the sky over a place at an instant, by default now, from the model of
// a day's sky (day_sky::SkyAt): the Moon's altitude and azimuth and whether it is up,
// its lit fraction, phase and age, the lunar day in force, the next moonrise, moonset and
// principal phase, and the Sun's altitude and the light of day.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "cli/civil_time.h"
#include "rtl/sysutils.h"

namespace cli {

// Throws a UsageError for a UT instant outside the years 0001..9999 less a month at
// their ends (the span of the Moon's events there).
void CheckSkyInstant(rtl::TDateTime Universal);

// now [INSTANT] [--place PLACE] [--tz ZONE|UTC] [--format tsv|csv|json]
int RunNow(std::span<const std::string> Args);

}  // namespace cli
