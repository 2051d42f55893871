// form1_page: TForm1's paint box Paintbox1 from the keyboard and for a screen reader
// (app/win32/form1.h): its focus, the arrow keys, the click on a day, the selected day's
// details at its cell and the window text that names it. What they do is the window
// presenter's (SetPageFocus, PageKey, Click, and the TSelection it gives back).
#include "app/win32/form1.h"

#include <commctrl.h>

#include <string>

#include "app/core/page_geometry.h"
#include "app/win32/graphics_gdi.h"

namespace form1 {

namespace {

constexpr const wchar_t* PaintboxClass = L"TPaintBox";
// The keyboard's tooltip has one tool, tracked: shown where the form puts it.
constexpr UINT_PTR DayTipTool = 1;

window_core::TKey KeyOf(WPARAM Key)
{
    using window_core::TKey;
    switch (Key) {
    case VK_LEFT: return TKey::Left;
    case VK_RIGHT: return TKey::Right;
    case VK_UP: return TKey::Up;
    case VK_DOWN: return TKey::Down;
    case VK_RETURN: return TKey::Enter;
    default: return TKey::Other;
    }
}

}  // namespace

void TForm1::CreatePaintbox()
{
    WNDCLASSEXW Class{};
    Class.cbSize = sizeof Class;
    Class.style = CS_DBLCLKS;  // a double click on a day opens its view
    Class.lpfnWndProc = PaintboxProc;
    Class.hInstance = FInstance;
    Class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    Class.lpszClassName = PaintboxClass;
    if (!RegisterClassExW(&Class))
        throw rtl::Exception("RegisterClassExW(TPaintBox) failed (Windows error " + std::to_string(GetLastError()) +
                             ")");
    FPaintbox1 = CreateWindowExW(0, PaintboxClass, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0,
                                 page_geometry::ClientWidth, page_geometry::PageHeight, FHandle, nullptr, FInstance,
                                 nullptr);
    if (!FPaintbox1)
        throw rtl::Exception("CreateWindowExW(Paintbox1) failed (Windows error " + std::to_string(GetLastError()) +
                             ")");
    // The form, for the paint box's window procedure (the messages of its creation,
    // before this, are the default procedure's).
    SetWindowLongPtrW(FPaintbox1, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // The keyboard's tooltip: tracked, so that it shows at the selected cell whatever
    // the pointer does.
    FDayTip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, FHandle, nullptr,
                              FInstance, nullptr);
    if (FDayTip) {
        SendMessageW(FDayTip, TTM_SETMAXTIPWIDTH, 0, 420);
        TOOLINFOW Tool{};
        Tool.cbSize = sizeof Tool;
        Tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
        Tool.hwnd = FPaintbox1;
        Tool.uId = DayTipTool;
        Tool.hinst = FInstance;
        Tool.lpszText = const_cast<wchar_t*>(L"");
        SendMessageW(FDayTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&Tool));
    }
}

// Tab and Shift+Tab: from the picker (any of its fields) to the page and back; the
// message loop has no dialog manager to do it.
bool TForm1::TabKey(const MSG& Message)
{
    if (Message.message != WM_KEYDOWN || Message.wParam != VK_TAB || GetKeyState(VK_CONTROL) < 0 ||
        GetKeyState(VK_MENU) < 0)
        return false;
    HWND Focus = GetFocus();
    SetFocus(Focus == FPaintbox1 ? Fmc1 : FPaintbox1);
    return true;
}

// The paint box's window text, which a screen reader takes for its name (and is told
// of when it changes): the selected day's while the paint box has the focus, the
// month's otherwise.
void TForm1::UpdatePageText()
{
    if (!FPaintbox1)
        return;
    const std::wstring Text = vcl::gdi::Utf8ToUtf16(FSelection.Focus ? FSelection.Name : FPageName);
    if (Text == FPageText)
        return;
    FPageText = Text;
    SetWindowTextW(FPaintbox1, FPageText.c_str());
}

// The selected day's details in the keyboard's tooltip, below its cell's top-left
// corner, while the page has the focus.
void TForm1::ShowSelectedDetails()
{
    if (!FDayTip)
        return;
    if (!FSelection.Focus) {
        SendMessageW(FDayTip, TTM_TRACKACTIVATE, FALSE, 0);
        return;
    }
    // One tooltip at a time: the pointer's gives way to the keyboard's.
    if (FToolTips)
        SendMessageW(FToolTips, TTM_POP, 0, 0);
    FDayTipText = vcl::gdi::ControlText(FSelection.Details);
    TOOLINFOW Tool{};
    Tool.cbSize = sizeof Tool;
    Tool.hwnd = FPaintbox1;
    Tool.uId = DayTipTool;
    Tool.hinst = FInstance;
    Tool.lpszText = FDayTipText.data();
    SendMessageW(FDayTip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&Tool));
    POINT At{FSelection.Cell.Left + 4, FSelection.Cell.Bottom - 3};
    ClientToScreen(FPaintbox1, &At);
    SendMessageW(FDayTip, TTM_TRACKPOSITION, 0, MAKELPARAM(At.x, At.y));
    SendMessageW(FDayTip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&Tool));
}

LRESULT CALLBACK TForm1::PaintboxProc(HWND Window, UINT Message, WPARAM W, LPARAM L)
{
    if (auto* Form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(Window, GWLP_USERDATA)))
        return Form->HandlePaintbox(Message, W, L);
    return DefWindowProcW(Window, Message, W, L);
}

LRESULT TForm1::HandlePaintbox(UINT Message, WPARAM W, LPARAM L)
{
    switch (Message) {
    case WM_ERASEBKGND:
        return 1;  // the page covers the whole paint box
    case WM_PAINT:
        PaintOnWmPaint();
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | (W == VK_RETURN ? DLGC_WANTMESSAGE : 0);
    case WM_SETFOCUS:
        FFocused = FPaintbox1;
        FPresenter->SetPageFocus(true);
        return 0;
    case WM_KILLFOCUS:
        FPresenter->SetPageFocus(false);
        return 0;
    case WM_KEYDOWN:
        if (const window_core::TKey Key = KeyOf(W); Key != window_core::TKey::Other &&
                                                     FPresenter->PageKey(Key, GetKeyState(VK_CONTROL) < 0))
            return 0;
        break;
    case WM_LBUTTONDOWN:
        if (GetFocus() != FPaintbox1)
            SetFocus(FPaintbox1);
        FPresenter->Click(static_cast<short>(LOWORD(L)), static_cast<short>(HIWORD(L)));
        return 0;
    case WM_LBUTTONDBLCLK:
        FPresenter->DoubleClick(static_cast<short>(LOWORD(L)), static_cast<short>(HIWORD(L)));
        return 0;
    case WM_NOTIFY:
        // The cells' tooltips ask the form for their texts.
        return HandleForm(Message, W, L);
    case WM_DESTROY:
        if (FDayTip)
            DestroyWindow(FDayTip);
        FDayTip = nullptr;
        break;
    }
    return DefWindowProcW(FPaintbox1, Message, W, L);
}

}  // namespace form1
