#include "cli/commands.h"

#include <vector>

#include "cli/astro_commands.h"

namespace cli {

std::span<const Command> Commands()
{
    static const std::vector<Command> Table = {
        {"month", "YYYY-MM", "the Moon's age at noon of each day and the picture the page shows", RunMonth},
        {"age", "INSTANT", "the Moon's age in days at YYYY-MM-DD[THH:MM[:SS]]", RunAge},
        {"position", "sun|moon INSTANT", "apparent longitude, latitude, distance, right ascension, declination",
         RunPosition},
    };
    return Table;
}

}  // namespace cli
