// lunacal-cli's subcommands. Each takes the arguments after its name and returns the
// exit code; a bad argument is thrown as a cli::UsageError.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace cli {

struct Command {
    std::string_view Name;
    std::string_view Usage;    // the arguments, as --help shows them
    std::string_view Summary;  // one line
    std::string_view Details;  // what `lunacal-cli help NAME` adds: arguments, options, output
    int (*Run)(std::span<const std::string> Args);
};

// The table main dispatches on, in the order --help lists it.
std::span<const Command> Commands();

// The command of that name, or nullptr.
const Command* FindCommand(std::string_view Name);

}  // namespace cli
