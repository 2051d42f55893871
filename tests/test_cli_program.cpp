// lunacal-cli as a user runs it: help, version, and the errors every subcommand shares.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "nine_decimal_ages.h"
#include "known_months.h"
#include "run_program.h"

namespace {

// Runs the built program with Args and returns its exit code, standard output and standard error.
ProgramResult Cli(const std::vector<std::string>& Args)
{
    return RunProgram(LUNACAL_CLI, Args);
}

// Counts newline bytes; output that ends in a newline has that many lines.
std::size_t Lines(const std::string& Text)
{
    return static_cast<std::size_t>(std::count(Text.begin(), Text.end(), '\n'));
}

// Bad usage: exit code 2, nothing on stdout, one line on stderr naming Named.
void ExpectUsageError(const std::vector<std::string>& Args, const std::string& Named)
{
    // Runs Args and checks the usage-error rules described above.
    const ProgramResult Result = Cli(Args);
    EXPECT_EQ(Result.ExitCode, 2) << Result.Err;
    EXPECT_EQ(Result.Out, "");
    EXPECT_EQ(Lines(Result.Err), 1u) << Result.Err;
    EXPECT_NE(Result.Err.find(Named), std::string::npos) << Result.Err;
}

}  // namespace

TEST(CliProgram, HelpAndVersion)
{
    // Help goes to standard output with exit code 0 and nothing on standard error.
    const ProgramResult Help = Cli({"--help"});
    EXPECT_EQ(Help.ExitCode, 0);
    EXPECT_NE(Help.Out.find("Usage: lunacal-cli"), std::string::npos);
    EXPECT_EQ(Help.Err, "");
    const ProgramResult Version = Cli({"--version"});
    EXPECT_EQ(Version.ExitCode, 0);
    // Only the start of the version line is fixed, so a change of minor version still passes.
    EXPECT_EQ(Version.Out.rfind("lunacal-cli 1.", 0), 0u) << Version.Out;
}

TEST(CliProgram, BadUsageGetsOneLineNamingItAndExitCode2)
{
    struct Case { std::vector<std::string> Args; const char* Named; };
    // Covers no arguments, an unknown command, an extra argument after --help, --help after
    // --version, and an unknown option.
    const Case Cases[] = {
        {{}, "missing command"},
        {{"frobnicate"}, "'frobnicate'"},
        {{"--help", "extra"}, "'extra'"},
        {{"--version", "--help"}, "'--help'"},
        {{"-x"}, "'-x'"},
    };
    for (const Case& c : Cases)
        ExpectUsageError(c.Args, c.Named);
}

// ---------------------------------------------------------------------------------
// month, age, position.
// ---------------------------------------------------------------------------------

TEST(CliProgram, MonthPrintsEveryDayWithAgeAndPicture)
{
    // November 2017 gives 30 lines, one per day, and nothing on standard error.
    const ProgramResult Result = Cli({"month", "2017-11"});
    ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
    EXPECT_EQ(Result.Err, "");
    EXPECT_EQ(Lines(Result.Out), 30u);
    // The new moon of the 18th, and the 19th showing 1 instead of computing 0 again.
    EXPECT_EQ(Result.Out.rfind("2017-11-01\t", 0), 0u) << Result.Out;
    // The 18th's age starts 0.01057. The following check finds the 18th's picture 0 just before
    // the 19th's line.
    EXPECT_NE(Result.Out.find("\n2017-11-18\t0.01057"), std::string::npos) << Result.Out;
    EXPECT_NE(Result.Out.find("\t0\n2017-11-19\t0.9179"), std::string::npos) << Result.Out;
    // The 20th follows a 19th whose picture is 1.
    EXPECT_NE(Result.Out.find("\t1\n2017-11-20\t"), std::string::npos) << Result.Out;
    EXPECT_NE(Result.Out.find("\n2017-11-30\t"), std::string::npos) << Result.Out;
    // Every line: date, age with 9 decimals, picture.
    std::istringstream Lines(Result.Out);
    std::string Line;
    while (std::getline(Lines, Line)) {
        // The first tab is at index 10, because YYYY-MM-DD is ten bytes.
        const std::size_t Tab = Line.find('\t'), Second = Line.find('\t', Tab + 1);
        ASSERT_EQ(Tab, 10u) << Line;
        ASSERT_NE(Second, std::string::npos) << Line;
        const std::string Age = Line.substr(Tab + 1, Second - Tab - 1);
        // The age must have nine decimals. For example, "0.010577882" has size 11 and its dot at
        // index 1, and 11 - 1 = 10 counts the dot and nine digits.
        EXPECT_EQ(Age.size() - Age.find('.'), 10u) << Line;
    }

    // The last month the program accepts still works, through December 31st of year 9999.
    const ProgramResult LastMonth = Cli({"month", "9999-12"});
    ASSERT_EQ(LastMonth.ExitCode, 0) << LastMonth.Err;
    EXPECT_NE(LastMonth.Out.find("\n9999-12-31\t29.1715"), std::string::npos) << LastMonth.Out;
}

TEST(CliProgram, TheReadmesExamplesAsPrinted)
{
    // lunacal-cli month 2017-11 | sed -n 17,20p
    const ProgramResult Month = Cli({"month", "2017-11"});
    ASSERT_EQ(Month.ExitCode, 0) << Month.Err;
    std::vector<std::string> Days;
    std::istringstream MonthLines(Month.Out);
    for (std::string Line; std::getline(MonthLines, Line);)
        Days.push_back(Line);
    ASSERT_EQ(Days.size(), 30u);
    EXPECT_EQ(std::vector<std::string>(Days.begin() + 16, Days.begin() + 20),
              (std::vector<std::string>{"2017-11-17\t28.622555581\t27", "2017-11-18\t0.010577882\t0",
                                        "2017-11-19\t0.917946874\t1", "2017-11-20\t1.815372637\t1"}));

    // lunacal-cli position moon 1992-04-12: every line as shown, the right ascension by
    // its value in degrees, whatever else its line shows.
    const ProgramResult Position = Cli({"position", "moon", "1992-04-12"});
    ASSERT_EQ(Position.ExitCode, 0) << Position.Err;
    EXPECT_EQ(Position.Err, "");
    // Every line except the right ascension is compared whole. For the right ascension only the
    // prefix is fixed, and its value is checked separately.
    const std::vector<std::string> Expected = {
        "longitude:       133.167270173 deg", "latitude:        -3.229126836 deg", "distance:        368409.685 km",
        "right ascension: ", "declination:     13.768364921 deg"};
    std::vector<std::string> Printed;
    std::istringstream PositionLines(Position.Out);
    for (std::string Line; std::getline(PositionLines, Line);)
        Printed.push_back(Line);
    ASSERT_EQ(Printed.size(), Expected.size()) << Position.Out;
    // For the right ascension, the prefix must start the line, and the number after it is read
    // with strtod. It must be within 0.5e-9 of 134.688474324, which is half a unit of the ninth
    // decimal.
    for (std::size_t i = 0; i < Expected.size(); ++i) {
        if (Expected[i] != "right ascension: ") {
            EXPECT_EQ(Printed[i], Expected[i]);
            continue;
        }
        ASSERT_EQ(Printed[i].rfind(Expected[i], 0), 0u) << Printed[i];
        EXPECT_NEAR(std::strtod(Printed[i].c_str() + Expected[i].size(), nullptr), 134.688474324, 0.5e-9)
            << Printed[i];
    }
}

TEST(CliProgram, AgesOverTheCenturiesToTheLastPrintedDecimal)
{
    // The values of MoonAge.AsPrintedWithNineDecimalsOverTheCenturies (this library's
    // own output, kept to catch a change: tests/nine_decimal_ages.h), through the
    // command line's parsing and printing.
    for (const NineDecimalAge& c : NineDecimalAges()) {
        // Each case is built into an instant at noon, "YYYY-MM-DDT12:00". This fits easily in 32
        // bytes for four-digit years.
        char Instant[32];
        std::snprintf(Instant, sizeof Instant, "%04u-%02u-%02uT12:00", unsigned{c.Year}, unsigned{c.Month},
                      unsigned{c.Day});
        const ProgramResult Result = Cli({"age", Instant});
        EXPECT_EQ(Result.ExitCode, 0) << Result.Err;
        // The age command prints the age, a tab and "TT", and nothing else.
        EXPECT_EQ(Result.Out, std::string(c.Age) + "\tTT\n") << Instant;
    }
}

TEST(CliProgram, AnOutputThatCannotBeWrittenFailsWithOneLine)
{
    // A full device (Linux's /dev/full) refuses every byte written to it.
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full here";
    // sh sends standard output to /dev/full and execs the program with "$0" and "$@". The program
    // must exit 1 with one error line rather than end silently.
    const ProgramResult Result =
        RunProgram("/bin/sh", {"-c", "exec \"$0\" \"$@\" > /dev/full", LUNACAL_CLI, "month", "2026-12"});
    EXPECT_EQ(Result.ExitCode, 1) << Result.Err;
    EXPECT_EQ(Lines(Result.Err), 1u) << Result.Err;
    EXPECT_NE(Result.Err.find("cannot write"), std::string::npos) << Result.Err;
}

// Standard output cut by the file-size limit (ulimit -f 1: every command's table is
// larger): the write fails instead of SIGXFSZ killing the program, which says so in one
// line and exits 1, as it does for an output file.
TEST(CliProgram, AStandardOutputCutByAFileSizeLimitFailsWithOneLine)
{
    // Commands that use --format and --place print output larger than the limit allows.
    const std::vector<std::vector<std::string>> Commands = {
        {"riseset", "2026", "--body", "moon,sun", "--place", "55.7558,37.6173", "--tz", "UTC"},
        {"events", "2026", "--format", "csv", "--tz", "UTC"},
        {"eclipses", "2026", "2030", "--format", "json", "--tz", "UTC"},
        {"day", "2026-12-24", "--format", "json", "--place", "55.7558,37.6173", "--tz", "UTC"},
        {"month", "2026-12", "--format", "json"},
    };
    for (const std::vector<std::string>& Command : Commands) {
        SCOPED_TRACE(Command[0]);
        // The limit is set in the shell and kept across exec. The program must exit 1 with one
        // "cannot write" line, and at most 1024 bytes may reach standard output.
        std::vector<std::string> Args = {"-c", "ulimit -f 1 && exec \"$0\" \"$@\"", LUNACAL_CLI};
        Args.insert(Args.end(), Command.begin(), Command.end());
        const ProgramResult Result = RunProgram("/bin/sh", Args);
        EXPECT_EQ(Result.ExitCode, 1) << Result.Err;
        EXPECT_EQ(Lines(Result.Err), 1u) << Result.Err;
        EXPECT_NE(Result.Err.find("cannot write"), std::string::npos) << Result.Err;
        EXPECT_LE(Result.Out.size(), 1024u);
    }
}

TEST(CliProgram, MonthPrintsThePicturesThePageShows)
{
    // The picture number is the last tab-separated field of each day's line.
    for (const KnownMonth& c : KnownMonths()) {
        const std::string Month = MonthArgument(c);
        const ProgramResult Result = Cli({"month", Month});
        ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
        std::vector<int> Pictures;
        std::istringstream Lines(Result.Out);
        for (std::string Line; std::getline(Lines, Line);)
            Pictures.push_back(std::stoi(Line.substr(Line.rfind('\t') + 1)));
        // The month must have enough lines for FirstDay - 1 plus the known pictures.
        ASSERT_GE(Pictures.size(), c.FirstDay - 1 + c.Pictures.size()) << Month;
        // Takes the days starting at FirstDay. For example, FirstDay 5 with three pictures
        // compares list indices 4 to 6, which are days 5 to 7.
        const std::vector<int> Shown(Pictures.begin() + (c.FirstDay - 1),
                                     Pictures.begin() + (c.FirstDay - 1) + static_cast<long>(c.Pictures.size()));
        EXPECT_EQ(Shown, c.Pictures) << Month;
    }
}

TEST(CliProgram, AgeAndPositionAtAnInstant)
{
    struct Case { std::vector<std::string> Args; std::vector<std::string> Expected; };
    // Each expected text must appear somewhere in the output, and the number of lines must equal
    // the number of expected texts. With and without seconds, the instant gives the same age.
    const Case Cases[] = {
        {{"age", "2017-03-28T12:00"}, {"0.415232"}},
        {{"age", "2017-03-28T12:00:00"}, {"0.415232"}},
        {{"age", "2000-01-01T12:00"}, {"24.850541"}},
        {{"position", "sun", "1992-10-13"},
         {"longitude:       199.90596", "latitude:        0.00019364", "distance:        149240108.7",
          "right ascension: 198.378092850 deg (13h 13m 30.7s)", "declination:     -7.7838"}},
        {{"position", "moon", "1992-04-12T00:00"},
         {"longitude:       133.16727", "latitude:        -3.22912683", "distance:        368409.68",
          "right ascension: 134.688474324 deg (08h 58m 45.2s)", "declination:     13.7683"}},
    };
    // The exit code and line count are checked first, then each expected substring.
    for (const Case& c : Cases) {
        const ProgramResult Result = Cli(c.Args);
        EXPECT_EQ(Result.ExitCode, 0) << Result.Err;
        EXPECT_EQ(Lines(Result.Out), c.Expected.size()) << Result.Out;
        for (const std::string& Text : c.Expected)
            EXPECT_NE(Result.Out.find(Text), std::string::npos) << Result.Out;
    }
}

TEST(CliProgram, AstronomicalCommandsNameTheBadArgument)
{
    struct Case { std::vector<std::string> Args; const char* Named; };
    // Month, age and position arguments that are badly formed, out of range, of the wrong case or
    // extra must each be named in the single error line.
    const Case Cases[] = {
        {{"month", "2017-13"}, "'2017-13'"},
        {{"month", "0000-01"}, "'0000-01'"},
        {{"month", "17-11"}, "'17-11'"},
        {{"month", "2017-11-01"}, "'2017-11-01'"},
        {{"month", "2017-11", "2017-12"}, "'2017-12'"},
        {{"month", "2017-11", "--tz", "Mars/Olympus"}, "Mars/Olympus"},
        {{"age", "2017-02-29"}, "'2017-02-29'"},
        {{"age", "2017-03-28T24:00"}, "'2017-03-28T24:00'"},
        {{"age", "2017-03-28 12:00"}, "'2017-03-28 12:00'"},
        {{"age", ""}, "''"},
        {{"position"}, "missing argument"},
        {{"position", "mars", "2000-01-01"}, "'mars'"},
        {{"position", "Sun", "2000-01-01"}, "'Sun'"},
        {{"position", "sun"}, "missing argument"},
        {{"position", "moon", "2000-1-1"}, "'2000-1-1'"},
        {{"position", "moon", "2000-01-01", "x"}, "'x'"},
        // A bad place is found before the position is written: nothing on standard output.
        {{"position", "moon", "2000-01-01", "--place", "+-55,37"}, "'+-55,37'"},
        {{"position", "sun", "2000-01-01", "--place", "55,37 m"}, "'55,37 m'"},
        {{"position", "moon", "now", "--place", "0,-180.0000001"}, "'0,-180.0000001'"},
    };
    for (const Case& c : Cases)
        ExpectUsageError(c.Args, c.Named);
}
