/*
 * Builds the day view from a day's tooltip and night chart, and draws the Moon as seen.
 * MakeDayView picks the Moon's moment through MoonMoment and renders the chart twice, light and
 * then dark. It keeps the tooltip's lines after the date line as the facts. MoonMoment takes the
 * chart's first culmination and first moonrise, and uses SunAltitudeAt to check that the Sun is
 * down at the culmination.
 */
#include "app/day_view.h"

#include <algorithm>

#include "app/day_details.h"
#include "picture/moon_disc.h"

namespace day_view {

namespace {

std::string TimeOf(TDateTime Instant, const timescale::TZoneOffsets& Zone)
{
    // Converts TT to UT and then to civil time in Zone before LocalTime rounds it to the minute.
    return day_details::LocalTime(timescale::UniversalToCivil(timescale::DynamicalToUniversal(Instant), Zone));
}

// The Sun's altitude at Instant from the samples around it (linear between them).
long double SunAltitudeAt(const night_chart::TNightChart& Chart, TDateTime Instant)
{
    const auto& S = Chart.Samples;
    // Samples must be ordered by Instant; lower_bound finds the first at or after it.
    const auto After = std::lower_bound(S.begin(), S.end(), Instant,
                                        [](const night_chart::TSample& A, TDateTime T) { return A.Instant < T; });
    // Outside the sampled span the nearest end sample's altitude is used.
    if (After == S.begin())
        return S.front().SunAltitude;
    if (After == S.end())
        return S.back().SunAltitude;
    const auto Before = After - 1;
    // For example, a quarter of the way from -20° to -10° gives -17.5°.
    const long double Share = (Instant - Before->Instant) / (After->Instant - Before->Instant);
    return Before->SunAltitude + Share * (After->SunAltitude - Before->SunAltitude);
}

std::vector<std::string> Lines(const std::string& Text)
{
    std::vector<std::string> Result;
    std::size_t From = 0;
    // Using <= keeps a trailing empty piece, so "a\n" gives {"a", ""} and "" gives {""}.
    while (From <= Text.size()) {
        const std::size_t End = std::min(Text.find('\n', From), Text.size());
        Result.push_back(Text.substr(From, End - From));
        From = End + 1;
    }
    return Result;
}

}  // namespace

TMoment MoonMoment(const night_chart::TNightChart& Chart, const timescale::TZoneOffsets& Zone,
                   std::optional<TDateTime> Now)
{
    // Now is used here even outside the chart's span; only the chart's line of now is limited to
    // the span.
    if (Now)
        return {*Now, "сейчас, " + TimeOf(*Now, Zone)};
    const night_chart::TMark* Transit = nullptr;
    const night_chart::TMark* Rise = nullptr;
    // Only the first mark of each kind in Chart.Marks counts.
    for (const night_chart::TMark& Mark : Chart.Marks) {
        if (Mark.Kind == night_chart::TMarkKind::Transit && Transit == nullptr)
            Transit = &Mark;
        if (Mark.Kind == night_chart::TMarkKind::Moonrise && Rise == nullptr)
            Rise = &Mark;
    }
    // The culmination wins only with the Moon up and the Sun below sunrise altitude; otherwise the
    // rise, then any culmination, then Chart.From.
    if (Transit != nullptr && Transit->Altitude > 0 &&
        SunAltitudeAt(Chart, Transit->Instant) < sun_horizon::SunriseAltitude)
        return {Transit->Instant, "в кульминации, " + TimeOf(Transit->Instant, Zone)};
    if (Rise != nullptr)
        return {Rise->Instant, "при восходе, " + TimeOf(Rise->Instant, Zone)};
    if (Transit != nullptr)
        return {Transit->Instant, "в кульминации, " + TimeOf(Transit->Instant, Zone)};
    return {Chart.From, "в " + TimeOf(Chart.From, Zone)};
}

TDayView MakeDayView(const std::string& DateLine, const std::string& PlaceName, const std::string& Details,
                     const night_chart::TNightChart& Chart, const timescale::TZoneOffsets& Zone,
                     std::optional<TDateTime> Now)
{
    TDayView View;
    View.Title = PlaceName.empty() ? DateLine : DateLine + " — " + PlaceName;
    // Keeps Now only within From..To, so the chart draws no line of now on another day.
    const std::optional<TDateTime> NowInSpan =
        Now && *Now >= Chart.From && *Now <= Chart.To ? Now : std::optional<TDateTime>();
    const TMoment Moment = MoonMoment(Chart, Zone, Now);
    View.MoonInstant = Moment.Instant;
    View.Observer = Chart.Observer;
    View.MoonMoment = "Луна " + Moment.Name;
    View.MoonName = "Луна, как она видна " + day_details::InPlace(PlaceName) + ", " + Moment.Name;
    night_chart_picture::TOptions Options;
    Options.Width = ChartWidth;
    Options.Height = ChartHeight;
    Options.Now = NowInSpan;
    View.Chart = night_chart_picture::ChartPicture(Chart, Zone, Options);
    // The options are reused, so the dark chart matches the light one in size and now line.
    Options.Theme = night_chart_picture::TTheme::Dark;
    View.DarkChart = night_chart_picture::ChartPicture(Chart, Zone, Options);
    View.MoonDescription = View.Chart.Description;
    std::vector<std::string> All = Lines(Details);
    // Drops the date line; an empty Details leaves no facts.
    if (!All.empty())
        All.erase(All.begin());
    View.Facts = std::move(All);
    return View;
}

void DrawMoonAsSeen(vcl::TCanvas& Canvas, const vcl::TRect& Rect, TDateTime Instant,
                    const horizon::TObserver& Observer, vcl::TColor Back)
{
    Canvas.Brush.Color = Back;
    Canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
    // The pen takes the background colour so the filled rectangle shows no border.
    Canvas.Pen.Color = Back;
    Canvas.Pen.Width = 1;
    Canvas.Rectangle(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
    // The clamp can make the disc larger or smaller than Rect; it is always drawn from the
    // top-left corner.
    const int Size = std::clamp(std::min(Rect.Width(), Rect.Height()), moon_disc::MinimumSize, moon_disc::MaximumSize);
    const moon_disc::TImage Disc = moon_disc::Render(moon_disc::AppearanceAt(Instant, Observer), Size);
    Canvas.DrawImage(Rect.Left, Rect.Top, Disc.Width, Disc.Height, Disc.Pixels.data());
}

}  // namespace day_view
