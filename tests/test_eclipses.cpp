#include <gtest/gtest.h>

#include "astro/eclipses.h"

TEST(Eclipses, Placeholder) {}
