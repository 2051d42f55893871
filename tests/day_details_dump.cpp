// day_details_dump: the window's texts of a month in a named zone, as the Win32
// program must show them under Wine: the panel's two lines, then each day's tooltip.
//
// Usage: day_details_dump YYYY MM ZONE
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "app/day_details.h"
#include "civil/iana_zone.h"
#include "rtl/sysutils.h"

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: day_details_dump YYYY MM ZONE\n");
        return 2;
    }
    try {
        const auto Zone = civil::TIanaZone::Named(argv[3]);
        const auto Year = static_cast<std::uint16_t>(std::atoi(argv[1]));
        const auto Month = static_cast<std::uint16_t>(std::atoi(argv[2]));
        const day_details::TMonthDetails Details(Year, Month, *Zone);
        const auto Lines = Details.PhaseLines();
        std::printf("line1 %s\nline2 %s\n", Lines[0].c_str(), Lines[1].c_str());
        for (int Day = 1; Day <= rtl::DaysInMonth(Year, Month); ++Day) {
            std::string Text = Details.DayText(Day);
            for (char& c : Text)
                if (c == '\n')
                    c = '|';
            std::printf("day %d %s\n", Day, Text.c_str());
        }
    } catch (const std::exception& Error) {
        std::fprintf(stderr, "day_details_dump: %s\n", Error.what());
        return 1;
    }
    return 0;
}
