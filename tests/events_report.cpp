// events_report: the long checks of the Moon's events, too long for the test suite.
//
//   events_report accuracy   every principal phase 1900-2100 against the Swiss
//                            Ephemeris's own roots: median, 95th percentile, largest
//   events_report sweep      every principal phase 0001-9999: the four kinds in turn,
//                            each interval 5.5 to 9 days, none missing, none doubled
//
// Exit code 0 when the figures are within their bounds (60 s; 5.5..9 days), 1 if not.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "astro/events.h"
#include "astro/moon.h"
#include "tests/swe_reference.h"

namespace {

int Accuracy()
{
    using namespace swe_reference;
    swe_set_ephe_path(EphemerisPath);
    std::vector<double> Errors;
    const std::vector<events::TMoonEvent> Phases =
        events::PrincipalPhases(rtl::EncodeDate(1900, 1, 1), rtl::EncodeDate(2101, 1, 1));
    for (const events::TMoonEvent& Phase : Phases) {
        const double Ours = static_cast<double>(moon::DateTimeToJulianDay(Phase.Instant));
        Errors.push_back(std::fabs(Ours - SwePhase(Ours, 90.0 * static_cast<int>(Phase.Kind))) * 86400.0);
    }
    swe_close();
    std::sort(Errors.begin(), Errors.end());
    const auto At = [&](double q) { return Errors[static_cast<std::size_t>(q * (Errors.size() - 1))]; };
    std::printf("principal phases 1900-2100: %zu, against the Swiss Ephemeris (DE431): median %.1f s, "
                "95th percentile %.1f s, largest %.1f s\n",
                Errors.size(), At(0.5), At(0.95), Errors.back());
    return Errors.back() <= 60.0 ? 0 : 1;
}

int Sweep()
{
    double Shortest = 1e9, Longest = 0;
    std::size_t Count = 0, Faults = 0;
    const events::TMoonEvent* Previous = nullptr;
    events::TMoonEvent Last{};
    // A century a step; the joins are part of the check.
    for (int Year = 1; Year <= 9999; Year += 100) {
        const rtl::TDateTime From = rtl::EncodeDate(static_cast<std::uint16_t>(Year), 1, 1);
        const rtl::TDateTime To = Year + 100 > 9999 ? rtl::EncodeDate(9999, 12, 31) + 1.0
                                                     : rtl::EncodeDate(static_cast<std::uint16_t>(Year + 100), 1, 1);
        for (const events::TMoonEvent& Phase : events::PrincipalPhases(From, To)) {
            if (Previous != nullptr) {
                const double Gap = Phase.Instant - Last.Instant;
                Shortest = std::min(Shortest, Gap);
                Longest = std::max(Longest, Gap);
                if (Gap < 5.5 || Gap > 9.0 || static_cast<int>(Phase.Kind) != (static_cast<int>(Last.Kind) + 1) % 4) {
                    ++Faults;
                    std::printf("fault at TDateTime %.6f: %.3f days after the phase before\n", Phase.Instant, Gap);
                }
            }
            Last = Phase;
            Previous = &Last;
            ++Count;
        }
        std::fprintf(stderr, "\r%04d", Year);
    }
    std::fprintf(stderr, "\n");
    std::printf("principal phases 0001-9999: %zu, intervals %.3f to %.3f days, %zu faults\n", Count, Shortest, Longest,
                Faults);
    return Faults == 0 && Shortest >= 5.5 && Longest <= 9.0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "accuracy") == 0)
        return Accuracy();
    if (argc == 2 && std::strcmp(argv[1], "sweep") == 0)
        return Sweep();
    std::fprintf(stderr, "usage: events_report accuracy|sweep\n");
    return 2;
}
