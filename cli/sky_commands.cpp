#include "cli/sky_commands.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <stdexcept>

#include "astro/events.h"
#include "cli/event_stream.h"
#include "cli/options.h"
#include "cli/progress.h"
#include "cli/quote.h"
#ifdef LUNACAL_PLACES
#include "cli/place_command.h"
#endif

namespace cli {

namespace {

std::string Fixed(rtl::Extended Value, int Decimals)
{
    char Text[64];
    std::snprintf(Text, sizeof Text, "%.*Lf", Decimals, Value);
    // No "-0.0": a value that rounds to zero is zero.
    if (Text[0] == '-' && std::strspn(Text + 1, "0.") == std::strlen(Text + 1))
        return Text + 1;
    return Text;
}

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

TField Null(TFormat Format)
{
    return Format == TFormat::Json ? TField{"null", false} : TField{"", true};
}

TField Boolean(bool Value)
{
    return {Value ? "true" : "false", false};
}

TField Instant(const TTimeScale& Scale, TFormat Format, const std::optional<rtl::TDateTime>& Dynamical)
{
    if (!Dynamical)
        return Null(Format);
    return {Format == TFormat::Tsv ? Scale.FormatInstant(*Dynamical) : Scale.FormatInstantSeconds(*Dynamical), true};
}

// Whether the Moon's upper limb is above the horizon at some instant of a lunar
// eclipse, P1 to P4, and throughout.
struct TLunarSight {
    bool Some, Throughout;
};

TLunarSight LunarSight(const eclipses::TEclipse& Eclipse, const horizon::TObserver& Observer)
{
    const rtl::TDateTime First = std::max(events::FirstInstant, Eclipse.P1.value_or(Eclipse.Greatest));
    const rtl::TDateTime Last = std::min(events::LastInstant, Eclipse.P4.value_or(Eclipse.Greatest));
    const horizon::TMoonSky Sky = horizon::MoonSky(First, Last, Observer);
    bool Rises = false, Sets = false;
    for (const horizon::THorizonEvent& Event : Sky.Events) {
        Rises = Rises || Event.Kind == horizon::THorizonEventKind::Moonrise;
        Sets = Sets || Event.Kind == horizon::THorizonEventKind::Moonset;
    }
    return {Sky.UpAtFrom || Rises, Sky.UpAtFrom && !Sets};
}

// The local circumstances of an eclipse at a place, as the tables show them.
struct TLocal {
    bool Solar;
    eclipses::TLocalSolarEclipse Sun;  // Solar
    TLunarSight Moon;                  // lunar
    rtl::Extended Altitude;            // the Sun's at the maximum, the Moon's at greatest, degrees
};

TLocal LocalOf(const eclipses::TEclipse& Eclipse, const horizon::TObserver& Observer)
{
    TLocal Local{};
    Local.Solar = Eclipse.Kind == eclipses::TEclipseKind::Solar;
    if (Local.Solar) {
        Local.Sun = eclipses::LocalCircumstances(Eclipse, Observer);
        Local.Altitude = Local.Sun.SunAltitudeMaximum;
    } else {
        Local.Moon = LunarSight(Eclipse, Observer);
        Local.Altitude = horizon::MoonTopocentric(Eclipse.Greatest, Observer).Altitude;
    }
    return Local;
}

// visible, not-visible, none (no solar eclipse at the place).
std::string_view Visibility(const TLocal& Local)
{
    if (Local.Solar)
        return !Local.Sun.Eclipsed ? "none" : Local.Sun.Visible ? "visible" : "not-visible";
    return Local.Moon.Some ? "visible" : "not-visible";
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

bool HasKind(const TSkyDay& Day, horizon::THorizonEventKind Kind)
{
    return std::any_of(Day.Events.begin(), Day.Events.end(),
                       [&](const horizon::THorizonEvent& e) { return e.Kind == Kind; });
}

// up-all-day, down-all-day, or empty for a day that has a rise or a set.
std::string_view SkyKey(const TSkyDay& Day)
{
    if (HasKind(Day, horizon::THorizonEventKind::Moonrise) || HasKind(Day, horizon::THorizonEventKind::Moonset))
        return "";
    return Day.UpAtBegin ? "up-all-day" : "down-all-day";
}

// A line of `eclipses`. TSV: GREATEST, KEY, NAME, TYPE, MAGNITUDE, P1, U1, U2, U3, U4,
// P4, and with a place LOCAL_TYPE, VISIBILITY, LOCAL_MAGNITUDE, FIRST, MAXIMUM, LAST,
// ALTITUDE; CSV and JSON: the instant, key and name, EclipseFields and the lunation.
std::vector<TField> EclipseRow(const eclipses::TEclipse& Eclipse, const TTimeScale& Scale, TFormat Format,
                               const horizon::TObserver* Observer)
{
    std::vector<TField> Row = {Instant(Scale, Format, Eclipse.Greatest),
                               {std::string(eclipses::EclipseKey(Eclipse.Kind)), true},
                               {std::string(eclipses::EclipseName(Eclipse.Kind, Eclipse.Type)), true}};
    if (Format != TFormat::Tsv) {
        const std::vector<TField> Fields = EclipseFields(Eclipse, Scale, Format, Observer);
        Row.insert(Row.end(), Fields.begin(), Fields.end());
        Row.push_back({std::to_string(Eclipse.Lunation), false});
        return Row;
    }
    Row.push_back({std::string(eclipses::EclipseTypeKey(Eclipse.Type)), true});
    Row.push_back({Fixed(Eclipse.Magnitude, 4), false});
    for (const std::optional<rtl::TDateTime>* Contact :
         {&Eclipse.P1, &Eclipse.U1, &Eclipse.U2, &Eclipse.U3, &Eclipse.U4, &Eclipse.P4})
        Row.push_back(Instant(Scale, Format, *Contact));
    if (Observer == nullptr)
        return Row;
    const TLocal Local = LocalOf(Eclipse, *Observer);
    const bool Here = Local.Solar && Local.Sun.Eclipsed;
    const auto Text = [](std::string Value) { return TField{std::move(Value), true}; };
    Row.push_back(Text(Here ? std::string(eclipses::EclipseTypeKey(Local.Sun.Type)) : ""));
    Row.push_back(Text(std::string(Visibility(Local))));
    Row.push_back(Text(Here ? Fixed(Local.Sun.Magnitude, 4) : ""));
    for (const rtl::TDateTime Each : {Local.Sun.FirstContact, Local.Sun.Maximum, Local.Sun.LastContact})
        Row.push_back(Here ? Instant(Scale, Format, Each) : Text(""));
    Row.push_back(Text(Local.Solar && !Here ? "" : Fixed(Local.Altitude, 1)));
    return Row;
}

}  // namespace

places::TPlace CommandPlace(const std::optional<std::string>& Argument)
{
#ifdef LUNACAL_PLACES
    return PlaceFromOption(Argument);
#else
    if (!Argument)
        return places::ZonePlaceOrFallback("UTC");
    if (!places::LooksLikeCoordinates(*Argument))
        throw std::runtime_error("this build has no search of places by name: give coordinates (LAT,LON)");
    try {
        return places::ParseCoordinates(*Argument);
    } catch (const places::TPlaceError& Error) {
        throw UsageError("bad place " + QuoteArgument(*Argument) + ": " + Error.what());
    }
#endif
}

TTimeScale PlaceScale(const std::optional<std::string>& Zone, const places::TPlace& Place, bool AllowDynamical)
{
    if (!Zone && Place.Origin == places::TPlaceOrigin::NameSearch && !Place.Zone.empty())
        return TTimeScale::FromOption(Place.Zone, AllowDynamical);
    return TTimeScale::FromOption(Zone, AllowDynamical);
}

horizon::TObserver ObserverOf(const places::TPlace& Place)
{
    return {Place.Latitude, Place.Longitude, Place.Height};
}

std::string PlaceText(const places::TPlace& Place)
{
    if (Place.Origin == places::TPlaceOrigin::Coordinates)
        return Place.Name + (Place.Height != 0 ? " (" + Fixed(Place.Height, 0) + " m)" : std::string());
    std::string Text = Place.Name;
    for (const std::string* Part : {&Place.Region, &Place.Country})
        if (!Part->empty() && *Part != Place.Name)
            Text += ", " + *Part;
    return Text + " (" + places::FormatCoordinates(Place.Latitude, Place.Longitude) + ")";
}

void WalkSkyDays(const TTimeScale& Scale, const CalendarDate& First, const CalendarDate& Last,
                 const horizon::TObserver& Observer, const std::function<void(const TSkyDay&)>& Consume)
{
    // The days must lie in the span of the events (a zone more than a day from UT is
    // refused here, with one line).
    Scale.PeriodSpan({First, First, false}, {Last, Last, false});
    constexpr std::int64_t ChunkDays = 366;
    const std::int64_t End = DayNumber(Last) + 1;
    for (std::int64_t From = DayNumber(First); From < End; From += ChunkDays) {
        std::vector<TSkyDay> Days;
        for (std::int64_t Day = From; Day < std::min(End, From + ChunkDays); ++Day) {
            const CalendarDate Date = DateOfDay(Day);
            const timescale::TDaySpan Span = Scale.DaySpanOrEmpty(Date);
            if (Span.Begin < Span.End)
                Days.push_back({Date, Span, false, {}});
        }
        if (Days.empty())
            continue;
        const horizon::TMoonSky Sky = horizon::MoonSky(Days.front().Span.Begin, Days.back().Span.End, Observer);
        bool Up = Sky.UpAtFrom;
        auto Next = Sky.Events.begin();
        for (TSkyDay& Day : Days) {
            Day.UpAtBegin = Up;
            for (; Next != Sky.Events.end() && Next->Instant < Day.Span.End; ++Next) {
                Day.Events.push_back(*Next);
                if (Next->Kind == horizon::THorizonEventKind::Moonrise)
                    Up = true;
                else if (Next->Kind == horizon::THorizonEventKind::Moonset)
                    Up = false;
            }
            Consume(Day);
        }
    }
}

std::vector<std::string_view> EclipseColumns(bool Local)
{
    std::vector<std::string_view> Columns = {"type", "magnitude", "penumbral_magnitude", "gamma", "p1", "u1", "u2",
                                             "u3", "u4", "p4"};
    if (Local)
        for (const std::string_view Column :
             {"local_visible", "local_eclipsed", "local_type", "local_magnitude", "local_obscuration",
              "local_first_contact", "local_second_contact", "local_maximum", "local_third_contact",
              "local_last_contact", "local_sunrise", "local_sunset", "local_altitude_deg"})
            Columns.push_back(Column);
    return Columns;
}

std::vector<TField> EclipseFields(const eclipses::TEclipse& Eclipse, const TTimeScale& Scale, TFormat Format,
                                  const horizon::TObserver* Observer)
{
    const bool Lunar = Eclipse.Kind == eclipses::TEclipseKind::Lunar;
    std::vector<TField> Row = {{std::string(eclipses::EclipseTypeKey(Eclipse.Type)), true},
                               {Fixed(Eclipse.Magnitude, 4), false},
                               Lunar ? TField{Fixed(Eclipse.PenumbralMagnitude, 4), false} : Null(Format),
                               {Fixed(Eclipse.Gamma, 4), false}};
    for (const std::optional<rtl::TDateTime>* Contact :
         {&Eclipse.P1, &Eclipse.U1, &Eclipse.U2, &Eclipse.U3, &Eclipse.U4, &Eclipse.P4})
        Row.push_back(Instant(Scale, Format, *Contact));
    if (Observer == nullptr)
        return Row;
    const TLocal Local = LocalOf(Eclipse, *Observer);
    const eclipses::TLocalSolarEclipse& Sun = Local.Sun;
    const bool Here = Local.Solar && Sun.Eclipsed;
    Row.push_back(Boolean(Visibility(Local) == "visible"));
    Row.push_back(Local.Solar ? Boolean(Sun.Eclipsed) : Null(Format));
    if (Here) {
        Row.push_back({std::string(eclipses::EclipseTypeKey(Sun.Type)), true});
        Row.push_back({Fixed(Sun.Magnitude, 4), false});
        Row.push_back({Fixed(Sun.Obscuration, 4), false});
        Row.push_back(Instant(Scale, Format, Sun.FirstContact));
        Row.push_back(Instant(Scale, Format, Sun.SecondContact));
        Row.push_back(Instant(Scale, Format, Sun.Maximum));
        Row.push_back(Instant(Scale, Format, Sun.ThirdContact));
        Row.push_back(Instant(Scale, Format, Sun.LastContact));
        Row.push_back(Instant(Scale, Format, Sun.Sunrise));
        Row.push_back(Instant(Scale, Format, Sun.Sunset));
    } else {
        for (int i = 0; i < 10; ++i)
            Row.push_back(Null(Format));
    }
    Row.push_back(Local.Solar && !Sun.Eclipsed ? Null(Format) : TField{Fixed(Local.Altitude, 1), false});
    return Row;
}

int RunRiseset(std::span<const std::string> Args)
{
    const TParsedArguments Parsed = ParseOptions(Args, {"--place", "--tz", "--format"});
    ExpectPositional(Parsed, 1, 2, "FROM (YYYY, YYYY-MM or YYYY-MM-DD)");
    const TFormat Format = ParseFormat(Parsed.Value("--format"));
    const places::TPlace Place = CommandPlace(Parsed.Value("--place"));
    const TTimeScale Scale = PlaceScale(Parsed.Value("--tz"), Place, false);
    const TCommandPeriod Period = CommandPeriod(Parsed, Scale);
    const horizon::TObserver Observer = ObserverOf(Place);

    TTableWriter Table(Format, std::cout, {"instant", "key", "name", "azimuth_deg", "altitude_deg", "date", "sky"}, 5);
    TProgress Progress;
    const bool OutputOnTerminal = isatty(STDOUT_FILENO) == 1;
    const std::int64_t FirstDay = DayNumber(Period.From.First), Days = DayNumber(Period.To.Last) - FirstDay + 1;
    WalkSkyDays(Scale, Period.From.First, Period.To.Last, Observer, [&](const TSkyDay& Day) {
        const std::string Date = DateText(Day.Date);
        if (OutputOnTerminal)
            Progress.Hide();
        // A day without a rise, a transit or a set says so first, in CSV and JSON.
        if (Format != TFormat::Tsv)
            for (const TMissing& Each : Missing)
                if (!HasKind(Day, Each.Kind)) {
                    const std::string_view Sky = SkyKey(Day);
                    Table.Row({Null(Format), {std::string(Each.Key), true}, {std::string(Each.Name), true},
                               Null(Format), Null(Format), {Date, true},
                               Sky.empty() ? Null(Format) : TField{std::string(Sky), true}});
                }
        for (const horizon::THorizonEvent& Event : Day.Events) {
            const bool Transit = Event.Kind == horizon::THorizonEventKind::Transit;
            Table.Row({Instant(Scale, Format, Event.Instant),
                       {std::string(horizon::HorizonEventKey(Event.Kind)), true},
                       {std::string(horizon::HorizonEventName(Event.Kind)), true},
                       Transit ? Null(Format) : TField{Fixed(Event.Azimuth, 1), false},
                       Transit ? TField{Fixed(Event.Altitude, 1), false} : Null(Format),
                       {Date, true},
                       Null(Format)});
        }
        if (Day.Date.Day == 1) {  // flushed and reported once a month
            CheckWritten();
            Progress.Update(static_cast<double>(DayNumber(Day.Date) - FirstDay + 1) / static_cast<double>(Days),
                            Day.Date.Year);
        }
    });
    Table.Finish();
    CheckWritten();
    return ExitOk;
}

int RunEclipses(std::span<const std::string> Args)
{
    const TParsedArguments Parsed = ParseOptions(Args, {"--place", "--tz", "--format"});
    ExpectPositional(Parsed, 1, 2, "FROM (YYYY, YYYY-MM or YYYY-MM-DD)");
    const TFormat Format = ParseFormat(Parsed.Value("--format"));
    const std::optional<std::string> PlaceArgument = Parsed.Value("--place");
    const std::optional<places::TPlace> Place =
        PlaceArgument ? std::optional<places::TPlace>(CommandPlace(PlaceArgument)) : std::nullopt;
    const TTimeScale Scale = Place ? PlaceScale(Parsed.Value("--tz"), *Place, false)
                                   : TTimeScale::FromOption(Parsed.Value("--tz"), false);
    const TCommandPeriod Period = CommandPeriod(Parsed, Scale);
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
            for (const eclipses::TEclipse& Eclipse : Chunk.Eclipses)
                Table.Row(EclipseRow(Eclipse, Scale, Format, Observer ? &*Observer : nullptr));
            CheckWritten();
            Progress.Update(Chunk.Done, YearOf(Chunk.To - 0.5));
        },
        true);
    Table.Finish();
    CheckWritten();
    return ExitOk;
}

}  // namespace cli

namespace cli {

namespace {

// A time of the day shown, "14:33", or the whole instant for one on another day.
std::string TimeOnDay(const TTimeScale& Scale, const CalendarDate& Date, rtl::TDateTime Dynamical)
{
    const CalendarDate On = Scale.LocalDate(Dynamical);
    if (On.Year == Date.Year && On.Month == Date.Month && On.Day == Date.Day)
        return Scale.FormatTimeOfDay(Dynamical);
    return Scale.FormatInstant(Dynamical);
}

std::string EclipseText(const eclipses::TEclipse& Eclipse, const TTimeScale& Scale, const CalendarDate& Date,
                        const horizon::TObserver& Observer)
{
    std::string Text = "eclipse:      " + Scale.FormatInstant(Eclipse.Greatest) + "\t" +
                       std::string(eclipses::EclipseKey(Eclipse.Kind)) + "\t" +
                       std::string(eclipses::EclipseName(Eclipse.Kind, Eclipse.Type)) + "\t" +
                       std::string(eclipses::EclipseTypeKey(Eclipse.Type)) + ", magnitude " +
                       Fixed(Eclipse.Magnitude, 4) + "\n";
    const TLocal Local = LocalOf(Eclipse, Observer);
    if (!Local.Solar) {
        std::string Contacts;
        const std::pair<const char*, const std::optional<rtl::TDateTime>*> Named[] = {
            {"P1", &Eclipse.P1}, {"U1", &Eclipse.U1}, {"U2", &Eclipse.U2},
            {"U3", &Eclipse.U3}, {"U4", &Eclipse.U4}, {"P4", &Eclipse.P4}};
        for (const auto& [Name, Contact] : Named)
            if (*Contact)
                Contacts += (Contacts.empty() ? "" : ", ") + std::string(Name) + " " +
                            TimeOnDay(Scale, Date, **Contact);
        Text += "contacts:     " + Contacts + "\n";
        Text += std::string("here:         ") +
                (Local.Moon.Throughout ? "visible throughout" : Local.Moon.Some ? "partly visible" : "not visible") +
                ", the Moon's altitude " + Fixed(Local.Altitude, 1) + "° at greatest\n";
        return Text;
    }
    const eclipses::TLocalSolarEclipse& Sun = Local.Sun;
    if (!Sun.Eclipsed)
        return Text + "here:         no eclipse\n";
    Text += "here:         " + std::string(eclipses::EclipseTypeKey(Sun.Type)) + ", magnitude " +
            Fixed(Sun.Magnitude, 4) + ", " + TimeOnDay(Scale, Date, Sun.FirstContact) + "–" +
            TimeOnDay(Scale, Date, Sun.LastContact) + ", maximum " + TimeOnDay(Scale, Date, Sun.Maximum) +
            " with the Sun's altitude " + Fixed(Sun.SunAltitudeMaximum, 1) + "°";
    if (Sun.SecondContact && Sun.ThirdContact)
        Text += ", " + std::string(eclipses::EclipseTypeKey(Sun.Type)) + " phase " +
                TimeOnDay(Scale, Date, *Sun.SecondContact) + "–" + TimeOnDay(Scale, Date, *Sun.ThirdContact);
    if (Sun.Sunrise)
        Text += ", sunrise " + TimeOnDay(Scale, Date, *Sun.Sunrise);
    if (Sun.Sunset)
        Text += ", sunset " + TimeOnDay(Scale, Date, *Sun.Sunset);
    return Text + (Sun.Visible ? "" : "; not visible (the Sun below the horizon)") + "\n";
}

}  // namespace

std::string DaySkyText(const TTimeScale& Scale, const CalendarDate& Date, const places::TPlace& Place)
{
    const horizon::TObserver Observer = ObserverOf(Place);
    std::string Text = "place:        " + PlaceText(Place) + "\n";
    std::optional<TSkyDay> Sky;
    WalkSkyDays(Scale, Date, Date, Observer, [&](const TSkyDay& Day) { Sky = Day; });
    if (!Sky)
        return Text;
    const std::pair<horizon::THorizonEventKind, const char*> Labels[] = {
        {horizon::THorizonEventKind::Moonrise, "moonrise:     "},
        {horizon::THorizonEventKind::Transit, "transit:      "},
        {horizon::THorizonEventKind::Moonset, "moonset:      "}};
    for (const auto& [Kind, Label] : Labels) {
        bool Any = false;
        for (const horizon::THorizonEvent& Event : Sky->Events) {
            if (Event.Kind != Kind)
                continue;
            Any = true;
            Text += Label + Scale.FormatInstant(Event.Instant) +
                    (Kind == horizon::THorizonEventKind::Transit ? "\taltitude " + Fixed(Event.Altitude, 1)
                                                                 : "\tazimuth " + Fixed(Event.Azimuth, 1)) +
                    "°\n";
        }
        if (!Any) {
            const std::string_view Cover = SkyKey(*Sky);
            Text += std::string(Label) + "none" +
                    (Kind == horizon::THorizonEventKind::Transit || Cover.empty() ? ""
                     : Sky->UpAtBegin                                            ? ": the Moon is up all day"
                                                                                 : ": the Moon is down all day") +
                    "\n";
        }
    }
    for (const horizon::TLunarDay& Lunar : horizon::LunarDays(Sky->Span.Begin, Sky->Span.End, Observer)) {
        Text += "lunar day:    ";
        if (Lunar.Number == 0)
            Text += "of unknown number (before the first new moon of the year 0001)";
        else
            Text += std::to_string(Lunar.Number) + " from " + Scale.FormatInstant(Lunar.Begin) +
                    (Lunar.Number == 1 ? " (new moon)" : "");
        Text += " to " + Scale.FormatInstant(Lunar.End) + "\n";
    }
    // The eclipses of the day: a lunar eclipse from its first to its last contact, a
    // solar one on the day of its greatest eclipse or, where the place sees it, from the
    // first contact there to the last.
    const timescale::TDaySpan Span = Sky->Span;
    for (const eclipses::TEclipse& Eclipse : eclipses::Eclipses(std::max(events::FirstInstant, Span.Begin - 1.0),
                                                                std::min(events::LastInstant, Span.End + 1.0))) {
        bool OnDay = Eclipse.Greatest >= Span.Begin && Eclipse.Greatest < Span.End;
        if (Eclipse.Kind == eclipses::TEclipseKind::Lunar) {
            OnDay = Eclipse.P1.value_or(Eclipse.Greatest) < Span.End &&
                    Eclipse.P4.value_or(Eclipse.Greatest) >= Span.Begin;
        } else if (!OnDay) {
            const eclipses::TLocalSolarEclipse Here = eclipses::LocalCircumstances(Eclipse, Observer);
            OnDay = Here.Eclipsed && Here.FirstContact < Span.End && Here.LastContact >= Span.Begin;
        }
        if (OnDay)
            Text += EclipseText(Eclipse, Scale, Sky->Date, Observer);
    }
    return Text;
}

}  // namespace cli
