// lunacal: the moon-phase calendar's window.
#include <QApplication>
#include <QDate>
#include <QIcon>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <future>
#include <string>
#include <vector>

#include <fontconfig/fontconfig.h>

#include "app/core/window_core.h"
#include "app/qt_translations.h"
#include "app/tray_qt.h"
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
    // the display (some 20 ms): fontconfig reads its configuration and font caches
    // (FcInit, some 8 ms, which Qt would otherwise do at the form's first text), date/tz
    // walks the zoneinfo folder to find the system's zone (some 4 ms), and the opening
    // month's ages at noon are worked out for its pictures (31 of them, some 3 ms, which
    // the page would otherwise compute before the first frame). None touches Qt.
    auto Found = std::async(std::launch::async, [&Args] {
        FcInit();
        TForm1::TStart Start{civil::TIanaZone::System(), QDate(), {}};
        const window_core::TDate Month = Args.HasDate ? window_core::TDate{Args.Year, Args.Month, 1} : window_core::Today();
        try {
            Start.Pictures = phases::MonthPictures(static_cast<std::uint16_t>(Month.Year),
                                                   static_cast<std::uint16_t>(Month.Month));
        } catch (const std::exception&) {
            // Left to the page, which shows what is wrong.
        }
        return Start;
    });

    QApplication Application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lunacal"));
    QApplication::setApplicationDisplayName(QString::fromUtf8(window_core::ApplicationTitle.data(),
                                                              static_cast<qsizetype>(window_core::ApplicationTitle.size())));
    // The desktop entry io.github.lunacal.Lunacal.desktop: Wayland compositors match the
    // window to it (its name and icon) by this id.
    QApplication::setDesktopFileName(QStringLiteral("io.github.lunacal.Lunacal"));
    // Qt's dialogs in Russian, as the window and its picker, whatever the locale.
    qt_translations::InstallRussian(Application);

    // Fontconfig is ready before the form's first text.
    TForm1::TStart Start = Found.get();
    if (Args.HasDate)
        Start.OpenOn = QDate(Args.Year, Args.Month, Args.Day);
    Start.Tray = Args.Tray;
    // The tests' clock (LUNACAL_TEST_NOW), else the system's.
    if (const char* TestNow = std::getenv("LUNACAL_TEST_NOW"))
        Start.Now = window_core::TestClock(TestNow);
    TForm1 Form1(std::move(Start));
    // The form's icon is the program's, for its dialogs too.
    QApplication::setWindowIcon(Form1.windowIcon());
    // --tray: the icon alone, where there is a notification area.
    if (!Args.Tray || Form1.Tray() == nullptr) {
        if (Args.Tray)
            std::fprintf(stderr, "lunacal: %s\n", window_core::NoTray.data());
        Form1.show();
    }
    return QApplication::exec();
}
