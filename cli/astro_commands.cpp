#include "cli/astro_commands.h"

#include <cstdarg>
#include <cstdio>
#include <iostream>
#include <string_view>

#include "astro/moon.h"
#include "astro/phases.h"
#include "cli/args.h"
#include "cli/quote.h"

namespace cli {

namespace {

// The instant is the last argument of age and position.
constexpr std::string_view InstantUsage = "instant (YYYY-MM-DD[THH:MM[:SS]])";

// printf-style formatting onto std::cout, so that main sees a failed write.
[[gnu::format(printf, 1, 2)]] void Print(const char* Format, ...)
{
    char Line[512];
    std::va_list Args;
    va_start(Args, Format);
    const int Length = std::vsnprintf(Line, sizeof Line, Format, Args);
    va_end(Args);
    if (Length > 0)
        std::cout.write(Line, Length < static_cast<int>(sizeof Line) ? Length : static_cast<int>(sizeof Line) - 1);
}

}  // namespace

int RunMonth(std::span<const std::string> Args)
{
    ExpectArgumentCount(Args, 1, "month (YYYY-MM)");
    const YearMonth Month = ParseYearMonth(Args[0]);
    for (const phases::TDayPicture& Day : phases::MonthPictures(Month.Year, Month.Month))
        Print("%04u-%02u-%02u\t%.9Lf\t%d\n", unsigned{Month.Year}, unsigned{Month.Month},
                    unsigned{Day.Day}, Day.Age, Day.Picture);
    return ExitOk;
}

int RunAge(std::span<const std::string> Args)
{
    ExpectArgumentCount(Args, 1, InstantUsage);
    const rtl::TDateTime Instant = ParseInstant(Args[0]);
    Print("%.9Lf\n", moon::MoonAge(Instant));
    return ExitOk;
}

int RunPosition(std::span<const std::string> Args)
{
    if (Args.empty())
        throw UsageError("missing argument: body (sun or moon)");
    const std::string& Body = Args[0];
    if (Body != "sun" && Body != "moon")
        throw UsageError("bad body " + QuoteArgument(Body) + ": expected sun or moon");
    ExpectArgumentCount(Args, 2, InstantUsage);
    const rtl::TDateTime Instant = ParseInstant(Args[1]);
    moon::TCelestialPosition Position{};
    if (Body == "sun")
        moon::SunPosition(Instant, Position);
    else
        moon::MoonPosition(Instant, Position);
    // 9 decimals of a degree are 0.0000036": every digit the series can mean and more.
    Print("longitude:       %.9Lf deg\n"
                "latitude:        %.9Lf deg\n"
                "distance:        %.3Lf km\n"
                "right ascension: %.9Lf deg\n"
                "declination:     %.9Lf deg\n",
                Position.Longitude, Position.Latitude, Position.Distance, Position.RightAscension,
                Position.Declination);
    return ExitOk;
}

}  // namespace cli
