// lunacal-cli place as a user runs it: the default place, coordinates, a search by name,
// and bad places.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

// Runs the built program with Args and returns its exit code, standard output and standard error,
// so each test sees only what a user running it would see.
ProgramResult Cli(const std::vector<std::string>& Args)
{
    return RunProgram(LUNACAL_CLI, Args);
}

// Counts the bytes equal to c. With '\n' this gives the number of lines, and with '\t' the number
// of field separators.
std::size_t Count(const std::string& Text, char c)
{
    return static_cast<std::size_t>(std::count(Text.begin(), Text.end(), c));
}


}  // namespace

TEST(CliPlace, AloneItPrintsTheDefaultPlaceAndWhereItCameFrom)
{
    const ProgramResult Result = Cli({"place"});
    ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
    EXPECT_EQ(Result.Err, "");
    // Exactly one line with six tabs is one row of seven fields, the same shape as the coordinate
    // rows below: name, region, country, latitude, longitude, zone, source.
    EXPECT_EQ(Count(Result.Out, '\n'), 1u) << Result.Out;
    EXPECT_EQ(Count(Result.Out, '\t'), 6u) << Result.Out;  // seven fields
    // The last field names where the default came from: the system's zone, together with
    // zone1970.tab.
    EXPECT_NE(Result.Out.find("\tthe system's zone; "), std::string::npos) << Result.Out;
    EXPECT_NE(Result.Out.find("zone1970.tab"), std::string::npos) << Result.Out;
}

TEST(CliPlace, CoordinatesInEachFormat)
{
    // Decimal coordinates become the name, rounded to four decimals, followed by the latitude and
    // longitude again. Region, country and zone stay empty, and the source is "coordinates".
    const ProgramResult Tsv = Cli({"place", "-33.8679,151.2073"});
    ASSERT_EQ(Tsv.ExitCode, 0) << Tsv.Err;
    EXPECT_EQ(Tsv.Out, "-33.8679, 151.2073\t\t\t-33.8679\t151.2073\t\tcoordinates\n");
    // Degrees, minutes and seconds are converted to decimals. For example, 55°45′21″ is 55 + 45/60
    // + 21/3600 = 55.75583, printed as 55.7558, and 37°37′04″ is 37.61778, printed as 37.6178.
    const ProgramResult Dms = Cli({"place", "55°45′21″N 37°37′04″E"});
    ASSERT_EQ(Dms.ExitCode, 0) << Dms.Err;
    EXPECT_EQ(Dms.Out, "55.7558, 37.6178\t\t\t55.7558\t37.6178\t\tcoordinates\n");
    // A third number is the height in metres, printed as 150.0. In JSON the name keeps four
    // decimals, latitude and longitude get six, and the zone, country code and population that
    // coordinates lack are null.
    const ProgramResult Json = Cli({"place", "55.7558,37.6173,150", "--format", "json"});
    ASSERT_EQ(Json.ExitCode, 0) << Json.Err;
    EXPECT_EQ(Json.Out,
              "[\n  {\"name\": \"55.7558, 37.6173\", \"region\": \"\", \"country\": \"\", \"latitude\": 55.755800, "
              "\"longitude\": 37.617300, \"zone\": null, \"source\": \"coordinates\", \"country_code\": null, "
              "\"height_m\": 150.0, \"population\": null}\n]\n");
    // The format may be joined with "=" and may come before the query. CSV lines end in CRLF, the
    // name is quoted because it holds a comma, and a height not given prints as 0.0 rather than
    // staying empty.
    const ProgramResult Csv = Cli({"place", "--format=csv", "-0.5,-0.25"});
    ASSERT_EQ(Csv.ExitCode, 0) << Csv.Err;
    EXPECT_EQ(Csv.Out,
              "name,region,country,latitude,longitude,zone,source,country_code,height_m,population\r\n"
              "\"-0.5000, -0.2500\",,,-0.500000,-0.250000,,coordinates,,0.0,\r\n");
}

TEST(CliPlace, ANameGivesItsMatchesBestFirst)
{
    // GeoNames' Moscow at the location tzdata gives its zone (the default place's): the
    // program's output kept to catch a change.
    const ProgramResult Russian = Cli({"place", "Москва"});
    // The first line must match exactly; rfind with position 0 only matches at the start, so this
    // is a starts-with test.
    ASSERT_EQ(Russian.ExitCode, 0) << Russian.Err;
    EXPECT_EQ(Russian.Err, "");
    EXPECT_EQ(Russian.Out.rfind("Москва\tМосква\tРоссия\t55.7558\t37.6178\tEurope/Moscow\tGeoNames (cities1000), "
                                "population 10381222; the location tzdata gives Europe/Moscow\n",
                                0),
              0u)
        << Russian.Out;
    // Moscow, Idaho is a second match, so the output has at least two lines.
    EXPECT_GE(Count(Russian.Out, '\n'), 2u);  // and Moscow, Idaho
    const std::string English = Cli({"place", "Moscow"}).Out;
    // The English name must give the same best match, compared on the first line only.
    EXPECT_EQ(English.substr(0, English.find('\n')), Russian.Out.substr(0, Russian.Out.find('\n')));
    const ProgramResult Novosibirsk = Cli({"place", "Novosibirsk", "--format", "json"});
    ASSERT_EQ(Novosibirsk.ExitCode, 0) << Novosibirsk.Err;
    // Novosibirsk is found by its Latin name, but the names it prints are the Russian ones,
    // together with six-decimal coordinates and its zone.
    EXPECT_NE(Novosibirsk.Out.find("{\"name\": \"Новосибирск\", \"region\": \"Новосибирская область\", "
                                   "\"country\": \"Россия\", \"latitude\": 55.033333, \"longitude\": 82.916667, "
                                   "\"zone\": \"Asia/Novosibirsk\""),
              std::string::npos)
        << Novosibirsk.Out;
    // A name with no match fails with exit code 2 and prints nothing on standard output. The
    // message points the user to the coordinate form.
    const ProgramResult Nothing = Cli({"place", "Xyzzyqwv"});
    EXPECT_EQ(Nothing.ExitCode, 2);
    EXPECT_EQ(Nothing.Out, "");
    EXPECT_EQ(Nothing.Err, "lunacal-cli: bad place 'Xyzzyqwv': no place of that name (coordinates work too: LAT,LON, "
                           "e.g. 55.7558,37.6173)\n");
}

// A height that rounds to zero from below is 0.0, never -0.0.
TEST(CliPlace, AHeightBelowZeroThatRoundsToZeroIsZero)
{
    // Each height is negative or negative zero, and each would print as -0.0 at one decimal if the
    // sign were kept.
    for (const char* Height : {"-0.04", "-0.0", "-0"}) {
        SCOPED_TRACE(Height);
        // Builds the query "55,37," followed by the height, for example "55,37,-0.04".
        const std::string Place = std::string("55,37,") + Height;
        const ProgramResult Json = Cli({"place", Place, "--format", "json"});
        EXPECT_NE(Json.Out.find("\"height_m\": 0.0,"), std::string::npos) << Json.Out;
        const ProgramResult Csv = Cli({"place", Place, "--format", "csv"});
        // In CSV the height follows the empty country code, so the text ",coordinates,,0.0," pins
        // down the field.
        EXPECT_NE(Csv.Out.find(",coordinates,,0.0,"), std::string::npos) << Csv.Out;
    }
}

TEST(CliPlace, BadPlacesGetOneLineNamingThemAndExitCode2)
{
    struct Case {
        std::vector<std::string> Args;
        const char* Named;
    };
    // Each case holds the arguments and the text the single error line must contain, often the
    // argument as typed, quoted with the same rules QuoteArgument follows.
    const Case Cases[] = {
        {{"place", "95,37"}, "bad place '95,37': the latitude 95 is outside -90..90"},
        {{"place", "55,-190"}, "the longitude -190 is outside -180..180"},
        {{"place", "55,37,9500"}, "the height 9500 m is outside -500..9000 m"},
        {{"place", "55,37,-600"}, "the height -600 m is outside"},
        {{"place", "-95,37"}, "the latitude -95 is outside"},
        // The value as typed, never rounded into the range; an exponent is the number's.
        {{"place", "90.00000000001,0"}, "the latitude 90.00000000001 is outside -90..90"},
        {{"place", "0,-180.0000001"}, "the longitude -180.0000001 is outside -180..180"},
        {{"place", "0,0,9000.000001"}, "the height 9000.000001 m is outside"},
        {{"place", "91 N, 37 E"}, "the latitude 91 N is outside"},
        {{"place", "1e308,0"}, "bad place '1e308,0': the latitude 1e308 is outside -90..90"},
        {{"place", "0,1E400"}, "the longitude 1E400 is outside -180..180"},
        {{"place", "55°65′N 37°E"}, "65 minutes"},
        {{"place", "55,37,"}, "nothing after the last comma"},
        {{"place", ""}, "bad place '': an empty place name"},
        {{"place", "  "}, "an empty place name"},
        {{"place", "Mos\x1b[2Jcow"}, "not UTF-8 text (or holds control characters)"},
        {{"place", "Моск\xc2\x85ва"}, "bad place $'Моск\\xc2\\x85ва': a place name that is not UTF-8 text"},  // U+0085
        {{"place", "Моск\x7fва"}, "bad place $'Моск\\x7fва': a place name that is not UTF-8 text"},  // DEL
        {{"place", "Moscow", "Idaho"}, "unexpected argument 'Idaho'"},
        {{"place", "55,37", "-33,151"}, "unexpected argument '-33,151'"},
        {{"place", "--format", "xml"}, "bad format 'xml'"},
        {{"place", "--tz", "UTC"}, "unknown option '--tz'"},
    };
    for (const Case& c : Cases) {
        // Tags each failure with the last argument, which is the one being tested.
        SCOPED_TRACE(c.Args.back());
        const ProgramResult Result = Cli(c.Args);
        EXPECT_EQ(Result.ExitCode, 2) << Result.Err;
        EXPECT_EQ(Result.Out, "");
        // The error must be one line, even when the argument itself holds control bytes.
        EXPECT_EQ(Count(Result.Err, '\n'), 1u) << Result.Err;
        EXPECT_NE(Result.Err.find(c.Named), std::string::npos) << Result.Err;
    }
}

TEST(CliPlace, HelpNamesTheFormsAndTheData)
{
    // Place help must show the usage line and name both data sources. The top-level help must list
    // the place subcommand.
    const ProgramResult Help = Cli({"place", "--help"});
    ASSERT_EQ(Help.ExitCode, 0);
    EXPECT_NE(Help.Out.find("Usage: lunacal-cli place [QUERY]"), std::string::npos) << Help.Out;
    EXPECT_NE(Help.Out.find("GeoNames"), std::string::npos) << Help.Out;
    EXPECT_NE(Help.Out.find("zone1970.tab"), std::string::npos) << Help.Out;
    EXPECT_NE(Cli({"--help"}).Out.find("\n  place [QUERY]"), std::string::npos);
}

// Never a silent guess, terminal or not: the one close candidate is taken and named on
// standard error; several are an error listing them, exit code 2, nothing on standard
// output; `place` lists the near names and says that no place bears the one asked for.
TEST(CliPlace, ANearMatchIsSaidAndSeveralAreAnError)
{
    // "Тиксы" is no place name. The single near name, Тикси, is used, and the choice is reported
    // on standard error with its region and country.
    const ProgramResult Taken = Cli({"riseset", "2026-12-01", "--place", "Тиксы"});
    ASSERT_EQ(Taken.ExitCode, 0) << Taken.Err;
    EXPECT_EQ(Taken.Err, "lunacal-cli: --place 'Тиксы': no place of that name; taking the one near it, Тикси (Якутия, "
                         "Россия)\n");
    // Using the near name must give exactly the output of the correctly spelled name.
    EXPECT_EQ(Taken.Out, Cli({"riseset", "2026-12-01", "--place", "Тикси"}).Out);
    // "Ростоф" has several near names. None is chosen: the program exits 2, and the message starts
    // by listing Ростов-на-Дону and Росток.
    const ProgramResult Several = Cli({"now", "--place", "Ростоф"});
    EXPECT_EQ(Several.ExitCode, 2);
    EXPECT_EQ(Several.Out, "");
    EXPECT_EQ(Several.Err.rfind("lunacal-cli: bad place 'Ростоф': no place of that name; did you mean Ростов-на-Дону "
                                "(Ростовская область, Россия); Росток ",
                                0),
              0u)
        << Several.Err;
    // The place subcommand does not fail here. It lists the near names on standard output, exits
    // 0, and says on standard error that no place has the name asked for.
    const ProgramResult Listed = Cli({"place", "Тиксы"});
    ASSERT_EQ(Listed.ExitCode, 0) << Listed.Err;
    EXPECT_EQ(Listed.Out.rfind("Тикси\tЯкутия\tРоссия\t", 0), 0u) << Listed.Out;
    EXPECT_EQ(Listed.Err, "lunacal-cli: place 'Тиксы': no place of that name; the places of names near it\n");
}

// --tz takes a place's name, as --place finds it, for its zone; a name that is neither is
// one line and exit code 2.
TEST(CliPlace, TheZoneOfAPlacesName)
{
    // For each command, a zone given by a place's name must give the same output as the IANA name
    // of that zone.
    for (const char* Command : {"riseset", "eclipses", "day", "now", "events"}) {
        SCOPED_TRACE(Command);
        std::vector<std::string> ByName = {Command, "2026-08-12", "--tz", "Новосибирск"};
        std::vector<std::string> ByZone = {Command, "2026-08-12", "--tz", "Asia/Novosibirsk"};
        // Only riseset, eclipses and day are given a place. events and now are run without one.
        if (std::string(Command) != "events" && std::string(Command) != "now") {
            ByName.insert(ByName.end(), {"--place", "55.75,37.62"});
            ByZone.insert(ByZone.end(), {"--place", "55.75,37.62"});
        }
        if (std::string(Command) == "now") {
            // now takes an instant rather than a date, so index 1 becomes a date and time for both
            // runs.
            ByName[1] = ByZone[1] = "2026-08-12T12:00";
        }
        const ProgramResult Name = Cli(ByName), Zone = Cli(ByZone);
        ASSERT_EQ(Name.ExitCode, 0) << Name.Err;
        EXPECT_EQ(Name.Out, Zone.Out);
    }
    // A name that is neither a zone nor a place fails with exit code 2 and a message naming both
    // forms.
    const ProgramResult Nothing = Cli({"riseset", "2026-08-12", "--tz", "Xyzzyqwv"});
    EXPECT_EQ(Nothing.ExitCode, 2);
    EXPECT_EQ(Nothing.Err.rfind("lunacal-cli: unknown time zone 'Xyzzyqwv' (an IANA name such as Europe/Moscow, UTC, or "
                                "a place's name): no place of that name",
                                0),
              0u)
        << Nothing.Err;
    // A misspelled IANA name also fails with exit code 2; it is not taken as a place.
    const ProgramResult Typo = Cli({"riseset", "2026-08-12", "--tz", "Europe/Moscw"});
    EXPECT_EQ(Typo.ExitCode, 2);
}

// The index is the program's constant data, read in place: a search by name runs in the
// address space where a command at coordinates runs (20 000 KB), building nothing.
TEST(CliPlace, ASearchByNameRunsWhereCoordinatesRun)
{
#if defined(__SANITIZE_ADDRESS__)
    // The limit would fail every run under AddressSanitizer, so the test is skipped there.
    GTEST_SKIP() << "AddressSanitizer reserves far more address space than any limit";
#else
    // Runs the program through sh with the address space limited by ulimit -v 20000 (kilobytes).
    // Here "$0" is LUNACAL_CLI and "$@" the arguments, and exec replaces the shell, so the limit
    // applies to the program itself.
    const auto Limited = [](std::vector<std::string> Args) {
        Args.insert(Args.begin(), {"-c", "ulimit -v 20000 && exec \"$0\" \"$@\"", LUNACAL_CLI});
        return RunProgram("/bin/sh", Args);
    };
    // The run with coordinates is the baseline: it must succeed under the limit.
    const ProgramResult Coordinates = Limited({"riseset", "2026-12-01", "--place", "55.7558,37.6178"});
    ASSERT_EQ(Coordinates.ExitCode, 0) << Coordinates.Err;
    // Each search by name, alone or through --place, must also succeed under the limit and print
    // what an unlimited run prints.
    for (const std::vector<std::string>& Args :
         {std::vector<std::string>{"place", "Москва"}, {"now", "2026-12-01T12:00", "--place", "Москва"},
          {"eclipses", "2026", "--place", "Мадрид"}, {"riseset", "2026-12-01", "--place", "Москва"}}) {
        SCOPED_TRACE(Args[0]);
        const ProgramResult Result = Limited(Args);
        EXPECT_EQ(Result.ExitCode, 0) << Result.Err;
        EXPECT_EQ(Result.Out, Cli(Args).Out);
    }
#endif
}
