// window_args: the window's command line, lunacal [YYYY-MM[-DD]] [--tray] [--help]
// [--version].
//
// Names no toolkit: it is read before the window system is opened, so that --help,
// --version and a bad argument answer on the terminal without a display.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace window_args {

// The years the window's date picker can show (QDateEdit starts at 100-01-01).
inline constexpr int FirstYear = 100, LastYear = 9999;

struct TWindowArgs {
    enum class TAction { Open, Help, Version, Error } Action = TAction::Open;
    bool HasDate = false;  // a date was given; else the window opens on today
    bool Tray = false;     // --tray: the icon in the notification area, the window hidden
    std::uint16_t Year = 0, Month = 0, Day = 0;  // Day is 1 when only a month was given
    std::string Error;     // for Error: one line, the bad argument quoted by rtl::QuoteArgument
};

// Reads the arguments after the program's name.
TWindowArgs Parse(const std::vector<std::string>& Args);

// The text of --help, ending with a newline.
std::string HelpText();

}  // namespace window_args
