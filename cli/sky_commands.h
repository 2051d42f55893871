// lunacal-cli's commands of the Moon over a place and of the eclipses: riseset and
// eclipses, and what events, day, month and ics take from them (the --place option, a
// civil day's rise, transit and set, an eclipse's fields and lines).
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "astro/eclipses.h"
#include "astro/horizon.h"
#include "cli/args.h"
#include "cli/civil_time.h"
#include "cli/table_output.h"
#include "places/places.h"

namespace cli {

// riseset FROM [TO] [--place PLACE] [--tz ZONE|UTC] [--format tsv|csv|json]
int RunRiseset(std::span<const std::string> Args);

// eclipses FROM [TO] [--place PLACE] [--tz ZONE|UTC] [--format tsv|csv|json]
int RunEclipses(std::span<const std::string> Args);

// The place of a --place option: coordinates, else the best match of a search by name;
// none: the system zone's place. A bad place is a UsageError naming it; no search
// library a std::runtime_error naming the package (a build without the search takes
// coordinates alone).
places::TPlace CommandPlace(const std::optional<std::string>& Argument);

// The scale of --tz; without it the zone of a place found by name (which brings its
// own), else the system's zone.
TTimeScale PlaceScale(const std::optional<std::string>& Zone, const places::TPlace& Place, bool AllowDynamical);

horizon::TObserver ObserverOf(const places::TPlace& Place);

// "Москва, Россия (55.7558, 37.6178)", "55.7558, 37.6173 (150 m)": the place as `day`
// names it.
std::string PlaceText(const places::TPlace& Place);

// A civil day of a scale and what the Moon does in it at a place.
struct TSkyDay {
    CalendarDate Date;
    timescale::TDaySpan Span;  // TT
    bool UpAtBegin;            // the Moon's upper limb above the horizon as the day begins
    std::vector<horizon::THorizonEvent> Events;  // rises, transits and sets of the day, in order
};

// The civil days First..Last of Scale in order (a day the zone skipped passed over), the
// Moon's events found a year of days at a time (horizon::MoonSky, whose spans join to
// the bit). Each day's events are those with Span.Begin <= Instant < Span.End.
void WalkSkyDays(const TTimeScale& Scale, const CalendarDate& First, const CalendarDate& Last,
                 const horizon::TObserver& Observer, const std::function<void(const TSkyDay&)>& Consume);

// The columns an eclipse adds to the CSV and JSON tables of `events` and `eclipses`,
// after their own: its type, magnitudes, gamma, contacts (seconds), and with a place
// the local circumstances (local_*).
std::vector<std::string_view> EclipseColumns(bool Local);
// The fields of those columns for one eclipse (Observer: the place, or none).
std::vector<TField> EclipseFields(const eclipses::TEclipse& Eclipse, const TTimeScale& Scale, TFormat Format,
                                  const horizon::TObserver* Observer);

// The lines `day` prints of a civil day at a place: the place, the rises, transits and
// sets (or none, and whether the Moon is up or down all day), the lunar days, and the
// eclipses of that day with their contacts in local time.
std::string DaySkyText(const TTimeScale& Scale, const CalendarDate& Date, const places::TPlace& Place);

}  // namespace cli
