#include "cli/ics_export.h"

#include <dlfcn.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <stdexcept>

#include <libical/ical.h>

#include "cli/args.h"
#include "cli/event_commands.h"
#include "cli/numbers.h"
#include "cli/quote.h"
#include "sky/day_sky.h"

namespace cli {

namespace {

// libical is loaded when an iCalendar file is written, not when lunacal-cli starts:
// it brings ICU (some 30 MB of data mapped at start-up) that no other command needs.
// Each function is looked up by its name in the library and called through a pointer
// of its declared type. Its time values stop at the year 3000: every date is written
// here from its fields and handed to libical as the text of its property.
#define LUNACAL_ICAL_FUNCTIONS(X)                                                                         \
    X(icalcomponent_new_vevent) X(icalcomponent_add_property) X(icalcomponent_as_ical_string_r)          \
    X(icalcomponent_free) X(icalproperty_new_uid) X(icalproperty_new_summary)                             \
    X(icalproperty_new_description) X(icalproperty_new_categories) X(icalproperty_new_transp)            \
    X(icalproperty_new_from_string) X(icalcomponent_new_valarm) X(icalcomponent_add_component)            \
    X(icalproperty_new_action)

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

template <class T>
T* Checked(T* Made)
{
    if (Made == nullptr)
        throw std::bad_alloc();
    return Made;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

// Days since TDateTime 0 (1899-12-30) of a Gregorian date of any year (H. Hinnant's
// days_from_civil), the inverse of DateOfDay.
std::int64_t DayOfDate(std::int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + 25569;
}

// A UTC instant to the second, from seconds since TDateTime 0.
struct TUtcSecond {
    CalendarDate Date;
    int Hour, Minute, Second;
};

TUtcSecond UtcSecond(std::int64_t Seconds)
{
    const std::int64_t Day = FloorDiv(Seconds, 86400);
    const auto OfDay = static_cast<int>(Seconds - Day * 86400);
    return {DateOfDay(Day), OfDay / 3600, OfDay / 60 % 60, OfDay % 60};
}

// RFC 5545's DATE value, YYYYMMDD, and its UTC DATE-TIME, YYYYMMDDTHHMMSSZ, written
// from the fields. Empty past the year 9999, which its four digits cannot hold.
std::string DateValue(const CalendarDate& Date)
{
    if (Date.Year < 1 || Date.Year > 9999)
        return "";
    char Text[16];
    std::snprintf(Text, sizeof Text, "%04u%02u%02u", unsigned{Date.Year}, unsigned{Date.Month}, unsigned{Date.Day});
    return Text;
}

std::string UtcValue(std::int64_t Seconds)
{
    const TUtcSecond t = UtcSecond(Seconds);
    const std::string Date = DateValue(t.Date);
    if (Date.empty())
        return "";
    char Text[40];
    std::snprintf(Text, sizeof Text, "T%02d%02d%02dZ", t.Hour, t.Minute, t.Second);
    return Date + Text;
}

// The same instant in ISO 8601 for a reader, 2026-12-24T01:28:23Z.
std::string UtcText(std::int64_t Seconds)
{
    const TUtcSecond t = UtcSecond(Seconds);
    char Text[64];
    std::snprintf(Text, sizeof Text, "%04u-%02u-%02uT%02d:%02d:%02dZ", unsigned{t.Date.Year}, unsigned{t.Date.Month},
                  unsigned{t.Date.Day}, t.Hour, t.Minute, t.Second);
    return Text;
}

// The UTC instant, in seconds since TDateTime 0, of what Scale.FormatInstant writes
// ("2026-12-24T04:28+03:00", "…T01:28Z", "…-00:25:21"): the minute the summary and
// `events` show, by the scale's own rounding, less its offset.
std::int64_t ShownSecondsUtc(const std::string& Text)
{
    unsigned Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0;
    int Used = 0;
    if (std::sscanf(Text.c_str(), "%u-%u-%uT%u:%u%n", &Year, &Month, &Day, &Hour, &Minute, &Used) != 5)
        throw std::logic_error("an instant not in ISO 8601: " + Text);
    const std::string Zone = Text.substr(static_cast<std::size_t>(Used));
    std::int64_t Offset = 0;
    if (Zone != "Z") {
        unsigned h = 0, m = 0, s = 0;
        const int Fields = std::sscanf(Zone.c_str() + 1, "%u:%u:%u", &h, &m, &s);
        if (Zone.empty() || (Zone[0] != '+' && Zone[0] != '-') || Fields < 2)
            throw std::logic_error("an instant with no offset: " + Text);
        Offset = (Zone[0] == '-' ? -1 : 1) * static_cast<std::int64_t>(h * 3600 + m * 60 + s);
    }
    return (DayOfDate(Year, Month, Day) * 1440 + Hour * 60 + Minute) * 60 - Offset;
}

// The time of the export, for DTSTAMP.
std::string NowValue()
{
    const time_t Now = time(nullptr);
    tm Utc{};
    gmtime_r(&Now, &Utc);
    const std::int64_t Day = DayOfDate(Utc.tm_year + 1900, static_cast<unsigned>(Utc.tm_mon + 1),
                                       static_cast<unsigned>(Utc.tm_mday));
    return UtcValue(Day * 86400 + Utc.tm_hour * 3600 + Utc.tm_min * 60 + std::min(Utc.tm_sec, 59));
}

}  // namespace

std::string AlarmTrigger(std::string_view Given)
{
    // ABNF's quoted letters match either case; libical reads capitals.
    std::string Upper(Given);
    for (char& c : Upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    const std::string_view Text = Given;
    const auto Bad = [&]() {
        return UsageError("bad --alarm " + QuoteArgument(std::string(Text)) +
                          ": expected an RFC 5545 duration before (-) or after the event's start, "
                          "such as -PT15M, -PT1H, -P1D, -P1W or PT0S");
    };
    std::string_view Rest = Upper;
    if (!Rest.empty() && (Rest.front() == '+' || Rest.front() == '-'))
        Rest.remove_prefix(1);
    if (Rest.empty() || Rest.front() != 'P')
        throw Bad();
    Rest.remove_prefix(1);
    // A number and its unit, which must be the next of Units: each unit at most once,
    // in the grammar's order.
    long double Seconds = 0;
    const auto Number = [&](std::string_view Units, std::string_view& Unit) {
        std::size_t Digits = 0;
        while (Digits < Rest.size() && Rest[Digits] >= '0' && Rest[Digits] <= '9')
            ++Digits;
        if (Digits == 0 || Digits > 9 || Digits == Rest.size())
            throw Bad();
        const std::size_t At = Units.find(Rest[Digits]);
        if (At == std::string_view::npos)
            throw Bad();
        Unit = Units.substr(At, 1);
        const long double Value = std::stold(std::string(Rest.substr(0, Digits)));
        Seconds += Value * (Unit == "W" ? 604800 : Unit == "D" ? 86400 : Unit == "H" ? 3600 : Unit == "M" ? 60 : 1);
        Rest.remove_prefix(Digits + 1);
        Units.remove_prefix(At + 1);
        return Units;
    };
    std::string_view Unit;
    if (!Rest.empty() && Rest.front() != 'T') {
        Number("WD", Unit);
        if (Unit == "W" && !Rest.empty())
            throw Bad();  // a week stands alone
    }
    if (!Rest.empty()) {
        if (Rest.front() != 'T' || Rest.size() == 1)
            throw Bad();
        Rest.remove_prefix(1);
        // H [M [S]], M [S] or S: each unit followed only by the next ones, none skipped.
        std::string_view Units = "HMS";
        std::string_view Previous;
        while (!Rest.empty()) {
            const std::string_view Before = Units;
            Units = Number(Units, Unit);
            if (!Previous.empty() && Before.front() != Unit.front())
                throw Bad();  // T1H5S skips the minutes
            Previous = Unit;
        }
    } else if (Unit.empty()) {
        throw Bad();  // P alone
    }
    if (Seconds > 9999.0L * 86400)
        throw UsageError("bad --alarm " + QuoteArgument(std::string(Text)) + ": more than 9999 days from the event");
    return Upper;
}

TIcsCalendar::TIcsCalendar(const TTimeScale& Scale, bool Timed) : FScale(Scale), FTimed(Timed)
{
    Libical();
    FStamp = NowValue();
}

std::string TIcsCalendar::Begin()
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Lunacal//Moon phases//RU\r\nCALSCALE:GREGORIAN\r\n";
}

std::string TIcsCalendar::End()
{
    return "END:VCALENDAR\r\n";
}

namespace {

// The start and the end of an event as properties: all-day on the civil day of Instant,
// or timed from the minute shown of Instant to that of Until (one minute past Instant
// without one). Empty past the year 9999.
struct TWhen {
    std::string Start, End;
};

TWhen When(const TTimeScale& Scale, bool Timed, rtl::TDateTime Instant, const std::optional<rtl::TDateTime>& Until)
{
    TWhen Result;
    if (Timed) {
        // At the minute the summary shows, as clients show no seconds.
        const std::int64_t Seconds = ShownSecondsUtc(Scale.FormatInstant(Instant));
        const std::int64_t Last = Until ? std::max(Seconds + 60, ShownSecondsUtc(Scale.FormatInstant(*Until)))
                                        : Seconds + 60;
        const std::string Start = UtcValue(Seconds), End = UtcValue(Last);
        Result.End = End.empty() ? "DURATION:PT" + std::to_string((Last - Seconds) / 60) + "M" : "DTEND:" + End;
        Result.Start = Start.empty() ? "" : "DTSTART:" + Start;
    } else {
        const CalendarDate Day = Scale.LocalDate(Instant);
        const std::string Next = DateValue(DateOfDay(DayOfDate(Day.Year, Day.Month, Day.Day) + 1));
        Result.End = Next.empty() ? "DURATION:P1D" : "DTEND;VALUE=DATE:" + Next;
        Result.Start = DateValue(Day).empty() ? "" : "DTSTART;VALUE=DATE:" + DateValue(Day);
    }
    return Result;
}

std::string UtcSecondText(rtl::TDateTime Dynamical)
{
    const rtl::TDateTime Universal = timescale::DynamicalToUniversal(Dynamical);
    return UtcText(std::llround(static_cast<long double>(Universal) * 86400.0L));
}

// The eclipse's type as the description's word, agreeing with «затмение».
std::string_view TypeWord(eclipses::TEclipseType Type)
{
    switch (Type) {
    case eclipses::TEclipseType::Penumbral: return "полутеневое";
    case eclipses::TEclipseType::Partial: return "частное";
    case eclipses::TEclipseType::Annular: return "кольцеобразное";
    case eclipses::TEclipseType::Total: return "полное";
    case eclipses::TEclipseType::Hybrid: return "гибридное";
    }
    return "";
}

}  // namespace

std::string TIcsCalendar::Component(const std::string& Uid, const std::string& Start, const std::string& End,
                                    const std::string& Summary, const std::string& Description,
                                    const char* Category) const
{
    const TLibical& Ical = Libical();
    TComponent Event(Checked(Ical.icalcomponent_new_vevent()));
    const auto Add = [&](icalproperty* Property) { Ical.icalcomponent_add_property(Event.get(), Checked(Property)); };
    Add(Ical.icalproperty_new_uid(Uid.c_str()));
    Add(Ical.icalproperty_new_from_string(("DTSTAMP:" + FStamp).c_str()));
    Add(Ical.icalproperty_new_from_string(Start.c_str()));
    Add(Ical.icalproperty_new_from_string(End.c_str()));
    Add(Ical.icalproperty_new_summary(Summary.c_str()));
    Add(Ical.icalproperty_new_description(Description.c_str()));
    Add(Ical.icalproperty_new_categories(Category));
    Add(Ical.icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    for (const std::string& Trigger : FAlarms) {
        icalcomponent* Alarm = Checked(Ical.icalcomponent_new_valarm());
        Ical.icalcomponent_add_component(Event.get(), Alarm);  // freed with the event
        const auto AddToAlarm = [&](icalproperty* Property) { Ical.icalcomponent_add_property(Alarm, Checked(Property)); };
        AddToAlarm(Ical.icalproperty_new_action(ICAL_ACTION_DISPLAY));
        AddToAlarm(Ical.icalproperty_new_from_string(("TRIGGER:" + Trigger).c_str()));
        AddToAlarm(Ical.icalproperty_new_description(Summary.c_str()));
    }
    char* Text = Ical.icalcomponent_as_ical_string_r(Event.get());
    if (Text == nullptr)
        throw std::bad_alloc();
    std::string Result(Text);
    std::free(Text);
    return Result;
}

std::string TIcsCalendar::Event(const events::TMoonEvent& Phase) const
{
    const std::string Uid =
        std::string(events::EventKey(Phase.Kind)) + "-" + std::to_string(Phase.Number) + "@lunacal.github.io";
    const std::string Shown = FScale.FormatInstant(Phase.Instant);
    const std::string Summary = EventTitle(Phase) + " " + FScale.FormatTimeOfDay(Phase.Instant);
    // The instant to the second, in UT (RFC 5545's UTC), after the minute shown.
    const std::string Description = EventTitle(Phase) + ": " + Shown + " (" + FScale.Name() + "), " +
                                    UtcSecondText(Phase.Instant) + ", " +
                                    std::to_string(std::llround(Phase.Distance)) + " км";
    // The start, and an end past it: DTEND, or where that would be the year 10000 the
    // same length as DURATION.
    const TWhen At = When(FScale, FTimed, Phase.Instant, std::nullopt);
    if (At.Start.empty())
        throw std::runtime_error("an event outside the years 0001..9999: " + Shown);
    return Component(Uid, At.Start, At.End, Summary, Description, "Фазы Луны");
}

std::string TIcsCalendar::Eclipse(const eclipses::TEclipse& Eclipse) const
{
    const std::string Name(eclipses::EclipseName(Eclipse.Kind, Eclipse.Type));
    const std::string Uid =
        std::string(eclipses::EclipseKey(Eclipse.Kind)) + "-" + std::to_string(Eclipse.Lunation) + "@lunacal.github.io";
    const std::string Shown = FScale.FormatInstant(Eclipse.Greatest);
    const std::string Summary = Name + " " + FScale.FormatTimeOfDay(Eclipse.Greatest);
    // The magnitude with the decimal comma of Russian text.
    std::string Magnitude = Fixed(Eclipse.Magnitude, 4);
    std::replace(Magnitude.begin(), Magnitude.end(), '.', ',');
    const bool Lunar = Eclipse.Kind == eclipses::TEclipseKind::Lunar;
    // A lunar eclipse's magnitude is the umbra's (теневая фаза), negative for a penumbral
    // eclipse.
    std::string Description = Name + ": " + Shown + " (" + FScale.Name() + "), " + UtcSecondText(Eclipse.Greatest) +
                              ", " + std::string(TypeWord(Eclipse.Type)) +
                              (Lunar ? ", теневая фаза " : ", фаза ") + Magnitude;
    if (Lunar) {
        const std::pair<const char*, const std::optional<rtl::TDateTime>*> Contacts[] = {
            {"P1", &Eclipse.P1}, {"U1", &Eclipse.U1}, {"U2", &Eclipse.U2},
            {"U3", &Eclipse.U3}, {"U4", &Eclipse.U4}, {"P4", &Eclipse.P4}};
        for (const auto& [Contact, Instant] : Contacts)
            if (*Instant)
                Description += std::string(Contact == std::string_view("P1") ? "; контакты " : ", ") + Contact + " " +
                               FScale.FormatInstant(**Instant);
    }
    // How it is seen from the place, on a line of its own.
    if (FPlace) {
        const horizon::TObserver Observer{FPlace->Latitude, FPlace->Longitude, FPlace->Height};
        Description += '\n';
        Description += day_details::EclipseLine(day_sky::SeeEclipse(Eclipse, Observer), *FPlace, FScale.Zone());
    }
    // A lunar eclipse from its first contact to its last, whatever the mode.
    const TWhen At = Lunar ? When(FScale, true, Eclipse.P1.value_or(Eclipse.Greatest), Eclipse.P4)
                           : When(FScale, FTimed, Eclipse.Greatest, std::nullopt);
    if (At.Start.empty())
        throw std::runtime_error("an event outside the years 0001..9999: " + Shown);
    return Component(Uid, At.Start, At.End, Summary, Description, "Затмения");
}

std::string TIcsCalendar::SignIngress(const zodiac::TSignIngress& Ingress) const
{
    const std::string Title = SignTitle(Ingress.Sign);
    // The TT instant to the minute (rounded down), the same in every export.
    const std::int64_t Minutes = static_cast<std::int64_t>(std::floor(static_cast<long double>(Ingress.Instant) * 1440));
    const TUtcSecond At = UtcSecond(Minutes * 60);
    char Stamp[32];
    std::snprintf(Stamp, sizeof Stamp, "%04u%02u%02uT%02d%02d", unsigned{At.Date.Year}, unsigned{At.Date.Month},
                  unsigned{At.Date.Day}, At.Hour, At.Minute);
    const std::string Uid =
        "sign-ingress-" + std::string(zodiac::SignKey(Ingress.Sign)) + "-" + Stamp + "@lunacal.github.io";
    const std::string Shown = FScale.FormatInstant(Ingress.Instant);
    const std::string Summary = Title + " " + FScale.FormatTimeOfDay(Ingress.Instant);
    const std::string Description =
        Title + ": " + Shown + " (" + FScale.Name() + "), " + UtcSecondText(Ingress.Instant);
    const TWhen When_ = When(FScale, FTimed, Ingress.Instant, std::nullopt);
    if (When_.Start.empty())
        throw std::runtime_error("an event outside the years 0001..9999: " + Shown);
    return Component(Uid, When_.Start, When_.End, Summary, Description, "Знаки Зодиака");
}

}  // namespace cli
