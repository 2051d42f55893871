// tray_icon: the Win32 program's icon in the notification area (Shell_NotifyIconW):
// today's Moon, the tooltip, and the balloon of a reminder (NIF_INFO). The icon sends
// its mouse events to the owner window as Message (lParam: the mouse message). A
// balloon wanted while the icon is not shown brings the icon for as long as the balloon
// is up (Hide after NIN_BALLOONTIMEOUT or NIN_BALLOONUSERCLICK).
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <string>

namespace tray_icon {

class TTrayIcon {
public:
    TTrayIcon(HWND Owner, UINT Message, HICON Fallback);
    ~TTrayIcon();
    TTrayIcon(const TTrayIcon&) = delete;
    TTrayIcon& operator=(const TTrayIcon&) = delete;

    // Shown as the user asked (false where there is no notification area).
    bool Show();
    void Hide();
    bool Shown() const { return FShown; }
    // The picture (the icon takes it over; null: the program's icon) and the tooltip.
    void Set(HICON Picture, const std::wstring& ToolTip);
    // A balloon (the icon brought up for it where it is not shown): false where there
    // is no notification area.
    bool Balloon(const std::wstring& Title, const std::wstring& Text);
    // The balloon is gone: the icon goes with it where it came for the balloon alone.
    void BalloonGone();
    // The notification area came back (the shell's TaskbarCreated): the icon again.
    void Restore();

private:
    bool Add();
    NOTIFYICONDATAW Data() const;

    HWND FOwner;
    UINT FMessage;
    HICON FFallback;
    HICON FPicture = nullptr;
    std::wstring FToolTip;
    bool FAdded = false;   // in the notification area
    bool FShown = false;   // as the user asked
};

// Today's Moon as an icon: picture Picture (0..27) of the 32-bit top-down sheet Bits
// (Width pixels a row), turned by 180 degrees for the southern view.
HICON MoonIcon(const std::uint32_t* Bits, int Width, int Picture, bool Southern);

}  // namespace tray_icon
