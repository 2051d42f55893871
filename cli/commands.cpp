#include "cli/commands.h"

#include <vector>

namespace cli {

std::span<const Command> Commands()
{
    static const std::vector<Command> Table = {
    };
    return Table;
}

}  // namespace cli
