#include "cli/chart_command.h"

#include <iostream>
#include <stdexcept>
#include <vector>

#include "cli/args.h"
#include "cli/numbers.h"
#include "cli/options.h"
#include "cli/output_file.h"
#include "cli/place_option.h"
#include "cli/quote.h"
#include "cli/table_output.h"
#include "rtl/sysutils.h"
#ifdef LUNACAL_RENDER
#include "cli/render_command.h"
#endif

namespace cli {

ChartRequest ParseChartArguments(std::span<const std::string> Args)
{
    const TParsedArguments Parsed =
        ParseOptions(Args, {"--place", "--tz", "--format", "--theme", "-o", "--output"});
    ExpectPositional(Parsed, 0, 1, "");
    ChartRequest Request;
    if (!Parsed.Positional.empty())
        Request.Date = Parsed.Positional[0];
    Request.Place = Parsed.Value("--place");
    Request.Zone = Parsed.Value("--tz");
    if (Parsed.Value("-o") && Parsed.Value("--output"))
        throw UsageError("option -o given twice (as -o and --output)");
    Request.Output = Parsed.Value("-o") ? Parsed.Value("-o") : Parsed.Value("--output");
    if (Request.Output && Request.Output->empty())
        throw UsageError("empty file name after -o");
    if (const std::optional<std::string> Format = Parsed.Value("--format")) {
        if (*Format != "json")
            throw UsageError("bad --format " + QuoteArgument(*Format) + ": expected json (an image by -o FILE's extension)");
        Request.Json = true;
    }
    if (const std::optional<std::string> Theme = Parsed.Value("--theme")) {
        if (*Theme == "dark")
            Request.Theme = night_chart_picture::TTheme::Dark;
        else if (*Theme != "light")
            throw UsageError("bad --theme " + QuoteArgument(*Theme) + ": expected light or dark");
    }
    if (Request.Date)
        ParseDate(*Request.Date, "date");
    if (!Request.Json && !Request.Output)
        throw UsageError("missing option: -o FILE (or --format json)");
    if (!Request.Json)
        ChartFormatOf(*Request.Output);
    return Request;
}

std::string ChartFormatOf(std::string_view Output)
{
    const std::size_t Slash = Output.rfind('/');
    const std::string_view Name = Slash == std::string_view::npos ? Output : Output.substr(Slash + 1);
    const std::size_t Dot = Name.rfind('.');
    if (Dot != std::string_view::npos && Dot != 0) {
        std::string Extension(Name.substr(Dot + 1));
        for (char& c : Extension)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        if (Extension == "svg")
            return "svg";
    }
#ifdef LUNACAL_RENDER
    try {
        return ImageFormatOf(Output);
    } catch (const UsageError&) {
        throw UsageError("unknown picture format of " + QuoteArgument(Output) +
                         " (.svg, .png, .jpg, .jpeg, .bmp or .webp)");
    }
#else
    throw UsageError("this build draws no images: only " + QuoteArgument(".svg") + " or --format json");
#endif
}

ChartWork MakeChart(const ChartRequest& Request)
{
    const places::TPlace Place = CommandPlace(Request.Place);
    const TTimeScale Scale = PlaceScale(Request.Zone, Place, false);
    const rtl::TDateTime Now = timescale::UniversalToDynamical(NowUniversal());
    const CalendarDate Date = Request.Date ? ParseDate(*Request.Date, "date") : Scale.LocalDate(Now);
    const day_sky::TCivilDate Civil{Date.Year, Date.Month, Date.Day};
    night_chart::TNightChart Chart{};
    try {
        Chart = night_chart::NightChart(Civil, Scale.Zone(), ObserverOf(Place));
    } catch (const rtl::EConvertError&) {
        throw UsageError("the night after " + DateText(Date) + " lies outside the span of the Moon's events");
    }
    night_chart_picture::TOptions Options;
    Options.Theme = Request.Theme;
    Options.Now = Now;
    night_chart_picture::TPicture Picture = night_chart_picture::ChartPicture(Chart, Scale.Zone(), Options);
    return {Place, Scale, Date, std::move(Chart), std::move(Picture)};
}

std::string ChartJson(const ChartWork& Work)
{
    const TFormat Format = TFormat::Json;
    const auto When = [&](rtl::TDateTime Instant) { return InstantField(Work.Scale, Format, Instant); };
    std::vector<std::string> Samples, Bands, Dark, Marks;
    for (const night_chart::TSample& Sample : Work.Chart.Samples) {
        TJsonObject Object;
        Object.Add("instant", When(Sample.Instant));
        Object.Add("moon_altitude_deg", Fixed(Sample.MoonAltitude, 3), false);
        Object.Add("sun_altitude_deg", Fixed(Sample.SunAltitude, 3), false);
        Samples.push_back(Object.Text());
    }
    for (const night_chart::TBand& Band : Work.Chart.Bands) {
        TJsonObject Object;
        Object.Add("kind", std::string(sun_horizon::SunStateKey(Band.Kind)), true);
        Object.Add("from", When(Band.From));
        Object.Add("to", When(Band.To));
        Bands.push_back(Object.Text());
    }
    for (const day_sky::TInterval& Interval : Work.Chart.DarkSky) {
        TJsonObject Object;
        Object.Add("from", When(Interval.Begin));
        Object.Add("to", When(Interval.End));
        Dark.push_back(Object.Text());
    }
    for (const night_chart::TMark& Mark : Work.Chart.Marks) {
        TJsonObject Object;
        Object.Add("key", std::string(night_chart::MarkKey(Mark.Kind)), true);
        Object.Add("instant", When(Mark.Instant));
        Object.Add("altitude_deg", Fixed(Mark.Altitude, 1), false);
        Marks.push_back(Object.Text());
    }
    TJsonObject Object;
    Object.Add("date", DateText(Work.Date), true);
    Object.Add("zone", Work.Scale.Name(), true);
    Object.Add("place", PlaceText(Work.Place), true);
    Object.Add("latitude", Fixed(Work.Place.Latitude, 4), false);
    Object.Add("longitude", Fixed(Work.Place.Longitude, 4), false);
    Object.Add("from", When(Work.Chart.From));
    Object.Add("to", When(Work.Chart.To));
    Object.Add("samples", JsonArray(Samples), false);
    Object.Add("bands", JsonArray(Bands), false);
    Object.Add("dark_sky", JsonArray(Dark), false);
    Object.Add("marks", JsonArray(Marks), false);
    Object.Add("description", Work.Picture.Description, true);
    return Object.Text() + "\n";
}

std::string_view ChartUsage()
{
    return "Usage: lunacal-cli chart [YYYY-MM-DD] [--place PLACE] [--tz ZONE|UTC] -o FILE\n"
           "       lunacal-cli chart [YYYY-MM-DD] [--place PLACE] [--tz ZONE|UTC] --format json [-o FILE]\n\n"
           "The chart of the night after a day at a place, as the window's day view draws it:\n"
           "from 12:00 of the day to 12:00 of the next in the zone (23 or 25 hours where the\n"
           "clocks change), the Moon's and the Sun's altitude, the day, the civil, nautical and\n"
           "astronomical twilight and the night as bands, the dark sky (the night without the\n"
           "Moon) hatched, the moonrise, culmination, moonset, sunrise and sunset with their\n"
           "times, and now where it falls in the span.\n\n"
           "  YYYY-MM-DD         the day (default: today in the zone).\n"
           "  --place PLACE      coordinates or a city's name, as the other commands take it;\n"
           "                     default: the principal location of the system's time zone.\n"
           "  --tz ZONE          an IANA time zone or UTC; default: the zone of a place found by\n"
           "                     name, else the system's zone.\n"
           "  -o, --output FILE  the picture; its format by the extension: .svg (a vector\n"
           "                     picture), .png, .jpg or .jpeg, .bmp, .webp (where Qt has a\n"
           "                     WebP writer); no extension or '-' (standard output) is PNG. A\n"
           "                     file is replaced whole or not at all; with --format json, the\n"
           "                     data goes there instead of standard output.\n"
           "  --format json      the data: date, zone, place, latitude, longitude, from, to;\n"
           "                     samples (every 10 minutes from `from` to `to`, both included:\n"
           "                     145 on a day of 24 hours, 139 or 151 on one of 23 or 25) of\n"
           "                     instant, moon_altitude_deg, sun_altitude_deg (the topocentric\n"
           "                     centres without refraction, as `now` gives them); bands of kind\n"
           "                     (day, civil-twilight, nautical-twilight, astronomical-twilight,\n"
           "                     night), from, to, contiguous over the span, their edges the\n"
           "                     events `riseset --body sun` lists; dark_sky (from, to); marks\n"
           "                     of key (moonrise, transit, moonset, sunrise, sunset, as\n"
           "                     riseset keys them), instant and altitude_deg; description, the\n"
           "                     events in words as a screen reader hears them.\n"
           "  --theme light|dark the frame around the chart: white (default) or dark, as the\n"
           "                     window draws it in a dark theme.\n"
           "  -h, --help         this text\n";
}

int RunChart(std::span<const std::string> Args)
{
    const ChartRequest Request = ParseChartArguments(Args);
    if (!Request.Json && ChartFormatOf(*Request.Output) != "svg") {
#ifdef LUNACAL_RENDER
        // The image is drawn by the drawing helper, with Qt and the compiled-in font.
        std::vector<std::string> HelperArgs = {"chart"};
        HelperArgs.insert(HelperArgs.end(), Args.begin(), Args.end());
        return RunDrawingHelper(HelperArgs);
#endif
    }
    const ChartWork Work = MakeChart(Request);
    const std::string Text = Request.Json ? ChartJson(Work) : night_chart_picture::Svg(Work.Picture);
    if (Request.Output) {
        WriteOutputFile(*Request.Output, Text);
    } else {
        std::cout << Text;
        std::cout.flush();
        if (!std::cout)
            throw std::runtime_error("cannot write the output");
    }
    return ExitOk;
}

}  // namespace cli
