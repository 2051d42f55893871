#include "app/win32/form1.h"

#include <commctrl.h>
#include <commdlg.h>
#include <uxtheme.h>

#include <exception>
#include <vector>

#include "app/core/page_geometry.h"
#include "app/uzeffor_russ.h"
#include "app/win32/graphics_gdi.h"
#include "app/win32/page_file.h"
#include "app/win32/day_view.h"
#include "app/win32/place_dialog.h"
#include "app/win32/reminders_dialog.h"
#include "civil/windows_named_zone.h"
#include "places/places.h"

#ifndef LUNACAL_VERSION
#define LUNACAL_VERSION "unknown"
#endif

namespace form1 {

namespace {

// The window's stored description, in pixels at 96 dpi.
constexpr const wchar_t* FormClass = L"TForm1";
constexpr const wchar_t* PanelClass = L"TPanel";
using page_geometry::ClientWidth;
using page_geometry::ClientHeight;
using page_geometry::PanelHeight;       // Panel1: alBottom, the full width
using page_geometry::PageHeight;        // Paintbox1: 865 x 581
constexpr COLORREF PanelColor = 0xF0F0F0;  // shown only without visual styles
constexpr int LabelLeft = 16, LabelTop = 14;
constexpr COLORREF LabelColor = 0x800000;  // clNavy
constexpr int PickerLeft = 201, PickerTop = 10, PickerWidth = 129, PickerHeight = 24;
// mc1's stored date, 5 December 2003 15:04:04, replaced by the date to open on before
// the window is shown; only its time of day is ever seen (the picker keeps it).
constexpr SYSTEMTIME StoredDate = {2003, 12, 5, 5, 15, 4, 4, 0};

constexpr const wchar_t* SheetResource = L"PHASES";
// label2, the month's phases in two lines of 10-pixel text right of the picker.
constexpr int PhasesLeft = 338, PhasesTop = 3, PhasesWidth = 524, PhasesHeight = 25;
// label3, the place, under label1 in 10-pixel text.
constexpr int PlaceLeft = 16, PlaceTop = 28, PlaceWidth = 182, PlaceHeight = 13;
// label4, the live line of the sky now, under label2 on label3's line.
constexpr int LiveTop = 28, LiveHeight = 13;
// The timer of the live line, due at each whole minute of the system's clock.
constexpr UINT_PTR LiveTimer = 1;
constexpr const wchar_t* IconResource = L"MAINICON";
// The message that brings the month's texts once the queued input is done.
constexpr UINT MonthTextsMessage = WM_APP + 1;
// The icon's mouse events in the notification area, and its menu's commands.
constexpr UINT TrayMessage = WM_APP + 2;
constexpr UINT TrayOpenCommand = 0x7001, TrayRemindersCommand = 0x7002, TrayQuitCommand = 0x7003;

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

std::wstring Wide(std::string_view Utf8)
{
    return vcl::gdi::ControlText(std::string(Utf8));
}

// The zone of a place chosen by name: Windows' own zone for its IANA zone (CLDR's
// windowsZones.xml), none where Windows lists no such zone (the system's then).
std::unique_ptr<timescale::TZoneOffsets> ZoneOf(std::string_view Iana)
{
    const std::optional<std::string> Windows = places::WindowsZoneOfIana(Iana);
    return Windows ? civil::TWindowsNamedZone::Named(*Windows) : nullptr;
}

}  // namespace

std::wstring ApplicationTitle()
{
    return Wide(window_core::ApplicationTitle);
}

TForm1::TForm1(HINSTANCE Instance, window_core::TDate OpenOn, bool Tray, std::function<rtl::TDateTime()> Now)
    : FInstance(Instance)
{
    // The settings: the registry's (a value that cannot be read is the default). The
    // place: the one chosen, else the principal city of the Windows zone's IANA zone
    // (CLDR's windowsZones.xml), Moscow where it has none; a place chosen by name
    // gives its times in its own zone.
    FPresenter = std::make_unique<window_presenter::TWindowPresenter>(
        static_cast<window_presenter::IWindowView&>(*this), FStore,
        window_presenter::TWindowPresenter::TSetup{window_core::WindowsPickerRange, OpenOn, window_core::Today,
                                                   &FZone, places::IanaZoneOfWindows(FZone.KeyName()).value_or(""),
                                                   ZoneOf, LUNACAL_VERSION,
                                                   Now ? std::move(Now) : window_presenter::TWindowPresenter::TUniversalClock(
                                                                              window_core::UniversalNow),
                                                   [](const day_details::TSkyPlace& Place) {
                                                       return reminders::ModelEventsAt(
                                                           {Place.Latitude, Place.Longitude, Place.Height});
                                                   },
                                                   &FReminderLog, Tray});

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
    RebuildSheet();
    FPage = std::make_unique<vcl::TBitmap>();

    // bsSingle with biSystemMenu only: a caption, a thin fixed frame, the system
    // menu and its close box; no sizing border, no minimise and no maximise box.
    const DWORD Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    RECT Frame{0, 0, ClientWidth, ClientHeight};
    AdjustWindowRectEx(&Frame, Style, FALSE, 0);
    Form1 = this;
    FHandle = CreateWindowExW(0, FormClass, ApplicationTitle().c_str(), Style, CW_USEDEFAULT, CW_USEDEFAULT,
                              Frame.right - Frame.left, Frame.bottom - Frame.top, nullptr,
                              nullptr, Instance, nullptr);
    if (!FHandle)
        RaiseLastError("CreateWindowExW(TForm1)");
    CreateControls();
    CreateToolTips();
    FTray = std::make_unique<tray_icon::TTrayIcon>(FHandle, TrayMessage, SmallIcon);
    FPresenter->Open();
    // The live line after the first frame: WM_TIMER comes after the paint.
    SetTimer(FHandle, LiveTimer, 250, nullptr);
}

TForm1::~TForm1()
{
    if (FHandle && IsWindow(FHandle))
        DestroyWindow(FHandle);
    Form1 = nullptr;
    DeleteObject(FPanelFont);
    DeleteObject(FLabelFont);
    DeleteObject(FPhaseFont);
    for (const auto& [Size, Font] : FCaptionFonts)
        DeleteObject(Font);
    DeleteObject(FPanelBrush);
}

void TForm1::CreateControls()
{
    CreatePaintbox();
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
    const std::wstring LabelCaption = Wide(window_core::PickerCaption);
    SIZE Text{171, 14};
    if (HDC DC = GetDC(FPanel1)) {
        HGDIOBJ Previous = SelectObject(DC, FLabelFont);
        GetTextExtentPoint32W(DC, LabelCaption.c_str(), static_cast<int>(LabelCaption.size()), &Text);
        SelectObject(DC, Previous);
        ReleaseDC(FPanel1, DC);
    }
    FLabel1 = CreateWindowExW(0, L"STATIC", LabelCaption.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT |
                              SS_NOPREFIX, LabelLeft, LabelTop, Text.cx, Text.cy, FPanel1,
                              nullptr, FInstance, nullptr);
    if (!FLabel1)
        RaiseLastError("CreateWindowExW(label1)");
    SendMessageW(FLabel1, WM_SETFONT, reinterpret_cast<WPARAM>(FLabelFont), FALSE);

    // mc1: a date picker with a drop-down calendar, its text in Russian
    // (UpdatePickerFormat) whatever the system's language.
    Fmc1 = CreateWindowExW(0, DATETIMEPICK_CLASSW, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                           DTS_SHORTDATEFORMAT, PickerLeft, PickerTop, PickerWidth,
                           PickerHeight, FPanel1, nullptr, FInstance, nullptr);
    if (!Fmc1)
        RaiseLastError("CreateWindowExW(mc1)");
    SendMessageW(Fmc1, WM_SETFONT, reinterpret_cast<WPARAM>(FPanelFont), FALSE);

    FPhaseFont = MakeFont("Verdana", -10, DEFAULT_CHARSET);
    FLabel2 = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, PhasesLeft,
                              PhasesTop, PhasesWidth, PhasesHeight, FPanel1, nullptr, FInstance, nullptr);
    if (!FLabel2)
        RaiseLastError("CreateWindowExW(label2)");
    SendMessageW(FLabel2, WM_SETFONT, reinterpret_cast<WPARAM>(FPhaseFont), FALSE);
    // SS_NOTIFY: the pointer over it shows the whole caption where the ellipsis cuts it.
    FLabel3 = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS | SS_NOTIFY,
                              PlaceLeft, PlaceTop, PlaceWidth, PlaceHeight, FPanel1, nullptr, FInstance, nullptr);
    if (!FLabel3)
        RaiseLastError("CreateWindowExW(label3)");
    SendMessageW(FLabel3, WM_SETFONT, reinterpret_cast<WPARAM>(FPhaseFont), FALSE);
    FLabel4 = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS,
                              PhasesLeft, LiveTop, PhasesWidth, LiveHeight, FPanel1, nullptr, FInstance, nullptr);
    if (!FLabel4)
        RaiseLastError("CreateWindowExW(label4)");
    SendMessageW(FLabel4, WM_SETFONT, reinterpret_cast<WPARAM>(FPhaseFont), FALSE);
    FSettingDate = true;
    SendMessageW(Fmc1, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&StoredDate));
    FSettingDate = false;
    UpdatePickerFormat();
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

// The picker's date while its text is a whole date: a year typed as far as "0" is none.
std::optional<window_core::TDate> TForm1::PickedDate() const
{
    SYSTEMTIME Picked{};
    if (SendMessageW(Fmc1, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&Picked)) != GDT_VALID)
        return std::nullopt;
    const window_core::TDate Date{Picked.wYear, Picked.wMonth, Picked.wDay};
    return window_core::IsDate(Date) ? std::optional(Date) : std::nullopt;
}

// The view.

void TForm1::SetPickerDate(const window_core::TDate& Date)
{
    // The date with the picker's time of day, as setting the Date property does; set
    // from code, it is no change by the user.
    SYSTEMTIME Picked = StoredDate;
    SendMessageW(Fmc1, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&Picked));
    Picked.wYear = static_cast<WORD>(Date.Year);
    Picked.wMonth = static_cast<WORD>(Date.Month);
    Picked.wDay = static_cast<WORD>(Date.Day);
    Picked.wDayOfWeek = static_cast<WORD>(rtl::DayOfWeek(window_core::DateTimeOf(Date)) - 1);
    FSettingDate = true;
    SendMessageW(Fmc1, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&Picked));
    FSettingDate = false;
    UpdatePickerFormat();
}

void TForm1::InvalidatePage()
{
    if (FPaintbox1)
        InvalidateRect(FPaintbox1, nullptr, FALSE);
}

// Posted, so that a burst of date changes (a held PageDown) finds the texts once, for
// the month shown when the queue is done.
void TForm1::MonthTextsDue()
{
    if (FTextsPosted || !FHandle)
        return;
    FTextsPosted = PostMessageW(FHandle, MonthTextsMessage, 0, 0) != 0;
}

void TForm1::SetPanelLines(const std::string& First, const std::string& Second)
{
    SetWindowTextW(FLabel2, Wide(First + "\n" + Second).c_str());
}

void TForm1::SetPlaceCaption(const std::string& Caption)
{
    // The first of the caption's forms that fits the label whole; past them all, the
    // place at the smallest size, cut by the label's ellipsis. The whole caption is the
    // tooltip either way.
    const std::wstring Text = Wide(Caption);
    const std::vector<window_core::TCaptionForm> Forms = window_core::PlaceCaptionForms(Caption);
    const window_core::TCaptionForm* Chosen = &Forms.back();
    HFONT ChosenFont = FPhaseFont;
    if (HDC DC = GetDC(FLabel3)) {
        for (const window_core::TCaptionForm& Form : Forms) {
            HFONT Font = FPhaseFont;
            if (Form.PixelSize != window_core::CaptionPixelSize) {
                HFONT& Made = FCaptionFonts[Form.PixelSize];
                if (!Made)
                    Made = MakeFont("Verdana", -Form.PixelSize, DEFAULT_CHARSET);
                Font = Made;
            }
            const std::wstring Shown = Wide(Form.Text);
            HGDIOBJ Previous = SelectObject(DC, Font);
            SIZE Extent{};
            const bool Measured = GetTextExtentPoint32W(DC, Shown.c_str(), static_cast<int>(Shown.size()), &Extent);
            SelectObject(DC, Previous);
            Chosen = &Form;
            ChosenFont = Font;
            if (Measured && Extent.cx <= PlaceWidth)
                break;
        }
        ReleaseDC(FLabel3, DC);
    }
    SendMessageW(FLabel3, WM_SETFONT, reinterpret_cast<WPARAM>(ChosenFont), FALSE);
    SetWindowTextW(FLabel3, Wide(Chosen->Text).c_str());
    if (FCaptionTip) {
        TOOLINFOW Tool{};
        Tool.cbSize = sizeof Tool;
        Tool.hwnd = FHandle;
        Tool.uId = reinterpret_cast<UINT_PTR>(FLabel3);
        Tool.hinst = FInstance;
        Tool.lpszText = const_cast<wchar_t*>(Text.c_str());
        SendMessageW(FCaptionTip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&Tool));
    }
}

// The line, and the timer set anew to the next whole minute (50 ms after it) of the
// system's clock.
void TForm1::SetLiveLine(const std::string& Line)
{
    SetWindowTextW(FLabel4, Wide(Line).c_str());
    FILETIME Now;  // 100-ns units
    GetSystemTimeAsFileTime(&Now);
    const ULONGLONG Milliseconds = ((ULONGLONG{Now.dwHighDateTime} << 32) | Now.dwLowDateTime) / 10000;
    SetTimer(FHandle, LiveTimer, static_cast<UINT>(60000 - Milliseconds % 60000 + 50), nullptr);
}

void TForm1::SetPageName(const std::string& Name)
{
    FPageName = Name;
    UpdatePageText();
}

// The paint box has no accessible description of its own; its name says the month.
void TForm1::SetPageDescription(const std::string&) {}

void TForm1::SelectionChanged(const window_presenter::TSelection& Selection)
{
    FSelection = Selection;
    UpdatePageText();
    ShowSelectedDetails();
}

void TForm1::SetViewChecked(view_choice::TViewChoice /*Choice: the menu is made anew each time*/, bool Southern)
{
    if (FSheet && Southern == FSheetSouthern)
        return;
    RebuildSheet();
}

std::optional<std::string> TForm1::AskSaveFileName(const std::string& Suggested)
{
    wchar_t Path[MAX_PATH] = {};
    const std::wstring Name = Wide(Suggested);
    wcsncpy(Path, Name.c_str(), MAX_PATH - 1);
    const std::wstring Title = Wide(window_core::SaveTitle);
    OPENFILENAMEW Dialog{};
    Dialog.lStructSize = sizeof Dialog;
    Dialog.hwndOwner = FHandle;
    Dialog.lpstrFilter = L"PNG (*.png)\0*.png\0";
    Dialog.lpstrFile = Path;
    Dialog.nMaxFile = MAX_PATH;
    Dialog.lpstrTitle = Title.c_str();
    Dialog.lpstrDefExt = L"png";
    Dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameW(&Dialog))
        return std::nullopt;
    return vcl::gdi::Utf16ToUtf8(Path);
}

// The page as shown (the southern view included, without the frames over it).
std::string TForm1::WritePage(const std::string& Path)
{
    if (FPageYear == 0)
        return page_file::SystemMessage(ERROR_INVALID_DATA);
    GdiFlush();
    return page_file::WritePng(vcl::gdi::Utf8ToUtf16(Path), FPage->Store().Bits, FPage->Width(), FPage->Height());
}

// The page scaled to the printable area, its proportions kept.
window_presenter::TPrinted TForm1::PrintPage()
{
    PRINTDLGW Dialog{};
    Dialog.lStructSize = sizeof Dialog;
    Dialog.hwndOwner = FHandle;
    Dialog.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION;
    if (!PrintDlgW(&Dialog) || !Dialog.hDC)
        return window_presenter::TPrinted::Cancelled;
    HDC Printer = Dialog.hDC;
    DOCINFOW Document{};
    Document.cbSize = sizeof Document;
    const std::wstring DocumentName = ApplicationTitle();
    Document.lpszDocName = DocumentName.c_str();
    bool Ok = FPageYear != 0 && StartDocW(Printer, &Document) > 0 && StartPage(Printer) > 0;
    if (Ok) {
        const int PaperWidth = GetDeviceCaps(Printer, HORZRES), PaperHeight = GetDeviceCaps(Printer, VERTRES);
        const int Width = FPage->Width(), Height = FPage->Height();
        int ToWidth = PaperWidth, ToHeight = MulDiv(PaperWidth, Height, Width);
        if (ToHeight > PaperHeight) {
            ToHeight = PaperHeight;
            ToWidth = MulDiv(PaperHeight, Width, Height);
        }
        BITMAPINFO Info{};
        Info.bmiHeader.biSize = sizeof Info.bmiHeader;
        Info.bmiHeader.biWidth = Width;
        Info.bmiHeader.biHeight = -Height;
        Info.bmiHeader.biPlanes = 1;
        Info.bmiHeader.biBitCount = 32;
        Info.bmiHeader.biCompression = BI_RGB;
        GdiFlush();
        Ok = StretchDIBits(Printer, 0, 0, ToWidth, ToHeight, 0, 0, Width, Height, FPage->Store().Bits, &Info,
                           DIB_RGB_COLORS, SRCCOPY) != 0 &&
             EndPage(Printer) > 0 && EndDoc(Printer) > 0;
    }
    if (!Ok)
        AbortDoc(Printer);
    DeleteDC(Printer);
    if (Dialog.hDevMode)
        GlobalFree(Dialog.hDevMode);
    if (Dialog.hDevNames)
        GlobalFree(Dialog.hDevNames);
    return Ok ? window_presenter::TPrinted::Printed : window_presenter::TPrinted::Failed;
}

// The Qt window's About box (window_core::About) as plain text.
void TForm1::ShowAbout(const window_core::TAboutText& About)
{
    MessageBoxW(FHandle, Wide(window_core::AboutPlainText(About.Version, "\n")).c_str(),
                Wide(window_core::AboutTitle).c_str(), MB_OK | MB_ICONINFORMATION);
}

void TForm1::ShowDayView(const day_view::TDayView& View)
{
    day_view_win32::Run(FInstance, FHandle, View);
}

place_dialog_model::TOutcome TForm1::AskPlace(place_dialog_model::TPlaceDialogModel& Model)
{
    return place_dialog::Run(FInstance, FHandle, Model);
}

void TForm1::Warn(const std::string& Text)
{
    MessageBoxW(FHandle, Wide(Text).c_str(), ApplicationTitle().c_str(), MB_OK | MB_ICONWARNING);
}

void TForm1::ShowError(const std::string& Text)
{
    ShowException(Text);
}

// The drawing.

void TForm1::RebuildSheet()
{
    FSheet = std::make_unique<vcl::TBitmap>();
    FSheet->SetWidth(Fimage1->Width());
    FSheet->SetHeight(Fimage1->Height());
    BitBlt(FSheet->Store().DC, 0, 0, Fimage1->Width(), Fimage1->Height(), Fimage1->Store().DC, 0, 0, SRCCOPY);
    FSheetSouthern = FPresenter->Southern();
    if (!FSheetSouthern)
        return;
    // Each picture turned by 180 degrees in its place, on the DIB's 32-bit pixels.
    GdiFlush();
    window_core::TurnSheetPictures(static_cast<std::uint32_t*>(FSheet->Store().Bits), FSheet->Width(),
                                   FSheet->Height(), FSheet->Width());
}

void TForm1::Paintbox1Paint(HDC DC)
{
    RECT Client;
    GetClientRect(FHandle, &Client);
    const int Width = Client.right, Height = Client.bottom - PanelHeight;
    const window_core::TDate Shown = FPresenter->Shown();
    // The page of a month is drawn once; a repaint of the same month copies it.
    if (Shown.Year != FPageYear || Shown.Month != FPageMonth || FSheetSouthern != FPageSouthern ||
        FPage->Width() != Width || FPage->Height() != Height) {
        FPageYear = 0;
        FPage->SetWidth(Width);
        FPage->SetHeight(Height);
        uzeffor_russ::PaintMonthPage(window_core::DateTimeOf(Shown), Width, Height, FPage->Canvas(), &FSheet->Canvas());
        FPageYear = Shown.Year;
        FPageMonth = Shown.Month;
        FPageSouthern = FSheetSouthern;
    }
    BitBlt(DC, 0, 0, Width, Height, FPage->Store().DC, 0, 0, SRCCOPY);
    // The frames over the page, where the presenter puts them: the selection's ring
    // under today's frame, as the Qt window and lunacal-cli render --today draw them.
    for (const auto& [Bars, Color] : {std::pair{FPresenter->SelectionBars(), uzeffor_russ::SelectionMarkerColor},
                                      std::pair{FPresenter->TodayBars(), uzeffor_russ::TodayMarkerColor}}) {
        if (Bars.empty())
            continue;
        HBRUSH Brush = CreateSolidBrush(vcl::gdi::ColorToRGB(Color));
        for (const window_presenter::TPageRect& Bar : Bars) {
            const RECT Area{Bar.Left, Bar.Top, Bar.Right, Bar.Bottom};
            FillRect(DC, &Area, Brush);
        }
        DeleteObject(Brush);
    }
    // The page of the shown month is on the screen: its texts follow (once per month).
    FPresenter->PageShown();
}

// A repaint the window system asked for. The update region is validated before an
// error box goes up, so that the box does not bring the same failing paint back.
void TForm1::PaintOnWmPaint()
{
    PAINTSTRUCT Paint;
    HDC DC = BeginPaint(FPaintbox1, &Paint);
    std::string Error;
    try {
        if (!FShowingError)
            Paintbox1Paint(DC);
    } catch (const std::exception& E) {
        Error = E.what();
    }
    EndPaint(FPaintbox1, &Paint);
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
    MessageBoxW(FHandle, Wide(Message.empty() ? "Error" : Message).c_str(), ApplicationTitle().c_str(),
                MB_OK | MB_ICONERROR);
    FShowingError = false;
    InvalidatePage();
}

// One tool per cell of the grid, whose text the form gives when the tip is about to
// show (TTN_GETDISPINFOW): the day's details, or nothing for an empty cell.
void TForm1::CreateToolTips()
{
    FToolTips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, FHandle, nullptr,
                                FInstance, nullptr);
    if (!FToolTips)
        return;  // the page works without its tips
    SendMessageW(FToolTips, TTM_SETMAXTIPWIDTH, 0, 420);
    SendMessageW(FToolTips, TTM_SETDELAYTIME, TTDT_AUTOPOP, 30000);
    for (int p = 0; p < page_geometry::GridCells; ++p) {
        // The cell without its right and bottom outline, which the next cells own.
        const vcl::TRect Cell = uzeffor_russ::GridCellRect(p, ClientWidth, PageHeight);
        TOOLINFOW Tool{};
        Tool.cbSize = sizeof Tool;
        Tool.uFlags = TTF_SUBCLASS;
        Tool.hwnd = FPaintbox1;
        Tool.uId = static_cast<UINT_PTR>(p);
        Tool.rect = {Cell.Left, Cell.Top, Cell.Right - 1, Cell.Bottom - 1};
        Tool.hinst = FInstance;
        Tool.lpszText = LPSTR_TEXTCALLBACKW;
        SendMessageW(FToolTips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&Tool));
    }
    // The place's caption in a tooltip of its own, its text set with the caption
    // (SetPlaceCaption).
    FCaptionTip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, FHandle, nullptr,
                                  FInstance, nullptr);
    if (!FCaptionTip)
        return;
    TOOLINFOW Caption{};
    Caption.cbSize = sizeof Caption;
    Caption.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    Caption.hwnd = FHandle;
    Caption.uId = reinterpret_cast<UINT_PTR>(FLabel3);
    Caption.hinst = FInstance;
    Caption.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(FCaptionTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&Caption));
}

// The tooltip of grid cell Cell: the details of the day the presenter finds there.
const wchar_t* TForm1::DayToolTip(UINT_PTR Cell)
{
    const vcl::TRect Rect = uzeffor_russ::GridCellRect(static_cast<int>(Cell), ClientWidth, PageHeight);
    const int Day = FPresenter->DayAt((Rect.Left + Rect.Right) / 2, (Rect.Top + Rect.Bottom) / 2);
    FTipText = Day == 0 ? std::wstring() : Wide(FPresenter->DayToolTip(Day));
    return FTipText.c_str();
}

// The picker's text in Russian under every system language, as the rest of the window:
// the picker would name the month in the system's language, so the format carries the
// shown month's abbreviation as its literal text between the day and the year
// ("1 янв. 2027"), set anew when the month changes.
void TForm1::UpdatePickerFormat()
{
    SYSTEMTIME Picked{};
    if (SendMessageW(Fmc1, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&Picked)) != GDT_VALID ||
        Picked.wMonth < 1 || Picked.wMonth > 12 || Picked.wMonth == FFormatMonth)
        return;
    FFormatMonth = Picked.wMonth;
    const std::wstring Format = L"d '" + Wide(window_core::MonthAbbreviation(Picked.wMonth)) + L"' yyyy";
    SendMessageW(Fmc1, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(Format.c_str()));
}

bool TForm1::PreTranslate(const MSG& Message)
{
    if (!FHandle || (Message.hwnd != FHandle && !IsChild(FHandle, Message.hwnd)))
        return false;
    if (TabKey(Message))
        return true;
    if (Message.message == WM_KEYDOWN) {
        using window_core::TKey;
        const TKey Key = Message.wParam == VK_PRIOR  ? TKey::PageUp
                         : Message.wParam == VK_NEXT ? TKey::PageDown
                         : Message.wParam == VK_HOME ? TKey::Home
                                                     : TKey::Other;
        return Key != TKey::Other && FPresenter->Key(Key, GetKeyState(VK_CONTROL) < 0);
    }
    if (Message.message == WM_MOUSEWHEEL) {
        POINT At{static_cast<short>(LOWORD(Message.lParam)), static_cast<short>(HIWORD(Message.lParam))};
        ScreenToClient(FHandle, &At);
        if (At.x < 0 || At.y < 0 || At.x >= ClientWidth || At.y >= PageHeight)
            return false;
        FPresenter->Wheel(GET_WHEEL_DELTA_WPARAM(Message.wParam));
        return true;
    }
    return false;
}

void TForm1::Notify(const reminders::TNotice& Notice)
{
    if (!FTray || !FTray->Balloon(Wide(Notice.Summary), Wide(Notice.Body)))
        // No notification area: the window says it.
        MessageBoxW(FHandle, Wide(Notice.Summary + "\n" + Notice.Body).c_str(), ApplicationTitle().c_str(),
                    MB_OK | MB_ICONINFORMATION);
}

void TForm1::ShowTrayIcon(bool Shown)
{
    if (!FTray)
        return;
    if (Shown)
        FTray->Show();
    else
        FTray->Hide();
}

void TForm1::SetTrayIcon(int Picture, bool Southern, const std::string& ToolTip)
{
    if (FTray)
        FTray->Set(tray_icon::MoonIcon(static_cast<const std::uint32_t*>(Fimage1->Store().Bits), Fimage1->Width(),
                                       Picture, Southern),
                   vcl::gdi::Utf8ToUtf16(ToolTip));
}

std::optional<reminders::TChoice> TForm1::AskReminders(const reminders::TChoice& Choice)
{
    return reminders_dialog::Run(FInstance, FHandle, Choice);
}

void TForm1::SetCommandChecked(window_core::TCommand Command, bool Checked)
{
    FChecked[Command] = Checked;
}

bool TForm1::StartsAtLogin()
{
    return registry_store::StartsAtLogin();
}

std::string TForm1::SetStartAtLogin(bool On)
{
    return registry_store::SetStartAtLogin(On);
}

// The icon's mouse (NOTIFYICON_VERSION_4: the event in the low word) and its balloon.
void TForm1::TrayEvent(LPARAM Event)
{
    switch (LOWORD(Event)) {
    case NIN_BALLOONTIMEOUT:
    case NIN_BALLOONUSERCLICK:
        FTray->BalloonGone();
        break;
    case WM_LBUTTONUP:
    case NIN_SELECT:
    case NIN_KEYSELECT:
        if (IsWindowVisible(FHandle) && !IsIconic(FHandle)) {
            ShowWindow(FHandle, SW_HIDE);
        } else {
            ShowWindow(FHandle, SW_SHOWNORMAL);
            SetForegroundWindow(FHandle);
        }
        break;
    case WM_RBUTTONUP:
    case WM_CONTEXTMENU: {
        HMENU Menu = CreatePopupMenu();
        if (!Menu)
            break;
        AppendMenuW(Menu, MF_STRING, TrayOpenCommand, Wide(window_core::TrayOpen).c_str());
        AppendMenuW(Menu, MF_STRING, TrayRemindersCommand,
                    Wide(window_core::CommandLabel(window_core::TCommand::Reminders)).c_str());
        AppendMenuW(Menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(Menu, MF_STRING, TrayQuitCommand, Wide(window_core::TrayQuit).c_str());
        POINT At;
        GetCursorPos(&At);
        SetForegroundWindow(FHandle);  // the menu closes when the user clicks elsewhere
        const UINT Command = static_cast<UINT>(TrackPopupMenu(
            Menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_BOTTOMALIGN | TPM_RIGHTALIGN, At.x, At.y, 0, FHandle, nullptr));
        DestroyMenu(Menu);
        if (Command == TrayOpenCommand) {
            ShowWindow(FHandle, SW_SHOWNORMAL);
            SetForegroundWindow(FHandle);
        } else if (Command == TrayRemindersCommand) {
            FPresenter->Command(window_core::TCommand::Reminders);
        } else if (Command == TrayQuitCommand) {
            DestroyWindow(FHandle);
        }
        break;
    }
    }
}

void TForm1::ShowPageMenu(int X, int Y)
{
    HMENU Menu = CreatePopupMenu();
    if (!Menu)
        return;
    using window_core::TCommand;
    for (const window_core::TMenuEntry& Entry : window_core::PageMenu) {
        if (Entry.Command == TCommand::None) {
            AppendMenuW(Menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        // The view's choices as radio items, the one made checked; the toggles as their
        // presenter set them.
        const bool Radio = window_core::ViewChoiceOf(Entry.Command).has_value();
        const bool On = Radio ? window_core::ViewChoiceOf(Entry.Command) == FPresenter->ViewChoice()
                              : FChecked[Entry.Command];
        AppendMenuW(Menu, MF_STRING | (Radio ? MFT_RADIOCHECK : 0) | (Entry.Checkable && On ? MF_CHECKED : MF_UNCHECKED),
                    static_cast<UINT>(Entry.Command), Wide(Entry.Label).c_str());
    }
    const auto Command = static_cast<TCommand>(
        TrackPopupMenu(Menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, X, Y, 0, FHandle, nullptr));
    DestroyMenu(Menu);
    FPresenter->Command(Command);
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
            // The application's one form becomes the focused form once per run: the
            // picker is set to the date to open on again (no change by the user).
            if (!FActivated) {
                FActivated = true;
                FPresenter->FirstActivation();
            }
            // The control that had the focus when the window was left: the picker at first.
            if (HWND Focus = FFocused ? FFocused : Fmc1)
                SetFocus(Focus);
            return 0;
        }
        if (HWND Focus = GetFocus(); Focus && (Focus == FPaintbox1 || Focus == Fmc1 || IsChild(Fmc1, Focus)))
            FFocused = Focus == FPaintbox1 ? FPaintbox1 : Fmc1;
        break;
    case WM_TIMER:
        if (W != LiveTimer)
            break;
        FPresenter->Tick();
        return 0;
    case WM_POWERBROADCAST:
        // Back from sleep: the minute's timer has not counted the sleep (the tick
        // brings the live line and today's frame up to the clock).
        if (W == PBT_APMRESUMEAUTOMATIC || W == PBT_APMRESUMESUSPEND)
            FPresenter->Tick();
        return TRUE;
    case WM_TIMECHANGE:  // the system's clock set: the live line and today's frame follow
        FPresenter->Tick();
        return 0;
    case TrayMessage:
        TrayEvent(L);
        return 0;
    case WM_CLOSE:
        // With the icon shown the program stays there; «Выход» ends it.
        if (TrayShown()) {
            ShowWindow(FHandle, SW_HIDE);
            return 0;
        }
        break;
    case MonthTextsMessage:
        FTextsPosted = false;
        FPresenter->UpdateMonthTexts();
        return 0;
    case WM_ERASEBKGND:
        return 1;  // the paint box and the panel cover the whole client area
    case WM_PAINT: {
        // The paint box and the panel cover the whole client area.
        PAINTSTRUCT Paint;
        BeginPaint(FHandle, &Paint);
        EndPaint(FHandle, &Paint);
        return 0;
    }
    case WM_CONTEXTMENU: {
        POINT At{static_cast<short>(LOWORD(L)), static_cast<short>(HIWORD(L))};
        if (At.x == -1 && At.y == -1) {  // from the keyboard: at the page's top-left
            At = {20, 20};
            ClientToScreen(FHandle, &At);
        }
        POINT Client = At;
        ScreenToClient(FHandle, &Client);
        if (Client.y < PageHeight) {
            // A right click selects its day first: the menu's «Подробнее о дне…» is of it.
            if (LOWORD(L) != 0xFFFF || HIWORD(L) != 0xFFFF)
                FPresenter->Click(Client.x, Client.y);
            ShowPageMenu(At.x, At.y);
            return 0;
        }
        break;
    }
    case WM_NOTIFY: {
        auto* Header = reinterpret_cast<NMHDR*>(L);
        if (Header->hwndFrom == FToolTips && Header->code == TTN_GETDISPINFOW) {
            auto* Info = reinterpret_cast<NMTTDISPINFOW*>(L);
            Info->lpszText = const_cast<wchar_t*>(DayToolTip(Header->idFrom));
            return 0;
        }
        // One tooltip at a time: the keyboard's gives way to the pointer's as it shows.
        if (Header->hwndFrom == FToolTips && Header->code == TTN_SHOW && FDayTip)
            SendMessageW(FDayTip, TTM_TRACKACTIVATE, FALSE, 0);
        break;
    }
    case WM_DESTROY:
        FTray.reset();
        PostQuitMessage(0);
        return 0;
    }
    // The shell started anew (Explorer restarted): the icon again.
    static const UINT TaskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    if (Message == TaskbarCreated && FTray)
        FTray->Restore();
    return DefWindowProcW(FHandle, Message, W, L);
}

LRESULT TForm1::HandlePanel(UINT Message, WPARAM W, LPARAM L)
{
    switch (Message) {
    case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(L) == FLabel1 || reinterpret_cast<HWND>(L) == FLabel2 ||
            reinterpret_cast<HWND>(L) == FLabel3 || reinterpret_cast<HWND>(L) == FLabel4) {
            HDC DC = reinterpret_cast<HDC>(W);
            SetTextColor(DC, LabelColor);
            SetBkMode(DC, TRANSPARENT);
            return reinterpret_cast<LRESULT>(FPanelBrush);
        }
        break;
    case WM_NOTIFY: {
        const auto* Header = reinterpret_cast<const NMHDR*>(L);
        // A date typed or picked: shown once it is whole and in the range (a year being
        // typed digit by digit passes through the years 2, 20 and 202, which are not).
        if (Header->hwndFrom == Fmc1 && Header->code == DTN_DATETIMECHANGE) {
            UpdatePickerFormat();
            if (!FSettingDate)
                if (const std::optional<window_core::TDate> Picked = PickedDate())
                    FPresenter->PickerChanged(*Picked);
        }
        // Leaving the picker with a year left incomplete: the picker shows the page's date.
        if (Header->hwndFrom == Fmc1 && Header->code == NM_KILLFOCUS) {
            const std::optional<window_core::TDate> Picked = PickedDate();
            if (!Picked || *Picked != FPresenter->Shown())
                SetPickerDate(FPresenter->Shown());
        }
        return 0;
    }
    }
    return DefWindowProcW(FPanel1, Message, W, L);
}

}  // namespace form1
