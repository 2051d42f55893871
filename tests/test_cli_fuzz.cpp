// lunacal-cli against a few thousand seeded argument vectors: the commands and options
// it knows (and those of other builds, which here are unknown commands), good and bad
// values, and junk bytes. Whatever the vector: no signal, an exit code of 0, 1 or 2,
// nothing on stderr for a success and exactly one line for a failure.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> Commands = {
    "month", "age", "position", "events", "day", "ics", "render", "help", "--help", "-h", "--version", "-V",
    "frobnicate", "", "-", "--",
};

const std::vector<std::string> Values = {
    // dates and months, good and bad
    "2024", "2024-09", "2024-09-15", "2024-02-29", "2023-02-29", "1900-02-29", "2000-02-29", "2100-02-29", "0000-01",
    "0001-01", "0001-01-01", "9999-12", "9999-12-31", "10000-01", "2024-13", "2024-00", "2024-9", "2024-09-31",
    "2024-09-15x", "-2024-09",
    // instants
    "2026-12-16T12:00", "2026-12-16T12:00:30", "2026-12-16T12:00Z", "2026-12-16T12:00:00+03:00",
    "2026-12-16T12:00-14:00", "2026-12-16T25:00", "2026-12-16T12:60", "2026-12-16T12:00+24:00", "2026-12-16T",
    "0001-01-01T00:00Z", "9999-12-31T23:59:59-12:00", "now",
    // bodies, options and their values
    "sun", "moon", "mars", "--format", "tsv", "csv", "json", "xml", "--tz", "UTC", "TT", "Europe/Moscow",
    "America/New_York", "Nowhere/Land", "+03:00", "--timed", "--today", "--help", "-h", "-o", "--output", "-", "--",
    "-x", "--version", "-V", "month", "render",
    // output files, all inside the test's own folder
    "out.png", "OUT.JPG", "out.bmp", "out.xyz", "out.ics", "out", ".out.png", "missing/out.png", "out.png/x.png",
};

std::string Junk(std::mt19937& Random)
{
    switch (Random() % 6) {
    case 0:
        return std::string(1 + Random() % 5000, 'a');
    case 1:
        return "\x1b[2J";
    case 2:
        return "line\nbreak";
    default: {
        std::string Text(Random() % 20, ' ');
        for (char& Byte : Text) {
            do
                Byte = static_cast<char>(1 + Random() % 255);
            while (Byte == '/');
        }
        return Text;
    }
    }
}

std::vector<std::string> Vector(std::mt19937& Random)
{
    std::vector<std::string> Args;
    // Now and then a well-formed render, so that the helper draws and writes, or fails
    // to write (a missing folder, a file in place of a folder), in a fuzzed order.
    if (Random() % 40 == 0) {
        static const std::vector<std::string> Dates = {"2024-09", "0001-01", "9999-12-31", "2024-02-29"};
        static const std::vector<std::string> Files = {"out.png", "out.jpg", "out.bmp", "-", "missing/out.png",
                                                       "out.png/x.png", ".", "out.xyz"};
        Args = {"render", Dates[Random() % Dates.size()], "-o", Files[Random() % Files.size()]};
        if (Random() % 2 == 0)
            std::rotate(Args.begin() + 1, Args.begin() + 2, Args.end());
        return Args;
    }
    Args.push_back(Random() % 10 == 0 ? Junk(Random) : Commands[Random() % Commands.size()]);
    const unsigned Count = Random() % 6;
    for (unsigned i = 0; i < Count; ++i)
        Args.push_back(Random() % 8 == 0 ? Junk(Random) : Values[Random() % Values.size()]);
    return Args;
}

std::string Shown(const std::vector<std::string>& Args)
{
    std::string Text;
    for (const std::string& Arg : Args) {
        Text += " [";
        for (const char c : Arg.substr(0, 60))
            Text += static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F ? '?' : c;
        Text += "]";
    }
    return Text;
}

}  // namespace

TEST(CliFuzz, EveryVectorEndsWithACodeAndAtMostOneLine)
{
    char Template[] = "/tmp/lunacal-fuzz-XXXXXX";
    ASSERT_NE(mkdtemp(Template), nullptr);
    const fs::path Folder = Template;
    const fs::path Previous = fs::current_path();
    fs::current_path(Folder);  // relative output names land here

    std::mt19937 Random(20261216);
    std::map<int, int> Codes;
    int Drawn = 0;
    for (int i = 0; i < 2000; ++i) {
        const std::vector<std::string> Args = Vector(Random);
        const ProgramResult Result = RunProgram(LUNACAL_CLI, Args);
        ++Codes[Result.ExitCode];
        Drawn += Result.ExitCode == 0 && Args.front() == "render";
        ASSERT_TRUE(Result.ExitCode >= 0 && Result.ExitCode <= 2)
            << "exit code " << Result.ExitCode << " (above 128: a signal) for" << Shown(Args) << "\n" << Result.Err;
        if (Result.ExitCode == 0) {
            EXPECT_EQ(Result.Err, "") << Shown(Args);
        } else {
            EXPECT_EQ(std::count(Result.Err.begin(), Result.Err.end(), '\n'), 1) << Shown(Args) << "\n" << Result.Err;
            EXPECT_TRUE(!Result.Err.empty() && Result.Err.back() == '\n') << Shown(Args) << "\n" << Result.Err;
        }
    }
    fs::current_path(Previous);
    std::error_code Ignored;
    fs::remove_all(Folder, Ignored);
    std::cout << "exit codes:";
    for (const auto& [Code, Count] : Codes)
        std::cout << " " << Code << " x" << Count;
    std::cout << "; pages drawn: " << Drawn << "\n";
}
