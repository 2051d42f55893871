// The options of lunacal-cli's subcommands: "--name VALUE" or "--name=VALUE" for an
// option with a value, "--name" for a flag, the rest positional, in order.
#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

struct TParsedArguments {
    std::vector<std::string> Positional;
    std::map<std::string, std::string, std::less<>> Values;
    std::set<std::string, std::less<>> Flags;
    // The values of the options that may be given more than once, in order.
    std::map<std::string, std::vector<std::string>, std::less<>> Repeated;

    std::optional<std::string> Value(std::string_view Name) const;
    std::vector<std::string> All(std::string_view Name) const;
    bool Flag(std::string_view Name) const { return Flags.count(Name) != 0; }
};

// Throws a UsageError for an unknown option, one given twice (but those of
// RepeatableOptions), or one missing its value. "-" alone is positional (standard
// output, where a command takes a file). The value after an option is taken as it is,
// a leading '-' included (--alarm -PT1H).
TParsedArguments ParseOptions(std::span<const std::string> Args, std::initializer_list<std::string_view> ValueOptions,
                              std::initializer_list<std::string_view> FlagOptions = {},
                              std::initializer_list<std::string_view> RepeatableOptions = {});

// Throws a UsageError unless there are between Min and Max positional arguments;
// `Missing` names what the first missing one is.
void ExpectPositional(const TParsedArguments& Parsed, std::size_t Min, std::size_t Max, std::string_view Missing);

}  // namespace cli
