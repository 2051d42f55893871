// Quoting of the text lunacal-cli echoes in its messages.
#pragma once

#include <string>
#include <string_view>

namespace cli {

// Text in single quotes ('2024-13') when it is valid UTF-8 holding no control
// character and no quote; otherwise in the $'...' form of the POSIX shells (bash, ksh,
// zsh, and POSIX.1-2024 sh), where \e, \n, \t, \\ and \' stand for themselves and \xHH
// for any other byte that is a control character (C0, DEL, C1, the Unicode line and
// paragraph separators and the bidirectional controls) or not part of valid UTF-8.
// The result is one line of printable text that the shell reads back as the same
// bytes: a message that echoes an argument is always one line, and no escape sequence
// reaches the terminal.
std::string QuoteArgument(std::string_view Text);

}  // namespace cli
