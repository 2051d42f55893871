#include "sky/night_chart.h"

#include <algorithm>

#include "astro/events.h"
#include "rtl/sysutils.h"

namespace night_chart {

namespace {

// A last step shorter than this is dropped in favour of To itself: the rounding of TT
// instants (a span of 24 hours is 1 day less a few nanoseconds of Delta T's drift).
constexpr Extended LastStepSlack = 1.0L / 86400.0L;  // 1 s, in days

// The state the sky is in after an event of the kind (sun_horizon's order of a day).
sun_horizon::TSunState StateAfter(sun_horizon::TSunEventKind Kind, sun_horizon::TSunState Before)
{
    using sun_horizon::TSunEventKind;
    using sun_horizon::TSunState;
    switch (Kind) {
    case TSunEventKind::AstronomicalDawn: return TSunState::AstronomicalTwilight;
    case TSunEventKind::NauticalDawn: return TSunState::NauticalTwilight;
    case TSunEventKind::CivilDawn: return TSunState::CivilTwilight;
    case TSunEventKind::Sunrise: return TSunState::Day;
    case TSunEventKind::Sunset: return TSunState::CivilTwilight;
    case TSunEventKind::CivilDusk: return TSunState::NauticalTwilight;
    case TSunEventKind::NauticalDusk: return TSunState::AstronomicalTwilight;
    case TSunEventKind::AstronomicalDusk: return TSunState::Night;
    case TSunEventKind::Noon: break;
    }
    return Before;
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

    for (const TDateTime Instant : SampleInstants(Chart.From, Chart.To))
        Chart.Samples.push_back({Instant, horizon::MoonTopocentric(Instant, Observer).Altitude,
                                 sun_horizon::SunTopocentric(Instant, Observer).Altitude});

    // The bands: the state at From, changed at each event but noon.
    const sun_horizon::TSunSky Sun = sun_horizon::SunSky(Chart.From, Chart.To, Observer);
    TBand Band{Sun.StateAtFrom, Chart.From, Chart.To};
    for (const sun_horizon::TSunEvent& Event : Sun.Events) {
        const sun_horizon::TSunState Next = StateAfter(Event.Kind, Band.Kind);
        if (Next == Band.Kind)
            continue;
        if (Event.Instant > Band.From) {
            Band.To = Event.Instant;
            Chart.Bands.push_back(Band);
        }
        Band = {Next, Event.Instant, Chart.To};
    }
    Chart.Bands.push_back(Band);

    const sun_horizon::TMoonOver Moon = sun_horizon::MoonOver(Chart.From, Chart.To, Observer);
    for (const sun_horizon::TDarkInterval& Interval : sun_horizon::DarkSky(Chart.From, Chart.To, Sun, Moon, false))
        if (!Interval.Moonlit)
            Chart.DarkSky.push_back({Interval.Begin, Interval.End});

    // The marks: the Moon's and the Sun's merged by their instants.
    for (const horizon::THorizonEvent& Event : Moon.Sky.Events) {
        const TMarkKind Kind = Event.Kind == horizon::THorizonEventKind::Moonrise  ? TMarkKind::Moonrise
                               : Event.Kind == horizon::THorizonEventKind::Transit ? TMarkKind::Transit
                                                                                   : TMarkKind::Moonset;
        Chart.Marks.push_back({Kind, Event.Instant, Event.Altitude});
    }
    for (const sun_horizon::TSunEvent& Event : Sun.Events)
        if (Event.Kind == sun_horizon::TSunEventKind::Sunrise || Event.Kind == sun_horizon::TSunEventKind::Sunset)
            Chart.Marks.push_back({Event.Kind == sun_horizon::TSunEventKind::Sunrise ? TMarkKind::Sunrise
                                                                                    : TMarkKind::Sunset,
                                   Event.Instant, Event.Altitude});
    std::stable_sort(Chart.Marks.begin(), Chart.Marks.end(),
                     [](const TMark& A, const TMark& B) { return A.Instant < B.Instant; });
    return Chart;
}

}  // namespace night_chart
