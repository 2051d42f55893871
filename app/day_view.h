// day_view: what the day view of both windows shows of a civil day at the place, made
// once for the two forms (names no toolkit): its title, the Moon as seen at a moment
// worth looking, the chart of the night (app/night_chart_picture) and the day's facts,
// which are the lines of the day's tooltip (app/day_details), and the texts a screen
// reader hears for each picture.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/night_chart_picture.h"
#include "app/vcl/graphics.h"
#include "astro/horizon.h"
#include "astro/timescale.h"
#include "sky/night_chart.h"

namespace day_view {

using rtl::TDateTime;

// The size of the Moon's picture in the view, and of the chart (night_chart_picture's
// default, the size lunacal-cli chart draws).
inline constexpr int MoonSize = 160;
inline constexpr int ChartWidth = 760, ChartHeight = 330;

struct TDayView {
    // "24 декабря 2026, четверг — Москва": the window's title and accessible name.
    std::string Title;
    // The moment the Moon is shown at (TT) from Observer, and its name: "Луна сейчас,
    // 14:32", "Луна в кульминации, 23:10", "Луна при восходе, 16:05", "Луна в 12:00".
    TDateTime MoonInstant = 0;
    horizon::TObserver Observer{};
    std::string MoonMoment;
    // The Moon's picture's accessible name and description: the moment, then its
    // altitude and the day's rises and sets.
    std::string MoonName, MoonDescription;
    // The chart in both frames, for a light and a dark theme; their accessible name is
    // Chart.Name, their description Chart.Description (the events in words).
    night_chart_picture::TPicture Chart, DarkChart;
    // The facts: the tooltip's lines after its first (the date line).
    std::vector<std::string> Facts;
};

// The view of the day whose date line is DateLine, at a place named PlaceName, from its
// tooltip Details (lines joined by '\n', the date line first) and its night's chart in
// Zone; Now (TT) where the day is today, so that the Moon is shown now and the chart
// draws the line of now.
TDayView MakeDayView(const std::string& DateLine, const std::string& PlaceName, const std::string& Details,
                     const night_chart::TNightChart& Chart, const timescale::TZoneOffsets& Zone,
                     std::optional<TDateTime> Now);

// The moment worth looking at the Moon in Chart: Now where given; else tonight's
// culmination where the Moon is above the horizon then and the Sun below it, else its
// rise; else the culmination, else the chart's beginning. With its name (without the
// word «Луна»: "сейчас, 14:32", "в кульминации, 23:10").
struct TMoment {
    TDateTime Instant;
    std::string Name;
};
TMoment MoonMoment(const night_chart::TNightChart& Chart, const timescale::TZoneOffsets& Zone,
                   std::optional<TDateTime> Now);

// Draws the Moon as seen from Observer at Instant (TT) into Rect of Canvas: Rect filled
// with the view's background Back, and over it, from its top-left corner, the disc of
// moon_disc::Render (picture/moon_disc.h: the terminator, the bright limb toward the
// zenith's angle, the libration) as wide as Rect's smaller side, composed by its alpha.
void DrawMoonAsSeen(vcl::TCanvas& Canvas, const vcl::TRect& Rect, TDateTime Instant,
                    const horizon::TObserver& Observer, vcl::TColor Back);

}  // namespace day_view
