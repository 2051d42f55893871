#include "civil/iana_zone.h"

#include <chrono>
#include <cmath>
#include <stdexcept>

#include <date/tz.h>

namespace civil {

namespace {

// TDateTime 25569 is 1970-01-01 00:00, the epoch of the system clock.
constexpr double UnixEpoch = 25569.0;

date::sys_seconds ToSystemSeconds(rtl::TDateTime Universal)
{
    if (!std::isfinite(Universal))
        throw std::invalid_argument("not a finite instant");
    return date::sys_seconds(std::chrono::seconds(static_cast<std::int64_t>(std::floor((Universal - UnixEpoch) * 86400.0))));
}

}  // namespace

std::unique_ptr<TIanaZone> TIanaZone::Named(std::string_view Name)
{
    try {
        return std::unique_ptr<TIanaZone>(new TIanaZone(date::locate_zone(Name)));
    } catch (const std::runtime_error&) {
        throw std::invalid_argument("unknown time zone");
    }
}

std::unique_ptr<TIanaZone> TIanaZone::System()
{
    try {
        return std::unique_ptr<TIanaZone>(new TIanaZone(date::current_zone()));
    } catch (const std::runtime_error&) {
        return Named("UTC");
    }
}

std::int32_t TIanaZone::OffsetSeconds(rtl::TDateTime Universal) const
{
    return static_cast<std::int32_t>(FZone->get_info(ToSystemSeconds(Universal)).offset.count());
}

std::string TIanaZone::Abbreviation(rtl::TDateTime Universal) const
{
    return FZone->get_info(ToSystemSeconds(Universal)).abbrev;
}

std::string TIanaZone::Name() const
{
    return std::string(FZone->name());
}

}  // namespace civil
