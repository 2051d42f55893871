#include "trig_switch.h"

#include "astro/phases.h"

#if !defined(LUNACAL_GLIBC_TRIG)
#error "trig_switch_glibc.cpp calls the glibc build: compile it with LUNACAL_GLIBC_TRIG"
#endif

std::vector<TDayResult> GlibcMonthPictures(std::uint16_t Year, std::uint16_t Month)
{
    std::vector<TDayResult> Days;
    for (const phases::TDayPicture& Day : phases::MonthPictures(Year, Month))
        Days.push_back({Day.Age, Day.Picture});
    return Days;
}
