#include "cli/astro_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

#include "astro/moon.h"
#include "astro/phases.h"
#include "astro/events.h"
#include "astro/horizon.h"
#include "astro/moon_orientation.h"
#include "astro/sun_horizon.h"
#include "astro/timescale.h"
#include "astro/tolm_math.h"
#include "cli/args.h"
#include "cli/civil_time.h"
#include "cli/options.h"
#include "cli/quote.h"
#include "cli/numbers.h"
#include "cli/place_option.h"
#include "sky/day_sky.h"
#include "cli/table_output.h"

namespace cli {

namespace {

// The instant is the last argument of age and position.
constexpr std::string_view InstantUsage = "instant (YYYY-MM-DD[THH:MM[:SS]])";

// printf-style formatting onto std::cout, so that main sees a failed write.
[[gnu::format(gnu_printf, 1, 2)]] void Print(const char* Format, ...)
{
    char Line[512];
    std::va_list Args;
    va_start(Args, Format);
    const int Length = std::vsnprintf(Line, sizeof Line, Format, Args);
    va_end(Args);
    if (Length > 0)
        std::cout.write(Line, Length < static_cast<int>(sizeof Line) ? Length : static_cast<int>(sizeof Line) - 1);
}

std::string PhaseFraction(const phases::TDayPicture& Day)
{
    char Text[32];
    std::snprintf(Text, sizeof Text, "%.4Lf", events::Illumination(Day.Noon).Fraction);
    return Text;
}

}  // namespace

int RunMonth(std::span<const std::string> Args)
{
    const TParsedArguments Parsed = ParseOptions(Args, {"--format", "--place", "--tz"});
    ExpectPositional(Parsed, 0, 1, "month (YYYY-MM)");
    const TFormat Format = ParseFormat(Parsed.Value("--format"));
    if (Parsed.Value("--place") && Format == TFormat::Tsv)
        throw UsageError("--place adds the moonrise and moonset to csv and json: give --format csv or json");
    YearMonth Month{};
    if (Parsed.Positional.empty()) {
        std::uint16_t Day = 0;
        rtl::DecodeDate(rtl::Date(), Month.Year, Month.Month, Day);
    } else {
        Month = ParseYearMonth(Parsed.Positional[0]);
    }
    const std::vector<phases::TDayPicture> Days = phases::MonthPictures(Month.Year, Month.Month);
    if (Format == TFormat::Tsv) {
        // The table names no civil day, but a zone given is checked all the same: a bad
        // one is refused, never passed over.
        if (const std::optional<std::string> Zone = Parsed.Value("--tz"))
            (void)TTimeScale::FromOption(Zone, false);
        // The default table, byte for byte as it has always been.
        for (const phases::TDayPicture& Day : Days)
            Print("%04u-%02u-%02u\t%.9Lf\t%d\n", unsigned{Month.Year}, unsigned{Month.Month}, unsigned{Day.Day},
                  Day.Age, Day.Picture);
        return ExitOk;
    }
    // The civil days of the zone (--tz, else the place's, else the system's) and, with a
    // place, each day's moonrises, transits and moonsets there: the model of their sky.
    std::vector<std::string_view> Columns = {"date", "age", "picture", "phase", "phase_name", "illumination"};
    const std::optional<std::string> PlaceArgument = Parsed.Value("--place");
    const std::optional<places::TPlace> Place =
        PlaceArgument ? std::optional<places::TPlace>(CommandPlace(PlaceArgument)) : std::nullopt;
    const TTimeScale Scale = Place ? PlaceScale(Parsed.Value("--tz"), *Place, false)
                                   : TTimeScale::FromOption(Parsed.Value("--tz"), false);
    if (Place)
        SayDefaults(&*Place, Scale, true, Parsed.Value("--tz").has_value());
    day_sky::TWants Wants;
    Wants.Pictures = Wants.Apsides = Wants.LunarDays = Wants.Eclipses = Wants.Sun = false;
    const auto Last = static_cast<std::uint16_t>(Days.size());
    const day_sky::TSkyDays Sky({Month.Year, Month.Month, 1}, {Month.Year, Month.Month, Last}, Scale.Zone(),
                                Place ? std::optional<horizon::TObserver>(ObserverOf(*Place)) : std::nullopt, Wants);
    std::vector<std::vector<TField>> SkyFields(Days.size());
    // The Moon's sign and constellation at 12:00 TT, the instant of the day's picture.
    Columns.push_back("sign");
    Columns.push_back("constellation");
    if (Place)
        for (const std::string_view Column : {"moonrise", "transit", "transit_altitude_deg", "moonset"})
            Columns.push_back(Column);
    for (const day_sky::TDaySky& Day : Sky.Days()) {
        if (!Place)
            break;
        std::vector<std::string> Lists[4];
        for (const horizon::THorizonEvent& Event : Day.Horizon) {
            const std::string When = Scale.FormatInstantSeconds(Event.Instant);
            if (Event.Kind == horizon::THorizonEventKind::Moonrise) {
                Lists[0].push_back(When);
            } else if (Event.Kind == horizon::THorizonEventKind::Moonset) {
                Lists[3].push_back(When);
            } else {
                Lists[1].push_back(When);
                Lists[2].push_back(Fixed(Event.Altitude, 1));
            }
        }
        // JSON: an array of each (a day may have none, or two near the poles); CSV: the
        // values separated by spaces.
        for (std::size_t k = 0; k < 4; ++k) {
            std::string Text;
            for (const std::string& Each : Lists[k])
                Text += (Text.empty() ? "" : Format == TFormat::Json ? ", " : " ") +
                        (Format == TFormat::Json && k != 2 ? JsonString(Each) : Each);
            SkyFields[Day.Date.Day - 1u].push_back(Format == TFormat::Json ? TField{"[" + Text + "]", false}
                                                                           : TField{Text, true});
        }
    }
    TTableWriter Table(Format, std::cout, Columns, 3);
    for (const phases::TDayPicture& Day : Days) {
        char Date[32], Age[40];
        std::snprintf(Date, sizeof Date, "%04u-%02u-%02u", unsigned{Month.Year}, unsigned{Month.Month}, unsigned{Day.Day});
        std::snprintf(Age, sizeof Age, "%.9Lf", Day.Age);
        // The phase of the civil day (a day the zone skipped: of its TT day).
        const day_sky::TDaySky* Civil = Sky.Day({Month.Year, Month.Month, Day.Day});
        const events::TPhaseName Name =
            Civil != nullptr ? Civil->Phase : events::DayPhaseName({Day.Noon - 0.5, Day.Noon + 0.5}, Sky.Phases());
        std::vector<TField> Row = {{Date, true},
                                   {Age, false},
                                   {std::to_string(Day.Picture), false},
                                   {std::string(events::PhaseKey(Name)), true},
                                   {std::string(events::PhaseName(Name)), true},
                                   {PhaseFraction(Day), false}};
        const zodiac::TSign Sign = Civil != nullptr ? Civil->SignAtNoon : zodiac::MoonSign(Day.Noon);
        const zodiac::TConstellation Constellation =
            Civil != nullptr ? Civil->ConstellationAtNoon : zodiac::MoonConstellation(Day.Noon);
        Row.push_back({std::string(zodiac::SignKey(Sign)), true});
        Row.push_back({std::string(zodiac::ConstellationAbbreviation(Constellation)), true});
        const std::vector<TField>& Extra = SkyFields.at(Day.Day - 1u);
        Row.insert(Row.end(), Extra.begin(), Extra.end());
        Table.Row(Row);
    }
    Table.Finish();
    return ExitOk;
}

int RunAge(std::span<const std::string> Args)
{
    ExpectArgumentCount(Args, Args.empty() ? 0 : 1, InstantUsage);
    if (Args.empty() || Args[0] == "now") {
        Print("%.9Lf\tUT\n", moon::MoonAge(timescale::UniversalToDynamical(NowUniversal())));
        return ExitOk;
    }
    std::string_view Text = Args[0];
    const std::optional<int> Offset = SplitOffset(Text);
    const rtl::TDateTime Given = ParseInstant(Text, "instant", Args[0]);
    if (!Offset) {
        Print("%.9Lf\tTT\n", moon::MoonAge(Given));
        return ExitOk;
    }
    const rtl::TDateTime Universal = Given - *Offset / 86400.0;
    // The calendar's years are 0001..9999 in UT as in TT: a local time of 1 January of
    // the year 1 east of Greenwich is still in the year 0.
    if (Universal < rtl::EncodeDate(1, 1, 1) || Universal >= rtl::EncodeDate(9999, 12, 31) + 1.0)
        throw UsageError("bad instant " + QuoteArgument(Args[0]) + ": " +
                         (Universal < rtl::EncodeDate(1, 1, 1) ? "before" : "after") +
                         " the years 0001..9999 in UT (0001-01-01T00:00Z..9999-12-31T23:59:59Z)");
    Print("%.9Lf\tUT\n", moon::MoonAge(timescale::UniversalToDynamical(Universal)));
    return ExitOk;
}

int RunPosition(std::span<const std::string> Args)
{
    const TParsedArguments Parsed = ParseOptions(Args, {"--place"});
    if (Parsed.Positional.empty())
        throw UsageError("missing argument: body (sun or moon)");
    const std::string& Body = Parsed.Positional[0];
    if (Body != "sun" && Body != "moon")
        throw UsageError("bad body " + QuoteArgument(Body) + ": expected sun or moon");
    ExpectPositional(Parsed, 2, 2, InstantUsage);
    // An instant in TT, or now.
    const rtl::TDateTime Instant = Parsed.Positional[1] == "now" ? timescale::UniversalToDynamical(NowUniversal())
                                                                  : ParseInstant(Parsed.Positional[1]);
    // The place is checked before anything is written: a bad one leaves standard output
    // empty, not a position without its altitude.
    const std::optional<std::string> PlaceArgument = Parsed.Value("--place");
    const std::optional<horizon::TObserver> Observer =
        PlaceArgument ? std::optional<horizon::TObserver>(ObserverOf(CommandPlace(PlaceArgument))) : std::nullopt;
    moon::TCelestialPosition Position{};
    if (Body == "sun")
        moon::SunPosition(Instant, Position);
    else
        moon::MoonPosition(Instant, Position);
    // 9 decimals of a degree are 0.0000036": every digit the series can mean and more.
    // The library's right ascension is the arc tangent's, -180..180; shown in 0..360
    // and as the hours, minutes and seconds of time astronomers write.
    const rtl::Extended RightAscension = tolm_math::Normalize360(Position.RightAscension);
    const long long Tenths = std::llround(RightAscension / 15.0L * 36000.0L) % (24 * 36000);
    Print("longitude:       %.9Lf deg\n"
          "latitude:        %.9Lf deg\n"
          "distance:        %.3Lf km\n"
          "right ascension: %.9Lf deg (%02lldh %02lldm %02lld.%llds)\n"
          "declination:     %.9Lf deg\n",
          Position.Longitude, Position.Latitude, Position.Distance, RightAscension, Tenths / 36000,
          Tenths / 600 % 60, Tenths / 10 % 60, Tenths % 10, Position.Declination);
    // At a place: the topocentric altitude and azimuth of the centre, without refraction.
    if (Observer) {
        const rtl::Extended Altitude = Body == "sun" ? sun_horizon::SunTopocentric(Instant, *Observer).Altitude
                                                     : horizon::MoonTopocentric(Instant, *Observer).Altitude;
        const rtl::Extended Azimuth = Body == "sun" ? sun_horizon::SunTopocentric(Instant, *Observer).Azimuth
                                                    : horizon::MoonTopocentric(Instant, *Observer).Azimuth;
        Print("altitude:        %s deg (topocentric, of the centre, without refraction)\n"
              "azimuth:         %s deg (from north through east)\n",
              Fixed(Altitude, 4).c_str(), Fixed(Azimuth, 4).c_str());
        // The Moon's disc as turned in the sky there (astro/moon_orientation).
        if (Body == "moon") {
            const moon_orientation::TMoonOrientation Orientation = moon_orientation::MoonOrientation(Instant, *Observer);
            Print("bright limb:     %s deg (position angle chi of its midpoint, from north through east)\n"
                  "parallactic:     %s deg (position angle q of the zenith; chi - q from the zenith)\n"
                  "libration:       %s deg in longitude, %s deg in latitude (geocentric, total)\n"
                  "axis:            %s deg (position angle P of the Moon's north pole)\n",
                  Fixed(Orientation.BrightLimbAngle, 2).c_str(), Fixed(Orientation.ParallacticAngle, 2).c_str(),
                  Fixed(Orientation.Libration.Longitude, 3).c_str(), Fixed(Orientation.Libration.Latitude, 3).c_str(),
                  Fixed(Orientation.Libration.AxisAngle, 3).c_str());
        }
    }
    return ExitOk;
}

}  // namespace cli
