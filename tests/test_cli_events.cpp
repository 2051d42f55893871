// lunacal-cli's events, day and ics as a user runs them, in real IANA zones; the
// tables' CSV and JSON forms; every command's own help; the errors they share.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <libical/ical.h>
#include <sstream>

#include "hang_guard.h"
#include "run_program.h"
#include "temp_folder.h"

namespace {

ProgramResult Cli(const std::vector<std::string>& Args)
{
    return RunProgram(LUNACAL_CLI, Args);
}

std::string TempPath(const std::string& Name)
{
    return testing::TempDir() + "lunacal-" + std::to_string(getpid()) + "-" + Name;
}

}  // namespace

TEST(CliEvents, PrintsEveryEventOfTheSpanExactly)
{
    struct Case {
        std::vector<std::string> Args;
        std::string Expected;
    };
    const Case Cases[] = {
        {{"events", "2026-12", "--tz", "Europe/Moscow"},
         "2026-12-01T09:09+03:00\tlast-quarter\tПоследняя четверть\t377771\n"
         "2026-12-09T03:52+03:00\tnew\tНоволуние\t404687\n"
         "2026-12-11T09:46+03:00\tapogee\tАпогей\t406417\n"
         "2026-12-17T08:43+03:00\tfirst-quarter\tПервая четверть\t389976\n"
         "2026-12-24T04:28+03:00\tfull\tПолнолуние (суперлуние)\t356740\n"
         "2026-12-24T11:34+03:00\tperigee\tПеригей\t356651\n"
         "2026-12-30T22:00+03:00\tlast-quarter\tПоследняя четверть\t384975\n"},
        // TT keeps a tenth of a second; UTC says Z.
        {{"events", "2026-12-24", "--tz", "TT"},
         "2026-12-24T01:29:32.8 TT\tfull\tПолнолуние (суперлуние)\t356740\n"
         "2026-12-24T08:34:52.5 TT\tperigee\tПеригей\t356651\n"},
        {{"events", "2026-12-24", "--tz=UTC"},
         "2026-12-24T01:28Z\tfull\tПолнолуние (суперлуние)\t356740\n2026-12-24T08:34Z\tperigee\tПеригей\t356651\n"},
        // Minutes from local midnight at both ends of the world's offsets.
        {{"events", "2021-08-22", "--tz", "Etc/GMT+12"}, "2021-08-22T00:02-12:00\tfull\tПолнолуние\t379225\n"},
        {{"events", "2021-08-21", "--tz", "Etc/GMT+12"}, ""},
        {{"events", "2022-09-10", "--tz", "Pacific/Kiritimati"}, "2022-09-10T23:59+14:00\tfull\tПолнолуние\t369128\n"},
        {{"events", "2022-09-11", "--tz", "Pacific/Kiritimati"}, ""},
        // The first quarter of 2027-03-15 19:25 UT, after New York changed to summer time.
        {{"events", "2027-03-15", "--tz", "America/New_York"},
         "2027-03-15T12:25-04:00\tfirst-quarter\tПервая четверть\t371543\n"},
        // Micromoons, a full and a new one, farther than 405 000 km (the program's own
        // output, kept to catch a change); "--format tsv" is the default said aloud.
        {{"events", "2026-05-31", "--tz", "UTC"}, "2026-05-31T08:45Z\tfull\tПолнолуние (микролуние)\t406135\n"},
        {{"events", "2027-01-07", "--tz", "UTC", "--format", "tsv"},
         "2027-01-07T08:08Z\tapogee\tАпогей\t406604\n2027-01-07T20:24Z\tnew\tНоволуние (микролуние)\t406521\n"},
        {{"events", "2026-12-24", "--tz=UTC", "--format=tsv"},
         "2026-12-24T01:28Z\tfull\tПолнолуние (суперлуние)\t356740\n2026-12-24T08:34Z\tperigee\tПеригей\t356651\n"},
    };
    for (const Case& c : Cases) {
        const ProgramResult Result = Cli(c.Args);
        EXPECT_EQ(Result.ExitCode, 0) << Result.Err;
        EXPECT_EQ(Result.Out, c.Expected) << c.Args[1];
        EXPECT_EQ(Result.Err, "");
    }
}

TEST(CliEvents, SpansFromAYearToADay)
{
    const ProgramResult Year = Cli({"events", "2026", "--tz", "UTC"});
    ASSERT_EQ(Year.ExitCode, 0) << Year.Err;
    EXPECT_EQ(Count(Year.Out, "\tfull\t") + Count(Year.Out, "\tnew\t") + Count(Year.Out, "\tfirst-quarter\t") +
                  Count(Year.Out, "\tlast-quarter\t"),
              50u);
    // FROM TO takes the days from the first of FROM to the last of TO.
    std::string Months;
    for (const char* Month : {"2026-01", "2026-02", "2026-03"})
        Months += Cli({"events", Month, "--tz", "UTC"}).Out;
    EXPECT_EQ(Cli({"events", "2026-01", "2026-03", "--tz", "UTC"}).Out, Months);
    EXPECT_EQ(Year.Out.rfind(Months, 0), 0u);
}

TEST(CliEvents, CsvAndJson)
{
    // The instants to the second (the full moon of 2026-12-24 01:28:23 UT, which the
    // TSV shows as 01:28, the perigee of 08:33:43 shown as 08:34); the columns of the
    // eclipses left empty for the other events, or left out with --only.
    const ProgramResult Csv = Cli({"events", "2026-12-24", "--tz", "UTC", "--format", "csv"});
    ASSERT_EQ(Csv.ExitCode, 0) << Csv.Err;
    EXPECT_EQ(Csv.Out,
              "instant,key,name,distance_km,illumination,type,magnitude,penumbral_magnitude,gamma,p1,u1,u2,u3,u4,p4\r\n"
              "2026-12-24T01:28:23Z,full,Полнолуние (суперлуние),356740,0.9989,,,,,,,,,,\r\n"
              "2026-12-24T08:33:43Z,perigee,Перигей,356651,0.9977,,,,,,,,,,\r\n");
    EXPECT_EQ(Cli({"events", "2026-12-24", "--tz", "UTC", "--format", "csv", "--only", "phases,apsides"}).Out,
              "instant,key,name,distance_km,illumination\r\n"
              "2026-12-24T01:28:23Z,full,Полнолуние (суперлуние),356740,0.9989\r\n"
              "2026-12-24T08:33:43Z,perigee,Перигей,356651,0.9977\r\n");
    const ProgramResult Json = Cli({"events", "2026-12-24", "--tz", "UTC", "--format", "json"});
    EXPECT_EQ(Json.Out,
              "[\n"
              "  {\"instant\": \"2026-12-24T01:28:23Z\", \"key\": \"full\", \"name\": \"Полнолуние (суперлуние)\", "
              "\"distance_km\": 356740, \"illumination\": 0.9989},\n"
              "  {\"instant\": \"2026-12-24T08:33:43Z\", \"key\": \"perigee\", \"name\": \"Перигей\", "
              "\"distance_km\": 356651, \"illumination\": 0.9977}\n"
              "]\n");
    // In a zone, with its offset.
    EXPECT_EQ(Cli({"events", "2026-12-24", "--tz", "Europe/Moscow", "--format", "json", "--only", "phases"}).Out,
              "[\n  {\"instant\": \"2026-12-24T04:28:23+03:00\", \"key\": \"full\", \"name\": \"Полнолуние "
              "(суперлуние)\", \"distance_km\": 356740, \"illumination\": 0.9989}\n]\n");
    // No events: an empty array, a header alone.
    EXPECT_EQ(Cli({"events", "2021-08-21", "--tz", "Etc/GMT+12", "--format", "json"}).Out, "[]\n");
    EXPECT_EQ(Cli({"events", "2021-08-21", "--tz", "Etc/GMT+12", "--format", "csv", "--only", "phases,apsides"}).Out,
              "instant,key,name,distance_km,illumination\r\n");

    // month: the default TSV stays as it was; CSV and JSON add the day's phase and the
    // lit fraction, sign and constellation at noon (TT).
    const ProgramResult Month = Cli({"month", "2017-11", "--format", "csv"});
    ASSERT_EQ(Month.ExitCode, 0) << Month.Err;
    EXPECT_EQ(Month.Out.rfind("date,age,picture,phase,phase_name,illumination,sign,constellation\r\n", 0), 0u) << Month.Out;
    EXPECT_NE(Month.Out.find("\r\n2017-11-18,0.010577882,0,new,Новолуние,0.0019,scorpio,Lib\r\n"), std::string::npos) << Month.Out;
    EXPECT_NE(Month.Out.find("\r\n2017-11-19,0.917946874,1,waxing-crescent,Растущий серп,"), std::string::npos);
    const ProgramResult MonthJson = Cli({"month", "2017-11", "--format", "json"});
    EXPECT_EQ(Count(MonthJson.Out, "{\"date\": "), 30u);
    EXPECT_NE(MonthJson.Out.find("{\"date\": \"2017-11-18\", \"age\": 0.010577882, \"picture\": 0, \"phase\": \"new\", "
                                 "\"phase_name\": \"Новолуние\", \"illumination\": 0.0019, \"sign\": \"scorpio\", \"constellation\": \"Lib\"}"),
              std::string::npos)
        << MonthJson.Out;
}

TEST(CliEvents, DayTellsItAll)
{
    // Then the Moon over the place (the program's own output, kept to catch a change;
    // the rise, transit and set are those of `riseset`, checked there).
    const ProgramResult Day = Cli({"day", "2026-12-24", "--tz", "Europe/Moscow", "--place", "55.7558,37.6173"});
    ASSERT_EQ(Day.ExitCode, 0) << Day.Err;
    EXPECT_EQ(Day.Out,
              "date:         2026-12-24 (Europe/Moscow)\n"
              "age:          15.278921479 days at 12:00 TT\n"
              "picture:      14\n"
              "phase:        Полнолуние\n"
              "illuminated:  99.6 % at 12:00 TT, waning\n"
              "distance:     356672 km at 12:00 TT\n"
              "sign:         Близнецы, from 00:58 Рак (Рак at 12:00 TT)\n"
              "constellation: Телец, from 01:52 Близнецы (Близнецы at 12:00 TT)\n"
              "event:        2026-12-24T04:28+03:00 Полнолуние (суперлуние), 356740 km\n"
              "event:        2026-12-24T11:34+03:00 Перигей, 356651 km\n"
              "place:        55.7558, 37.6173\n"
              "moonrise:     2026-12-24T15:53+03:00, azimuth 37.9°\n"
              "transit:      2026-12-24T00:18+03:00, altitude 61.2°\n"
              "moonset:      2026-12-24T09:55+03:00, azimuth 323.3°\n"
              "lunar day:    16 from 2026-12-23T14:33+03:00 to 2026-12-24T15:53+03:00\n"
              "lunar day:    17 from 2026-12-24T15:53+03:00 to 2026-12-25T17:32+03:00\n"
              "sun:          2026-12-24T06:38+03:00 Начало астрономических сумерек, azimuth 105.4°\n"
              "sun:          2026-12-24T07:23+03:00 Начало навигационных сумерек, azimuth 114.2°\n"
              "sun:          2026-12-24T08:12+03:00 Начало гражданских сумерек, azimuth 123.8°\n"
              "sun:          2026-12-24T08:59+03:00 Восход Солнца, azimuth 133.2°\n"
              "sun:          2026-12-24T12:29+03:00 Истинный полдень, altitude 10.8°\n"
              "sun:          2026-12-24T15:59+03:00 Заход Солнца, azimuth 226.8°\n"
              "sun:          2026-12-24T16:46+03:00 Конец гражданских сумерек, azimuth 236.3°\n"
              "sun:          2026-12-24T17:35+03:00 Конец навигационных сумерек, azimuth 245.8°\n"
              "sun:          2026-12-24T18:21+03:00 Конец астрономических сумерек, azimuth 254.6°\n"
              "moonlit sky:  2026-12-24T18:21+03:00 to 2026-12-25T06:38+03:00, the Moon up (98.9 % lit)\n");
    // The age and picture are those `month` prints for the day.
    EXPECT_NE(Cli({"month", "2026-12"}).Out.find("2026-12-24\t15.278921479\t14\n"), std::string::npos);
    // An ordinary day between the phases.
    const ProgramResult Ordinary = Cli({"day", "2026-12-20", "--tz", "UTC"});
    EXPECT_NE(Ordinary.Out.find("phase:        Растущая Луна\n"), std::string::npos) << Ordinary.Out;
    EXPECT_EQ(Count(Ordinary.Out, "event:"), 0u);
}

// Without an argument, month is this month (by the system's clock and zone) and age
// is now, in UT.
TEST(CliEvents, TodayByDefault)
{
    const std::time_t Now = std::time(nullptr);
    std::tm Local{};
    localtime_r(&Now, &Local);
    char Month[16];
    std::strftime(Month, sizeof Month, "%Y-%m-01\t", &Local);
    const ProgramResult This = Cli({"month"});
    EXPECT_EQ(This.ExitCode, 0) << This.Err;
    EXPECT_EQ(This.Out.rfind(Month, 0), 0u) << This.Out;
    const ProgramResult Age = Cli({"age"});
    EXPECT_EQ(Age.ExitCode, 0) << Age.Err;
    EXPECT_EQ(Age.Out.substr(Age.Out.size() - 4), "\tUT\n") << Age.Out;
}

TEST(CliEvents, AgeTakesAnOffsetAndSaysTheScale)
{
    struct Case {
        std::string Instant, Expected;
    };
    // 04:28+03:00 is 01:28 UT; TT without an offset (the README's new moon).
    const Case Cases[] = {
        {"2026-12-24T04:28+03:00", "14.764978974\tUT\n"},
        {"2026-12-24T01:28Z", "14.764978974\tUT\n"},
        {"2026-12-23T20:28-05:00", "14.764978974\tUT\n"},
        {"2017-11-18T12:00", "0.010577882\tTT\n"},
    };
    for (const Case& c : Cases) {
        const ProgramResult Result = Cli({"age", c.Instant});
        EXPECT_EQ(Result.ExitCode, 0) << Result.Err;
        EXPECT_EQ(Result.Out, c.Expected) << c.Instant;
    }
}

TEST(CliEvents, EveryCommandHasItsOwnHelp)
{
    for (const char* Command : {"month", "age", "position", "events", "day", "ics", "riseset", "eclipses"}) {
        for (const std::vector<std::string>& Args :
             {std::vector<std::string>{Command, "--help"}, std::vector<std::string>{"help", Command}}) {
            const ProgramResult Help = Cli(Args);
            EXPECT_EQ(Help.ExitCode, 0) << Command;
            EXPECT_EQ(Help.Out.rfind(std::string("Usage: lunacal-cli ") + Command, 0), 0u) << Help.Out;
            EXPECT_EQ(Help.Err, "");
        }
    }
    EXPECT_EQ(Cli({"-V"}).Out, Cli({"--version"}).Out);
    const ProgramResult All = Cli({"help"});
    for (const char* Command : {"events", "day", "ics"})
        EXPECT_NE(All.Out.find(std::string("\n  ") + Command + " "), std::string::npos) << All.Out;
}

TEST(CliEvents, BadUsageGetsOneLineNamingItAndExitCode2)
{
    struct Case {
        std::vector<std::string> Args;
        const char* Named;
    };
    const Case Cases[] = {
        {{"events"}, "missing argument"},
        {{"events", "10000"}, "'10000'"},
        {{"events", "0000"}, "'0000'"},
        {{"events", "2026-13"}, "'2026-13'"},
        {{"events", "2026-02-30"}, "'2026-02-30'"},
        {{"events", "2027", "2026"}, "'2026' is before '2027'"},
        {{"events", "2026-12-02", "2026-12-01"}, "before"},
        {{"events", "2026", "--tz", "Mars/Olympus"}, "'Mars/Olympus'"},
        {{"events", "2026", "--tz"}, "--tz"},
        {{"events", "2026", "--format", "xml"}, "'xml'"},
        {{"events", "2026", "--tz", "UTC", "--tz", "TT"}, "twice"},
        {{"events", "2026", "2027", "2028"}, "'2028'"},
        {{"events", "2026", "--frobnicate"}, "'--frobnicate'"},
        {{"day", "2026-02-29"}, "'2026-02-29'"},
        {{"day", "2026-12-24", "--tz", "TT"}, "TT"},
        {{"ics", "2026"}, "-o"},
        {{"ics", "2026", "-o", "x.ics", "--tz", "Nowhere"}, "'Nowhere'"},
        {{"ics", "2026", "-o", "x.ics", "--tz", "TT"}, "TT"},
        {{"ics", "2026", "-o", "x.ics", "--output", "y.ics"}, "twice"},
        {{"ics", "2026", "--output=y.ics", "-o", "x.ics"}, "twice"},
        {{"month", "2026-12", "--format", "yaml"}, "'yaml'"},
        {{"age", "2026-12-24T04:28+25:00"}, "offset"},
        {{"age", "2026-12-24T04:28+3"}, "offset"},
        {{"help", "nosuch"}, "'nosuch'"},
    };
    for (const Case& c : Cases) {
        const ProgramResult Result = Cli(c.Args);
        EXPECT_EQ(Result.ExitCode, 2) << c.Args[0] << " " << Result.Err;
        EXPECT_EQ(Result.Out, "");
        EXPECT_EQ(std::count(Result.Err.begin(), Result.Err.end(), '\n'), 1) << Result.Err;
        EXPECT_NE(Result.Err.find(c.Named), std::string::npos) << Result.Err;
    }
}

// The iCalendar file parses back with libical and with Python's icalendar: as many
// events as `events` prints phases, on their civil days or at their instants, with
// UIDs that stay the same from one export to the next.
TEST(CliIcs, ParsesBackWithStableUids)
{
    const std::string Year = TempPath("2026.ics"), December = TempPath("2026-12.ics"), Timed = TempPath("timed.ics");
    ASSERT_EQ(Cli({"ics", "2026", "-o", Year, "--tz", "Europe/Moscow"}).ExitCode, 0);
    ASSERT_EQ(Cli({"ics", "2026-12", "-o", December, "--tz", "Europe/Moscow"}).ExitCode, 0);
    ASSERT_EQ(Cli({"ics", "2026-12", "-o", Timed, "--timed"}).ExitCode, 0);

    icalcomponent* Calendar = icalparser_parse_string(ReadWholeFile(December).c_str());
    ASSERT_NE(Calendar, nullptr);
    std::vector<std::string> Uids, Starts, Summaries;
    for (icalcomponent* Event = icalcomponent_get_first_component(Calendar, ICAL_VEVENT_COMPONENT); Event != nullptr;
         Event = icalcomponent_get_next_component(Calendar, ICAL_VEVENT_COMPONENT)) {
        Uids.push_back(icalcomponent_get_uid(Event));
        Starts.push_back(icaltime_as_ical_string(icalcomponent_get_dtstart(Event)));
        Summaries.push_back(icalcomponent_get_summary(Event));
    }
    icalcomponent_free(Calendar);
    EXPECT_EQ(Uids, (std::vector<std::string>{"last-quarter-332@lunacal.github.io", "new-333@lunacal.github.io",
                                              "first-quarter-333@lunacal.github.io", "full-333@lunacal.github.io",
                                              "last-quarter-333@lunacal.github.io"}));
    EXPECT_EQ(Starts, (std::vector<std::string>{"20261201", "20261209", "20261217", "20261224", "20261230"}));
    EXPECT_EQ(Summaries[3], "Полнолуние (суперлуние) 04:28");

    // Python's icalendar reads the same events; the year's export holds December's
    // with the same UIDs, and the timed one the instants in UTC.
    const std::string Script =
        "import sys, icalendar\n"
        "for name in sys.argv[1:]:\n"
        "    cal = icalendar.Calendar.from_ical(open(name, 'rb').read())\n"
        "    for e in cal.walk('VEVENT'):\n"
        "        print(name[-8:], e['UID'], e['DTSTART'].dt.isoformat())\n";
    const ProgramResult Python = RunProgram("/usr/bin/python3", {"-c", Script, Year, December, Timed});
    ASSERT_EQ(Python.ExitCode, 0) << Python.Err;
    // 50 phases and the 4 eclipses of 2026.
    EXPECT_EQ(Count(Python.Out, "2026.ics "), 54u) << Python.Out;
    EXPECT_EQ(Count(Python.Out, "-eclipse-"), 4u) << Python.Out;
    for (const std::string& Uid : Uids) {
        EXPECT_NE(Python.Out.find("2026.ics " + Uid + " "), std::string::npos) << Uid;
        EXPECT_NE(Python.Out.find("6-12.ics " + Uid + " "), std::string::npos) << Uid;
        EXPECT_NE(Python.Out.find("imed.ics " + Uid + " "), std::string::npos) << Uid;
    }
    // At the minute its summary shows (the instant to the second is in its description).
    EXPECT_NE(Python.Out.find("imed.ics full-333@lunacal.github.io 2026-12-24T01:28:00+00:00"), std::string::npos)
        << Python.Out;
    // As many events as `events` prints principal phases and eclipses.
    const std::string Printed = Cli({"events", "2026", "--tz", "Europe/Moscow"}).Out;
    EXPECT_EQ(Count(Printed, "\n") - Count(Printed, "\tperigee\t") - Count(Printed, "\tapogee\t"), 54u);
    for (const std::string& Path : {Year, December, Timed})
        std::remove(Path.c_str());
}

namespace {

// lunacal-cli started with its standard output on Out (a descriptor of the caller's,
// -1: /dev/null) and its messages in a file, the fatal signals as a new process has
// them (some test runners start their tests ignoring SIGINT) but for those in Ignored.
struct Started {
    pid_t Pid = -1;
    std::string ErrName;
};

Started StartCli(const std::vector<std::string>& Args, int Out, std::initializer_list<int> Ignored = {})
{
    Started Run;
    char ErrName[] = "/tmp/lunacal-test-err-XXXXXX";
    const int ErrFd = mkstemp(ErrName);
    Run.ErrName = ErrName;
    Run.Pid = fork();
    if (Run.Pid == 0) {
        const int Null = open("/dev/null", O_RDWR);
        dup2(Null, 0);
        dup2(Out >= 0 ? Out : Null, 1);
        dup2(ErrFd, 2);
        sigset_t None;
        sigemptyset(&None);
        sigprocmask(SIG_SETMASK, &None, nullptr);
        for (const int Signal : {SIGHUP, SIGINT, SIGTERM, SIGPIPE})
            signal(Signal, SIG_DFL);
        for (const int Signal : Ignored)
            signal(Signal, SIG_IGN);
        std::vector<char*> Argv{const_cast<char*>(LUNACAL_CLI)};
        for (const std::string& Arg : Args)
            Argv.push_back(const_cast<char*>(Arg.c_str()));
        Argv.push_back(nullptr);
        execv(LUNACAL_CLI, Argv.data());
        _exit(127);
    }
    close(ErrFd);
    return Run;
}

// The exit code as a shell reports it: 128 + the signal for a process a signal ended.
int Finish(const Started& Run, std::string* Err = nullptr)
{
    int Status = 0;
    waitpid(Run.Pid, &Status, 0);
    if (Err)
        *Err = ReadWholeFile(Run.ErrName);
    unlink(Run.ErrName.c_str());
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
}

// Python's icalendar on a file: one line a VEVENT, fields separated by '|'.
std::vector<std::string> PythonEvents(const std::string& Path, const std::string& Line,
                                      const std::string& Imports = "")
{
    const std::string Script = "import sys, icalendar\n" + Imports +
                               "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
                               "for e in cal.walk('VEVENT'):\n"
                               "    start, end = e.decoded('DTSTART'), e.decoded('DTEND')\n"
                               "    print(" + Line + ")\n";
    const ProgramResult Python = RunProgram("/usr/bin/python3", {"-c", Script, Path});
    EXPECT_EQ(Python.ExitCode, 0) << Python.Err;
    std::vector<std::string> Lines;
    std::istringstream In(Python.Out);
    for (std::string Each; std::getline(In, Each);)
        Lines.push_back(Each);
    return Lines;
}

// The principal phases `events` prints: instant and key.
std::vector<std::pair<std::string, std::string>> PrintedPhases(const std::vector<std::string>& Args)
{
    const ProgramResult Printed = Cli(Args);
    EXPECT_EQ(Printed.ExitCode, 0) << Printed.Err;
    std::vector<std::pair<std::string, std::string>> Phases;
    std::istringstream In(Printed.Out);
    for (std::string Line; std::getline(In, Line);) {
        const std::size_t Tab = Line.find('\t');
        const std::string Key = Line.substr(Tab + 1, Line.find('\t', Tab + 1) - Tab - 1);
        if (Key != "perigee" && Key != "apogee" && Key.find("-eclipse") == std::string::npos)
            Phases.emplace_back(Line.substr(0, Tab), Key);
    }
    return Phases;
}

}  // namespace

// A long span is found in parts, side by side, and printed in order: the same lines
// as its years asked one at a time, in every format.
TEST(CliEvents, ALongSpanIsItsYearsInOrder)
{
    for (const std::string Format : {"tsv", "csv"}) {
        std::string Years;
        for (int Year = 1999; Year <= 2007; ++Year) {
            std::string Out = Cli({"events", std::to_string(Year), "--tz", "UTC", "--format", Format}).Out;
            if (Format == "csv" && Year > 1999)
                Out.erase(0, Out.find("\r\n") + 2);  // the header once
            Years += Out;
        }
        const ProgramResult Span = Cli({"events", "1999", "2007", "--tz", "UTC", "--format", Format});
        EXPECT_EQ(Span.ExitCode, 0) << Span.Err;
        EXPECT_EQ(Span.Out, Years) << Format;
    }
}

// events prints what it finds as it goes: the first lines of 0001..9999 come long
// before the rest is worked out.
TEST(CliEvents, ALongSpanIsPrintedAsItIsFound)
{
    int Pipe[2];
    ASSERT_EQ(pipe(Pipe), 0);
    const Started Run = StartCli({"events", "0001", "9999", "--tz", "UTC"}, Pipe[1]);
    close(Pipe[1]);
    pollfd Ready{Pipe[0], POLLIN, 0};
    std::string First(64, '\0');
    ssize_t Got = -1;
    if (poll(&Ready, 1, 60000) == 1)
        Got = read(Pipe[0], First.data(), First.size());
    kill(Run.Pid, SIGTERM);
    close(Pipe[0]);
    Finish(Run);
    ASSERT_GT(Got, 0) << "nothing printed within a minute";
    EXPECT_EQ(First.rfind("0001-01-", 0), 0u) << First;
}

// With too little address space for the worker threads' stacks the work falls back
// to fewer threads, down to the calling one: the same lines, exit code 0.
TEST(CliEvents, WithoutRoomForThreadsTheSameOutput)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#endif
    const ProgramResult Free = Cli({"events", "2000", "2100", "--tz", "UTC"});
    ASSERT_EQ(Free.ExitCode, 0) << Free.Err;
    for (const char* Limit : {"50000", "30000"}) {
        SCOPED_TRACE(Limit);
        const ProgramResult Limited = RunProgram(
            "/bin/sh", {"-c", std::string("ulimit -v ") + Limit + " && exec \"$0\" \"$@\"", LUNACAL_CLI, "events",
                        "2000", "2100", "--tz", "UTC"});
        EXPECT_EQ(Limited.ExitCode, 0) << Limited.Err;
        EXPECT_EQ(Limited.Err, "");
        EXPECT_TRUE(Limited.Out == Free.Out) << Limited.Out.size() << " bytes against " << Free.Out.size();
    }
}

// With room for the threads but not for their arenas and their work (the Moon's signs
// and constellations of a century under 200 MB of address space ran out of memory once
// the threads had started): the threads are bounded by the address space and share one
// arena, the same lines, exit code 0.
TEST(CliEvents, WithoutRoomForTheThreadsWorkTheSameOutput)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#endif
    const std::vector<std::string> Args = {"events", "2000", "2100", "--only", "signs,constellations", "--tz", "UTC"};
    const ProgramResult Free = Cli(Args);
    ASSERT_EQ(Free.ExitCode, 0) << Free.Err;
    for (const char* Limit : {"200000", "160000", "120000"}) {
        SCOPED_TRACE(Limit);
        std::vector<std::string> Limited = {"-c", std::string("ulimit -v ") + Limit + " && exec \"$0\" \"$@\"",
                                            LUNACAL_CLI};
        Limited.insert(Limited.end(), Args.begin(), Args.end());
        const ProgramResult Run = RunProgram("/bin/sh", Limited);
        EXPECT_EQ(Run.ExitCode, 0) << Run.Err;
        EXPECT_EQ(Run.Err, "");
        EXPECT_TRUE(Run.Out == Free.Out) << Run.Out.size() << " bytes against " << Free.Out.size();
    }
}

// A reader that stops reading: the workers stop a few parts ahead, so memory stays
// small however long the span; and every thread but the writing one has the fatal
// signals blocked, so that SIGTERM is taken where the output is.
TEST(CliEvents, AStalledReaderHoldsTheWorkAndTheSignalsStayWithTheWriter)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine";
#endif
    int Pipe[2];
    ASSERT_EQ(pipe(Pipe), 0);
    const Started Run = StartCli({"events", "0001", "9999", "--tz", "UTC"}, Pipe[1]);
    close(Pipe[1]);
    const std::string Proc = "/proc/" + std::to_string(Run.Pid);
    const auto Field = [](const std::string& Status, const std::string& Name) {
        const std::size_t At = Status.find("\n" + Name + ":");
        if (At == std::string::npos)
            return std::string();
        std::string Value = Status.substr(At + Name.size() + 2, Status.find('\n', At + 1) - At - Name.size() - 2);
        Value.erase(0, Value.find_first_not_of(" \t"));
        return Value.substr(0, Value.find_first_of(" \t"));
    };
    // The pipe fills (64 kB), then the work waits on it: every thread asleep, seen so
    // a few times running. However loaded the machine, that comes; the deadline only
    // ends a hang.
    const auto AllAsleep = [&] {
        for (const auto& Task : std::filesystem::directory_iterator(Proc + "/task")) {
            const std::string Stat = ReadWholeFile(Task.path().string() + "/stat");
            const std::size_t Close = Stat.rfind(')');
            if (Close == std::string::npos || Close + 2 >= Stat.size() || Stat[Close + 2] != 'S')
                return false;
        }
        return true;
    };
    const auto Deadline = std::chrono::steady_clock::now() + HangGuard;
    for (int Quiet = 0; Quiet < 5 && std::chrono::steady_clock::now() < Deadline;) {
        int Queued = 0;
        const bool Full = ioctl(Pipe[0], FIONREAD, &Queued) == 0 && Queued >= fcntl(Pipe[0], F_GETPIPE_SZ) / 2;
        Quiet = Full && AllAsleep() ? Quiet + 1 : 0;
        usleep(100000);
    }
    const long Early = std::stol("0" + Field(ReadWholeFile(Proc + "/status"), "VmRSS"));
    sleep(1);
    const std::string Status = ReadWholeFile(Proc + "/status");
    const long Late = std::stol("0" + Field(Status, "VmRSS"));
    const long Threads = std::stol("0" + Field(Status, "Threads"));
    std::size_t Workers = 0, Blocked = 0;
    for (const auto& Task : std::filesystem::directory_iterator(Proc + "/task")) {
        if (Task.path().filename() == std::to_string(Run.Pid))
            continue;
        ++Workers;
        const std::string Mask = Field(ReadWholeFile(Task.path().string() + "/status"), "SigBlk");
        const unsigned long long Bits = std::stoull(Mask.empty() ? "0" : Mask, nullptr, 16);
        const unsigned long long Fatal = 1ull << (SIGHUP - 1) | 1ull << (SIGINT - 1) | 1ull << (SIGTERM - 1);
        Blocked += (Bits & Fatal) == Fatal ? 1 : 0;
    }
    const std::string MainMask = Field(Status, "SigBlk");
    kill(Run.Pid, SIGTERM);
    close(Pipe[0]);
    EXPECT_EQ(Finish(Run), 128 + SIGTERM);
    EXPECT_GT(Threads, 1) << "no worker threads";
    EXPECT_EQ(Blocked, Workers);
    EXPECT_EQ(std::stoull(MainMask.empty() ? "0" : MainMask, nullptr, 16) & (1ull << (SIGTERM - 1)), 0u);
    EXPECT_LT(Late, 64 * 1024) << "kB resident with the reader stalled";
    EXPECT_LT(Late, Early + 2 * 1024) << "the work went on while the reader stalled: " << Early << " then " << Late << " kB";
}

// Every date 0001..9999 is written right: all-day events on the day `events` gives,
// ending the next day; timed events at its minute, for a minute; never busy time.
TEST(CliIcs, EveryYearFromOneTo9999ReadsBack)
{
    for (const std::string Year : {"0001", "2999", "3001", "9999"}) {
        const std::vector<std::pair<std::string, std::string>> Phases = PrintedPhases({"events", Year, "--tz", "UTC"});
        ASSERT_GE(Phases.size(), 49u) << Year;
        for (const bool Timed : {false, true}) {
            SCOPED_TRACE(Year + (Timed ? " --timed" : ""));
            const std::string Path = TempPath(Year + (Timed ? "-timed.ics" : ".ics"));
            // The phases (the eclipses are read back in test_cli_sky).
            std::vector<std::string> Args = {"ics", Year, "-o", Path, "--tz", "UTC", "--only", "phases"};
            if (Timed)
                Args.push_back("--timed");
            const ProgramResult Written = Cli(Args);
            ASSERT_EQ(Written.ExitCode, 0) << Written.Err;
            std::vector<std::string> Expected;
            for (const auto& [Instant, Key] : Phases) {
                const std::string Start = Timed ? Instant.substr(0, 16) + ":00+00:00" : Instant.substr(0, 10);
                Expected.push_back(Start + "|" + (Timed ? "60.0" : "86400.0") + "|TRANSPARENT|" + Key + "-");
            }
            // The UID's kind, before its lunation number (negative before 2000).
            EXPECT_EQ(PythonEvents(Path,
                                   "start.isoformat(), (end - start).total_seconds(), e['TRANSP'], "
                                   "re.match(r'(.*?-)-?[0-9]+@lunacal[.]github[.]io$', e['UID']).group(1), sep='|'",
                                   "import re\n"),
                      Expected);
            std::remove(Path.c_str());
        }
    }
}

// What a calendar program shows agrees with the title: a timed event starts at the
// minute its summary shows, in the zone of the export, and the description holds the
// instant to the second.
TEST(CliIcs, TimedEventsStartAtTheMinuteOfTheirTitle)
{
    for (const std::string Zone : {"Europe/Moscow", "America/New_York", "Asia/Kolkata", "UTC"}) {
        SCOPED_TRACE(Zone);
        const std::string Path = TempPath("timed-title.ics");
        const ProgramResult Written = Cli({"ics", "2026", "-o", Path, "--tz", Zone, "--timed"});
        ASSERT_EQ(Written.ExitCode, 0) << Written.Err;
        // The phases and the solar eclipses; a lunar eclipse lasts from its first
        // contact to its last (test_cli_sky).
        const std::vector<std::string> Lines =
            PythonEvents(Path,
                         "*(('lunar',) if str(e['UID']).startswith('lunar-eclipse') else "
                         "(start.astimezone(zoneinfo.ZoneInfo('" + Zone +
                             "')).strftime('%H:%M:%S') == str(e['SUMMARY'])[-5:] + ':00', "
                             "(end - start).total_seconds())), sep='|'",
                         "import zoneinfo\n");
        EXPECT_EQ(std::count(Lines.begin(), Lines.end(), "True|60.0"), 52);
        EXPECT_EQ(std::count(Lines.begin(), Lines.end(), "lunar"), 2);
        EXPECT_EQ(Lines.size(), 54u);
        std::remove(Path.c_str());
    }
    // The full moon of 2026-12-24 01:28:23 UT (as the test above reads it back).
    const std::string Path = TempPath("timed-description.ics");
    ASSERT_EQ(Cli({"ics", "2026-12-24", "-o", Path, "--tz", "Europe/Moscow", "--timed"}).ExitCode, 0);
    EXPECT_EQ(PythonEvents(Path, "start.isoformat(), e['DESCRIPTION'], sep='|'"),
              std::vector<std::string>{"2026-12-24T01:28:00+00:00|Полнолуние (суперлуние): 2026-12-24T04:28+03:00 "
                                       "(Europe/Moscow), 2026-12-24T01:28:23Z, 356740 км"});
    std::remove(Path.c_str());
    // An eclipse's description is all Russian, its magnitude with the decimal comma.
    const std::string Eclipses = TempPath("eclipse-description.ics");
    ASSERT_EQ(Cli({"ics", "2026-02-17", "2026-03-03", "-o", Eclipses, "--tz", "UTC", "--only", "eclipses"}).ExitCode, 0);
    EXPECT_EQ(PythonEvents(Eclipses, "e['DESCRIPTION']"),
              (std::vector<std::string>{
                  "Кольцеобразное солнечное затмение: 2026-02-17T12:12Z (UTC), 2026-02-17T12:12:00Z, кольцеобразное, "
                  "фаза 0,9630",
                  "Полное лунное затмение: 2026-03-03T11:34Z (UTC), 2026-03-03T11:33:47Z, полное, теневая фаза 1,1507; "
                  "контакты P1 2026-03-03T08:44Z, U1 2026-03-03T09:50Z, U2 2026-03-03T11:05Z, U3 2026-03-03T12:03Z, "
                  "U4 2026-03-03T13:17Z, P4 2026-03-03T14:23Z"}));
    std::remove(Eclipses.c_str());
}

// The description's UT instant is the instant rounded to the second, as the CSV of
// events gives it, not cut (half of all phases would be a second early).
TEST(CliIcs, TheDescriptionsSecondIsRounded)
{
    const std::string Path = TempPath("rounded.ics");
    ASSERT_EQ(Cli({"ics", "2026", "-o", Path, "--tz", "UTC", "--only", "phases"}).ExitCode, 0);
    std::vector<std::string> Described;
    for (const std::string& Description : PythonEvents(Path, "e.get('DESCRIPTION')")) {
        // "NAME: local time (zone), YYYY-MM-DDTHH:MM:SSZ, DISTANCE км"
        const std::size_t Comma = Description.find(", ");
        Described.push_back(Description.substr(Comma + 2, 20));
    }
    unlink(Path.c_str());
    std::vector<std::string> Csv;
    std::istringstream In(Cli({"events", "2026", "--tz", "UTC", "--format", "csv", "--only", "phases"}).Out);
    std::string Line;
    std::getline(In, Line);  // the header
    while (std::getline(In, Line))
        Csv.push_back(Line.substr(0, 20));
    std::sort(Described.begin(), Described.end());
    EXPECT_GE(Described.size(), 49u);
    EXPECT_EQ(Described, Csv);
}

TEST(CliIcs, OutputByEitherNameButOnlyOne)
{
    const std::string Path = TempPath("output.ics"), Other = TempPath("other.ics");
    const ProgramResult Long = Cli({"ics", "2026-12", "--output", Path, "--tz", "UTC"});
    ASSERT_EQ(Long.ExitCode, 0) << Long.Err;
    EXPECT_EQ(Count(ReadWholeFile(Path), "BEGIN:VEVENT\r\n"), 5u);
    std::remove(Path.c_str());
    for (const std::vector<std::string>& Args :
         {std::vector<std::string>{"ics", "2026-12", "-o", Path, "--output", Other},
          std::vector<std::string>{"ics", "2026-12", "--output", Other, "-o", Path}}) {
        const ProgramResult Both = Cli(Args);
        EXPECT_EQ(Both.ExitCode, 2);
        EXPECT_NE(Both.Err.find("twice"), std::string::npos) << Both.Err;
        EXPECT_NE(access(Path.c_str(), F_OK), 0);
        EXPECT_NE(access(Other.c_str(), F_OK), 0);
    }
}

// RFC 5545 wants a component in a calendar: a span with no phase (2026-12-02..08 lies
// between a last quarter and a new moon) is refused, and nothing is written.
TEST(CliIcs, ASpanOfNoPhaseIsRefusedAndNothingWritten)
{
    const TTempFolder Folder("lunacal-ics-empty");
    const std::string Old = (Folder.Path / "old.ics").string(), New = (Folder.Path / "new.ics").string();
    std::ofstream(Old, std::ios::binary) << "the previous calendar";
    for (const std::string& Target : {Old, New, std::string("-")}) {
        const ProgramResult Result = Cli({"ics", "2026-12-02", "2026-12-08", "-o", Target, "--tz", "UTC"});
        EXPECT_EQ(Result.ExitCode, 1) << Target;
        EXPECT_EQ(Result.Out, "");
        EXPECT_EQ(std::count(Result.Err.begin(), Result.Err.end(), '\n'), 1) << Result.Err;
        EXPECT_NE(Result.Err.find("no principal phase"), std::string::npos) << Result.Err;
        EXPECT_EQ(Folder.Entries(), std::vector<std::string>{"old.ics"});
        EXPECT_EQ(ReadWholeFile(Old), "the previous calendar");
    }
    // A day more holds the new moon.
    EXPECT_EQ(Cli({"ics", "2026-12-02", "2026-12-09", "-o", "-", "--tz", "UTC"}).ExitCode, 0);
}

// Into a pipe no one reads: one line and exit code 1, not a silent death by SIGPIPE.
TEST(CliIcs, AClosedPipeIsOneLineAndExitCode1)
{
    int Pipe[2];
    ASSERT_EQ(pipe(Pipe), 0);
    close(Pipe[0]);
    const Started Run = StartCli({"ics", "2026", "-o", "-", "--tz", "UTC"}, Pipe[1]);
    close(Pipe[1]);
    std::string Err;
    EXPECT_EQ(Finish(Run, &Err), 1);
    EXPECT_EQ(std::count(Err.begin(), Err.end(), '\n'), 1) << Err;
    EXPECT_NE(Err.find("standard output: Broken pipe"), std::string::npos) << Err;
}

// SIGINT, SIGTERM or SIGHUP while the calendar is being written: the temporary file is
// removed, the old calendar stays, and the shell sees 128 + the signal. A signal the
// program was started ignoring (nohup) leaves it running.
TEST(CliIcs, ASignalDuringTheWriteRemovesTheTemporaryFile)
{
    const TTempFolder Folder("lunacal-ics-signal");
    const std::string Target = (Folder.Path / "phases.ics").string();
    std::ofstream(Target, std::ios::binary) << "the previous calendar";
    // Until the temporary file beside the target holds the first events.
    const auto Writing = [&] {
        for (int i = 0; i < 6000; ++i) {
            for (const auto& Entry : std::filesystem::directory_iterator(Folder.Path))
                if (Entry.path().filename() != "phases.ics" && Entry.file_size() > 0)
                    return true;
            usleep(10000);
        }
        return false;
    };
    struct Case {
        int Signal;
        std::initializer_list<int> Ignored;
    };
    for (const Case& c : {Case{SIGINT, {}}, Case{SIGTERM, {}}, Case{SIGHUP, {}}, Case{SIGHUP, {SIGHUP}}}) {
        const bool Ignored = c.Ignored.size() != 0;
        SCOPED_TRACE(std::string(strsignal(c.Signal)) + (Ignored ? ", ignored" : ""));
        const Started Run = StartCli({"ics", "0001", "9999", "-o", Target, "--tz", "UTC"}, -1, c.Ignored);
        const bool Began = Writing();
        kill(Run.Pid, c.Signal);
        if (Ignored) {
            usleep(300000);
            int Status = 0;
            EXPECT_EQ(waitpid(Run.Pid, &Status, WNOHANG), 0) << "ended by an ignored signal";
            kill(Run.Pid, SIGTERM);
        }
        if (!Began)
            kill(Run.Pid, SIGKILL);
        EXPECT_TRUE(Began) << "no temporary file within a minute";
        EXPECT_EQ(Finish(Run), 128 + (Ignored ? SIGTERM : c.Signal));
        EXPECT_EQ(Folder.Entries(), std::vector<std::string>{"phases.ics"});
        EXPECT_EQ(ReadWholeFile(Target), "the previous calendar");
    }
}

// A calendar of a century costs no more memory than one of a year: each event is
// written as it is made.
TEST(CliIcs, ALongCalendarIsWrittenInConstantMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine";
#endif
    const auto PeakKilobytes = [](const std::string& To) {
        const Started Run = StartCli({"ics", "0001", To, "-o", "/dev/null", "--tz", "UTC"}, -1);
        int Status = 0;
        rusage Usage{};
        wait4(Run.Pid, &Status, 0, &Usage);
        unlink(Run.ErrName.c_str());
        EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << To;
        return Usage.ru_maxrss;
    };
    const long Year = PeakKilobytes("0001"), Centuries = PeakKilobytes("0100");
    EXPECT_LT(Centuries, Year + 8 * 1024) << "peak " << Centuries << " kB against " << Year << " kB for a year";
}

// The Moon's signs and constellations: kept out of the default list, each kind by its
// key and field, the instants to the second in CSV and JSON, in order with the other
// kinds; the default and the old kinds' tables are not changed by their presence.
TEST(CliEvents, SignsAndConstellations)
{
    const ProgramResult Signs = Cli({"events", "2026-12", "--tz", "Europe/Moscow", "--only", "signs"});
    EXPECT_EQ(Signs.ExitCode, 0);
    EXPECT_EQ(Signs.Out.substr(0, Signs.Out.find('\n')), "2026-12-02T23:04+03:00\tsign-ingress\tЛуна в знаке Весов\t385484");
    EXPECT_EQ(Count(Signs.Out, "\tsign-ingress\t"), Count(Signs.Out, "\n"));
    EXPECT_GE(Count(Signs.Out, "\n"), 12u);

    const ProgramResult Csv = Cli({"events", "2026-12-01", "2026-12-05", "--tz", "UTC", "--format", "csv", "--only",
                                   "phases,signs,constellations"});
    EXPECT_EQ(Csv.Out,
              "instant,key,name,distance_km,illumination,sign,constellation\r\n"
              "2026-12-01T06:08:40Z,last-quarter,Последняя четверть,377771,0.5013,,\r\n"
              "2026-12-01T09:03:10Z,constellation-entry,Луна в созвездии Секстанта,378381,0.4881,,Sex\r\n"
              "2026-12-01T12:14:58Z,constellation-entry,Луна в созвездии Льва,379049,0.4737,,Leo\r\n"
              "2026-12-02T11:33:29Z,constellation-entry,Луна в созвездии Девы,383815,0.3713,,Vir\r\n"
              "2026-12-02T20:03:55Z,sign-ingress,Луна в знаке Весов,385484,0.3357,libra,\r\n"
              "2026-12-05T04:35:00Z,sign-ingress,Луна в знаке Скорпиона,395124,0.1364,scorpio,\r\n"
              "2026-12-05T23:42:57Z,constellation-entry,Луна в созвездии Весов,397741,0.0872,,Lib\r\n");
    const ProgramResult Json =
        Cli({"events", "2026-12-02", "--tz", "UTC", "--format", "json", "--only", "signs,constellations"});
    EXPECT_EQ(Json.Out,
              "[\n  {\"instant\": \"2026-12-02T11:33:29Z\", \"key\": \"constellation-entry\", \"name\": \"Луна в созвездии "
              "Девы\", \"distance_km\": 383815, \"illumination\": 0.3713, \"sign\": null, \"constellation\": \"Vir\"},\n"
              "  {\"instant\": \"2026-12-02T20:03:55Z\", \"key\": \"sign-ingress\", \"name\": \"Луна в знаке Весов\", "
              "\"distance_km\": 385484, \"illumination\": 0.3357, \"sign\": \"libra\", \"constellation\": null}\n]\n");

    // The old kinds alone and the default print exactly what they printed before: the
    // new kinds add nothing to them, not a column.
    const ProgramResult Default = Cli({"events", "2026", "--tz", "UTC", "--format", "csv"});
    EXPECT_EQ(Default.Out.substr(0, Default.Out.find('\r')),
              "instant,key,name,distance_km,illumination,type,magnitude,penumbral_magnitude,gamma,p1,u1,u2,u3,u4,p4");
    EXPECT_EQ(Count(Default.Out, "sign"), 0u);
    EXPECT_EQ(Cli({"events", "2026", "--tz", "UTC", "--only", "phases,apsides,eclipses"}).Out,
              Cli({"events", "2026", "--tz", "UTC"}).Out);

    // ics: the sign ingresses as events; no constellations in a calendar.
    const ProgramResult Ics = Cli({"ics", "2026-12", "-o", "-", "--tz", "Europe/Moscow", "--only", "signs"});
    EXPECT_EQ(Ics.ExitCode, 0);
    EXPECT_NE(Ics.Out.find("UID:sign-ingress-libra-20261202T2005@lunacal.github.io\r\n"), std::string::npos);
    EXPECT_NE(Ics.Out.find("SUMMARY:Луна в знаке Весов 23:04\r\n"), std::string::npos);
    EXPECT_EQ(Count(Ics.Out, "BEGIN:VEVENT"), Count(Signs.Out, "\n"));
    const ProgramResult Refused = Cli({"ics", "2026-12", "-o", "-", "--only", "constellations"});
    EXPECT_EQ(Refused.ExitCode, 2);
    EXPECT_EQ(Refused.Out, "");
    EXPECT_EQ(Cli({"events", "2026", "--only", "zodiac"}).ExitCode, 2);
}
