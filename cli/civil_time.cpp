#include "cli/civil_time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "astro/events.h"
#include "cli/quote.h"
#ifdef LUNACAL_PLACES
#include "cli/place_command.h"
#endif
#ifdef LUNACAL_TZ
#include "civil/iana_zone.h"
#endif

namespace cli {

namespace {

std::string OffsetText(std::int32_t Offset)
{
    const char Sign = Offset < 0 ? '-' : '+';
    const std::int32_t a = Offset < 0 ? -Offset : Offset;
    char Text[16];
    if (a % 60 == 0)
        std::snprintf(Text, sizeof Text, "%c%02d:%02d", Sign, a / 3600, a / 60 % 60);
    else  // a local mean time of the database's early years
        std::snprintf(Text, sizeof Text, "%c%02d:%02d:%02d", Sign, a / 3600, a / 60 % 60, a % 60);
    return Text;
}

#ifdef LUNACAL_TZ
// The zone of --tz NAME that is no zone's name: a place's (Москва: Europe/Moscow), found
// as --place finds it; else a UsageError.
std::shared_ptr<civil::TIanaZone> ZoneOfPlace(const std::string& Name, bool AllowDynamical)
{
    const std::string Unknown = "unknown time zone " + QuoteArgument(Name) +
                                (AllowDynamical ? " (an IANA name such as Europe/Moscow, UTC, TT" : " (an IANA name such as Europe/Moscow, UTC");
#ifdef LUNACAL_PLACES
    if (Name.find('/') == std::string::npos && !places::LooksLikeCoordinates(Name)) {
        places::TPlace Place;
        try {
            Place = places::PlaceFromArgument(Name);
        } catch (const places::TPlaceError& Error) {
            throw UsageError(Unknown + ", or a place's name): " + Error.what());
        }
        SayNearMatch("--tz", Name, Place);
        if (!Place.Zone.empty())
            return civil::TIanaZone::Named(Place.Zone);
    }
    throw UsageError(Unknown + ", or a place's name)");
#else
    throw UsageError(Unknown + ")");
#endif
}
#endif

}  // namespace

std::string DateText(const CalendarDate& Date)
{
    char Text[32];
    std::snprintf(Text, sizeof Text, "%04u-%02u-%02u", unsigned{Date.Year}, unsigned{Date.Month}, unsigned{Date.Day});
    return Text;
}

CalendarDate DateOfDay(std::int64_t Day)
{
    const rtl::TCivilDate Date = rtl::CivilDate(Day + rtl::detail::DateDelta);
    return {static_cast<std::uint16_t>(Date.Year), static_cast<std::uint16_t>(Date.Month),
            static_cast<std::uint16_t>(Date.Day)};
}

rtl::TDateTime NowUniversal()
{
    const auto Since1970 = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch());
    return 25569.0 + Since1970.count() / 86400.0;
}

rtl::TDateTime InstantUniversal(const std::optional<std::string>& Argument, const TTimeScale& Scale)
{
    if (!Argument || *Argument == "now")
        return NowUniversal();
    std::string_view Text = *Argument;
    const std::optional<int> Offset = SplitOffset(Text);
    const rtl::TDateTime Given = ParseInstant(Text, "instant", *Argument);
    if (Offset)
        return Given - *Offset / 86400.0;
    return Scale.LocalToUniversal(Given, *Argument);
}

TTimeScale TTimeScale::FromOption(const std::optional<std::string>& Name, bool AllowDynamical)
{
    TTimeScale Scale;
    if (Name && *Name == "TT") {
        if (!AllowDynamical)
            throw UsageError("--tz TT is not a civil time zone here: give UTC or a zone");
        Scale.FKind = Kind::Dynamical;
        Scale.FName = "TT";
        return Scale;
    }
    if (Name && (*Name == "UTC" || *Name == "UT" || *Name == "Z")) {
        Scale.FKind = Kind::Universal;
        Scale.FName = "UTC";
        Scale.FZone = std::make_shared<timescale::TUniversalZone>();
        return Scale;
    }
    Scale.FKind = Kind::Zone;
#ifdef LUNACAL_TZ
    std::shared_ptr<civil::TIanaZone> Zone;
    if (Name) {
        try {
            Zone = civil::TIanaZone::Named(*Name);
        } catch (const std::invalid_argument&) {
            Zone = ZoneOfPlace(*Name, AllowDynamical);
        }
    } else {
        civil::TIanaZone::TSystemZone System = civil::TIanaZone::FindSystem();
        if (!System.Problem.empty())
            throw UsageError(System.Problem + "; or give --tz");
        Zone = std::move(System.Zone);
    }
    Scale.FName = Zone->Name();
    Scale.FZone = std::move(Zone);
#else
    if (Name)
        throw UsageError("unknown time zone " + QuoteArgument(*Name) +
                         (AllowDynamical ? ": this build knows UTC and TT only" : ": this build knows UTC only"));
    Scale.FKind = Kind::Universal;
    Scale.FName = "UTC";
    Scale.FZone = std::make_shared<timescale::TUniversalZone>();
#endif
    return Scale;
}

const timescale::TZoneOffsets& TTimeScale::Zone() const
{
    if (!FZone)
        throw std::logic_error("TT has no civil days");
    return *FZone;
}

TField InstantField(const TTimeScale& Scale, TFormat Format, const std::optional<rtl::TDateTime>& Dynamical)
{
    if (!Dynamical)
        return NullField(Format);
    return {Format == TFormat::Tsv ? Scale.FormatInstant(*Dynamical) : Scale.FormatInstantSeconds(*Dynamical), true};
}

timescale::TDaySpan TTimeScale::Span(const CalendarDate& Date) const
{
    if (FKind == Kind::Dynamical) {
        const rtl::TDateTime Midnight = rtl::EncodeDate(Date.Year, Date.Month, Date.Day);
        return {Midnight, Midnight + 1.0};
    }
    return timescale::CivilDaySpan(Date.Year, Date.Month, Date.Day, *FZone);
}

namespace {

void ExpectWithinEvents(const timescale::TDaySpan& Span, const CalendarDate& Date, const std::string& Zone)
{
    if (!(Span.Begin >= events::FirstInstant && Span.End <= events::LastInstant))
        throw UsageError(DateText(Date) + " in " + Zone +
                         " lies outside the span of the events (the years 0001..9999 in a zone within a day of UT)");
}

}  // namespace

timescale::TDaySpan TTimeScale::DaySpan(const CalendarDate& Date) const
{
    const timescale::TDaySpan Day = Span(Date);
    ExpectWithinEvents(Day, Date, FName);
    // A day the zone skipped (a move across the date line) has no instant: its midnight
    // is the next day's.
    if (!(Day.Begin < Day.End)) {
        const rtl::TDateTime Midnight = rtl::EncodeDate(Date.Year, Date.Month, Date.Day);
        const auto Day1 = static_cast<std::int64_t>(Midnight);
        throw UsageError("no such day " + DateText(Date) + " in " + FName + ": the zone skipped it, from " +
                         DateText(DateOfDay(Day1 - 1)) + " to " + DateText(DateOfDay(Day1 + 1)));
    }
    return Day;
}

timescale::TDaySpan TTimeScale::PeriodSpan(const TPeriod& From, const TPeriod& To) const
{
    if (From.OneDay)
        DaySpan(From.First);
    if (To.OneDay)
        DaySpan(To.Last);
    const timescale::TDaySpan First = Span(From.First), Last = Span(To.Last);
    ExpectWithinEvents(First, From.First, FName);
    ExpectWithinEvents(Last, To.Last, FName);
    return {First.Begin, Last.End};
}

TTimeScale::TShownTime TTimeScale::Shown(rtl::TDateTime Dynamical) const
{
    if (FKind == Kind::Dynamical) {
        const timescale::TDayStep t = timescale::RoundWithinDay(Dynamical, 864000);
        const auto OfDay = static_cast<int>(t.Step);
        return {DateOfDay(t.Day), OfDay / 36000, OfDay / 600 % 60, OfDay / 10 % 60, OfDay % 10, 0};
    }
    const rtl::TDateTime Universal = timescale::DynamicalToUniversal(Dynamical);
    const std::int32_t Offset = FZone->OffsetSeconds(Universal);
    const timescale::TDayStep t =
        timescale::RoundWithinDay(static_cast<long double>(Universal) + Offset / 86400.0L, 1440);
    const auto OfDay = static_cast<int>(t.Step);
    return {DateOfDay(t.Day), OfDay / 60, OfDay % 60, 0, 0, Offset};
}

std::string TTimeScale::FormatInstant(rtl::TDateTime Dynamical) const
{
    const TShownTime t = Shown(Dynamical);
    if (FKind == Kind::Dynamical)
        return DateText(t.Date) + "T" + FormatTimeOfDay(Dynamical) + " TT";
    return DateText(t.Date) + "T" + FormatTimeOfDay(Dynamical) +
           (FKind == Kind::Universal ? std::string("Z") : OffsetText(t.Offset));
}

std::string TTimeScale::FormatInstantSeconds(rtl::TDateTime Dynamical) const
{
    if (FKind == Kind::Dynamical)
        return FormatInstant(Dynamical);
    const rtl::TDateTime Universal = timescale::DynamicalToUniversal(Dynamical);
    const std::int32_t Offset = FZone->OffsetSeconds(Universal);
    const timescale::TDayStep t =
        timescale::RoundWithinDay(static_cast<long double>(Universal) + Offset / 86400.0L, 86400);
    const auto OfDay = static_cast<int>(t.Step);
    char Time[32];
    std::snprintf(Time, sizeof Time, "T%02d:%02d:%02d", OfDay / 3600, OfDay / 60 % 60, OfDay % 60);
    return DateText(DateOfDay(t.Day)) + Time + (FKind == Kind::Universal ? std::string("Z") : OffsetText(Offset));
}

std::string TTimeScale::FormatTimeOfDay(rtl::TDateTime Dynamical) const
{
    const TShownTime t = Shown(Dynamical);
    char Text[32];
    if (FKind == Kind::Dynamical)
        std::snprintf(Text, sizeof Text, "%02d:%02d:%02d.%d", t.Hour, t.Minute, t.Second, t.Tenth);
    else
        std::snprintf(Text, sizeof Text, "%02d:%02d", t.Hour, t.Minute);
    return Text;
}

CalendarDate TTimeScale::LocalDate(rtl::TDateTime Dynamical) const
{
    return Shown(Dynamical).Date;
}

rtl::TDateTime TTimeScale::LocalToUniversal(rtl::TDateTime Local, std::string_view Argument) const
{
    const timescale::TZoneOffsets& Civil = Zone();
    const rtl::TDateTime Universal = timescale::CivilToUniversal(Local, Civil);
    // A local time the zone showed reads back as itself (to well under a second).
    if (std::fabs(timescale::UniversalToCivil(Universal, Civil) - Local) < 0.1 / 86400)
        return Universal;
    // Skipped: the change from the offset in force a day before to the one a day after
    // lies between, found to a hundredth of a second (the offsets change at whole
    // seconds); the clocks went from Change + Before straight to Change + After.
    const std::int32_t Before = Civil.OffsetSeconds(Local - 1.0), After = Civil.OffsetSeconds(Local + 1.0);
    rtl::TDateTime Low = Local - 1.0, High = Local + 1.0;
    while (High - Low > 0.01 / 86400) {
        const rtl::TDateTime Middle = Low + (High - Low) / 2;
        (Civil.OffsetSeconds(Middle) == Before ? Low : High) = Middle;
    }
    const rtl::TDateTime Change = std::round(High * 86400) / 86400;
    const auto Text = [](rtl::TDateTime Time) {
        const timescale::TDayStep t = timescale::RoundWithinDay(Time, 1440);
        char Clock[16];
        std::snprintf(Clock, sizeof Clock, "T%02d:%02d", static_cast<int>(t.Step / 60), static_cast<int>(t.Step % 60));
        return DateText(DateOfDay(t.Day)) + Clock;
    };
    throw UsageError("no such time " + QuoteArgument(Argument) + " in " + FName + ": the zone skipped " +
                     Text(Change + Before / 86400.0) + " up to " + Text(Change + After / 86400.0) + " (" +
                     OffsetText(Before) + " to " + OffsetText(After) + "); give an offset (Z, +03:00) for an instant");
}

TPeriod ParsePeriod(std::string_view Text, std::string_view What)
{
    if (Text.size() == 4) {
        int Year = 0;
        for (const char c : Text)
            Year = c >= '0' && c <= '9' ? Year * 10 + (c - '0') : -1;
        if (Year < 1)
            throw UsageError("bad " + std::string(What) + " " + QuoteArgument(Text) +
                             ": expected YYYY, YYYY-MM or YYYY-MM-DD (years 0001..9999)");
        const auto y = static_cast<std::uint16_t>(Year);
        return {{y, 1, 1}, {y, 12, 31}, false};
    }
    if (Text.size() == 7) {
        const YearMonth Month = ParseYearMonth(Text, What);
        const auto Days = static_cast<std::uint16_t>(rtl::DaysInMonth(Month.Year, Month.Month));
        return {{Month.Year, Month.Month, 1}, {Month.Year, Month.Month, Days}, false};
    }
    if (Text.size() != 10)
        throw UsageError("bad " + std::string(What) + " " + QuoteArgument(Text) +
                         ": expected YYYY, YYYY-MM or YYYY-MM-DD (years 0001..9999)");
    const CalendarDate Day = ParseDate(Text, What);
    return {Day, Day, true};
}

}  // namespace cli
