#include "cli/render_command.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/core/view_choice.h"
#include "cli/place_option.h"
#include "cli/quote.h"

#ifndef LUNACAL_RENDER_RELATIVE
#define LUNACAL_RENDER_RELATIVE "../libexec/lunacal"
#endif

namespace cli {

RenderRequest ParseRenderArguments(std::span<const std::string> Args)
{
    RenderRequest Request;
    std::optional<CalendarDate> Date;
    std::optional<std::string> Output, Place;
    bool DayGiven = false, Today = false;
    for (std::size_t i = 0; i < Args.size(); ++i) {
        const std::string& Arg = Args[i];
        if (Arg == "--help" || Arg == "-h") {
            Request.Help = true;
            return Request;
        }
        if (Arg == "-o" || Arg == "--output") {
            if (Output)
                throw UsageError("option " + Arg + " given twice");
            if (i + 1 == Args.size())
                throw UsageError("missing argument: FILE after " + Arg);
            Output = Args[++i];
            if (Output->empty())
                throw UsageError("empty file name after " + Arg);
        } else if (Arg == "--place" || Arg.rfind("--place=", 0) == 0) {
            if (Place)
                throw UsageError("option --place given twice");
            if (Arg == "--place" && i + 1 == Args.size())
                throw UsageError("missing value after --place");
            Place = Arg == "--place" ? Args[++i] : Arg.substr(8);
            if (Place->empty())
                throw UsageError("empty value after --place");
        } else if (Arg == "--today") {
            if (Today)
                throw UsageError("option --today given twice");
            Today = true;
        } else if (Arg.size() > 1 && Arg.front() == '-') {
            throw UsageError("unknown option " + QuoteArgument(Arg));
        } else if (!Date) {
            Date = ParseMonthOrDate(Arg, "month");
            DayGiven = Arg.size() == 10;
        } else {
            throw UsageError("unexpected argument " + QuoteArgument(Arg));
        }
    }
    if (!Date)
        throw UsageError("missing argument: YYYY-MM[-DD]");
    if (!Output)
        throw UsageError("missing option: -o FILE");
    ImageFormatOf(*Output);
    if (Place)
        Request.Southern = view_choice::SouthernView(view_choice::TViewChoice::FromPlace,
                                                     static_cast<double>(ObserverOf(CommandPlace(Place)).Latitude));
    Request.Date = *Date;
    Request.Output = *Output;
    if (Today && DayGiven) {
        Request.MarkedDay = Date->Day;
    } else if (Today) {
        std::uint16_t Year = 0, Month = 0, Day = 0;
        rtl::DecodeDate(rtl::Date(), Year, Month, Day);
        if (Year == Date->Year && Month == Date->Month)
            Request.MarkedDay = Day;
    }
    return Request;
}

std::string_view RenderUsage()
{
    return "Usage: lunacal-cli render YYYY-MM[-DD] -o FILE [--today] [--place PLACE]\n\n"
           "The month page as the window draws it, 865 x 581 pixels with its phase pictures.\n"
           "A day given picks its month, as the window's date picker does, and is marked\n"
           "only with --today.\n\n"
           "  --today            the window's marker of today around the day given, or with a\n"
           "                     month alone around today's date where it is in that month.\n"
           "  --place PLACE      the pictures as the window shows them for the place, as seen\n"
           "                     from there: each turned by 180 degrees south of the equator\n"
           "                     (a city's name or LAT,LON[,HEIGHT]).\n"
           "  -o, --output FILE  the image; its format by the extension: .png, .jpg or .jpeg,\n"
           "                     .bmp, .webp (where Qt has a WebP writer); no extension\n"
           "                     (/dev/null, a FIFO) is PNG; '-' is standard output (PNG).\n"
           "                     A file is replaced whole or not at all and keeps its\n"
           "                     permissions; a device or FIFO is written into.\n"
           "  -h, --help         this text\n";
}

std::string ImageFormatOf(std::string_view Output)
{
    const std::size_t Slash = Output.rfind('/');
    const std::string_view Name = Slash == std::string_view::npos ? Output : Output.substr(Slash + 1);
    const std::size_t Dot = Name.rfind('.');
    if (Dot == std::string_view::npos || Dot == 0)
        return "png";
    std::string Extension(Name.substr(Dot + 1));
    for (char& c : Extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (Extension == "png" || Extension == "bmp" || Extension == "webp")
        return Extension;
    if (Extension == "jpg" || Extension == "jpeg")
        return "jpg";
    throw UsageError("unknown image format " + QuoteArgument(std::string(".") + std::string(Name.substr(Dot + 1))) +
                     " of " + QuoteArgument(Output) + " (.png, .jpg, .jpeg, .bmp or .webp)");
}

namespace {

// lunacal-render beside lunacal-cli's own executable (as /proc/self/exe names it):
// in the installed layout's libexec folder, or in the same folder (the build tree).
std::string RenderHelperPath()
{
    std::string Self(4096, '\0');
    const ssize_t Length = readlink("/proc/self/exe", Self.data(), Self.size());
    if (Length <= 0 || static_cast<std::size_t>(Length) >= Self.size())
        throw std::runtime_error(std::string("cannot find the drawing helper lunacal-render: /proc/self/exe: ") +
                                 (Length < 0 ? std::strerror(errno) : "too long"));
    Self.resize(static_cast<std::size_t>(Length));
    const std::string Folder = Self.substr(0, Self.rfind('/') + 1);
    const std::string Candidates[] = {Folder + LUNACAL_RENDER_RELATIVE "/lunacal-render", Folder + "lunacal-render"};
    for (const std::string& Candidate : Candidates)
        if (access(Candidate.c_str(), X_OK) == 0)
            return Candidate;
    throw std::runtime_error("cannot find the drawing helper " + QuoteArgument(Candidates[0]));
}

// Reads Fd to its end.
std::string ReadAll(int Fd)
{
    std::string Text;
    char Buffer[4096];
    for (;;) {
        const ssize_t Got = read(Fd, Buffer, sizeof Buffer);
        if (Got < 0 && errno == EINTR)
            continue;
        if (Got <= 0)
            return Text;
        Text.append(Buffer, static_cast<std::size_t>(Got));
    }
}

}  // namespace

int RunRender(std::span<const std::string> Args)
{
    const RenderRequest Request = ParseRenderArguments(Args);
    if (Request.Help) {
        std::cout << RenderUsage();
        return ExitOk;
    }
    return RunDrawingHelper(Args);
}

int RunDrawingHelper(std::span<const std::string> Args)
{
    const std::string Helper = RenderHelperPath();
    std::vector<char*> Argv;
    Argv.push_back(const_cast<char*>(Helper.c_str()));
    for (const std::string& Arg : Args)
        Argv.push_back(const_cast<char*>(Arg.c_str()));
    Argv.push_back(nullptr);

    // The helper's messages come through a pipe: passed on as they are when it ends
    // with one of the program's exit codes, and replaced by one line when it could not
    // run (the dynamic loader's own message, a signal).
    int Pipe[2];
    if (pipe2(Pipe, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("cannot run the drawing helper: ") + std::strerror(errno));
    std::cout.flush();
    const pid_t Parent = getpid();
    const pid_t Child = fork();
    if (Child < 0) {
        const int Error = errno;
        close(Pipe[0]);
        close(Pipe[1]);
        throw std::runtime_error(std::string("cannot run the drawing helper: ") + std::strerror(Error));
    }
    if (Child == 0) {
        // The helper ends with this process: killed (SIGTERM, SIGINT, SIGHUP from
        // outside, or anything else), it is sent SIGTERM, which its output file takes
        // as an interruption (the temporary file removed, the target as it was). The
        // request survives the exec; a parent that died before it was made is seen by
        // getppid, as prctl(2) advises.
        if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != Parent)
            _exit(128 + SIGTERM);
        dup2(Pipe[1], STDERR_FILENO);
        execv(Helper.c_str(), Argv.data());
        const char* Reason = std::strerror(errno);
        (void)!write(STDERR_FILENO, Reason, std::strlen(Reason));
        _exit(127);
    }
    close(Pipe[1]);
    const std::string Messages = ReadAll(Pipe[0]);
    close(Pipe[0]);
    int Status = 0;
    while (waitpid(Child, &Status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(Status) && WEXITSTATUS(Status) <= ExitUsage) {
        std::cerr << Messages << std::flush;
        return WEXITSTATUS(Status);
    }
    // The last line the helper or the loader wrote says why, if anything does.
    std::string Last = Messages;
    while (!Last.empty() && Last.back() == '\n')
        Last.pop_back();
    Last = Last.substr(Last.rfind('\n') + 1);
    for (char& c : Last)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    if (WIFEXITED(Status) && WEXITSTATUS(Status) == 127)
        throw std::runtime_error("cannot start the drawing helper " + QuoteArgument(Helper) +
                                 (Last.empty() ? std::string() : ": " + Last));
    // The C++ run-time's last words when memory ran out before the helper's main.
    if (Last.find("std::bad_alloc") != std::string::npos)
        throw std::bad_alloc();
    std::string Why = WIFSIGNALED(Status) ? std::string("killed by signal ") + std::to_string(WTERMSIG(Status)) +
                                                " (" + strsignal(WTERMSIG(Status)) + ")"
                                          : "exit code " + std::to_string(WEXITSTATUS(Status));
    if (!Last.empty())
        Why += ": " + Last;
    throw std::runtime_error("the drawing helper " + QuoteArgument(Helper) + " failed, " + Why);
}

}  // namespace cli
