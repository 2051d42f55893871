#include "app/win32/tray_icon.h"

#include <shellapi.h>

#include <algorithm>
#include <vector>

#include "app/core/page_geometry.h"

namespace tray_icon {

namespace {

constexpr UINT IconId = 1;

// Copies Text into a fixed field of the structure, cut to fit.
template <std::size_t N>
void CopyInto(wchar_t (&Field)[N], const std::wstring& Text)
{
    const std::size_t Length = std::min(Text.size(), N - 1);
    std::copy_n(Text.c_str(), Length, Field);
    Field[Length] = L'\0';
}

}  // namespace

TTrayIcon::TTrayIcon(HWND Owner, UINT Message, HICON Fallback) : FOwner(Owner), FMessage(Message), FFallback(Fallback)
{
}

TTrayIcon::~TTrayIcon()
{
    if (FAdded) {
        NOTIFYICONDATAW Icon = Data();
        Shell_NotifyIconW(NIM_DELETE, &Icon);
    }
    if (FPicture)
        DestroyIcon(FPicture);
}

NOTIFYICONDATAW TTrayIcon::Data() const
{
    NOTIFYICONDATAW Icon{};
    Icon.cbSize = sizeof Icon;
    Icon.hWnd = FOwner;
    Icon.uID = IconId;
    Icon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
    Icon.uCallbackMessage = FMessage;
    Icon.hIcon = FPicture ? FPicture : FFallback;
    CopyInto(Icon.szTip, FToolTip);
    return Icon;
}

bool TTrayIcon::Add()
{
    if (FAdded)
        return true;
    NOTIFYICONDATAW Icon = Data();
    FAdded = Shell_NotifyIconW(NIM_ADD, &Icon) != FALSE;
    if (FAdded) {
        Icon.uVersion = NOTIFYICON_VERSION_4;
        Shell_NotifyIconW(NIM_SETVERSION, &Icon);
    }
    return FAdded;
}

bool TTrayIcon::Show()
{
    FShown = Add();
    return FShown;
}

void TTrayIcon::Hide()
{
    FShown = false;
    if (FAdded) {
        NOTIFYICONDATAW Icon = Data();
        Shell_NotifyIconW(NIM_DELETE, &Icon);
        FAdded = false;
    }
}

void TTrayIcon::Set(HICON Picture, const std::wstring& ToolTip)
{
    if (Picture) {
        if (FPicture)
            DestroyIcon(FPicture);
        FPicture = Picture;
    }
    FToolTip = ToolTip;
    if (FAdded) {
        NOTIFYICONDATAW Icon = Data();
        Shell_NotifyIconW(NIM_MODIFY, &Icon);
    }
}

bool TTrayIcon::Balloon(const std::wstring& Title, const std::wstring& Text)
{
    if (!Add())
        return false;
    NOTIFYICONDATAW Icon = Data();
    Icon.uFlags = NIF_INFO;
    CopyInto(Icon.szInfoTitle, Title);
    CopyInto(Icon.szInfo, Text);
    Icon.dwInfoFlags = NIIF_INFO;
    return Shell_NotifyIconW(NIM_MODIFY, &Icon) != FALSE;
}

void TTrayIcon::BalloonGone()
{
    if (!FShown)
        Hide();
}

void TTrayIcon::Restore()
{
    FAdded = false;
    if (FShown)
        Add();
}

HICON MoonIcon(const std::uint32_t* Bits, int Width, int Picture, bool Southern)
{
    using namespace page_geometry;
    if (Bits == nullptr || Picture < 0 || Picture >= SheetPictures)
        return nullptr;
    const int Left = SheetLeft + SheetColumnStep * (Picture % 7), Top = SheetTop + SheetRowStep * (Picture / 7);
    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof Info.bmiHeader;
    Info.bmiHeader.biWidth = PictureSize;
    Info.bmiHeader.biHeight = -PictureSize;  // top-down
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    Info.bmiHeader.biCompression = BI_RGB;
    void* Pixels = nullptr;
    HBITMAP Color = CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, &Pixels, nullptr, 0);
    if (Color == nullptr)
        return nullptr;
    auto* Out = static_cast<std::uint32_t*>(Pixels);
    for (int y = 0; y < PictureSize; ++y)
        for (int x = 0; x < PictureSize; ++x) {
            const int From = Southern ? (PictureSize - 1 - y) * Width + (PictureSize - 1 - x) : y * Width + x;
            Out[y * PictureSize + x] = Bits[Top * Width + Left + From] | 0xFF000000u;  // opaque
        }
    const std::vector<BYTE> Zeros(static_cast<std::size_t>((PictureSize + 15) / 16 * 2 * PictureSize), 0);
    HBITMAP Mask = CreateBitmap(PictureSize, PictureSize, 1, 1, Zeros.data());
    ICONINFO Icon{TRUE, 0, 0, Mask, Color};
    HICON Made = CreateIconIndirect(&Icon);
    DeleteObject(Mask);
    DeleteObject(Color);
    return Made;
}

}  // namespace tray_icon
