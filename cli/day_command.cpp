#include "cli/day_command.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "cli/civil_time.h"
#include "cli/eclipse_fields.h"
#include "cli/event_commands.h"
#include "cli/numbers.h"
#include "cli/options.h"
#include "cli/place_option.h"
#include "cli/quote.h"
#include "cli/table_output.h"
#include "places/places.h"
#include "sky/day_sky.h"

namespace cli {

namespace {

using day_sky::TDaySky;
using day_sky::TEclipseSeen;

// A time of the day shown, "14:33", or the whole instant for one on another day.
std::string TimeOnDay(const TTimeScale& Scale, const CalendarDate& Date, rtl::TDateTime Dynamical)
{
    const CalendarDate On = Scale.LocalDate(Dynamical);
    if (On.Year == Date.Year && On.Month == Date.Month && On.Day == Date.Day)
        return Scale.FormatTimeOfDay(Dynamical);
    return Scale.FormatInstant(Dynamical);
}

std::string Span(const TTimeScale& Scale, const CalendarDate& Date, const day_sky::TInterval& Interval)
{
    return TimeOnDay(Scale, Date, Interval.Begin) + "–" + TimeOnDay(Scale, Date, Interval.End);
}

// up-all-day, down-all-day, rises-or-sets.
std::string_view CoverKey(const TDaySky& Day)
{
    switch (Day.Cover()) {
    case horizon::TSkyCover::UpThroughout: return "up-all-day";
    case horizon::TSkyCover::DownThroughout: return "down-all-day";
    case horizon::TSkyCover::RisesOrSets: break;
    }
    return "rises-or-sets";
}

// Polar day, polar night, no nautical or no astronomical night, in words; empty for a
// day with a night below -18 deg.
std::string SunDayWords(const sun_horizon::TSunDay& Sun)
{
    if (Sun.PolarDay)
        return "polar day";
    if (Sun.PolarNight)
        return Sun.NoAstronomicalNight ? "polar night, no astronomical night" : "polar night";
    if (Sun.NoNauticalNight)
        return "no nautical night";
    if (Sun.NoAstronomicalNight)
        return "no astronomical night";
    return "";
}

// visible, partly visible, not visible: the key in words.
std::string VisibilityWords(day_sky::TVisibility Visibility)
{
    std::string Words(day_sky::VisibilityKey(Visibility));
    std::replace(Words.begin(), Words.end(), '-', ' ');
    return Words;
}

// The lines of an eclipse of the day: the eclipse, its contacts, and how it looks from
// the place ("here:").
std::string EclipseText(const TEclipseSeen& Seen, const TTimeScale& Scale, const CalendarDate& Date)
{
    const eclipses::TEclipse& Eclipse = Seen.Eclipse;
    std::string Text = "eclipse:      " + Scale.FormatInstant(Eclipse.Greatest) + " " +
                       std::string(eclipses::EclipseName(Eclipse.Kind, Eclipse.Type)) + ", " +
                       (Seen.Lunar() ? "umbral magnitude " : "magnitude ") + Fixed(Eclipse.Magnitude, 4) + "\n";
    std::string Contacts;
    const char* const Names[] = {"P1", "U1", "U2", "U3", "U4", "P4"};
    const auto Shown = LunarContacts(Eclipse);
    for (std::size_t i = 0; i < Shown.size(); ++i)
        if (*Shown[i])
            Contacts += (Contacts.empty() ? "" : ", ") + std::string(Names[i]) + " " + TimeOnDay(Scale, Date, **Shown[i]);
    if (!Contacts.empty())
        Text += "contacts:     " + Contacts + "\n";
    Text += "here:         " + VisibilityWords(Seen.Visibility);
    if (Seen.Lunar()) {
        for (const day_sky::TLunarPhaseSeen& Phase : Seen.LunarPhases) {
            Text += std::string(&Phase == &Seen.LunarPhases.front() ? ": " : "; ") + "the " +
                    std::string(day_sky::LunarPhaseKey(Phase.Phase)) + " phase " +
                    Span(Scale, Date, Phase.Contacts);
            if (Phase.Seen.empty())
                Text += " not seen";
            else if (Phase.Seen.size() == 1 && Phase.Seen.front().Begin <= Phase.Contacts.Begin &&
                     Phase.Seen.front().End >= Phase.Contacts.End)
                Text += " seen throughout";
            else
                for (const day_sky::TInterval& Part : Phase.Seen)
                    Text += (&Part == &Phase.Seen.front() ? " seen " : ", ") + Span(Scale, Date, Part);
        }
        return Text + "; the Moon's altitude " + Fixed(Seen.MoonAltitude, 1) + "° at greatest\n";
    }
    const eclipses::TLocalSolarEclipse& Sun = Seen.Solar;
    if (!Sun.Eclipsed)
        return Text + ": no eclipse here\n";
    if (const std::optional<day_sky::TInterval> Part = SeenSpan(Seen))
        Text += ": seen as " + std::string(TypeSeenKey(Seen)) + " " + Span(Scale, Date, *Part) +
                ", greatest magnitude seen " + Fixed(Sun.MagnitudeSeen, 4) + " at " +
                TimeOnDay(Scale, Date, Sun.MaximumSeen) + ";";
    else
        Text += ": the Sun below the horizon;";
    Text += " at the geometric maximum " + TimeOnDay(Scale, Date, Sun.Maximum) + " " +
            std::string(eclipses::EclipseTypeKey(Sun.Type)) + ", magnitude " + Fixed(Sun.Magnitude, 4) +
            " with the Sun's altitude " + Fixed(Sun.SunAltitudeMaximum, 1) + "°, contacts " +
            TimeOnDay(Scale, Date, Sun.FirstContact) + "–" + TimeOnDay(Scale, Date, Sun.LastContact);
    if (Sun.SecondContact && Sun.ThirdContact)
        Text += ", " + std::string(eclipses::EclipseTypeKey(Sun.Type)) + " phase " +
                TimeOnDay(Scale, Date, *Sun.SecondContact) + "–" + TimeOnDay(Scale, Date, *Sun.ThirdContact);
    if (Sun.Sunrise)
        Text += ", sunrise " + TimeOnDay(Scale, Date, *Sun.Sunrise);
    if (Sun.Sunset)
        Text += ", sunset " + TimeOnDay(Scale, Date, *Sun.Sunset);
    return Text + "\n";
}

std::string DayText(const TDaySky& Day, const TTimeScale& Scale, const CalendarDate& Date, const places::TPlace& Place)
{
    std::string Text;
    const auto Line = [&Text](std::string_view Label, const std::string& Value) {
        Text.append(Label);
        Text.append(Value);
        Text.push_back('\n');
    };
    char Buffer[96];
    std::snprintf(Buffer, sizeof Buffer, "%04u-%02u-%02u", unsigned{Date.Year}, unsigned{Date.Month}, unsigned{Date.Day});
    Line("date:         ", std::string(Buffer) + " (" + Scale.Name() + ")");
    std::snprintf(Buffer, sizeof Buffer, "%.9Lf", Day.Age);
    Line("age:          ", std::string(Buffer) + " days at 12:00 TT");
    Line("picture:      ", std::to_string(Day.Picture));
    Line("phase:        ", std::string(events::PhaseName(Day.Phase)));
    std::snprintf(Buffer, sizeof Buffer, "%.1Lf %% at 12:00 TT, %s", Day.Lit.Fraction * 100,
                  Day.Lit.Waxing ? "waxing" : "waning");
    Line("illuminated:  ", Buffer);
    Line("distance:     ", Kilometres(Day.Distance) + " km at 12:00 TT");
    // The sign and the constellation as the day begins, and each change during it; the
    // one at 12:00 TT (the picture's instant, json's "sign") where it is not plain from
    // that. Names in Russian, as the window gives them; json has the keys.
    std::string Signs(zodiac::SignName(Day.SignAtBegin));
    for (const zodiac::TSignIngress& Ingress : Day.SignIngresses)
        Signs += ", from " + TimeOnDay(Scale, Date, Ingress.Instant) + " " + std::string(zodiac::SignName(Ingress.Sign));
    if (!Day.SignIngresses.empty() || Day.SignAtNoon != Day.SignAtBegin)
        Signs += " (" + std::string(zodiac::SignName(Day.SignAtNoon)) + " at 12:00 TT)";
    Line("sign:         ", Signs);
    std::string Constellations(zodiac::ConstellationName(Day.ConstellationAtBegin));
    for (const zodiac::TConstellationEntry& Entry : Day.ConstellationEntries)
        Constellations += ", from " + TimeOnDay(Scale, Date, Entry.Instant) + " " +
                          std::string(zodiac::ConstellationName(Entry.Constellation));
    if (!Day.ConstellationEntries.empty() || Day.ConstellationAtNoon != Day.ConstellationAtBegin)
        Constellations += " (" + std::string(zodiac::ConstellationName(Day.ConstellationAtNoon)) + " at 12:00 TT)";
    Line("constellation: ", Constellations);
    for (const events::TMoonEvent& Event : Day.Events)
        Line("event:        ", Scale.FormatInstant(Event.Instant) + " " + EventTitle(Event) + ", " +
                                   Kilometres(Event.Distance) + " km");
    Line("place:        ", PlaceText(Place));
    const std::pair<horizon::THorizonEventKind, const char*> Labels[] = {
        {horizon::THorizonEventKind::Moonrise, "moonrise:     "},
        {horizon::THorizonEventKind::Transit, "transit:      "},
        {horizon::THorizonEventKind::Moonset, "moonset:      "}};
    for (const auto& [Kind, Label] : Labels) {
        bool Any = false;
        for (const horizon::THorizonEvent& Event : Day.Horizon) {
            if (Event.Kind != Kind)
                continue;
            Any = true;
            Line(Label, Scale.FormatInstant(Event.Instant) +
                            (Kind == horizon::THorizonEventKind::Transit ? ", altitude " + Fixed(Event.Altitude, 1)
                                                                         : ", azimuth " + Fixed(Event.Azimuth, 1)) +
                            "°");
        }
        if (!Any)
            Line(Label, std::string("none") +
                            (Kind == horizon::THorizonEventKind::Transit ||
                                     Day.Cover() == horizon::TSkyCover::RisesOrSets
                                 ? ""
                             : Day.UpAtBegin ? ": the Moon is up all day"
                                             : ": the Moon is down all day"));
    }
    for (const horizon::TLunarDay& Lunar : Day.LunarDays)
        Line("lunar day:    ", (Lunar.Number == 0 ? std::string("of unknown number (before the first new moon of the year 0001)")
                                                  : std::to_string(Lunar.Number) + " from " +
                                                        Scale.FormatInstant(Lunar.Begin) +
                                                        (Lunar.Number == 1 ? " (new moon)" : "")) +
                                   " to " + Scale.FormatInstant(Lunar.End));
    // The Sun: its events, or what kind of day it is, and the night's dark sky.
    for (const sun_horizon::TSunEvent& Event : Day.Sun.Events)
        Line("sun:          ", Scale.FormatInstant(Event.Instant) + " " +
                                   std::string(sun_horizon::SunEventName(Event.Kind)) +
                                   (Event.Kind == sun_horizon::TSunEventKind::Noon
                                        ? ", altitude " + Fixed(Event.Altitude, 1)
                                        : ", azimuth " + Fixed(Event.Azimuth, 1)) +
                                   "°");
    if (const std::string Kind = SunDayWords(Day.Sun); !Kind.empty())
        Line("sun:          ", Kind);
    // The night with the Sun below -18 deg: dark where the Moon is down, moonlit (no
    // dark sky) where it is up.
    for (const sun_horizon::TDarkInterval& Dark : Day.DarkSky)
        Line(Dark.Moonlit ? "moonlit sky:  " : "dark sky:     ",
             Scale.FormatInstant(Dark.Begin) + " to " + Scale.FormatInstant(Dark.End) +
                 (Dark.Moonlit ? ", the Moon up (" + Fixed(Dark.MoonFraction * 100, 1) + " % lit)" : ", the Moon down"));
    if (Day.DarkSky.empty())
        Line("dark sky:     ", "none (the Sun not below -18° that night)");
    for (const TEclipseSeen& Eclipse : Day.Eclipses)
        Text += EclipseText(Eclipse, Scale, Date);
    return Text;
}

std::string EclipseJson(const TEclipseSeen& Seen, const TTimeScale& Scale)
{
    constexpr TFormat Json = TFormat::Json;
    const eclipses::TEclipse& Eclipse = Seen.Eclipse;
    TJsonObject Object;
    Object.Add("instant", InstantField(Scale, Json, Eclipse.Greatest))
        .Add("key", std::string(eclipses::EclipseKey(Eclipse.Kind)), true)
        .Add("name", std::string(eclipses::EclipseName(Eclipse.Kind, Eclipse.Type)), true)
        .Add("type", std::string(eclipses::EclipseTypeKey(Eclipse.Type)), true)
        .Add("magnitude", Fixed(Eclipse.Magnitude, 4), false)
        .Add("visibility", std::string(day_sky::VisibilityKey(Seen.Visibility)), true);
    const std::string_view TypeSeen = TypeSeenKey(Seen);
    Object.Add("type_seen", TypeSeen.empty() ? NullField(Json) : TField{std::string(TypeSeen), true});
    const bool SolarSeen = !Seen.Lunar() && Seen.Visibility != day_sky::TVisibility::NotVisible;
    Object.Add("magnitude_seen", SolarSeen ? TField{Fixed(Seen.Solar.MagnitudeSeen, 4), false} : NullField(Json))
        .Add("obscuration_seen", SolarSeen ? TField{Fixed(Seen.Solar.ObscurationSeen, 4), false} : NullField(Json))
        .Add("maximum_seen", SolarSeen ? InstantField(Scale, Json, Seen.Solar.MaximumSeen) : NullField(Json));
    const std::optional<day_sky::TInterval> Part = SeenSpan(Seen);
    Object.Add("seen_from", Part ? InstantField(Scale, Json, Part->Begin) : NullField(Json))
        .Add("seen_to", Part ? InstantField(Scale, Json, Part->End) : NullField(Json));
    if (Seen.Lunar()) {
        std::vector<std::string> Phases;
        for (const day_sky::TLunarPhaseSeen& Phase : Seen.LunarPhases) {
            std::vector<std::string> Parts;
            for (const day_sky::TInterval& Each : Phase.Seen)
                Parts.push_back(TJsonObject()
                                    .Add("from", InstantField(Scale, Json, Each.Begin))
                                    .Add("to", InstantField(Scale, Json, Each.End))
                                    .Text());
            Phases.push_back(TJsonObject()
                                 .Add("phase", std::string(day_sky::LunarPhaseKey(Phase.Phase)), true)
                                 .Add("from", InstantField(Scale, Json, Phase.Contacts.Begin))
                                 .Add("to", InstantField(Scale, Json, Phase.Contacts.End))
                                 .Add("seen", JsonArray(Parts), false)
                                 .Text());
        }
        Object.Add("phases", JsonArray(Phases), false).Add("moon_altitude_deg", Fixed(Seen.MoonAltitude, 1), false);
    } else {
        Object.Add("local_eclipsed", BooleanField(Seen.Solar.Eclipsed));
        if (Seen.Solar.Eclipsed)
            Object.Add("local_type", std::string(eclipses::EclipseTypeKey(Seen.Solar.Type)), true)
                .Add("local_magnitude", Fixed(Seen.Solar.Magnitude, 4), false)
                .Add("local_maximum", InstantField(Scale, Json, Seen.Solar.Maximum))
                .Add("local_altitude_deg", Fixed(Seen.Solar.SunAltitudeMaximum, 1), false);
    }
    return Object.Text();
}

std::string DayJson(const TDaySky& Day, const TTimeScale& Scale, const CalendarDate& Date, const places::TPlace& Place)
{
    constexpr TFormat Json = TFormat::Json;
    char Age[40], Lit[40];
    std::snprintf(Age, sizeof Age, "%.9Lf", Day.Age);
    std::snprintf(Lit, sizeof Lit, "%.4Lf", Day.Lit.Fraction);
    std::vector<std::string> Events, Rises, Transits, Sets, LunarDays, Eclipses;
    for (const events::TMoonEvent& Event : Day.Events)
        Events.push_back(TJsonObject()
                             .Add("instant", InstantField(Scale, Json, Event.Instant))
                             .Add("key", std::string(events::EventKey(Event.Kind)), true)
                             .Add("name", EventTitle(Event), true)
                             .Add("distance_km", Kilometres(Event.Distance), false)
                             .Text());
    for (const horizon::THorizonEvent& Event : Day.Horizon) {
        const std::string When = JsonString(Scale.FormatInstantSeconds(Event.Instant));
        if (Event.Kind == horizon::THorizonEventKind::Moonrise)
            Rises.push_back(When);
        else if (Event.Kind == horizon::THorizonEventKind::Moonset)
            Sets.push_back(When);
        else
            Transits.push_back(TJsonObject()
                                   .Add("instant", When, false)
                                   .Add("altitude_deg", Fixed(Event.Altitude, 1), false)
                                   .Text());
    }
    for (const horizon::TLunarDay& Lunar : Day.LunarDays)
        LunarDays.push_back(TJsonObject()
                                .Add("number", Lunar.Number == 0 ? NullField(Json) : TField{std::to_string(Lunar.Number), false})
                                .Add("begin", Lunar.Number == 0 ? TField{std::string(BeforeRange), true}
                                                                : InstantField(Scale, Json, Lunar.Begin))
                                .Add("end", InstantField(Scale, Json, Lunar.End))
                                .Text());
    for (const TEclipseSeen& Eclipse : Day.Eclipses)
        Eclipses.push_back(EclipseJson(Eclipse, Scale));
    std::vector<std::string> SunEvents, Dark;
    for (const sun_horizon::TSunEvent& Event : Day.Sun.Events) {
        const bool Noon = Event.Kind == sun_horizon::TSunEventKind::Noon;
        SunEvents.push_back(TJsonObject()
                                .Add("instant", InstantField(Scale, Json, Event.Instant))
                                .Add("key", std::string(sun_horizon::SunEventKey(Event.Kind)), true)
                                .Add("name", std::string(sun_horizon::SunEventName(Event.Kind)), true)
                                .Add("azimuth_deg", Noon ? NullField(Json) : TField{Fixed(Event.Azimuth, 1), false})
                                .Add("altitude_deg", Noon ? TField{Fixed(Event.Altitude, 1), false} : NullField(Json))
                                .Text());
    }
    for (const sun_horizon::TDarkInterval& Each : Day.DarkSky)
        Dark.push_back(TJsonObject()
                           .Add("from", InstantField(Scale, Json, Each.Begin))
                           .Add("to", InstantField(Scale, Json, Each.End))
                           .Add("moonlit", BooleanField(Each.Moonlit))
                           .Add("moon_illumination", Fixed(Each.MoonFraction, 4), false)
                           .Text());
    const std::string SunObject = TJsonObject()
                                      .Add("state_at_begin", std::string(sun_horizon::SunStateKey(Day.Sun.StateAtBegin)), true)
                                      .Add("polar_day", BooleanField(Day.Sun.PolarDay))
                                      .Add("polar_night", BooleanField(Day.Sun.PolarNight))
                                      .Add("no_nautical_night", BooleanField(Day.Sun.NoNauticalNight))
                                      .Add("no_astronomical_night", BooleanField(Day.Sun.NoAstronomicalNight))
                                      .Add("events", JsonArray(SunEvents), false)
                                      .Text();
    std::vector<std::string> Ingresses, Entries;
    for (const zodiac::TSignIngress& Ingress : Day.SignIngresses)
        Ingresses.push_back(TJsonObject()
                                .Add("instant", InstantField(Scale, Json, Ingress.Instant))
                                .Add("sign", std::string(zodiac::SignKey(Ingress.Sign)), true)
                                .Text());
    for (const zodiac::TConstellationEntry& Entry : Day.ConstellationEntries)
        Entries.push_back(TJsonObject()
                              .Add("instant", InstantField(Scale, Json, Entry.Instant))
                              .Add("constellation", std::string(zodiac::ConstellationAbbreviation(Entry.Constellation)), true)
                              .Text());
    return TJsonObject()
               .Add("date", DateText(Date), true)
               .Add("zone", Scale.Name(), true)
               .Add("age", Age, false)
               .Add("picture", std::to_string(Day.Picture), false)
               .Add("phase", std::string(events::PhaseKey(Day.Phase)), true)
               .Add("phase_name", std::string(events::PhaseName(Day.Phase)), true)
               .Add("illumination", Lit, false)
               .Add("waxing", BooleanField(Day.Lit.Waxing))
               .Add("distance_km", Kilometres(Day.Distance), false)
               .Add("sign", std::string(zodiac::SignKey(Day.SignAtNoon)), true)
               .Add("constellation", std::string(zodiac::ConstellationAbbreviation(Day.ConstellationAtNoon)), true)
               .Add("sign_at_begin", std::string(zodiac::SignKey(Day.SignAtBegin)), true)
               .Add("constellation_at_begin",
                    std::string(zodiac::ConstellationAbbreviation(Day.ConstellationAtBegin)), true)
               .Add("sign_ingresses", JsonArray(Ingresses), false)
               .Add("constellation_entries", JsonArray(Entries), false)
               .Add("events", JsonArray(Events), false)
               .Add("place", TJsonObject()
                                 .Add("name", Place.Name, true)
                                 .Add("latitude", Fixed(Place.Latitude, 4), false)
                                 .Add("longitude", Fixed(Place.Longitude, 4), false)
                                 .Add("height_m", Fixed(Place.Height, 0), false)
                                 .Text(),
                    false)
               .Add("moonrise", JsonArray(Rises), false)
               .Add("transit", JsonArray(Transits), false)
               .Add("moonset", JsonArray(Sets), false)
               .Add("sky", std::string(CoverKey(Day)), true)
               .Add("lunar_days", JsonArray(LunarDays), false)
               .Add("eclipses", JsonArray(Eclipses), false)
               .Add("sun", SunObject, false)
               .Add("night", TJsonObject()
                                 .Add("from", InstantField(Scale, Json, Day.Night.Begin))
                                 .Add("to", InstantField(Scale, Json, Day.Night.End))
                                 .Text(),
                    false)
               .Add("dark_sky", JsonArray(Dark), false)
               .Text() +
           "\n";
}

}  // namespace

int RunDay(std::span<const std::string> Args)
{
    const TParsedArguments Parsed = ParseOptions(Args, {"--tz", "--place", "--format"});
    ExpectPositional(Parsed, 0, 1, "");
    const std::optional<std::string> FormatName = Parsed.Value("--format");
    if (FormatName && *FormatName != "text" && *FormatName != "json")
        throw UsageError("bad --format " + QuoteArgument(*FormatName) + ": expected text or json");
    const places::TPlace Place = CommandPlace(Parsed.Value("--place"));
    const TTimeScale Scale = PlaceScale(Parsed.Value("--tz"), Place, false);
    const CalendarDate Date = Parsed.Positional.empty() ? Scale.LocalDate(timescale::UniversalToDynamical(NowUniversal()))
                                                        : ParseDate(Parsed.Positional[0]);
    Scale.DaySpan(Date);  // refuses a day the zone skipped, or one outside the events' span
    day_sky::TWants Wants;
    Wants.MoonFraction = true;
    const day_sky::TSkyDays Sky({Date.Year, Date.Month, Date.Day}, {Date.Year, Date.Month, Date.Day}, Scale.Zone(),
                                ObserverOf(Place), Wants);
    const TDaySky& Day = Sky.Days().at(0);
    const std::string Text =
        FormatName && *FormatName == "json" ? DayJson(Day, Scale, Date, Place) : DayText(Day, Scale, Date, Place);
    std::fputs(Text.c_str(), stdout);
    std::fflush(stdout);
    if (std::ferror(stdout))
        throw std::runtime_error("cannot write the output");
    return ExitOk;
}

}  // namespace cli
