// lunacal-cli render: the month page as the window draws it, as an image file.
//
// lunacal-cli itself loads no Qt: it checks the arguments and runs the drawing helper
// lunacal-render (Qt Gui and the window's page code), installed in
// ${CMAKE_INSTALL_LIBEXECDIR}/lunacal/ and found from lunacal-cli's own location, never
// through PATH or the environment.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/args.h"

namespace cli {

// What render is asked to do.
struct RenderRequest {
    bool Help = false;    // --help: print RenderUsage and do nothing else
    CalendarDate Date{};  // the picked date; its month is drawn
    // --today: the day whose cell carries the window's marker of today (the day given,
    // or with a month alone today's date where it falls in that month); 0 for none.
    int MarkedDay = 0;
    std::string Output;   // the file, taken as the bytes given; "-" is standard output
    // --place: the pictures as the window shows them there, as seen from the place
    // (app/core/view_choice.h): turned by 180 degrees south of the equator.
    bool Southern = false;
};

// render YYYY-MM[-DD] -o FILE [--today] [--place PLACE] (options in any order). Throws
// UsageError.
RenderRequest ParseRenderArguments(std::span<const std::string> Args);

// render's own --help.
std::string_view RenderUsage();

// The image format of an output name, by the extension of its last component, case
// ignored: "png", "jpg" (also for .jpeg), "bmp", "webp"; a name without an extension
// ("-", /dev/null) is PNG. An unknown extension is a UsageError naming it.
std::string ImageFormatOf(std::string_view Output);

// The command: checks the arguments, then runs lunacal-render with them, whose exit
// code and messages are the command's. The helper never outlives this process: it is
// sent SIGTERM when this process ends, and leaves the target as it was.
int RunRender(std::span<const std::string> Args);

// Runs lunacal-render with Args (render's, or "moon" and moon's, or "chart" and
// chart's), whose exit code and messages become the command's, as above.
int RunDrawingHelper(std::span<const std::string> Args);

}  // namespace cli
