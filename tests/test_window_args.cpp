// The window's command line: lunacal [YYYY-MM[-DD]] [--tray] [--help] [--version], read before
// Qt starts; and the program itself answering on the terminal without a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/window_args.h"
#include "run_program.h"

namespace {

using window_args::TWindowArgs;
using TAction = TWindowArgs::TAction;

TEST(WindowArgs, DatesAndTheirFaults)
{
    struct Case {
        std::vector<std::string> Args;
        TAction Action;
        int Year, Month, Day;
        const char* ErrorPart;
    };
    const Case Cases[] = {
        {{}, TAction::Open, 0, 0, 0, nullptr},
        {{"2027-03"}, TAction::Open, 2027, 3, 1, nullptr},
        {{"2027-03-15"}, TAction::Open, 2027, 3, 15, nullptr},
        {{"2000-02-29"}, TAction::Open, 2000, 2, 29, nullptr},
        {{"0100-01-01"}, TAction::Open, 100, 1, 1, nullptr},
        {{"9999-12-31"}, TAction::Open, 9999, 12, 31, nullptr},
        {{"1900-02-29"}, TAction::Error, 0, 0, 0, "no such day"},
        {{"2100-02-29"}, TAction::Error, 0, 0, 0, "no such day"},
        {{"2027-13"}, TAction::Error, 0, 0, 0, "no such day"},
        {{"2027-04-31"}, TAction::Error, 0, 0, 0, "no such day"},
        {{"0099-12-31"}, TAction::Error, 0, 0, 0, "out of the window's range"},
        {{"2027-3"}, TAction::Error, 0, 0, 0, "expected YYYY-MM"},
        {{"27-03-01"}, TAction::Error, 0, 0, 0, "expected YYYY-MM"},
        {{"2027-03-01T12"}, TAction::Error, 0, 0, 0, "expected YYYY-MM"},
        {{"2027-03x15"}, TAction::Error, 0, 0, 0, "expected YYYY-MM"},
        {{"2027x03-15"}, TAction::Error, 0, 0, 0, "expected YYYY-MM"},
        {{"2027-03-1x"}, TAction::Error, 0, 0, 0, "expected YYYY-MM"},
        {{"2027-03", "2027-04"}, TAction::Error, 0, 0, 0, "unexpected argument '2027-04'"},
        {{"--today"}, TAction::Error, 0, 0, 0, "unknown option '--today'"},
        // --help and --version answer whatever else is given.
        {{"2027-13", "--help"}, TAction::Help, 0, 0, 0, nullptr},
        {{"-h"}, TAction::Help, 0, 0, 0, nullptr},
        {{"--version"}, TAction::Version, 0, 0, 0, nullptr},
        {{"-V"}, TAction::Version, 0, 0, 0, nullptr},
        {{"--tray"}, TAction::Open, 0, 0, 0, nullptr},
        {{"2027-03", "--tray"}, TAction::Open, 2027, 3, 1, nullptr},
        {{"--tray=yes"}, TAction::Error, 0, 0, 0, "unknown option '--tray=yes'"},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.Args.empty() ? std::string("(none)") : c.Args.front());
        const TWindowArgs Got = window_args::Parse(c.Args);
        EXPECT_EQ(Got.Action, c.Action);
        if (c.Action == TAction::Open) {
            EXPECT_EQ(Got.HasDate, c.Year != 0);
            EXPECT_EQ(Got.Year, c.Year);
            EXPECT_EQ(Got.Month, c.Month);
            EXPECT_EQ(Got.Day, c.Day);
            EXPECT_EQ(Got.Tray, std::find(c.Args.begin(), c.Args.end(), "--tray") != c.Args.end());
        }
        if (c.ErrorPart != nullptr) {
            EXPECT_NE(Got.Error.find(c.ErrorPart), std::string::npos) << Got.Error;
        }
    }
}

// A bad argument is echoed through the one quoting routine lunacal-cli uses too: the
// text as it is where it is plain, else the shell's $'...' form with every control
// character (C0, C1, the bidirectional controls) and every byte outside valid UTF-8 as
// an escape, so that the message is one line of text as it reads.
TEST(WindowArgs, EchoedArgumentsStayOnOneLine)
{
    struct Case { std::string Text, Shown; };
    const Case Cases[] = {
        {"2027-03x15", "'2027-03x15'"},
        {"Март", "'Март'"},
        {"a\nb", "$'a\\nb'"},
        {"\x1b[2J", "$'\\e[2J'"},
        {"\xff.png", "$'\\xff.png'"},
        {"\xc0\xaf", "$'\\xc0\\xaf'"},                  // an overlong '/'
        {"\xe0\x80\xaf", "$'\\xe0\\x80\\xaf'"},        // the same in three bytes
        {"\xed\xa0\x80", "$'\\xed\\xa0\\x80'"},        // a surrogate
        {"\xc2\x9b", "$'\\xc2\\x9b'"},                  // the C1 control CSI
        {"\xc2\x9f", "$'\\xc2\\x9f'"},                  // the last C1 control, APC
        {"\xe2\x80\x8f" "2027", "$'\\xe2\\x80\\x8f2027'"},  // the right-to-left mark
        {"\xe2\x81\xa6" "2027", "$'\\xe2\\x81\\xa62027'"},  // a left-to-right isolate
        {"\x7f", "$'\\x7f'"},
        {"\xd0", "$'\\xd0'"},                            // a sequence cut short
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.Shown);
        const TWindowArgs Bad = window_args::Parse({c.Text});
        ASSERT_EQ(Bad.Action, TAction::Error);
        EXPECT_NE(Bad.Error.find("bad date " + c.Shown + ":"), std::string::npos) << Bad.Error;
        EXPECT_EQ(Bad.Error.find('\n'), std::string::npos) << Bad.Error;
    }
    const TWindowArgs Option = window_args::Parse({"--\xe2\x80\xae" "fdp"});
    EXPECT_NE(Option.Error.find("unknown option $'--\\xe2\\x80\\xaefdp'"), std::string::npos) << Option.Error;
}

// The program itself: these answer before any display is opened (DISPLAY and
// QT_QPA_PLATFORM are cleared for it).
TEST(WindowProgram, AnswersOnTheTerminal)
{
    struct Case {
        std::vector<std::string> Args;
        int Code;
        const char* OutPart;
        const char* ErrPart;
    };
    const Case Cases[] = {
        {{"--help"}, 0, "Usage: lunacal [YYYY-MM[-DD]]", nullptr},
        {{"--version"}, 0, "lunacal ", nullptr},
        {{"2027-02-30"}, 2, nullptr, "lunacal: bad date '2027-02-30'"},
        {{"--bogus"}, 2, nullptr, "lunacal: unknown option '--bogus'"},
    };
    for (const char* Name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        unsetenv(Name);
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.Args.front());
        const ProgramResult Result = RunProgram(LUNACAL_WINDOW, c.Args);
        EXPECT_EQ(Result.ExitCode, c.Code);
        if (c.OutPart != nullptr) {
            EXPECT_NE(Result.Out.find(c.OutPart), std::string::npos) << Result.Out;
            EXPECT_TRUE(Result.Err.empty()) << Result.Err;
        }
        if (c.ErrPart != nullptr) {
            EXPECT_EQ(Result.Err.rfind(c.ErrPart, 0), 0u) << Result.Err;
            EXPECT_EQ(Result.Err.find('\n'), Result.Err.size() - 1) << "one line: " << Result.Err;
            EXPECT_TRUE(Result.Out.empty()) << Result.Out;
        }
    }
}

}  // namespace
