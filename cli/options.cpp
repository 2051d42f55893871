#include "cli/options.h"

#include <algorithm>

#include "cli/args.h"
#include "cli/quote.h"

namespace cli {

std::optional<std::string> TParsedArguments::Value(std::string_view Name) const
{
    const auto Found = Values.find(Name);
    if (Found == Values.end())
        return std::nullopt;
    return Found->second;
}

std::vector<std::string> TParsedArguments::All(std::string_view Name) const
{
    const auto Found = Repeated.find(Name);
    return Found == Repeated.end() ? std::vector<std::string>() : Found->second;
}

TParsedArguments ParseOptions(std::span<const std::string> Args, std::initializer_list<std::string_view> ValueOptions,
                              std::initializer_list<std::string_view> FlagOptions,
                              std::initializer_list<std::string_view> RepeatableOptions)
{
    const auto Among = [](std::initializer_list<std::string_view> List, std::string_view Name) {
        return std::find(List.begin(), List.end(), Name) != List.end();
    };
    TParsedArguments Parsed;
    for (std::size_t i = 0; i < Args.size(); ++i) {
        const std::string& Arg = Args[i];
        if (Arg.size() < 2 || Arg.front() != '-') {
            Parsed.Positional.push_back(Arg);
            continue;
        }
        const std::size_t Equals = Arg.find('=');
        const std::string Name = Arg.substr(0, Equals);
        if (Among(ValueOptions, Name) || Among(RepeatableOptions, Name)) {
            std::string Value;
            if (Equals != std::string::npos) {
                Value = Arg.substr(Equals + 1);
            } else {
                if (i + 1 == Args.size())
                    throw UsageError("missing value after " + Name);
                Value = Args[++i];
            }
            if (Value.empty())
                throw UsageError("empty value after " + Name);
            if (Among(RepeatableOptions, Name))
                Parsed.Repeated[Name].push_back(Value);
            else if (!Parsed.Values.emplace(Name, Value).second)
                throw UsageError("option " + Name + " given twice");
        } else if (Among(FlagOptions, Arg)) {
            if (!Parsed.Flags.insert(Arg).second)
                throw UsageError("option " + Arg + " given twice");
        } else {
            throw UsageError("unknown option " + QuoteArgument(Arg));
        }
    }
    return Parsed;
}

void ExpectPositional(const TParsedArguments& Parsed, std::size_t Min, std::size_t Max, std::string_view Missing)
{
    if (Parsed.Positional.size() < Min)
        throw UsageError("missing argument: " + std::string(Missing));
    if (Parsed.Positional.size() > Max)
        throw UsageError("unexpected argument " + QuoteArgument(Parsed.Positional[Max]));
}

}  // namespace cli
