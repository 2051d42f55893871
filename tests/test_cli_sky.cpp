// lunacal-cli's Moon over a place and its eclipses as a user runs them: riseset, the
// place in day and month, eclipses, the eclipses in events, day and ics, --only, and
// bad places. The instants are checked against the library's own (astro/horizon,
// astro/eclipses) as the command line shows them, not restated.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "astro/eclipses.h"
#include "astro/horizon.h"
#include "cli/civil_time.h"
#include "run_program.h"
#include "tests/scoped_variable.h"

namespace {

ProgramResult Cli(const std::vector<std::string>& Args)
{
    return RunProgram(LUNACAL_CLI, Args);
}

std::vector<std::string> Split(const std::string& Text, char Separator)
{
    std::vector<std::string> Parts;
    std::string Part;
    std::istringstream In(Text);
    while (std::getline(In, Part, Separator))
        Parts.push_back(Part);
    if (!Text.empty() && Text.back() == Separator)
        Parts.emplace_back();
    return Parts;
}

std::vector<std::string> Lines(const std::string& Text)
{
    std::vector<std::string> All = Split(Text, '\n');
    if (!All.empty() && All.back().empty())
        All.pop_back();
    return All;
}

std::string TempPath(const std::string& Name)
{
    return testing::TempDir() + "lunacal-sky-" + std::to_string(getpid()) + "-" + Name;
}

const char* const Moscow = "55.7558,37.6173";

}  // namespace

// A line a moonrise, transit or moonset, in order, as the library finds them: the
// instants of horizon::HorizonEvents over the civil days, shown as `events` shows
// instants, the azimuth at a rise or set and the altitude at a transit.
TEST(CliRiseset, EveryEventOfTheSpanAsTheLibraryFindsIt)
{
    const ProgramResult Result = Cli({"riseset", "2026-12-01", "2026-12-10", "--place", Moscow, "--tz", "Europe/Moscow"});
    ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
    EXPECT_EQ(Result.Err, "");
    const cli::TTimeScale Scale = cli::TTimeScale::FromOption(std::string("Europe/Moscow"), false);
    const rtl::TDateTime Begin = Scale.DaySpan({2026, 12, 1}).Begin, End = Scale.DaySpan({2026, 12, 10}).End;
    const std::vector<horizon::THorizonEvent> Expected =
        horizon::HorizonEvents(Begin, End, horizon::TObserver{55.7558L, 37.6173L, 0});
    // The events' lines (the records of a day without one begin with its date alone).
    std::vector<std::string> Printed = Lines(Result.Out);
    std::erase_if(Printed, [](const std::string& Line) { return Line.size() > 10 && Line[10] == '\t'; });
    ASSERT_EQ(Printed.size(), Expected.size()) << Result.Out;
    for (std::size_t i = 0; i < Printed.size(); ++i) {
        const horizon::THorizonEvent& e = Expected[i];
        const bool Transit = e.Kind == horizon::THorizonEventKind::Transit;
        char Angle[32];
        std::snprintf(Angle, sizeof Angle, "%.1Lf", Transit ? e.Altitude : e.Azimuth);
        std::string Line = Scale.FormatInstant(e.Instant);
        Line.append("\t").append(horizon::HorizonEventKey(e.Kind)).append("\t").append(horizon::HorizonEventName(e.Kind));
        Line.append(Transit ? "\t\t" : "\t").append(Angle).append(Transit ? "" : "\t");
        EXPECT_EQ(Printed[i], Line);
    }
    // Spans asked for separately join into the whole.
    EXPECT_EQ(Cli({"riseset", "2026-12-01", "2026-12-04", "--place", Moscow, "--tz", "Europe/Moscow"}).Out +
                  Cli({"riseset", "2026-12-05", "2026-12-10", "--place", Moscow, "--tz", "Europe/Moscow"}).Out,
              Result.Out);
}

// CSV and JSON: the instants to the second (the minute of the TSV being their
// rounding), the civil date, and a record for each day with no rise, no transit or no
// set, first among the day's; the TSV has the same records, the date in their first field.
TEST(CliRiseset, JsonSaysWhichDaysHaveNoRiseOrSet)
{
    const std::vector<std::string> Span = {"riseset", "2026-11-25", "2026-12-20", "--place", Moscow, "--tz",
                                           "Europe/Moscow"};
    const std::string Tsv = Cli(Span).Out;
    std::vector<std::string> JsonArgs = Span, CsvArgs = Span;
    JsonArgs.insert(JsonArgs.end(), {"--format", "json"});
    CsvArgs.insert(CsvArgs.end(), {"--format", "csv"});
    const ProgramResult Json = Cli(JsonArgs);
    ASSERT_EQ(Json.ExitCode, 0) << Json.Err;
    // The days of each kind in the TSV.
    std::map<std::string, std::set<std::string>> Has;
    for (const std::string& Line : Lines(Tsv))
        Has[Split(Line, '\t')[1]].insert(Line.substr(0, 10));
    std::size_t Missing = 0;
    for (int Day = 0; Day < 26; ++Day) {
        const cli::CalendarDate Date = cli::DateOfDay(static_cast<std::int64_t>(rtl::EncodeDate(2026, 11, 25)) + Day);
        const std::string Text = cli::DateText(Date);
        for (const char* Key : {"moonrise", "transit", "moonset"}) {
            // The record of that day where the TSV has no such event, or none.
            const bool Expected = Has[Key].count(Text) == 0;
            const std::string Record = "{\"instant\": null, \"key\": \"no-" + std::string(Key) + "\"";
            std::size_t Recorded = 0;
            for (const std::string& Line : Lines(Json.Out))
                Recorded += Line.find(Record) != std::string::npos &&
                            Line.find("\"date\": \"" + Text + "\"") != std::string::npos;
            EXPECT_EQ(Recorded, Expected ? 1u : 0u) << Key << " " << Text;
            EXPECT_EQ(Count(Tsv, Text + "\tno-" + Key + "\t"), Expected ? 1u : 0u) << Key << " " << Text;
            Missing += Expected;
        }
    }
    // Moscow, 2026-12-01 has no moonrise (the Moon rises after midnight on the 2nd):
    // the program's own output, kept to catch a change.
    EXPECT_NE(Tsv.find("2026-12-01\tno-moonrise\tЛуна не восходит\t\t\n2026-12-01T06:24+03:00\ttransit\t"),
              std::string::npos)
        << Tsv;
    EXPECT_NE(Json.Out.find("  {\"instant\": null, \"key\": \"no-moonrise\", \"name\": \"Луна не восходит\", "
                            "\"azimuth_deg\": null, \"altitude_deg\": null, \"date\": \"2026-12-01\", \"sky\": null},\n"
                            "  {\"instant\": \"2026-12-01T06:24:30+03:00\", \"key\": \"transit\""),
              std::string::npos)
        << Json.Out;
    EXPECT_GE(Missing, 2u);  // a rise and a set go missing once a lunation each
    // Every event of the TSV in the CSV, at its second.
    const ProgramResult Csv = Cli(CsvArgs);
    ASSERT_EQ(Csv.ExitCode, 0) << Csv.Err;
    std::vector<std::string> Events;
    for (const std::string& Line : Lines(Csv.Out)) {
        const std::vector<std::string> f = Split(Line.substr(0, Line.size() - 1), ',');  // less the \r
        ASSERT_EQ(f.size(), 7u) << Line;
        if (f[0] == "instant" || f[0].empty())
            continue;
        EXPECT_EQ(f[0].size(), 25u) << f[0];  // 2026-12-01T06:24:30+03:00
        EXPECT_EQ(f[5], f[0].substr(0, 10));
        Events.push_back(f[0].substr(0, 19) + " " + f[1]);
    }
    std::vector<std::string> Printed = Lines(Tsv);
    std::erase_if(Printed, [](const std::string& Line) { return Line.size() > 10 && Line[10] == '\t'; });
    ASSERT_EQ(Events.size(), Printed.size());
    for (std::size_t i = 0; i < Printed.size(); ++i) {
        // The same day and key, the TSV's minute within half a minute of the second
        // (each rounded from the instant itself: 06:24:29.6 is 06:24:30 and 06:24).
        EXPECT_EQ(Printed[i].substr(0, 11), Events[i].substr(0, 11));
        EXPECT_EQ(Split(Printed[i], '\t')[1], Events[i].substr(20));
        const int Second = std::stoi(Events[i].substr(11, 2)) * 3600 + std::stoi(Events[i].substr(14, 2)) * 60 +
                           std::stoi(Events[i].substr(17, 2));
        const int Minute = std::stoi(Printed[i].substr(11, 2)) * 60 + std::stoi(Printed[i].substr(14, 2));
        EXPECT_LE(std::abs(Second - Minute * 60), 30) << Printed[i] << " / " << Events[i];
    }
}

// Where the Moon neither rises nor sets for days (Longyearbyen, 78° N), JSON says up or
// down all day, and `day` says so too.
// A transit a hair below the horizon (the Moon's declination near the latitude less
// 90 degrees) is an altitude of 0.0, never -0.0, in every format and in day.
TEST(CliRiseset, ATransitJustBelowTheHorizonIsNotMinusZero)
{
    std::size_t NearZero = 0;
    for (const char* Place : {"62,0", "70,0", "80,0"}) {
        SCOPED_TRACE(Place);
        for (const char* Format : {"tsv", "csv", "json"}) {
            const ProgramResult Result =
                Cli({"riseset", "2020", "2030", "--place", Place, "--tz", "UTC", "--format", Format});
            ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
            EXPECT_EQ(Result.Out.find("-0.0"), std::string::npos) << Format;
            for (const std::string& Line : Lines(Result.Out))
                if (Line.find("transit") != std::string::npos &&
                    (Line.find("\t0.0") != std::string::npos || Line.find(",0.0,") != std::string::npos ||
                     Line.find(": 0.0,") != std::string::npos))
                    ++NearZero;
        }
    }
    EXPECT_GT(NearZero, 0u) << "no transit near the horizon met";
    const ProgramResult Day = Cli({"day", "2021-06-30", "--place", "80,0", "--tz", "UTC"});
    EXPECT_NE(Day.Out.find("altitude 0.0°"), std::string::npos) << Day.Out;
}

TEST(CliRiseset, PolarDaysUpOrDownAllDay)
{
    const char* const Longyearbyen = "78.2232,15.6267";
    const ProgramResult Json =
        Cli({"riseset", "2026-12", "--place", Longyearbyen, "--tz", "Arctic/Longyearbyen", "--format", "json"});
    ASSERT_EQ(Json.ExitCode, 0) << Json.Err;
    for (const std::string Sky : {"up-all-day", "down-all-day"}) {
        SCOPED_TRACE(Sky);
        const std::size_t At = Json.Out.find("\"sky\": \"" + Sky + "\"");
        ASSERT_NE(At, std::string::npos) << Json.Out;
        const std::size_t DateAt = Json.Out.rfind("\"date\": \"", At);
        const std::string Date = Json.Out.substr(DateAt + 9, 10);
        // No rise and no set that day in the TSV.
        const std::string Tsv = Cli({"riseset", Date, "--place", Longyearbyen, "--tz", "Arctic/Longyearbyen"}).Out;
        EXPECT_EQ(Count(Tsv, "\tmoonrise\t") + Count(Tsv, "\tmoonset\t"), 0u) << Tsv;
        // Its records say so, with the sky as a sixth field.
        EXPECT_NE(Tsv.find(Date + "\tno-moonrise\tЛуна не восходит\t\t\t" + Sky + "\n"), std::string::npos) << Tsv;
        EXPECT_NE(Tsv.find(Date + "\tno-moonset\tЛуна не заходит\t\t\t" + Sky + "\n"), std::string::npos) << Tsv;
        const ProgramResult Day = Cli({"day", Date, "--place", Longyearbyen, "--tz", "Arctic/Longyearbyen"});
        ASSERT_EQ(Day.ExitCode, 0) << Day.Err;
        const std::string Said = Sky == "up-all-day" ? "none: the Moon is up all day" : "none: the Moon is down all day";
        EXPECT_NE(Day.Out.find("moonrise:     " + Said + "\n"), std::string::npos) << Day.Out;
        EXPECT_NE(Day.Out.find("moonset:      " + Said + "\n"), std::string::npos) << Day.Out;
    }
}

// An event just before or after local midnight lands on its civil day, in the zones
// from UTC-12 to UTC+14, with half-hour offsets and across the changes of summer time
// (the program's own instants, found by a search of 2024-2028 for events near midnight
// and on the days of the changes; the check is the day each lands on).
TEST(CliRiseset, AnEventNearMidnightLandsOnItsDay)
{
    struct Case {
        const char* Zone;
        const char* Place;
        const char* Line;  // its instant and key, as TSV prints it
        int Neighbour;     // the day it must not be listed on: -1 the day before, +1 the day after
    };
    const Case Cases[] = {
        {"Etc/GMT+12", "-17.7,-149.4", "2026-01-13T23:59-12:00\tmoonrise", +1},  // 23:58:51
        {"Etc/GMT+12", "-17.7,-149.4", "2026-07-02T00:00-12:00\ttransit", -1},   // 00:00:26
        {"Pacific/Kiritimati", "1.87,-157.4", "2026-11-24T23:59+14:00\ttransit", +1},  // 23:59:34, not 00:00
        {"Pacific/Kiritimati", "1.87,-157.4", "2026-07-08T00:01+14:00\tmoonrise", -1},
        {"Asia/Kolkata", "28.6139,77.209", "2026-03-03T00:01+05:30\ttransit", -1},
        {"Australia/Lord_Howe", "-31.55,159.08", "2026-06-08T23:59+10:30\tmoonrise", +1},
        {"Australia/Lord_Howe", "-31.55,159.08", "2026-02-26T00:01+11:00\tmoonset", -1},  // summer time, +11
        {"Europe/Moscow", Moscow, "2026-11-03T00:00+03:00\tmoonrise", -1},                // 00:00:03
        {"America/New_York", "40.7128,-74.006", "2026-03-23T00:00-04:00\tmoonset", -1},
        // The days of the changes: before and after the change, and in the hour repeated.
        {"America/New_York", "40.7128,-74.006", "2027-03-14T00:14-05:00\tmoonset", -1},
        {"America/New_York", "40.7128,-74.006", "2027-03-14T10:15-04:00\tmoonrise", +1},
        {"America/New_York", "40.7128,-74.006", "2027-11-07T00:51-04:00\tmoonset", -1},
        {"America/New_York", "40.7128,-74.006", "2028-11-05T01:58-05:00\ttransit", -1},  // the second 01:58
        {"Europe/London", "51.5074,-0.1278", "2028-10-29T02:40+00:00\tmoonset", -1},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(std::string(c.Zone) + " " + c.Line);
        const std::string Date = std::string(c.Line).substr(0, 10);
        const ProgramResult Day = Cli({"riseset", Date, "--place", c.Place, "--tz", c.Zone});
        ASSERT_EQ(Day.ExitCode, 0) << Day.Err;
        EXPECT_EQ(Count(Day.Out, std::string(c.Line) + "\t"), 1u) << Day.Out;
        const int y = std::stoi(Date.substr(0, 4)), m = std::stoi(Date.substr(5, 2)), d = std::stoi(Date.substr(8, 2));
        const std::string Other = cli::DateText(cli::DateOfDay(
            static_cast<std::int64_t>(rtl::EncodeDate(static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(m),
                                                      static_cast<std::uint16_t>(d))) +
            c.Neighbour));
        const std::string Next = Cli({"riseset", Other, "--place", c.Place, "--tz", c.Zone}).Out;
        EXPECT_EQ(Next.find(std::string(c.Line).substr(11)), std::string::npos) << Next;
        for (const std::string& Line : Lines(Next))
            EXPECT_EQ(Line.substr(0, 10), Other) << Line;
        // `day` lists it among the day's.
        const std::string Told = Cli({"day", Date, "--place", c.Place, "--tz", c.Zone}).Out;
        const std::string Key = std::string(c.Line).substr(std::string(c.Line).find('\t') + 1);
        EXPECT_NE(Told.find(Key + ":" + std::string(13 - Key.size(), ' ') + std::string(c.Line).substr(0, 22)),
                  std::string::npos)
            << Told;
    }
}

// A place found by name brings its zone, which times are shown in unless --tz says
// otherwise; day names the place.
TEST(CliRiseset, APlaceFoundByNameBringsItsZone)
{
    const ProgramResult Novosibirsk = Cli({"riseset", "2026-12-01", "--place", "Новосибирск"});
    ASSERT_EQ(Novosibirsk.ExitCode, 0) << Novosibirsk.Err;
    ASSERT_FALSE(Novosibirsk.Out.empty());
    for (const std::string& Line : Lines(Novosibirsk.Out))
        EXPECT_EQ(Line.substr(10, 1) + Line.substr(16, 6), "T+07:00") << Line;
    // The same events at the city's coordinates, those tzdata gives its zone (55°02′ N,
    // 82°55′ E).
    EXPECT_EQ(Novosibirsk.Out,
              Cli({"riseset", "2026-12-01", "--place", "55°02′N 82°55′E", "--tz", "Asia/Novosibirsk"}).Out);
    const ProgramResult Utc = Cli({"riseset", "2026-12-01", "--place", "Novosibirsk", "--tz", "UTC"});
    ASSERT_EQ(Utc.ExitCode, 0) << Utc.Err;
    for (const std::string& Line : Lines(Utc.Out))
        EXPECT_EQ(Line.substr(16, 1), "Z") << Line;
    const ProgramResult Day = Cli({"day", "2026-12-01", "--place", "Moscow"});
    ASSERT_EQ(Day.ExitCode, 0) << Day.Err;
    EXPECT_EQ(Day.Out.rfind("date:         2026-12-01 (Europe/Moscow)\n", 0), 0u) << Day.Out;
    EXPECT_NE(Day.Out.find("\nplace:        Москва, Россия (55.7558, 37.6178)\n"), std::string::npos) << Day.Out;
    const ProgramResult Nothing = Cli({"riseset", "2026-12-01", "--place", "Xyzzyqwv"});
    EXPECT_EQ(Nothing.ExitCode, 2);
    EXPECT_EQ(Nothing.Out, "");
    EXPECT_EQ(Nothing.Err, "lunacal-cli: bad place 'Xyzzyqwv': no place of that name (coordinates work too: LAT,LON, "
                           "e.g. 55.7558,37.6173)\n");
}

// The default place is the system zone's principal location.
TEST(CliRiseset, TheDefaultPlaceIsTheSystemZones)
{
    const ProgramResult Default = RunProgram("/usr/bin/env", {"TZ=Europe/Moscow", LUNACAL_CLI, "riseset", "2026-12"});
    ASSERT_EQ(Default.ExitCode, 0) << Default.Err;
    // tzdata's zone1970.tab: +554521+0373704.
    EXPECT_EQ(Default.Out, Cli({"riseset", "2026-12", "--place", "55°45′21″N 37°37′04″E", "--tz", "Europe/Moscow"}).Out);
    const ProgramResult Day = RunProgram("/usr/bin/env", {"TZ=Europe/Moscow", LUNACAL_CLI, "day", "2026-12-01"});
    EXPECT_NE(Day.Out.find("\nplace:        Москва, Россия (55.7558, 37.6178)\n"), std::string::npos) << Day.Out;
}

TEST(CliSky, BadInputGetsOneLineNamingItAndExitCode2)
{
    struct Case {
        std::vector<std::string> Args;
        const char* Named;
    };
    const Case Cases[] = {
        {{"riseset", "2026", "--place", "95,37"}, "bad place '95,37': the latitude 95 is outside -90..90"},
        {{"riseset", "2026", "--place", "-95,37"}, "the latitude -95 is outside"},
        {{"riseset", "2026", "--place=55,-190"}, "the longitude -190 is outside -180..180"},
        {{"riseset", "2026", "--place", "55,37,9500"}, "the height 9500 m is outside -500..9000 m"},
        {{"riseset", "2026", "--place", "55,37,-600"}, "the height -600 m is outside"},
        {{"riseset", "2026", "--place", "  "}, "an empty place name"},
        {{"riseset", "2026", "--place="}, "empty value after --place"},
        {{"riseset", "2026", "--place"}, "missing value after --place"},
        {{"riseset"}, "missing argument"},
        {{"riseset", "2026", "--tz", "TT", "--place", Moscow}, "TT"},
        {{"riseset", "2026", "--format", "xml", "--place", Moscow}, "'xml'"},
        {{"riseset", "2027", "2026", "--place", Moscow}, "before"},
        {{"day", "2026-12-24", "--place", "95,37"}, "the latitude 95"},
        {{"month", "2026-12", "--format", "csv", "--place", "55,-190"}, "the longitude -190"},
        {{"month", "2026-12", "--place", Moscow}, "--format csv or json"},
        {{"eclipses", "2026", "--place", "55,37,-600"}, "the height -600 m"},
        {{"eclipses", "2026", "--tz", "Mars/Olympus"}, "'Mars/Olympus'"},
        {{"eclipses", "10000"}, "'10000'"},
        {{"events", "2026", "--place", "95,37"}, "the latitude 95"},
        {{"events", "2026", "--only", "eclipse"}, "bad --only 'eclipse'"},
        {{"events", "2026", "--only", "phases,"}, "bad --only 'phases,'"},
        {{"events", "2026", "--only", "phases", "--only", "apsides"}, "twice"},
        {{"ics", "2026", "-o", "x.ics", "--only", "apsides"}, "not apsides"},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.Args[0] + " " + c.Named);
        const ProgramResult Result = Cli(c.Args);
        EXPECT_EQ(Result.ExitCode, 2) << Result.Err;
        EXPECT_EQ(Result.Out, "");
        EXPECT_EQ(std::count(Result.Err.begin(), Result.Err.end(), '\n'), 1) << Result.Err;
        EXPECT_NE(Result.Err.find(c.Named), std::string::npos) << Result.Err;
    }
}

// month --place: each day's rise, transit and set as riseset gives them; without a
// place, the table as it was.
TEST(CliSky, MonthWithAPlaceGainsTheRiseTransitAndSet)
{
    const ProgramResult Json =
        Cli({"month", "2026-12", "--format", "json", "--place", Moscow, "--tz", "Europe/Moscow"});
    ASSERT_EQ(Json.ExitCode, 0) << Json.Err;
    const std::string Riseset = Cli({"riseset", "2026-12", "--place", Moscow, "--tz", "Europe/Moscow", "--format", "csv"}).Out;
    std::map<std::string, std::map<std::string, std::vector<std::string>>> Days;
    for (const std::string& Line : Lines(Riseset)) {
        const std::vector<std::string> f = Split(Line.substr(0, Line.size() - 1), ',');
        if (f[0] != "instant" && !f[0].empty())
            Days[f[5]][f[1]].push_back(f[0]);
    }
    const std::string Plain = Cli({"month", "2026-12", "--format", "json"}).Out;
    const std::vector<std::string> PlainLines = Lines(Plain), PlaceLines = Lines(Json.Out);
    ASSERT_EQ(PlaceLines.size(), PlainLines.size());
    for (std::size_t i = 1; i + 1 < PlaceLines.size(); ++i) {
        const std::string& Line = PlaceLines[i];
        const std::string Date = Line.substr(Line.find("\"date\": \"") + 9, 10);
        SCOPED_TRACE(Date);
        // The columns of before, then the place's.
        const std::string Before = PlainLines[i].substr(0, PlainLines[i].rfind('}'));
        EXPECT_EQ(Line.rfind(Before + ", \"moonrise\": [", 0), 0u) << Line;
        for (const char* Key : {"moonrise", "transit", "moonset"}) {
            std::string Expected;
            for (const std::string& Instant : Days[Date][Key])
                Expected.append(Expected.empty() ? "\"" : ", \"").append(Instant).append("\"");
            const std::string Field = std::string("\"").append(Key).append("\": [").append(Expected).append("]");
            EXPECT_NE(Line.find(Field), std::string::npos) << Line;
        }
    }
    const ProgramResult Csv = Cli({"month", "2026-12", "--format", "csv", "--place", Moscow, "--tz", "Europe/Moscow"});
    EXPECT_EQ(Csv.Out.rfind("date,age,picture,phase,phase_name,illumination,sign,constellation,moonrise,transit,"
                            "transit_altitude_deg,moonset\r\n"
                            "2026-12-01,22.396474854,21,last-quarter,Последняя четверть,0.4749,virgo,Sex,,"
                            "2026-12-01T06:24:30+03:00,"
                            "41.2,2026-12-01T13:11:10+03:00\r\n",
                            0),
              0u)
        << Csv.Out;
}

// The eclipses among the other events: at the greatest eclipse, named, in order; --only
// picks the kinds; TSV of a span without eclipses is what it was (test_cli_events).
TEST(CliEclipses, InEventsAtTheirGreatestEclipse)
{
    // The total lunar eclipse of 2026-03-03 before its full moon: the program's own
    // output, kept to catch a change (the eclipse itself is checked against the Swiss
    // Ephemeris in test_eclipses).
    const ProgramResult March = Cli({"events", "2026-03-03", "--tz", "UTC"});
    ASSERT_EQ(March.ExitCode, 0) << March.Err;
    EXPECT_EQ(March.Out,
              "2026-03-03T11:34Z\tlunar-eclipse\tПолное лунное затмение\t382598\n"
              "2026-03-03T11:38Z\tfull\tПолнолуние\t382609\n");
    const std::string All = Cli({"events", "2026", "--tz", "Europe/Moscow"}).Out;
    std::string Phases, Apsides, Eclipses, NoEclipses;
    for (const std::string& Line : Lines(All)) {
        const std::string Key = Split(Line, '\t')[1];
        (Key == "perigee" || Key == "apogee" ? Apsides : Key.find("eclipse") != std::string::npos ? Eclipses : Phases) +=
            Line + "\n";
        if (Key.find("eclipse") == std::string::npos)
            NoEclipses += Line + "\n";
    }
    EXPECT_EQ(Count(Eclipses, "\n"), 4u) << Eclipses;
    EXPECT_EQ(Cli({"events", "2026", "--tz", "Europe/Moscow", "--only", "phases"}).Out, Phases);
    EXPECT_EQ(Cli({"events", "2026", "--tz", "Europe/Moscow", "--only", "apsides"}).Out, Apsides);
    EXPECT_EQ(Cli({"events", "2026", "--tz", "Europe/Moscow", "--only", "eclipses"}).Out, Eclipses);
    EXPECT_EQ(Cli({"events", "2026", "--tz", "Europe/Moscow", "--only", "apsides,phases"}).Out, NoEclipses);
    EXPECT_EQ(Cli({"events", "2026", "--tz", "Europe/Moscow", "--only", "eclipses,apsides,phases"}).Out, All);
    // The same instants, keys and names as `eclipses`.
    const std::vector<std::string> Almanac = Lines(Cli({"eclipses", "2026", "--tz", "Europe/Moscow"}).Out);
    const std::vector<std::string> Listed = Lines(Eclipses);
    ASSERT_EQ(Almanac.size(), Listed.size());
    for (std::size_t i = 0; i < Listed.size(); ++i) {
        const std::vector<std::string> a = Split(Almanac[i], '\t'), e = Split(Listed[i], '\t');
        EXPECT_EQ(std::vector<std::string>(a.begin(), a.begin() + 3), std::vector<std::string>(e.begin(), e.begin() + 3));
    }
    // The names of eclipses::EclipseName, the type in CSV.
    EXPECT_NE(Eclipses.find("\tsolar-eclipse\tПолное солнечное затмение\t"), std::string::npos);
    EXPECT_NE(Eclipses.find("\tsolar-eclipse\tКольцеобразное солнечное затмение\t"), std::string::npos);
    EXPECT_NE(Eclipses.find("\tlunar-eclipse\tЧастное лунное затмение\t"), std::string::npos);
    const std::string Csv = Cli({"events", "2026-08-12", "--tz", "UTC", "--format", "csv"}).Out;
    EXPECT_NE(Csv.find("\r\n2026-08-12T17:45:46Z,solar-eclipse,Полное солнечное затмение,"), std::string::npos) << Csv;
    EXPECT_NE(Csv.find(",total,1.0386,,0.8978,,,,,,\r\n"), std::string::npos) << Csv;
}

// The eclipses of a long span, found in parts side by side, are those the library finds
// in one search, each once, in order.
// On a terminal a command that took the place or the zone by default says which, on
// standard error; through a pipe it says nothing, and the table is the same.
TEST(CliSky, TheDefaultPlaceAndZoneAreNamedOnATerminal)
{
    const std::string Command = std::string(LUNACAL_CLI) + " riseset 2026-12-24 --tz UTC";
    const ProgramResult OnTerminal = RunProgram("/usr/bin/script", {"-qec", Command, "/dev/null"});
    ASSERT_EQ(OnTerminal.ExitCode, 0) << OnTerminal.Err;
    EXPECT_NE(OnTerminal.Out.find("lunacal-cli: the Moon over "), std::string::npos) << OnTerminal.Out;
    EXPECT_NE(OnTerminal.Out.find("the system zone's city (--place for another); times in UTC\r\n"), std::string::npos)
        << OnTerminal.Out;
    const ProgramResult Piped = Cli({"riseset", "2026-12-24", "--tz", "UTC"});
    EXPECT_EQ(Piped.Err, "");
    EXPECT_EQ(Count(OnTerminal.Out, "moonrise"), Count(Piped.Out, "moonrise"));
    // Given both, nothing is said.
    const ProgramResult Given = RunProgram(
        "/usr/bin/script", {"-qec", std::string(LUNACAL_CLI) + " riseset 2026-12-24 --tz UTC --place 55,37", "/dev/null"});
    EXPECT_EQ(Count(Given.Out, "lunacal-cli:"), 0u) << Given.Out;
}

// eclipses --visible: those seen from the place, by the same rule as `visibility`.
TEST(CliEclipses, OnlyThoseSeenFromThePlace)
{
    const std::string All = Cli({"eclipses", "2026", "--tz", "Europe/Moscow", "--place", Moscow}).Out;
    const std::string Seen = Cli({"eclipses", "2026", "--tz", "Europe/Moscow", "--place", Moscow, "--visible"}).Out;
    std::string Expected;
    for (const std::string& Line : Lines(All))
        if (Split(Line, '\t').at(12) != "not-visible")
            Expected += Line + "\n";
    EXPECT_EQ(Seen, Expected);
    EXPECT_EQ(Count(Seen, "\n"), 2u) << Seen;  // the partial phases of 12 August and 28 August
}

// A day the zone skipped (Samoa went from 29 to 31 December 2011) has no rows, and is
// refused when named alone.
TEST(CliSky, RisesetPassesOverADayTheZoneSkipped)
{
    const char* const Apia = "-13.83,-171.76";
    const ProgramResult Csv =
        Cli({"riseset", "2011-12-29", "2011-12-31", "--place", Apia, "--tz", "Pacific/Apia", "--format", "csv"});
    ASSERT_EQ(Csv.ExitCode, 0) << Csv.Err;
    EXPECT_EQ(Count(Csv.Out, ",2011-12-30,"), 0u) << Csv.Out;
    EXPECT_NE(Csv.Out.find(",2011-12-29,"), std::string::npos) << Csv.Out;
    EXPECT_NE(Csv.Out.find("2011-12-31T12:24:29+14:00,moonrise,"), std::string::npos) << Csv.Out;
    const ProgramResult Skipped = Cli({"riseset", "2011-12-30", "--place", Apia, "--tz", "Pacific/Apia"});
    EXPECT_EQ(Skipped.ExitCode, 2);
    EXPECT_NE(Skipped.Err.find("the zone skipped it"), std::string::npos) << Skipped.Err;
}

// An eclipse whose greatest eclipse is on the day asked for, its full moon on the day
// before or after in that zone (the phases are searched around the span, not in it).
TEST(CliEclipses, TheFullMoonJustOutsideTheSpan)
{
    const std::vector<std::string> Shanghai = Lines(Cli({"eclipses", "2027-07-19", "--tz", "Asia/Shanghai"}).Out);
    ASSERT_EQ(Shanghai.size(), 1u);
    EXPECT_EQ(Shanghai[0].substr(0, 39), "2027-07-19T00:03+08:00\tlunar-eclipse\tП");
    const TScopedVariable Zone("TZ", "XXX2:44");
    const ProgramResult Odd = Cli({"eclipses", "2096-06-05"});
    ASSERT_EQ(Odd.ExitCode, 0) << Odd.Err;
    ASSERT_EQ(Lines(Odd.Out).size(), 1u) << Odd.Out;
    EXPECT_EQ(Odd.Out.substr(0, 22), "2096-06-05T23:58-02:44");
}

TEST(CliEclipses, ALongSpanHasEveryEclipseOnce)
{
    const ProgramResult Result = Cli({"eclipses", "1990", "2040", "--tz", "UTC"});
    ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
    const cli::TTimeScale Utc = cli::TTimeScale::FromOption(std::string("UTC"), false);
    const timescale::TDaySpan Span = Utc.PeriodSpan(cli::ParsePeriod("1990", "from"), cli::ParsePeriod("2040", "to"));
    const std::vector<eclipses::TEclipse> Expected = eclipses::Eclipses(Span.Begin, Span.End);
    const std::vector<std::string> Printed = Lines(Result.Out);
    ASSERT_EQ(Printed.size(), Expected.size());
    for (std::size_t i = 0; i < Printed.size(); ++i) {
        const std::vector<std::string> f = Split(Printed[i], '\t');
        ASSERT_EQ(f.size(), 11u) << Printed[i];
        EXPECT_EQ(f[0], Utc.FormatInstant(Expected[i].Greatest));
        EXPECT_EQ(f[1], eclipses::EclipseKey(Expected[i].Kind));
        EXPECT_EQ(f[3], eclipses::EclipseTypeKey(Expected[i].Type));
        // The contacts in order, those of the type (none for a solar eclipse).
        const bool Lunar = f[1] == "lunar-eclipse";
        EXPECT_EQ(!f[5].empty() && !f[10].empty(), Lunar) << Printed[i];
        EXPECT_EQ(!f[6].empty() && !f[9].empty(), Lunar && f[3] != "penumbral") << Printed[i];
        EXPECT_EQ(!f[7].empty() && !f[8].empty(), Lunar && f[3] == "total") << Printed[i];
        std::string Last = f[0].substr(0, 0);
        for (std::size_t k = 5; k <= 10; ++k)
            if (!f[k].empty()) {
                EXPECT_LE(Last, f[k]) << Printed[i];
                Last = f[k];
            }
    }
    std::string Years;
    for (const char* Year : {"2026", "2027"})
        Years += Cli({"eclipses", Year, "--tz", "UTC"}).Out;
    EXPECT_EQ(Cli({"eclipses", "2026", "2027", "--tz", "UTC"}).Out, Years);
}

// With a place: the local circumstances of eclipses::LocalCircumstances, as the
// command line shows instants; the lunar eclipse seen or not as the Moon is up.
TEST(CliEclipses, SeenFromAPlace)
{
    const char* const Madrid = "40.4168,-3.7038";
    const ProgramResult Tsv = Cli({"eclipses", "2026-08", "--tz", "Europe/Madrid", "--place", Madrid});
    ASSERT_EQ(Tsv.ExitCode, 0) << Tsv.Err;
    const std::vector<std::string> Printed = Lines(Tsv.Out);
    ASSERT_EQ(Printed.size(), 2u) << Tsv.Out;
    const std::vector<std::string> Solar = Split(Printed[0], '\t'), Lunar = Split(Printed[1], '\t');
    ASSERT_EQ(Solar.size(), 20u);
    ASSERT_EQ(Lunar.size(), 20u);
    const cli::TTimeScale Scale = cli::TTimeScale::FromOption(std::string("Europe/Madrid"), false);
    const timescale::TDaySpan Span = Scale.PeriodSpan(cli::ParsePeriod("2026-08", "from"), cli::ParsePeriod("2026-08", "to"));
    const std::vector<eclipses::TEclipse> Found = eclipses::Eclipses(Span.Begin, Span.End);
    ASSERT_EQ(Found.size(), 2u);
    const horizon::TObserver Place{40.4168L, -3.7038L, 0};
    const eclipses::TLocalSolarEclipse Here = eclipses::LocalCircumstances(Found[0], Place);
    char Magnitude[32];
    std::snprintf(Magnitude, sizeof Magnitude, "%.4Lf", Here.Magnitude);
    EXPECT_EQ(std::vector<std::string>(Solar.begin() + 11, Solar.begin() + 17),
              (std::vector<std::string>{std::string(eclipses::EclipseTypeKey(Here.Type)), "partly-visible", Magnitude,
                                        Scale.FormatInstant(Here.FirstContact), Scale.FormatInstant(Here.Maximum),
                                        Scale.FormatInstant(Here.LastContact)}));
    // The Sun sets during it, after the maximum: seen in part, the maximum seen.
    EXPECT_EQ(Solar[18] + " " + Solar[19], std::string("partial ") + Magnitude);
    EXPECT_EQ(Here.MaximumSeen, Here.Maximum);
    ASSERT_EQ(Here.Seen.size(), 1u);
    EXPECT_EQ(Here.Seen[0].End, *Here.Sunset);
    // The partial lunar eclipse of 2026-08-28 begins in Madrid's night, the Moon up, and
    // the Moon sets during it.
    EXPECT_EQ(Lunar[12], "partly-visible");
    EXPECT_EQ(Lunar[11] + Lunar[13] + Lunar[14], "");
    // In JSON, to the second, with the sunset during the eclipse.
    const ProgramResult Json =
        Cli({"eclipses", "2026-08-12", "--tz", "UTC", "--place", Madrid, "--format", "json"});
    ASSERT_EQ(Json.ExitCode, 0) << Json.Err;
    const cli::TTimeScale Utc = cli::TTimeScale::FromOption(std::string("UTC"), false);
    ASSERT_TRUE(Here.Sunset.has_value());
    for (const auto& [Key, Instant] : {std::pair<std::string, rtl::TDateTime>{"local_first_contact", Here.FirstContact},
                                       {"local_maximum", Here.Maximum},
                                       {"local_last_contact", Here.LastContact},
                                       {"local_sunset", *Here.Sunset}})
        EXPECT_NE(Json.Out.find("\"" + Key + "\": \"" + Utc.FormatInstantSeconds(Instant) + "\""), std::string::npos)
            << Key << "\n" << Json.Out;
    EXPECT_NE(Json.Out.find("\"local_visible\": true, \"local_eclipsed\": true, \"local_type\": \"partial\""),
              std::string::npos)
        << Json.Out;
    // events --place adds the same local fields.
    const ProgramResult Events =
        Cli({"events", "2026-08-12", "--tz", "UTC", "--place", Madrid, "--format", "json", "--only", "eclipses"});
    EXPECT_NE(Events.Out.find("\"local_first_contact\": \"" + Utc.FormatInstantSeconds(Here.FirstContact) + "\""),
              std::string::npos)
        << Events.Out;
    // Not eclipsed at all at a place far from the track: none.
    const ProgramResult Sydney = Cli({"eclipses", "2026-08-12", "--tz", "UTC", "--place=-33.8679,151.2073"});
    const std::vector<std::string> Far = Split(Lines(Sydney.Out).at(0), '\t');
    ASSERT_EQ(Far.size(), 20u) << Sydney.Out;
    EXPECT_EQ(Far[12], "not-visible") << Sydney.Out;
    // No local type, magnitude, contacts nor the Sun's altitude, nothing seen.
    for (const std::size_t Empty : {11u, 13u, 14u, 15u, 16u, 17u, 18u, 19u})
        EXPECT_EQ(Far[Empty], "") << Empty << ": " << Sydney.Out;
}

// day names the eclipse of the day with its contacts in local time, and how it looks
// from the place.
TEST(CliEclipses, DayNamesTheEclipseWithItsContacts)
{
    const std::vector<std::string> Almanac =
        Split(Lines(Cli({"eclipses", "2026-03-03", "--tz", "Europe/Moscow"}).Out).at(0), '\t');
    const ProgramResult Day = Cli({"day", "2026-03-03", "--tz", "Europe/Moscow", "--place", Moscow});
    ASSERT_EQ(Day.ExitCode, 0) << Day.Err;
    EXPECT_NE(Day.Out.find("\neclipse:      " + Almanac[0] + " Полное лунное затмение, umbral magnitude " +
                           Almanac[4] + "\n"),
              std::string::npos)
        << Day.Out;
    EXPECT_NE(Day.Out.find("\ncontacts:     P1 " + Almanac[5].substr(11, 5) + ", U1 " + Almanac[6].substr(11, 5) +
                           ", U2 " + Almanac[7].substr(11, 5) + ", U3 " + Almanac[8].substr(11, 5) + ", U4 " +
                           Almanac[9].substr(11, 5) + ", P4 " + Almanac[10].substr(11, 5) + "\n"),
              std::string::npos)
        << Day.Out;
    // In Moscow's afternoon, the Moon below the horizon.
    EXPECT_NE(Day.Out.find("\nhere:         not visible: the penumbral phase "), std::string::npos) << Day.Out;
    EXPECT_NE(Day.Out.find("; the total phase " + Almanac[7].substr(11, 5) + "–" + Almanac[8].substr(11, 5) +
                           " not seen; the Moon's altitude -"),
              std::string::npos)
        << Day.Out;
    // The total solar eclipse of 2026-08-12, partial at Madrid, with the sunset.
    const ProgramResult Solar = Cli({"day", "2026-08-12", "--tz", "Europe/Madrid", "--place", "40.4168,-3.7038"});
    ASSERT_EQ(Solar.ExitCode, 0) << Solar.Err;
    EXPECT_NE(Solar.Out.find("+02:00 Полное солнечное затмение, magnitude "), std::string::npos) << Solar.Out;
    EXPECT_NE(Solar.Out.find("\nhere:         partly visible: seen as partial "), std::string::npos) << Solar.Out;
    EXPECT_NE(Solar.Out.find("at the geometric maximum "), std::string::npos) << Solar.Out;
    EXPECT_NE(Solar.Out.find(", sunset 21:"), std::string::npos) << Solar.Out;
    // A day without an eclipse says nothing of one.
    EXPECT_EQ(Count(Cli({"day", "2026-03-04", "--tz", "Europe/Moscow", "--place", Moscow}).Out, "eclipse"), 0u);
}

// ics: each eclipse an event, a lunar one from its first contact to its last at the
// minutes `eclipses` shows, a solar one on its day or at its minute; UIDs by kind and
// lunation; read back with Python's icalendar, in years from 0001 to 9999.
TEST(CliEclipses, IcsHoldsEachEclipse)
{
    for (const std::string Year : {"0001", "2026", "9999"}) {
        const std::vector<std::string> Almanac = Lines(Cli({"eclipses", Year, "--tz", "UTC", "--format", "csv"}).Out);
        const std::vector<std::string> Minutes = Lines(Cli({"eclipses", Year, "--tz", "UTC"}).Out);
        ASSERT_GE(Minutes.size(), 4u) << Year;
        for (const bool Timed : {false, true}) {
            SCOPED_TRACE(Year + (Timed ? " --timed" : ""));
            const std::string Path = TempPath(Year + (Timed ? "-timed.ics" : ".ics"));
            std::vector<std::string> Args = {"ics", Year, "-o", Path, "--tz", "UTC", "--only", "eclipses"};
            if (Timed)
                Args.push_back("--timed");
            const ProgramResult Written = Cli(Args);
            ASSERT_EQ(Written.ExitCode, 0) << Written.Err;
            const std::string Script =
                "import sys, icalendar\n"
                "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
                "for e in cal.walk('VEVENT'):\n"
                "    s, t = e.decoded('DTSTART'), e.decoded('DTEND')\n"
                "    end = t.isoformat() if e['UID'].startswith('lunar') else (t - s).total_seconds()\n"
                "    print(e['UID'], s.isoformat(), end, e['CATEGORIES'].to_ical().decode(), sep='|')\n";
            const ProgramResult Python = RunProgram("/usr/bin/python3", {"-c", Script, Path});
            ASSERT_EQ(Python.ExitCode, 0) << Python.Err;
            std::vector<std::string> Expected;
            for (std::size_t i = 0; i < Minutes.size(); ++i) {
                const std::vector<std::string> m = Split(Minutes[i], '\t'), c = Split(Almanac[i + 1], ',');
                const std::string Uid = m[1] + "-" + c.back().substr(0, c.back().size() - 1) + "@lunacal.github.io";
                const auto Utc = [](const std::string& Instant) { return Instant.substr(0, 16) + ":00+00:00"; };
                const std::string When = m[1] == "lunar-eclipse" ? Utc(m[5]) + "|" + Utc(m[10])
                                         : Timed                  ? Utc(m[0]) + "|60.0"
                                                                  : m[0].substr(0, 10) + "|86400.0";
                Expected.push_back(Uid + "|" + When + "|Затмения");
            }
            const std::vector<std::string> Read = Lines(Python.Out);
            EXPECT_EQ(Read, Expected);
            std::remove(Path.c_str());
        }
    }
}

TEST(CliSky, HelpSaysWhatIsComputed)
{
    for (const char* Command : {"riseset", "eclipses"}) {
        const ProgramResult Help = Cli({"help", Command});
        ASSERT_EQ(Help.ExitCode, 0);
        EXPECT_EQ(Help.Out.rfind(std::string("Usage: lunacal-cli ") + Command + " FROM [TO] [--place PLACE]", 0), 0u)
            << Help.Out;
        EXPECT_EQ(Cli({Command, "--help"}).Out, Help.Out);
        EXPECT_NE(Cli({"--help"}).Out.find(std::string("\n  ") + Command + " FROM"), std::string::npos);
    }
    EXPECT_NE(Cli({"help", "riseset"}).Out.find("upper limb"), std::string::npos);
    EXPECT_NE(Cli({"help", "eclipses"}).Out.find("Danjon"), std::string::npos);
    EXPECT_NE(Cli({"help", "events"}).Out.find("--only"), std::string::npos);
}

namespace {

// The text value of "Key": "..." (or a number, true, false) in a one-object JSON text.
std::string NowField(const std::string& Json, const std::string& Key)
{
    const std::string Marker = "\"" + Key + "\": ";
    const std::size_t At = Json.find(Marker);
    if (At == std::string::npos)
        return "<missing>";
    const std::size_t Begin = At + Marker.size();
    if (Json[Begin] == '"')
        return Json.substr(Begin + 1, Json.find('"', Begin + 1) - Begin - 1);
    return Json.substr(Begin, Json.find_first_of(",}", Begin) - Begin);
}

}  // namespace

// now INSTANT at fixed instants says what riseset and day say: the next rise and set,
// the lunar day in force, whether the Moon is up; position --place the same altitude.
TEST(CliNow, AgreesWithRisesetDayAndPosition)
{
    const std::vector<std::string> Place = {"--place", Moscow, "--tz", "Europe/Moscow"};
    const auto With = [&](std::vector<std::string> Args) {
        Args.insert(Args.end(), Place.begin(), Place.end());
        return Args;
    };
    const std::string Riseset = Cli(With({"riseset", "2026-12-24", "2026-12-26", "--format", "csv"})).Out;
    const std::string Day = Cli(With({"day", "2026-12-24", "--format", "json"})).Out;
    struct Case {
        const char* Instant;
        const char* Up;
        const char* NextRise;
        const char* NextSet;
        const char* LunarDay;
    };
    const Case Cases[] = {
        {"2026-12-24T09:00", "true", "2026-12-24T15:53:", "2026-12-24T09:55:", "16"},
        {"2026-12-24T12:00", "false", "2026-12-24T15:53:", "2026-12-25T10:", "16"},
        {"2026-12-24T18:00+03:00", "true", "2026-12-25T", "2026-12-25T10:", "17"},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.Instant);
        const ProgramResult Now = Cli(With({"now", c.Instant, "--format", "json"}));
        ASSERT_EQ(Now.ExitCode, 0) << Now.Err;
        EXPECT_EQ(NowField(Now.Out, "moon_up"), c.Up) << Now.Out;
        const std::string Rise = NowField(Now.Out, "next_moonrise"), Set = NowField(Now.Out, "next_moonset");
        EXPECT_EQ(Rise.rfind(c.NextRise, 0), 0u) << Now.Out;
        EXPECT_EQ(Set.rfind(c.NextSet, 0), 0u) << Now.Out;
        // The same instants as riseset lists.
        EXPECT_NE(Riseset.find(Rise + ",moonrise,"), std::string::npos) << Rise;
        EXPECT_NE(Riseset.find(Set + ",moonset,"), std::string::npos) << Set;
        EXPECT_EQ(NowField(Now.Out, "lunar_day"), c.LunarDay);
        // The lunar day's beginning is one that day's JSON lists.
        EXPECT_NE(Day.find("\"begin\": \"" + NowField(Now.Out, "lunar_day_begin") + "\""), std::string::npos)
            << Now.Out << "\n" << Day;
    }
    // The Moon's altitude, as position --place gives it at the same instant (TT there).
    const ProgramResult Now = Cli(With({"now", "2026-12-24T09:00", "--format", "json"}));
    EXPECT_EQ(NowField(Now.Out, "moon_altitude_deg"), "4.2");
    EXPECT_EQ(NowField(Now.Out, "sun_state"), "day");
    const ProgramResult Position = Cli({"position", "moon", "2026-12-24T06:01:09", "--place", Moscow});
    EXPECT_NE(Position.Out.find("altitude:        4.2"), std::string::npos) << Position.Out;
    // Bad instants are refused with one line.
    for (const char* Bad : {"2026-13-01T00:00", "2026-12-24T25:00", "10000-01-01T00:00"}) {
        const ProgramResult Refused = Cli({"now", Bad});
        EXPECT_EQ(Refused.ExitCode, 2) << Bad;
        EXPECT_EQ(Count(Refused.Err, "\n"), 1u) << Refused.Err;
    }
}

// now prints labelled lines for a reader by default, one language a line; --format tsv
// is the one line of fields it always was, the same values as json's.
TEST(CliNow, LabelledTextByDefaultAndTheLineOfFieldsForScripts)
{
    const std::vector<std::string> Args = {"now", "2026-12-24T09:00", "--place", Moscow, "--tz", "Europe/Moscow"};
    const ProgramResult Text = Cli(Args);
    ASSERT_EQ(Text.ExitCode, 0) << Text.Err;
    EXPECT_EQ(Text.Out,
              "instant:      2026-12-24T09:00+03:00 (Europe/Moscow)\n"
              "place:        55.7558, 37.6173\n"
              "moon:         altitude 4.2°, azimuth 312.6°, up\n"
              "phase:        Полнолуние, 99.8 % lit, age 14.987 days\n"
              "lunar day:    16 from 2026-12-23T14:33+03:00\n"
              "next moonrise: 2026-12-24T15:53+03:00\n"
              "next moonset: 2026-12-24T09:55+03:00\n"
              "next phase:   2026-12-30T22:00+03:00 Последняя четверть\n"
              "moon's disc:  bright limb 41.01° (chi), parallactic 27.46° (q), libration l -0.049°, b -4.823°, axis 1.271° (P)\n"
              "sun:          altitude -0.7°, azimuth 133.5°, day\n");
    EXPECT_EQ(Cli({"now", "2026-12-24T09:00", "--place", Moscow, "--tz", "Europe/Moscow", "--format", "text"}).Out,
              Text.Out);
    std::vector<std::string> TsvArgs = Args;
    TsvArgs.insert(TsvArgs.end(), {"--format", "tsv"});
    EXPECT_EQ(Cli(TsvArgs).Out,
              "2026-12-24T09:00+03:00\t4.2\t312.6\ttrue\t0.9984\tfull\tПолнолуние\t14.987\t16\t"
              "2026-12-23T14:33+03:00\t2026-12-24T15:53+03:00\t2026-12-24T09:55+03:00\tlast-quarter\t"
              "2026-12-30T22:00+03:00\t-0.7\t133.5\tday\t41.01\t27.46\t-0.049\t-4.823\t1.271\n");
    const ProgramResult Bad = Cli({"now", "--format", "xml"});
    EXPECT_EQ(Bad.ExitCode, 2);
    EXPECT_NE(Bad.Err.find("expected text, tsv, csv or json"), std::string::npos) << Bad.Err;
}

// riseset --body sun: the Sun's events in order with their keys, the polar day's records,
// and both bodies merged.
TEST(CliSky, RisesetOfTheSun)
{
    const std::string Sun = Cli({"riseset", "2026-12-24", "--place", Moscow, "--tz", "Europe/Moscow", "--body", "sun"}).Out;
    std::string Keys;
    for (const std::string& Line : Lines(Sun))
        Keys += Split(Line, '\t').at(1) + " ";
    EXPECT_EQ(Keys, "astronomical-dawn nautical-dawn civil-dawn sunrise noon sunset civil-dusk nautical-dusk "
                    "astronomical-dusk ");
    EXPECT_NE(Sun.find("2026-12-24T08:59+03:00\tsunrise\tВосход Солнца\t133.2\t\n"), std::string::npos) << Sun;
    const std::string Moon = Cli({"riseset", "2026-12-24", "--place", Moscow, "--tz", "Europe/Moscow"}).Out;
    const std::string Both =
        Cli({"riseset", "2026-12-24", "--place", Moscow, "--tz", "Europe/Moscow", "--body", "moon,sun"}).Out;
    EXPECT_EQ(Lines(Both).size(), Lines(Sun).size() + Lines(Moon).size());
    std::string Last;
    for (const std::string& Line : Lines(Both)) {
        EXPECT_LE(Last, Line.substr(0, 22));
        Last = Line.substr(0, 22);
    }
    const std::string Polar = Cli({"riseset", "2026-06-21", "--place", "69.6496,18.956", "--tz", "Europe/Oslo",
                                   "--body", "sun", "--format", "csv"}).Out;
    EXPECT_NE(Polar.find("\r\n,no-sunrise,Солнце не восходит,,,2026-06-21,polar-day\r\n"), std::string::npos) << Polar;
    EXPECT_NE(Polar.find("\r\n,no-astronomical-night,"), std::string::npos) << Polar;
    const std::string PolarTsv =
        Cli({"riseset", "2026-06-21", "--place", "69.6496,18.956", "--tz", "Europe/Oslo", "--body", "sun"}).Out;
    EXPECT_NE(PolarTsv.find("2026-06-21\tno-sunrise\tСолнце не восходит\t\t\tpolar-day\n"), std::string::npos)
        << PolarTsv;
    EXPECT_EQ(Cli({"riseset", "2026", "--body", "stars"}).ExitCode, 2);
}
