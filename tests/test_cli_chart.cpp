// lunacal-cli chart as a user runs it: its JSON (the shape, and the samples and bands
// against `now` and `riseset --body sun`), its SVG and PNG pictures, and the errors,
// which leave the target as it was.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "run_program.h"
#include "temp_folder.h"

namespace {

ProgramResult Cli(const std::vector<std::string>& Args)
{
    return RunProgram(LUNACAL_CLI, Args);
}

QJsonDocument Json(const std::string& Text)
{
    // fromJson returns a null document on malformed text, and its object() is then empty, so a bad
    // output fails the key checks below instead of crashing.
    return QJsonDocument::fromJson(QByteArray::fromStdString(Text));
}

// toString gives an empty string for a missing or non-string value, so an absent field compares as
// "".
std::string Text(const QJsonValue& Value)
{
    return Value.toString().toStdString();
}

// The night after a winter day at Moscow and a summer day at Sydney: every sample's
// altitudes are those `now` prints for its instant (to its one decimal), and the bands'
// edges are the Sun's events `riseset --body sun` prints for the two days, to the second.
TEST(CliChart, TheDataAgreeWithNowAndRiseset)
{
    struct TCase {
        const char* Date;
        const char* Next;
        const char* Place;
        const char* Zone;
    };
    // Next is the day after Date, because the chart's night runs into it and riseset must cover
    // both days to find every edge.
    for (const TCase& Case : {TCase{"2026-12-10", "2026-12-11", "55.7558,37.6173", "Europe/Moscow"},
                              TCase{"2026-01-15", "2026-01-16", "-33.8688,151.2093", "Australia/Sydney"}}) {
        SCOPED_TRACE(Case.Date);
        const ProgramResult Chart =
            Cli({"chart", Case.Date, "--place", Case.Place, "--tz", Case.Zone, "--format", "json"});
        ASSERT_EQ(Chart.ExitCode, 0) << Chart.Err;
        const QJsonObject Object = Json(Chart.Out).object();
        for (const char* Key : {"date", "zone", "place", "from", "to", "samples", "bands", "marks", "dark_sky"})
            EXPECT_TRUE(Object.contains(QString::fromLatin1(Key))) << Key;
        EXPECT_EQ(Text(Object["date"]), Case.Date);
        EXPECT_EQ(Text(Object["zone"]), Case.Zone);
        const QJsonArray Samples = Object["samples"].toArray();
        // The first sample is at "from" and the last at "to", so the 145 samples are 144 intervals
        // with both ends included.
        ASSERT_EQ(Samples.size(), 145);
        EXPECT_EQ(Text(Samples.first().toObject()["instant"]), Text(Object["from"]));
        EXPECT_EQ(Text(Samples.last().toObject()["instant"]), Text(Object["to"]));
        // Only three samples are compared, since each one costs a run of `now`.
        for (const qsizetype i : {qsizetype{0}, qsizetype{40}, qsizetype{100}}) {
            const QJsonObject Sample = Samples[i].toObject();
            const ProgramResult Now =
                Cli({"now", Text(Sample["instant"]), "--place", Case.Place, "--tz", Case.Zone, "--format", "json"});
            ASSERT_EQ(Now.ExitCode, 0) << Now.Err;
            const QJsonObject Sky = Json(Now.Out).object();
            // `now` prints one decimal, so its rounding alone can be off by up to 0.05; 0.051
            // allows exactly that.
            EXPECT_NEAR(Sample["moon_altitude_deg"].toDouble(), Sky["moon_altitude_deg"].toDouble(), 0.051) << i;
            EXPECT_NEAR(Sample["sun_altitude_deg"].toDouble(), Sky["sun_altitude_deg"].toDouble(), 0.051) << i;
        }

        const ProgramResult Riseset = Cli({"riseset", Case.Date, Case.Next, "--place", Case.Place, "--tz", Case.Zone,
                                           "--body", "sun", "--format", "json"});
        ASSERT_EQ(Riseset.ExitCode, 0) << Riseset.Err;
        std::set<std::string> Events;
        for (const QJsonValue& Row : Json(Riseset.Out).array()) {
            const std::string Key = Text(Row.toObject()["key"]), Instant = Text(Row.toObject()["instant"]);
            // Only events strictly inside the chart's span can be band edges. Noon marks no change
            // of sky, and an empty instant is an event that does not happen on that day.
            if (!Instant.empty() && Key != "noon" && Instant > Text(Object["from"]) && Instant < Text(Object["to"]))
                Events.insert(Instant);
        }
        const QJsonArray Bands = Object["bands"].toArray();
        // Each inner edge splits one band into two, so n events inside the span make n + 1 bands.
        ASSERT_EQ(static_cast<std::size_t>(Bands.size()), Events.size() + 1);
        EXPECT_EQ(Text(Bands.first().toObject()["from"]), Text(Object["from"]));
        EXPECT_EQ(Text(Bands.last().toObject()["to"]), Text(Object["to"]));
        std::set<std::string> Edges;
        // Each band must begin where the one before it ends, so the bands leave no gap and do not
        // overlap; their inner edges are collected to compare with riseset's events.
        for (qsizetype i = 1; i < Bands.size(); ++i) {
            EXPECT_EQ(Text(Bands[i].toObject()["from"]), Text(Bands[i - 1].toObject()["to"]));
            Edges.insert(Text(Bands[i].toObject()["from"]));
        }
        EXPECT_EQ(Edges, Events);
        const std::set<std::string> Kinds = {"day", "civil-twilight", "nautical-twilight", "astronomical-twilight",
                                             "night"};
        for (const QJsonValue& Band : Bands)
            EXPECT_EQ(Kinds.count(Text(Band.toObject()["kind"])), 1u);
        const std::set<std::string> Keys = {"moonrise", "transit", "moonset", "sunrise", "sunset"};
        for (const QJsonValue& Mark : Object["marks"].toArray())
            EXPECT_EQ(Keys.count(Text(Mark.toObject()["key"])), 1u);
    }
}

// The pictures: an SVG with the events in its description, and a PNG of the chart's
// size; a polar night is one band.
TEST(CliChart, WritesSvgAndPng)
{
    TTempFolder Folder("lunacal-chart");
    const std::string Svg = Folder.Path.string() + "/night.svg", Png = Folder.Path.string() + "/night.png";
    // The picture's kind follows the extension given to -o; no --format is given for SVG or PNG.
    ASSERT_EQ(Cli({"chart", "2026-12-10", "--place", "55.7558,37.6173", "--tz", "Europe/Moscow", "-o", Svg}).ExitCode, 0);
    const std::string Vector = ReadWholeFile(Svg);
    // rfind at position 0 returns 0 only when the file begins with the XML declaration.
    EXPECT_EQ(Vector.rfind("<?xml", 0), 0u);
    EXPECT_NE(Vector.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
    EXPECT_NE(Vector.find("восход Луны 11:15"), std::string::npos);
    EXPECT_NE(Vector.find("stroke-dasharray"), std::string::npos);
    EXPECT_NE(Vector.find("</svg>\n"), std::string::npos);
    const ProgramResult Image =
        Cli({"chart", "2026-12-10", "--place", "55.7558,37.6173", "--tz", "Europe/Moscow", "-o", Png});
    ASSERT_EQ(Image.ExitCode, 0) << Image.Err;
    // QImage reads the PNG back; the picture is 760 by 330 pixels.
    EXPECT_EQ(QImage(QString::fromStdString(Png)).size(), QSize(760, 330));

    // At latitude 85° near the December solstice the Sun's noon altitude is about 90 − 85 − 23.4 =
    // −18.4°, below the −18° of astronomical twilight, so the whole span is one night band.
    const ProgramResult Polar = Cli({"chart", "2026-12-20", "--place", "85,20", "--tz", "UTC", "--format", "json"});
    ASSERT_EQ(Polar.ExitCode, 0) << Polar.Err;
    const QJsonArray Bands = Json(Polar.Out).object()["bands"].toArray();
    ASSERT_EQ(Bands.size(), 1);
    EXPECT_EQ(Text(Bands[0].toObject()["kind"]), "night");
}

// Bad usage is exit code 2, a failed write 1, each with one line; an existing file is
// left as it was.
TEST(CliChart, ErrorsLeaveTheFileAsItWas)
{
    TTempFolder Folder("lunacal-chart");
    const std::string Kept = Folder.Path.string() + "/kept.png";
    // The file holds known contents before any failing run, so the check after the loop can show
    // that none of the runs touched it.
    std::ofstream(Kept) << "old";
    struct TCase {
        std::vector<std::string> Args;
        int ExitCode;
        const char* Says;
    };
    // Exit code 2 is for usage: a month 13, a latitude of 95, an unknown format or theme, a
    // missing -o, and an extension that is not .svg or .png. Exit code 1 is for a write into a
    // folder that does not exist. Says is a part the one line of the message must contain.
    const TCase Cases[] = {
        {{"chart", "2026-13-01", "-o", Kept}, 2, "2026-13-01"},
        {{"chart", "2026-12-10", "--place", "95,0", "-o", Kept}, 2, "95"},
        {{"chart", "2026-12-10", "--format", "csv"}, 2, "--format"},
        {{"chart", "2026-12-10", "--theme", "grey", "-o", Kept}, 2, "--theme"},
        {{"chart", "2026-12-10"}, 2, "-o FILE"},
        {{"chart", "2026-12-10", "-o", Folder.Path.string() + "/night.gif"}, 2, ".svg"},
        {{"chart", "2026-12-10", "--place", "55,37", "-o", Folder.Path.string() + "/none/night.svg"}, 1, "none/night.svg"},
        {{"chart", "2026-12-10", "--place", "55,37", "-o", Folder.Path.string() + "/none/night.png"}, 1, "none/night.png"},
    };
    for (const TCase& Case : Cases) {
        const ProgramResult Result = Cli(Case.Args);
        EXPECT_EQ(Result.ExitCode, Case.ExitCode) << Case.Args[1] << ": " << Result.Err;
        // Exactly one newline means the error is a single line.
        EXPECT_EQ(std::count(Result.Err.begin(), Result.Err.end(), '\n'), 1) << Result.Err;
        EXPECT_NE(Result.Err.find(Case.Says), std::string::npos) << Result.Err;
        EXPECT_TRUE(Result.Out.empty());
    }
    EXPECT_EQ(ReadWholeFile(Kept), "old");
    // The failed writes create neither the missing folder nor any temporary file, so kept.png is
    // the only entry left.
    EXPECT_FALSE(std::filesystem::exists(Folder.Path.string() + "/none"));
    std::vector<std::string> Left;
    for (const auto& Entry : std::filesystem::directory_iterator(Folder.Path))
        Left.push_back(Entry.path().filename().string());
    EXPECT_EQ(Left, std::vector<std::string>{"kept.png"});
}

}  // namespace
