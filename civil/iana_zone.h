// civil: the time zones of daily life, from the IANA time zone database the system
// keeps (/usr/share/zoneinfo), through Howard Hinnant's date/tz library.
//
// The astronomical library reckons in TT and UT and takes a zone's offsets through
// timescale::TZoneOffsets; this is that interface over the system's database, for the
// Linux command line and window. The Windows program answers it from the Windows API.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "astro/timescale.h"

namespace date {
class time_zone;
}

namespace civil {

class TIanaZone final : public timescale::TZoneOffsets {
public:
    // The zone of an IANA name ("Europe/Moscow", "UTC"); throws std::invalid_argument
    // for a name the database does not have.
    static std::unique_ptr<TIanaZone> Named(std::string_view Name);
    // The system's zone (TZ, else /etc/localtime); UTC where the system names none.
    static std::unique_ptr<TIanaZone> System();

    // Seconds east of Greenwich at a UT instant (a TDateTime of UT).
    std::int32_t OffsetSeconds(rtl::TDateTime Universal) const override;
    // The zone's abbreviation at a UT instant ("MSK", "CET"), as the database spells it.
    std::string Abbreviation(rtl::TDateTime Universal) const;
    std::string Name() const;

private:
    explicit TIanaZone(const date::time_zone* Zone) : FZone(Zone) {}
    const date::time_zone* FZone;
};

}  // namespace civil
