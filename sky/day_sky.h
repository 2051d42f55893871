// day_sky: the sky of civil days at a place, decided once for every front end.
//
// lunacal-cli's day, month, riseset, eclipses and events --place, and both windows'
// tooltips, panel and accessible texts, say what they say about a day from this model;
// they only format it. Each answer has one rule, stated here (and in the README):
//
//   The phase name of a civil day. The principal phase whose instant falls inside the
//   civil day of the zone (00:00 to the next 00:00 local time) gives the day its name
//   (full moon, ...); any other day is waxing or waning crescent or gibbous by the
//   phases around it (events::DayPhaseName on the civil day's span).
//
//   The eclipses of a civil day. Every eclipse whose span overlaps the civil day: a
//   lunar eclipse's P1 to P4; a solar eclipse's first to last contact at the place
//   where the Moon's disk covers some of the Sun's there (seen or not), else its
//   global P1 to P4 (the penumbra on the Earth). So an eclipse that runs over midnight
//   belongs to both days.
//
//   A lunar eclipse seen from a place. Its phases are nested: penumbral P1-P4, partial
//   U1-U4, total U2-U3 (those its type has). Each is seen during the parts of it with
//   the Moon above the horizon, by the rise and set definition of astro/horizon (the
//   upper limb on a sea-level horizon with 34' of refraction). Visible: the Moon up from
//   P1 to P4; partly visible: up during some of it; not visible: down throughout.
//
//   A solar eclipse seen from a place. Seen while the Sun's centre is above
//   eclipses::SunriseAltitude (-50'). The type seen is total or annular where the
//   central phase happens with the Sun up, partial where only the partial phase does,
//   none where nothing is seen; the magnitude and obscuration seen are the greatest
//   while the Sun is up, with their instant. The geometric maximum's magnitude (which may
//   fall below the horizon) stays in the local circumstances, named as such. Visible:
//   the Sun up from the first contact to the last; partly visible: during some of it;
//   not visible: not at all, or no eclipse at the place.
//
//   The sign and the constellation of a civil day. The Moon's sign (the 30-degree band of
//   its apparent ecliptic longitude of date) and IAU constellation (astro/zodiac) as the
//   civil day begins, then each ingress or entry during it; a month's table gives those
//   at 12:00 TT, the instant of the day's picture.
//
// Instants are TT TDateTime, as in the library; the zone (timescale::TZoneOffsets) gives
// the civil days. A place is an astro/horizon observer.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "astro/eclipses.h"
#include "astro/events.h"
#include "astro/horizon.h"
#include "astro/moon_orientation.h"
#include "astro/sun_horizon.h"
#include "astro/timescale.h"
#include "astro/zodiac.h"

namespace day_sky {

using rtl::Extended;
using rtl::TDateTime;

// A Gregorian date of the civil calendar, years 1..9999.
struct TCivilDate {
    std::uint16_t Year = 1, Month = 1, Day = 1;
    friend constexpr bool operator==(const TCivilDate&, const TCivilDate&) = default;
    friend constexpr auto operator<=>(const TCivilDate&, const TCivilDate&) = default;
};

// An interval of TT instants.
struct TInterval {
    TDateTime Begin, End;
};

// ---------------------------------------------------------------------------------
// Eclipses seen from a place.
// ---------------------------------------------------------------------------------

enum class TVisibility : std::uint8_t { Visible, PartlyVisible, NotVisible };
// "visible", "partly-visible", "not-visible".
std::string_view VisibilityKey(TVisibility Visibility);

enum class TLunarPhase : std::uint8_t { Penumbral, Partial, Total };
// "penumbral", "partial", "total".
std::string_view LunarPhaseKey(TLunarPhase Phase);

struct TLunarPhaseSeen {
    TLunarPhase Phase;
    TInterval Contacts;            // P1-P4, U1-U4 or U2-U3
    std::vector<TInterval> Seen;   // its parts with the Moon up, in order
};

struct TEclipseSeen {
    eclipses::TEclipse Eclipse;
    TVisibility Visibility;
    // A lunar eclipse: its phases, penumbral first, and the airless topocentric altitude
    // of the Moon's centre at greatest eclipse, degrees.
    std::vector<TLunarPhaseSeen> LunarPhases;
    Extended MoonAltitude = 0;
    // A solar eclipse: the local circumstances (with the part seen, its type, magnitude
    // and obscuration, eclipses::TLocalSolarEclipse).
    eclipses::TLocalSolarEclipse Solar{};

    bool Lunar() const { return Eclipse.Kind == eclipses::TEclipseKind::Lunar; }
    // The most central lunar phase seen, or nothing.
    const TLunarPhaseSeen* DeepestPhaseSeen() const;
    // The span by which the eclipse belongs to civil days (the rule above).
    TInterval DaySpan() const;
};

// An eclipse seen from Observer. Sky, where given, must hold the Moon's rises and sets
// over Observer from SkyFrom to SkyTo; a lunar eclipse outside it is given its own.
// Raises rtl::EConvertError for a bad observer.
TEclipseSeen SeeEclipse(const eclipses::TEclipse& Eclipse, const horizon::TObserver& Observer);
TEclipseSeen SeeEclipse(const eclipses::TEclipse& Eclipse, const horizon::TObserver& Observer,
                        const horizon::TMoonSky& Sky, TDateTime SkyFrom, TDateTime SkyTo);

// Whether an eclipse belongs to the civil day Span (TT): its DaySpan overlaps it.
bool OnDay(const TEclipseSeen& Eclipse, const timescale::TDaySpan& Span);

// ---------------------------------------------------------------------------------
// Civil days.
// ---------------------------------------------------------------------------------

// What the model finds for a run of days; the rest is left empty.
struct TWants {
    bool Phases = true;     // each day's phase name and its principal phases
    bool Pictures = true;   // the page's age, picture, lit fraction and distance at 12:00 TT
    bool Apsides = true;    // perigees and apogees among the day's events
    bool Horizon = true;    // with a place: rises, transits and sets
    bool LunarDays = true;  // with a place
    bool Eclipses = true;   // with a place: the eclipses of each day, seen from it
    bool Zodiac = true;     // the Moon's sign and constellation
    bool Sun = true;        // with a place: the Sun's events
    bool DarkSky = true;    // with the Sun: each night's dark sky
    bool MoonFraction = false;  // with it, the Moon's lit fraction in each of its intervals
};

// One civil day.
struct TDaySky {
    TCivilDate Date;
    timescale::TDaySpan Span;  // TT: 00:00 to the next 00:00 local time
    // At 12:00 TT of the date, as the month page shows it (phases::MonthPictures).
    TDateTime Noon = 0;
    Extended Age = 0;
    int Picture = 0;
    events::TIllumination Lit{};
    Extended Distance = 0;  // km
    // The phase name of the civil day (the rule above).
    events::TPhaseName Phase{};
    // The principal phases and (with Apsides) the perigees and apogees of the day.
    std::vector<events::TMoonEvent> Events;
    // With a place: whether the Moon's upper limb is above the horizon as the day begins,
    // and its rises, transits and sets in the day, in order.
    bool UpAtBegin = false;
    std::vector<horizon::THorizonEvent> Horizon;
    // The lunar days that overlap the day, in order (the first may be of unknown count,
    // Number 0, before the first new moon of the span of the events).
    std::vector<horizon::TLunarDay> LunarDays;
    // The eclipses of the day, seen from the place.
    std::vector<TEclipseSeen> Eclipses;
    // The Moon's sign (of its apparent longitude of date) and IAU constellation
    // (astro/zodiac): at 12:00 TT, the page's instant; as the day begins; and the
    // ingresses and entries during the day, in order.
    // With a place: the Sun's rise, noon, set and twilights in the day and what kind of
    // day it is (polar day or night, no nautical or astronomical night;
    // astro/sun_horizon), the night that begins that evening (true noon to the next
    // day's) and its dark sky, the Sun below -18 deg, moonlit or not.
    sun_horizon::TSunDay Sun{};
    sun_horizon::TNight Night{};
    std::vector<sun_horizon::TDarkInterval> DarkSky;  // MoonFraction -1 unless wanted
    zodiac::TSign SignAtNoon{}, SignAtBegin{};
    zodiac::TConstellation ConstellationAtNoon = 0, ConstellationAtBegin = 0;
    std::vector<zodiac::TSignIngress> SignIngresses;
    std::vector<zodiac::TConstellationEntry> ConstellationEntries;

    bool Has(horizon::THorizonEventKind Kind) const;
    // Rises or sets, else up or down throughout.
    horizon::TSkyCover Cover() const;
};

// The civil days First..Last of Zone (a day the zone skipped passed over; at most a
// few years: walk longer spans with WalkDays), with the Moon over Observer where given.
// Zone must outlive it. Raises rtl::EConvertError for a date that does not exist, a day
// outside the span of the events or a bad observer.
class TSkyDays {
public:
    TSkyDays(TCivilDate First, TCivilDate Last, const timescale::TZoneOffsets& Zone,
             std::optional<horizon::TObserver> Observer, TWants Wants = {});

    // With Early, only the principal phases and the eclipses (not yet seen from the
    // place) are found when made, enough for a month's panel; Complete finds the rest.
    enum class TStage { Early, Complete };
    TSkyDays(TCivilDate First, TCivilDate Last, const timescale::TZoneOffsets& Zone,
             std::optional<horizon::TObserver> Observer, TWants Wants, TStage Stage);
    void Complete();
    bool Completed() const { return FComplete; }

    const std::vector<TDaySky>& Days() const { return FDays; }
    // The day of Date, or nullptr (not in the run, or skipped by the zone).
    const TDaySky* Day(const TCivilDate& Date) const;
    // The principal phases from ten days before the first day to ten after the last.
    const std::vector<events::TMoonEvent>& Phases() const { return FPhases; }
    // The eclipses of those phases that belong to some day of the run (before Complete:
    // those with greatest eclipse or a contact in it; not seen from the place).
    const std::vector<eclipses::TEclipse>& Eclipses() const { return FEclipses; }
    // The eclipse of a full or new moon among Phases, if it has one.
    const eclipses::TEclipse* EclipseOfPhase(const events::TMoonEvent& Phase) const;
    const std::optional<horizon::TObserver>& Observer() const { return FObserver; }
    // With a place and after Complete: the lunar days that overlap the run's days.
    const std::vector<horizon::TLunarDay>& LunarDays() const { return FLunarDays; }

private:
    void FindSky();
    void FindLunarDays(const events::TMoonEvent& NewMoon);
    void FindZodiac();
    void FindSun();
    zodiac::TSign SignAt(TDateTime Instant) const;
    zodiac::TConstellation ConstellationAt(TDateTime Instant) const;

    TCivilDate FFirst, FLast;
    const timescale::TZoneOffsets& FZone;
    std::optional<horizon::TObserver> FObserver;
    TWants FWants;
    timescale::TDaySpan FSpan{};  // from the first day's beginning to the last one's end
    std::vector<events::TMoonEvent> FPhases;
    std::vector<eclipses::TEclipse> FEclipses, FPhaseEclipses;
    horizon::TMoonSky FSky{};
    TDateTime FSkyFrom = 0, FSkyTo = 0;
    std::vector<horizon::TLunarDay> FLunarDays;
    std::vector<TDaySky> FDays;
    // The Moon's signs and constellations from FZodiacFrom (a day before the run) to a
    // day after it: the ones in force at FZodiacFrom, then every change.
    TDateTime FZodiacFrom = 0, FZodiacTo = 0;
    zodiac::TSign FFirstSign{};
    zodiac::TConstellation FFirstConstellation = 0;
    zodiac::TZodiacEvents FZodiac{};
    // The Sun from the first day's beginning to the end of the day after the last, and
    // the end of that day.
    sun_horizon::TSunSky FSunSky{};
    sun_horizon::TMoonOver FMoonOver{};
    TDateTime FAfterEnd = 0;
    bool FComplete = false;
};

// ---------------------------------------------------------------------------------
// The sky at an instant.
// ---------------------------------------------------------------------------------

// The sky over a place at an instant (TT): the Moon's topocentric altitude and azimuth
// (of its centre, without refraction: horizon::MoonTopocentric), whether it is up by the
// rise and set definition (its upper limb above a sea-level horizon with 34' of
// refraction, horizon::MoonIsUp), its lit fraction and age, the phase name of the civil
// day of Zone the instant falls on (the rule above), the lunar day in force, the next
// moonrise and moonset after the instant (within a lunation; none near the poles where
// there is none), the next principal phase, the Sun's altitude, azimuth and state (day,
// a twilight, night), and how the Moon's disc is turned (astro/moon_orientation: the
// bright limb's position angle chi from the topocentric Moon and Sun, the parallactic
// angle q, the geocentric libration and the axis's position angle P). Raises rtl::EConvertError for an instant outside
// events::FirstInstant..events::LastInstant less a lunation, or a bad observer.
struct TSkyNow {
    TDateTime Instant;
    horizon::TTopocentricMoon Moon;
    bool MoonUp;
    events::TIllumination Lit;
    Extended Age;
    events::TPhaseName Phase;
    horizon::TLunarDay LunarDay;
    std::optional<horizon::THorizonEvent> NextMoonrise, NextMoonset;
    events::TMoonEvent NextPhase;
    sun_horizon::TTopocentricSun Sun;
    sun_horizon::TSunState SunState;
    moon_orientation::TMoonOrientation Orientation;
};
TSkyNow SkyAt(TDateTime Instant, const horizon::TObserver& Observer, const timescale::TZoneOffsets& Zone);

// The days First..Last in order, any span of the years 1..9999, found a year of days at
// a time (the Moon's events of joined spans are those of the whole, to the bit).
void WalkDays(TCivilDate First, TCivilDate Last, const timescale::TZoneOffsets& Zone,
              std::optional<horizon::TObserver> Observer, TWants Wants,
              const std::function<void(const TDaySky&)>& Consume);

}  // namespace day_sky
