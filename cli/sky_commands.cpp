#include "cli/sky_commands.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>
#include <stdexcept>

#include "astro/events.h"
#include "cli/args.h"
#include "cli/civil_time.h"
#include "cli/eclipse_fields.h"
#include "cli/event_stream.h"
#include "cli/numbers.h"
#include "cli/options.h"
#include "cli/place_option.h"
#include "cli/progress.h"
#include "cli/quote.h"
#include "cli/table_output.h"
#include "sky/day_sky.h"

namespace cli {

namespace {

std::int64_t DayNumber(const CalendarDate& Date)
{
    return static_cast<std::int64_t>(rtl::EncodeDate(Date.Year, Date.Month, Date.Day));
}

// The TT span from the first day of FROM to the last day of TO (or of FROM alone).
struct TCommandPeriod {
    TPeriod From, To;
    timescale::TDaySpan Span;
};

TCommandPeriod CommandPeriod(const TParsedArguments& Parsed, const TTimeScale& Scale)
{
    const TPeriod From = ParsePeriod(Parsed.Positional.at(0), "from");
    const TPeriod To = Parsed.Positional.size() > 1 ? ParsePeriod(Parsed.Positional[1], "to") : From;
    if (DayNumber(To.Last) < DayNumber(From.First))
        throw UsageError("the span ends before it begins: " + QuoteArgument(Parsed.Positional[1]) + " is before " +
                         QuoteArgument(Parsed.Positional[0]));
    return {From, To, Scale.PeriodSpan(From, To)};
}

int YearOf(rtl::TDateTime Dynamical)
{
    return DateOfDay(static_cast<std::int64_t>(std::floor(Dynamical))).Year;
}

void CheckWritten()
{
    std::cout.flush();
    if (!std::cout)
        throw std::runtime_error("cannot write the output");
}

day_sky::TCivilDate CivilOf(const CalendarDate& Date)
{
    return {Date.Year, Date.Month, Date.Day};
}

// The name of the day's missing event and its key in the tables.
struct TMissing {
    horizon::THorizonEventKind Kind;
    std::string_view Key, Name;
};
constexpr TMissing Missing[] = {
    {horizon::THorizonEventKind::Moonrise, "no-moonrise", "Луна не восходит"},
    {horizon::THorizonEventKind::Transit, "no-transit", "Нет кульминации"},
    {horizon::THorizonEventKind::Moonset, "no-moonset", "Луна не заходит"},
};

// up-all-day, down-all-day, or empty for a day that has a rise or a set.
std::string_view SkyKey(const day_sky::TDaySky& Day)
{
    switch (Day.Cover()) {
    case horizon::TSkyCover::UpThroughout: return "up-all-day";
    case horizon::TSkyCover::DownThroughout: return "down-all-day";
    case horizon::TSkyCover::RisesOrSets: break;
    }
    return "";
}

// --body moon|sun|moon,sun; none: the Moon.
struct TBodies {
    bool Moon, Sun;
};

TBodies ParseBodies(const std::optional<std::string>& Option)
{
    if (!Option || *Option == "moon")
        return {true, false};
    if (*Option == "sun")
        return {false, true};
    if (*Option == "moon,sun" || *Option == "sun,moon")
        return {true, true};
    throw UsageError("bad --body " + QuoteArgument(*Option) + ": expected moon, sun or moon,sun");
}

// The rows of a day the Sun does not rise or set on, or has no astronomical night.
struct TSunMissing {
    std::string_view Key, Name, Sky;
};

std::vector<TSunMissing> SunMissing(const sun_horizon::TSunDay& Sun)
{
    const auto Has = [&](sun_horizon::TSunEventKind Kind) {
        return std::any_of(Sun.Events.begin(), Sun.Events.end(),
                           [&](const sun_horizon::TSunEvent& Event) { return Event.Kind == Kind; });
    };
    const std::string_view Sky = Sun.PolarDay             ? "polar-day"
                                 : Sun.PolarNight          ? "polar-night"
                                 : Sun.NoNauticalNight     ? "no-nautical-night"
                                 : Sun.NoAstronomicalNight ? "no-astronomical-night"
                                                           : "";
    std::vector<TSunMissing> Rows;
    if (!Has(sun_horizon::TSunEventKind::Sunrise))
        Rows.push_back({"no-sunrise", "Солнце не восходит", Sky});
    if (!Has(sun_horizon::TSunEventKind::Sunset))
        Rows.push_back({"no-sunset", "Солнце не заходит", Sky});
    if (Sun.NoAstronomicalNight)
        Rows.push_back({"no-astronomical-night", "Нет астрономической ночи", Sky});
    return Rows;
}

}  // namespace

int RunRiseset(std::span<const std::string> Args)
{
    const TParsedArguments Parsed = ParseOptions(Args, {"--place", "--tz", "--format", "--body"});
    ExpectPositional(Parsed, 1, 2, "FROM (YYYY, YYYY-MM or YYYY-MM-DD)");
    const TFormat Format = ParseFormat(Parsed.Value("--format"));
    const TBodies Bodies = ParseBodies(Parsed.Value("--body"));
    const places::TPlace Place = CommandPlace(Parsed.Value("--place"));
    const TTimeScale Scale = PlaceScale(Parsed.Value("--tz"), Place, false);
    const TCommandPeriod Period = CommandPeriod(Parsed, Scale);
    SayDefaults(&Place, Scale, Parsed.Value("--place").has_value(), Parsed.Value("--tz").has_value());

    TTableWriter Table(Format, std::cout, {"instant", "key", "name", "azimuth_deg", "altitude_deg", "date", "sky"}, 5);
    TProgress Progress;
    const bool OutputOnTerminal = isatty(STDOUT_FILENO) == 1;
    const std::int64_t FirstDay = DayNumber(Period.From.First), Days = DayNumber(Period.To.Last) - FirstDay + 1;
    day_sky::TWants Wants;
    Wants.Phases = Wants.Pictures = Wants.Apsides = Wants.LunarDays = Wants.Eclipses = Wants.Zodiac = false;
    Wants.DarkSky = false;
    Wants.Horizon = Bodies.Moon;
    Wants.Sun = Bodies.Sun;
    day_sky::WalkDays(
        CivilOf(Period.From.First), CivilOf(Period.To.Last), Scale.Zone(), ObserverOf(Place), Wants,
        [&](const day_sky::TDaySky& Day) {
            const CalendarDate Date{Day.Date.Year, Day.Date.Month, Day.Date.Day};
            const TField DateField{DateText(Date), true};
            if (OutputOnTerminal)
                Progress.Hide();
            // A day without a rise, a transit or a set says so first. In TSV the record's
            // first field is the civil date (no time: never taken for an instant), and a
            // sixth field the sky (up-all-day, polar-night, ...) where there is one.
            const auto MissingRow = [&](std::string_view Key, std::string_view Name, std::string_view Sky) {
                if (Format == TFormat::Tsv) {
                    std::cout << DateField.Text << "\t" << Key << "\t" << Name << "\t\t"
                              << (Sky.empty() ? "" : "\t") << Sky << "\n";
                    return;
                }
                Table.Row({NullField(Format), {std::string(Key), true}, {std::string(Name), true}, NullField(Format),
                           NullField(Format), DateField,
                           Sky.empty() ? NullField(Format) : TField{std::string(Sky), true}});
            };
            if (Bodies.Moon)
                for (const TMissing& Each : Missing)
                    if (!Day.Has(Each.Kind))
                        MissingRow(Each.Key, Each.Name, SkyKey(Day));
            if (Bodies.Sun)
                for (const TSunMissing& Each : SunMissing(Day.Sun))
                    MissingRow(Each.Key, Each.Name, Each.Sky);
            // The Moon's and the Sun's events of the day merged by their instants.
            std::size_t m = 0, n = 0;
            while (m < Day.Horizon.size() || n < Day.Sun.Events.size()) {
                if (n == Day.Sun.Events.size() ||
                    (m < Day.Horizon.size() && Day.Horizon[m].Instant <= Day.Sun.Events[n].Instant)) {
                    const horizon::THorizonEvent& Event = Day.Horizon[m++];
                    const bool Transit = Event.Kind == horizon::THorizonEventKind::Transit;
                    Table.Row({InstantField(Scale, Format, Event.Instant),
                               {std::string(horizon::HorizonEventKey(Event.Kind)), true},
                               {std::string(horizon::HorizonEventName(Event.Kind)), true},
                               Transit ? NullField(Format) : TField{Fixed(Event.Azimuth, 1), false},
                               Transit ? TField{Fixed(Event.Altitude, 1), false} : NullField(Format), DateField,
                               NullField(Format)});
                } else {
                    const sun_horizon::TSunEvent& Event = Day.Sun.Events[n++];
                    const bool Noon = Event.Kind == sun_horizon::TSunEventKind::Noon;
                    Table.Row({InstantField(Scale, Format, Event.Instant),
                               {std::string(sun_horizon::SunEventKey(Event.Kind)), true},
                               {std::string(sun_horizon::SunEventName(Event.Kind)), true},
                               Noon ? NullField(Format) : TField{Fixed(Event.Azimuth, 1), false},
                               Noon ? TField{Fixed(Event.Altitude, 1), false} : NullField(Format), DateField,
                               NullField(Format)});
                }
            }
            if (Date.Day == 1) {  // flushed and reported once a month
                CheckWritten();
                Progress.Update(static_cast<double>(DayNumber(Date) - FirstDay + 1) / static_cast<double>(Days),
                                Date.Year);
            }
        });
    Table.Finish();
    CheckWritten();
    return ExitOk;
}

int RunEclipses(std::span<const std::string> Args)
{
    const TParsedArguments Parsed = ParseOptions(Args, {"--place", "--tz", "--format"}, {"--visible"});
    ExpectPositional(Parsed, 1, 2, "FROM (YYYY, YYYY-MM or YYYY-MM-DD)");
    const TFormat Format = ParseFormat(Parsed.Value("--format"));
    const std::optional<std::string> PlaceArgument = Parsed.Value("--place");
    // --visible: those seen from the place (the system zone's city without --place).
    const bool OnlyVisible = Parsed.Flag("--visible");
    const std::optional<places::TPlace> Place = PlaceArgument || OnlyVisible
                                                    ? std::optional<places::TPlace>(CommandPlace(PlaceArgument))
                                                    : std::nullopt;
    const TTimeScale Scale = Place ? PlaceScale(Parsed.Value("--tz"), *Place, false)
                                   : TTimeScale::FromOption(Parsed.Value("--tz"), false);
    const TCommandPeriod Period = CommandPeriod(Parsed, Scale);
    SayDefaults(Place ? &*Place : nullptr, Scale, PlaceArgument.has_value(), Parsed.Value("--tz").has_value());
    const std::optional<horizon::TObserver> Observer =
        Place ? std::optional<horizon::TObserver>(ObserverOf(*Place)) : std::nullopt;

    // TSV: the almanac's line (EclipseRow), the instants to the minute; CSV and JSON
    // every field.
    std::vector<std::string_view> Columns = {"instant", "key", "name"};
    const std::vector<std::string_view> Extra = EclipseColumns(Observer.has_value());
    Columns.insert(Columns.end(), Extra.begin(), Extra.end());
    Columns.push_back("lunation");
    TTableWriter Table(Format, std::cout, Columns, Columns.size());

    TProgress Progress;
    const bool OutputOnTerminal = isatty(STDOUT_FILENO) == 1;
    StreamEvents(
        Period.Span, TEventSet::PrincipalPhases, false,
        [&](const TEventChunk& Chunk) {
            if (OutputOnTerminal && !Chunk.Eclipses.empty())
                Progress.Hide();
            for (const eclipses::TEclipse& Eclipse : Chunk.Eclipses) {
                const std::optional<day_sky::TEclipseSeen> Seen =
                    Observer ? std::optional<day_sky::TEclipseSeen>(day_sky::SeeEclipse(Eclipse, *Observer))
                             : std::nullopt;
                if (OnlyVisible && Seen && Seen->Visibility == day_sky::TVisibility::NotVisible)
                    continue;
                Table.Row(EclipseRow(Eclipse, Scale, Format, Seen ? &*Seen : nullptr));
            }
            CheckWritten();
            Progress.Update(Chunk.Done, YearOf(Chunk.To - 0.5));
        },
        true);
    Table.Finish();
    CheckWritten();
    return ExitOk;
}

}  // namespace cli
