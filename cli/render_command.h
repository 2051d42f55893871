// lunacal-cli render: the month page as the window draws it, as a PNG file.
#pragma once

#include <span>
#include <string>

namespace cli {

// render YYYY-MM[-DD] -o FILE.png (options in any order): the page of that month,
// 865 x 581 pixels with its phase pictures, drawn by the window's page code on Qt's
// offscreen platform (no display needed). The file is written whole or not at all:
// a temporary file in the target's folder, renamed over the target at the end.
int RunRender(std::span<const std::string> Args);

}  // namespace cli
