/*
 * Runs the modal day view: Run registers the window class once, sizes a frame around the fixed
 * client layout, centres it over the owner, disables the owner and pumps messages until the shared
 * TState says Done. ViewProc gets that TState through CreateWindowExW's creation parameter and
 * keeps it in GWLP_USERDATA. WM_CREATE builds the child controls from the TDayView, and
 * WM_DRAWITEM paints the two owner-drawn statics through a GDI canvas. Every way of closing ends
 * in DestroyWindow, whose WM_DESTROY sets Done and so ends Run's loop.
 */
#include "app/win32/day_view.h"

#include <algorithm>
#include <string>

#include "app/vcl/graphics.h"
#include "app/win32/graphics_gdi.h"

namespace day_view_win32 {

namespace {

// The layout of the client area, pixels.
constexpr int Margin = 12;
constexpr int MomentHeight = 18;
constexpr int FactsLeft = Margin + day_view::MoonSize + Margin;
// The chart starts below the moon, a 4-pixel gap, the moment line and 8 more pixels.
constexpr int ChartTop = Margin + day_view::MoonSize + 4 + MomentHeight + 8;
constexpr int ClientWidth = Margin + day_view::ChartWidth + Margin;
constexpr int ButtonWidth = 90, ButtonHeight = 26;
constexpr int ButtonTop = ChartTop + day_view::ChartHeight + Margin;
constexpr int ClientHeight = ButtonTop + ButtonHeight + Margin;

// View is held by reference, so the TDayView passed to Run must outlive the window; Done is set
// only by WM_DESTROY.
struct TState {
    const day_view::TDayView& View;
    bool Done = false;
};

std::wstring Wide(const std::string& Text)
{
    return vcl::gdi::Utf8ToUtf16(Text);
}

HWND Control(HWND Parent, const wchar_t* Class, const std::string& Text, DWORD Style, int Id, int X, int Y, int W,
             int H)
{
    HWND Child = CreateWindowExW(0, Class, Wide(Text).c_str(), WS_CHILD | WS_VISIBLE | Style, X, Y, W, H, Parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(Id)), nullptr, nullptr);
    SendMessageW(Child, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    return Child;
}

void Build(HWND Window, const day_view::TDayView& View)
{
    // The pictures' texts are what a screen reader reads of a static control.
    Control(Window, L"STATIC", View.MoonName + ". " + View.MoonDescription, SS_OWNERDRAW, IdMoon, Margin, Margin,
            day_view::MoonSize, day_view::MoonSize);
    Control(Window, L"STATIC", View.MoonMoment, SS_CENTER, IdMoment, Margin - 6, Margin + day_view::MoonSize + 4,
            day_view::MoonSize + 12, MomentHeight);
    // The list's height, ChartTop - 8 - Margin, makes its bottom line up with the moment line's
    // bottom, at Margin + MoonSize + 4 + MomentHeight.
    HWND Facts = Control(Window, L"LISTBOX", "Сведения о дне",
                         WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOINTEGRALHEIGHT | LBS_NOSEL, IdFacts, FactsLeft,
                         Margin, ClientWidth - Margin - FactsLeft, ChartTop - 8 - Margin);
    for (const std::string& Fact : View.Facts)
        SendMessageW(Facts, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(Fact).c_str()));
    Control(Window, L"STATIC", View.Chart.Name + ". " + View.Chart.Description, SS_OWNERDRAW, IdChart, Margin,
            ChartTop, day_view::ChartWidth, day_view::ChartHeight);
    Control(Window, L"BUTTON", "Закрыть", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, ClientWidth - Margin - ButtonWidth,
            ButtonTop, ButtonWidth, ButtonHeight);
    // The keyboard starts in the list, so the arrow keys scroll the facts at once.
    SetFocus(Facts);
}

void DrawItem(const DRAWITEMSTRUCT& Item, const day_view::TDayView& View)
{
    const auto Canvas = vcl::gdi::CanvasOnDC(Item.hDC);
    if (Item.CtlID == IdMoon) {
        // The moon is drawn on the button-face colour, the same colour the class's background
        // brush (COLOR_BTNFACE + 1) fills in.
        const COLORREF Face = GetSysColor(COLOR_BTNFACE);
        day_view::DrawMoonAsSeen(*Canvas, vcl::Rect(0, 0, day_view::MoonSize, day_view::MoonSize), View.MoonInstant,
                                 View.Observer, static_cast<vcl::TColor>(Face));
    } else if (Item.CtlID == IdChart) {
        night_chart_picture::Paint(View.Chart, *Canvas);
    }
}

LRESULT CALLBACK ViewProc(HWND Window, UINT Message, WPARAM W, LPARAM L)
{
    // State is null until WM_NCCREATE stores it, so any message before that sees null; WM_DESTROY
    // checks for it.
    auto* State = reinterpret_cast<TState*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
    switch (Message) {
    case WM_NCCREATE:
        SetWindowLongPtrW(Window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(L)->lpCreateParams));
        // DefWindowProcW must still handle WM_NCCREATE, or window creation fails.
        break;
    case WM_CREATE:
        Build(Window, State->View);
        return 0;
    case WM_DRAWITEM:
        DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(L), State->View);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(W) == IDCANCEL)
            DestroyWindow(Window);
        return 0;
    case WM_CLOSE:
        DestroyWindow(Window);
        return 0;
    case WM_DESTROY:
        if (State != nullptr)
            State->Done = true;
        return 0;
    default:
        break;
    }
    return DefWindowProcW(Window, Message, W, L);
}

}  // namespace

void Run(HINSTANCE Instance, HWND Owner, const day_view::TDayView& View)
{
    // The static registers the class once per process; a failed registration (0) is kept, so every
    // later call returns at once.
    static const ATOM Registered = [Instance] {
        WNDCLASSEXW Class{};
        Class.cbSize = sizeof Class;
        Class.lpfnWndProc = ViewProc;
        Class.hInstance = Instance;
        Class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        Class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        Class.lpszClassName = ClassName;
        return RegisterClassExW(&Class);
    }();
    if (Registered == 0)
        return;
    TState State{View};
    const DWORD Style = WS_POPUP | WS_CAPTION | WS_SYSMENU, ExStyle = WS_EX_DLGMODALFRAME;
    RECT Frame{0, 0, ClientWidth, ClientHeight};
    AdjustWindowRectEx(&Frame, Style, FALSE, ExStyle);
    const int Width = Frame.right - Frame.left, Height = Frame.bottom - Frame.top;
    RECT Over{};
    GetWindowRect(Owner, &Over);
    // The view is centred over the owner and clamped at 0, e.g. owner left 100, right 900, Width
    // 600: X = 100 + (800 - 600) / 2 = 200.
    const int X = std::max(0L, Over.left + (Over.right - Over.left - Width) / 2);
    const int Y = std::max(0L, Over.top + (Over.bottom - Over.top - Height) / 2);
    HWND Window = CreateWindowExW(ExStyle, ClassName, Wide(View.Title).c_str(), Style, X, Y, Width, Height, Owner,
                                  nullptr, Instance, &State);
    if (Window == nullptr)
        return;
    // The owner is disabled only after the window exists, so a failed creation leaves it usable.
    EnableWindow(Owner, FALSE);
    ShowWindow(Window, SW_SHOW);
    MSG Message;
    while (!State.Done) {
        const BOOL Got = GetMessageW(&Message, nullptr, 0, 0);
        // GetMessageW returns 0 on WM_QUIT; posting it again lets the program's own loop see it
        // and end too.
        if (Got == 0) {
            PostQuitMessage(static_cast<int>(Message.wParam));
            break;
        }
        if (Got < 0)
            break;
        // Esc in the view or any of its controls closes it before dialog handling can give the key
        // to the focused control.
        if (Message.message == WM_KEYDOWN && Message.wParam == VK_ESCAPE &&
            (Message.hwnd == Window || IsChild(Window, Message.hwnd))) {
            DestroyWindow(Window);
            continue;
        }
        if (!IsDialogMessageW(Window, &Message)) {
            TranslateMessage(&Message);
            DispatchMessageW(&Message);
        }
    }
    // The owner is enabled again before it is activated, since a disabled window cannot become
    // active.
    EnableWindow(Owner, TRUE);
    SetActiveWindow(Owner);
    // The loop may end on WM_QUIT or an error with the window still alive.
    if (IsWindow(Window))
        DestroyWindow(Window);
}

}  // namespace day_view_win32
