#include "sky/day_sky.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "astro/moon.h"
#include "astro/phases.h"
#include "rtl/sysutils.h"

namespace day_sky {

namespace {

using horizon::THorizonEvent;
using horizon::THorizonEventKind;

// Whether the Moon is up just before instant At, from a sky that begins before it.
bool UpBefore(const horizon::TMoonSky& Sky, TDateTime At)
{
    bool Up = Sky.UpAtFrom;
    for (const THorizonEvent& Event : Sky.Events) {
        if (Event.Instant >= At)
            break;
        if (Event.Kind != THorizonEventKind::Transit)
            Up = Event.Kind == THorizonEventKind::Moonrise;
    }
    return Up;
}

// The parts of [Begin, End] with the Moon up, from a sky that holds them.
std::vector<TInterval> PartsUp(const horizon::TMoonSky& Sky, TDateTime Begin, TDateTime End)
{
    std::vector<TInterval> Parts;
    bool Up = UpBefore(Sky, Begin);
    TDateTime From = Begin;
    for (const THorizonEvent& Event : Sky.Events) {
        if (Event.Instant < Begin || Event.Kind == THorizonEventKind::Transit)
            continue;
        if (Event.Instant > End)
            break;
        if (Event.Kind == THorizonEventKind::Moonrise && !Up) {
            Up = true;
            From = Event.Instant;
        } else if (Event.Kind == THorizonEventKind::Moonset && Up) {
            Up = false;
            if (Event.Instant > From)
                Parts.push_back({From, Event.Instant});
        }
    }
    if (Up && End > From)
        Parts.push_back({From, End});
    return Parts;
}

template <typename TPart>
TVisibility VisibilityOf(const std::vector<TPart>& Seen, const TInterval& Whole)
{
    if (Seen.empty())
        return TVisibility::NotVisible;
    if (Seen.size() == 1 && Seen.front().Begin <= Whole.Begin && Seen.front().End >= Whole.End)
        return TVisibility::Visible;
    return TVisibility::PartlyVisible;
}

TEclipseSeen SeeLunar(const eclipses::TEclipse& Eclipse, const horizon::TObserver& Observer,
                      const horizon::TMoonSky& Sky)
{
    TEclipseSeen Seen{};
    Seen.Eclipse = Eclipse;
    const std::pair<TLunarPhase, std::pair<const std::optional<TDateTime>*, const std::optional<TDateTime>*>> Phases[] = {
        {TLunarPhase::Penumbral, {&Eclipse.P1, &Eclipse.P4}},
        {TLunarPhase::Partial, {&Eclipse.U1, &Eclipse.U4}},
        {TLunarPhase::Total, {&Eclipse.U2, &Eclipse.U3}}};
    for (const auto& [Phase, Contacts] : Phases)
        if (*Contacts.first && *Contacts.second) {
            const TInterval Span{**Contacts.first, **Contacts.second};
            Seen.LunarPhases.push_back({Phase, Span, PartsUp(Sky, Span.Begin, Span.End)});
        }
    Seen.Visibility = Seen.LunarPhases.empty()
                          ? TVisibility::NotVisible
                          : VisibilityOf(Seen.LunarPhases.front().Seen, Seen.LunarPhases.front().Contacts);
    Seen.MoonAltitude = horizon::MoonTopocentric(Eclipse.Greatest, Observer).Altitude;
    return Seen;
}

TEclipseSeen SeeSolar(const eclipses::TEclipse& Eclipse, const horizon::TObserver& Observer)
{
    TEclipseSeen Seen{};
    Seen.Eclipse = Eclipse;
    Seen.Solar = eclipses::LocalCircumstances(Eclipse, Observer);
    Seen.Visibility = Seen.Solar.Eclipsed ? VisibilityOf(Seen.Solar.Seen, {Seen.Solar.FirstContact, Seen.Solar.LastContact})
                                          : TVisibility::NotVisible;
    return Seen;
}

// The Moon over the observer around a lunar eclipse, for one seen alone.
horizon::TMoonSky SkyAround(const eclipses::TEclipse& Eclipse, const horizon::TObserver& Observer)
{
    const TDateTime From = std::max(events::FirstInstant, Eclipse.P1.value_or(Eclipse.Greatest) - 1.0);
    const TDateTime To = std::min(events::LastInstant, Eclipse.P4.value_or(Eclipse.Greatest) + 1.0);
    return horizon::MoonSky(From, To, Observer);
}

// A global span of an eclipse not yet seen from the place: P1 to P4 (a solar eclipse's
// local contacts lie within its global ones).
TInterval GlobalSpan(const eclipses::TEclipse& Eclipse)
{
    return {Eclipse.P1.value_or(Eclipse.Greatest), Eclipse.P4.value_or(Eclipse.Greatest)};
}

bool Overlaps(const TInterval& Interval, const timescale::TDaySpan& Span)
{
    return Interval.Begin < Span.End && Interval.End >= Span.Begin;
}

TDateTime DayNumber(const TCivilDate& Date)
{
    return rtl::EncodeDate(Date.Year, Date.Month, Date.Day);
}

TCivilDate DateOf(TDateTime Day)
{
    TCivilDate Date;
    rtl::DecodeDate(Day, Date.Year, Date.Month, Date.Day);
    return Date;
}

}  // namespace

std::string_view VisibilityKey(TVisibility Visibility)
{
    switch (Visibility) {
    case TVisibility::Visible: return "visible";
    case TVisibility::PartlyVisible: return "partly-visible";
    case TVisibility::NotVisible: return "not-visible";
    }
    return "";
}

std::string_view LunarPhaseKey(TLunarPhase Phase)
{
    switch (Phase) {
    case TLunarPhase::Penumbral: return "penumbral";
    case TLunarPhase::Partial: return "partial";
    case TLunarPhase::Total: return "total";
    }
    return "";
}

const TLunarPhaseSeen* TEclipseSeen::DeepestPhaseSeen() const
{
    const TLunarPhaseSeen* Deepest = nullptr;
    for (const TLunarPhaseSeen& Phase : LunarPhases)
        if (!Phase.Seen.empty())
            Deepest = &Phase;
    return Deepest;
}

TInterval TEclipseSeen::DaySpan() const
{
    if (!Lunar() && Solar.Eclipsed)
        return {Solar.FirstContact, Solar.LastContact};
    return GlobalSpan(Eclipse);
}

TEclipseSeen SeeEclipse(const eclipses::TEclipse& Eclipse, const horizon::TObserver& Observer)
{
    horizon::CheckObserver(Observer);
    if (Eclipse.Kind == eclipses::TEclipseKind::Solar)
        return SeeSolar(Eclipse, Observer);
    return SeeLunar(Eclipse, Observer, SkyAround(Eclipse, Observer));
}

TEclipseSeen SeeEclipse(const eclipses::TEclipse& Eclipse, const horizon::TObserver& Observer,
                        const horizon::TMoonSky& Sky, TDateTime SkyFrom, TDateTime SkyTo)
{
    horizon::CheckObserver(Observer);
    if (Eclipse.Kind == eclipses::TEclipseKind::Solar)
        return SeeSolar(Eclipse, Observer);
    const TInterval Span = GlobalSpan(Eclipse);
    if (Span.Begin <= SkyFrom || Span.End >= SkyTo)
        return SeeLunar(Eclipse, Observer, SkyAround(Eclipse, Observer));
    return SeeLunar(Eclipse, Observer, Sky);
}

bool OnDay(const TEclipseSeen& Eclipse, const timescale::TDaySpan& Span)
{
    return Overlaps(Eclipse.DaySpan(), Span);
}

bool TDaySky::Has(horizon::THorizonEventKind Kind) const
{
    return std::any_of(Horizon.begin(), Horizon.end(), [&](const THorizonEvent& Event) { return Event.Kind == Kind; });
}

horizon::TSkyCover TDaySky::Cover() const
{
    if (Has(THorizonEventKind::Moonrise) || Has(THorizonEventKind::Moonset))
        return horizon::TSkyCover::RisesOrSets;
    return UpAtBegin ? horizon::TSkyCover::UpThroughout : horizon::TSkyCover::DownThroughout;
}

TSkyDays::TSkyDays(TCivilDate First, TCivilDate Last, const timescale::TZoneOffsets& Zone,
                   std::optional<horizon::TObserver> Observer, TWants Wants)
    : TSkyDays(First, Last, Zone, Observer, Wants, TStage::Complete)
{
}

TSkyDays::TSkyDays(TCivilDate First, TCivilDate Last, const timescale::TZoneOffsets& Zone,
                   std::optional<horizon::TObserver> Observer, TWants Wants, TStage Stage)
    : FFirst(First), FLast(Last), FZone(Zone), FObserver(Observer), FWants(Wants)
{
    if (DayNumber(Last) < DayNumber(First))  // raises for a date that does not exist
        throw rtl::EConvertError("Fehler!");
    if (FObserver)
        horizon::CheckObserver(*FObserver);
    else
        FWants.Horizon = FWants.LunarDays = FWants.Eclipses = FWants.Sun = false;
    FSpan = {timescale::CivilDaySpan(First.Year, First.Month, First.Day, Zone).Begin,
             timescale::CivilDaySpan(Last.Year, Last.Month, Last.Day, Zone).End};
    // Ten days on either side, more than the longest gap between two principal phases
    // (about 8 days): every day's phase name is bracketed by phases at hand.
    if (FWants.Phases || FWants.LunarDays || FWants.Eclipses)
        FPhases = events::PrincipalPhases(std::max(events::FirstInstant, FSpan.Begin - 10.0),
                                          std::min(events::LastInstant, FSpan.End + 10.0));
    if (FObserver) {
        FPhaseEclipses = eclipses::EclipsesOf(FPhases);
        for (const eclipses::TEclipse& Eclipse : FPhaseEclipses)
            if (Overlaps(GlobalSpan(Eclipse), FSpan))
                FEclipses.push_back(Eclipse);
    }
    if (Stage == TStage::Complete)
        Complete();
}

const eclipses::TEclipse* TSkyDays::EclipseOfPhase(const events::TMoonEvent& Phase) const
{
    for (const eclipses::TEclipse& Eclipse : FPhaseEclipses)
        if (Eclipse.Lunation == Phase.Number &&
            (Eclipse.Kind == eclipses::TEclipseKind::Lunar ? Phase.Kind == events::TEventKind::FullMoon
                                                           : Phase.Kind == events::TEventKind::NewMoon))
            return &Eclipse;
    return nullptr;
}

const TDaySky* TSkyDays::Day(const TCivilDate& Date) const
{
    const auto Found = std::lower_bound(FDays.begin(), FDays.end(), Date,
                                        [](const TDaySky& Day, const TCivilDate& d) { return Day.Date < d; });
    return Found != FDays.end() && Found->Date == Date ? &*Found : nullptr;
}

void TSkyDays::Complete()
{
    if (FComplete)
        return;
    std::vector<events::TMoonEvent> Events = FWants.Phases ? FPhases : std::vector<events::TMoonEvent>();
    if (FWants.Apsides)
        Events = events::MergeEvents(std::move(Events),
                                     events::Apsides(std::max(events::FirstInstant, FSpan.Begin - 10.0),
                                                     std::min(events::LastInstant, FSpan.End + 10.0)));
    if (FWants.Sun) {
        // The day after the last, for the last night's morning.
        const TDateTime Next = DayNumber(FLast) + 1.0;
        FAfterEnd = FSpan.End;
        if (Next <= DayNumber({9999, 12, 31})) {
            const TCivilDate After = DateOf(Next);
            FAfterEnd = timescale::CivilDaySpan(After.Year, After.Month, After.Day, FZone).End;
        }
        FAfterEnd = std::min(FAfterEnd, events::LastInstant);
    }
    FWants.DarkSky = FWants.DarkSky && FWants.Sun;
    if (FWants.Horizon || FWants.LunarDays || FWants.Eclipses || FWants.DarkSky)
        FindSky();
    if (FWants.Sun)
        FindSun();
    std::vector<TEclipseSeen> Seen;
    if (FWants.Eclipses) {
        std::vector<eclipses::TEclipse> Kept;
        for (const eclipses::TEclipse& Eclipse : FEclipses) {
            TEclipseSeen Each = SeeEclipse(Eclipse, *FObserver, FSky, FSkyFrom, FSkyTo);
            if (Overlaps(Each.DaySpan(), FSpan)) {
                Kept.push_back(Eclipse);
                Seen.push_back(std::move(Each));
            }
        }
        FEclipses = std::move(Kept);
    }

    if (FWants.Zodiac)
        FindZodiac();
    std::map<int, std::vector<phases::TDayPicture>> Pictures;  // by Year * 12 + Month
    auto NextEvent = Events.begin();
    auto NextSky = FSky.Events.begin();
    bool Up = FSky.UpAtFrom;
    for (TDateTime d = DayNumber(FFirst); d <= DayNumber(FLast); d += 1.0) {
        TDaySky Day;
        Day.Date = DateOf(d);
        Day.Span = timescale::CivilDaySpan(Day.Date.Year, Day.Date.Month, Day.Date.Day, FZone);
        if (!(Day.Span.Begin < Day.Span.End))
            continue;  // skipped by the zone
        if (FWants.Pictures) {
            std::vector<phases::TDayPicture>& Month = Pictures[Day.Date.Year * 12 + Day.Date.Month];
            if (Month.empty())
                Month = phases::MonthPictures(Day.Date.Year, Day.Date.Month);
            const phases::TDayPicture& Picture = Month.at(Day.Date.Day - 1u);
            Day.Noon = Picture.Noon;
            Day.Age = Picture.Age;
            Day.Picture = Picture.Picture;
            Day.Lit = events::Illumination(Picture.Noon);
            moon::TCelestialPosition Moon{};
            moon::MoonPosition(Picture.Noon, Moon);
            Day.Distance = Moon.Distance;
        }
        if (FWants.Phases)
            Day.Phase = events::DayPhaseName(Day.Span, FPhases);
        for (; NextEvent != Events.end() && NextEvent->Instant < Day.Span.End; ++NextEvent)
            if (NextEvent->Instant >= Day.Span.Begin)
                Day.Events.push_back(*NextEvent);
        if (FWants.Horizon) {
            for (; NextSky != FSky.Events.end() && NextSky->Instant < Day.Span.Begin; ++NextSky)
                if (NextSky->Kind != THorizonEventKind::Transit)
                    Up = NextSky->Kind == THorizonEventKind::Moonrise;
            Day.UpAtBegin = Up;
            for (; NextSky != FSky.Events.end() && NextSky->Instant < Day.Span.End; ++NextSky) {
                Day.Horizon.push_back(*NextSky);
                if (NextSky->Kind != THorizonEventKind::Transit)
                    Up = NextSky->Kind == THorizonEventKind::Moonrise;
            }
        }
        for (const horizon::TLunarDay& Lunar : FLunarDays)
            if (Lunar.Begin < Day.Span.End && Lunar.End > Day.Span.Begin)
                Day.LunarDays.push_back(Lunar);
        for (const TEclipseSeen& Each : Seen)
            if (OnDay(Each, Day.Span))
                Day.Eclipses.push_back(Each);
        if (FWants.Sun) {
            Day.Sun = sun_horizon::SunDay(Day.Span, FSunSky);
            // The night from this day's true noon to the next one's (the middle of a day
            // without a transit).
            const auto NoonIn = [&](TDateTime Begin, TDateTime End) {
                for (const sun_horizon::TSunEvent& Event : FSunSky.Events)
                    if (Event.Kind == sun_horizon::TSunEventKind::Noon && Event.Instant >= Begin && Event.Instant < End)
                        return Event.Instant;
                return (Begin + End) / 2;
            };
            const TDateTime Next = std::min(FAfterEnd, Day.Span.End + (Day.Span.End - Day.Span.Begin));
            Day.Night = {NoonIn(Day.Span.Begin, Day.Span.End), NoonIn(Day.Span.End, Next)};
            if (FWants.DarkSky && Day.Night.Begin < Day.Night.End && Day.Night.End <= FSkyTo)
                Day.DarkSky =
                    sun_horizon::DarkSky(Day.Night.Begin, Day.Night.End, FSunSky, FMoonOver, FWants.MoonFraction);
        }
        if (FWants.Zodiac) {
            const TDateTime Noon = DayNumber(Day.Date) + 0.5;  // 12:00 TT, the page's instant
            Day.SignAtNoon = SignAt(Noon);
            Day.ConstellationAtNoon = ConstellationAt(Noon);
            Day.SignAtBegin = SignAt(Day.Span.Begin);
            Day.ConstellationAtBegin = ConstellationAt(Day.Span.Begin);
            for (const zodiac::TSignIngress& Ingress : FZodiac.Signs)
                if (Ingress.Instant >= Day.Span.Begin && Ingress.Instant < Day.Span.End)
                    Day.SignIngresses.push_back(Ingress);
            for (const zodiac::TConstellationEntry& Entry : FZodiac.Constellations)
                if (Entry.Instant >= Day.Span.Begin && Entry.Instant < Day.Span.End)
                    Day.ConstellationEntries.push_back(Entry);
        }
        FDays.push_back(std::move(Day));
    }
    FComplete = true;
}

// The signs and constellations a day on either side of the run, so that 12:00 TT of
// each date (which may lie outside its civil day) is held too.
void TSkyDays::FindZodiac()
{
    FZodiacFrom = std::max(events::FirstInstant, FSpan.Begin - 1.0);
    FZodiacTo = std::min(events::LastInstant, FSpan.End + 1.0);
    FFirstSign = zodiac::MoonSign(FZodiacFrom);
    FFirstConstellation = zodiac::MoonConstellation(FZodiacFrom);
    FZodiac = zodiac::ZodiacEvents(FZodiacFrom, FZodiacTo, true, true);
}

zodiac::TSign TSkyDays::SignAt(TDateTime Instant) const
{
    if (Instant < FZodiacFrom || Instant >= FZodiacTo)
        return zodiac::MoonSign(Instant);
    zodiac::TSign Sign = FFirstSign;
    for (const zodiac::TSignIngress& Ingress : FZodiac.Signs) {
        if (Ingress.Instant > Instant)
            break;
        Sign = Ingress.Sign;
    }
    return Sign;
}

zodiac::TConstellation TSkyDays::ConstellationAt(TDateTime Instant) const
{
    if (Instant < FZodiacFrom || Instant >= FZodiacTo)
        return zodiac::MoonConstellation(Instant);
    zodiac::TConstellation Constellation = FFirstConstellation;
    for (const zodiac::TConstellationEntry& Entry : FZodiac.Constellations) {
        if (Entry.Instant > Instant)
            break;
        Constellation = Entry.Constellation;
    }
    return Constellation;
}

// The Sun over the place from the first day's beginning to the end of the day after the
// last, and the Moon's sky as the dark sky takes it.
void TSkyDays::FindSun()
{
    FSunSky = sun_horizon::SunSky(FSpan.Begin, FAfterEnd, *FObserver);
    if (FWants.DarkSky)
        FMoonOver = {*FObserver, FSkyFrom, FSkyTo, FSky};
}

// The Moon over the place: for the lunar days from the new moon before the first day
// (where their count begins), and half a day past the last one (where an eclipse of its
// last evening ends), in one horizon::MoonSky; for rises and sets alone, the days' span.
void TSkyDays::FindSky()
{
    const horizon::TObserver& Observer = *FObserver;
    const TDateTime Begin = FSpan.Begin;
    // To the end of the day after the last for the last night's dark sky.
    const TDateTime End = FWants.DarkSky ? std::max(FSpan.End, FAfterEnd) : FSpan.End;
    if (!FWants.LunarDays && !FWants.Eclipses) {
        FSkyFrom = Begin;
        FSkyTo = End;
        FSky = horizon::MoonSky(Begin, End, Observer);
        return;
    }
    // The new moon at or before the first instant: among the phases found (ten days
    // before), else one synodic month (29.27..29.83 days) before the first new moon
    // among them.
    std::optional<events::TMoonEvent> NewMoon;
    const events::TMoonEvent* FirstNew = nullptr;
    for (const events::TMoonEvent& Phase : FPhases)
        if (Phase.Kind == events::TEventKind::NewMoon) {
            if (FirstNew == nullptr)
                FirstNew = &Phase;
            if (Phase.Instant <= Begin)
                NewMoon = Phase;
        }
    if (FWants.LunarDays && !NewMoon && FirstNew != nullptr && FirstNew->Instant - 29.9L > events::FirstInstant) {
        for (const events::TMoonEvent& Phase : events::PrincipalPhases(FirstNew->Instant - 29.9, FirstNew->Instant - 29.2))
            if (Phase.Kind == events::TEventKind::NewMoon && Phase.Number == FirstNew->Number - 1)
                NewMoon = Phase;
    }
    FSkyTo = std::min<TDateTime>(events::LastInstant, End + 0.5);
    if (!FWants.LunarDays || !NewMoon) {
        FSkyFrom = std::max<TDateTime>(events::FirstInstant, Begin - 0.5);
        FSky = horizon::MoonSky(FSkyFrom, FSkyTo, Observer);
        // The first month of the range, whose lunar day before the first new moon has
        // no count: horizon's own search.
        if (FWants.LunarDays)
            FLunarDays = horizon::LunarDays(Begin, FSpan.End, Observer);
        return;
    }
    FSkyFrom = std::max<TDateTime>(events::FirstInstant, std::min<TDateTime>(NewMoon->Instant, Begin - 0.5));
    FSky = horizon::MoonSky(FSkyFrom, FSkyTo, Observer);
    FindLunarDays(*NewMoon);
    std::erase_if(FLunarDays,
                  [&](const horizon::TLunarDay& Day) { return !(Day.Begin < FSpan.End && Day.End > Begin); });
}

// The lunar days from the new moon First on, as horizon::LunarDays counts them: the 1st
// begins at a new moon, each next at a moonrise after it (a moonrise at the very instant
// of a new moon begins none), the last of a lunation ends at the next new moon.
void TSkyDays::FindLunarDays(const events::TMoonEvent& First)
{
    const TDateTime NewMoon = First.Instant;
    std::vector<events::TMoonEvent> NewMoons;
    for (const events::TMoonEvent& Phase : FPhases)
        if (Phase.Kind == events::TEventKind::NewMoon && Phase.Instant > NewMoon)
            NewMoons.push_back(Phase);
    FLunarDays.clear();
    horizon::TLunarDay Current{1, First.Number, NewMoon, events::LastInstant};
    std::size_t Next = 0;  // the next new moon
    const auto Begin = [&](horizon::TLunarDay Day) {
        Current.End = Day.Begin;
        FLunarDays.push_back(Current);
        Current = Day;
    };
    for (const THorizonEvent& Event : FSky.Events) {
        if (Event.Kind != THorizonEventKind::Moonrise || Event.Instant <= NewMoon)
            continue;
        while (Next < NewMoons.size() && NewMoons[Next].Instant <= Event.Instant) {
            Begin({1, NewMoons[Next].Number, NewMoons[Next].Instant, events::LastInstant});
            ++Next;
        }
        if (Event.Instant > Current.Begin)
            Begin({Current.Number + 1, Current.Lunation, Event.Instant, events::LastInstant});
    }
    while (Next < NewMoons.size() && NewMoons[Next].Instant < FSkyTo) {
        Begin({1, NewMoons[Next].Number, NewMoons[Next].Instant, events::LastInstant});
        ++Next;
    }
    // The last one ends at the next moonrise after the sky's end, or at the next new
    // moon if that comes first: looked for two days at a time (on the same grid, so the
    // rise is the one a longer sky would hold), up to a lunation on.
    const TDateTime NextNew = Next < NewMoons.size() ? NewMoons[Next].Instant : events::LastInstant;
    Current.End = NextNew;
    // One that begins after the run's days is none of theirs: its end is not needed.
    const TDateTime SearchTo = Current.Begin >= FSpan.End ? FSkyTo : std::min<TDateTime>(NextNew, FSkyTo + 30.0);
    for (TDateTime From = FSkyTo; From < SearchTo; From += 2.0) {
        const TDateTime To = std::min<TDateTime>(events::LastInstant, From + 2.0);
        const std::vector<THorizonEvent> Later = horizon::HorizonEvents(From, To, *FObserver);
        const auto Rise = std::find_if(Later.begin(), Later.end(), [](const THorizonEvent& Event) {
            return Event.Kind == THorizonEventKind::Moonrise;
        });
        if (Rise != Later.end()) {
            Current.End = std::min(Rise->Instant, NextNew);
            break;
        }
    }
    FLunarDays.push_back(Current);
}

TSkyNow SkyAt(TDateTime Instant, const horizon::TObserver& Observer, const timescale::TZoneOffsets& Zone)
{
    horizon::CheckObserver(Observer);
    if (!(Instant >= events::FirstInstant && Instant < events::LastInstant - 31.0))
        throw rtl::EConvertError("Fehler!");
    TSkyNow Now{};
    Now.Instant = Instant;
    Now.Moon = horizon::MoonTopocentric(Instant, Observer);
    Now.MoonUp = horizon::MoonIsUp(Instant, Observer);
    Now.Lit = events::Illumination(Instant);
    Now.Age = moon::MoonAge(Instant);
    // The civil day of the instant and its phase name.
    const TDateTime Civil = timescale::UniversalToCivil(timescale::DynamicalToUniversal(Instant), Zone);
    const TCivilDate Date = DateOf(std::floor(Civil));
    const timescale::TDaySpan Day = timescale::CivilDaySpan(Date.Year, Date.Month, Date.Day, Zone);
    const std::vector<events::TMoonEvent> DayPhases = events::PrincipalPhases(
        std::max(events::FirstInstant, Day.Begin - 10.0), std::min(events::LastInstant, Day.End + 10.0));
    Now.Phase = events::DayPhaseName(Day, DayPhases);
    // The next principal phase, from the same phases: they reach 10 days past the
    // civil day, so past the instant too.
    for (const events::TMoonEvent& Phase : DayPhases)
        if (Phase.Instant > Instant && Phase.Instant < Instant + 10.0) {
            Now.NextPhase = Phase;
            break;
        }
    Now.LunarDay = horizon::LunarDayAt(Instant, Observer);
    // The next rise and set: two days at a time on horizon's grid, up to a lunation.
    for (TDateTime From = Instant; From < Instant + 30.0 && !(Now.NextMoonrise && Now.NextMoonset); From += 2.0)
        for (const THorizonEvent& Event : horizon::HorizonEvents(From, From + 2.0, Observer)) {
            if (Event.Instant <= Instant)
                continue;
            if (Event.Kind == THorizonEventKind::Moonrise && !Now.NextMoonrise)
                Now.NextMoonrise = Event;
            if (Event.Kind == THorizonEventKind::Moonset && !Now.NextMoonset)
                Now.NextMoonset = Event;
        }
    Now.Sun = sun_horizon::SunTopocentric(Instant, Observer);
    Now.SunState = sun_horizon::SunStateAt(Instant, Observer);
    Now.Orientation = moon_orientation::OrientationFrom(Now.Moon, Now.Sun, Observer, Instant);
    return Now;
}

void WalkDays(TCivilDate First, TCivilDate Last, const timescale::TZoneOffsets& Zone,
              std::optional<horizon::TObserver> Observer, TWants Wants,
              const std::function<void(const TDaySky&)>& Consume)
{
    constexpr TDateTime ChunkDays = 366;
    const TDateTime End = DayNumber(Last);
    for (TDateTime From = DayNumber(First); From <= End; From += ChunkDays) {
        const TSkyDays Days(DateOf(From), DateOf(std::min(End, From + ChunkDays - 1)), Zone, Observer, Wants);
        for (const TDaySky& Day : Days.Days())
            Consume(Day);
    }
}

}  // namespace day_sky
