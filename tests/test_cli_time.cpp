// Time as lunacal-cli shows it: the zone TZ names, the minute of an instant kept on its
// civil day, offsets and dates as they are written, the ends of the range of years, a
// day a zone skipped, and events beside a change of daylight-saving time. Instants of
// events marked "the program's own" are lunacal-cli's output, kept to catch a change;
// the offsets and the dates of the changes are the IANA time zone database's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "astro/timescale.h"
#include "cli/args.h"
#include "cli/civil_time.h"
#include "run_program.h"
#include "tests/scoped_variable.h"

namespace {

ProgramResult Cli(const std::vector<std::string>& Args)
{
    return RunProgram(LUNACAL_CLI, Args);
}

bool Has(const std::string& Text, const std::string& Part)
{
    return Text.find(Part) != std::string::npos;
}

rtl::TDateTime Ut(std::uint16_t Year, std::uint16_t Month, std::uint16_t Day, int Hour, int Minute, double Second)
{
    return rtl::EncodeDate(Year, Month, Day) + (Hour * 3600 + Minute * 60 + Second) / 86400.0;
}

struct TRun {
    const char* Tz;  // nullptr: unset
    std::vector<std::string> Args;
    int Code;
    std::vector<std::string> OutParts, ErrParts;
    std::vector<std::string> OutAbsent = {};
};

void Check(const TRun& r)
{
    std::string Line;
    for (const std::string& Arg : r.Args)
        Line += " " + Arg;
    SCOPED_TRACE(std::string("TZ=") + (r.Tz ? r.Tz : "(unset)") + " lunacal-cli" + Line);
    const TTzVariable Tz(r.Tz);
    const ProgramResult Result = Cli(r.Args);
    EXPECT_EQ(Result.ExitCode, r.Code) << Result.Err;
    for (const std::string& Part : r.OutParts)
        EXPECT_TRUE(Has(Result.Out, Part)) << "no \"" << Part << "\" in:\n" << Result.Out;
    for (const std::string& Part : r.OutAbsent)
        EXPECT_FALSE(Has(Result.Out, Part)) << "\"" << Part << "\" in:\n" << Result.Out;
    for (const std::string& Part : r.ErrParts)
        EXPECT_TRUE(Has(Result.Err, Part)) << "no \"" << Part << "\" in: " << Result.Err;
    if (r.Code != 0) {
        EXPECT_EQ(Result.Err.find('\n'), Result.Err.size() - 1) << "one line: " << Result.Err;
        EXPECT_TRUE(Result.Out.empty()) << Result.Out;
    }
}

// The full moon of 2026-12-24, 01:28 UT (the program's own instant; the almanacs give
// 01:28 UT too), in the zone TZ names where no --tz is given.
TEST(CliTime, TzNamesTheZoneWhereNoOptionDoes)
{
    const std::string Moscow = "2026-12-24T04:28+03:00\tfull\t";
    const TRun Runs[] = {
        {"Europe/Moscow", {"events", "2026-12-24"}, 0, {Moscow}, {}},
        {":Europe/Moscow", {"events", "2026-12-24"}, 0, {Moscow}, {}},
        {"/usr/share/zoneinfo/Europe/Moscow", {"events", "2026-12-24"}, 0, {Moscow}, {}},
        {"MSK-3", {"events", "2026-12-24"}, 0, {Moscow}, {}},  // a POSIX rule
        {"America/New_York", {"events", "2026-12-23"}, 0, {"2026-12-23T20:28-05:00\tfull\t"}, {}},
        {"Europe/Moscow", {"events", "2026-12-24", "--tz", "UTC"}, 0, {"2026-12-24T01:28Z\tfull\t"}, {}},
        {"Europe/Moscow", {"day", "2026-12-24"}, 0,
         {"date:         2026-12-24 (Europe/Moscow)\n", "event:        2026-12-24T04:28+03:00 Полнолуние"}, {}},
        {"Europe/Moscow", {"ics", "2026-12-24", "-o", "-"}, 0, {"SUMMARY:Полнолуние (суперлуние) 04:28"}, {}},
        // A TZ that names nothing: one line, where the zone is needed only.
        {"Mars/Olympus", {"events", "2026-12-24"}, 2, {}, {"unknown time zone in TZ='Mars/Olympus'", "--tz"}},
        {"Mars/Olympus", {"day", "2026-12-24"}, 2, {}, {"TZ='Mars/Olympus'"}},
        {"Mars/Olympus", {"events", "2026-12-24", "--tz", "UTC"}, 0, {"2026-12-24T01:28Z\tfull\t"}, {}},
        {"Mars/Olympus", {"month", "2026-12"}, 0, {"2026-12-24\t"}, {}},
    };
    for (const TRun& r : Runs)
        Check(r);
}

TEST(CliTime, TodayIsTodayInTheZoneTzNames)
{
    // Pago Pago (-11:00) and Kiritimati (+14:00) are 25 hours apart: never the same date.
    const auto FirstLine = [](const char* Tz, std::vector<std::string> Args) {
        const TTzVariable Variable(Tz);
        const ProgramResult Result = Cli(Args);
        EXPECT_EQ(Result.ExitCode, 0) << Result.Err;
        return Result.Out.substr(0, Result.Out.find('\n'));
    };
    const std::string West = FirstLine("Pacific/Pago_Pago", {"day"});
    const std::string East = FirstLine("Pacific/Kiritimati", {"day"});
    EXPECT_TRUE(Has(West, "(Pacific/Pago_Pago)")) << West;
    EXPECT_TRUE(Has(East, "(Pacific/Kiritimati)")) << East;
    EXPECT_NE(West.substr(0, 24), East.substr(0, 24));
    EXPECT_EQ(West, FirstLine(nullptr, {"day", "--tz", "Pacific/Pago_Pago"}));
}

// The last quarter of 2016-07-26 at 22:59:42 UT (the program's own instant; the
// almanacs give 23:00 UT), 23:59:42 in London's summer time: 23:59 on the 26th in every
// text of it, never 00:00 of the 27th.
TEST(CliTime, AnInstantRoundedToTheMinuteStaysOnItsDay)
{
    const std::string Shown = "2016-07-26T23:59+01:00\tlast-quarter\t";
    const TRun Runs[] = {
        {nullptr, {"events", "2016-07-26", "--tz", "Europe/London"}, 0, {Shown}, {}},
        {nullptr, {"events", "2016-07-27", "--tz", "Europe/London"}, 0, {}, {}, {"last-quarter", "2016-07-27T00:00"}},
        {nullptr, {"events", "2016-07", "--tz", "Europe/London"}, 0, {Shown}, {}, {"2016-07-27T00:00"}},
        {nullptr, {"day", "2016-07-26", "--tz", "Europe/London"}, 0,
         {"event:        2016-07-26T23:59+01:00 Последняя четверть, ", "phase:        Последняя четверть\n"}, {}},
        {nullptr, {"day", "2016-07-27", "--tz", "Europe/London"}, 0, {}, {}, {"Последняя четверть"}},
        {nullptr, {"ics", "2016-07-26", "-o", "-", "--tz", "Europe/London"}, 0,
         {"DTSTART;VALUE=DATE:20160726", "SUMMARY:Последняя четверть 23:59"}, {}},
        {nullptr, {"events", "2016-07-26", "--tz", "UTC"}, 0, {"2016-07-26T23:00Z\tlast-quarter\t"}, {}},
    };
    for (const TRun& r : Runs)
        Check(r);
}

// New York left daylight-saving time at 2027-11-07 06:00 UT: the events of the day
// before are at -04:00, those a week later at -05:00 (the program's own instants).
TEST(CliTime, EventsBesideAChangeOfDaylightSavingTime)
{
    const TRun Runs[] = {
        {nullptr, {"events", "2027-11-06", "--tz", "America/New_York"}, 0,
         {"2027-11-06T04:00-04:00\tfirst-quarter\tПервая четверть\t404169\n"
          "2027-11-06T07:40-04:00\tapogee\tАпогей\t404184\n"}, {}},
        {nullptr, {"events", "2027-11-13", "--tz", "America/New_York"}, 0, {"2027-11-13T22:26-05:00\tfull\t"}, {}},
        {nullptr, {"events", "2027-03-08", "--tz", "America/New_York"}, 0, {"2027-03-08T04:30-05:00\tnew\t"}, {}},
        {nullptr, {"events", "2027-03-15", "--tz", "America/New_York"}, 0, {"2027-03-15T12:25-04:00\tfirst-quarter\t"}, {}},
        {nullptr, {"ics", "2027-11-06", "-o", "-", "--tz", "America/New_York"}, 0,
         {"SUMMARY:Первая четверть 04:00"}, {}},
    };
    for (const TRun& r : Runs)
        Check(r);
}

// The ends of the years 0001..9999 in the zones farthest from UT, and the days a zone
// skipped. Delta T is 2.4 days at the end of 9999: the civil days there are TT days of
// the year 10000, computed all the same (the program's own instants).
TEST(CliTime, TheEndsOfTheRangeAndTheDaysAZoneSkipped)
{
    const TRun Runs[] = {
        {nullptr, {"events", "9999-12-29", "9999-12-31", "--tz", "UTC"}, 0,
         {"9999-12-29T11:18Z\tnew\t", "9999-12-30T09:58Z\tapogee\t"}, {}},
        {nullptr, {"events", "9999-12-30", "--tz", "UTC"}, 0, {"9999-12-30T09:58Z\tapogee\t"}, {}},
        {nullptr, {"day", "9999-12-30", "--tz", "UTC"}, 0, {"phase:        Растущий серп", "event:        9999-12-30T09:58Z"}, {}},
        {nullptr, {"day", "9999-12-31", "--tz", "Etc/GMT+12"}, 0, {"date:         9999-12-31 (Etc/GMT+12)"}, {}},
        {nullptr, {"day", "0001-01-01", "--tz", "Etc/GMT-14"}, 0, {"date:         0001-01-01 (Etc/GMT-14)"}, {}},
        // Instants given with an offset lie in the years 0001..9999 in UT too.
        {nullptr, {"age", "0001-01-01T00:00+18:00"}, 2, {}, {"'0001-01-01T00:00+18:00'", "before"}},
        {nullptr, {"age", "0001-01-01T17:59+18:00"}, 2, {}, {"before"}},
        {nullptr, {"age", "0001-01-01T18:00+18:00"}, 0, {"\tUT\n"}, {}},
        {nullptr, {"age", "9999-12-31T23:59:59Z"}, 0, {"\tUT\n"}, {}},
        {nullptr, {"age", "9999-12-31T23:59-01:00"}, 2, {}, {"after"}},
        // Samoa went from 2011-12-29 to 2011-12-31: the 30th is no day there.
        {nullptr, {"day", "2011-12-30", "--tz", "Pacific/Apia"}, 2, {}, {"no such day 2011-12-30 in Pacific/Apia"}},
        {nullptr, {"events", "2011-12-30", "--tz", "Pacific/Apia"}, 2, {}, {"no such day 2011-12-30"}},
        {nullptr, {"events", "2011-12-30", "2012-01", "--tz", "Pacific/Apia"}, 2, {}, {"no such day 2011-12-30"}},
        {nullptr, {"ics", "2011-12-30", "-o", "-", "--tz", "Pacific/Apia"}, 2, {}, {"no such day 2011-12-30"}},
        {nullptr, {"day", "2011-12-29", "--tz", "Pacific/Apia"}, 0, {"date:         2011-12-29"}, {}},
        {nullptr, {"day", "2011-12-31", "--tz", "Pacific/Apia"}, 0, {"date:         2011-12-31"}, {}},
        {nullptr, {"day", "2011-12-30", "--tz", "UTC"}, 0, {"date:         2011-12-30"}, {}},
        // A month or a year that holds a skipped day is taken as the days it has:
        // Manila skipped 1844-12-31, the last day of its year.
        {nullptr, {"events", "2011-12", "--tz", "Pacific/Apia"}, 0, {"2011-12-24T08:06-10:00\tnew\t"}, {}},
        {nullptr, {"events", "1844", "--tz", "Asia/Manila"}, 0, {"1844-12-24T03:33-15:56:08\tfull\t"}, {}},
    };
    for (const TRun& r : Runs)
        Check(r);
}

// A local time the zone never showed is refused, naming the times it skipped: Samoa's
// 2011-12-30 (from -10:00 to +14:00 at its midnight) and New York's 02:00..03:00 of its
// change to summer time; the minutes beside a gap are taken. An instant with Z or an
// offset is taken as it is. A local time shown twice (New York's 01:00..02:00 of
// 2026-11-01) is its first instant, in summer time, unless an offset names the other.
// Before the first new moon of the year 0001 the lunar day began before the range.
TEST(CliTime, ALocalTimeTheZoneSkippedIsRefused)
{
    const TRun Runs[] = {
        {nullptr, {"now", "2011-12-30T12:00", "--tz", "Pacific/Apia"}, 2, {},
         {"no such time '2011-12-30T12:00' in Pacific/Apia", "skipped 2011-12-30T00:00 up to 2011-12-31T00:00",
          "(-10:00 to +14:00)"}},
        {nullptr, {"now", "2026-03-08T02:30", "--tz", "America/New_York"}, 2, {},
         {"no such time '2026-03-08T02:30' in America/New_York", "skipped 2026-03-08T02:00 up to 2026-03-08T03:00"}},
        {nullptr, {"now", "2026-03-08T02:00:00", "--tz", "America/New_York"}, 2, {}, {"no such time"}},
        {nullptr, {"now", "2026-03-08T01:59", "--tz", "America/New_York", "--format", "tsv"}, 0, {"2026-03-08T01:59-05:00\t"}, {}},
        {nullptr, {"now", "2026-03-08T03:00", "--tz", "America/New_York", "--format", "tsv"}, 0, {"2026-03-08T03:00-04:00\t"}, {}},
        {nullptr, {"now", "2011-12-29T23:59", "--tz", "Pacific/Apia", "--format", "tsv"}, 0, {"2011-12-29T23:59-10:00\t"}, {}},
        {nullptr, {"now", "2011-12-31T00:01", "--tz", "Pacific/Apia", "--format", "tsv"}, 0, {"2011-12-31T00:01+14:00\t"}, {}},
        {nullptr, {"now", "2011-12-30T12:00Z", "--tz", "Pacific/Apia", "--format", "tsv"}, 0, {"2011-12-31T02:00+14:00\t"}, {}},
        {nullptr, {"now", "2011-12-30T12:00+03:00", "--tz", "Pacific/Apia", "--format", "tsv"}, 0, {"2011-12-29T23:00-10:00\t"}, {}},
        {nullptr, {"now", "2026-11-01T01:30", "--tz", "America/New_York", "--format", "tsv"}, 0, {"2026-11-01T01:30-04:00\t"}, {}},
        {nullptr, {"now", "2026-11-01T01:30-05:00", "--tz", "America/New_York", "--format", "tsv"}, 0, {"2026-11-01T01:30-05:00\t"}, {}},
        {nullptr, {"now", "0001-01-05T12:00", "--tz", "UTC", "--place", "55.75,37.62", "--format", "tsv"}, 0, {"\t\tbefore-0001-01-01\t"},
         {}, {"0000-"}},
        {nullptr, {"now", "0001-01-05T12:00", "--tz", "UTC", "--place", "55.75,37.62", "--format", "json"}, 0,
         {"\"lunar_day\": null, \"lunar_day_begin\": \"before-0001-01-01\""}, {}, {"0000-"}},
        {nullptr, {"day", "0001-01-05", "--tz", "UTC", "--place", "55.75,37.62", "--format", "json"}, 0,
         {"{\"number\": null, \"begin\": \"before-0001-01-01\""}, {}, {"0000-"}},
    };
    for (const TRun& r : Runs)
        Check(r);
}

TEST(CliTime, TheHelpSaysWhatTzTakes)
{
    const std::string Civil = "--tz ZONE   an IANA time zone (Europe/Moscow), a place's name for its zone\n"
                              "            (Новосибирск), or UTC;";
    for (const char* Command : {"day", "ics"}) {
        SCOPED_TRACE(Command);
        const ProgramResult Help = Cli({Command, "--help"});
        EXPECT_TRUE(Has(Help.Out, Civil)) << Help.Out;
        EXPECT_FALSE(Has(Help.Out, "or TT")) << Help.Out;
        EXPECT_TRUE(Has(Help.Out, "TZ, else /etc/localtime")) << Help.Out;
        EXPECT_EQ(Cli({Command, "2026-12-24", "--tz", "TT", "-o", "-"}).ExitCode, 2);
    }
    const ProgramResult Events = Cli({"events", "--help"});
    EXPECT_TRUE(Has(Events.Out, "UTC, or TT (dynamical time")) << Events.Out;
}

TEST(CliTime, AnErrorQuotesTheWholeArgument)
{
    const TRun Runs[] = {
        {nullptr, {"age", "2026-12-24T12:00Z+03:00"}, 2, {}, {"bad instant '2026-12-24T12:00Z+03:00':"}},
        {nullptr, {"age", "2026-12-24T1x:00+03:00"}, 2, {}, {"bad instant '2026-12-24T1x:00+03:00':"}},
        {nullptr, {"age", "2026-12-34T12:00+03:00"}, 2, {}, {"bad instant '2026-12-34T12:00+03:00':"}},
        {nullptr, {"age", "2026-12-24T25:00+03:00"}, 2, {}, {"bad instant '2026-12-24T25:00+03:00':"}},
        {nullptr, {"age", "2026-12-24T12:00+3:00"}, 2, {}, {"bad instant '2026-12-24T12:00+3:00':"}},
    };
    for (const TRun& r : Runs)
        Check(r);
}

// The text of instants, by the scale's own functions: offsets of every shape, the
// civil date of an instant in its zone, and the aliases of UTC.
TEST(TimeScaleText, OffsetsAndDatesAsTheyAreWritten)
{
    struct Case {
        const char* Zone;
        rtl::TDateTime Universal;
        const char* Instant;
        const char* TimeOfDay;
        cli::CalendarDate Date;
    };
    const Case Cases[] = {
        {"UTC", Ut(2027, 1, 7, 8, 8, 10), "2027-01-07T08:08Z", "08:08", {2027, 1, 7}},
        {"UT", Ut(2027, 1, 7, 8, 8, 10), "2027-01-07T08:08Z", "08:08", {2027, 1, 7}},
        {"Z", Ut(2027, 1, 7, 8, 8, 10), "2027-01-07T08:08Z", "08:08", {2027, 1, 7}},
        {"Europe/London", Ut(2027, 1, 7, 8, 8, 10), "2027-01-07T08:08+00:00", "08:08", {2027, 1, 7}},
        {"Atlantic/Azores", Ut(2027, 1, 7, 8, 8, 10), "2027-01-07T07:08-01:00", "07:08", {2027, 1, 7}},
        {"Asia/Kolkata", Ut(2026, 12, 1, 6, 9, 20), "2026-12-01T11:39+05:30", "11:39", {2026, 12, 1}},
        {"America/St_Johns", Ut(2027, 1, 7, 8, 8, 10), "2027-01-07T04:38-03:30", "04:38", {2027, 1, 7}},
        {"Asia/Kathmandu", Ut(2027, 1, 7, 8, 8, 10), "2027-01-07T13:53+05:45", "13:53", {2027, 1, 7}},
        // Tokyo is already on the next day: an all-day entry of the 31st.
        {"Asia/Tokyo", Ut(2026, 12, 30, 19, 0, 0), "2026-12-31T04:00+09:00", "04:00", {2026, 12, 31}},
        {"America/New_York", Ut(2026, 12, 31, 3, 0, 0), "2026-12-30T22:00-05:00", "22:00", {2026, 12, 30}},
        // Moscow's local mean time of 1900, +2:30:17.
        {"Europe/Moscow", Ut(1900, 6, 5, 7, 0, 0), "1900-06-05T09:30+02:30:17", "09:30", {1900, 6, 5}},
        // The last half-minute of a day stays on it.
        {"Europe/London", Ut(2016, 7, 26, 22, 59, 42), "2016-07-26T23:59+01:00", "23:59", {2016, 7, 26}},
        {"UTC", Ut(2016, 7, 26, 23, 59, 42), "2016-07-26T23:59Z", "23:59", {2016, 7, 26}},
        {"UTC", Ut(2016, 7, 26, 23, 59, 29), "2016-07-26T23:59Z", "23:59", {2016, 7, 26}},
        {"UTC", Ut(2016, 7, 27, 0, 0, 29), "2016-07-27T00:00Z", "00:00", {2016, 7, 27}},
        {"UTC", Ut(2016, 7, 26, 23, 58, 31), "2016-07-26T23:59Z", "23:59", {2016, 7, 26}},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(std::string(c.Zone) + " " + c.Instant);
        const cli::TTimeScale Scale = cli::TTimeScale::FromOption(std::string(c.Zone));
        const rtl::TDateTime Dynamical = timescale::UniversalToDynamical(c.Universal);
        EXPECT_EQ(Scale.FormatInstant(Dynamical), c.Instant);
        EXPECT_EQ(Scale.FormatTimeOfDay(Dynamical), c.TimeOfDay);
        const cli::CalendarDate Date = Scale.LocalDate(Dynamical);
        EXPECT_EQ(cli::DateText(Date), cli::DateText(c.Date));
    }
    EXPECT_EQ(cli::TTimeScale::FromOption(std::string("UT")).Name(), "UTC");
    EXPECT_EQ(cli::TTimeScale::FromOption(std::string("UT")).Scale(), cli::TTimeScale::Kind::Universal);
    EXPECT_THROW(cli::TTimeScale::FromOption(std::string("TT"), false), cli::UsageError);
    EXPECT_THROW(cli::TTimeScale::FromOption(std::string("Mars/Olympus")), cli::UsageError);

    // TT to the tenth of a second, kept on its day the same way.
    const cli::TTimeScale Tt = cli::TTimeScale::FromOption(std::string("TT"));
    const rtl::TDateTime LastTenth = rtl::EncodeDate(2026, 12, 24) + (86400 - 0.03) / 86400.0;
    EXPECT_EQ(Tt.FormatInstant(LastTenth), "2026-12-24T23:59:59.9 TT");
    EXPECT_EQ(cli::DateText(Tt.LocalDate(LastTenth)), "2026-12-24");
    EXPECT_EQ(Tt.FormatInstant(rtl::EncodeDate(2026, 12, 24) + 0.5), "2026-12-24T12:00:00.0 TT");
}

// The one rule of every front end: to the nearest step, but never onto the next day.
TEST(RoundWithinDay, TheNearestStepOfTheSameDay)
{
    struct Case {
        long double Days;
        std::int64_t Steps, Day, Step;
    };
    const Case Cases[] = {
        {46000.5L, 1440, 46000, 720},
        {46000.0L, 1440, 46000, 0},
        {46000.0L + 29.0L / 86400, 1440, 46000, 0},
        {46000.0L + 31.0L / 86400, 1440, 46000, 1},
        {46000.0L + (86400 - 31.0L) / 86400, 1440, 46000, 1439},
        {46000.0L + (86400 - 18.0L) / 86400, 1440, 46000, 1439},  // 23:59:42
        {46000.0L + (86400 - 0.001L) / 86400, 1440, 46000, 1439},
        {46000.0L + (86400 - 0.03L) / 86400, 864000, 46000, 863999},
        {-0.25L, 1440, -1, 1080},  // before TDateTime 0: the day below
        {-0.0001L / 86400, 1440, -1, 1439},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(static_cast<double>(c.Days));
        const timescale::TDayStep Got = timescale::RoundWithinDay(c.Days, c.Steps);
        EXPECT_EQ(Got.Day, c.Day);
        EXPECT_EQ(Got.Step, c.Step);
    }
}

}  // namespace
