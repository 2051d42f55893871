#include "civil/iana_zone.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include <date/tz.h>

// date/ptz.h, the POSIX rules of TZ, names hh_mm_ss unqualified where C++20's
// std::chrono::hh_mm_ss is also in sight (an ambiguity of the header under C++20, not
// of its meaning): the name is given to it as an alias of date's own.
namespace date {
template <class Duration>
using hh_mm_ss_ptz = hh_mm_ss<Duration>;
}
namespace Posix {
using date::hh_mm_ss_ptz;
}
#define hh_mm_ss hh_mm_ss_ptz
#include <date/ptz.h>
#undef hh_mm_ss

#include "rtl/quote.h"

namespace civil {

namespace {

// TDateTime 25569 is 1970-01-01 00:00, the epoch of the system clock.
constexpr double UnixEpoch = 25569.0;

// The second of a UT instant. A TDateTime holds an instant to about a microsecond, and
// one computed as a whole second less an offset (the UT of a local midnight) may come
// out a hair below it: the instant is taken to the millisecond first, then to the
// second it falls in, so that such an instant meets the offset that begins there.
date::sys_seconds ToSystemSeconds(rtl::TDateTime Universal)
{
    if (!std::isfinite(Universal) || std::fabs(Universal) > 1e8)
        throw std::invalid_argument("not an instant of the calendar");
    const std::int64_t Milliseconds = std::llround((Universal - UnixEpoch) * 86400000.0);
    const std::int64_t Seconds = Milliseconds / 1000 - (Milliseconds % 1000 < 0 ? 1 : 0);
    return date::sys_seconds(std::chrono::seconds(Seconds));
}

// The folder of the database's files, as the C library looks for them.
std::string ZoneFolder()
{
    const char* Folder = std::getenv("TZDIR");
    return Folder != nullptr && Folder[0] == '/' ? Folder : "/usr/share/zoneinfo";
}

std::string RealPath(const std::string& Path)
{
    char* Resolved = realpath(Path.c_str(), nullptr);
    if (Resolved == nullptr)
        return {};
    std::string Result(Resolved);
    std::free(Resolved);
    return Result;
}

constexpr const char* TzForms =
    " (an IANA name such as Europe/Moscow, :Name, a file of the time zone database, or a POSIX rule "
    "such as EST5EDT,M3.2.0,M11.1.0)";

[[noreturn]] void UnknownTz(std::string_view Value, std::string_view Why = {})
{
    throw std::invalid_argument("unknown time zone in TZ=" + rtl::QuoteArgument(Value) +
                                (Why.empty() ? std::string() : ": " + std::string(Why)) + TzForms);
}

}  // namespace

TIanaZone::TIanaZone(const date::time_zone* Zone) : FZone(Zone) {}

TIanaZone::TIanaZone(std::unique_ptr<const Posix::time_zone> Rule, std::string Text)
    : FRule(std::move(Rule)), FRuleText(std::move(Text))
{
}

TIanaZone::~TIanaZone() = default;

std::unique_ptr<TIanaZone> TIanaZone::Named(std::string_view Name)
{
    try {
        return std::unique_ptr<TIanaZone>(new TIanaZone(date::locate_zone(Name)));
    } catch (const std::runtime_error&) {
        throw std::invalid_argument("unknown time zone");
    }
}

std::unique_ptr<TIanaZone> TIanaZone::FromTz(std::string_view Value)
{
    const bool Colon = !Value.empty() && Value.front() == ':';
    const std::string_view Name = Colon ? Value.substr(1) : Value;
    // An empty TZ is UTC to the C library; so is a colon alone.
    if (Name.empty()) {
        try {
            return Named("UTC");
        } catch (const std::invalid_argument&) {
            return std::unique_ptr<TIanaZone>(new TIanaZone(std::make_unique<const Posix::time_zone>("UTC0"), "UTC"));
        }
    }
    if (Name.front() == '/') {
        // A file: of the database, or the system's own /etc/localtime.
        const std::string Path = RealPath(std::string(Name));
        if (Path.empty())
            UnknownTz(Value, "no such file");
        const std::string Folder = RealPath(ZoneFolder()) + "/";
        try {
            if (Path.compare(0, Folder.size(), Folder) == 0) {
                std::string Inside = Path.substr(Folder.size());
                // The database's copies: posix/ (the same zones) and right/ (the same
                // with leap seconds counted, which civil time here does not).
                for (const char* Copy : {"posix/", "right/"})
                    if (Inside.rfind(Copy, 0) == 0)
                        Inside.erase(0, std::char_traits<char>::length(Copy));
                return Named(Inside);
            }
            if (Path == RealPath("/etc/localtime"))
                return std::unique_ptr<TIanaZone>(new TIanaZone(date::current_zone()));
        } catch (const std::exception&) {
        }
        UnknownTz(Value, "not a zone of the time zone database");
    }
    try {
        return Named(Name);
    } catch (const std::invalid_argument&) {
    }
    if (Colon)
        UnknownTz(Value);
    std::unique_ptr<const Posix::time_zone> Rule;
    try {
        Rule = std::make_unique<const Posix::time_zone>(Name);
    } catch (const std::exception&) {
        UnknownTz(Value);
    }
    // The offsets of a rule are the same every year: those of a whole year are all of
    // them. Beyond a day from UT a civil date is no longer one turn of the clock from
    // the UT date, which the conversions of timescale take for granted.
    const date::sys_days Year2000{date::year{2000} / 1 / 1};
    for (int Day = 0; Day < 366; ++Day) {
        const auto Offset = Rule->get_info(date::sys_seconds(Year2000 + date::days{Day})).offset;
        if (Offset > std::chrono::hours{24} || Offset < -std::chrono::hours{24})
            UnknownTz(Value, "an offset of more than a day from UT");
    }
    return std::unique_ptr<TIanaZone>(new TIanaZone(std::move(Rule), std::string(Name)));
}

TIanaZone::TSystemZone TIanaZone::FindSystem()
{
    TSystemZone Result;
    if (const char* Tz = std::getenv("TZ")) {
        try {
            Result.Zone = FromTz(Tz);
            return Result;
        } catch (const std::invalid_argument& Error) {
            Result.Problem = Error.what();
            Result.Zone = FromTz("");  // UTC
            return Result;
        }
    }
    try {
        Result.Zone = std::unique_ptr<TIanaZone>(new TIanaZone(date::current_zone()));
    } catch (const std::exception&) {
        Result.Zone = FromTz("");  // UTC where the system names no zone
    }
    return Result;
}

std::unique_ptr<TIanaZone> TIanaZone::System()
{
    return FindSystem().Zone;
}

std::int32_t TIanaZone::OffsetSeconds(rtl::TDateTime Universal) const
{
    const date::sys_seconds At = ToSystemSeconds(Universal);
    return static_cast<std::int32_t>(FZone ? FZone->get_info(At).offset.count() : FRule->get_info(At).offset.count());
}

std::string TIanaZone::Abbreviation(rtl::TDateTime Universal) const
{
    const date::sys_seconds At = ToSystemSeconds(Universal);
    return FZone ? FZone->get_info(At).abbrev : FRule->get_info(At).abbrev;
}

std::string TIanaZone::Name() const
{
    return FZone ? std::string(FZone->name()) : FRuleText;
}

}  // namespace civil
