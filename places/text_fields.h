// The fields of a line of the places' text tables (tab-separated), for the generators of
// places/ (generate_cities.cpp, make_city_data.cpp).
#pragma once

#include <string>
#include <vector>

namespace places {

// Line cut at each Separator; one field for a line without one.
inline std::vector<std::string> SplitFields(const std::string& Line, char Separator)
{
    std::vector<std::string> Fields;
    std::size_t Start = 0;
    for (;;) {
        const std::size_t End = Line.find(Separator, Start);
        Fields.push_back(Line.substr(Start, End == std::string::npos ? std::string::npos : End - Start));
        if (End == std::string::npos)
            return Fields;
        Start = End + 1;
    }
}

}  // namespace places
