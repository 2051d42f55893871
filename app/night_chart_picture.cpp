/*
 * Turns a night_chart::TNightChart into a TPicture and writes pictures as SVG. TLayout maps the
 * chart's TT instants to x across the plot and its altitudes to y, and TLabelRow spaces out the
 * time labels of each event row. ChartPicture appends items strictly in painting order
 * (background, bands, grid, hours, dark sky, horizon, leaders, curves, marks, now, frame and
 * legend), so later items cover earlier ones. EventsText builds the spoken description that
 * becomes Picture.Description, and Svg walks a finished item list once, writing one element per
 * drawable item.
 */
#include "app/night_chart_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "app/day_details.h"

namespace night_chart_picture {

namespace {

using night_chart::TMarkKind;
using sun_horizon::TSunState;

// The layout, pixels from the picture's top-left corner.
constexpr int LegendTop = 4;       // the legend's row
constexpr int MoonRowTop = 22;     // the Moon's events' times
constexpr int PlotTop = 42;        // the chart itself
constexpr int PlotLeftEdge = 46;   // room for the altitudes' labels
constexpr int PlotRightMargin = 14;
// This leaves room under the plot for the hours' labels and the Sun's time row; with the default
// height of 330 px, the plot's bottom is at 272.
constexpr int BelowPlot = 58;      // the hours' row and the Sun's row under the chart
constexpr int HoursGap = 4;        // from the chart's bottom to the hours' labels
constexpr int SunRowGap = 22;      // from the chart's bottom to the Sun's events' times
constexpr int DarkStrip = 10;      // the dark sky's strip along the chart's bottom
constexpr int HatchStep = 5;       // between the hatching's diagonals
constexpr int LabelSize = 8;       // points: 11 px
constexpr int LabelHeight = 13;    // about the font's height, for the layout
// This is only an estimate, used by the label rows to keep times apart; the real text is not
// measured here.
constexpr int GlyphWidth = 8;      // about a character's advance, for the layout

// The colours ($00BBGGRR). The bands grade from light to dark, each step well apart in
// lightness, so that a grey print keeps them.
constexpr vcl::TColor BandColour[] = {
    0xFBF1E8,  // day: #E8F1FB
    0xEAD3BF,  // civil twilight: #BFD3EA
    0xD3AE8F,  // nautical twilight: #8FAED3
    0xAE7F5E,  // astronomical twilight: #5E7FAE
    0x6E4934,  // night: #34496E
};
constexpr vcl::TColor Edge = 0x1A1A1A;          // the dark edge of the curves and the marks
constexpr vcl::TColor MoonColour = 0x00C2F2;    // #F2C200
constexpr vcl::TColor SunColour = 0x1A54E8;     // #E8541A
constexpr vcl::TColor NowColour = 0x2020E0;     // #E02020
constexpr vcl::TColor GridColour = 0x8C8C8C;
constexpr vcl::TColor DarkSkyFill = 0x000000;
constexpr vcl::TColor DarkSkyHatch = 0xFFFFFF;

// These are the colours around the plot: the picture's background, and the colour of every label
// drawn in the frame's text colour.
struct TFrame {
    vcl::TColor Background, Text;
};
constexpr TFrame LightFrame{0xFFFFFF, 0x000000};
constexpr TFrame DarkFrame{0x24201E, 0xE6E6E6};

// Indexes BandColour by the state's integer value, so TSunState's order has to match the table's
// five entries, day first and night last.
vcl::TColor BandColourOf(TSunState Kind)
{
    return BandColour[static_cast<int>(Kind)];
}

// Chart instants are in TT: each is converted to UT, then to the zone's civil time, then formatted
// as a local clock time.
std::string TimeOf(TDateTime Instant, const timescale::TZoneOffsets& Zone)
{
    return day_details::LocalTime(timescale::UniversalToCivil(timescale::DynamicalToUniversal(Instant), Zone));
}

// The diagonals "/" every HatchStep pixels inside Rect, on a grid of the whole picture
// so that neighbouring strips join.
void Hatch(std::vector<TItem>& Items, const vcl::TRect& Rect, vcl::TColor Colour)
{
    vcl::TPen Pen{Colour, 1, vcl::TPenStyle::psSolid};
    // This is the first multiple of HatchStep at or after the corner's x + y: Left 10 and Top 20
    // give 30.
    const int First = (Rect.Left + Rect.Top + HatchStep - 1) / HatchStep * HatchStep;
    for (int c = First; c <= Rect.Right - 1 + Rect.Bottom - 1; c += HatchStep) {
        // x + y = c: the rows where x lies inside.
        const int y0 = std::max(Rect.Top, c - (Rect.Right - 1)), y1 = std::min(Rect.Bottom - 1, c - Rect.Left);
        if (y0 > y1)
            continue;
        Items.push_back(TLine{{{c - y0, y0}, {c - y1, y1}}, Pen});
    }
}

// Maps the chart's span and altitudes onto the plot rectangle. The sizes in Options must already
// be the clamped ones, as ChartPicture passes them.
class TLayout {
public:
    TLayout(const night_chart::TNightChart& Chart, const TOptions& Options)
        : FFrom(Chart.From), FTo(Chart.To), FLeft(PlotLeftEdge), FRight(Options.Width - PlotRightMargin),
          FTop(PlotTop), FBottom(Options.Height - BelowPlot)
    {
    }
    int X(TDateTime Instant) const
    {
        // From maps to the plot's left edge and To to its right, and an instant outside the span
        // lands outside the plot. The mapping needs To to be after From.
        const long double Share = (Instant - FFrom) / (FTo - FFrom);
        return FLeft + static_cast<int>(std::lround(Share * (FRight - FLeft)));
    }
    int Y(long double Altitude) const
    {
        // +90° maps to Top and −90° to Bottom − 1. With the default 330 px picture, an altitude of
        // 0 gives 42 + lround(0.5 × 229) = 157.
        const long double Share = (90.0L - std::clamp(Altitude, -90.0L, 90.0L)) / 180.0L;
        return FTop + static_cast<int>(std::lround(Share * (FBottom - 1 - FTop)));
    }
    int Left() const { return FLeft; }
    int Right() const { return FRight; }
    int Top() const { return FTop; }
    int Bottom() const { return FBottom; }

private:
    TDateTime FFrom, FTo;
    int FLeft, FRight, FTop, FBottom;
};

// A row of labels that do not overlap: each is moved right past the one before.
class TLabelRow {
public:
    TLabelRow(int Top, int Right) : FTop(Top), FRight(Right) {}
    // The width is estimated from the text's UTF-8 characters, counting every byte that is not a
    // continuation byte. «☾↑ 16:05» is 8 characters, or 64 px, so centred at 200 it starts at 168
    // unless the previous label ends after 162.
    TLabel Place(int Centre, std::string Text, vcl::TColor Colour)
    {
        const int Chars = static_cast<int>(std::count_if(Text.begin(), Text.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        }));
        const int Width = Chars * GlyphWidth;
        // The label starts at least 6 px after the previous label's end. The right limit is
        // applied last, so near the edge it wins over the gap.
        int Left = std::max(Centre - Width / 2, FEnd + 6);
        Left = std::min(Left, FRight - Width);
        FEnd = Left + Width;
        return {Left, FTop, TAnchor::Left, std::move(Text), Colour, LabelSize};
    }

private:
    // FEnd starts far to the left so that the first label is placed by its centre alone.
    int FTop, FRight, FEnd = -1000;
};

std::string_view MarkGlyphs(TMarkKind Kind)
{
    switch (Kind) {
    case TMarkKind::Moonrise: return "☾↑";
    case TMarkKind::Transit: return "☾▲";
    case TMarkKind::Moonset: return "☾↓";
    case TMarkKind::Sunrise: return "☀↑";
    case TMarkKind::Sunset: return "☀↓";
    }
    return "";
}

std::string Degrees(long double Altitude)
{
    // Rounds to the nearest degree and writes negatives with the U+2212 minus sign: −12.6 gives
    // «−13°» and −0.4 gives «0°».
    const long Whole = std::lround(Altitude);
    return (Whole < 0 ? "−" + std::to_string(-Whole) : std::to_string(Whole)) + "°";
}

}  // namespace

std::string EventsText(const night_chart::TNightChart& Chart, const timescale::TZoneOffsets& Zone)
{
    std::string Moon, Sun;
    // Joins parts with a comma and a space, leaving the first part bare.
    const auto Add = [](std::string& To, const std::string& Part) { To += (To.empty() ? "" : ", ") + Part; };
    for (const night_chart::TMark& Mark : Chart.Marks) {
        const std::string Time = TimeOf(Mark.Instant, Zone);
        switch (Mark.Kind) {
        case TMarkKind::Moonrise: Add(Moon, "восход Луны " + Time); break;
        case TMarkKind::Transit: Add(Moon, "кульминация " + Time + ", высота " + Degrees(Mark.Altitude)); break;
        case TMarkKind::Moonset: Add(Moon, "заход Луны " + Time); break;
        case TMarkKind::Sunrise: Add(Sun, "восход Солнца " + Time); break;
        case TMarkKind::Sunset: Add(Sun, "заход Солнца " + Time); break;
        }
    }
    // Whether the Moon is above the horizon at the span's first sample; this is false when there
    // are no samples.
    const bool MoonUp = !Chart.Samples.empty() && Chart.Samples.front().MoonAltitude > 0;
    // With neither a moonrise nor a moonset, the Moon stays up or down for the whole span. The
    // sentence says which, and keeps any culmination after it.
    if (std::none_of(Chart.Marks.begin(), Chart.Marks.end(), [](const night_chart::TMark& Mark) {
            return Mark.Kind == TMarkKind::Moonrise || Mark.Kind == TMarkKind::Moonset;
        }))
        Moon = std::string(MoonUp ? "Луна не заходит" : "Луна не восходит") + (Moon.empty() ? "" : ", " + Moon);
    // With no sunrise or sunset, a single day band means polar day and any other single band means
    // polar night. Several bands without a sunrise or sunset get the third wording.
    if (Sun.empty())
        Sun = Chart.Bands.size() == 1 && Chart.Bands.front().Kind == TSunState::Day ? "полярный день"
              : Chart.Bands.size() == 1                                           ? "полярная ночь"
                                                                                  : "Солнце не восходит и не заходит";
    std::string Dark;
    for (const day_sky::TInterval& Interval : Chart.DarkSky)
        Add(Dark, TimeOf(Interval.Begin, Zone) + "–" + TimeOf(Interval.End, Zone));
    // A plain toupper cannot handle the two-byte UTF-8 Cyrillic letters, so the first letter is
    // swapped by prefix from a small table. Texts that begin with «Луна» are already capitalised
    // and pass through unchanged.
    const auto Capital = [](std::string Text) {
        // The sentences begin with a Cyrillic or Latin lower-case letter of the texts above.
        if (Text.rfind("восход", 0) == 0 || Text.rfind("заход", 0) == 0 || Text.rfind("кульминация", 0) == 0 ||
            Text.rfind("полярн", 0) == 0) {
            static constexpr std::pair<std::string_view, std::string_view> Upper[] = {
                {"в", "В"}, {"з", "З"}, {"к", "К"}, {"п", "П"}};
            for (const auto& [Lower, Capital] : Upper)
                if (Text.rfind(Lower, 0) == 0)
                    return std::string(Capital) + Text.substr(Lower.size());
        }
        return Text;
    };
    // Builds three sentences in a fixed order: the Moon, then the Sun, then the dark sky, or a
    // sentence saying there is none.
    return Capital(Moon) + ". " + Capital(Sun) + ". " +
           (Dark.empty() ? std::string("Тёмного неба без Луны нет.") : "Тёмное небо без Луны " + Dark + ".");
}

TPicture ChartPicture(const night_chart::TNightChart& Chart, const timescale::TZoneOffsets& Zone,
                      const TOptions& Options)
{
    TPicture Picture;
    // The picture is never smaller than 320 × 200. Sized carries the clamped size into the layout
    // so that the picture and the layout agree.
    Picture.Width = std::max(320, Options.Width);
    Picture.Height = std::max(200, Options.Height);
    TOptions Sized = Options;
    Sized.Width = Picture.Width;
    Sized.Height = Picture.Height;
    const TFrame Frame = Options.Theme == TTheme::Dark ? DarkFrame : LightFrame;
    const TLayout L(Chart, Sized);
    std::vector<TItem>& Items = Picture.Items;
    // Every label added through this uses the frame's text colour at the standard size.
    const auto Label = [&](int X, int Y, TAnchor Anchor, std::string Text) {
        Items.push_back(TLabel{X, Y, Anchor, std::move(Text), Frame.Text, LabelSize});
    };

    // The background comes first, and every later item is painted over the earlier ones.
    Items.push_back(TFill{vcl::Rect(0, 0, Picture.Width, Picture.Height), Frame.Background});

    // The bands, and the names of the day and the night where they have room.
    for (const night_chart::TBand& Band : Chart.Bands) {
        const int X0 = L.X(Band.From), X1 = L.X(Band.To);
        Items.push_back(TFill{vcl::Rect(X0, L.Top(), X1, L.Bottom()), BandColourOf(Band.Kind)});
    }
    // The names go in a second pass so that no later band's fill covers them, and a band under 48
    // px wide gets no name. The day's name is black and the night's is white, whatever the frame.
    for (const night_chart::TBand& Band : Chart.Bands) {
        const int X0 = L.X(Band.From), X1 = L.X(Band.To);
        if ((Band.Kind == TSunState::Day || Band.Kind == TSunState::Night) && X1 - X0 >= 48)
            Items.push_back(TLabel{(X0 + X1) / 2, L.Top() + 3, TAnchor::Centre,
                                   Band.Kind == TSunState::Day ? "день" : "ночь",
                                   Band.Kind == TSunState::Day ? 0x000000u : 0xFFFFFFu, LabelSize});
    }

    // The altitudes' grid and labels, every 30 degrees.
    for (int Altitude = -90; Altitude <= 90; Altitude += 30) {
        const int Y = L.Y(Altitude);
        // Grid lines are drawn at ±30° and ±60° only, because 0° gets the horizon line and ±90°
        // lie on the frame. All seven altitudes get a label, clamped to stay inside the picture.
        if (Altitude != 0 && Altitude != 90 && Altitude != -90)
            Items.push_back(TLine{{{L.Left(), Y}, {L.Right() - 1, Y}}, {GridColour, 1, vcl::TPenStyle::psDot}});
        Label(L.Left() - 5, std::clamp(Y - LabelHeight / 2, 0, Picture.Height - LabelHeight), TAnchor::Right,
              Degrees(Altitude));
    }

    // The hours: a tick at every whole hour of local time, a label every three.
    {
        const TDateTime FromUt = timescale::DynamicalToUniversal(Chart.From);
        const TDateTime ToUt = timescale::DynamicalToUniversal(Chart.To);
        const TDateTime Civil = timescale::UniversalToCivil(FromUt, Zone);
        // Finds the first whole local hour at or after From. The local time is rounded up to the
        // hour with a microhour of slack, so a start a hair past an hour counts as on it, and the
        // difference is added in UT. ToUt's slack keeps the closing hour. A span from 12:00 gets a
        // tick every hour and labels at 12, 15, 18, 21, 00, 03, 06, 09 and 12.
        for (TDateTime Hour = FromUt + (std::ceil(Civil * 24.0L - 1e-6L) / 24.0L - Civil);
             Hour <= ToUt + 1e-9L; Hour += 1.0L / 24.0L) {
            const TDateTime Local = timescale::UniversalToCivil(Hour, Zone);
            // The hour is read from each step's own local time, so the labels follow the zone's
            // offset at that instant; the % 24 turns a round-up to 24 into 00.
            const long HourOfDay = std::lround((Local - std::floor(Local + 1e-9L)) * 24.0L) % 24;
            const int X = L.X(timescale::UniversalToDynamical(Hour));
            const bool Labelled = HourOfDay % 3 == 0;
            // Labelled hours get a 5 px tick below the plot and the others a 3 px tick.
            Items.push_back(TFill{vcl::Rect(X, L.Bottom(), X + 1, L.Bottom() + (Labelled ? 5 : 3)), Frame.Text});
            if (Labelled) {
                char Text[8];
                std::snprintf(Text, sizeof Text, "%02ld", HourOfDay);
                Label(X, L.Bottom() + HoursGap + 1, TAnchor::Centre, Text);
            }
        }
    }

    // The dark sky: a hatched strip along the bottom of the chart.
    for (const day_sky::TInterval& Interval : Chart.DarkSky) {
        const vcl::TRect Strip = vcl::Rect(L.X(Interval.Begin), L.Bottom() - DarkStrip, L.X(Interval.End), L.Bottom());
        // An interval that rounds to no width is not drawn.
        if (Strip.Width() <= 0)
            continue;
        Items.push_back(TFill{Strip, DarkSkyFill});
        Hatch(Items, Strip, DarkSkyHatch);
    }

    // The horizon: white over black, seen on every band.
    const int Horizon = L.Y(0);
    Items.push_back(TFill{vcl::Rect(L.Left(), Horizon, L.Right(), Horizon + 1), 0xFFFFFF});
    Items.push_back(TFill{vcl::Rect(L.Left(), Horizon + 1, L.Right(), Horizon + 2), 0x000000});

    // The leaders of the marks, under the curves.
    for (const night_chart::TMark& Mark : Chart.Marks) {
        // The Moon's leaders run from the plot's top down to the mark, toward its time row above.
        // The Sun's run from the mark down to the bottom, toward its row below. They come before
        // the curves so that the curves cover them.
        const int X = L.X(Mark.Instant), Y = L.Y(Mark.Altitude);
        const bool Moon = night_chart::OfMoon(Mark.Kind);
        Items.push_back(TLine{{{X, Moon ? L.Top() : Y}, {X, Moon ? Y : L.Bottom() - 1}},
                              {GridColour, 1, vcl::TPenStyle::psDot}});
    }

    // The curves, each with its dark edge: the Sun's dashed, the Moon's solid over it.
    const auto Curve = [&](bool Moon) {
        std::vector<vcl::TPoint> Points;
        for (const night_chart::TSample& Sample : Chart.Samples) {
            const vcl::TPoint Point{L.X(Sample.Instant), L.Y(Moon ? Sample.MoonAltitude : Sample.SunAltitude)};
            // Consecutive samples that land on the same pixel are dropped.
            if (Points.empty() || !(Points.back() == Point))
                Points.push_back(Point);
        }
        const vcl::TPenStyle Style = Moon ? vcl::TPenStyle::psSolid : vcl::TPenStyle::psDash;
        // A 5 px dark line under a 3 px coloured one leaves a 1 px dark edge on each side.
        Items.push_back(TLine{Points, {Edge, 5, Style}});
        Items.push_back(TLine{std::move(Points), {Moon ? MoonColour : SunColour, 3, Style}});
    };
    // The Sun goes first, so the Moon's curve lies over it where they cross.
    Curve(false);
    Curve(true);

    // The marks and their times.
    TLabelRow MoonRow(MoonRowTop, Picture.Width - 2), SunRow(L.Bottom() + SunRowGap, Picture.Width - 2);
    // Marks are placed in the order of Chart.Marks, and each row pushes a label to the right of
    // the previous one in that row. Both rows stop 2 px from the picture's right edge.
    for (const night_chart::TMark& Mark : Chart.Marks) {
        const int X = L.X(Mark.Instant), Y = L.Y(Mark.Altitude);
        const bool Moon = night_chart::OfMoon(Mark.Kind);
        // Draws a 7 × 7 dark square with a 5 × 5 coloured one inside it, both centred on the mark.
        Items.push_back(TFill{vcl::Rect(X - 3, Y - 3, X + 4, Y + 4), Edge});
        Items.push_back(TFill{vcl::Rect(X - 2, Y - 2, X + 3, Y + 3), Moon ? MoonColour : SunColour});
        std::string Text = std::string(MarkGlyphs(Mark.Kind)) + " " + TimeOf(Mark.Instant, Zone);
        Items.push_back(Moon ? MoonRow.Place(X, std::move(Text), Frame.Text) : SunRow.Place(X, std::move(Text), Frame.Text));
    }

    // Now, where it falls in the span.
    if (Options.Now && *Options.Now >= Chart.From && *Options.Now <= Chart.To) {
        const int X = L.X(*Options.Now);
        // A 4 px white dotted line goes under a 2 px coloured one, so the line shows on dark and
        // light bands alike.
        Items.push_back(TLine{{{X, L.Top()}, {X, L.Bottom() - 1}}, {0xFFFFFF, 4, vcl::TPenStyle::psDot}});
        Items.push_back(TLine{{{X, L.Top()}, {X, L.Bottom() - 1}}, {NowColour, 2, vcl::TPenStyle::psDot}});
        // Within 110 px of the plot's right edge, the label flips to the line's left and is
        // anchored right; with the default width, that means X beyond 636.
        const bool Late = X > L.Right() - 110;
        Items.push_back(TLabel{Late ? X - 6 : X + 6, L.Top() + 18, Late ? TAnchor::Right : TAnchor::Left,
                               "сейчас " + TimeOf(*Options.Now, Zone), NowColour, LabelSize});
    }

    // The frame of the chart and the legend.
    Items.push_back(TLine{{{L.Left() - 1, L.Top() - 1}, {L.Right(), L.Top() - 1}, {L.Right(), L.Bottom()},
                           {L.Left() - 1, L.Bottom()}, {L.Left() - 1, L.Top() - 1}},
                          {Frame.Text, 1, vcl::TPenStyle::psSolid}});
    // The legend's samples are centred on the label row. The three entries step 110 px and then
    // 130 px from the plot's left edge, and «время местное» is right-aligned at the plot's right.
    const int LegendMiddle = LegendTop + LabelHeight / 2;
    int X = L.Left();
    Items.push_back(TLine{{{X, LegendMiddle}, {X + 24, LegendMiddle}}, {Edge, 5, vcl::TPenStyle::psSolid}});
    Items.push_back(TLine{{{X, LegendMiddle}, {X + 24, LegendMiddle}}, {MoonColour, 3, vcl::TPenStyle::psSolid}});
    Label(X + 30, LegendTop, TAnchor::Left, "☾ Луна");
    X += 110;
    Items.push_back(TLine{{{X, LegendMiddle}, {X + 24, LegendMiddle}}, {Edge, 5, vcl::TPenStyle::psDash}});
    Items.push_back(TLine{{{X, LegendMiddle}, {X + 24, LegendMiddle}}, {SunColour, 3, vcl::TPenStyle::psDash}});
    Label(X + 30, LegendTop, TAnchor::Left, "☀ Солнце");
    X += 130;
    const vcl::TRect Swatch = vcl::Rect(X, LegendMiddle - 5, X + 24, LegendMiddle + 5);
    Items.push_back(TFill{Swatch, DarkSkyFill});
    Hatch(Items, Swatch, DarkSkyHatch);
    Label(X + 30, LegendTop, TAnchor::Left, "тёмное небо без Луны");
    Label(L.Right(), LegendTop, TAnchor::Right, "время местное");

    // The name is fixed text, and the description lists the events as EventsText words them.
    Picture.Name = "График ночи: высота Луны и Солнца с 12:00 до 12:00";
    Picture.Description = EventsText(Chart, Zone);
    return Picture;
}

namespace {

// Escapes the characters that are special in XML text and in double-quoted attributes; it is used
// for the title, the description and the labels.
std::string Escaped(std::string_view Text)
{
    std::string Out;
    for (const char c : Text) {
        switch (c) {
        case '&': Out += "&amp;"; break;
        case '<': Out += "&lt;"; break;
        case '>': Out += "&gt;"; break;
        case '"': Out += "&quot;"; break;
        default: Out += c;
        }
    }
    return Out;
}

// TColor keeps red in its low byte, so the bytes are written in reverse: 0x563412 gives «#123456».
// Eight chars hold the #, six digits and the terminator.
std::string Hex(vcl::TColor Colour)
{
    char Text[8];
    std::snprintf(Text, sizeof Text, "#%02X%02X%02X", Colour & 0xFFu, (Colour >> 8) & 0xFFu, (Colour >> 16) & 0xFFu);
    return Text;
}

}  // namespace

std::string Svg(const TPicture& Picture)
{
    // The width, the height and the viewBox are equal, so one SVG unit is one pixel.
    const std::string W = std::to_string(Picture.Width), H = std::to_string(Picture.Height);
    std::string Out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + W + "\" height=\"" + H +
                      "\" viewBox=\"0 0 " + W + " " + H + "\" role=\"img\">\n"
                      "<title>" + Escaped(Picture.Name) + "</title>\n<desc>" + Escaped(Picture.Description) +
                      "</desc>\n";
    for (const TItem& Item : Picture.Items) {
        if (const auto* Fill = std::get_if<TFill>(&Item)) {
            const vcl::TRect& R = Fill->Rect;
            // Empty or inverted rectangles are skipped, since they paint nothing.
            if (R.Width() <= 0 || R.Height() <= 0)
                continue;
            Out += "<rect x=\"" + std::to_string(R.Left) + "\" y=\"" + std::to_string(R.Top) + "\" width=\"" +
                   std::to_string(R.Width()) + "\" height=\"" + std::to_string(R.Height()) + "\" fill=\"" +
                   Hex(Fill->Color) + "\"/>\n";
        } else if (const auto* Line = std::get_if<TLine>(&Item)) {
            // The pixels' centres; a line's width across it; the dashes as the layer's.
            std::string Points;
            for (const vcl::TPoint& Point : Line->Points) {
                // An odd width is shifted by 0.5 onto the pixel's centre and an even width by 1,
                // so a width-2 line covers pixels x and x + 1. A width of 0 or less is drawn as 1.
                const double Shift = std::max(1, Line->Pen.Width) % 2 == 1 ? 0.5 : 1.0;
                char Pair[40];
                std::snprintf(Pair, sizeof Pair, "%s%g,%g", Points.empty() ? "" : " ", Point.X + Shift, Point.Y + Shift);
                Points += Pair;
            }
            // A single point is repeated so that the polyline has a segment and renders as a dot.
            if (Line->Points.size() == 1)
                Points += " " + Points;
            Out += "<polyline points=\"" + Points + "\" fill=\"none\" stroke=\"" + Hex(Line->Pen.Color) +
                   "\" stroke-width=\"" + std::to_string(std::max(1, Line->Pen.Width)) + "\"";
            // Dashes and dots are written as dash arrays, and a solid pen gets none.
            if (Line->Pen.Style == vcl::TPenStyle::psDash)
                Out += " stroke-dasharray=\"8 8\"";
            else if (Line->Pen.Style == vcl::TPenStyle::psDot)
                Out += " stroke-dasharray=\"2 2\"";
            Out += " stroke-linejoin=\"round\"/>\n";
        } else if (const auto* Text = std::get_if<TLabel>(&Item)) {
            // Converts points to pixels at 96 dpi, rounded: size 8 gives (768 + 36) / 72 = 11.
            const int Pixels = std::max(1, (Text->Size * 96 + 36) / 72);
            const char* Anchor = Text->Anchor == TAnchor::Left ? "start" : Text->Anchor == TAnchor::Centre ? "middle" : "end";
            // The cell's top to the baseline: DejaVu Sans's ascent, 0.93 of the size.
            const int Baseline = Text->Y + static_cast<int>(std::lround(Pixels * 0.93));
            Out += "<text x=\"" + std::to_string(Text->X) + "\" y=\"" + std::to_string(Baseline) +
                   "\" font-family=\"DejaVu Sans, Verdana, sans-serif\" font-weight=\"bold\" font-size=\"" +
                   std::to_string(Pixels) + "\" text-anchor=\"" + Anchor + "\" fill=\"" + Hex(Text->Color) + "\">" +
                   Escaped(Text->Text) + "</text>\n";
        }
    }
    Out += "</svg>\n";
    return Out;
}

}  // namespace night_chart_picture
