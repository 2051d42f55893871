/*
 * Maps the Moon's age to one of PictureCount pictures, and lists each day of a month with its noon
 * age and picture, applying the new-moon rule day by day.
 */
#include "astro/phases.h"

#include <cstdint>

namespace phases {

LUNACAL_VARIANT_BEGIN

int PhaseIndex(Extended Age)
{
    // Truncation toward zero, as the run-time's Trunc.
    std::int64_t k = static_cast<std::int64_t>(Age * K);
    // Because truncation goes toward zero, ages from 0 down to about -1.05 give 0. An age of -2
    // gives -1.896, which truncates to -1 and is shown as 27.
    if (k < 0)
        k += PictureCount;
    if (k > PictureCount - 1)
        k -= PictureCount;
    return static_cast<int>(k);
}

std::vector<TDayPicture> MonthPictures(std::uint16_t Year, std::uint16_t Month)
{
    const TDateTime First = rtl::EncodeDate(Year, Month, 1);
    // December is set to 31 days because a month 13 cannot be encoded.
    const int Days = Month == 12 ? 31 : static_cast<int>(rtl::EncodeDate(Year, static_cast<std::uint16_t>(Month + 1), 1) - First);
    std::vector<TDayPicture> Pictures;
    Pictures.reserve(static_cast<std::size_t>(Days));
    int Previous = -1;
    for (int d = 1; d <= Days; ++d) {
        const auto Day = static_cast<std::uint16_t>(d);
        const TDateTime Noon = rtl::EncodeDate(Year, Month, Day) + 0.5;
        const Extended Age = moon::MoonAge(Noon);
        int k = PhaseIndex(Age);
        // Previous holds the index actually shown the day before. It starts at -1, so day 1 is
        // never changed.
        if (k == 0 && Previous == 0)
            k = 1;
        Pictures.push_back({Day, Noon, Age, k});
        Previous = k;
    }
    return Pictures;
}

LUNACAL_VARIANT_END

}  // namespace phases
