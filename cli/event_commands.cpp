#include "cli/event_commands.h"

#include <unistd.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string_view>
#include <vector>

#include "astro/eclipses.h"
#include "astro/events.h"
#include "astro/moon.h"
#include "astro/phases.h"
#include "astro/zodiac.h"
#include "cli/args.h"
#include "cli/civil_time.h"
#include "cli/event_stream.h"
#include "cli/numbers.h"
#include "cli/options.h"
#include "cli/progress.h"
#include "cli/quote.h"
#include "cli/eclipse_fields.h"
#include "cli/place_option.h"
#include "cli/table_output.h"
#ifdef LUNACAL_ICS
#include "cli/ics_export.h"
#include "cli/output_file.h"
#endif

namespace cli {

namespace {

// The TT span from the first day of FROM to the last day of TO (or of FROM alone), as
// civil days of the scale.
timescale::TDaySpan CommandSpan(const TParsedArguments& Parsed, const TTimeScale& Scale)
{
    const TPeriod From = ParsePeriod(Parsed.Positional.at(0), "from");
    const TPeriod To = Parsed.Positional.size() > 1 ? ParsePeriod(Parsed.Positional[1], "to") : From;
    const auto Key = [](const CalendarDate& d) { return (d.Year * 100 + d.Month) * 100 + d.Day; };
    if (Key(To.Last) < Key(From.First))
        throw UsageError("the span ends before it begins: " + QuoteArgument(Parsed.Positional[1]) +
                         " is before " + QuoteArgument(Parsed.Positional[0]));
    return Scale.PeriodSpan(From, To);
}

// The year of a TT instant, for the progress line: that of the last day of a part
// for the instant half a day before its end.
int YearOf(rtl::TDateTime Dynamical)
{
    return DateOfDay(static_cast<std::int64_t>(std::floor(Dynamical))).Year;
}

}  // namespace

std::string SignTitle(zodiac::TSign Sign)
{
    return "Луна в знаке " + std::string(zodiac::SignGenitive(Sign));
}

std::string ConstellationTitle(zodiac::TConstellation Constellation)
{
    return "Луна в созвездии " + std::string(zodiac::ConstellationGenitive(Constellation));
}

std::string EventTitle(const events::TMoonEvent& Event)
{
    std::string Title(events::EventName(Event.Kind));
    if (Event.Supermoon)
        Title += " (суперлуние)";
    else if (Event.Micromoon)
        Title += " (микролуние)";
    return Title;
}

TEventKinds ParseEventKinds(const std::optional<std::string>& Option)
{
    if (!Option)
        return {true, true, true};
    TEventKinds Kinds{false, false, false};
    std::string_view Rest = *Option;
    for (;;) {
        const std::size_t Comma = Rest.find(',');
        const std::string_view Kind = Rest.substr(0, Comma);
        if (Kind == "phases")
            Kinds.Phases = true;
        else if (Kind == "apsides")
            Kinds.Apsides = true;
        else if (Kind == "eclipses")
            Kinds.Eclipses = true;
        else if (Kind == "signs")
            Kinds.Signs = true;
        else if (Kind == "constellations")
            Kinds.Constellations = true;
        else
            throw UsageError("bad --only " + QuoteArgument(*Option) +
                             ": expected phases, apsides, eclipses, signs or constellations, or several of them "
                             "separated by commas");
        if (Comma == std::string_view::npos)
            break;
        Rest.remove_prefix(Comma + 1);
    }
    return Kinds;
}

int RunEvents(std::span<const std::string> Args)
{
    const TParsedArguments Parsed = ParseOptions(Args, {"--tz", "--format", "--only", "--place"});
    ExpectPositional(Parsed, 1, 2, "FROM (YYYY, YYYY-MM or YYYY-MM-DD)");
    const TFormat Format = ParseFormat(Parsed.Value("--format"));
    const TEventKinds Kinds = ParseEventKinds(Parsed.Value("--only"));
    // A place only for the local circumstances of the solar eclipses.
    const std::optional<std::string> PlaceArgument = Parsed.Value("--place");
    const std::optional<places::TPlace> Place =
        PlaceArgument ? std::optional<places::TPlace>(CommandPlace(PlaceArgument)) : std::nullopt;
    const std::optional<horizon::TObserver> Observer =
        Place ? std::optional<horizon::TObserver>(ObserverOf(*Place)) : std::nullopt;
    const TTimeScale Scale =
        Place ? PlaceScale(Parsed.Value("--tz"), *Place, true) : TTimeScale::FromOption(Parsed.Value("--tz"));
    const timescale::TDaySpan Span = CommandSpan(Parsed, Scale);
    std::vector<std::string_view> Columns = {"instant", "key", "name", "distance_km", "illumination"};
    // The sign and the constellation entered, for those asked, before the eclipses' own.
    if (Kinds.Signs)
        Columns.push_back("sign");
    if (Kinds.Constellations)
        Columns.push_back("constellation");
    const std::size_t ZodiacColumns = (Kinds.Signs ? 1 : 0) + (Kinds.Constellations ? 1 : 0);
    if (Kinds.Eclipses) {
        const std::vector<std::string_view> Extra = EclipseColumns(Observer.has_value());
        Columns.insert(Columns.end(), Extra.begin(), Extra.end());
    }
    TTableWriter Table(Format, std::cout, Columns, 4);
    const auto Shown = [&](rtl::TDateTime Instant) {
        return Format == TFormat::Tsv ? Scale.FormatInstant(Instant) : Scale.FormatInstantSeconds(Instant);
    };
    // Each part as it is found; the progress line kept below the lines on a terminal.
    TProgress Progress;
    const bool OutputOnTerminal = isatty(STDOUT_FILENO) == 1;
    // With signs or constellations a part's rows are gathered and put in order of their
    // instants (a sign's or constellation's after an event of the same instant).
    std::vector<std::pair<rtl::TDateTime, std::vector<TField>>> Rows;
    const auto Put = [&](rtl::TDateTime Instant, const std::vector<TField>& Row) {
        if (ZodiacColumns == 0)
            Table.Row(Row);
        else
            Rows.emplace_back(Instant, Row);
    };
    const auto Consume = [&](const TEventChunk& Chunk) {
        if (OutputOnTerminal && !(Chunk.Events.empty() && Chunk.Eclipses.empty() && Chunk.Signs.empty() &&
                                  Chunk.Constellations.empty()))
            Progress.Hide();
        // The events and the eclipses merged by their instants, an eclipse after the
        // full or new moon of the same instant.
        std::size_t e = 0;
        for (std::size_t i = 0; i <= Chunk.Events.size(); ++i) {
            for (; e < Chunk.Eclipses.size() &&
                   (i == Chunk.Events.size() || Chunk.Eclipses[e].Greatest < Chunk.Events[i].Instant);
                 ++e) {
                const eclipses::TEclipse& Eclipse = Chunk.Eclipses[e];
                moon::TCelestialPosition Moon{};
                moon::MoonPosition(Eclipse.Greatest, Moon);
                std::vector<TField> Row = {{Shown(Eclipse.Greatest), true},
                                           {std::string(eclipses::EclipseKey(Eclipse.Kind)), true},
                                           {std::string(eclipses::EclipseName(Eclipse.Kind, Eclipse.Type)), true},
                                           {Kilometres(Moon.Distance), false}};
                if (Format != TFormat::Tsv) {
                    Row.push_back({Fixed(events::Illumination(Eclipse.Greatest).Fraction, 4), false});
                    for (std::size_t z = 0; z < ZodiacColumns; ++z)
                        Row.push_back(NullField(Format));
                    const std::optional<day_sky::TEclipseSeen> Seen =
                        Observer ? std::optional<day_sky::TEclipseSeen>(day_sky::SeeEclipse(Eclipse, *Observer))
                                 : std::nullopt;
                    const std::vector<TField> Fields = EclipseFields(Eclipse, Scale, Format, Seen ? &*Seen : nullptr);
                    Row.insert(Row.end(), Fields.begin(), Fields.end());
                }
                Put(Eclipse.Greatest, Row);
            }
            if (i == Chunk.Events.size())
                break;
            const events::TMoonEvent& Event = Chunk.Events[i];
            const bool Apsis = Event.Kind == events::TEventKind::Perigee || Event.Kind == events::TEventKind::Apogee;
            if (!(Apsis ? Kinds.Apsides : Kinds.Phases))
                continue;
            std::vector<TField> Row = {{Shown(Event.Instant), true},
                                       {std::string(events::EventKey(Event.Kind)), true},
                                       {EventTitle(Event), true},
                                       {Kilometres(Event.Distance), false}};
            if (Format != TFormat::Tsv)
                Row.push_back({Fixed(Chunk.Lit[i], 4), false});
            Put(Event.Instant, Row);
        }
        if (ZodiacColumns > 0) {
            const auto Zodiac = [&](rtl::TDateTime Instant, const std::string& Key, const std::string& Name,
                                    const std::string& Sign, const std::string& Constellation) {
                moon::TCelestialPosition Moon{};
                moon::MoonPosition(Instant, Moon);
                std::vector<TField> Row = {{Shown(Instant), true}, {Key, true}, {Name, true},
                                           {Kilometres(Moon.Distance), false}};
                if (Format != TFormat::Tsv) {
                    Row.push_back({Fixed(events::Illumination(Instant).Fraction, 4), false});
                    if (Kinds.Signs)
                        Row.push_back(Sign.empty() ? NullField(Format) : TField{Sign, true});
                    if (Kinds.Constellations)
                        Row.push_back(Constellation.empty() ? NullField(Format) : TField{Constellation, true});
                }
                Put(Instant, Row);
            };
            for (const zodiac::TSignIngress& e : Chunk.Signs)
                Zodiac(e.Instant, "sign-ingress", SignTitle(e.Sign), std::string(zodiac::SignKey(e.Sign)), "");
            for (const zodiac::TConstellationEntry& e : Chunk.Constellations)
                Zodiac(e.Instant, "constellation-entry", ConstellationTitle(e.Constellation), "",
                       std::string(zodiac::ConstellationAbbreviation(e.Constellation)));
            std::stable_sort(Rows.begin(), Rows.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& [Instant, Row] : Rows)
                Table.Row(Row);
            Rows.clear();
        }
        std::cout.flush();
        if (!std::cout)
            throw std::runtime_error("cannot write the output");
        Progress.Update(Chunk.Done, YearOf(Chunk.To - 0.5));
    };
    const TEventSet Set = Kinds.Apsides                       ? TEventSet::All
                          : Kinds.Phases || Kinds.Eclipses    ? TEventSet::PrincipalPhases
                                                              : TEventSet::None;
    StreamEvents(Span, Set, Format != TFormat::Tsv, Consume, Kinds.Eclipses, Kinds.Signs, Kinds.Constellations);
    Table.Finish();
    return ExitOk;
}

#ifdef LUNACAL_ICS
int RunIcs(std::span<const std::string> Args)
{
    const TParsedArguments Parsed =
        ParseOptions(Args, {"--tz", "-o", "--output", "--only", "--place"}, {"--timed"}, {"--alarm"});
    ExpectPositional(Parsed, 1, 2, "FROM (YYYY, YYYY-MM or YYYY-MM-DD)");
    if (Parsed.Value("-o") && Parsed.Value("--output"))
        throw UsageError("option -o given twice (as --output)");
    const std::optional<std::string> Output = Parsed.Value("-o") ? Parsed.Value("-o") : Parsed.Value("--output");
    if (!Output)
        throw UsageError("missing option: -o FILE.ics");
    const TEventKinds Kinds = ParseEventKinds(Parsed.Value("--only"));
    if (Parsed.Value("--only") && (Kinds.Apsides || Kinds.Constellations))
        throw UsageError("bad --only " + QuoteArgument(*Parsed.Value("--only")) +
                         ": a calendar holds phases, eclipses and signs, not apsides or constellations");
    std::vector<std::string> Alarms;
    for (const std::string& Alarm : Parsed.All("--alarm"))
        Alarms.push_back(AlarmTrigger(Alarm));
    // A place only for the eclipses as seen there; a place found by name brings its zone.
    const std::optional<std::string> PlaceArgument = Parsed.Value("--place");
    const std::optional<places::TPlace> Place =
        PlaceArgument ? std::optional<places::TPlace>(CommandPlace(PlaceArgument)) : std::nullopt;
    const TTimeScale Scale =
        Place ? PlaceScale(Parsed.Value("--tz"), *Place, false) : TTimeScale::FromOption(Parsed.Value("--tz"), false);
    const timescale::TDaySpan Span = CommandSpan(Parsed, Scale);
    TIcsCalendar Calendar(Scale, Parsed.Flag("--timed"));
    Calendar.SetAlarms(std::move(Alarms));
    if (Place)
        Calendar.SetPlace(SkyPlaceOf(*Place));

    // Each event written as it is made; the calendar begins with the first, and a span
    // of none is no calendar.
    TOutputFile File(*Output);
    TProgress Progress;
    const bool OutputOnTerminal = *Output == "-" && isatty(STDOUT_FILENO) == 1;
    std::string Text;
    bool Begun = false;
    StreamEvents(Span, Kinds.Phases || Kinds.Eclipses ? TEventSet::PrincipalPhases : TEventSet::None, false,
                 [&](const TEventChunk& Chunk) {
        // The phases and the eclipses in the order of their instants.
        std::size_t e = 0;
        for (std::size_t i = 0; i <= Chunk.Events.size(); ++i) {
            for (; e < Chunk.Eclipses.size() &&
                   (i == Chunk.Events.size() || Chunk.Eclipses[e].Greatest < Chunk.Events[i].Instant);
                 ++e) {
                if (!Begun)
                    Text = TIcsCalendar::Begin();
                Begun = true;
                Text += Calendar.Eclipse(Chunk.Eclipses[e]);
            }
            if (i == Chunk.Events.size() || !Kinds.Phases)
                continue;
            if (!Begun)
                Text = TIcsCalendar::Begin();
            Begun = true;
            Text += Calendar.Event(Chunk.Events[i]);
        }
        // The sign ingresses after the part's phases and eclipses.
        for (const zodiac::TSignIngress& Ingress : Chunk.Signs) {
            if (!Begun)
                Text = TIcsCalendar::Begin();
            Begun = true;
            Text += Calendar.SignIngress(Ingress);
        }
        if (!Text.empty()) {
            if (OutputOnTerminal)
                Progress.Hide();
            File.Write(Text);
            Text.clear();
        }
        Progress.Update(Chunk.Done, YearOf(Chunk.To - 0.5));
    }, Kinds.Eclipses, Kinds.Signs);
    if (!Begun) {
        const std::string& Last = Parsed.Positional.back();
        throw std::runtime_error(std::string(Kinds.Phases ? "no principal phase of the Moon"
                                             : Kinds.Eclipses ? "no eclipse" : "no sign ingress of the Moon") +
                                 (Kinds.Phases && Kinds.Eclipses ? " or eclipse" : "") + " falls in " +
                                 QuoteArgument(Parsed.Positional[0]) +
                                 (Parsed.Positional.size() > 1 ? " to " + QuoteArgument(Last) : std::string()) +
                                 " (" + Scale.Name() + "): a calendar needs an event, nothing was written");
    }
    File.Write(TIcsCalendar::End());
    if (!File.Commit())
        throw std::runtime_error("cannot write " + QuoteArgument(*Output) + ": it changed while being written");
    return ExitOk;
}
#endif

}  // namespace cli
