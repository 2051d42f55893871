// lunacal-cli chart: the chart of a night at a place (sky/night_chart), as the day view
// of the windows draws it: an image (PNG, JPEG, BMP by extension, drawn by the drawing
// helper lunacal-render as render's page is), an SVG picture (written here, without
// Qt), or its data as JSON.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/night_chart_picture.h"
#include "cli/civil_time.h"
#include "places/places.h"
#include "sky/night_chart.h"

namespace cli {

// What chart is asked to do: chart [DATE] [--place PLACE] [--tz ZONE|UTC] [-o FILE]
// [--format json] [--theme light|dark].
struct ChartRequest {
    std::optional<std::string> Date;  // YYYY-MM-DD; none: today in the zone
    std::optional<std::string> Place, Zone;
    std::optional<std::string> Output;  // none: the JSON to standard output
    bool Json = false;
    night_chart_picture::TTheme Theme = night_chart_picture::TTheme::Light;
};

// Throws UsageError for a bad or missing argument (an image asked for without -o, an
// unknown format or extension).
ChartRequest ParseChartArguments(std::span<const std::string> Args);

// "svg", or the image format of render (ImageFormatOf) of an output name.
std::string ChartFormatOf(std::string_view Output);

// The chart asked for, with its place and scale.
struct ChartWork {
    places::TPlace Place;
    TTimeScale Scale;
    CalendarDate Date;
    night_chart::TNightChart Chart;
    night_chart_picture::TPicture Picture;
};
// Finds the chart (the place, the zone, the date: UsageErrors as the other commands
// give them; a day out of range too), its picture with the line of now where now falls
// in it.
ChartWork MakeChart(const ChartRequest& Request);

// The chart's data as one JSON object (see the command's help).
std::string ChartJson(const ChartWork& Work);

std::string_view ChartUsage();

// The command.
int RunChart(std::span<const std::string> Args);

}  // namespace cli
