// lunacal-cli place as a user runs it: the default place, coordinates, a search by name
// (skipped where libgeonames0 is not installed), and bad places.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

ProgramResult Cli(const std::vector<std::string>& Args)
{
    return RunProgram(LUNACAL_CLI, Args);
}

std::size_t Count(const std::string& Text, char c)
{
    return static_cast<std::size_t>(std::count(Text.begin(), Text.end(), c));
}

// A search's result, or a skip where the search library is missing (exit code 1 and a
// line naming the package).
#define SEARCH_OR_SKIP(Result)                                                                        \
    if (Result.ExitCode == 1 && Result.Err.find("libgeonames0") != std::string::npos)                 \
        GTEST_SKIP() << Result.Err;

}  // namespace

TEST(CliPlace, AloneItPrintsTheDefaultPlaceAndWhereItCameFrom)
{
    const ProgramResult Result = Cli({"place"});
    ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
    EXPECT_EQ(Result.Err, "");
    EXPECT_EQ(Count(Result.Out, '\n'), 1u) << Result.Out;
    EXPECT_EQ(Count(Result.Out, '\t'), 6u) << Result.Out;  // seven fields
    EXPECT_NE(Result.Out.find("\tthe system's zone; "), std::string::npos) << Result.Out;
    EXPECT_NE(Result.Out.find("zone1970.tab"), std::string::npos) << Result.Out;
}

TEST(CliPlace, CoordinatesInEachFormat)
{
    const ProgramResult Tsv = Cli({"place", "-33.8679,151.2073"});
    ASSERT_EQ(Tsv.ExitCode, 0) << Tsv.Err;
    EXPECT_EQ(Tsv.Out, "-33.8679, 151.2073\t\t\t-33.8679\t151.2073\t\tcoordinates\n");
    const ProgramResult Dms = Cli({"place", "55°45′21″N 37°37′04″E"});
    ASSERT_EQ(Dms.ExitCode, 0) << Dms.Err;
    EXPECT_EQ(Dms.Out, "55.7558, 37.6178\t\t\t55.7558\t37.6178\t\tcoordinates\n");
    const ProgramResult Json = Cli({"place", "55.7558,37.6173,150", "--format", "json"});
    ASSERT_EQ(Json.ExitCode, 0) << Json.Err;
    EXPECT_EQ(Json.Out,
              "[\n  {\"name\": \"55.7558, 37.6173\", \"region\": \"\", \"country\": \"\", \"latitude\": 55.755800, "
              "\"longitude\": 37.617300, \"zone\": null, \"source\": \"coordinates\", \"country_code\": null, "
              "\"height_m\": 150.0, \"population\": null}\n]\n");
    const ProgramResult Csv = Cli({"place", "--format=csv", "-0.5,-0.25"});
    ASSERT_EQ(Csv.ExitCode, 0) << Csv.Err;
    EXPECT_EQ(Csv.Out,
              "name,region,country,latitude,longitude,zone,source,country_code,height_m,population\r\n"
              "\"-0.5000, -0.2500\",,,-0.500000,-0.250000,,coordinates,,0.0,\r\n");
}

TEST(CliPlace, ANameGivesItsMatchesBestFirst)
{
    // GeoNames' Moscow, through Debian's libgeonames 0.3.0: the program's output kept to
    // catch a change.
    const ProgramResult Russian = Cli({"place", "Москва"});
    SEARCH_OR_SKIP(Russian);
    ASSERT_EQ(Russian.ExitCode, 0) << Russian.Err;
    EXPECT_EQ(Russian.Err, "");
    EXPECT_EQ(Russian.Out.rfind("Москва\tМосква\tРоссия\t55.7522\t37.6156\tEurope/Moscow\tGeoNames", 0), 0u)
        << Russian.Out;
    EXPECT_GE(Count(Russian.Out, '\n'), 2u);  // and Moscow, Idaho
    EXPECT_EQ(Cli({"place", "Moscow"}).Out, Russian.Out);
    const ProgramResult Novosibirsk = Cli({"place", "Novosibirsk", "--format", "json"});
    ASSERT_EQ(Novosibirsk.ExitCode, 0) << Novosibirsk.Err;
    EXPECT_NE(Novosibirsk.Out.find("{\"name\": \"Новосибирск\", \"region\": \"Новосибирская область\", "
                                   "\"country\": \"Россия\", \"latitude\": 55.041500, \"longitude\": 82.934600, "
                                   "\"zone\": \"Asia/Novosibirsk\""),
              std::string::npos)
        << Novosibirsk.Out;
    const ProgramResult Nothing = Cli({"place", "Xyzzyqwv"});
    EXPECT_EQ(Nothing.ExitCode, 2);
    EXPECT_EQ(Nothing.Out, "");
    EXPECT_EQ(Nothing.Err, "lunacal-cli: bad place 'Xyzzyqwv': no place of that name\n");
}

// A height that rounds to zero from below is 0.0, never -0.0.
TEST(CliPlace, AHeightBelowZeroThatRoundsToZeroIsZero)
{
    for (const char* Height : {"-0.04", "-0.0", "-0"}) {
        SCOPED_TRACE(Height);
        const std::string Place = std::string("55,37,") + Height;
        const ProgramResult Json = Cli({"place", Place, "--format", "json"});
        EXPECT_NE(Json.Out.find("\"height_m\": 0.0,"), std::string::npos) << Json.Out;
        const ProgramResult Csv = Cli({"place", Place, "--format", "csv"});
        EXPECT_NE(Csv.Out.find(",coordinates,,0.0,"), std::string::npos) << Csv.Out;
    }
}

TEST(CliPlace, BadPlacesGetOneLineNamingThemAndExitCode2)
{
    struct Case {
        std::vector<std::string> Args;
        const char* Named;
    };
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
        SCOPED_TRACE(c.Args.back());
        const ProgramResult Result = Cli(c.Args);
        EXPECT_EQ(Result.ExitCode, 2) << Result.Err;
        EXPECT_EQ(Result.Out, "");
        EXPECT_EQ(Count(Result.Err, '\n'), 1u) << Result.Err;
        EXPECT_NE(Result.Err.find(c.Named), std::string::npos) << Result.Err;
    }
}

TEST(CliPlace, HelpNamesTheFormsAndTheData)
{
    const ProgramResult Help = Cli({"place", "--help"});
    ASSERT_EQ(Help.ExitCode, 0);
    EXPECT_NE(Help.Out.find("Usage: lunacal-cli place [QUERY]"), std::string::npos) << Help.Out;
    EXPECT_NE(Help.Out.find("GeoNames"), std::string::npos) << Help.Out;
    EXPECT_NE(Help.Out.find("zone1970.tab"), std::string::npos) << Help.Out;
    EXPECT_NE(Cli({"--help"}).Out.find("\n  place [QUERY]"), std::string::npos);
}
