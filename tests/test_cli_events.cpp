// lunacal-cli's events, day and ics as a user runs them, in real IANA zones; the
// tables' CSV and JSON forms; every command's own help; the errors they share.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <libical/ical.h>

#include "run_program.h"

namespace {

ProgramResult Cli(const std::vector<std::string>& Args)
{
    return RunProgram(LUNACAL_CLI, Args);
}

std::size_t Count(const std::string& Text, const std::string& What)
{
    std::size_t n = 0;
    for (std::size_t at = Text.find(What); at != std::string::npos; at = Text.find(What, at + What.size()))
        ++n;
    return n;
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
         "2026-12-24T08:34:52.0 TT\tperigee\tПеригей\t356651\n"},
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
    const ProgramResult Csv = Cli({"events", "2026-12-24", "--tz", "UTC", "--format", "csv"});
    ASSERT_EQ(Csv.ExitCode, 0) << Csv.Err;
    EXPECT_EQ(Csv.Out,
              "instant,key,name,distance_km,illumination\r\n"
              "2026-12-24T01:28Z,full,Полнолуние (суперлуние),356740,0.9989\r\n"
              "2026-12-24T08:34Z,perigee,Перигей,356651,0.9977\r\n");
    const ProgramResult Json = Cli({"events", "2026-12-24", "--tz", "UTC", "--format", "json"});
    EXPECT_EQ(Json.Out,
              "[\n"
              "  {\"instant\": \"2026-12-24T01:28Z\", \"key\": \"full\", \"name\": \"Полнолуние (суперлуние)\", "
              "\"distance_km\": 356740, \"illumination\": 0.9989},\n"
              "  {\"instant\": \"2026-12-24T08:34Z\", \"key\": \"perigee\", \"name\": \"Перигей\", "
              "\"distance_km\": 356651, \"illumination\": 0.9977}\n"
              "]\n");
    // No events: an empty array, a header alone.
    EXPECT_EQ(Cli({"events", "2021-08-21", "--tz", "Etc/GMT+12", "--format", "json"}).Out, "[]\n");
    EXPECT_EQ(Cli({"events", "2021-08-21", "--tz", "Etc/GMT+12", "--format", "csv"}).Out,
              "instant,key,name,distance_km,illumination\r\n");

    // month: the default TSV stays as it was; CSV and JSON add the day's phase and the
    // lit fraction at noon.
    const ProgramResult Month = Cli({"month", "2017-11", "--format", "csv"});
    ASSERT_EQ(Month.ExitCode, 0) << Month.Err;
    EXPECT_EQ(Month.Out.rfind("date,age,picture,phase,phase_name,illumination\r\n", 0), 0u) << Month.Out;
    EXPECT_NE(Month.Out.find("\r\n2017-11-18,0.010577882,0,new,Новолуние,0.0019\r\n"), std::string::npos) << Month.Out;
    EXPECT_NE(Month.Out.find("\r\n2017-11-19,0.917946874,1,waxing-crescent,Растущий серп,"), std::string::npos);
    const ProgramResult MonthJson = Cli({"month", "2017-11", "--format", "json"});
    EXPECT_EQ(Count(MonthJson.Out, "{\"date\": "), 30u);
    EXPECT_NE(MonthJson.Out.find("{\"date\": \"2017-11-18\", \"age\": 0.010577882, \"picture\": 0, \"phase\": \"new\", "
                                 "\"phase_name\": \"Новолуние\", \"illumination\": 0.0019}"),
              std::string::npos)
        << MonthJson.Out;
}

TEST(CliEvents, DayTellsItAll)
{
    const ProgramResult Day = Cli({"day", "2026-12-24", "--tz", "Europe/Moscow"});
    ASSERT_EQ(Day.ExitCode, 0) << Day.Err;
    EXPECT_EQ(Day.Out,
              "date:         2026-12-24 (Europe/Moscow)\n"
              "age:          15.278921479 days at 12:00 TT\n"
              "picture:      14\n"
              "phase:        full (Полнолуние)\n"
              "illuminated:  99.6 % at 12:00 TT, waning\n"
              "distance:     356672 km at 12:00 TT\n"
              "event:        2026-12-24T04:28+03:00\tfull\tПолнолуние (суперлуние)\t356740\n"
              "event:        2026-12-24T11:34+03:00\tperigee\tПеригей\t356651\n");
    // The age and picture are those `month` prints for the day.
    EXPECT_NE(Cli({"month", "2026-12"}).Out.find("2026-12-24\t15.278921479\t14\n"), std::string::npos);
    // An ordinary day between the phases.
    const ProgramResult Ordinary = Cli({"day", "2026-12-20", "--tz", "UTC"});
    EXPECT_NE(Ordinary.Out.find("phase:        waxing-gibbous (Растущая Луна)\n"), std::string::npos) << Ordinary.Out;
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
    for (const char* Command : {"month", "age", "position", "events", "day", "ics"}) {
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
    EXPECT_EQ(Count(Python.Out, "2026.ics "), 50u) << Python.Out;
    for (const std::string& Uid : Uids) {
        EXPECT_NE(Python.Out.find("2026.ics " + Uid + " "), std::string::npos) << Uid;
        EXPECT_NE(Python.Out.find("6-12.ics " + Uid + " "), std::string::npos) << Uid;
        EXPECT_NE(Python.Out.find("imed.ics " + Uid + " "), std::string::npos) << Uid;
    }
    EXPECT_NE(Python.Out.find("imed.ics full-333@lunacal.github.io 2026-12-24T01:28:23+00:00"), std::string::npos)
        << Python.Out;
    // As many events as `events` prints principal phases.
    const std::string Printed = Cli({"events", "2026", "--tz", "Europe/Moscow"}).Out;
    EXPECT_EQ(Count(Printed, "\n") - Count(Printed, "\tperigee\t") - Count(Printed, "\tapogee\t"), 50u);
    for (const std::string& Path : {Year, December, Timed})
        std::remove(Path.c_str());
}
