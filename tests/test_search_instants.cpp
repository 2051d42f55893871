// Every kind of event the library searches for, on a sample of 1900-2100, against the
// instants the searches gave when each step of them evaluated the full theory
// (tests/search_instants.h): the search-grade positions may change how an instant is
// found, never where it is by more than half a second, nor which events there are.
//
// LUNACAL_RECORD_INSTANTS=FILE writes the table anew from the build at hand instead of
// comparing (the fixture was recorded so, before the searches moved onto the fitted
// positions).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "astro/eclipses.h"
#include "astro/events.h"
#include "astro/horizon.h"
#include "astro/sun_horizon.h"
#include "astro/zodiac.h"
#include "rtl/sysutils.h"

namespace {

using rtl::EncodeDate;
using rtl::TDateTime;

struct TInstant {
    const char* Kind;  // the search and the event, e.g. "phase new"
    double Instant;    // TDateTime, TT
};

}  // namespace

#include "tests/search_instants.h"

namespace {

// Moscow and a place of the far south, where the Moon rises and sets at other angles.
constexpr horizon::TObserver Places[] = {{55.7558L, 37.6173L, 150.0L}, {-45.87L, 170.5L, 10.0L}};

std::vector<TInstant> Sample()
{
    std::vector<TInstant> Found;
    const auto Add = [&Found](const char* Kind, TDateTime Instant) { Found.push_back({Kind, Instant}); };
    for (int Year = 1900; Year <= 2100; Year += 5) {
        const TDateTime Jan1 = EncodeDate(Year, 1, 1) + (Year % 7) * 3.0;  // a different day each sample
        for (const events::TMoonEvent& Event : events::MoonEvents(Jan1, Jan1 + 32))
            Add(events::EventKey(Event.Kind).data(), Event.Instant);
        for (const zodiac::TSignIngress& Ingress : zodiac::SignIngresses(Jan1, Jan1 + 14))
            Add("sign", Ingress.Instant);
        for (const zodiac::TConstellationEntry& Entry : zodiac::ConstellationEntries(Jan1, Jan1 + 14))
            Add("constellation", Entry.Instant);
        for (const horizon::TObserver& Place : Places) {
            for (const horizon::THorizonEvent& Event : horizon::HorizonEvents(Jan1, Jan1 + 3, Place))
                Add(horizon::HorizonEventKey(Event.Kind).data(), Event.Instant);
            for (const horizon::TLunarDay& Day : horizon::LunarDays(Jan1, Jan1 + 4, Place))
                Add("lunar-day", Day.Begin);
            for (const sun_horizon::TSunEvent& Event : sun_horizon::SunSky(Jan1, Jan1 + 2, Place).Events)
                Add(sun_horizon::SunEventKey(Event.Kind).data(), Event.Instant);
        }
    }
    for (int Year = 1900; Year <= 2100; Year += 10) {
        for (const eclipses::TEclipse& Eclipse : eclipses::Eclipses(EncodeDate(Year, 1, 1), EncodeDate(Year + 1, 1, 1))) {
            Add("eclipse", Eclipse.Greatest);
            for (const auto& Contact : {Eclipse.P1, Eclipse.U1, Eclipse.U2, Eclipse.U3, Eclipse.U4, Eclipse.P4})
                if (Contact)
                    Add("contact", *Contact);
            if (Eclipse.Kind != eclipses::TEclipseKind::Solar)
                continue;
            for (const horizon::TObserver& Place : Places) {
                const eclipses::TLocalSolarEclipse Local = eclipses::LocalCircumstances(Eclipse, Place);
                if (!Local.Eclipsed)
                    continue;
                Add("local-contact", Local.FirstContact);
                Add("local-maximum", Local.Maximum);
                Add("local-contact", Local.LastContact);
            }
        }
    }
    return Found;
}

TEST(SearchInstants, EveryKindWithinHalfASecondOfTheFullTheorysSearch)
{
    const std::vector<TInstant> Found = Sample();
    if (const char* Record = std::getenv("LUNACAL_RECORD_INSTANTS")) {
        std::FILE* File = std::fopen(Record, "w");
        ASSERT_NE(File, nullptr);
        std::fprintf(File, "// The instants of tests/test_search_instants.cpp's sample, TT, as TDateTime.\n");
        std::fprintf(File, "// Generated with LUNACAL_RECORD_INSTANTS; do not edit.\n#pragma once\n\n");
        std::fprintf(File, "namespace {\n\nconstexpr TInstant RecordedInstants[] = {\n");
        for (const TInstant& Instant : Found)
            std::fprintf(File, "    {\"%s\", %.17g},\n", Instant.Kind, Instant.Instant);
        std::fprintf(File, "};\n\n}  // namespace\n");
        ASSERT_EQ(std::fclose(File), 0);
        GTEST_SKIP() << "recorded " << Found.size() << " instants in " << Record;
    }
    constexpr double HalfSecond = 0.5 / 86400;
    // The apsides were found by a golden section to 1e-4 day, whose middle may stand
    // 4.3 s from the extreme; they are now solved to the extreme itself.
    constexpr double GoldenSection = 0.5e-4 + HalfSecond;
    const auto Tolerance = [&](const std::string& Kind) {
        return Kind == "perigee" || Kind == "apogee" ? GoldenSection : HalfSecond;
    };
    ASSERT_EQ(Found.size(), std::size(RecordedInstants));
    double Worst = 0;
    for (std::size_t i = 0; i < Found.size(); ++i) {
        const TInstant& Recorded = RecordedInstants[i];
        ASSERT_EQ(std::string(Found[i].Kind), Recorded.Kind) << "event " << i;
        const double Difference = std::fabs(Found[i].Instant - Recorded.Instant);
        EXPECT_LE(Difference, Tolerance(Recorded.Kind)) << Recorded.Kind << " at " << Recorded.Instant << " moved "
                                          << Difference * 86400 << " s";
        if (Tolerance(Recorded.Kind) == HalfSecond)
            Worst = std::max(Worst, Difference);
    }
    std::printf("%zu instants, the largest difference but the apsides' %.4f s\n", Found.size(), Worst * 86400);
}

}  // namespace
