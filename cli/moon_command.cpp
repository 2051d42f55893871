#include "cli/moon_command.h"

#include <charconv>
#include <iostream>
#include <optional>
#include <vector>

#include "astro/timescale.h"
#include "cli/args.h"
#include "cli/now_command.h"
#include "cli/options.h"
#include "cli/place_option.h"
#include "cli/quote.h"
#include "cli/render_command.h"
#include "picture/moon_disc.h"

namespace cli {

TMoonRequest ParseMoonArguments(std::span<const std::string> Args, bool Announce)
{
    TMoonRequest Request;
    for (const std::string& Arg : Args)
        if (Arg == "--help" || Arg == "-h") {
            Request.Help = true;
            return Request;
        }
    const TParsedArguments Parsed = ParseOptions(Args, {"--place", "--tz", "--size", "-o", "--output"});
    ExpectPositional(Parsed, 0, 1, "");
    const std::optional<std::string> Short = Parsed.Value("-o"), Long = Parsed.Value("--output");
    if (Short && Long)
        throw UsageError("option -o given twice (as -o and --output)");
    if (!Short && !Long)
        throw UsageError("missing option: -o FILE");
    Request.Output = Short ? *Short : *Long;
    ImageFormatOf(Request.Output);
    if (const std::optional<std::string> Size = Parsed.Value("--size")) {
        int Value = 0;
        const auto [End, Error] = std::from_chars(Size->data(), Size->data() + Size->size(), Value);
        if (Error != std::errc() || End != Size->data() + Size->size() || Value < moon_disc::MinimumSize ||
            Value > moon_disc::MaximumSize)
            throw UsageError("bad size " + QuoteArgument(*Size) + ": expected a whole number of pixels, " +
                             std::to_string(moon_disc::MinimumSize) + " to " + std::to_string(moon_disc::MaximumSize));
        Request.Size = Value;
    }
    const places::TPlace Place = CommandPlace(Parsed.Value("--place"));
    const TTimeScale Scale = PlaceScale(Parsed.Value("--tz"), Place, false);
    const rtl::TDateTime Universal =
        InstantUniversal(Parsed.Positional.empty() ? std::nullopt : std::optional<std::string>(Parsed.Positional[0]), Scale);
    CheckSkyInstant(Universal);
    if (Announce)
        SayDefaults(&Place, Scale, Parsed.Value("--place").has_value(), Parsed.Value("--tz").has_value());
    Request.Instant = timescale::UniversalToDynamical(Universal);
    Request.Observer = ObserverOf(Place);
    return Request;
}

std::string_view MoonUsage()
{
    return "Usage: lunacal-cli moon [INSTANT|now] [--place PLACE] [--tz ZONE|UTC] [--size PX] -o FILE\n\n"
           "The Moon's disc as the eye sees it from the place at the instant: the zenith at the\n"
           "top, the lit side toward the bright limb's angle from the zenith (chi - q; 90 deg is\n"
           "on the left), the terminator at the topocentric phase angle, the face turned by the\n"
           "libration, the night side dark with a faint earthshine; outside the disc\n"
           "transparent (PNG, WebP) or black (JPEG, BMP).\n\n"
           "  INSTANT            YYYY-MM-DDTHH:MM[:SS] with Z or an offset, else the local time\n"
           "                     of the zone; default: now.\n"
           "  --place PLACE      a city's name or LAT,LON[,HEIGHT] (default: the system zone's\n"
           "                     place).\n"
           "  --tz ZONE|UTC      the zone of a local INSTANT (default: the place's).\n"
           "  --size PX          the picture's width and height, 16 to 2048 pixels; default 256.\n"
           "  -o, --output FILE  the image; its format by the extension as for render: .png,\n"
           "                     .jpg or .jpeg, .bmp, .webp; '-' is standard output (PNG).\n"
           "                     A file is replaced whole or not at all.\n"
           "  -h, --help         this text\n";
}

int RunMoon(std::span<const std::string> Args)
{
    const TMoonRequest Request = ParseMoonArguments(Args, true);
    if (Request.Help) {
        std::cout << MoonUsage();
        return ExitOk;
    }
    std::vector<std::string> HelperArgs = {"moon"};
    HelperArgs.insert(HelperArgs.end(), Args.begin(), Args.end());
    return RunDrawingHelper(HelperArgs);
}

}  // namespace cli
