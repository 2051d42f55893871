#include "cli/next_command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "app/day_details.h"
#include "astro/timescale.h"
#include "cli/args.h"
#include "cli/civil_time.h"
#include "cli/eclipse_fields.h"
#include "cli/event_commands.h"
#include "cli/numbers.h"
#include "cli/options.h"
#include "cli/place_option.h"
#include "cli/quote.h"
#include "cli/table_output.h"
#include "sky/next_events.h"

namespace cli {

namespace {

using next_events::TKind;

// --only KINDS: keys separated by commas; none: every kind, in the order of TKind.
std::vector<TKind> ParseKinds(const std::optional<std::string>& Option)
{
    std::vector<TKind> Kinds;
    if (!Option) {
        for (int k = 0; k < next_events::KindCount; ++k)
            Kinds.push_back(static_cast<TKind>(k));
        return Kinds;
    }
    std::string_view Rest = *Option;
    for (;;) {
        const std::size_t Comma = Rest.find(',');
        const std::optional<TKind> Kind = next_events::KindOfKey(Rest.substr(0, Comma));
        if (!Kind) {
            std::string Keys;
            for (int k = 0; k < next_events::KindCount; ++k)
                Keys += (k == 0 ? "" : ", ") + std::string(next_events::KindKey(static_cast<TKind>(k)));
            throw UsageError("bad --only " + QuoteArgument(*Option) + ": expected " + Keys +
                             ", or several of them separated by commas");
        }
        if (std::find(Kinds.begin(), Kinds.end(), *Kind) == Kinds.end())
            Kinds.push_back(*Kind);
        if (Comma == std::string_view::npos)
            break;
        Rest.remove_prefix(Comma + 1);
    }
    return Kinds;
}

// --format text|json; none: text.
bool ParseJson(const std::optional<std::string>& Name)
{
    if (!Name || *Name == "text")
        return false;
    if (*Name == "json")
        return true;
    throw UsageError("bad --format " + QuoteArgument(*Name) + ": expected text or json");
}

// "24 декабря, 04:28", with the year where it is not the year of Now: "3 марта 2028,
// 14:38". The local date and minute as the tables show them (TTimeScale::Shown).
std::string WhenText(rtl::TDateTime Instant, const TTimeScale& Scale, const CalendarDate& Now)
{
    const TTimeScale::TShownTime Shown = Scale.Shown(Instant);
    char Time[16];
    std::snprintf(Time, sizeof Time, ", %02d:%02d", Shown.Hour, Shown.Minute);
    std::string Text = std::to_string(Shown.Date.Day);
    Text += ' ';
    Text += day_details::MonthGenitive(Shown.Date.Month);
    if (Shown.Date.Year != Now.Year) {
        Text += ' ';
        Text += std::to_string(Shown.Date.Year);
    }
    Text += Time;
    return Text;
}

// What a line adds after the date: the supermoon, the distance of an apsis, how an
// eclipse is seen (day_details::EclipseLine less its name), the altitude of a transit.
std::string DetailText(const next_events::TNextEvent& Event, const TTimeScale& Scale,
                       const day_details::TSkyPlace& Place)
{
    if (Event.Moon && !events::IsPrincipalPhase(Event.Moon->Kind))
        return ", " + day_details::Kilometres(Event.Moon->Distance);
    if (Event.Seen) {
        const std::string Line = day_details::EclipseLine(*Event.Seen, Place, Scale.Zone());
        return Line.starts_with(Event.Name) ? Line.substr(Event.Name.size()) : ", " + Line;
    }
    if (Event.Horizon && Event.Kind == TKind::Transit)
        return ", высота " + std::to_string(std::lround(static_cast<double>(Event.Horizon->Altitude))) + "°";
    return Event.Detail.empty() || Event.Kind == TKind::SignIngress ? std::string() : ", " + Event.Detail;
}

// The event's own fields, as the other commands' JSON names them.
void AddFields(TJsonObject& Object, const next_events::TNextEvent& Event, const TTimeScale& Scale)
{
    const TFormat Json = TFormat::Json;
    if (Event.Moon) {
        Object.Add("distance_km", Kilometres(Event.Moon->Distance), false);
        Object.Add("illumination", Fixed(events::Illumination(Event.Instant).Fraction, 4), false);
    }
    if (Event.Eclipse) {
        const std::vector<std::string_view> Columns = EclipseColumns(Event.Seen.has_value());
        const std::vector<TField> Fields =
            EclipseFields(*Event.Eclipse, Scale, Json, Event.Seen ? &*Event.Seen : nullptr);
        for (std::size_t i = 0; i < Columns.size() && i < Fields.size(); ++i)
            Object.Add(Columns[i], Fields[i]);
        Object.Add("lunation", std::to_string(Event.Eclipse->Lunation), false);
    }
    const auto Horizon = [&](bool Culmination, rtl::Extended Azimuth, rtl::Extended Altitude) {
        Object.Add("azimuth_deg", Culmination ? NullField(Json) : TField{Fixed(Azimuth, 1), false});
        Object.Add("altitude_deg", Culmination ? TField{Fixed(Altitude, 1), false} : NullField(Json));
    };
    if (Event.Horizon)
        Horizon(Event.Horizon->Kind == horizon::THorizonEventKind::Transit, Event.Horizon->Azimuth,
                Event.Horizon->Altitude);
    if (Event.Sun)
        Horizon(false, Event.Sun->Azimuth, Event.Sun->Altitude);
    if (Event.Sign)
        Object.Add("sign", std::string(zodiac::SignKey(*Event.Sign)), true);
    if (Event.LunarDay) {
        Object.Add("lunar_day",
                   Event.LunarDay->Number > 0 ? TField{std::to_string(Event.LunarDay->Number), false} : NullField(Json));
        Object.Add("lunar_day_end", InstantField(Scale, Json, Event.LunarDay->End));
    }
}

}  // namespace

std::string TimeLeftText(long long Seconds)
{
    const long long Days = Seconds / 86400, Hours = Seconds % 86400 / 3600, Minutes = Seconds % 3600 / 60;
    std::string Text;
    const auto Unit = [&](long long Count, const char* Name) {
        if (!Text.empty())
            Text += ' ';
        Text += std::to_string(Count);
        Text += ' ';
        Text += Name;
    };
    if (Days > 0) {
        Unit(Days, "дн.");
        if (Hours > 0)
            Unit(Hours, "ч");
    } else if (Hours > 0) {
        Unit(Hours, "ч");
        if (Minutes > 0)
            Unit(Minutes, "мин");
    } else if (Minutes > 0) {
        Unit(Minutes, "мин");
    } else {
        Unit(Seconds, "с");
    }
    return Text;
}

int RunNext(std::span<const std::string> Args)
{
    const TParsedArguments Parsed = ParseOptions(Args, {"--place", "--tz", "--format", "--only"});
    ExpectPositional(Parsed, 0, 1, "");
    const bool Json = ParseJson(Parsed.Value("--format"));
    const std::vector<TKind> Kinds = ParseKinds(Parsed.Value("--only"));
    const places::TPlace Place = CommandPlace(Parsed.Value("--place"));
    const TTimeScale Scale = PlaceScale(Parsed.Value("--tz"), Place, false);
    const rtl::TDateTime Universal =
        InstantUniversal(Parsed.Positional.empty() ? std::nullopt : std::optional<std::string>(Parsed.Positional[0]), Scale);
    const rtl::TDateTime After = timescale::UniversalToDynamical(Universal);
    if (!(Universal >= rtl::EncodeDate(1, 1, 1) && After < next_events::SearchEnd()))
        throw UsageError("the instant lies outside the years 0001..9999");
    bool PlaceUsed = false;
    for (const TKind Kind : Kinds)
        PlaceUsed = PlaceUsed || next_events::NeedsPlace(Kind);
    SayDefaults(PlaceUsed ? &Place : nullptr, Scale, Parsed.Value("--place").has_value(),
                Parsed.Value("--tz").has_value());
    const horizon::TObserver Observer = ObserverOf(Place);
    const day_details::TSkyPlace SkyPlace = SkyPlaceOf(Place);
    const CalendarDate Today = Scale.LocalDate(After);

    std::vector<std::string> Objects;
    for (const TKind Kind : Kinds) {
        const std::optional<next_events::TNextEvent> Event = next_events::NextEvent(Kind, After, Observer);
        const long long Left = Event ? std::llround(static_cast<double>((Event->Instant - After) * 86400.0L)) : 0;
        if (Json) {
            TJsonObject Object;
            Object.Add("key", std::string(next_events::KindKey(Kind)), true);
            // The name as events prints it («Полнолуние (суперлуние)»).
            Object.Add("name", !Event        ? std::string(next_events::KindName(Kind))
                               : Event->Moon ? EventTitle(*Event->Moon)
                                             : Event->Name,
                       true);
            Object.Add("found", BooleanField(Event.has_value()));
            Object.Add("instant", InstantField(Scale, TFormat::Json, Event ? std::optional(Event->Instant) : std::nullopt));
            Object.Add("seconds_left", Event ? TField{std::to_string(Left), false} : NullField(TFormat::Json));
            if (Event)
                AddFields(Object, *Event, Scale);
            Objects.push_back(Object.Text());
        } else if (Event) {
            std::cout << Event->Name << " через " << TimeLeftText(Left) << ": " << WhenText(Event->Instant, Scale, Today)
                      << DetailText(*Event, Scale, SkyPlace) << "\n";
        } else {
            std::cout << next_events::KindName(Kind) << ": нет до конца 9999 года\n";
        }
    }
    if (Json) {
        // One object a line, as the tables' JSON is written.
        std::cout << "[";
        for (std::size_t i = 0; i < Objects.size(); ++i)
            std::cout << (i ? ",\n  " : "\n  ") << Objects[i];
        std::cout << "\n]\n";
    }
    std::cout.flush();
    if (!std::cout)
        throw std::runtime_error("cannot write the output");
    return ExitOk;
}

}  // namespace cli
