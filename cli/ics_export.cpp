#include "cli/ics_export.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <libical/ical.h>

#include "cli/event_commands.h"

namespace cli {

namespace {

struct TComponentFree {
    void operator()(icalcomponent* Component) const { icalcomponent_free(Component); }
};
using TComponent = std::unique_ptr<icalcomponent, TComponentFree>;

icalcomponent* Checked(icalcomponent* Component)
{
    if (Component == nullptr)
        throw std::bad_alloc();
    return Component;
}

icaltimetype DateValue(const CalendarDate& Date)
{
    icaltimetype Value = icaltime_null_date();
    Value.year = Date.Year;
    Value.month = Date.Month;
    Value.day = Date.Day;
    return Value;
}

// The UT instant of a TT one, to the second, as a UTC DATE-TIME.
icaltimetype UtcValue(rtl::TDateTime Dynamical)
{
    const rtl::TDateTime Universal = timescale::DynamicalToUniversal(Dynamical);
    const long long Seconds = std::llround(static_cast<long double>(Universal) * 86400.0L);
    const long long Day = Seconds / 86400 - (Seconds % 86400 < 0 ? 1 : 0);
    const long long OfDay = Seconds - Day * 86400;
    const CalendarDate Date = DateOfDay(Day);
    icaltimetype Value = icaltime_null_time();
    Value.year = Date.Year;
    Value.month = Date.Month;
    Value.day = Date.Day;
    Value.hour = static_cast<int>(OfDay / 3600);
    Value.minute = static_cast<int>(OfDay / 60 % 60);
    Value.second = static_cast<int>(OfDay % 60);
    Value.zone = icaltimezone_get_utc_timezone();
    return Value;
}

icalcomponent* PhaseEvent(const events::TMoonEvent& Phase, const TTimeScale& Scale, bool Timed,
                          const icaltimetype& Stamp)
{
    const std::string Uid =
        std::string(events::EventKey(Phase.Kind)) + "-" + std::to_string(Phase.Number) + "@lunacal.github.io";
    const std::string Summary = EventTitle(Phase) + " " + Scale.FormatTimeOfDay(Phase.Instant);
    const std::string Description = EventTitle(Phase) + ": " + Scale.FormatInstant(Phase.Instant) + " (" +
                                    Scale.Name() + "), " + std::to_string(std::llround(Phase.Distance)) + " km";
    icalcomponent* Event = Checked(icalcomponent_new_vevent());
    icalcomponent_add_property(Event, icalproperty_new_uid(Uid.c_str()));
    icalcomponent_add_property(Event, icalproperty_new_dtstamp(Stamp));
    if (Timed) {
        icalcomponent_add_property(Event, icalproperty_new_dtstart(UtcValue(Phase.Instant)));
    } else {
        icaltimetype Day = DateValue(Scale.LocalDate(Phase.Instant));
        icalcomponent_add_property(Event, icalproperty_new_dtstart(Day));
        icaltime_adjust(&Day, 1, 0, 0, 0);
        icalcomponent_add_property(Event, icalproperty_new_dtend(Day));
    }
    icalcomponent_add_property(Event, icalproperty_new_summary(Summary.c_str()));
    icalcomponent_add_property(Event, icalproperty_new_description(Description.c_str()));
    icalcomponent_add_property(Event, icalproperty_new_categories("Фазы Луны"));
    icalcomponent_add_property(Event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    return Event;
}

}  // namespace

std::string IcsCalendar(const std::vector<events::TMoonEvent>& Phases, const TTimeScale& Scale, bool Timed)
{
    TComponent Calendar(Checked(icalcomponent_new_vcalendar()));
    icalcomponent_add_property(Calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(Calendar.get(), icalproperty_new_prodid("-//Lunacal//Moon phases//RU"));
    icalcomponent_add_property(Calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    const icaltimetype Stamp = icaltime_current_time_with_zone(icaltimezone_get_utc_timezone());
    for (const events::TMoonEvent& Phase : Phases)
        icalcomponent_add_component(Calendar.get(), PhaseEvent(Phase, Scale, Timed, Stamp));
    char* Text = icalcomponent_as_ical_string_r(Calendar.get());
    if (Text == nullptr)
        throw std::bad_alloc();
    std::string Result(Text);
    std::free(Text);
    return Result;
}

}  // namespace cli
