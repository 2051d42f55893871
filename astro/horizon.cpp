#include "astro/horizon.h"

#include <algorithm>
#include <cmath>

#include "astro/events.h"
#include "astro/golden_section.h"
#include "astro/moon.h"
#include "astro/root_search.h"
#include "astro/search_theory.h"
#include "astro/timescale.h"
#include "astro/tolm_math.h"

namespace horizon {

void CheckObserver(const TObserver& Observer)
{
    if (!(Observer.Latitude >= -90 && Observer.Latitude <= 90 && Observer.Longitude >= -180 &&
          Observer.Longitude <= 180 && Observer.Height >= -500 && Observer.Height <= 9000))
        throw rtl::EConvertError("Fehler!");
}

namespace {

using tolm_math::ArcSinDeg;
using tolm_math::ArcTan2Deg;
using tolm_math::CosDeg;
using tolm_math::Normalize360;
using tolm_math::SinDeg;

// J2000.0 (JD 2451545.0) as a TDateTime: 2451545.0 - 2415018.5.
constexpr Extended J2000 = 36526.5L;
constexpr Extended DaysPerCentury = 36525.0L;

// The ellipsoid of Meeus ch. 11: b/a, and the equatorial radius in metres.
constexpr Extended PolarAxisRatio = 0.99664719L;
constexpr Extended EarthRadiusMetres = 6378140.0L;

// The grid of MoonSky, in days of TT from TDateTime 0: the nodes of the interpolation
// and the samples of the altitude.
constexpr Extended NodeStep = 0.5L;
constexpr Extended SamplesPerDay = 24.0L;
// The sidereal time gains 360.9856 deg a day: 180.4928 deg from one node to the next.
constexpr Extended SiderealStepPerNode = 180.49282368L;
// The margin of samples on either side of a span: the brackets of every event that may
// fall in it, with the neighbours of their samples.
constexpr std::int64_t SampleMargin = 2;
// A sample that is a local extreme of the altitude function within this of the horizon
// has its extreme searched: one hour's curvature of the altitude hides less than 2 deg.
constexpr Extended GrazingBound = 3.0L;  // degrees
// The roots to 1 ms, the extremes to 0.1 s.
constexpr Extended RootTolerance = 0.001L / 86400.0L;
constexpr Extended ExtremeTolerance = 0.1L / 86400.0L;
// Spans longer than this are solved in pieces, to bound the memory of the samples.
constexpr Extended ChunkDays = 64.0L;

Extended Reduce180(Extended a)
{
    const Extended r = Normalize360(a);
    return r > 180 ? r - 360 : r;
}

// The apparent sidereal time at Greenwich at the UT of a TT instant, with the nutation
// at that instant.
Extended SiderealTimeAtDynamical(TDateTime Dynamical)
{
    Extended DeltaPsi, Epsilon;
    search_theory::Nutation(Dynamical, DeltaPsi, Epsilon);
    const TDateTime Universal = timescale::DynamicalToUniversal(Dynamical);
    return Normalize360(GreenwichMeanSiderealTime(Universal) + DeltaPsi * CosDeg(Epsilon));
}

// The observer's constants, computed once.
struct TPlace {
    TObserver Observer;
    Extended SinLatitude, CosLatitude;
    TGeocentricPlace Geocentric;
};

TPlace MakePlace(const TObserver& Observer)
{
    CheckObserver(Observer);
    return {Observer, SinDeg(Observer.Latitude), CosDeg(Observer.Latitude), GeocentricPlace(Observer)};
}

// In double precision: the searches sample it some 30 times a day, and its rounding
// (1e-13 degree) is far below the interpolated track's own error.
TTopocentricMoon TopocentricAt(Extended RightAscension, Extended Declination, Extended Distance,
                               Extended SiderealTime, const TPlace& Place)
{
    constexpr double Radian = 3.14159265358979323846 / 180;
    const double H = static_cast<double>(SiderealTime + Place.Observer.Longitude - RightAscension);
    const double SinParallax = static_cast<double>(EarthRadius / Distance);
    const double Dec = static_cast<double>(Declination) * Radian, h = std::remainder(H, 360.0) * Radian;
    const double CosDec = std::cos(Dec), SinDec = std::sin(Dec);
    const double CosH = std::cos(h), SinH = std::sin(h);
    const double RhoCos = static_cast<double>(Place.Geocentric.RhoCosPhi),
                 RhoSin = static_cast<double>(Place.Geocentric.RhoSinPhi);
    const double SinLat = static_cast<double>(Place.SinLatitude), CosLat = static_cast<double>(Place.CosLatitude);
    // The Moon as seen from the observer, in units of its distance from the centre, in
    // the frame of the hour angle: x to the meridian on the equator, y west, z north.
    const double X = CosDec * CosH - RhoCos * SinParallax;
    const double Y = CosDec * SinH;
    const double Z = SinDec - RhoSin * SinParallax;
    const double Equatorial = std::sqrt(X * X + Y * Y);
    const double Length = std::sqrt(Equatorial * Equatorial + Z * Z);

    TTopocentricMoon Moon{};
    Moon.HourAngle = std::atan2(Y, X) / Radian;
    Moon.Declination = std::atan2(Z, Equatorial) / Radian;
    // alpha' = alpha + delta alpha, delta alpha = H - H'.
    Moon.RightAscension = Normalize360(RightAscension + (Reduce180(H) - Moon.HourAngle));
    Moon.Distance = Distance * Length;
    Moon.Semidiameter = std::asin(static_cast<double>(MoonRadiusRatio * EarthRadius / Moon.Distance)) / Radian;
    // Horizontal coordinates (Meeus 13.5, 13.6) from the unit vector (X, Y, Z) / Length:
    // up, towards the south, towards the west.
    const double Up = (CosLat * X + SinLat * Z) / Length;
    const double South = (SinLat * X - CosLat * Z) / Length;
    const double West = Y / Length;
    Moon.Altitude = std::atan2(Up, std::sqrt(South * South + West * West)) / Radian;
    double Azimuth = std::atan2(West, South) / Radian + 180.0;
    if (Azimuth >= 360.0)
        Azimuth -= 360.0;
    Moon.Azimuth = Azimuth;
    return Moon;
}

// The Moon's apparent geocentric place and the sidereal time at a node.
struct TNode {
    Extended RightAscension;  // -180..180
    Extended Declination;
    Extended Distance;
    Extended SiderealTime;  // 0..360
};

TNode NodeAt(std::int64_t Index)
{
    const TDateTime Instant = static_cast<TDateTime>(static_cast<Extended>(Index) * NodeStep);
    moon::TCelestialPosition Position{};
    search_theory::MoonPosition(Instant, Position);
    return {Position.RightAscension, Position.Declination, Position.Distance, SiderealTimeAtDynamical(Instant)};
}

// The interpolated geocentric Moon.
struct TGeocentricMoon {
    Extended RightAscension, Declination, Distance, SiderealTime;
};

// The nodes First..Last and the Moon between them.
class TTrack {
public:
    TTrack(std::int64_t First, std::int64_t Last) : FFirst(First)
    {
        std::vector<TNode> Nodes;
        Nodes.reserve(static_cast<std::size_t>(Last - First + 1));
        for (std::int64_t i = First; i <= Last; ++i)
            Nodes.push_back(NodeAt(i));
        // Each cell's six nodes, the right ascension and the sidereal time unwrapped from
        // the first of them: values that depend on the cell alone.
        for (std::size_t c = 0; c + 5 < Nodes.size(); ++c) {
            TCell Cell{};
            Cell.Ra0 = Nodes[c].RightAscension;
            Cell.Theta0 = Nodes[c].SiderealTime;
            Extended RaOffset = 0, ThetaOffset = 0;
            for (std::size_t j = 0; j < 6; ++j) {
                const TNode& Node = Nodes[c + j];
                if (j > 0) {
                    const Extended dRa = Node.RightAscension - Nodes[c + j - 1].RightAscension;
                    RaOffset += dRa - 360.0L * std::nearbyint(dRa / 360.0L);
                    const Extended dTheta = Node.SiderealTime - Nodes[c + j - 1].SiderealTime;
                    ThetaOffset += dTheta - 360.0L * std::nearbyint((dTheta - SiderealStepPerNode) / 360.0L);
                }
                Cell.Ra[j] = RaOffset;
                Cell.Theta[j] = ThetaOffset;
                Cell.Dec[j] = Node.Declination;
                Cell.Distance[j] = Node.Distance;
            }
            FCells.push_back(Cell);
        }
    }

    // The 6-point Lagrange interpolation on the nodes n - 2 .. n + 3 of the cell
    // n = floor(t / NodeStep) that holds t (Meeus ch. 3).
    TGeocentricMoon At(Extended t) const
    {
        const Extended Cell = std::floor(t / NodeStep);
        const Extended x = (t - Cell * NodeStep) / NodeStep;
        const TCell& c = FCells[static_cast<std::size_t>(static_cast<std::int64_t>(Cell) - 2 - FFirst)];
        // The weights: the products of x - i over the other nodes, by prefix and suffix,
        // over the constant denominators prod (j - i).
        Extended Prefix[6], Suffix[6];
        Prefix[0] = 1;
        for (int j = 1; j < 6; ++j)
            Prefix[j] = Prefix[j - 1] * (x - (j - 3));
        Suffix[5] = 1;
        for (int j = 4; j >= 0; --j)
            Suffix[j] = Suffix[j + 1] * (x - (j - 1));
        static constexpr Extended Denominators[6] = {-120, 24, -12, 12, -24, 120};
        Extended Ra = 0, Dec = 0, Distance = 0, Theta = 0;
        for (int j = 0; j < 6; ++j) {
            const Extended w = Prefix[j] * Suffix[j] / Denominators[j];
            Ra += w * c.Ra[j];
            Theta += w * c.Theta[j];
            Dec += w * c.Dec[j];
            Distance += w * c.Distance[j];
        }
        return {c.Ra0 + Ra, Dec, Distance, c.Theta0 + Theta};
    }

private:
    struct TCell {
        Extended Ra0, Theta0;
        Extended Ra[6], Theta[6], Dec[6], Distance[6];
    };
    std::int64_t FFirst;
    std::vector<TCell> FCells;
};

std::int64_t CellOf(Extended t)
{
    return static_cast<std::int64_t>(std::floor(t / NodeStep));
}

// A track that covers the instants First..Last.
TTrack TrackFor(Extended First, Extended Last)
{
    return TTrack(CellOf(First) - 2, CellOf(Last) + 3);
}

struct TSample {
    Extended Limb;       // RiseSetAltitude, degrees
    Extended HourAngle;  // geocentric, -180..180
};

class TSky {
public:
    TSky(const TTrack& Track, const TPlace& Place) : FTrack(Track), FPlace(Place) {}

    TTopocentricMoon Topocentric(Extended t) const
    {
        const TGeocentricMoon g = FTrack.At(t);
        return TopocentricAt(g.RightAscension, g.Declination, g.Distance, g.SiderealTime, FPlace);
    }

    TSample Sample(Extended t) const
    {
        const TGeocentricMoon g = FTrack.At(t);
        const TTopocentricMoon m = TopocentricAt(g.RightAscension, g.Declination, g.Distance, g.SiderealTime, FPlace);
        return {RiseSetAltitude(m), Reduce180(g.SiderealTime + FPlace.Observer.Longitude - g.RightAscension)};
    }

    Extended Limb(Extended t) const { return Sample(t).Limb; }
    Extended HourAngle(Extended t) const { return Sample(t).HourAngle; }

private:
    const TTrack& FTrack;
    const TPlace& FPlace;
};

// The root of F in [a, b], F(a) <= 0 < F(b) or F(a) > 0 >= F(b), to RootTolerance
// (root_search::Illinois).
template <typename F>
Extended SolveRoot(const F& f, Extended a, Extended fa, Extended b, Extended fb)
{
    return root_search::Illinois(f, a, fa, b, fb, RootTolerance);
}

// The extreme of F in [a, b] (a maximum for Sign +1, a minimum for -1), by golden
// section to ExtremeTolerance: its instant and value.
template <typename F>
std::pair<Extended, Extended> SolveExtreme(const F& f, Extended a, Extended b, int Sign)
{
    // The greatest Sign * f is the least -Sign * f; the negation is exact.
    const Extended t = golden_section::Minimum([&](Extended x) { return -Sign * f(x); }, a, b, ExtremeTolerance);
    return {t, f(t)};
}

TDateTime ToDateTime(Extended t)
{
    return static_cast<TDateTime>(t);
}

THorizonEvent MakeEvent(THorizonEventKind Kind, Extended t, const TSky& Sky)
{
    const TTopocentricMoon m = Sky.Topocentric(t);
    return {Kind, ToDateTime(t), m.Azimuth, m.Altitude};
}

// MoonSky on one piece: appends the events with From <= Instant < To to Events and
// returns whether the Moon is up at From.
bool SolvePiece(TDateTime From, TDateTime To, const TPlace& Place, std::vector<THorizonEvent>& Events)
{
    const auto K0 = static_cast<std::int64_t>(std::floor(From * SamplesPerDay)) - SampleMargin;
    const auto K1 = static_cast<std::int64_t>(std::ceil(To * SamplesPerDay)) + SampleMargin;
    const auto TimeOf = [](std::int64_t k) { return static_cast<Extended>(k) / SamplesPerDay; };
    const TTrack Track = TrackFor(TimeOf(K0), TimeOf(K1));
    const TSky Moon(Track, Place);

    std::vector<TSample> Samples;
    Samples.reserve(static_cast<std::size_t>(K1 - K0 + 1));
    for (std::int64_t k = K0; k <= K1; ++k)
        Samples.push_back(Moon.Sample(TimeOf(k)));

    // The points between which the limb's altitude is monotonic: the samples, and the
    // extremes near the horizon that the samples leave on one side.
    struct TPoint {
        Extended t, Limb;
    };
    std::vector<TPoint> Points;
    Points.reserve(Samples.size() + 8);
    const auto Limb = [&](Extended t) { return Moon.Limb(t); };
    for (std::size_t i = 0; i < Samples.size(); ++i) {
        const Extended t = TimeOf(K0 + static_cast<std::int64_t>(i));
        Points.push_back({t, Samples[i].Limb});
        if (i == 0 || i + 1 == Samples.size())
            continue;
        const Extended p = Samples[i - 1].Limb, g = Samples[i].Limb, n = Samples[i + 1].Limb;
        const bool Maximum = p < g && g >= n, Minimum = p > g && g <= n;
        if (!(Maximum || Minimum) || std::fabs(g) >= GrazingBound)
            continue;
        const bool Up = g > 0;
        if ((p > 0) != Up || (n > 0) != Up || Maximum == Up)
            continue;  // a sign change brackets it already, or the extreme leads away from the horizon
        const auto [te, fe] = SolveExtreme(Limb, TimeOf(K0 + static_cast<std::int64_t>(i) - 1),
                                           TimeOf(K0 + static_cast<std::int64_t>(i) + 1), Maximum ? 1 : -1);
        if ((fe > 0) != Up)
            Points.push_back({te, fe});
    }
    std::sort(Points.begin(), Points.end(), [](const TPoint& a, const TPoint& b) { return a.t < b.t; });

    std::vector<THorizonEvent> Found;
    bool Up = Points.front().Limb > 0;
    for (std::size_t i = 0; i + 1 < Points.size(); ++i) {
        const TPoint& a = Points[i];
        const TPoint& b = Points[i + 1];
        if ((a.Limb > 0) == (b.Limb > 0))
            continue;
        const bool Rise = b.Limb > 0;
        const Extended t = SolveRoot(Limb, a.t, a.Limb, b.t, b.Limb);
        const THorizonEvent Event =
            MakeEvent(Rise ? THorizonEventKind::Moonrise : THorizonEventKind::Moonset, t, Moon);
        if (Event.Instant < From)
            Up = Rise;
        else if (Event.Instant < To)
            Found.push_back(Event);
    }
    const auto HourAngle = [&](Extended t) { return Moon.HourAngle(t); };
    for (std::size_t i = 0; i + 1 < Samples.size(); ++i) {
        const Extended a = Samples[i].HourAngle, b = Samples[i + 1].HourAngle;
        if (!(a <= 0 && b > 0 && b - a < 180))
            continue;
        const Extended t = SolveRoot(HourAngle, TimeOf(K0 + static_cast<std::int64_t>(i)), a,
                                     TimeOf(K0 + static_cast<std::int64_t>(i) + 1), b);
        const THorizonEvent Event = MakeEvent(THorizonEventKind::Transit, t, Moon);
        if (Event.Instant >= From && Event.Instant < To)
            Found.push_back(Event);
    }
    std::stable_sort(Found.begin(), Found.end(),
                     [](const THorizonEvent& a, const THorizonEvent& b) { return a.Instant < b.Instant; });
    Events.insert(Events.end(), Found.begin(), Found.end());
    return Up;
}

}  // namespace

Extended GreenwichMeanSiderealTime(TDateTime Universal)
{
    const Extended d = static_cast<Extended>(Universal) - J2000;
    const Extended T = d / DaysPerCentury;
    return Normalize360(280.46061837L + 360.98564736629L * d + T * T * (0.000387933L - T / 38710000.0L));
}

Extended GreenwichApparentSiderealTime(TDateTime Universal)
{
    return SiderealTimeAtDynamical(timescale::UniversalToDynamical(Universal));
}

TGeocentricPlace GeocentricPlace(const TObserver& Observer)
{
    CheckObserver(Observer);
    const Extended u = ArcTan2Deg(PolarAxisRatio * SinDeg(Observer.Latitude), CosDeg(Observer.Latitude));
    const Extended h = Observer.Height / EarthRadiusMetres;
    return {PolarAxisRatio * SinDeg(u) + h * SinDeg(Observer.Latitude), CosDeg(u) + h * CosDeg(Observer.Latitude)};
}

TTopocentricMoon Topocentric(Extended RightAscension, Extended Declination, Extended Distance,
                             Extended SiderealTime, const TObserver& Observer)
{
    return TopocentricAt(RightAscension, Declination, Distance, SiderealTime, MakePlace(Observer));
}

TTopocentricMoon MoonTopocentric(TDateTime Instant, const TObserver& Observer)
{
    const TPlace Place = MakePlace(Observer);
    moon::TCelestialPosition Position{};
    search_theory::MoonPosition(Instant, Position);
    return TopocentricAt(Position.RightAscension, Position.Declination, Position.Distance,
                         SiderealTimeAtDynamical(Instant), Place);
}

Extended RiseSetAltitude(const TTopocentricMoon& Moon)
{
    return Moon.Altitude + Moon.Semidiameter + HorizonRefraction;
}

std::string_view HorizonEventKey(THorizonEventKind Kind)
{
    switch (Kind) {
    case THorizonEventKind::Moonrise: return "moonrise";
    case THorizonEventKind::Transit: return "transit";
    case THorizonEventKind::Moonset: return "moonset";
    }
    return "";
}

std::string_view HorizonEventName(THorizonEventKind Kind)
{
    switch (Kind) {
    case THorizonEventKind::Moonrise: return "Восход Луны";
    case THorizonEventKind::Transit: return "Кульминация";
    case THorizonEventKind::Moonset: return "Заход Луны";
    }
    return "";
}

TMoonSky MoonSky(TDateTime From, TDateTime To, const TObserver& Observer)
{
    events::CheckSpan(From, To);
    const TPlace Place = MakePlace(Observer);
    TMoonSky Sky{false, {}};
    TDateTime Begin = From;
    do {
        const TDateTime End = static_cast<TDateTime>(std::min<Extended>(To, Begin + ChunkDays));
        const bool Up = SolvePiece(Begin, End, Place, Sky.Events);
        if (Begin == From)
            Sky.UpAtFrom = Up;
        Begin = End;
    } while (Begin < To);
    return Sky;
}

std::vector<THorizonEvent> HorizonEvents(TDateTime From, TDateTime To, const TObserver& Observer)
{
    return MoonSky(From, To, Observer).Events;
}

bool MoonIsUp(TDateTime Instant, const TObserver& Observer)
{
    // The span of the one instant, with an event at the instant itself.
    const TDateTime Next = Instant < events::LastInstant ? std::nextafter(Instant, events::LastInstant) : Instant;
    const TMoonSky Sky = MoonSky(Instant, Next, Observer);
    bool Up = Sky.UpAtFrom;
    for (const THorizonEvent& Event : Sky.Events)
        if (Event.Kind != THorizonEventKind::Transit)
            Up = Event.Kind == THorizonEventKind::Moonrise;
    return Up;
}

bool HasEvent(const TMoonSky& Sky, THorizonEventKind Kind)
{
    return std::any_of(Sky.Events.begin(), Sky.Events.end(), [Kind](const THorizonEvent& e) { return e.Kind == Kind; });
}

TSkyCover SkyCover(const TMoonSky& Sky)
{
    if (HasEvent(Sky, THorizonEventKind::Moonrise) || HasEvent(Sky, THorizonEventKind::Moonset))
        return TSkyCover::RisesOrSets;
    return Sky.UpAtFrom ? TSkyCover::UpThroughout : TSkyCover::DownThroughout;
}

std::vector<TLunarDay> LunarDays(TDateTime From, TDateTime To, const TObserver& Observer)
{
    events::CheckSpan(From, To);
    CheckObserver(Observer);
    const bool Point = From == To;
    // The new moons from the one before From to the one after To (a lunation is under
    // 29.9 days).
    constexpr Extended Margin = 32.0L;
    const TDateTime SearchFrom = static_cast<TDateTime>(std::max<Extended>(events::FirstInstant, From - Margin));
    const TDateTime SearchTo = static_cast<TDateTime>(std::min<Extended>(events::LastInstant, To + Margin));
    std::vector<events::TMoonEvent> NewMoons;
    for (const events::TMoonEvent& Phase : events::PrincipalPhases(SearchFrom, SearchTo))
        if (Phase.Kind == events::TEventKind::NewMoon)
            NewMoons.push_back(Phase);

    std::vector<TLunarDay> Days;
    const auto Keep = [&](const TLunarDay& Day) {
        if (Point ? (Day.Begin <= From && From < Day.End) : (Day.Begin < To && Day.End > From))
            Days.push_back(Day);
    };
    // Before the first new moon of the range: one span whose count is not known.
    if (NewMoons.empty() || NewMoons.front().Instant > From)
        Keep({0, NewMoons.empty() ? 0 : NewMoons.front().Number - 1, events::FirstInstant,
              NewMoons.empty() ? events::LastInstant : NewMoons.front().Instant});
    // The lunation in force at From and those after it that begin before To.
    std::size_t First = 0;
    while (First + 1 < NewMoons.size() && NewMoons[First + 1].Instant <= From)
        ++First;
    for (std::size_t i = First; i < NewMoons.size(); ++i) {
        const TDateTime Begin = NewMoons[i].Instant;
        if (Point ? Begin > From : Begin >= To)
            break;
        const TDateTime End = i + 1 < NewMoons.size() ? NewMoons[i + 1].Instant : events::LastInstant;
        // The moonrises after the new moon up to the first that ends the last day wanted:
        // the first after From for an instant, the first at or after To for a span. The
        // first piece reaches two days past that limit, the second, if need be, to End.
        const auto Beyond = [&](TDateTime t) { return Point ? t > From : t >= To; };
        std::vector<TDateTime> Rises;
        const TDateTime Near = static_cast<TDateTime>(std::min<Extended>(End, std::max(Begin, To) + 2.0L));
        for (const auto& [PieceFrom, PieceTo] : {std::pair{Begin, Near}, std::pair{Near, End}}) {
            if (!Rises.empty() && Beyond(Rises.back()))
                break;
            for (const THorizonEvent& Event : HorizonEvents(PieceFrom, PieceTo, Observer))
                if (Event.Kind == THorizonEventKind::Moonrise && Event.Instant > Begin)
                    Rises.push_back(Event.Instant);
        }
        std::int32_t Number = 1;
        TDateTime DayBegin = Begin;
        bool Ended = false;
        for (const TDateTime Rise : Rises) {
            Keep({Number++, NewMoons[i].Number, DayBegin, Rise});
            DayBegin = Rise;
            if ((Ended = Beyond(Rise)))
                break;
        }
        if (!Ended)
            Keep({Number, NewMoons[i].Number, DayBegin, End});
    }
    return Days;
}

TLunarDay LunarDayAt(TDateTime Instant, const TObserver& Observer)
{
    const std::vector<TLunarDay> Days = LunarDays(Instant, Instant, Observer);
    if (Days.empty())
        throw rtl::EConvertError("Fehler!");
    return Days.front();
}

namespace detail {

TTopocentricMoon InterpolatedTopocentric(TDateTime Instant, const TObserver& Observer)
{
    const TPlace Place = MakePlace(Observer);
    const TTrack Track = TrackFor(Instant, Instant);
    return TSky(Track, Place).Topocentric(Instant);
}

}  // namespace detail

}  // namespace horizon
