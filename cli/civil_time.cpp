#include "cli/civil_time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "astro/events.h"
#include "cli/quote.h"
#ifdef LUNACAL_TZ
#include "civil/iana_zone.h"
#endif

namespace cli {

namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

std::string DateText(const CalendarDate& Date)
{
    char Text[32];
    std::snprintf(Text, sizeof Text, "%04u-%02u-%02u", unsigned{Date.Year}, unsigned{Date.Month}, unsigned{Date.Day});
    return Text;
}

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

}  // namespace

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
    try {
        std::shared_ptr<civil::TIanaZone> Zone = Name ? civil::TIanaZone::Named(*Name) : civil::TIanaZone::System();
        Scale.FName = Zone->Name();
        Scale.FZone = std::move(Zone);
    } catch (const std::invalid_argument&) {
        throw UsageError("unknown time zone " + QuoteArgument(Name.value_or("")) +
                         " (an IANA name such as Europe/Moscow, or UTC, or TT)");
    }
#else
    if (Name)
        throw UsageError("unknown time zone " + QuoteArgument(*Name) + ": this build knows UTC and TT only");
    Scale.FKind = Kind::Universal;
    Scale.FName = "UTC";
    Scale.FZone = std::make_shared<timescale::TUniversalZone>();
#endif
    return Scale;
}

timescale::TDaySpan TTimeScale::DaySpan(const CalendarDate& Date) const
{
    timescale::TDaySpan Span{};
    if (FKind == Kind::Dynamical) {
        const rtl::TDateTime Midnight = rtl::EncodeDate(Date.Year, Date.Month, Date.Day);
        Span = {Midnight, Midnight + 1.0};
    } else {
        Span = timescale::CivilDaySpan(Date.Year, Date.Month, Date.Day, *FZone);
    }
    Span.Begin = std::clamp(Span.Begin, events::FirstInstant, events::LastInstant);
    Span.End = std::clamp(Span.End, events::FirstInstant, events::LastInstant);
    return Span;
}

TTimeScale::TLocal TTimeScale::Local(rtl::TDateTime Dynamical) const
{
    const rtl::TDateTime Universal = timescale::DynamicalToUniversal(Dynamical);
    const std::int32_t Offset = FZone->OffsetSeconds(Universal);
    const long double LocalDays = static_cast<long double>(Universal) + Offset / 86400.0L;
    return {std::llround(LocalDays * 1440.0L), Offset};
}

std::string TTimeScale::FormatInstant(rtl::TDateTime Dynamical) const
{
    if (FKind == Kind::Dynamical) {
        const std::int64_t Tenths = std::llround(static_cast<long double>(Dynamical) * 864000.0L);
        return DateText(DateOfDay(FloorDiv(Tenths, 864000))) + "T" + FormatTimeOfDay(Dynamical) + " TT";
    }
    const TLocal t = Local(Dynamical);
    return DateText(DateOfDay(FloorDiv(t.Minutes, 1440))) + "T" + FormatTimeOfDay(Dynamical) +
           (FKind == Kind::Universal ? std::string("Z") : OffsetText(t.Offset));
}

std::string TTimeScale::FormatTimeOfDay(rtl::TDateTime Dynamical) const
{
    char Text[32];
    if (FKind == Kind::Dynamical) {
        const std::int64_t Tenths = std::llround(static_cast<long double>(Dynamical) * 864000.0L);
        const std::int64_t OfDay = Tenths - FloorDiv(Tenths, 864000) * 864000;
        std::snprintf(Text, sizeof Text, "%02d:%02d:%02d.%d", static_cast<int>(OfDay / 36000),
                      static_cast<int>(OfDay / 600 % 60), static_cast<int>(OfDay / 10 % 60), static_cast<int>(OfDay % 10));
        return Text;
    }
    const std::int64_t Minutes = Local(Dynamical).Minutes;
    const std::int64_t OfDay = Minutes - FloorDiv(Minutes, 1440) * 1440;
    std::snprintf(Text, sizeof Text, "%02d:%02d", static_cast<int>(OfDay / 60), static_cast<int>(OfDay % 60));
    return Text;
}

CalendarDate TTimeScale::LocalDate(rtl::TDateTime Dynamical) const
{
    if (FKind == Kind::Dynamical)
        return DateOfDay(static_cast<std::int64_t>(std::floor(Dynamical)));
    const rtl::TDateTime Universal = timescale::DynamicalToUniversal(Dynamical);
    return DateOfDay(static_cast<std::int64_t>(std::floor(timescale::UniversalToCivil(Universal, *FZone))));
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
        return {{y, 1, 1}, {y, 12, 31}};
    }
    if (Text.size() == 7) {
        const YearMonth Month = ParseYearMonth(Text, What);
        const auto Days = static_cast<std::uint16_t>(rtl::DaysInMonth(Month.Year, Month.Month));
        return {{Month.Year, Month.Month, 1}, {Month.Year, Month.Month, Days}};
    }
    if (Text.size() != 10)
        throw UsageError("bad " + std::string(What) + " " + QuoteArgument(Text) +
                         ": expected YYYY, YYYY-MM or YYYY-MM-DD (years 0001..9999)");
    const CalendarDate Day = ParseDate(Text, What);
    return {Day, Day};
}

}  // namespace cli
