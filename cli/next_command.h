// lunacal-cli next: the first event of each kind after an instant (by default now) at a
// place, and the time left to it, from the model's search (sky/next_events).
#pragma once

#include <span>
#include <string>

#include "rtl/sysutils.h"

namespace cli {

// next [INSTANT] [--place PLACE] [--tz ZONE|UTC] [--only KINDS] [--format text|json]
int RunNext(std::span<const std::string> Args);

// The time left in Russian, as a line of next says it: "4 дн. 1 ч", "5 ч 12 мин",
// "12 мин", "40 с" (whole units, the smaller ones rounded down; the days with their
// hours, the hours with their minutes).
std::string TimeLeftText(long long Seconds);

}  // namespace cli
