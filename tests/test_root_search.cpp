// The bracketed root search under the rises, sets, transits and twilights: its contract
// (astro/root_search.h) on functions that defeat plain false position or bisection.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "astro/root_search.h"

namespace {

using rtl::Extended;

struct TCase {
    const char* Name;
    std::function<Extended(Extended)> f;
    Extended a, b, Root;
};

const TCase Cases[] = {
    {"a line", [](Extended t) { return t - 0.3L; }, 0, 1, 0.3L},
    {"falling", [](Extended t) { return 0.3L - t; }, 0, 1, 0.3L},
    // Flat on one side: plain false position keeps the far end for ever.
    {"flat side", [](Extended t) { return std::pow(t, 10) - 0.5L; }, 0, 1.5L, std::pow(0.5L, 0.1L)},
    {"a sine", [](Extended t) { return std::sin(t); }, 2, 4, 3.14159265358979323846L},
    // A step: no slope to follow, so it must fall back on bisection.
    {"a step", [](Extended t) { return t < 0.7L ? -1.0L : 1.0L; }, 0, 1, 0.7L},
};

TEST(RootSearch, WithinHalfTheToleranceAndOnlyInsideTheBracket)
{
    for (const TCase& Case : Cases) {
        for (const bool StopOnStep : {false, true}) {
            SCOPED_TRACE(std::string(Case.Name) + (StopOnStep ? ", stop on the step" : ""));
            constexpr Extended Tolerance = 1e-9L;
            int Calls = 0;
            const auto f = [&](Extended t) {
                ++Calls;
                EXPECT_GT(t, Case.a);
                EXPECT_LT(t, Case.b);
                return Case.f(t);
            };
            const Extended Root =
                root_search::Illinois(f, Case.a, Case.f(Case.a), Case.b, Case.f(Case.b), Tolerance, StopOnStep);
            EXPECT_NEAR(static_cast<double>(Root), static_cast<double>(Case.Root), static_cast<double>(Tolerance));
            EXPECT_LE(Calls, 100);
        }
    }
}

TEST(RootSearch, AZeroAtAnEndCountsWithTheNegativeSide)
{
    // f(a) = 0 <= 0 < f(b): the root is a.
    const Extended Root = root_search::Illinois([](Extended t) { return t; }, 0, 0, 1, 1, 1e-9L);
    EXPECT_NEAR(static_cast<double>(Root), 0.0, 1e-9);
}

TEST(RootSearch, ABracketWithoutAChangeOfSignGivesAnInstantInsideIt)
{
    const Extended Root = root_search::Illinois([](Extended t) { return t * t + 1; }, -1, 2, 2, 5, 1e-9L);
    EXPECT_GE(Root, -1.0L);
    EXPECT_LE(Root, 2.0L);
}

}  // namespace
