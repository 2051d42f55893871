// lunacal-cli: the command-line companion of the moon-phase calendar.
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/quote.h"

#ifndef LUNACAL_VERSION
#define LUNACAL_VERSION "unknown"
#endif

namespace {

void PrintHelp(std::ostream& Out)
{
    Out << "Usage: lunacal-cli COMMAND [ARGUMENTS]\n"
           "       lunacal-cli --help | --version\n\n"
           "The Moon's age and phase pictures of the moon-phase calendar.\n"
           "Dates are Gregorian, years 0001..9999; instants are dynamical time (TT).\n\n"
           "Commands:\n";
    for (const cli::Command& Command : cli::Commands()) {
        Out << "  " << Command.Name;
        if (!Command.Usage.empty())
            Out << " " << Command.Usage;
        Out << "\n      " << Command.Summary << "\n";
    }
    Out << "\nExit codes: 0 success, 1 the work failed, 2 bad usage.\n";
}

int Run(const std::vector<std::string>& Args)
{
    if (Args.empty())
        throw cli::UsageError("missing command (try 'lunacal-cli --help')");
    const std::string& Name = Args.front();
    if (Name == "--help" || Name == "-h") {
        cli::ExpectArgumentCount(Args, 1, "");
        PrintHelp(std::cout);
        return cli::ExitOk;
    }
    if (Name == "--version") {
        cli::ExpectArgumentCount(Args, 1, "");
        std::cout << "lunacal-cli " LUNACAL_VERSION "\n";
        return cli::ExitOk;
    }
    for (const cli::Command& Command : cli::Commands())
        if (Command.Name == Name)
            return Command.Run(std::span<const std::string>(Args).subspan(1));
    throw cli::UsageError("unknown command " + cli::QuoteArgument(Name) + " (try 'lunacal-cli --help')");
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> Args(argv + 1, argv + argc);
    try {
        const int Code = Run(Args);
        std::cout.flush();
        if (!std::cout) {
            std::cerr << "lunacal-cli: cannot write the output\n";
            return cli::ExitFailure;
        }
        return Code;
    } catch (const cli::UsageError& Error) {
        std::cerr << "lunacal-cli: " << Error.what() << "\n";
        return cli::ExitUsage;
    } catch (const std::exception& Error) {
        std::cerr << "lunacal-cli: " << Error.what() << "\n";
        return cli::ExitFailure;
    }
}
