#include "cli/commands.h"

#include <vector>

#include "cli/astro_commands.h"
#ifdef LUNACAL_RENDER
#include "cli/render_command.h"
#endif

namespace cli {

std::span<const Command> Commands()
{
    static const std::vector<Command> Table = {
        {"month", "YYYY-MM", "the Moon's age at noon of each day and the picture the page shows", RunMonth},
        {"age", "INSTANT", "the Moon's age in days at YYYY-MM-DD[THH:MM[:SS]]", RunAge},
        {"position", "sun|moon INSTANT", "apparent longitude, latitude, distance, right ascension, declination",
         RunPosition},
#ifdef LUNACAL_RENDER
        {"render", "YYYY-MM[-DD] -o FILE", "the month page as an image: PNG, JPEG, BMP by extension; '-' = stdout",
         RunRender},
#endif
    };
    return Table;
}

}  // namespace cli
