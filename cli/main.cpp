// lunacal-cli: the command-line companion of the moon-phase calendar.
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>
#include <new>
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
           "       lunacal-cli help [COMMAND] | --help | --version\n\n"
           "The Moon's age, phase pictures and events of the moon-phase calendar.\n"
           "Dates are Gregorian, years 0001..9999. The page shows the Moon at 12:00 TT\n"
           "(dynamical time) of each day; events are given in civil time (--tz), where\n"
           "UT = TT - Delta T. Every command takes --help.\n\n"
           "Commands:\n";
    for (const cli::Command& Command : cli::Commands()) {
        Out << "  " << Command.Name;
        if (!Command.Usage.empty())
            Out << " " << Command.Usage;
        Out << "\n      " << Command.Summary << "\n";
    }
    Out << "\nExit codes: 0 success, 1 the work failed, 2 bad usage.\n";
}

void PrintCommandHelp(std::ostream& Out, const cli::Command& Command)
{
    Out << "Usage: lunacal-cli " << Command.Name;
    if (!Command.Usage.empty())
        Out << " " << Command.Usage;
    Out << "\n\n" << Command.Summary << ".\n";
    if (!Command.Details.empty())
        Out << "\n" << Command.Details;
    Out << "\nExit codes: 0 success, 1 the work failed, 2 bad usage.\n";
}

bool AsksForHelp(std::span<const std::string> Args)
{
    return std::any_of(Args.begin(), Args.end(), [](const std::string& Arg) { return Arg == "--help" || Arg == "-h"; });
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
    if (Name == "--version" || Name == "-V") {
        cli::ExpectArgumentCount(Args, 1, "");
        std::cout << "lunacal-cli " LUNACAL_VERSION "\n";
        return cli::ExitOk;
    }
    if (Name == "help") {
        if (Args.size() == 1) {
            PrintHelp(std::cout);
            return cli::ExitOk;
        }
        cli::ExpectArgumentCount(Args, 2, "");
        if (Args[1] == "--commands") {
            // The commands' names, one a line, help last: the one list the bash
            // completion, the manual page and the package's check are made from or
            // checked against. Not in --help: it is for the build, not for a reader.
            for (const cli::Command& Command : cli::Commands())
                std::cout << Command.Name << "\n";
            std::cout << "help\n";
            return cli::ExitOk;
        }
        if (Args[1] == "help") {
            std::cout << "Usage: lunacal-cli help [COMMAND]\n\n"
                         "The commands with their summaries, or one command's help (as COMMAND --help).\n"
                         "\nExit codes: 0 success, 2 bad usage.\n";
            return cli::ExitOk;
        }
        const cli::Command* Command = cli::FindCommand(Args[1]);
        if (Command == nullptr)
            throw cli::UsageError("unknown command " + cli::QuoteArgument(Args[1]) + " (try 'lunacal-cli --help')");
        PrintCommandHelp(std::cout, *Command);
        return cli::ExitOk;
    }
    const cli::Command* Command = cli::FindCommand(Name);
    if (Command == nullptr)
        throw cli::UsageError("unknown command " + cli::QuoteArgument(Name) + " (try 'lunacal-cli --help')");
    const std::span<const std::string> Rest = std::span<const std::string>(Args).subspan(1);
    if (AsksForHelp(Rest)) {
        PrintCommandHelp(std::cout, *Command);
        return cli::ExitOk;
    }
    return Command->Run(Rest);
}

}  // namespace

int main(int argc, char** argv)
{
    // Past the file-size limit (ulimit -f) a write fails with EFBIG instead of killing
    // the process without a word: standard output cut short ends, like an output file
    // (cli/output_file.h), with one line and exit code 1. (A closed pipe still ends the
    // program quietly, as it ends any filter.)
    signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> Args(argv + 1, argv + argc);
    try {
        const int Code = Run(Args);
        std::cout.flush();
        if (!std::cout) {
            std::cerr << "lunacal-cli: cannot write the output\n";
            return cli::ExitFailure;
        }
        return Code;
    } catch (...) {
        return cli::ReportException();
    }
}
