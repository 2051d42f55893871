// time_runs: the wall time of whole commands, run again and again in alternation, for
// scripts/bench.
//
//   time_runs [--until-map | --until-paint] ROUNDS NAME=COMMAND [NAME=COMMAND...]
//
// Every round runs each command once, the order rotated from round to round, so that
// all of them meet the same load of a shared machine; COMMAND is a program and its
// arguments separated by spaces. A run lasts from the spawn to the child's exit, its
// standard output and error going to /dev/null; with --until-map it lasts from the
// spawn to the MapNotify of the first window the child maps on the X display of
// DISPLAY (a top-level window without override-redirect, seen through
// SubstructureNotify on the root window), and the child is then ended with SIGTERM.
// With --until-paint it lasts until the first drawing into that window, the first
// frame that reaches the screen: the X Damage extension reports it, on a damage object
// made for each top-level window as it is created, before the child can draw.
//
// Prints one line per command: NAME, the fastest run and the median run in
// milliseconds; for whole commands then the median CPU time (user + system) of the
// child, with --until-paint the median time to map. Exits 1 when a command fails, or
// maps or draws no window within ten seconds.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct TCommand {
    std::string Name;
    std::vector<std::string> Words;
    std::vector<double> Wall, Cpu, Map;  // seconds
};

double Now()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Seconds(const timeval& t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Spawns the command with its output sent to /dev/null; -1 when it cannot start.
pid_t Spawn(const TCommand& Command)
{
    std::vector<char*> Argv;
    for (const std::string& Word : Command.Words)
        Argv.push_back(const_cast<char*>(Word.c_str()));
    Argv.push_back(nullptr);
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&Actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t Pid = -1;
    const int Error = posix_spawn(&Pid, Argv[0], &Actions, nullptr, Argv.data(), environ);
    posix_spawn_file_actions_destroy(&Actions);
    if (Error != 0) {
        std::fprintf(stderr, "time_runs: cannot start %s: %s\n", Argv[0], std::strerror(Error));
        return -1;
    }
    return Pid;
}

bool RunToExit(TCommand& Command)
{
    const double Start = Now();
    const pid_t Pid = Spawn(Command);
    if (Pid < 0)
        return false;
    int ExitStatus = 0;
    rusage Resources{};
    while (wait4(Pid, &ExitStatus, 0, &Resources) < 0 && errno == EINTR) {
    }
    const double End = Now();
    if (!WIFEXITED(ExitStatus) || WEXITSTATUS(ExitStatus) != 0) {
        std::fprintf(stderr, "time_runs: %s failed (status %d)\n", Command.Words[0].c_str(), ExitStatus);
        return false;
    }
    Command.Wall.push_back(End - Start);
    Command.Cpu.push_back(Seconds(Resources.ru_utime) + Seconds(Resources.ru_stime));
    return true;
}

// The X Damage extension's first event number, when the first paint is waited for.
int DamageEventBase = -1;

// A window may be gone before its damage object is made; that error is no fault of ours.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

// Waits for the MapNotify of a new top-level window, and with the Damage extension
// for the first drawing into it; false at Deadline. MapTime is the time of the map.
bool WaitForWindow(Display* X, double Deadline, double& MapTime)
{
    const int Fd = ConnectionNumber(X);
    Window Mapped = None;
    for (;;) {
        while (XPending(X) > 0) {
            XEvent Event;
            XNextEvent(X, &Event);
            if (Event.type == CreateNotify && DamageEventBase >= 0 && !Event.xcreatewindow.override_redirect)
                XDamageCreate(X, Event.xcreatewindow.window, XDamageReportNonEmpty);
            else if (Event.type == MapNotify && !Event.xmap.override_redirect && Mapped == None) {
                MapTime = Now();
                if (DamageEventBase < 0)
                    return true;
                Mapped = Event.xmap.window;
            } else if (DamageEventBase >= 0 && Event.type == DamageEventBase + XDamageNotify &&
                       reinterpret_cast<const XDamageNotifyEvent&>(Event).drawable == Mapped && Mapped != None)
                return true;
        }
        const double Left = Deadline - Now();
        if (Left <= 0)
            return false;
        pollfd P{Fd, POLLIN, 0};
        poll(&P, 1, static_cast<int>(Left * 1000) + 1);
    }
}

bool RunToWindow(Display* X, TCommand& Command)
{
    XSync(X, True);  // drop what earlier runs left
    const double Start = Now();
    const pid_t Pid = Spawn(Command);
    if (Pid < 0)
        return false;
    double MapTime = 0;
    const bool Shown = WaitForWindow(X, Start + 10.0, MapTime);
    const double End = Now();
    kill(Pid, SIGTERM);
    int ExitStatus = 0;
    while (waitpid(Pid, &ExitStatus, 0) < 0 && errno == EINTR) {
    }
    if (!Shown) {
        std::fprintf(stderr, "time_runs: %s %s no window in 10 s\n", Command.Words[0].c_str(),
                     DamageEventBase >= 0 ? "drew" : "mapped");
        return false;
    }
    Command.Wall.push_back(End - Start);
    if (DamageEventBase >= 0)
        Command.Map.push_back(MapTime - Start);
    return true;
}

int ShowUsage()
{
    std::fprintf(stderr, "usage: time_runs [--until-map | --until-paint] ROUNDS NAME=COMMAND [NAME=COMMAND...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    int i = 1;
    const bool UntilPaint = i < argc && std::strcmp(argv[i], "--until-paint") == 0;
    const bool UntilMap = UntilPaint || (i < argc && std::strcmp(argv[i], "--until-map") == 0);
    if (UntilMap)
        ++i;
    if (argc - i < 2)
        return ShowUsage();
    char* End = nullptr;
    const long Rounds = std::strtol(argv[i++], &End, 10);
    if (*End != '\0' || Rounds < 1 || Rounds > 100000)
        return ShowUsage();
    std::vector<TCommand> Commands;
    for (; i < argc; ++i) {
        const std::string Argument = argv[i];
        const std::size_t Equals = Argument.find('=');
        if (Equals == std::string::npos || Equals == 0)
            return ShowUsage();
        TCommand Command;
        Command.Name = Argument.substr(0, Equals);
        std::size_t From = Equals + 1;
        while (From < Argument.size()) {
            const std::size_t Space = Argument.find(' ', From);
            const std::size_t To = Space == std::string::npos ? Argument.size() : Space;
            if (To > From)
                Command.Words.push_back(Argument.substr(From, To - From));
            From = To + 1;
        }
        if (Command.Words.empty())
            return ShowUsage();
        Commands.push_back(Command);
    }

    Display* X = nullptr;
    if (UntilMap) {
        X = XOpenDisplay(nullptr);
        if (X == nullptr) {
            std::fprintf(stderr, "time_runs: cannot open the X display \"%s\"\n", XDisplayName(nullptr));
            return 1;
        }
        if (UntilPaint) {
            int ErrorBase = 0;
            if (!XDamageQueryExtension(X, &DamageEventBase, &ErrorBase)) {
                std::fprintf(stderr, "time_runs: the X display has no Damage extension\n");
                return 1;
            }
            XSetErrorHandler(IgnoreXError);
        }
        XSelectInput(X, DefaultRootWindow(X), SubstructureNotifyMask);
    }
    for (long Round = 0; Round < Rounds; ++Round)
        for (std::size_t k = 0; k < Commands.size(); ++k) {
            TCommand& Command = Commands[(k + static_cast<std::size_t>(Round)) % Commands.size()];
            if (!(UntilMap ? RunToWindow(X, Command) : RunToExit(Command)))
                return 1;
        }
    if (X != nullptr)
        XCloseDisplay(X);

    for (const TCommand& Command : Commands) {
        std::printf("%s %.3f %.3f", Command.Name.c_str(), *std::min_element(Command.Wall.begin(), Command.Wall.end()) * 1e3,
                    Median(Command.Wall) * 1e3);
        if (!Command.Cpu.empty())
            std::printf(" %.3f", Median(Command.Cpu) * 1e3);
        if (!Command.Map.empty())
            std::printf(" %.3f", Median(Command.Map) * 1e3);
        std::printf("\n");
    }
    return 0;
}
