// lunacal: the calendar's Windows program. Creates the main form with its controls
// and runs the message loop until the window is closed. The one setting it keeps, the
// southern view, is in HKCU\Software\Lunacal.
#include <exception>

#include "app/win32/form1.h"
#include "app/win32/graphics_gdi.h"

int WINAPI wWinMain(HINSTANCE Instance, HINSTANCE, PWSTR, int CmdShow)
{
    try {
        form1::TForm1 Form1(Instance);
        Form1.Show(CmdShow);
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
        MessageBoxW(nullptr, vcl::gdi::Utf8ToUtf16(E.what()).c_str(), form1::ApplicationTitle,
                    MB_OK | MB_ICONERROR);
        return 1;
    }
}
