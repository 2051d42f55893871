#include "cli/place_command.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <vector>

#include "cli/args.h"
#include "cli/options.h"
#include "cli/quote.h"
#include "cli/table_output.h"

namespace cli {

namespace {

// Value with Decimals decimals; one that rounds to zero is "0.0", never "-0.0".
std::string Degrees(rtl::Extended Value, int Decimals)
{
    char Text[64];
    std::snprintf(Text, sizeof Text, "%.*Lf", Decimals, Value);
    if (Text[0] == '-' && std::string_view(Text + 1).find_first_not_of("0.") == std::string_view::npos)
        return Text + 1;
    return Text;
}

[[noreturn]] void BadPlace(std::string_view Argument, const places::TPlaceError& Error)
{
    throw UsageError("bad place " + QuoteArgument(Argument) + ": " + Error.what());
}

bool IsNegativeCoordinate(std::string_view Arg)
{
    return Arg.size() >= 2 && Arg[0] == '-' && ((Arg[1] >= '0' && Arg[1] <= '9') || Arg[1] == '.');
}

}  // namespace

std::vector<std::string> SplitNegativeCoordinates(std::span<const std::string> Args,
                                                  std::initializer_list<std::string_view> ValueOptions,
                                                  std::vector<std::string>& Coordinates)
{
    std::vector<std::string> Rest;
    for (std::size_t i = 0; i < Args.size(); ++i) {
        if (std::find(ValueOptions.begin(), ValueOptions.end(), Args[i]) != ValueOptions.end()) {
            Rest.push_back(Args[i]);
            if (i + 1 < Args.size())
                Rest.push_back(Args[++i]);
        } else if (IsNegativeCoordinate(Args[i])) {
            Coordinates.push_back(Args[i]);
        } else {
            Rest.push_back(Args[i]);
        }
    }
    return Rest;
}

void SayNearMatch(std::string_view Option, std::string_view Argument, const places::TPlace& Place)
{
    if (Place.NearMatch)
        std::cerr << "lunacal-cli: " << Option << " " << QuoteArgument(Argument)
                  << ": no place of that name; taking the one near it, " << places::DescribePlace(Place) << "\n";
}

places::TPlace PlaceFromOption(const std::optional<std::string>& Argument, std::string_view Option)
{
    try {
        places::TPlace Place = places::PlaceFromArgument(Argument);
        SayNearMatch(Option, Argument.value_or(""), Place);
        return Place;
    } catch (const places::TPlaceError& Error) {
        BadPlace(Argument.value_or(""), Error);
    }
}

int RunPlace(std::span<const std::string> Args)
{
    std::vector<std::string> Coordinates;
    const std::vector<std::string> Rest = SplitNegativeCoordinates(Args, {"--format"}, Coordinates);
    TParsedArguments Parsed = ParseOptions(Rest, {"--format"});
    Parsed.Positional.insert(Parsed.Positional.end(), Coordinates.begin(), Coordinates.end());
    ExpectPositional(Parsed, 0, 1, "");
    const TFormat Format = ParseFormat(Parsed.Value("--format"));

    std::vector<places::TPlace> Found;
    if (Parsed.Positional.empty()) {
        Found.push_back(places::SystemPlace());
    } else {
        try {
            Found = places::PlacesFromArgument(Parsed.Positional[0]);
        } catch (const places::TPlaceError& Error) {
            BadPlace(Parsed.Positional[0], Error);
        }
        if (Found.front().NearMatch)
            std::cerr << "lunacal-cli: place " << QuoteArgument(Parsed.Positional[0])
                      << ": no place of that name; the places of names near it\n";
    }

    const bool Tsv = Format == TFormat::Tsv;
    const bool Json = Format == TFormat::Json;
    const auto Optional = [&](const std::string& Text) {
        return Json && Text.empty() ? TField{"null", false} : TField{Text, true};
    };
    TTableWriter Table(Format, std::cout,
                       {"name", "region", "country", "latitude", "longitude", "zone", "source", "country_code",
                        "height_m", "population"},
                       7);
    for (const places::TPlace& Place : Found) {
        std::vector<TField> Row = {{Place.Name, true},
                                   {Place.Region, true},
                                   {Place.Country, true},
                                   {Degrees(Place.Latitude, Tsv ? 4 : 6), false},
                                   {Degrees(Place.Longitude, Tsv ? 4 : 6), false},
                                   Optional(Place.Zone),
                                   {Place.Source, true}};
        if (!Tsv) {
            Row.push_back(Optional(Place.CountryCode));
            Row.push_back({Degrees(Place.Height, 1), false});
            Row.push_back(Place.Population != 0 ? TField{std::to_string(Place.Population), false}
                                                : Optional(""));
        }
        Table.Row(Row);
    }
    Table.Finish();
    return ExitOk;
}

}  // namespace cli
