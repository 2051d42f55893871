// civil: the system's time zone through the Windows API, the Win32 program's
// counterpart of civil/iana_zone.h.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <string>

#include "astro/timescale.h"

namespace civil {

// The offset of local time from UT at a UT instant, with the zone's rules for that
// year (GetDynamicTimeZoneInformation, GetTimeZoneInformationForYear,
// SystemTimeToTzSpecificLocalTime). Years outside the API's 1601..30827 take the
// zone's standard offset; a system that names no zone is UT.
class TWindowsZone final : public timescale::TZoneOffsets {
public:
    TWindowsZone();
    std::int32_t OffsetSeconds(rtl::TDateTime Universal) const override;
    // Windows' name of the zone, the registry key's ("Russian Standard Time"), ASCII;
    // empty where the system names none.
    std::string KeyName() const;

private:
    DYNAMIC_TIME_ZONE_INFORMATION FZone{};
    bool FKnown = false;
};

}  // namespace civil
