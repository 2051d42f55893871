#include "sky/night_chart.h"

#include <algorithm>

#include "astro/events.h"
#include "astro/moon.h"
#include "rtl/sysutils.h"

namespace night_chart {

namespace {

// A last step shorter than this is dropped in favour of To itself: the rounding of TT
// instants (a span of 24 hours is 1 day less a few nanoseconds of Delta T's drift).
constexpr Extended LastStepSlack = 1.0L / 86400.0L;  // 1 s, in days

// A body's geocentric apparent place over a span, for its samples: its right
// ascension, declination and distance and the equation of the equinoxes (apparent
// less mean sidereal time) at five nodes evenly spread from the span's beginning to its
// end, interpolated by Lagrange's formula (Meeus 3.12) between them. Over a day the
// Moon's and the Sun's places are smooth enough that a sample's altitude is the direct
// one's (horizon::MoonTopocentric, sun_horizon::SunTopocentric) within 1e-5 deg
// (tests/test_night_chart.cpp checks every sample), for a thirtieth of the cost: the
// series are evaluated five times instead of 145.
class TPlaceTrack {
public:
    struct TNode {
        Extended RightAscension, Declination, Distance, Equinoxes;
    };
    template <class F>
    TPlaceTrack(TDateTime From, TDateTime To, const F& PlaceAt) : FFrom(From), FStep((To - From) / (Nodes - 1))
    {
        for (int i = 0; i < Nodes; ++i) {
            const TNode Node = PlaceAt(From + FStep * static_cast<Extended>(i));
            FRa[i] = Node.RightAscension;
            FDec[i] = Node.Declination;
            FDistance[i] = Node.Distance;
            FEquinoxes[i] = Node.Equinoxes;
        }
        // A turn of right ascension between two nodes is no motion.
        for (int i = 1; i < Nodes; ++i) {
            while (FRa[i] - FRa[i - 1] > 180.0L)
                FRa[i] -= 360.0L;
            while (FRa[i] - FRa[i - 1] < -180.0L)
                FRa[i] += 360.0L;
        }
    }

    Extended Altitude(TDateTime Instant, const horizon::TObserver& Observer) const
    {
        const Extended n = (Instant - FFrom) / FStep;  // 0 .. Nodes - 1
        Extended Weight[Nodes];
        for (int i = 0; i < Nodes; ++i) {
            Weight[i] = 1;
            for (int j = 0; j < Nodes; ++j)
                if (j != i)
                    Weight[i] *= (n - j) / static_cast<Extended>(i - j);
        }
        const auto At = [&](const Extended (&y)[Nodes]) {
            Extended Sum = 0;
            for (int i = 0; i < Nodes; ++i)
                Sum += Weight[i] * y[i];
            return Sum;
        };
        const Extended Sidereal =
            horizon::GreenwichMeanSiderealTime(timescale::DynamicalToUniversal(Instant)) + At(FEquinoxes);
        return horizon::Topocentric(At(FRa), At(FDec), At(FDistance), Sidereal, Observer).Altitude;
    }

private:
    static constexpr int Nodes = 5;
    TDateTime FFrom, FStep;
    Extended FRa[Nodes], FDec[Nodes], FDistance[Nodes], FEquinoxes[Nodes];
};

TPlaceTrack::TNode MoonNode(TDateTime Instant)
{
    moon::TCelestialPosition Position{};
    moon::MoonPosition(Instant, Position);
    const TDateTime Universal = timescale::DynamicalToUniversal(Instant);
    return {Position.RightAscension, Position.Declination, Position.Distance,
            horizon::GreenwichApparentSiderealTime(Universal) - horizon::GreenwichMeanSiderealTime(Universal)};
}

TPlaceTrack::TNode SunNode(TDateTime Instant)
{
    const sun_horizon::detail::TGeocentricSun Sun = sun_horizon::detail::DirectSun(Instant);
    return {Sun.RightAscension, Sun.Declination, Sun.Distance,
            Sun.SiderealTime - horizon::GreenwichMeanSiderealTime(timescale::DynamicalToUniversal(Instant))};
}

// 12:00 local time of a date, as TT.
TDateTime LocalNoon(TDateTime Date, const timescale::TZoneOffsets& Zone)
{
    return timescale::UniversalToDynamical(timescale::CivilToUniversal(Date + 0.5, Zone));
}

}  // namespace

std::string_view MarkKey(TMarkKind Kind)
{
    switch (Kind) {
    case TMarkKind::Moonrise: return "moonrise";
    case TMarkKind::Transit: return "transit";
    case TMarkKind::Moonset: return "moonset";
    case TMarkKind::Sunrise: return "sunrise";
    case TMarkKind::Sunset: return "sunset";
    }
    return "";
}

std::vector<TDateTime> SampleInstants(TDateTime From, TDateTime To)
{
    std::vector<TDateTime> Instants;
    for (int k = 0;; ++k) {
        const TDateTime Instant = From + static_cast<Extended>(k) * SampleStep;
        if (!(Instant < To - LastStepSlack))
            break;
        Instants.push_back(Instant);
    }
    Instants.push_back(To);
    return Instants;
}

TNightChart NightChart(const day_sky::TCivilDate& Date, const timescale::TZoneOffsets& Zone,
                       const horizon::TObserver& Observer)
{
    horizon::CheckObserver(Observer);
    const TDateTime Day = rtl::EncodeDate(Date.Year, Date.Month, Date.Day);
    TNightChart Chart{};
    Chart.Date = Date;
    Chart.Observer = Observer;
    Chart.From = LocalNoon(Day, Zone);
    Chart.To = LocalNoon(Day + 1.0, Zone);
    if (!(Chart.From >= events::FirstInstant && Chart.To <= events::LastInstant && Chart.From < Chart.To))
        throw rtl::EConvertError("Fehler!");

    const TPlaceTrack Moon(Chart.From, Chart.To, MoonNode), Sun(Chart.From, Chart.To, SunNode);
    for (const TDateTime Instant : SampleInstants(Chart.From, Chart.To))
        Chart.Samples.push_back({Instant, Moon.Altitude(Instant, Observer), Sun.Altitude(Instant, Observer)});

    // The bands: the state at From, changed at each event but noon.
    const sun_horizon::TSunSky SunSky = sun_horizon::SunSky(Chart.From, Chart.To, Observer);
    TBand Band{SunSky.StateAtFrom, Chart.From, Chart.To};
    for (const sun_horizon::TSunEvent& Event : SunSky.Events) {
        const sun_horizon::TSunState Next = sun_horizon::StateAfter(Band.Kind, Event.Kind);
        if (Next == Band.Kind)
            continue;
        if (Event.Instant > Band.From) {
            Band.To = Event.Instant;
            Chart.Bands.push_back(Band);
        }
        Band = {Next, Event.Instant, Chart.To};
    }
    Chart.Bands.push_back(Band);

    const sun_horizon::TMoonOver MoonOver = sun_horizon::MoonOver(Chart.From, Chart.To, Observer);
    for (const sun_horizon::TDarkInterval& Interval :
         sun_horizon::DarkSky(Chart.From, Chart.To, SunSky, MoonOver, false))
        if (!Interval.Moonlit)
            Chart.DarkSky.push_back({Interval.Begin, Interval.End});

    // The marks: the Moon's and the Sun's merged by their instants.
    for (const horizon::THorizonEvent& Event : MoonOver.Sky.Events) {
        const TMarkKind Kind = Event.Kind == horizon::THorizonEventKind::Moonrise  ? TMarkKind::Moonrise
                               : Event.Kind == horizon::THorizonEventKind::Transit ? TMarkKind::Transit
                                                                                   : TMarkKind::Moonset;
        Chart.Marks.push_back({Kind, Event.Instant, Event.Altitude});
    }
    for (const sun_horizon::TSunEvent& Event : SunSky.Events)
        if (Event.Kind == sun_horizon::TSunEventKind::Sunrise || Event.Kind == sun_horizon::TSunEventKind::Sunset)
            Chart.Marks.push_back({Event.Kind == sun_horizon::TSunEventKind::Sunrise ? TMarkKind::Sunrise
                                                                                    : TMarkKind::Sunset,
                                   Event.Instant, Event.Altitude});
    std::stable_sort(Chart.Marks.begin(), Chart.Marks.end(),
                     [](const TMark& A, const TMark& B) { return A.Instant < B.Instant; });
    return Chart;
}

}  // namespace night_chart
