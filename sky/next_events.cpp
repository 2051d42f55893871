/*
 * Finds the first event of a chosen kind strictly after a TT instant. NextEvent checks the instant
 * and, for the kinds that need one, the observer, and then hands off to one finder per family of
 * kinds. Every finder except the lunar day's passes a lambda to SearchForward. SearchForward walks
 * forward span by span up to SearchEnd, and the lambda scans the library's list of events for one
 * span. A finder fills the common fields of TNextEvent and also the one optional member that
 * belongs to its kind. The Kinds table supplies the key and the Russian heading of each kind.
 */
#include "sky/next_events.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "astro/timescale.h"

namespace next_events {

namespace {

struct TKindText {
    TKind Kind;
    std::string_view Key, Name;
};
// The entries must stay in TKind order: TextOf indexes the table by the enumerator's value, so
// reordering the table or the enum changes what KindKey and KindName return.
constexpr std::array<TKindText, KindCount> Kinds = {{
    {TKind::New, "new", "Новолуние"},
    {TKind::FirstQuarter, "first-quarter", "Первая четверть"},
    {TKind::Full, "full", "Полнолуние"},
    {TKind::LastQuarter, "last-quarter", "Последняя четверть"},
    {TKind::Perigee, "perigee", "Перигей"},
    {TKind::Apogee, "apogee", "Апогей"},
    {TKind::LunarEclipse, "lunar-eclipse", "Лунное затмение"},
    {TKind::SolarEclipse, "solar-eclipse", "Солнечное затмение"},
    {TKind::EclipseSeen, "eclipse-seen", "Затмение, видимое в месте наблюдения"},
    {TKind::Moonrise, "moonrise", "Восход Луны"},
    {TKind::Moonset, "moonset", "Заход Луны"},
    {TKind::Transit, "transit", "Кульминация"},
    {TKind::Sunrise, "sunrise", "Восход Солнца"},
    {TKind::Sunset, "sunset", "Заход Солнца"},
    {TKind::SignIngress, "sign-ingress", "Переход Луны в новый знак"},
    {TKind::LunarDay, "lunar-day", "Начало лунных суток"},
}};

const TKindText& TextOf(TKind Kind)
{
    // Kind must be one of the KindCount enumerators, because the index is not checked against the
    // array's size.
    return Kinds[static_cast<std::size_t>(Kind)];
}

// The spans searched at a time, days. The first is short, so that the events of the
// next few days cost little; the later ones are long, for the polar months without a
// rise or a sunset.
constexpr TDateTime FirstStep = 3.0, LaterStep = 40.0;
// A lunation and a margin: every principal phase and apsis recurs within it.
constexpr TDateTime LunationSpan = 32.0;
// The eclipses are looked for half a year at a time (an eclipse season recurs every
// 173 days).
constexpr TDateTime EclipseStep = 180.0;

// Calls Search on [From, To) spans from After on, FirstStep, then LaterStep long, up to
// the search's end, until it returns an event.
template <typename TSearch>
std::optional<TNextEvent> SearchForward(TDateTime After, TDateTime First, TDateTime Later, TSearch Search)
{
    const TDateTime End = SearchEnd();
    // The comma expression sets Step to Later only after the first pass. With After 0, First 3 and
    // Later 40, the spans are [0,3), [3,43), [43,83) and so on.
    for (TDateTime From = After, Step = First; From < End; From += Step, Step = Later) {
        // The last span is clipped at End, so the loop ends once From reaches it.
        const TDateTime To = std::min(End, From + Step);
        if (std::optional<TNextEvent> Found = Search(From, To))
            return Found->Instant < End ? Found : std::nullopt;
    }
    return std::nullopt;
}

events::TEventKind EventKindOf(TKind Kind)
{
    switch (Kind) {
    case TKind::New: return events::TEventKind::NewMoon;
    case TKind::FirstQuarter: return events::TEventKind::FirstQuarter;
    case TKind::Full: return events::TEventKind::FullMoon;
    case TKind::LastQuarter: return events::TEventKind::LastQuarter;
    case TKind::Perigee: return events::TEventKind::Perigee;
    // Only the six Moon kinds reach this switch, from NextMoonEvent, so the default case stands
    // for Apogee alone.
    default: return events::TEventKind::Apogee;
    }
}

std::optional<TNextEvent> NextMoonEvent(TKind Kind, TDateTime After)
{
    const events::TEventKind Wanted = EventKindOf(Kind);
    // The principal phases and the apsides come from separate lists, and the kind decides which
    // list a span scans.
    const bool Phase = events::IsPrincipalPhase(Wanted);
    return SearchForward(After, LunationSpan, LunationSpan, [&](TDateTime From, TDateTime To) -> std::optional<TNextEvent> {
        // Every span is a full lunation of 32 days, so each span holds every phase and apsis. The
        // first span still begins at After, so the lambda skips events at or before it.
        for (const events::TMoonEvent& Event : Phase ? events::PrincipalPhases(From, To) : events::Apsides(From, To))
            if (Event.Kind == Wanted && Event.Instant > After) {
                TNextEvent Next{Kind, Event.Instant, std::string(events::EventName(Event.Kind)),
                                Event.Supermoon ? "суперлуние" : Event.Micromoon ? "микролуние" : ""};
                Next.Moon = Event;
                return Next;
            }
        return std::nullopt;
    });
}

TNextEvent EclipseEvent(TKind Kind, const eclipses::TEclipse& Eclipse)
{
    TNextEvent Next{Kind, Eclipse.Greatest, std::string(eclipses::EclipseName(Eclipse.Kind, Eclipse.Type)), ""};
    Next.Eclipse = Eclipse;
    return Next;
}

std::optional<TNextEvent> NextEclipse(TKind Kind, TDateTime After, const std::optional<horizon::TObserver>& Observer)
{
    return SearchForward(After, EclipseStep, EclipseStep, [&](TDateTime From, TDateTime To) -> std::optional<TNextEvent> {
        for (const eclipses::TEclipse& Eclipse : eclipses::Eclipses(From, To)) {
            // Eclipses are filtered by their greatest instant, not by when the place sees them, so
            // a partial view that starts before After still counts if the greatest phase is later.
            if (!(Eclipse.Greatest > After))
                continue;
            if (Kind == TKind::LunarEclipse || Kind == TKind::SolarEclipse) {
                // The lunar or solar test is a comparison of two booleans: a SolarEclipse request
                // matches every eclipse whose kind is not Lunar.
                if ((Eclipse.Kind == eclipses::TEclipseKind::Lunar) == (Kind == TKind::LunarEclipse))
                    return EclipseEvent(Kind, Eclipse);
                continue;
            }
            // Seen from the place as eclipses --visible decides it: visible or partly.
            day_sky::TEclipseSeen Seen = day_sky::SeeEclipse(Eclipse, *Observer);
            // An eclipse the place cannot see is skipped, so the search may run over many 180-day
            // spans. NextEvent has already demanded an observer for this kind before the
            // dereference above.
            if (Seen.Visibility == day_sky::TVisibility::NotVisible)
                continue;
            TNextEvent Next = EclipseEvent(Kind, Eclipse);
            Next.Detail = Seen.Visibility == day_sky::TVisibility::Visible ? "видно" : "видно частично";
            // Visibility is read for Detail first, because Seen is moved into the result only
            // after that.
            Next.Seen = std::move(Seen);
            return Next;
        }
        return std::nullopt;
    });
}

horizon::THorizonEventKind HorizonKindOf(TKind Kind)
{
    return Kind == TKind::Moonrise  ? horizon::THorizonEventKind::Moonrise
           : Kind == TKind::Moonset ? horizon::THorizonEventKind::Moonset
                                    : horizon::THorizonEventKind::Transit;
}

std::optional<TNextEvent> NextHorizonEvent(TKind Kind, TDateTime After, const horizon::TObserver& Observer)
{
    const horizon::THorizonEventKind Wanted = HorizonKindOf(Kind);
    // Horizon events use a short first span and long later ones, so a rise or set months away near
    // the poles still takes few calls.
    return SearchForward(After, FirstStep, LaterStep, [&](TDateTime From, TDateTime To) -> std::optional<TNextEvent> {
        for (const horizon::THorizonEvent& Event : horizon::HorizonEvents(From, To, Observer))
            if (Event.Kind == Wanted && Event.Instant > After) {
                TNextEvent Next{Kind, Event.Instant, std::string(horizon::HorizonEventName(Event.Kind)), ""};
                Next.Horizon = Event;
                return Next;
            }
        return std::nullopt;
    });
}

std::optional<TNextEvent> NextSunEvent(TKind Kind, TDateTime After, const horizon::TObserver& Observer)
{
    const sun_horizon::TSunEventKind Wanted =
        Kind == TKind::Sunrise ? sun_horizon::TSunEventKind::Sunrise : sun_horizon::TSunEventKind::Sunset;
    return SearchForward(After, FirstStep, LaterStep, [&](TDateTime From, TDateTime To) -> std::optional<TNextEvent> {
        // Only the Events of the sun sky are used. Other Sun events are ignored, because only
        // Sunrise or Sunset matches Wanted.
        for (const sun_horizon::TSunEvent& Event : sun_horizon::SunSky(From, To, Observer).Events)
            if (Event.Kind == Wanted && Event.Instant > After) {
                TNextEvent Next{Kind, Event.Instant, std::string(sun_horizon::SunEventName(Event.Kind)), ""};
                Next.Sun = Event;
                return Next;
            }
        return std::nullopt;
    });
}

std::optional<TNextEvent> NextSignIngress(TDateTime After)
{
    // The spans stay 3 days long throughout, since the Moon changes sign about every two and a
    // half days.
    return SearchForward(After, FirstStep, FirstStep, [&](TDateTime From, TDateTime To) -> std::optional<TNextEvent> {
        for (const zodiac::TSignIngress& Ingress : zodiac::SignIngresses(From, To))
            if (Ingress.Instant > After) {
                TNextEvent Next{TKind::SignIngress, Ingress.Instant,
                                "Луна в знаке " + std::string(zodiac::SignGenitive(Ingress.Sign)),
                                std::string(zodiac::SignName(Ingress.Sign))};
                Next.Sign = Ingress.Sign;
                return Next;
            }
        return std::nullopt;
    });
}

// The next lunar day begins at the next moonrise or new moon, within a lunation: of
// the lunar days horizon::LunarDays counts over the lunation after the instant (as the
// day model counts them), the first that begins after it.
std::optional<TNextEvent> NextLunarDay(TDateTime After, const horizon::TObserver& Observer)
{
    // The lunar day uses one span of a lunation instead of SearchForward, and that span is clipped
    // to SearchEnd.
    const TDateTime To = std::min(SearchEnd(), After + LunationSpan);
    for (const horizon::TLunarDay& Day : horizon::LunarDays(After, To, Observer))
        if (Day.Begin > After && Day.Begin < To) {
            TNextEvent Next{TKind::LunarDay, Day.Begin,
                            Day.Number > 0 ? std::to_string(Day.Number) + "-е лунные сутки" : "Лунные сутки", ""};
            Next.LunarDay = Day;
            return Next;
        }
    return std::nullopt;
}

}  // namespace

std::string_view KindKey(TKind Kind)
{
    return TextOf(Kind).Key;
}

std::string_view KindName(TKind Kind)
{
    return TextOf(Kind).Name;
}

std::optional<TKind> KindOfKey(std::string_view Key)
{
    // The lookup is linear over the 16 entries, and the keys are distinct, so the first match is
    // the only one.
    for (const TKindText& Each : Kinds)
        if (Each.Key == Key)
            return Each.Kind;
    return std::nullopt;
}

bool NeedsPlace(TKind Kind)
{
    switch (Kind) {
    case TKind::EclipseSeen:
    case TKind::Moonrise:
    case TKind::Moonset:
    case TKind::Transit:
    case TKind::Sunrise:
    case TKind::Sunset:
    case TKind::LunarDay: return true;
    default: return false;
    }
}

TDateTime SearchEnd()
{
    // The day after 9999-12-31 is counted in UT and then converted, so the bound shifts with Delta
    // T rather than being a fixed TT date.
    return timescale::UniversalToDynamical(rtl::EncodeDate(9999, 12, 31) + 1.0);
}

std::optional<TNextEvent> NextEvent(TKind Kind, TDateTime After, const std::optional<horizon::TObserver>& Observer)
{
    // The check is written as a negated conjunction, so a NaN instant fails it and throws too.
    if (!(After >= events::FirstInstant && After < SearchEnd()))
        throw rtl::EConvertError("Fehler!");
    if (NeedsPlace(Kind)) {
        // The observer is required and checked here, before the dispatch, so the finders below can
        // dereference it without testing it again.
        if (!Observer)
            throw rtl::EConvertError("Fehler!");
        horizon::CheckObserver(*Observer);
    }
    switch (Kind) {
    case TKind::New:
    case TKind::FirstQuarter:
    case TKind::Full:
    case TKind::LastQuarter:
    case TKind::Perigee:
    case TKind::Apogee: return NextMoonEvent(Kind, After);
    case TKind::LunarEclipse:
    case TKind::SolarEclipse:
    case TKind::EclipseSeen: return NextEclipse(Kind, After, Observer);
    case TKind::Moonrise:
    case TKind::Moonset:
    case TKind::Transit: return NextHorizonEvent(Kind, After, *Observer);
    case TKind::Sunrise:
    case TKind::Sunset: return NextSunEvent(Kind, After, *Observer);
    case TKind::SignIngress: return NextSignIngress(After);
    case TKind::LunarDay: return NextLunarDay(After, *Observer);
    }
    // Only a value outside the enumerators falls through the switch to this line.
    return std::nullopt;
}

}  // namespace next_events
