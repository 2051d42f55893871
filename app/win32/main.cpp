// lunacal: the calendar's Windows program. Reads its command line (app/window_args.h,
// as the Qt window does: lunacal [YYYY-MM[-DD]] [--help] [--version]), creates the
// main form with its controls and runs the message loop until the window is closed.
// --help and --version answer in a message box, as Windows programs do; a bad
// argument gets one line in an error box (and on the standard error where the program
// has one) and exit code 2. The settings it keeps, the southern view and the place, are
// in HKCU\Software\Lunacal (app/win32/registry_store.h).
#include <exception>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/win32/form1.h"
#include "app/win32/graphics_gdi.h"
#include "app/window_args.h"

#include <shellapi.h>

#ifndef LUNACAL_VERSION
#define LUNACAL_VERSION "unknown"
#endif

namespace {

// The arguments after the program's name, UTF-8.
std::vector<std::string> Arguments()
{
    std::vector<std::string> Args;
    int Count = 0;
    if (LPWSTR* List = CommandLineToArgvW(GetCommandLineW(), &Count)) {
        for (int i = 1; i < Count; ++i)
            Args.push_back(vcl::gdi::Utf16ToUtf8(List[i]));
        LocalFree(List);
    }
    return Args;
}

// Line on the standard error, where the program was given one (redirected, or the
// console of the program that started it).
void WriteStandardError(const std::string& Line)
{
    HANDLE Error = GetStdHandle(STD_ERROR_HANDLE);
    if ((Error == nullptr || Error == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS))
        Error = GetStdHandle(STD_ERROR_HANDLE);
    if (Error == nullptr || Error == INVALID_HANDLE_VALUE)
        return;
    DWORD Written = 0;
    WriteFile(Error, Line.data(), static_cast<DWORD>(Line.size()), &Written, nullptr);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE Instance, HINSTANCE, PWSTR, int CmdShow)
{
    const window_args::TWindowArgs Args = window_args::Parse(Arguments());
    const std::wstring Title = form1::ApplicationTitle();
    switch (Args.Action) {
    case window_args::TWindowArgs::TAction::Help:
        MessageBoxW(nullptr, vcl::gdi::ControlText(window_args::HelpText()).c_str(), Title.c_str(), MB_OK | MB_ICONINFORMATION);
        return 0;
    case window_args::TWindowArgs::TAction::Version:
        MessageBoxW(nullptr, vcl::gdi::ControlText("lunacal " LUNACAL_VERSION).c_str(), Title.c_str(), MB_OK | MB_ICONINFORMATION);
        return 0;
    case window_args::TWindowArgs::TAction::Error:
        WriteStandardError("lunacal: " + Args.Error + "\n");
        MessageBoxW(nullptr, vcl::gdi::ControlText("lunacal: " + Args.Error).c_str(), Title.c_str(), MB_OK | MB_ICONERROR);
        return 2;
    case window_args::TWindowArgs::TAction::Open:
        break;
    }
    try {
        // Without a date, today (no date at all: {0, 0, 0}).
        const window_core::TDate OpenOn =
            Args.HasDate ? window_core::TDate{Args.Year, Args.Month, Args.Day} : window_core::TDate{0, 0, 0};
        // The tests' clock (LUNACAL_TEST_NOW), else the system's.
        const wchar_t* TestNow = _wgetenv(L"LUNACAL_TEST_NOW");
        form1::TForm1 Form1(Instance, OpenOn, Args.Tray,
                            TestNow ? window_core::TestClock(vcl::gdi::Utf16ToUtf8(TestNow)) : nullptr);
        // --tray: the icon alone, where there is a notification area.
        if (!Args.Tray || !Form1.TrayShown()) {
            if (Args.Tray)
                WriteStandardError("lunacal: " + std::string(window_core::NoTray) + "\n");
            Form1.Show(CmdShow);
        }
        MSG Message;
        while (GetMessageW(&Message, nullptr, 0, 0) > 0) {
            if (Form1.PreTranslate(Message))
                continue;
            TranslateMessage(&Message);
            DispatchMessageW(&Message);
        }
        return static_cast<int>(Message.wParam);
    } catch (const std::exception& E) {
        // Only start-up can end here: the handlers show their own errors.
        MessageBoxW(nullptr, vcl::gdi::ControlText(E.what()).c_str(), Title.c_str(), MB_OK | MB_ICONERROR);
        return 1;
    }
}
