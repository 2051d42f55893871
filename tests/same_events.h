// ExpectSameEvents: two lists of horizon events (the Moon's horizon::THorizonEvent, the
// Sun's sun_horizon::TSunEvent) are the same, kind by kind and to the bit, as a span
// found in pieces must give what the whole span gives.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

template <class TEvent>
void ExpectSameEvents(const std::vector<TEvent>& a, const std::vector<TEvent>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].Kind, b[i].Kind);
        EXPECT_EQ(a[i].Instant, b[i].Instant);  // to the bit
        EXPECT_EQ(a[i].Azimuth, b[i].Azimuth);
        EXPECT_EQ(a[i].Altitude, b[i].Altitude);
    }
}
