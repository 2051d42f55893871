// lunacal-cli as a user runs it: help, version, and the errors every subcommand shares.
#include <gtest/gtest.h>

#include <algorithm>

#include "run_program.h"

namespace {

ProgramResult Cli(const std::vector<std::string>& Args)
{
    return RunProgram(LUNACAL_CLI, Args);
}

std::size_t Lines(const std::string& Text)
{
    return static_cast<std::size_t>(std::count(Text.begin(), Text.end(), '\n'));
}

}  // namespace

TEST(CliProgram, HelpAndVersion)
{
    const ProgramResult Help = Cli({"--help"});
    EXPECT_EQ(Help.ExitCode, 0);
    EXPECT_NE(Help.Out.find("Usage: lunacal-cli"), std::string::npos);
    EXPECT_EQ(Help.Err, "");
    const ProgramResult Version = Cli({"--version"});
    EXPECT_EQ(Version.ExitCode, 0);
    EXPECT_EQ(Version.Out.rfind("lunacal-cli 1.", 0), 0u) << Version.Out;
}

TEST(CliProgram, BadUsageGetsOneLineNamingItAndExitCode2)
{
    struct Case { std::vector<std::string> Args; const char* Named; };
    const Case Cases[] = {
        {{}, "missing command"},
        {{"frobnicate"}, "'frobnicate'"},
        {{"--help", "extra"}, "'extra'"},
        {{"--version", "--help"}, "'--help'"},
        {{"-x"}, "'-x'"},
    };
    for (const Case& c : Cases) {
        const ProgramResult Result = Cli(c.Args);
        EXPECT_EQ(Result.ExitCode, 2) << Result.Err;
        EXPECT_EQ(Result.Out, "");
        EXPECT_EQ(Lines(Result.Err), 1u) << Result.Err;
        EXPECT_NE(Result.Err.find(c.Named), std::string::npos) << Result.Err;
    }
}
