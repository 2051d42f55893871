// lunacal-cli next as a user runs it: the first event of each kind after an instant is
// the one events, riseset, eclipses --visible and now print, to the second, at random
// instants and places from the equator's side to 85 N; none before the end of 9999; its
// JSON and its Russian lines; bad usage. And the calendar's reminders: ics --alarm read
// back by Python's icalendar and by khal, and ics --place's eclipses as the window's
// tooltip words them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/day_details.h"
#include "astro/eclipses.h"
#include "astro/timescale.h"
#include "cli/civil_time.h"
#include "cli/next_command.h"
#include "rtl/sysutils.h"
#include "run_program.h"
#include "sky/day_sky.h"
#include "sky/next_events.h"

namespace {

ProgramResult Cli(const std::vector<std::string>& Args)
{
    return RunProgram(LUNACAL_CLI, Args);
}

std::vector<std::string> Lines(const std::string& Text)
{
    std::vector<std::string> All;
    std::istringstream In(Text);
    for (std::string Line; std::getline(In, Line);)
        All.push_back(Line);
    return All;
}

// A field of a JSON object written on one line, as every command writes them: its
// string (quoted) or literal text, nothing where it is null or absent.
std::optional<std::string> Field(const std::string& Line, const std::string& Name)
{
    const std::string Key = "\"" + Name + "\": ";
    const std::size_t At = Line.find(Key);
    if (At == std::string::npos)
        return std::nullopt;
    const std::size_t Value = At + Key.size();
    if (Line[Value] == '"')
        return Line.substr(Value + 1, Line.find('"', Value + 1) - Value - 1);
    const std::string Literal = Line.substr(Value, Line.find_first_of(",}", Value) - Value);
    return Literal == "null" ? std::nullopt : std::optional<std::string>(Literal);
}

// Seconds since TDateTime 0 of "YYYY-MM-DDTHH:MM:SSZ", and back.
long long SecondsOf(const std::string& Iso)
{
    unsigned Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
    EXPECT_EQ(std::sscanf(Iso.c_str(), "%u-%u-%uT%u:%u:%uZ", &Year, &Month, &Day, &Hour, &Minute, &Second), 6) << Iso;
    const auto Days = static_cast<long long>(rtl::EncodeDate(static_cast<std::uint16_t>(Year),
                                                              static_cast<std::uint16_t>(Month),
                                                              static_cast<std::uint16_t>(Day)));
    return Days * 86400 + Hour * 3600 + Minute * 60 + Second;
}

std::string IsoOf(long long Seconds)
{
    const long long Day = Seconds / 86400, Of = Seconds % 86400;
    std::uint16_t Year = 0, Month = 0, Date = 0;
    rtl::DecodeDate(static_cast<rtl::TDateTime>(Day), Year, Month, Date);
    char Text[40];
    std::snprintf(Text, sizeof Text, "%04u-%02u-%02uT%02lld:%02lld:%02lldZ", unsigned{Year}, unsigned{Month},
                  unsigned{Date}, Of / 3600, Of / 60 % 60, Of % 60);
    return Text;
}

std::string DateOf(long long Seconds)
{
    return IsoOf(Seconds).substr(0, 10);
}

// The rows of a command's JSON table as (key, instant), those with an instant.
std::vector<std::pair<std::string, std::string>> Rows(const std::vector<std::string>& Args, const std::string& Key = "")
{
    const ProgramResult Result = Cli(Args);
    EXPECT_EQ(Result.ExitCode, 0) << Args[0] << " " << Result.Err;
    std::vector<std::pair<std::string, std::string>> All;
    for (const std::string& Line : Lines(Result.Out)) {
        const std::optional<std::string> Instant = Field(Line, "instant");
        if (Instant)
            All.emplace_back(Key.empty() ? Field(Line, "key").value_or("") : Key, *Instant);
    }
    return All;
}

// The first row of Key after After (both as the tables write the instants in UTC).
std::optional<std::string> FirstAfter(const std::vector<std::pair<std::string, std::string>>& Table,
                                      const std::string& Key, const std::string& After)
{
    for (const auto& [Each, Instant] : Table)
        if (Each == Key && Instant > After)
            return Instant;
    return std::nullopt;
}

struct TPlace {
    const char* Name;
    const char* Coordinates;
};
constexpr TPlace Places[] = {
    {"Moscow", "55.7558,37.6173"},
    {"Sydney", "-33.8688,151.2093"},
    {"69 N", "69,33"},
    {"85 N", "85,0"},  // no sunrise for months, the Moon up or down for days
};

}  // namespace

// At four random instants of the years 1000 to 3000 (a fixed seed) and four places,
// every kind's event is the first of its key after the instant in what events, riseset
// and eclipses --visible print, the lunar day's the begin now gives just after it (and
// no other begins between), and seconds_left the instants' difference.
TEST(CliNext, EveryKindIsTheFirstTheOtherCommandsList)
{
    std::mt19937_64 Random(20261224);
    const long long First = static_cast<long long>(rtl::EncodeDate(1000, 1, 1)) * 86400;
    const long long Last = static_cast<long long>(rtl::EncodeDate(3000, 1, 1)) * 86400;
    std::uniform_int_distribution<long long> Instants(First, Last);
    for (int Round = 0; Round < 4; ++Round) {
        const long long After = Instants(Random);
        const std::string AfterText = IsoOf(After);
        // The Moon's events of the next two years, the same at every place.
        const auto Events = Rows({"events", DateOf(After), DateOf(After + 730 * 86400LL), "--tz", "UTC", "--format",
                                  "json", "--only", "phases,apsides,eclipses,signs"});
        for (const TPlace& Place : Places) {
            SCOPED_TRACE(AfterText + " at " + Place.Name);
            const ProgramResult Next =
                Cli({"next", AfterText, "--place", Place.Coordinates, "--tz", "UTC", "--format", "json"});
            ASSERT_EQ(Next.ExitCode, 0) << Next.Err;
            const auto Sky = Rows({"riseset", DateOf(After), DateOf(After + 200 * 86400LL), "--place",
                                   Place.Coordinates, "--tz", "UTC", "--format", "json", "--body", "moon,sun"});
            const auto Seen = Rows({"eclipses", DateOf(After), DateOf(After + 6 * 366 * 86400LL), "--visible",
                                    "--place", Place.Coordinates, "--tz", "UTC", "--format", "json"},
                                   "eclipse-seen");
            std::size_t Objects = 0;
            for (const std::string& Line : Lines(Next.Out)) {
                const std::optional<std::string> Key = Field(Line, "key");
                if (!Key)
                    continue;
                ++Objects;
                SCOPED_TRACE(*Key);
                const std::optional<std::string> Instant = Field(Line, "instant");
                ASSERT_TRUE(Instant) << Line;
                EXPECT_EQ(Field(Line, "found"), "true");
                EXPECT_NEAR(std::stoll(Field(Line, "seconds_left").value_or("0")), SecondsOf(*Instant) - After, 1);
                if (*Key == "lunar-day") {
                    const long long Begin = SecondsOf(*Instant);
                    const ProgramResult Just = Cli({"now", IsoOf(Begin + 2), "--place", Place.Coordinates, "--tz",
                                                    "UTC", "--format", "json"});
                    EXPECT_EQ(Field(Just.Out, "lunar_day_begin"), *Instant) << Just.Out;
                    EXPECT_EQ(Field(Just.Out, "lunar_day"), Field(Line, "lunar_day"));
                    const ProgramResult Before = Cli({"now", IsoOf(Begin - 2), "--place", Place.Coordinates, "--tz",
                                                      "UTC", "--format", "json"});
                    EXPECT_LE(Field(Before.Out, "lunar_day_begin").value_or("~"), AfterText) << Before.Out;
                    continue;
                }
                const auto& Table = *Key == "eclipse-seen"                                       ? Seen
                                    : *Key == "moonrise" || *Key == "moonset" || *Key == "transit" ||
                                              *Key == "sunrise" || *Key == "sunset"            ? Sky
                                                                                                : Events;
                EXPECT_EQ(Instant, FirstAfter(Table, *Key, AfterText));
            }
            EXPECT_EQ(Objects, 16u) << Next.Out;
        }
    }
}

// Near the end of 9999 the kinds that have none say so: found false and no instant in
// JSON, «…: нет до конца 9999 года» in the text; events agrees that none is left.
TEST(CliNext, NoneBeforeTheEndOf9999)
{
    const std::string After = "9999-12-31T06:00:00Z";
    const ProgramResult Json = Cli({"next", After, "--place", "55.7558,37.6173", "--tz", "UTC", "--format", "json"});
    ASSERT_EQ(Json.ExitCode, 0) << Json.Err;
    const auto Events = Rows({"events", "9999-12-31", "--tz", "UTC", "--format", "json", "--only",
                              "phases,apsides,eclipses,signs"});
    const ProgramResult Text = Cli({"next", After, "--place", "55.7558,37.6173", "--tz", "UTC"});
    ASSERT_EQ(Text.ExitCode, 0) << Text.Err;
    std::size_t None = 0;
    for (const std::string& Line : Lines(Json.Out)) {
        const std::optional<std::string> Key = Field(Line, "key");
        if (!Key || Field(Line, "found") != "false")
            continue;
        ++None;
        EXPECT_EQ(Field(Line, "instant"), std::nullopt) << Line;
        EXPECT_EQ(Field(Line, "seconds_left"), std::nullopt) << Line;
        EXPECT_EQ(FirstAfter(Events, *Key, After), std::nullopt) << *Key;
        EXPECT_NE(Text.Out.find(*Field(Line, "name") + ": нет до конца 9999 года\n"), std::string::npos) << Text.Out;
    }
    // No eclipse, apsis or principal phase but one, at most, in the last 18 hours.
    EXPECT_GE(None, 7u) << Json.Out;
    EXPECT_NE(Json.Out.find("\"key\": \"solar-eclipse\", \"name\": \"Солнечное затмение\", \"found\": false"),
              std::string::npos)
        << Json.Out;
}

// The text: a Russian line a kind, in the order asked, the time left, the local date
// (with the year where it is not the instant's) and what the event adds.
TEST(CliNext, RussianLines)
{
    const ProgramResult Result = Cli({"next", "2026-12-20T03:00", "--place", "55.7558,37.6173", "--tz",
                                      "Europe/Moscow", "--only", "perigee,full,new"});
    ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
    EXPECT_EQ(Result.Out,
              "Перигей через 4 дн. 8 ч: 24 декабря, 11:34, 356\u00A0651\u00A0км\n"
              "Полнолуние через 4 дн. 1 ч: 24 декабря, 04:28, суперлуние\n"
              "Новолуние через 18 дн. 20 ч: 7 января 2027, 23:24, микролуние\n");
    struct Case {
        long long Seconds;
        const char* Text;
    };
    const Case Cases[] = {{0, "0 с"},           {59, "59 с"},          {60, "1 мин"},          {3599, "59 мин"},
                          {3600, "1 ч"},        {3660, "1 ч 1 мин"},   {86399, "23 ч 59 мин"}, {86400, "1 дн."},
                          {90061, "1 дн. 1 ч"}, {400 * 86400LL, "400 дн."}};
    for (const Case& c : Cases)
        EXPECT_EQ(cli::TimeLeftText(c.Seconds), c.Text) << c.Seconds;
}

// JSON: one object a kind in the order of --only (each once), with key, name, found,
// instant and seconds_left first, then the event's own fields as the other commands
// name them.
TEST(CliNext, JsonShape)
{
    const ProgramResult Result = Cli({"next", "2026-12-20T12:00Z", "--place", "55.7558,37.6173", "--tz", "UTC",
                                      "--format", "json", "--only", "full,transit,full,sign-ingress,eclipse-seen"});
    ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
    const std::vector<std::string> All = Lines(Result.Out);
    ASSERT_EQ(All.size(), 6u) << Result.Out;
    EXPECT_EQ(All.front(), "[");
    EXPECT_EQ(All.back(), "]");
    EXPECT_EQ(All[1],
              "  {\"key\": \"full\", \"name\": \"Полнолуние (суперлуние)\", \"found\": true, \"instant\": "
              "\"2026-12-24T01:28:23Z\", \"seconds_left\": 307703, \"distance_km\": 356740, \"illumination\": 0.9989},");
    EXPECT_TRUE(All[2].starts_with("  {\"key\": \"transit\", \"name\": \"Кульминация\", \"found\": true, \"instant\": \""))
        << All[2];
    EXPECT_NE(All[2].find("\"azimuth_deg\": null, \"altitude_deg\": "), std::string::npos) << All[2];
    EXPECT_NE(All[3].find("\"sign\": \"gemini\"}"), std::string::npos) << All[3];
    for (const char* Key : {"\"visibility\": ", "\"type_seen\": ", "\"seen_from\": ", "\"lunation\": "})
        EXPECT_NE(All[4].find(Key), std::string::npos) << All[4];
}

TEST(CliNext, BadUsageIsOneLineAndExitCode2)
{
    struct Case {
        std::vector<std::string> Args;
        const char* Named;
    };
    const Case Cases[] = {
        {{"next", "--only", "full,blue-moon"}, "'full,blue-moon'"},
        {{"next", "--only", "full,"}, "'full,'"},
        {{"next", "2026-13-01T00:00"}, "'2026-13-01T00:00'"},
        {{"next", "tomorrow"}, "'tomorrow'"},
        {{"next", "10000-01-01T00:00Z"}, "'10000-01-01T00:00Z'"},
        {{"next", "2026-12-24T00:00Z", "2027-01-01T00:00Z"}, "'2027-01-01T00:00Z'"},
        {{"next", "--format", "csv"}, "'csv'"},
        {{"next", "--place", "91,0"}, "'91,0'"},
        {{"next", "--tz", "TT"}, "TT"},
#ifdef LUNACAL_ICS
        {{"ics", "2026-12", "-o", "-", "--alarm", "1H"}, "'1H'"},
        {{"ics", "2026-12", "-o", "-", "--alarm", "-PT1H5S"}, "'-PT1H5S'"},
        {{"ics", "2026-12", "-o", "-", "--alarm", "-P1W2D"}, "'-P1W2D'"},
        {{"ics", "2026-12", "-o", "-", "--alarm", "-P1DT"}, "'-P1DT'"},
        {{"ics", "2026-12", "-o", "-", "--alarm", "-PT1.5H"}, "'-PT1.5H'"},
        {{"ics", "2026-12", "-o", "-", "--alarm", "-P10000D"}, "9999 days"},
        {{"ics", "2026-12", "-o", "-", "--alarm", "-PT1H", "--alarm"}, "--alarm"},
#endif
    };
    for (const Case& c : Cases) {
        const ProgramResult Result = Cli(c.Args);
        EXPECT_EQ(Result.ExitCode, 2) << c.Args.back() << " " << Result.Err;
        EXPECT_EQ(Result.Out, "");
        EXPECT_EQ(Lines(Result.Err).size(), 1u) << Result.Err;
        EXPECT_NE(Result.Err.find(c.Named), std::string::npos) << Result.Err;
    }
}

// The model's keys name each kind once and read back; a kind of the place needs an
// observer, and an instant outside the span or a bad observer is refused.
TEST(NextEvents, KeysPlacesAndRefusals)
{
    using next_events::TKind;
    for (int k = 0; k < next_events::KindCount; ++k) {
        const auto Kind = static_cast<TKind>(k);
        EXPECT_EQ(next_events::KindOfKey(next_events::KindKey(Kind)), Kind);
        EXPECT_FALSE(next_events::KindName(Kind).empty());
    }
    EXPECT_EQ(next_events::KindOfKey("Full"), std::nullopt);
    const rtl::TDateTime After = rtl::EncodeDate(2026, 12, 20);
    EXPECT_THROW(next_events::NextEvent(TKind::Moonrise, After, std::nullopt), rtl::EConvertError);
    EXPECT_THROW(next_events::NextEvent(TKind::Sunset, After, horizon::TObserver{91, 0, 0}), rtl::EConvertError);
    EXPECT_THROW(next_events::NextEvent(TKind::Full, next_events::SearchEnd(), std::nullopt), rtl::EConvertError);
    EXPECT_THROW(next_events::NextEvent(TKind::Full, events::FirstInstant - 1, std::nullopt), rtl::EConvertError);
    const std::optional<next_events::TNextEvent> Full = next_events::NextEvent(TKind::Full, After, std::nullopt);
    ASSERT_TRUE(Full);
    EXPECT_EQ(Full->Name, "Полнолуние");
    EXPECT_EQ(Full->Detail, "суперлуние");
    ASSERT_TRUE(Full->Moon);
    EXPECT_EQ(Full->Moon->Instant, Full->Instant);
    // Strictly after: the full moon's own instant gives the next one.
    const std::optional<next_events::TNextEvent> Then = next_events::NextEvent(TKind::Full, Full->Instant, std::nullopt);
    ASSERT_TRUE(Then);
    EXPECT_EQ(Then->Moon->Number, Full->Moon->Number + 1);
}

#ifdef LUNACAL_ICS
namespace {

std::string TempPath(const std::string& Name)
{
    return testing::TempDir() + "lunacal-next-" + std::to_string(getpid()) + "-" + Name;
}

}  // namespace

// Every event of ics --alarm carries one VALARM a duration, ACTION:DISPLAY, the
// trigger given and the summary as its description: so Python's icalendar reads it,
// and khal imports it into a calendar of its own and lists every event with its alarm.
TEST(CliIcs, AlarmsReadBackByIcalendarAndKhal)
{
    const std::string File = TempPath("alarms.ics");
    ASSERT_EQ(Cli({"ics", "2026-12", "-o", File, "--tz", "UTC", "--timed", "--alarm", "-PT1H", "--alarm=-P1D",
                   "--alarm", "pt0s"})
                  .ExitCode,
              0);
    const std::string Script =
        "import sys, icalendar\n"
        "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
        "for e in cal.walk('VEVENT'):\n"
        "    alarms = e.walk('VALARM')\n"
        "    print(len(alarms), ' '.join(str(a.decoded('TRIGGER').total_seconds()) + '/' + str(a['ACTION']) +\n"
        "          ('/same' if str(a['DESCRIPTION']) == str(e['SUMMARY']) else '/other') for a in alarms))\n";
    const ProgramResult Python = RunProgram("/usr/bin/python3", {"-c", Script, File});
    ASSERT_EQ(Python.ExitCode, 0) << Python.Err;
    EXPECT_EQ(Python.Out, "3 -3600.0/DISPLAY/same -86400.0/DISPLAY/same 0.0/DISPLAY/same\n"
                          "3 -3600.0/DISPLAY/same -86400.0/DISPLAY/same 0.0/DISPLAY/same\n"
                          "3 -3600.0/DISPLAY/same -86400.0/DISPLAY/same 0.0/DISPLAY/same\n"
                          "3 -3600.0/DISPLAY/same -86400.0/DISPLAY/same 0.0/DISPLAY/same\n"
                          "3 -3600.0/DISPLAY/same -86400.0/DISPLAY/same 0.0/DISPLAY/same\n");

    if (access("/usr/bin/khal", X_OK) != 0) {
        std::remove(File.c_str());
        GTEST_SKIP() << "no khal (Debian's khal)";
    }
    const std::string Folder = TempPath("khal");
    const std::string Calendar = Folder + "/moon", Config = Folder + "/config";
    ASSERT_EQ(RunProgram("/bin/mkdir", {"-p", Calendar}).ExitCode, 0);
    {
        std::FILE* Out = std::fopen(Config.c_str(), "w");
        ASSERT_NE(Out, nullptr);
        std::fprintf(Out,
                     "[calendars]\n[[moon]]\npath = %s\n[locale]\ntimeformat = %%H:%%M\ndateformat = %%Y-%%m-%%d\n"
                     "longdateformat = %%Y-%%m-%%d\ndatetimeformat = %%Y-%%m-%%d %%H:%%M\n"
                     "longdatetimeformat = %%Y-%%m-%%d %%H:%%M\nlocal_timezone = UTC\ndefault_timezone = UTC\n"
                     "[sqlite]\npath = %s/khal.db\n",
                     Calendar.c_str(), Folder.c_str());
        std::fclose(Out);
    }
    const ProgramResult Import = RunProgram("/usr/bin/khal", {"-c", Config, "import", "--batch", "-a", "moon", File});
    ASSERT_EQ(Import.ExitCode, 0) << Import.Err;
    const ProgramResult Listed = RunProgram(
        "/usr/bin/khal", {"-c", Config, "list", "--format", "{start} {title}|{alarm-symbol}", "2026-12-01", "31d"});
    ASSERT_EQ(Listed.ExitCode, 0) << Listed.Err;
    EXPECT_NE(Listed.Out.find("2026-12-24 01:28 Полнолуние (суперлуние) 01:28| ⏰"), std::string::npos) << Listed.Out;
    EXPECT_EQ(Count(Listed.Out, "| ⏰"), 5u) << Listed.Out;
    // The calendar khal keeps holds the alarms as khal writes them (PT0S as P0D).
    const std::string Kept = ReadWholeFile(Calendar + "/full-333@lunacal.github.io.ics");
    EXPECT_EQ(Count(Kept, "BEGIN:VALARM"), 3u) << Kept;
    EXPECT_EQ(Count(Kept, "ACTION:DISPLAY"), 3u) << Kept;
    for (const char* Line : {"TRIGGER:-PT1H", "TRIGGER:-P1D"})
        EXPECT_NE(Kept.find(Line), std::string::npos) << Line << "\n" << Kept;
    RunProgram("/bin/rm", {"-rf", Folder});
    std::remove(File.c_str());
}

// ics --place: each eclipse's description ends with how it is seen there, the window's
// tooltip line (day_details::EclipseLine); the other events stay as they were.
TEST(CliIcs, EclipsesAsSeenFromThePlace)
{
    const std::string With = TempPath("place.ics"), Without = TempPath("noplace.ics");
    ASSERT_EQ(Cli({"ics", "2026", "-o", With, "--tz", "Europe/Moscow", "--place", "55.7558,37.6173"}).ExitCode, 0);
    ASSERT_EQ(Cli({"ics", "2026", "-o", Without, "--tz", "Europe/Moscow"}).ExitCode, 0);
    const std::string Script =
        "import sys, icalendar\n"
        "for name in sys.argv[1:]:\n"
        "    cal = icalendar.Calendar.from_ical(open(name, 'rb').read())\n"
        "    for e in cal.walk('VEVENT'):\n"
        "        print(str(e['DESCRIPTION']).replace('\\n', '|'))\n";
    const ProgramResult Python = RunProgram("/usr/bin/python3", {"-c", Script, With, Without});
    ASSERT_EQ(Python.ExitCode, 0) << Python.Err;
    const std::vector<std::string> All = Lines(Python.Out);
    ASSERT_EQ(All.size() % 2, 0u);
    const std::size_t Half = All.size() / 2;
    const cli::TTimeScale Moscow = cli::TTimeScale::FromOption(std::string("Europe/Moscow"), false);
    const timescale::TZoneOffsets& Zone = Moscow.Zone();
    const day_details::TSkyPlace Place{"", 55.7558L, 37.6173L, 0};
    std::size_t Eclipses = 0;
    const std::vector<eclipses::TEclipse> Year =
        eclipses::Eclipses(rtl::EncodeDate(2026, 1, 1) - 1, rtl::EncodeDate(2027, 1, 1) + 1);
    for (std::size_t i = 0; i < Half; ++i) {
        if (All[i] == All[Half + i])
            continue;  // no eclipse
        ASSERT_EQ(All[i].substr(0, All[Half + i].size() + 1), All[Half + i] + "|");
        const std::string Line = All[i].substr(All[Half + i].size() + 1);
        ASSERT_LT(Eclipses, Year.size());
        EXPECT_EQ(Line, day_details::EclipseLine(day_sky::SeeEclipse(Year[Eclipses], {55.7558L, 37.6173L, 0}), Place,
                                                 Zone));
        ++Eclipses;
    }
    EXPECT_EQ(Eclipses, 4u);
    std::remove(With.c_str());
    std::remove(Without.c_str());
}
#endif
