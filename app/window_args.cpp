#include "app/window_args.h"

#include "rtl/quote.h"
#include "rtl/sysutils.h"

namespace window_args {

namespace {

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
        if (Arg == "--tray") {
            Result.Tray = true;
            continue;
        }
        if (Arg.size() > 1 && Arg.front() == '-')
            return Failure("unknown option " + rtl::QuoteArgument(Arg) + " (try 'lunacal --help')");
        if (Result.HasDate)
            return Failure("unexpected argument " + rtl::QuoteArgument(Arg) + " (try 'lunacal --help')");
        // YYYY-MM or YYYY-MM-DD.
        const std::string_view Text(Arg);
        int Year = 0, Month = 0, Day = 1;
        const bool Shaped = (Text.size() == 7 || (Text.size() == 10 && Text[7] == '-')) && Text[4] == '-' &&
                            ReadNumber(Text.substr(0, 4), 4, Year) && ReadNumber(Text.substr(5, 2), 2, Month) &&
                            (Text.size() == 7 || ReadNumber(Text.substr(8, 2), 2, Day));
        if (!Shaped)
            return Failure("bad date " + rtl::QuoteArgument(Arg) + ": expected YYYY-MM or YYYY-MM-DD");
        if (Year < 1 || !rtl::IsValidDate(Year, Month, Day))
            return Failure("bad date " + rtl::QuoteArgument(Arg) + ": no such day in the Gregorian calendar");
        if (Year < FirstYear || Year > LastYear)
            return Failure("date " + rtl::QuoteArgument(Arg) + " out of the window's range 0100-01-01 to 9999-12-31");
        Result.HasDate = true;
        Result.Year = static_cast<std::uint16_t>(Year);
        Result.Month = static_cast<std::uint16_t>(Month);
        Result.Day = static_cast<std::uint16_t>(Day);
    }
    return Result;
}

std::string HelpText()
{
    return "Usage: lunacal [YYYY-MM[-DD]] [--tray]\n"
           "       lunacal --help | --version\n"
           "\n"
           "The moon-phase calendar's window, open on today or on the month given\n"
           "(Gregorian, years 0100 to 9999).\n"
           "\n"
           "  --tray  start as today's Moon in the notification area, the window hidden\n"
           "          (a click on the icon shows it); without a notification area, the\n"
           "          window. The reminders (the menu's \"Напоминания…\") come either way.\n"
           "\n"
           "Keys: PageUp/PageDown the previous/next month, Ctrl+PageUp/Ctrl+PageDown a\n"
           "year, Home today; the mouse wheel over the page a month per notch; the date\n"
           "picker keeps its own keys. A right click on the page opens its menu.\n"
           "\n"
           "Exit codes: 0 success, 2 bad usage.\n";
}

}  // namespace window_args
