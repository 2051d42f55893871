// lunacal: the moon-phase calendar's window.
#include <QApplication>
#include <QDate>
#include <QIcon>

#include <cstdio>
#include <string>
#include <vector>

#include "app/uzeffor_russ_form.h"
#include "app/window_args.h"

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

    QApplication Application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lunacal"));
    QApplication::setApplicationDisplayName(QStringLiteral("Календарь фаз Луны"));
    // The desktop entry io.github.lunacal.Lunacal.desktop: Wayland compositors match the
    // window to it (its name and icon) by this id.
    QApplication::setDesktopFileName(QStringLiteral("io.github.lunacal.Lunacal"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/lunacal.png")));
    InstallQtTranslations(Application);

    TForm1 Form1;
    if (Args.HasDate)
        Form1.OpenOn(QDate(Args.Year, Args.Month, Args.Day));
    Form1.show();
    return QApplication::exec();
}
