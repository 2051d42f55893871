// lunacal-cli against a few thousand seeded argument vectors: the commands and options
// it knows (and those of other builds, which here are unknown commands), good and bad
// values, and junk bytes. Whatever the vector: no signal, an exit code of 0, 1 or 2,
// nothing on stderr for a success and exactly one line for a failure.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "run_program.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> Commands = {
    "month", "age", "position", "events", "day", "ics", "render", "riseset", "eclipses", "next", "help", "--help", "-h",
    "--version", "-V", "frobnicate", "", "-", "--",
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
    // places, good and bad, each with its option in one argument: a bare --place would take
    // the next value for a name, and a search by name is slow
    "--place=55.7558,37.6173", "--place=-33.8679,151.2073,58", "--place=78.2232,15.6267", "--place=95,37",
    "--place=55,-190", "--place=55,37,9500", "--place=55°45′21″N 37°37′04″E", "--place=55°65′N 37°E", "--place=",
    "--place=1e999,0", "--place=0x10,0",
    // kinds of events
    "--only", "phases", "apsides", "eclipses", "phases,eclipses", "--only=apsides,phases", "--only=", "--only=,",
    "--only=full,eclipse-seen", "--only=lunar-day,sunset",
    // the calendar's alarms
    "--alarm", "-PT1H", "-P1W", "PT0S", "-P1DT", "P1X",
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

// One run of lunacal-cli, started with posix_spawn (cheap even from a sanitizer build's
// large process), its output and messages in files of the test's folder.
struct CliRun {
    std::vector<std::string> Args;
    std::string OutName, ErrName;
};

pid_t Start(const CliRun& R, const std::string& AsanOptions, bool CheckLeaks)
{
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, R.OutName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&Actions, STDERR_FILENO, R.ErrName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> Argv;
    Argv.push_back(const_cast<char*>(LUNACAL_CLI));
    for (const std::string& Arg : R.Args)
        Argv.push_back(const_cast<char*>(Arg.c_str()));
    Argv.push_back(nullptr);
    // In a sanitizer build LeakSanitizer's check at exit costs more than the run
    // itself: some runs have it, the others not.
    std::vector<std::string> Environment;
    for (char** Entry = environ; *Entry != nullptr; ++Entry)
        if (std::string_view(*Entry).substr(0, 13) != "ASAN_OPTIONS=")
            Environment.emplace_back(*Entry);
    Environment.push_back("ASAN_OPTIONS=" + AsanOptions + (CheckLeaks ? "" : ":detect_leaks=0"));
    std::vector<char*> Envp;
    for (std::string& Entry : Environment)
        Envp.push_back(Entry.data());
    Envp.push_back(nullptr);
    pid_t Child = -1;
    const int Error = posix_spawn(&Child, LUNACAL_CLI, &Actions, nullptr, Argv.data(), Envp.data());
    posix_spawn_file_actions_destroy(&Actions);
    return Error == 0 ? Child : -1;
}

}  // namespace

TEST(CliFuzz, EveryVectorEndsWithACodeAndAtMostOneLine)
{
    char Template[] = "/tmp/lunacal-fuzz-XXXXXX";
    ASSERT_NE(mkdtemp(Template), nullptr);
    const fs::path Folder = Template;
    const fs::path Previous = fs::current_path();
    fs::current_path(Folder);  // relative output names land here
    fs::create_directory(Folder / ".runs");

    std::mt19937 Random(20261216);
    std::vector<CliRun> Runs(2000);
    for (std::size_t i = 0; i < Runs.size(); ++i) {
        Runs[i].Args = Vector(Random);
        Runs[i].OutName = (Folder / ".runs" / (std::to_string(i) + ".out")).string();
        Runs[i].ErrName = (Folder / ".runs" / (std::to_string(i) + ".err")).string();
    }
    const char* Options = std::getenv("ASAN_OPTIONS");
    const std::string AsanOptions = Options != nullptr ? Options : "";

    // A few runs at a time, as many as there are processors (at least two).
    const std::size_t Parallel = std::max(2u, std::thread::hardware_concurrency());
    std::map<pid_t, std::size_t> Running;
    std::map<int, int> Codes;
    int Drawn = 0;
    std::size_t Next = 0;
    while (Next < Runs.size() || !Running.empty()) {
        while (Next < Runs.size() && Running.size() < Parallel) {
            const pid_t Child = Start(Runs[Next], AsanOptions, Next % 50 == 0);
            ASSERT_GT(Child, 0) << "cannot start " << LUNACAL_CLI;
            Running[Child] = Next++;
        }
        int Status = 0;
        const pid_t Done = waitpid(-1, &Status, 0);
        ASSERT_GT(Done, 0);
        const auto Found = Running.find(Done);
        ASSERT_NE(Found, Running.end());
        const CliRun& R = Runs[Found->second];
        Running.erase(Found);
        ASSERT_TRUE(WIFEXITED(Status)) << "signal " << WTERMSIG(Status) << " for" << Shown(R.Args);
        const int Code = WEXITSTATUS(Status);
        const std::string Err = ReadWholeFile(R.ErrName);
        ++Codes[Code];
        Drawn += Code == 0 && R.Args.front() == "render";
        ASSERT_TRUE(Code <= 2) << "exit code " << Code << " for" << Shown(R.Args) << "\n" << Err;
        if (Code == 0) {
            EXPECT_EQ(Err, "") << Shown(R.Args);
        } else {
            EXPECT_EQ(std::count(Err.begin(), Err.end(), '\n'), 1) << Shown(R.Args) << "\n" << Err;
            EXPECT_TRUE(!Err.empty() && Err.back() == '\n') << Shown(R.Args) << "\n" << Err;
        }
        fs::remove(R.OutName);
        fs::remove(R.ErrName);
    }
    fs::current_path(Previous);
    std::error_code Ignored;
    fs::remove_all(Folder, Ignored);
    std::cout << "exit codes:";
    for (const auto& [Code, Count] : Codes)
        std::cout << " " << Code << " x" << Count;
    std::cout << "; pages drawn: " << Drawn << "\n";
}
