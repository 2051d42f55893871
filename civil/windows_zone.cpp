#include "civil/windows_zone.h"

#include <algorithm>
#include <cmath>

#include "rtl/sysutils.h"

namespace civil {

namespace {

SYSTEMTIME ToSystemTime(rtl::TDateTime Instant)
{
    std::uint16_t Year, Month, Day;
    rtl::DecodeDate(Instant, Year, Month, Day);
    const double Fraction = Instant - std::floor(Instant);
    const long long Milliseconds = std::min(86399999LL, std::llround(Fraction * 86400000.0));
    SYSTEMTIME Time{};
    Time.wYear = Year;
    Time.wMonth = Month;
    Time.wDay = Day;
    Time.wHour = static_cast<WORD>(Milliseconds / 3600000);
    Time.wMinute = static_cast<WORD>(Milliseconds / 60000 % 60);
    Time.wSecond = static_cast<WORD>(Milliseconds / 1000 % 60);
    Time.wMilliseconds = static_cast<WORD>(Milliseconds % 1000);
    return Time;
}

long long Milliseconds(const SYSTEMTIME& Time)
{
    FILETIME File;
    SystemTimeToFileTime(&Time, &File);
    return static_cast<long long>((static_cast<unsigned long long>(File.dwHighDateTime) << 32 | File.dwLowDateTime) /
                                  10000);
}

}  // namespace

TWindowsZone::TWindowsZone()
{
    FKnown = GetDynamicTimeZoneInformation(&FZone) != TIME_ZONE_ID_INVALID;
}

std::int32_t TWindowsZone::OffsetSeconds(rtl::TDateTime Universal) const
{
    if (!FKnown)
        return 0;
    const SYSTEMTIME Utc = ToSystemTime(Universal);
    SYSTEMTIME Local;
    TIME_ZONE_INFORMATION Year{};
    if (Utc.wYear < 1601 || Utc.wYear > 30827 ||
        !GetTimeZoneInformationForYear(Utc.wYear, const_cast<DYNAMIC_TIME_ZONE_INFORMATION*>(&FZone), &Year) ||
        !SystemTimeToTzSpecificLocalTime(&Year, &Utc, &Local))
        return static_cast<std::int32_t>(-FZone.Bias * 60);  // Bias: minutes west of UT
    return static_cast<std::int32_t>((Milliseconds(Local) - Milliseconds(Utc)) / 1000);
}

std::string TWindowsZone::KeyName() const
{
    std::string Name;
    if (!FKnown)
        return Name;
    for (const wchar_t c : FZone.TimeZoneKeyName) {
        if (c == 0)
            break;
        if (c < 0x80)
            Name.push_back(static_cast<char>(c));
    }
    return Name;
}

}  // namespace civil
