// lunacal-cli's astronomical subcommands: the Moon's age and phase pictures of a month,
// the age at an instant, and the apparent position of the Sun or the Moon.
#pragma once

#include <span>
#include <string>

namespace cli {

// month YYYY-MM: one line per day, "YYYY-MM-DD<TAB>age<TAB>picture", the age at noon
// in days with 9 decimals and the picture index the page shows that day.
int RunMonth(std::span<const std::string> Args);

// age INSTANT: the Moon's age in days at the instant, with 9 decimals.
int RunAge(std::span<const std::string> Args);

// position sun|moon INSTANT: the apparent geocentric longitude, latitude, distance,
// right ascension and declination, one labelled value a line.
int RunPosition(std::span<const std::string> Args);

}  // namespace cli
