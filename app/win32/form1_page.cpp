// form1_page: TForm1's paint box Paintbox1 from the keyboard and for a screen reader
// (app/win32/form1.h): its focus, the selected day's ring and arrow keys, the details
// at the cell and the window text that names the selected day. What the keys do is the
// window core's (window_core::PageKeyAction, TWindowCore::Perform).
#include "app/win32/form1.h"

#include <commctrl.h>

#include <string>

#include "app/core/page_geometry.h"
#include "app/uzeffor_russ.h"
#include "app/win32/graphics_gdi.h"

namespace form1 {

namespace {

constexpr const wchar_t* PaintboxClass = L"TPaintBox";
// The keyboard's tooltip has one tool, tracked: shown where the form puts it.
constexpr UINT_PTR DayTipTool = 1;

rtl::TDateTime ToDateTime(const window_core::TDate& Date)
{
    return rtl::EncodeDate(static_cast<std::uint16_t>(Date.Year), static_cast<std::uint16_t>(Date.Month),
                           static_cast<std::uint16_t>(Date.Day));
}

// The controls break lines at CR LF.
std::wstring Lines(const std::string& Utf8)
{
    std::wstring Lines;
    for (const wchar_t c : vcl::gdi::Utf8ToUtf16(Utf8)) {
        if (c == L'\n')
            Lines += L'\r';
        Lines += c;
    }
    return Lines;
}

window_core::TKey KeyOf(WPARAM Key)
{
    using window_core::TKey;
    switch (Key) {
    case VK_LEFT: return TKey::Left;
    case VK_RIGHT: return TKey::Right;
    case VK_UP: return TKey::Up;
    case VK_DOWN: return TKey::Down;
    default: return TKey::Other;
    }
}

bool MovesTheDay(window_core::TAction Action)
{
    using window_core::TAction;
    return Action == TAction::DayBack || Action == TAction::DayForward || Action == TAction::WeekBack ||
           Action == TAction::WeekForward;
}

}  // namespace

void TForm1::CreatePaintbox()
{
    WNDCLASSEXW Class{};
    Class.cbSize = sizeof Class;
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
    // The form, for the paint box's window procedure (the messages of its creation,
    // before this, are the default procedure's).
    SetWindowLongPtrW(FPaintbox1, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    if (!FPaintbox1)
        throw rtl::Exception("CreateWindowExW(Paintbox1) failed (Windows error " + std::to_string(GetLastError()) +
                             ")");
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

void TForm1::InvalidatePage()
{
    if (FPaintbox1)
        InvalidateRect(FPaintbox1, nullptr, FALSE);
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

void TForm1::MoveSelection(window_core::TAction Action)
{
    ShownDate();
    const window_core::TDate Before = FCore.Shown();
    if (FCore.Perform(Action) != Before) {
        SetPickedDate(FCore.Shown());
        PaintOnChange();
    }
    SelectionChanged();
}

// A click on a day's cell selects it.
void TForm1::SelectDayAt(int X, int Y)
{
    const int First = uzeffor_russ::FirstDayPosition(ShownDate());
    for (int p = 0; p < page_geometry::GridCells; ++p) {
        const vcl::TRect Cell = uzeffor_russ::GridCellRect(p, page_geometry::ClientWidth, page_geometry::PageHeight);
        if (X >= Cell.Left && X < Cell.Right - 1 && Y >= Cell.Top && Y < Cell.Bottom - 1) {
            if (FCore.SelectDay(p - First + 1)) {
                SetPickedDate(FCore.Shown());
                PaintOnChange();
            }
            break;
        }
    }
    SelectionChanged();
}

// The selected day's name as the paint box's text, and its details at its cell.
void TForm1::SelectionChanged()
{
    UpdatePageText();
    ShowSelectedDetails();
}

// The paint box's window text, which a screen reader takes for its name (and is told
// of when it changes): the selected day's while the paint box has the focus, the
// month's otherwise.
void TForm1::UpdatePageText()
{
    ShownDate();
    const window_core::TDate Shown = FCore.Shown();
    std::wstring Text;
    try {
        if (FCore.PageFocus()) {
            const std::string Day = Details().DayText(Shown.Day);
            Text = vcl::gdi::Utf8ToUtf16(window_core::DayCellName(Day.substr(0, Day.find('\n')),
                                                                  FCore.Today() == Shown));
        } else {
            Text = vcl::gdi::Utf8ToUtf16(std::string(uzeffor_russ::MonthNames[Shown.Month - 1]) + " " +
                                         std::to_string(Shown.Year));
        }
    } catch (const std::exception& E) {
        Text = vcl::gdi::Utf8ToUtf16(E.what());
    }
    if (Text == FPageText)
        return;
    FPageText = Text;
    SetWindowTextW(FPaintbox1, FPageText.c_str());
    // Another day selected by a key the form handles (PageDown, Home, the wheel): its
    // details follow it.
    if (FCore.PageFocus())
        ShowSelectedDetails();
}

void TForm1::ShowSelectedDetails()
{
    if (!FDayTip)
        return;
    if (!FCore.PageFocus()) {
        SendMessageW(FDayTip, TTM_TRACKACTIVATE, FALSE, 0);
        return;
    }
    ShownDate();
    const window_core::TDate Shown = FCore.Shown();
    try {
        FDayTipText = Lines(Details().DayText(Shown.Day));
    } catch (const std::exception& E) {
        FDayTipText = vcl::gdi::Utf8ToUtf16(E.what());
    }
    TOOLINFOW Tool{};
    Tool.cbSize = sizeof Tool;
    Tool.hwnd = FPaintbox1;
    Tool.uId = DayTipTool;
    Tool.hinst = FInstance;
    Tool.lpszText = FDayTipText.data();
    SendMessageW(FDayTip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&Tool));
    // Below the cell's top-left corner, over the lower part of the cell.
    const vcl::TRect Cell =
        uzeffor_russ::DayCellRect(ToDateTime(Shown), page_geometry::ClientWidth, page_geometry::PageHeight, Shown.Day);
    POINT At{Cell.Left + 4, Cell.Bottom - 4};
    ClientToScreen(FPaintbox1, &At);
    SendMessageW(FDayTip, TTM_TRACKPOSITION, 0, MAKELPARAM(At.x, At.y));
    SendMessageW(FDayTip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&Tool));
}

// The ring of the selected day while the paint box has the focus, as the Qt window
// draws it: under today's frame, never into the page (FPage).
void TForm1::DrawSelection(HDC DC)
{
    const int Day = FCore.MarkedDay();
    if (Day == 0)
        return;
    HBRUSH Brush = CreateSolidBrush(vcl::gdi::ColorToRGB(uzeffor_russ::SelectionMarkerColor));
    for (const vcl::TRect& Bar : uzeffor_russ::SelectionMarkerBars(ToDateTime(FCore.Shown()),
                                                                    page_geometry::ClientWidth,
                                                                    page_geometry::PageHeight, Day)) {
        const RECT Area{Bar.Left, Bar.Top, Bar.Right, Bar.Bottom};
        FillRect(DC, &Area, Brush);
    }
    DeleteObject(Brush);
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
        return DLGC_WANTARROWS;
    case WM_SETFOCUS:
        FCore.SetPageFocus(true);
        FFocused = FPaintbox1;
        InvalidatePage();
        SelectionChanged();
        return 0;
    case WM_KILLFOCUS:
        FCore.SetPageFocus(false);
        InvalidatePage();
        SelectionChanged();
        return 0;
    case WM_KEYDOWN: {
        const window_core::TAction Action = window_core::PageKeyAction(KeyOf(W), GetKeyState(VK_CONTROL) < 0);
        if (MovesTheDay(Action)) {
            MoveSelection(Action);
            return 0;
        }
        break;
    }
    case WM_LBUTTONDOWN:
        if (GetFocus() != FPaintbox1)
            SetFocus(FPaintbox1);
        SelectDayAt(static_cast<short>(LOWORD(L)), static_cast<short>(HIWORD(L)));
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
