// The Moon's age at noon TT on days over the centuries, as lunacal-cli prints it
// (%.9Lf): one table, shared by the tests of MoonAge and of lunacal-cli age, so that
// the two cannot drift apart. The values are this library's own output, computed once
// when these rows were written and kept to catch a change (its ages are bit-identical
// from build to build); those of 1000 and 3000 are also the independent values of
// MoonAge.FarFromJ2000, rounded. A changed coefficient of any of the series (VSOP87's
// too) or a changed order of operations moves the last decimal of most of them.
#pragma once

#include <cstdint>
#include <vector>

struct NineDecimalAge {
    std::uint16_t Year, Month, Day;
    const char* Age;
};

inline const std::vector<NineDecimalAge>& NineDecimalAges()
{
    static const std::vector<NineDecimalAge> Ages = {
        {1, 1, 1, "20.154910750"},       {1000, 1, 1, "17.156407879"},   {1582, 10, 15, "18.936589874"},
        {1900, 1, 1, "29.444788869"},    {1969, 7, 20, "5.406817033"},   {2000, 1, 1, "24.850541531"},
        {2017, 11, 18, "0.010577882"},   {2050, 6, 30, "10.288631550"},  {2100, 12, 31, "0.560136941"},
        {3000, 1, 1, "3.214457612"},     {9999, 12, 31, "29.171546732"},
    };
    return Ages;
}
