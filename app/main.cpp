// lunacal: the moon-phase calendar's window.
#include <QApplication>
#include <QDate>
#include <QIcon>

#include <cstdio>
#include <future>
#include <string>
#include <vector>

#include <fontconfig/fontconfig.h>

#include "app/core/window_core.h"
#include "app/uzeffor_russ_form.h"
#include "app/window_args.h"
#include "civil/iana_zone.h"

#ifndef LUNACAL_VERSION
#define LUNACAL_VERSION "unknown"
#endif

int main(int argc, char** argv)
{
    // The command line is read before the window system is opened: --help, --version
    // and a bad argument answer on the terminal, with or without a display.
    const window_args::TWindowArgs Args = window_args::Parse(std::vector<std::string>(argv + 1, argv + argc));
    switch (Args.Action) {
    case window_args::TWindowArgs::TAction::Help:
        std::fputs(window_args::HelpText().c_str(), stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    case window_args::TWindowArgs::TAction::Version:
        std::fputs("lunacal " LUNACAL_VERSION "\n", stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    case window_args::TWindowArgs::TAction::Error:
        std::fprintf(stderr, "lunacal: %s\n", Args.Error.c_str());
        return 2;
    case window_args::TWindowArgs::TAction::Open:
        break;
    }

    // Done on a thread of its own while Qt loads its platform plugin and connects to
    // the display (some 25 ms): fontconfig reads its configuration and font caches
    // (FcInit, some 5 ms, which Qt would otherwise do at the form's first text), and
    // date/tz walks the zoneinfo folder to find the system's zone (some 3 ms).
    // Neither touches Qt.
    auto Zone = std::async(std::launch::async, [] {
        FcInit();
        return civil::TIanaZone::System();
    });

    QApplication Application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lunacal"));
    QApplication::setApplicationDisplayName(QString::fromUtf8(window_core::ApplicationTitle.data(),
                                                              static_cast<qsizetype>(window_core::ApplicationTitle.size())));
    // The desktop entry io.github.lunacal.Lunacal.desktop: Wayland compositors match the
    // window to it (its name and icon) by this id.
    QApplication::setDesktopFileName(QStringLiteral("io.github.lunacal.Lunacal"));
    InstallQtTranslations(Application);

    // Fontconfig is ready before the form's first text.
    TForm1 Form1(TForm1::TStart{Zone.get(), Args.HasDate ? QDate(Args.Year, Args.Month, Args.Day) : QDate()});
    // The form's icon is the program's, for its dialogs too.
    QApplication::setWindowIcon(Form1.windowIcon());
    Form1.show();
    return QApplication::exec();
}
