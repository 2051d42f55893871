// night_chart_picture: the chart of a night (sky/night_chart) as a picture, described
// once as a list of primitives (filled rectangles, lines, labels) that the drawing
// layer's painter (both windows' day view, lunacal-render) and the SVG writer
// (lunacal-cli chart -o FILE.svg) both draw. Names no toolkit.
//
// The picture: time runs left to right from 12:00 to 12:00 local time, the altitude
// from +90 deg at the top to -90 deg at the bottom. The Sun's states are vertical bands
// graded from light (day) to dark (night), so that they stay apart printed in grey;
// the horizon is a line drawn white over black; the Moon's altitude is a solid line and
// the Sun's a dashed one, each with a dark edge, so that both are seen on the light
// and the dark bands and told apart in black and white; the dark sky is a hatched strip
// along the bottom; each moonrise, culmination and moonset is a small square on its
// curve with its local time in the row above the chart, each sunrise and sunset the
// same in the row below the hours; "now", where it falls in the span, is a dotted
// vertical line. Two frames: light (white around the chart) and dark, for a window in
// a dark theme; the bands and the curves are the same in both.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/vcl/graphics.h"
#include "astro/timescale.h"
#include "sky/night_chart.h"

namespace night_chart_picture {

using rtl::TDateTime;

struct TFill {
    vcl::TRect Rect;
    vcl::TColor Color;
};

struct TLine {
    std::vector<vcl::TPoint> Points;
    vcl::TPen Pen;
};

// A line of text: X is its left edge, centre or right edge by Anchor; Y the top of its
// cell (as vcl::TCanvas::TextOut). Size in points at 96 dpi; the font is the page's
// (Verdana, that is the DejaVu Sans Bold compiled in).
enum class TAnchor { Left, Centre, Right };
struct TLabel {
    int X, Y;
    TAnchor Anchor;
    std::string Text;
    vcl::TColor Color;
    int Size;
};

using TItem = std::variant<TFill, TLine, TLabel>;

struct TPicture {
    int Width = 0, Height = 0;
    std::vector<TItem> Items;  // in the order they are drawn
    // For a screen reader and the SVG's <title> and <desc>: "График ночи" with the
    // date, and the events in words with their times (Description).
    std::string Name, Description;
};

enum class TTheme { Light, Dark };

struct TOptions {
    int Width = 760, Height = 330;  // pixels; the layout needs at least 320 x 200
    TTheme Theme = TTheme::Light;
    std::optional<TDateTime> Now;   // TT; drawn where it falls in the span
};

// The picture of Chart, its times in Zone.
TPicture ChartPicture(const night_chart::TNightChart& Chart, const timescale::TZoneOffsets& Zone,
                      const TOptions& Options = {});

// Draws Picture onto Canvas with its top-left corner at (Left, Top). The canvas's
// brush, pen and font are left as the picture last set them.
void Paint(const TPicture& Picture, vcl::TCanvas& Canvas, int Left = 0, int Top = 0);

// The picture as an SVG 1.1 document (UTF-8), one element a primitive, in pixels.
std::string Svg(const TPicture& Picture);

// The events of the chart in words, as Description gives them: «Восход Луны 16:05,
// кульминация 23:10, высота 58°, заход Луны 07:50. Заход Солнца 16:00, восход Солнца
// 09:00. Тёмное небо без Луны 18:10–01:20.»
std::string EventsText(const night_chart::TNightChart& Chart, const timescale::TZoneOffsets& Zone);

}  // namespace night_chart_picture
