#include "app/window_args.h"

#include <cstdio>

#include "rtl/sysutils.h"

namespace window_args {

namespace {

// The length of the valid UTF-8 sequence at Text[i], or 0 (overlong forms, surrogates
// and code points above U+10FFFF are not valid: RFC 3629, section 4).
std::size_t Utf8Length(std::string_view Text, std::size_t i)
{
    const auto Byte = [&](std::size_t k) { return static_cast<unsigned char>(Text[k]); };
    const unsigned char Lead = Byte(i);
    std::size_t Length;
    unsigned Min, Max;  // the range of the second byte
    if (Lead >= 0xC2 && Lead <= 0xDF) Length = 2, Min = 0x80, Max = 0xBF;
    else if (Lead == 0xE0) Length = 3, Min = 0xA0, Max = 0xBF;
    else if (Lead >= 0xE1 && Lead <= 0xEC) Length = 3, Min = 0x80, Max = 0xBF;
    else if (Lead == 0xED) Length = 3, Min = 0x80, Max = 0x9F;
    else if (Lead >= 0xEE && Lead <= 0xEF) Length = 3, Min = 0x80, Max = 0xBF;
    else if (Lead == 0xF0) Length = 4, Min = 0x90, Max = 0xBF;
    else if (Lead >= 0xF1 && Lead <= 0xF3) Length = 4, Min = 0x80, Max = 0xBF;
    else if (Lead == 0xF4) Length = 4, Min = 0x80, Max = 0x8F;
    else return 0;
    if (i + Length > Text.size() || Byte(i + 1) < Min || Byte(i + 1) > Max)
        return 0;
    for (std::size_t k = 2; k < Length; ++k)
        if (Byte(i + k) < 0x80 || Byte(i + k) > 0xBF)
            return 0;
    // C1 controls (U+0080..U+009F) are controls too.
    if (Lead == 0xC2 && Byte(i + 1) <= 0x9F)
        return 0;
    return Length;
}

bool ReadNumber(std::string_view Text, std::size_t Digits, int& Value)
{
    if (Text.size() != Digits)
        return false;
    Value = 0;
    for (const char c : Text) {
        if (c < '0' || c > '9')
            return false;
        Value = Value * 10 + (c - '0');
    }
    return true;
}

TWindowArgs Failure(std::string Message)
{
    TWindowArgs Result;
    Result.Action = TWindowArgs::TAction::Error;
    Result.Error = std::move(Message);
    return Result;
}

}  // namespace

std::string Quoted(std::string_view Text)
{
    std::string Out;
    for (std::size_t i = 0; i < Text.size();) {
        const unsigned char c = static_cast<unsigned char>(Text[i]);
        if (c >= 0x20 && c < 0x7F) {
            Out += static_cast<char>(c);
            ++i;
            continue;
        }
        if (const std::size_t Length = c >= 0x80 ? Utf8Length(Text, i) : 0) {
            Out.append(Text.substr(i, Length));
            i += Length;
            continue;
        }
        char Escape[5];
        std::snprintf(Escape, sizeof Escape, "\\x%02x", c);
        Out += Escape;
        ++i;
    }
    return Out;
}

TWindowArgs Parse(const std::vector<std::string>& Args)
{
    TWindowArgs Result;
    for (const std::string& Arg : Args) {
        if (Arg == "--help" || Arg == "-h") {
            Result.Action = TWindowArgs::TAction::Help;
            return Result;
        }
        if (Arg == "--version" || Arg == "-V") {
            Result.Action = TWindowArgs::TAction::Version;
            return Result;
        }
    }
    for (const std::string& Arg : Args) {
        if (Arg.size() > 1 && Arg.front() == '-')
            return Failure("unknown option '" + Quoted(Arg) + "' (try 'lunacal --help')");
        if (Result.HasDate)
            return Failure("unexpected argument '" + Quoted(Arg) + "' (try 'lunacal --help')");
        // YYYY-MM or YYYY-MM-DD.
        const std::string_view Text(Arg);
        int Year = 0, Month = 0, Day = 1;
        const bool Shaped = (Text.size() == 7 || (Text.size() == 10 && Text[7] == '-')) && Text[4] == '-' &&
                            ReadNumber(Text.substr(0, 4), 4, Year) && ReadNumber(Text.substr(5, 2), 2, Month) &&
                            (Text.size() == 7 || ReadNumber(Text.substr(8, 2), 2, Day));
        if (!Shaped)
            return Failure("bad date '" + Quoted(Arg) + "': expected YYYY-MM or YYYY-MM-DD");
        if (Year < 1 || !rtl::IsValidDate(Year, Month, Day))
            return Failure("bad date '" + Quoted(Arg) + "': no such day in the Gregorian calendar");
        if (Year < FirstYear || Year > LastYear)
            return Failure("date '" + Quoted(Arg) + "' out of the window's range 0100-01-01 to 9999-12-31");
        Result.HasDate = true;
        Result.Year = static_cast<std::uint16_t>(Year);
        Result.Month = static_cast<std::uint16_t>(Month);
        Result.Day = static_cast<std::uint16_t>(Day);
    }
    return Result;
}

std::string HelpText()
{
    return "Usage: lunacal [YYYY-MM[-DD]]\n"
           "       lunacal --help | --version\n"
           "\n"
           "The moon-phase calendar's window, open on today or on the month given\n"
           "(Gregorian, years 0100 to 9999).\n"
           "\n"
           "Keys: PageUp/PageDown the previous/next month, Ctrl+PageUp/Ctrl+PageDown a\n"
           "year, Home today; the mouse wheel over the page a month per notch; the date\n"
           "picker keeps its own keys. A right click on the page opens its menu.\n"
           "\n"
           "Exit codes: 0 success, 2 bad usage.\n";
}

}  // namespace window_args
