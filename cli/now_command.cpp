#include "cli/now_command.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "cli/args.h"
#include "cli/civil_time.h"
#include "cli/numbers.h"
#include "cli/options.h"
#include "cli/place_option.h"
#include "cli/quote.h"
#include "cli/table_output.h"
#include "sky/day_sky.h"

namespace cli {

void CheckSkyInstant(rtl::TDateTime Universal)
{
    if (!(Universal >= rtl::EncodeDate(1, 1, 2) && Universal < rtl::EncodeDate(9999, 11, 30)))
        throw UsageError("the instant lies outside the years 0001..9999 less a month at their ends");
}

namespace {

// The labelled lines a person reads, as `day` gives them: English labels and words,
// the names of the phases in Russian as the window gives them; the keys are in tsv, csv
// and json.
std::string NowText(const day_sky::TSkyNow& Sky, const TTimeScale& Scale, const places::TPlace& Place)
{
    std::string Text;
    const auto Line = [&Text](std::string_view Label, const std::string& Value) {
        Text.append(Label);
        Text.append(Value);
        Text.push_back('\n');
    };
    const auto Words = [](std::string_view Key) {
        std::string Spaced(Key);
        std::replace(Spaced.begin(), Spaced.end(), '-', ' ');
        return Spaced;
    };
    Line("instant:      ", Scale.FormatInstant(Sky.Instant) + " (" + Scale.Name() + ")");
    Line("place:        ", PlaceText(Place));
    Line("moon:         ", "altitude " + Fixed(Sky.Moon.Altitude, 1) + "°, azimuth " + Fixed(Sky.Moon.Azimuth, 1) + "°, " +
                               (Sky.MoonUp ? "up" : "down"));
    Line("phase:        ", std::string(events::PhaseName(Sky.Phase)) + ", " + Fixed(Sky.Lit.Fraction * 100, 1) +
                               " % lit, age " + Fixed(Sky.Age, 3) + " days");
    if (Sky.LunarDay.Number > 0)
        Line("lunar day:    ", std::to_string(Sky.LunarDay.Number) + " from " + Scale.FormatInstant(Sky.LunarDay.Begin));
    Line("next moonrise: ", Sky.NextMoonrise ? Scale.FormatInstant(Sky.NextMoonrise->Instant) : std::string("none"));
    Line("next moonset: ", Sky.NextMoonset ? Scale.FormatInstant(Sky.NextMoonset->Instant) : std::string("none"));
    Line("next phase:   ", Scale.FormatInstant(Sky.NextPhase.Instant) + " " +
                               std::string(events::EventName(Sky.NextPhase.Kind)));
    Line("moon's disc:  ", "bright limb " + Fixed(Sky.Orientation.BrightLimbAngle, 2) + "° (chi), parallactic " +
                               Fixed(Sky.Orientation.ParallacticAngle, 2) + "° (q), libration l " +
                               Fixed(Sky.Orientation.Libration.Longitude, 3) + "°, b " +
                               Fixed(Sky.Orientation.Libration.Latitude, 3) + "°, axis " +
                               Fixed(Sky.Orientation.Libration.AxisAngle, 3) + "° (P)");
    Line("sun:          ", "altitude " + Fixed(Sky.Sun.Altitude, 1) + "°, azimuth " + Fixed(Sky.Sun.Azimuth, 1) + "°, " +
                               Words(sun_horizon::SunStateKey(Sky.SunState)));
    return Text;
}

}  // namespace

int RunNow(std::span<const std::string> Args)
{
    const TParsedArguments Parsed = ParseOptions(Args, {"--place", "--tz", "--format"});
    ExpectPositional(Parsed, 0, 1, "");
    // Labelled text unless a format for scripts is asked for.
    const std::optional<std::string> FormatName = Parsed.Value("--format");
    const bool Text = !FormatName || *FormatName == "text";
    const TFormat Format = ParseFormat(Text ? std::nullopt : FormatName, "text, tsv, csv or json");
    const places::TPlace Place = CommandPlace(Parsed.Value("--place"));
    const TTimeScale Scale = PlaceScale(Parsed.Value("--tz"), Place, false);
    const rtl::TDateTime Universal =
        InstantUniversal(Parsed.Positional.empty() ? std::nullopt : std::optional<std::string>(Parsed.Positional[0]), Scale);
    CheckSkyInstant(Universal);
    SayDefaults(&Place, Scale, Parsed.Value("--place").has_value(), Parsed.Value("--tz").has_value());
    const day_sky::TSkyNow Sky =
        day_sky::SkyAt(timescale::UniversalToDynamical(Universal), ObserverOf(Place), Scale.Zone());

    const auto When = [&](const std::optional<rtl::TDateTime>& Instant) { return InstantField(Scale, Format, Instant); };
    const std::vector<std::pair<std::string_view, TField>> Fields = {
        {"instant", When(Sky.Instant)},
        {"moon_altitude_deg", {Fixed(Sky.Moon.Altitude, 1), false}},
        {"moon_azimuth_deg", {Fixed(Sky.Moon.Azimuth, 1), false}},
        {"moon_up", BooleanField(Sky.MoonUp)},
        {"illumination", {Fixed(Sky.Lit.Fraction, 4), false}},
        {"phase", {std::string(events::PhaseKey(Sky.Phase)), true}},
        {"phase_name", {std::string(events::PhaseName(Sky.Phase)), true}},
        {"age", {Fixed(Sky.Age, 3), false}},
        {"lunar_day", Sky.LunarDay.Number > 0 ? TField{std::to_string(Sky.LunarDay.Number), false} : NullField(Format)},
        // Before the first new moon of the range the lunar day's count and beginning are
        // not known: it began before the range.
        {"lunar_day_begin", Sky.LunarDay.Number > 0 ? When(Sky.LunarDay.Begin) : TField{std::string(BeforeRange), true}},
        {"next_moonrise", Sky.NextMoonrise ? When(Sky.NextMoonrise->Instant) : NullField(Format)},
        {"next_moonset", Sky.NextMoonset ? When(Sky.NextMoonset->Instant) : NullField(Format)},
        {"next_phase", {std::string(events::EventKey(Sky.NextPhase.Kind)), true}},
        {"next_phase_instant", When(Sky.NextPhase.Instant)},
        {"sun_altitude_deg", {Fixed(Sky.Sun.Altitude, 1), false}},
        {"sun_azimuth_deg", {Fixed(Sky.Sun.Azimuth, 1), false}},
        {"sun_state", {std::string(sun_horizon::SunStateKey(Sky.SunState)), true}},
        {"moon_bright_limb_angle_deg", {Fixed(Sky.Orientation.BrightLimbAngle, 2), false}},
        {"moon_parallactic_angle_deg", {Fixed(Sky.Orientation.ParallacticAngle, 2), false}},
        {"moon_libration_lon_deg", {Fixed(Sky.Orientation.Libration.Longitude, 3), false}},
        {"moon_libration_lat_deg", {Fixed(Sky.Orientation.Libration.Latitude, 3), false}},
        {"moon_axis_angle_deg", {Fixed(Sky.Orientation.Libration.AxisAngle, 3), false}},
    };
    if (Text) {
        std::cout << NowText(Sky, Scale, Place);
    } else if (Format == TFormat::Json) {
        TJsonObject Object;
        for (const auto& [Key, Field] : Fields)
            Object.Add(Key, Field);
        std::cout << Object.Text() << "\n";
    } else {
        std::vector<std::string_view> Columns;
        std::vector<TField> Row;
        for (const auto& [Key, Field] : Fields) {
            Columns.push_back(Key);
            Row.push_back(Field);
        }
        TTableWriter Table(Format, std::cout, Columns, Columns.size());
        Table.Row(Row);
        Table.Finish();
    }
    std::cout.flush();
    if (!std::cout)
        throw std::runtime_error("cannot write the output");
    return ExitOk;
}

}  // namespace cli
