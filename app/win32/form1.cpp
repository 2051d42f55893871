#include "app/win32/form1.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <exception>

#include "app/uzeffor_russ.h"
#include "app/win32/graphics_gdi.h"

namespace form1 {

namespace {

// The window's stored description, in pixels at 96 dpi.
constexpr const wchar_t* FormClass = L"TForm1";
constexpr const wchar_t* PanelClass = L"TPanel";
constexpr const wchar_t* Caption = L"Календарь фаз Луны";
constexpr int ClientWidth = 865;
constexpr int ClientHeight = 622;
constexpr int PanelHeight = 41;         // Panel1: alBottom, the full width
constexpr COLORREF PanelColor = 0xF0F0F0;  // shown only without visual styles
constexpr const wchar_t* LabelCaption = L"Григорианский календарь";
constexpr int LabelLeft = 16, LabelTop = 14;
constexpr COLORREF LabelColor = 0x800000;  // clNavy
constexpr int PickerLeft = 201, PickerTop = 10, PickerWidth = 129, PickerHeight = 24;
// mc1's stored date, 5 December 2003 15:04:04, replaced by today's when the window
// is first activated; only its time of day is ever seen (the picker keeps it).
constexpr SYSTEMTIME StoredDate = {2003, 12, 5, 5, 15, 4, 4, 0};

constexpr const wchar_t* SheetResource = L"PHASES";
constexpr const wchar_t* IconResource = L"MAINICON";

[[noreturn]] void RaiseLastError(const char* What)
{
    throw rtl::Exception(std::string(What) + " failed (Windows error " +
                         std::to_string(GetLastError()) + ")");
}

// A font of the stored description: Height in pixels (negative: the character
// height), no style.
HFONT MakeFont(const char* Face, int Height, BYTE CharSet)
{
    return CreateFontW(Height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, CharSet,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, vcl::gdi::FontFace(Face).c_str());
}

TForm1* Form1 = nullptr;  // the one instance, for the window procedures

}  // namespace

TForm1::TForm1(HINSTANCE Instance) : FInstance(Instance)
{
    INITCOMMONCONTROLSEX Controls{sizeof Controls, ICC_DATE_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&Controls);

    HICON Icon = static_cast<HICON>(LoadImageW(Instance, IconResource, IMAGE_ICON, 0, 0,
                                               LR_DEFAULTSIZE | LR_SHARED));
    HICON SmallIcon = static_cast<HICON>(
        LoadImageW(Instance, IconResource, IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                   GetSystemMetrics(SM_CYSMICON), LR_SHARED));

    WNDCLASSEXW Form{};
    Form.cbSize = sizeof Form;
    Form.lpfnWndProc = FormProc;
    Form.hInstance = Instance;
    Form.hIcon = Icon;
    Form.hIconSm = SmallIcon;
    Form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    Form.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));  // clWhite
    Form.lpszClassName = FormClass;
    if (!RegisterClassExW(&Form))
        RaiseLastError("RegisterClassExW(TForm1)");

    // Under visual styles a panel paints its parent's background, the form's white;
    // without them its own colour.
    FPanelBrush = CreateSolidBrush(IsAppThemed() ? RGB(255, 255, 255) : PanelColor);
    WNDCLASSEXW Panel{};
    Panel.cbSize = sizeof Panel;
    Panel.lpfnWndProc = PanelProc;
    Panel.hInstance = Instance;
    Panel.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    Panel.hbrBackground = FPanelBrush;
    Panel.lpszClassName = PanelClass;
    if (!RegisterClassExW(&Panel))
        RaiseLastError("RegisterClassExW(TPanel)");

    Fimage1 = std::make_unique<vcl::TBitmap>();
    vcl::gdi::LoadBitmapResource(*Fimage1, Instance, SheetResource);

    // bsSingle with biSystemMenu only: a caption, a thin fixed frame, the system
    // menu and its close box; no sizing border, no minimise and no maximise box.
    const DWORD Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    RECT Frame{0, 0, ClientWidth, ClientHeight};
    AdjustWindowRectEx(&Frame, Style, FALSE, 0);
    Form1 = this;
    FHandle = CreateWindowExW(0, FormClass, Caption, Style, CW_USEDEFAULT, CW_USEDEFAULT,
                              Frame.right - Frame.left, Frame.bottom - Frame.top, nullptr,
                              nullptr, Instance, nullptr);
    if (!FHandle)
        RaiseLastError("CreateWindowExW(TForm1)");
    CreateControls();
}

TForm1::~TForm1()
{
    if (FHandle && IsWindow(FHandle))
        DestroyWindow(FHandle);
    Form1 = nullptr;
    DeleteObject(FPanelFont);
    DeleteObject(FLabelFont);
    DeleteObject(FPanelBrush);
}

void TForm1::CreateControls()
{
    RECT Client;
    GetClientRect(FHandle, &Client);
    FPanel1 = CreateWindowExW(0, PanelClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0,
                              Client.bottom - PanelHeight, Client.right, PanelHeight, FHandle,
                              nullptr, FInstance, nullptr);
    if (!FPanel1)
        RaiseLastError("CreateWindowExW(Panel1)");

    // Panel1's font, "Verdana" 13 px, which mc1 takes; label1's own, 12 px.
    FPanelFont = MakeFont("Verdana", -13, ANSI_CHARSET);
    FLabelFont = MakeFont("Verdana", -12, ANSI_CHARSET);

    // label1 sizes itself to its text.
    SIZE Text{171, 14};
    if (HDC DC = GetDC(FPanel1)) {
        HGDIOBJ Previous = SelectObject(DC, FLabelFont);
        GetTextExtentPoint32W(DC, LabelCaption, static_cast<int>(wcslen(LabelCaption)), &Text);
        SelectObject(DC, Previous);
        ReleaseDC(FPanel1, DC);
    }
    FLabel1 = CreateWindowExW(0, L"STATIC", LabelCaption, WS_CHILD | WS_VISIBLE | SS_LEFT |
                              SS_NOPREFIX, LabelLeft, LabelTop, Text.cx, Text.cy, FPanel1,
                              nullptr, FInstance, nullptr);
    if (!FLabel1)
        RaiseLastError("CreateWindowExW(label1)");
    SendMessageW(FLabel1, WM_SETFONT, reinterpret_cast<WPARAM>(FLabelFont), FALSE);

    // mc1: a date picker in the short date format with a drop-down calendar.
    Fmc1 = CreateWindowExW(0, DATETIMEPICK_CLASSW, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                           DTS_SHORTDATEFORMAT, PickerLeft, PickerTop, PickerWidth,
                           PickerHeight, FPanel1, nullptr, FInstance, nullptr);
    if (!Fmc1)
        RaiseLastError("CreateWindowExW(mc1)");
    SendMessageW(Fmc1, WM_SETFONT, reinterpret_cast<WPARAM>(FPanelFont), FALSE);
    FSettingDate = true;
    SendMessageW(Fmc1, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&StoredDate));
    FSettingDate = false;
}

void TForm1::Show(int CmdShow)
{
    // poScreenCenter: centred on the screen (not the work area).
    RECT Window;
    GetWindowRect(FHandle, &Window);
    const int Width = Window.right - Window.left, Height = Window.bottom - Window.top;
    SetWindowPos(FHandle, nullptr, (GetSystemMetrics(SM_CXSCREEN) - Width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - Height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(FHandle, CmdShow);
    UpdateWindow(FHandle);
}

void TForm1::FormActivate()
{
    // Today's date with the picker's time of day, as setting the Date property does;
    // set from code, it is no change by the user.
    std::uint16_t Year, Month, Day;
    rtl::DecodeDate(rtl::Date(), Year, Month, Day);
    SYSTEMTIME Picked = StoredDate;
    SendMessageW(Fmc1, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&Picked));
    Picked.wYear = Year;
    Picked.wMonth = Month;
    Picked.wDay = Day;
    Picked.wDayOfWeek = static_cast<WORD>(rtl::DayOfWeek(rtl::Date()) - 1);
    FSettingDate = true;
    SendMessageW(Fmc1, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&Picked));
    FSettingDate = false;
}

rtl::TDateTime TForm1::PickedDate() const
{
    SYSTEMTIME Picked{};
    SendMessageW(Fmc1, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&Picked));
    return rtl::EncodeDate(Picked.wYear, Picked.wMonth, Picked.wDay);
}

void TForm1::Paintbox1Paint(HDC DC)
{
    RECT Client;
    GetClientRect(FHandle, &Client);
    const int Width = Client.right, Height = Client.bottom - PanelHeight;
    auto Canvas = vcl::gdi::CanvasOnDC(DC);
    uzeffor_russ::PaintMonthPage(PickedDate(), Width, Height, *Canvas, &Fimage1->Canvas());
}

// A repaint the window system asked for. The update region is validated before an
// error box goes up, so that the box does not bring the same failing paint back.
void TForm1::PaintOnWmPaint()
{
    PAINTSTRUCT Paint;
    HDC DC = BeginPaint(FHandle, &Paint);
    std::string Error;
    try {
        if (!FShowingError)
            Paintbox1Paint(DC);
    } catch (const std::exception& E) {
        Error = E.what();
    }
    EndPaint(FHandle, &Paint);
    if (!Error.empty())
        ShowException(Error);
}

// A new date picked: the page is drawn at once, not left to a later WM_PAINT.
void TForm1::PaintOnChange()
{
    HDC DC = GetDC(FHandle);
    if (!DC)
        return;
    std::string Error;
    try {
        Paintbox1Paint(DC);
    } catch (const std::exception& E) {
        Error = E.what();
    }
    ReleaseDC(FHandle, DC);
    if (!Error.empty())
        ShowException(Error);
}

// The platform's default handling of an exception that escaped a handler: its
// message in an error box; the program goes on. One box at a time: the paints that
// the box itself causes while it is up are skipped instead of raising more boxes.
void TForm1::ShowException(const std::string& Message)
{
    if (FShowingError)
        return;
    FShowingError = true;
    const std::wstring Text = vcl::gdi::Utf8ToUtf16(Message.empty() ? "Error" : Message);
    MessageBoxW(FHandle, Text.c_str(), ApplicationTitle, MB_OK | MB_ICONERROR);
    FShowingError = false;
    InvalidateRect(FHandle, nullptr, FALSE);
}

LRESULT CALLBACK TForm1::FormProc(HWND Window, UINT Message, WPARAM W, LPARAM L)
{
    if (Form1 && Form1->FHandle == Window)
        return Form1->HandleForm(Message, W, L);
    return DefWindowProcW(Window, Message, W, L);
}

LRESULT CALLBACK TForm1::PanelProc(HWND Window, UINT Message, WPARAM W, LPARAM L)
{
    if (Form1 && Form1->FPanel1 == Window)
        return Form1->HandlePanel(Message, W, L);
    return DefWindowProcW(Window, Message, W, L);
}

LRESULT TForm1::HandleForm(UINT Message, WPARAM W, LPARAM L)
{
    switch (Message) {
    case WM_ACTIVATE:
        if (LOWORD(W) != WA_INACTIVE) {
            // The application's one form becomes the focused form once per run.
            if (!FActivated) {
                FActivated = true;
                try {
                    FormActivate();
                } catch (const std::exception& E) {
                    ShowException(E.what());
                }
            }
            // The picker is the only control that takes the focus.
            if (Fmc1)
                SetFocus(Fmc1);
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        return 1;  // the paint box and the panel cover the whole client area
    case WM_PAINT:
        PaintOnWmPaint();
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(FHandle, Message, W, L);
}

LRESULT TForm1::HandlePanel(UINT Message, WPARAM W, LPARAM L)
{
    switch (Message) {
    case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(L) == FLabel1) {
            HDC DC = reinterpret_cast<HDC>(W);
            SetTextColor(DC, LabelColor);
            SetBkMode(DC, TRANSPARENT);
            return reinterpret_cast<LRESULT>(FPanelBrush);
        }
        break;
    case WM_NOTIFY: {
        const auto* Header = reinterpret_cast<const NMHDR*>(L);
        if (Header->hwndFrom == Fmc1 && Header->code == DTN_DATETIMECHANGE && !FSettingDate)
            PaintOnChange();
        return 0;
    }
    }
    return DefWindowProcW(FPanel1, Message, W, L);
}

}  // namespace form1
