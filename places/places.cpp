#include "places/places.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "places/zone_tables.h"
#include "rtl/quote.h"

namespace places {

namespace {

[[noreturn]] void Refuse(TCoordinatesProblem Problem, const std::string& English, const std::string& Russian)
{
    throw TCoordinatesError(Problem, English, Russian);
}

[[noreturn]] void RefuseMalformed(const std::string& English)
{
    Refuse(TCoordinatesProblem::Malformed, English,
           "Не координаты: нужны широта и долгота, например 55.7558, 37.6173 или 55°45′ с. ш. 37°37′ в. д.");
}

// A number as the Russian reasons show it: the decimal comma, the minus sign.
std::string ShownRussian(rtl::Extended Value);
std::string RussianDigits(std::string_view English);

std::string Shown(rtl::Extended Value)
{
    char Text[64];
    std::snprintf(Text, sizeof Text, "%.10Lg", Value);
    return Text;
}

std::string RussianDigits(std::string_view English)
{
    std::string Text;
    for (const char c : English)
        Text += c == '.' ? std::string(",") : c == '-' ? std::string("−") : std::string(1, c);
    return Text;
}

std::string ShownRussian(rtl::Extended Value)
{
    return RussianDigits(Shown(Value));
}

// The reader of typed coordinates: a cursor over the text.
class TReader {
public:
    explicit TReader(std::string_view Text) : FText(Text) {}

    bool AtEnd() const { return FPos == FText.size(); }
    std::size_t Position() const { return FPos; }
    void Restore(std::size_t Pos) { FPos = Pos; }

    bool SkipSpaces()
    {
        const std::size_t Start = FPos;
        while (FPos < FText.size() && (FText[FPos] == ' ' || FText[FPos] == '\t'))
            ++FPos;
        return FPos != Start;
    }

    // Takes Token if the text continues with it.
    bool Take(std::string_view Token)
    {
        if (FText.substr(FPos, Token.size()) != Token)
            return false;
        FPos += Token.size();
        return true;
    }

    bool PeekDigit() const
    {
        return FPos < FText.size() &&
               ((FText[FPos] >= '0' && FText[FPos] <= '9') ||
                (FText[FPos] == '.' && FPos + 1 < FText.size() && FText[FPos + 1] >= '0' && FText[FPos + 1] <= '9'));
    }

    // An unsigned decimal number, digits[.digits] or .digits: the long double nearest to
    // it (the digits as an exact integer divided once by an exact power of ten, so at most
    // 18 significant digits); nullopt with the cursor unmoved where none begins. An
    // exponent (1e308, 5.5E-1) right after the digits, itself followed by the end, a
    // blank, a comma or a semicolon, is the number's: 1e308 is a number out of any
    // range, not 1 E 308 (an "e" followed by anything else is the hemisphere East).
    struct TNumber {
        rtl::Extended Value;
        bool Whole;
    };
    std::optional<TNumber> Number()
    {
        if (!PeekDigit())
            return std::nullopt;
        std::uint64_t Digits = 0;
        int Significant = 0, Decimals = 0;
        bool Point = false, Whole = true;
        while (FPos < FText.size()) {
            const char c = FText[FPos];
            if (c == '.' && !Point) {
                Point = true;
            } else if (c >= '0' && c <= '9') {
                if (Significant > 0 || c != '0')
                    ++Significant;
                if (Significant > 18)
                    RefuseMalformed("a number with more than 18 significant digits");
                Digits = Digits * 10 + static_cast<std::uint64_t>(c - '0');
                if (Point) {
                    ++Decimals;
                    Whole = Whole && c == '0';
                }
            } else {
                break;
            }
            ++FPos;
        }
        if (Decimals > 27)
            RefuseMalformed("a number with more than 27 decimals");
        rtl::Extended Scale = 1;
        for (int i = 0; i < Decimals; ++i)
            Scale *= 10;  // exact: 10^27 = 2^27 * 5^27, and 5^27 < 2^64
        rtl::Extended Value = static_cast<rtl::Extended>(Digits) / Scale;
        if (const std::optional<int> Exponent = TakeExponent()) {
            Value *= std::pow(10.0L, static_cast<rtl::Extended>(*Exponent));
            Whole = false;
        }
        return TNumber{Value, Whole};
    }

    // The slice of the text from From to the cursor, without blanks at its ends.
    std::string_view Since(std::size_t From) const
    {
        std::string_view Slice = FText.substr(From, FPos - From);
        while (!Slice.empty() && (Slice.front() == ' ' || Slice.front() == '\t'))
            Slice.remove_prefix(1);
        while (!Slice.empty() && (Slice.back() == ' ' || Slice.back() == '\t'))
            Slice.remove_suffix(1);
        return Slice;
    }

private:
    // e[+-]digits where the number's exponent stands (see Number); its value, at most
    // 99999 in size (past any range either way), the cursor past it; else unmoved.
    std::optional<int> TakeExponent()
    {
        std::size_t At = FPos;
        if (At >= FText.size() || (FText[At] != 'e' && FText[At] != 'E'))
            return std::nullopt;
        ++At;
        const bool Negative = At < FText.size() && FText[At] == '-';
        if (At < FText.size() && (FText[At] == '-' || FText[At] == '+'))
            ++At;
        const std::size_t First = At;
        int Exponent = 0;
        for (; At < FText.size() && FText[At] >= '0' && FText[At] <= '9'; ++At)
            Exponent = std::min(Exponent * 10 + (FText[At] - '0'), 99999);
        if (At == First || (At < FText.size() && std::string_view(" \t,;").find(FText[At]) == std::string_view::npos))
            return std::nullopt;
        FPos = At;
        return Negative ? -Exponent : Exponent;
    }

    std::string_view FText;
    std::size_t FPos = 0;
};

// The marks of degrees, minutes and seconds, typographic and ASCII.
constexpr std::string_view DegreeMarks[] = {"°", "º", "˚", "d", "D"};
constexpr std::string_view MinuteMarks[] = {"′", "’", "'"};
constexpr std::string_view SecondMarks[] = {"″", "”", "''", "\""};

template <std::size_t N>
bool TakeAny(TReader& Reader, const std::string_view (&Marks)[N])
{
    for (const std::string_view Mark : Marks)
        if (Reader.Take(Mark))
            return true;
    return false;
}

enum class THemisphere { None, North, South, East, West };

struct TComponent {
    rtl::Extended Degrees;  // unsigned
    bool Negative;
    THemisphere Hemisphere;
    std::string_view Text;  // as typed: what a refusal of its value shows
};

// A hemisphere's letter: N, S, E, W (either case), or Russian с., ю., в., з. (either
// case), each with or without ш./д. after it and with or without the points (с. ш.,
// с.ш., сш, ю.ш., в. д., з.д.); the cursor past it, or unmoved and None.
THemisphere TakeHemisphere(TReader& Reader)
{
    const std::pair<std::string_view, THemisphere> Latin[] = {
        {"N", THemisphere::North}, {"n", THemisphere::North}, {"S", THemisphere::South}, {"s", THemisphere::South},
        {"E", THemisphere::East},  {"e", THemisphere::East},  {"W", THemisphere::West},  {"w", THemisphere::West}};
    for (const auto& [Letter, Hemisphere] : Latin)
        if (Reader.Take(Letter))
            return Hemisphere;
    struct TRussian {
        std::string_view Small, Capital, Second, SecondCapital;
        THemisphere Hemisphere;
    };
    const TRussian Russian[] = {{"с", "С", "ш", "Ш", THemisphere::North},
                                {"ю", "Ю", "ш", "Ш", THemisphere::South},
                                {"в", "В", "д", "Д", THemisphere::East},
                                {"з", "З", "д", "Д", THemisphere::West}};
    for (const TRussian& r : Russian) {
        if (!Reader.Take(r.Small) && !Reader.Take(r.Capital))
            continue;
        Reader.Take(".");
        const std::size_t AfterFirst = Reader.Position();
        Reader.SkipSpaces();
        if (Reader.Take(r.Second) || Reader.Take(r.SecondCapital))
            Reader.Take(".");
        else
            Reader.Restore(AfterFirst);
        return r.Hemisphere;
    }
    return THemisphere::None;
}

// ReadComponent's parts, from the hemisphere before the number to the one after it.
void ReadParts(TReader& Reader, const char* Which, TComponent& Result)
{
    // A hemisphere before the number (N55.7558, E 37.6173).
    const std::size_t Start = Reader.Position();
    const THemisphere Before = TakeHemisphere(Reader);
    if (Before != THemisphere::None) {
        Reader.SkipSpaces();
        if (Reader.PeekDigit())
            Result.Hemisphere = Before;
        else
            Reader.Restore(Start);
    }
    bool Signed = false;
    if (Reader.Take("-") || Reader.Take("−")) {
        Result.Negative = true;
        Signed = true;
    } else if (Reader.Take("+")) {
        Signed = true;
    }
    const auto Degrees = Reader.Number();
    if (!Degrees)
        RefuseMalformed(std::string("malformed coordinates: no ") + Which + " at byte " + std::to_string(Reader.Position() + 1) +
               " (expected LAT,LON[,HEIGHT] or 55°45′N 37°37′E)");
    Result.Degrees = Degrees->Value;
    bool LastWhole = Degrees->Whole;
    const bool DegreeMark = TakeAny(Reader, DegreeMarks);
    if (DegreeMark) {
        // Minutes, then seconds, each with its mark; a number without the next mark
        // belongs to the next coordinate.
        for (int Next = 1; Next <= 2; ++Next) {
            const std::size_t Before = Reader.Position();
            Reader.SkipSpaces();
            const auto Part = Reader.Number();
            const bool Marked = Part && (Next == 1 ? TakeAny(Reader, MinuteMarks) : TakeAny(Reader, SecondMarks));
            if (!Marked) {
                Reader.Restore(Before);
                break;
            }
            if (!LastWhole)
                Refuse(TCoordinatesProblem::MinutesOrSeconds, std::string("malformed ") + Which + ": only its last part may have decimals",
                       "Дробной может быть только последняя часть координаты (градусы, минуты или секунды).");
            if (Part->Value >= 60)
                Refuse(TCoordinatesProblem::MinutesOrSeconds,
                       std::string("malformed ") + Which + ": " + Shown(Part->Value) +
                           (Next == 1 ? " minutes" : " seconds") + " (0 to 59)",
                       (Next == 1 ? "Минут " : "Секунд ") + ShownRussian(Part->Value) + ": их бывает от 0 до 59.");
            Result.Degrees += Part->Value / (Next == 1 ? 60 : 3600);
            LastWhole = Part->Whole;
        }
    }
    if (Result.Hemisphere != THemisphere::None) {
        if (Signed)
            Refuse(TCoordinatesProblem::Hemispheres, std::string("malformed ") + Which + ": a sign and a hemisphere both",
                   "Знак и полушарие сразу: дайте одно из двух.");
        return;
    }
    const std::size_t AfterNumber = Reader.Position();
    Reader.SkipSpaces();
    Result.Hemisphere = TakeHemisphere(Reader);
    if (Result.Hemisphere == THemisphere::None)
        Reader.Restore(AfterNumber);
    else if (Signed)
        Refuse(TCoordinatesProblem::Hemispheres, std::string("malformed ") + Which + ": a sign and a hemisphere both",
               "Знак и полушарие сразу: дайте одно из двух.");
}

// One coordinate: [sign] DEG[°] [MIN′ [SEC″]] [hemisphere], or a plain signed number.
TComponent ReadComponent(TReader& Reader, const char* Which)
{
    TComponent Result{0, false, THemisphere::None, {}};
    const std::size_t Start = Reader.Position();
    ReadParts(Reader, Which, Result);
    Result.Text = Reader.Since(Start);
    return Result;
}

// The separator between coordinates: spaces, a comma or a semicolon, spaces. Returns
// whether there was one.
bool ReadSeparator(TReader& Reader, bool& Comma)
{
    const bool Spaces = Reader.SkipSpaces();
    Comma = Reader.Take(",") || Reader.Take(";");
    const bool After = Reader.SkipSpaces();
    return Spaces || Comma || After;
}

rtl::Extended Signed(const TComponent& c)
{
    const bool Negative = c.Negative || c.Hemisphere == THemisphere::South || c.Hemisphere == THemisphere::West;
    return Negative ? -c.Degrees : c.Degrees;
}

bool IsLatitudeLetter(THemisphere h) { return h == THemisphere::North || h == THemisphere::South; }

const char* TableName(tables::TCoordinateTable Table)
{
    return Table == tables::TCoordinateTable::Zone1970 ? "zone1970.tab" : "zone.tab";
}

std::string NameSourceText(tables::TNameSource Source)
{
    const std::string Cldr = std::string("CLDR ") + tables::CldrVersion;
    switch (Source) {
    case tables::TNameSource::CldrRu:
        return "named in " + Cldr + " ru.xml";
    case tables::TNameSource::CldrEn:
        return "named in " + Cldr + " en.xml";
    case tables::TNameSource::CldrRoot:
        return "named in " + Cldr + " root.xml";
    case tables::TNameSource::ZoneName:
        break;
    }
    return "named after the zone";
}

TPlace RowPlace(const tables::TZoneRow& Row)
{
    TPlace Place;
    Place.Name = Row.Name;
    Place.Country = Row.Country;
    Place.CountryCode = Row.CountryCode;
    Place.Latitude = static_cast<rtl::Extended>(Row.LatitudeSeconds) / 3600;
    Place.Longitude = static_cast<rtl::Extended>(Row.LongitudeSeconds) / 3600;
    Place.Height = 0;
    Place.Zone = Row.Zone;
    Place.Origin = TPlaceOrigin::ZoneDefault;
    const std::string Where = std::string("principal location in tzdata ") + tables::TzdataVersion + " " +
                              TableName(Row.Table) + ", " + NameSourceText(Row.NameSource);
    if (std::strcmp(Row.Zone, Row.Principal) == 0)
        Place.Source = std::string(Row.Zone) + ": " + Where;
    else
        Place.Source = std::string(Row.Zone) + ": a link to " + Row.Principal + ", its " + Where;
    return Place;
}

const tables::TZoneRow* FindRow(std::string_view Zone)
{
    for (std::size_t i = 0; i < tables::ZoneRowCount; ++i)
        if (Zone == tables::ZoneRows[i].Zone)
            return &tables::ZoneRows[i];
    return nullptr;
}

bool SameAsciiCaseless(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto Lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    }
    return true;
}


// Text with its decimal commas as points: where it has no full stop, at least two commas
// stand between digits (a decimal comma in each number: 55,7558 37,6173), and the numbers
// are still apart without them (spaces or a semicolon). Else Text as it is: "55,37" and
// "55,37 150" are 55 and 37 (and a height).
std::string WithDecimalPoints(std::string_view Text)
{
    std::string Result(Text);
    if (Text.find('.') != std::string_view::npos)
        return Result;
    const auto Digit = [](char c) { return c >= '0' && c <= '9'; };
    int Commas = 0;
    for (std::size_t i = 1; i + 1 < Result.size(); ++i)
        if (Result[i] == ',' && Digit(Result[i - 1]) && Digit(Result[i + 1])) {
            Result[i] = '.';
            ++Commas;
        }
    std::string_view Trimmed(Result);
    while (!Trimmed.empty() && (Trimmed.front() == ' ' || Trimmed.front() == '\t'))
        Trimmed.remove_prefix(1);
    while (!Trimmed.empty() && (Trimmed.back() == ' ' || Trimmed.back() == '\t'))
        Trimmed.remove_suffix(1);
    if (Commas < 2 || Trimmed.find_first_of(" \t;") == std::string_view::npos)
        return std::string(Text);
    return Result;
}

}  // namespace

TPlace ParseCoordinates(std::string_view Typed)
{
    const std::string Normal = WithDecimalPoints(Typed);
    const std::string_view Text(Normal);
    TReader Reader(Text);
    Reader.SkipSpaces();
    const TComponent First = ReadComponent(Reader, "latitude");
    bool Comma = false;
    if (!ReadSeparator(Reader, Comma) && !Reader.AtEnd() && First.Hemisphere == THemisphere::None)
        RefuseMalformed("malformed coordinates: unexpected text at byte " + std::to_string(Reader.Position() + 1) +
                        " (expected LAT,LON[,HEIGHT] or 55°45′N 37°37′E)");
    if (Reader.AtEnd())
        Refuse(TCoordinatesProblem::Malformed, "malformed coordinates: a latitude without a longitude (expected LAT,LON[,HEIGHT])",
               "Нет долготы: нужны широта и долгота, например 55.7558, 37.6173.");
    const TComponent Second = ReadComponent(Reader, "longitude");

    std::optional<rtl::Extended> Height;
    std::string_view HeightText;
    const std::size_t AfterSecond = Reader.Position();
    if (ReadSeparator(Reader, Comma) && !Reader.AtEnd()) {
        const std::size_t HeightStart = Reader.Position();
        bool Negative = false;
        if (Reader.Take("-") || Reader.Take("−"))
            Negative = true;
        else
            Reader.Take("+");
        const auto Metres = Reader.Number();
        if (!Metres)
            RefuseMalformed("malformed coordinates: unexpected text at byte " + std::to_string(Reader.Position() + 1) +
                            " (expected a height in metres after the longitude)");
        Height = Negative ? -Metres->Value : Metres->Value;
        HeightText = Reader.Since(HeightStart);
        Reader.SkipSpaces();
        if (!Reader.Take("m"))
            Reader.Take("м");
        Reader.SkipSpaces();
    } else if (Comma) {
        RefuseMalformed("malformed coordinates: nothing after the last comma");
    } else if (!Reader.AtEnd()) {
        Reader.Restore(AfterSecond);
    }
    if (!Reader.AtEnd())
        RefuseMalformed("malformed coordinates: unexpected text at byte " + std::to_string(Reader.Position() + 1));

    // Which is which: by the hemisphere letters where both have one, else in order.
    const bool FirstLettered = First.Hemisphere != THemisphere::None;
    const bool SecondLettered = Second.Hemisphere != THemisphere::None;
    if (FirstLettered != SecondLettered)
        Refuse(TCoordinatesProblem::Hemispheres, "malformed coordinates: give the hemisphere (N/S, E/W) of both or of neither",
               "Полушарие (с. ш./ю. ш., в. д./з. д.) дано только у одной координаты: дайте у обеих или ни у одной.");
    const TComponent* Latitude = &First;
    const TComponent* Longitude = &Second;
    if (FirstLettered) {
        if (IsLatitudeLetter(First.Hemisphere) == IsLatitudeLetter(Second.Hemisphere))
            Refuse(TCoordinatesProblem::Hemispheres,
                   IsLatitudeLetter(First.Hemisphere) ? "malformed coordinates: two latitudes (N/S), no longitude"
                                                      : "malformed coordinates: two longitudes (E/W), no latitude",
                   IsLatitudeLetter(First.Hemisphere) ? "Две широты (с. ш./ю. ш.) и ни одной долготы."
                                                      : "Две долготы (в. д./з. д.) и ни одной широты.");
        if (!IsLatitudeLetter(First.Hemisphere))
            std::swap(Latitude, Longitude);
    }

    TPlace Place;
    Place.Latitude = Signed(*Latitude);
    Place.Longitude = Signed(*Longitude);
    Place.Height = Height.value_or(0);
    // A value out of its range is shown as it was typed (its decimal comma a point, and
    // a comma and a minus sign in Russian): 90.00000000001 rounded for the message
    // would read as 90, which is inside.
    const std::string LatitudeText(Latitude->Text), LongitudeText(Longitude->Text), HeightTyped(HeightText);
    if (!(Place.Latitude >= -90 && Place.Latitude <= 90))
        Refuse(TCoordinatesProblem::Latitude, "the latitude " + LatitudeText + " is outside -90..90",
               "Широта " + RussianDigits(LatitudeText) + " вне пределов от −90 до 90.");
    if (!(Place.Longitude >= -180 && Place.Longitude <= 180))
        Refuse(TCoordinatesProblem::Longitude, "the longitude " + LongitudeText + " is outside -180..180",
               "Долгота " + RussianDigits(LongitudeText) + " вне пределов от −180 до 180.");
    if (!(Place.Height >= MinHeight && Place.Height <= MaxHeight))
        Refuse(TCoordinatesProblem::Height, "the height " + HeightTyped + " m is outside -500..9000 m",
               "Высота " + RussianDigits(HeightTyped) + " м вне пределов от −500 до 9000 м.");
    // -0 as 0: no "-0.0000" in what is shown.
    if (Place.Latitude == 0)
        Place.Latitude = 0;
    if (Place.Longitude == 0)
        Place.Longitude = 0;
    if (Place.Height == 0)
        Place.Height = 0;
    Place.Name = FormatCoordinates(Place.Latitude, Place.Longitude);
    Place.Origin = TPlaceOrigin::Coordinates;
    Place.Source = "coordinates";
    return Place;
}

bool LooksLikeCoordinates(std::string_view Text)
{
    while (!Text.empty() && (Text.front() == ' ' || Text.front() == '\t'))
        Text.remove_prefix(1);
    if (Text.empty())
        return false;
    const char c = Text.front();
    if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || Text.substr(0, 3) == "−")
        return true;
    // A hemisphere's letter, then (after spaces) a digit: N55.7558, С 55°45′.
    TReader Reader(Text);
    if (TakeHemisphere(Reader) == THemisphere::None)
        return false;
    Reader.SkipSpaces();
    return Reader.PeekDigit();
}

std::string FormatCoordinates(rtl::Extended Latitude, rtl::Extended Longitude)
{
    char Text[96];
    std::snprintf(Text, sizeof Text, "%.4Lf, %.4Lf", Latitude, Longitude);
    return Text;
}

namespace {

// A zone's name as a source text shows it: at most 64 bytes, cut before a character
// (never inside a UTF-8 sequence), and where it is not plain text (not UTF-8, a control
// character, a quote: a POSIX rule of TZ may hold anything) in the shell's $'...' form
// of rtl::QuoteArgument, so that what reaches a TSV, CSV or JSON line is one line of
// valid UTF-8.
std::string ZoneNameShown(std::string_view Zone)
{
    std::size_t Length = std::min<std::size_t>(Zone.size(), 64);
    if (Length < Zone.size())
        while (Length > 0 && (static_cast<unsigned char>(Zone[Length]) & 0xC0) == 0x80)
            --Length;
    const std::string_view Cut = Zone.substr(0, Length);
    std::string Quoted = rtl::QuoteArgument(Cut);
    if (Quoted.size() == Cut.size() + 2 && Quoted.front() == '\'' && Quoted.compare(1, Cut.size(), Cut) == 0)
        return std::string(Cut);
    return Quoted;
}

}  // namespace

std::optional<TPlace> ZonePlace(std::string_view Zone)
{
    const tables::TZoneRow* Row = FindRow(Zone);
    if (Row == nullptr)
        return std::nullopt;
    return RowPlace(*Row);
}

TPlace ZonePlaceOrFallback(std::string_view Zone)
{
    if (std::optional<TPlace> Place = ZonePlace(Zone))
        return *Place;
    const tables::TZoneRow* Row = FindRow(FallbackZone);
    if (Row == nullptr)  // a table made without Moscow: the table's first city
        Row = &tables::ZoneRows[0];
    TPlace Place = RowPlace(*Row);
    Place.Source = "the zone " + ZoneNameShown(Zone) + " has no location; " + Place.Source;
    return Place;
}

std::vector<TPlace> ZoneCities()
{
    std::vector<TPlace> Cities;
    for (std::size_t i = 0; i < tables::ZoneRowCount; ++i)
        if (std::strcmp(tables::ZoneRows[i].Zone, tables::ZoneRows[i].Principal) == 0)
            Cities.push_back(RowPlace(tables::ZoneRows[i]));
    return Cities;
}

std::optional<std::string> IanaZoneOfWindows(std::string_view WindowsZone)
{
    for (std::size_t i = 0; i < tables::WindowsZoneRowCount; ++i)
        if (SameAsciiCaseless(WindowsZone, tables::WindowsZoneRows[i].Windows))
            return std::string(tables::WindowsZoneRows[i].Iana);
    return std::nullopt;
}

std::optional<std::string> WindowsZoneOfIana(std::string_view Iana)
{
    for (std::size_t i = 0; i < tables::IanaWindowsRowCount; ++i)
        if (Iana == tables::IanaWindowsRows[i].Iana)
            return std::string(tables::IanaWindowsRows[i].Windows);
    return std::nullopt;
}

std::string TableVersions()
{
    return std::string("tzdata ") + tables::TzdataVersion + ", CLDR " + tables::CldrVersion;
}

}  // namespace places
