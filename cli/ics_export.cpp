#include "cli/ics_export.h"

#include <dlfcn.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <libical/ical.h>

#include "cli/event_commands.h"

namespace cli {

namespace {

// libical is loaded when an iCalendar file is written, not when lunacal-cli starts:
// it brings ICU (some 30 MB of data mapped at start-up) that no other command needs.
// Each function is looked up by its name in the library and called through a pointer
// of its declared type.
#define LUNACAL_ICAL_FUNCTIONS(X)                                                                             \
    X(icalcomponent_new_vcalendar) X(icalcomponent_new_vevent) X(icalcomponent_add_property)                \
    X(icalcomponent_add_component) X(icalcomponent_as_ical_string_r) X(icalcomponent_free)                  \
    X(icalproperty_new_version) X(icalproperty_new_prodid) X(icalproperty_new_calscale) X(icalproperty_new_uid) \
    X(icalproperty_new_dtstamp) X(icalproperty_new_dtstart) X(icalproperty_new_dtend)                       \
    X(icalproperty_new_summary) X(icalproperty_new_description) X(icalproperty_new_categories)              \
    X(icalproperty_new_transp) X(icaltime_null_date) X(icaltime_null_time) X(icaltime_adjust)               \
    X(icaltimezone_get_utc_timezone) X(icaltime_current_time_with_zone)

// The shared object of Debian's libical3, by its soname.
constexpr const char* LibicalName = "libical.so.3";

struct TLibical {
#define LUNACAL_ICAL_POINTER(Name) decltype(&::Name) Name = nullptr;
    LUNACAL_ICAL_FUNCTIONS(LUNACAL_ICAL_POINTER)
#undef LUNACAL_ICAL_POINTER
};

const TLibical& Libical()
{
    static const TLibical Loaded = [] {
        void* Handle = dlopen(LibicalName, RTLD_NOW | RTLD_LOCAL);
        if (Handle == nullptr)
            throw std::runtime_error(std::string("cannot load the iCalendar library ") + LibicalName +
                                     " (Debian's libical3)");
        TLibical Functions;
#define LUNACAL_ICAL_LOOKUP(Name)                                                                   \
    Functions.Name = reinterpret_cast<decltype(Functions.Name)>(dlsym(Handle, #Name));              \
    if (Functions.Name == nullptr)                                                                  \
        throw std::runtime_error(std::string(LibicalName) + " has no " #Name);
        LUNACAL_ICAL_FUNCTIONS(LUNACAL_ICAL_LOOKUP)
#undef LUNACAL_ICAL_LOOKUP
        return Functions;  // the library stays loaded until the program ends
    }();
    return Loaded;
}

struct TComponentFree {
    void operator()(icalcomponent* Component) const { Libical().icalcomponent_free(Component); }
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
    const TLibical& Ical = Libical();
    icaltimetype Value = Ical.icaltime_null_date();
    Value.year = Date.Year;
    Value.month = Date.Month;
    Value.day = Date.Day;
    return Value;
}

// The UT instant of a TT one, to the second, as a UTC DATE-TIME.
icaltimetype UtcValue(rtl::TDateTime Dynamical)
{
    const TLibical& Ical = Libical();
    const rtl::TDateTime Universal = timescale::DynamicalToUniversal(Dynamical);
    const long long Seconds = std::llround(static_cast<long double>(Universal) * 86400.0L);
    const long long Day = Seconds / 86400 - (Seconds % 86400 < 0 ? 1 : 0);
    const long long OfDay = Seconds - Day * 86400;
    const CalendarDate Date = DateOfDay(Day);
    icaltimetype Value = Ical.icaltime_null_time();
    Value.year = Date.Year;
    Value.month = Date.Month;
    Value.day = Date.Day;
    Value.hour = static_cast<int>(OfDay / 3600);
    Value.minute = static_cast<int>(OfDay / 60 % 60);
    Value.second = static_cast<int>(OfDay % 60);
    Value.zone = Ical.icaltimezone_get_utc_timezone();
    return Value;
}

icalcomponent* PhaseEvent(const events::TMoonEvent& Phase, const TTimeScale& Scale, bool Timed,
                          const icaltimetype& Stamp)
{
    const TLibical& Ical = Libical();
    const std::string Uid =
        std::string(events::EventKey(Phase.Kind)) + "-" + std::to_string(Phase.Number) + "@lunacal.github.io";
    const std::string Summary = EventTitle(Phase) + " " + Scale.FormatTimeOfDay(Phase.Instant);
    const std::string Description = EventTitle(Phase) + ": " + Scale.FormatInstant(Phase.Instant) + " (" +
                                    Scale.Name() + "), " + std::to_string(std::llround(Phase.Distance)) + " km";
    icalcomponent* Event = Checked(Ical.icalcomponent_new_vevent());
    Ical.icalcomponent_add_property(Event, Ical.icalproperty_new_uid(Uid.c_str()));
    Ical.icalcomponent_add_property(Event, Ical.icalproperty_new_dtstamp(Stamp));
    if (Timed) {
        Ical.icalcomponent_add_property(Event, Ical.icalproperty_new_dtstart(UtcValue(Phase.Instant)));
    } else {
        icaltimetype Day = DateValue(Scale.LocalDate(Phase.Instant));
        Ical.icalcomponent_add_property(Event, Ical.icalproperty_new_dtstart(Day));
        Ical.icaltime_adjust(&Day, 1, 0, 0, 0);
        Ical.icalcomponent_add_property(Event, Ical.icalproperty_new_dtend(Day));
    }
    Ical.icalcomponent_add_property(Event, Ical.icalproperty_new_summary(Summary.c_str()));
    Ical.icalcomponent_add_property(Event, Ical.icalproperty_new_description(Description.c_str()));
    Ical.icalcomponent_add_property(Event, Ical.icalproperty_new_categories("Фазы Луны"));
    Ical.icalcomponent_add_property(Event, Ical.icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    return Event;
}

}  // namespace

std::string IcsCalendar(const std::vector<events::TMoonEvent>& Phases, const TTimeScale& Scale, bool Timed)
{
    const TLibical& Ical = Libical();
    TComponent Calendar(Checked(Ical.icalcomponent_new_vcalendar()));
    Ical.icalcomponent_add_property(Calendar.get(), Ical.icalproperty_new_version("2.0"));
    Ical.icalcomponent_add_property(Calendar.get(), Ical.icalproperty_new_prodid("-//Lunacal//Moon phases//RU"));
    Ical.icalcomponent_add_property(Calendar.get(), Ical.icalproperty_new_calscale("GREGORIAN"));
    const icaltimetype Stamp = Ical.icaltime_current_time_with_zone(Ical.icaltimezone_get_utc_timezone());
    for (const events::TMoonEvent& Phase : Phases)
        Ical.icalcomponent_add_component(Calendar.get(), PhaseEvent(Phase, Scale, Timed, Stamp));
    char* Text = Ical.icalcomponent_as_ical_string_r(Calendar.get());
    if (Text == nullptr)
        throw std::bad_alloc();
    std::string Result(Text);
    std::free(Text);
    return Result;
}

}  // namespace cli
