#include "app/win32/form1.h"

#include <commctrl.h>
#include <commdlg.h>
#include <uxtheme.h>
#include <wincodec.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "app/core/page_geometry.h"
#include "app/core/place_setting.h"
#include "app/uzeffor_russ.h"
#include "app/win32/graphics_gdi.h"
#include "app/win32/place_dialog.h"

#ifndef LUNACAL_VERSION
#define LUNACAL_VERSION "unknown"
#endif
#define LUNACAL_WIDEN2(Text) L##Text
#define LUNACAL_WIDEN(Text) LUNACAL_WIDEN2(Text)
#define LUNACAL_VERSION_W LUNACAL_WIDEN(LUNACAL_VERSION)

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
// mc1's stored date, 5 December 2003 15:04:04, replaced by the date to open on when
// the window is first activated; only its time of day is ever seen (the picker keeps
// it).
constexpr SYSTEMTIME StoredDate = {2003, 12, 5, 5, 15, 4, 4, 0};

constexpr const wchar_t* SheetResource = L"PHASES";
// label2, the month's phases in two lines of 10-pixel text right of the picker.
constexpr int PhasesLeft = 338, PhasesTop = 3, PhasesWidth = 524, PhasesHeight = 35;
// The marker of today: a frame two pixels wide inside the cell's grey outline.
constexpr const wchar_t* SettingsKey = L"Software\\Lunacal";
constexpr const wchar_t* SouthernValue = L"SouthernHemisphere";
constexpr const wchar_t* PlaceValues[5] = {L"PlaceName", L"PlaceLatitude", L"PlaceLongitude", L"PlaceHeight",
                                           L"PlaceZone"};
// label3, the place, under label1 in 10-pixel text.
constexpr int PlaceLeft = 16, PlaceTop = 28, PlaceWidth = 182, PlaceHeight = 13;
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

std::wstring Wide(std::string_view Utf8)
{
    return vcl::gdi::Utf8ToUtf16(std::string(Utf8));
}

rtl::TDateTime ToDateTime(const window_core::TDate& Date)
{
    return rtl::EncodeDate(static_cast<std::uint16_t>(Date.Year), static_cast<std::uint16_t>(Date.Month),
                           static_cast<std::uint16_t>(Date.Day));
}

window_core::TDate FromDateTime(rtl::TDateTime Date)
{
    std::uint16_t Year, Month, Day;
    rtl::DecodeDate(Date, Year, Month, Day);
    return {Year, Month, Day};
}

std::wstring Lines(const std::string& Utf8)
{
    std::wstring Text = vcl::gdi::Utf8ToUtf16(Utf8);
    // The controls break lines at CR LF.
    std::wstring Lines;
    for (const wchar_t c : Text) {
        if (c == L'\n')
            Lines += L'\r';
        Lines += c;
    }
    return Lines;
}

}  // namespace

std::wstring ApplicationTitle()
{
    return Wide(window_core::ApplicationTitle);
}

bool ReadSouthernSetting()
{
    DWORD Value = 0, Size = sizeof Value;
    return RegGetValueW(HKEY_CURRENT_USER, SettingsKey, SouthernValue, RRF_RT_REG_DWORD, nullptr, &Value, &Size) ==
               ERROR_SUCCESS &&
           Value == 1;
}

void WriteSouthernSetting(bool Southern)
{
    HKEY Key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, SettingsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &Key, nullptr) !=
        ERROR_SUCCESS)
        return;
    const DWORD Value = Southern ? 1 : 0;
    RegSetValueExW(Key, SouthernValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&Value), sizeof Value);
    RegCloseKey(Key);
}

std::optional<places::TPlace> ReadPlaceSetting()
{
    std::string Texts[5];
    for (int i = 0; i < 5; ++i) {
        wchar_t Value[256] = {};
        DWORD Size = sizeof Value;
        const LSTATUS Status =
            RegGetValueW(HKEY_CURRENT_USER, SettingsKey, PlaceValues[i], RRF_RT_REG_SZ, nullptr, Value, &Size);
        if (Status != ERROR_SUCCESS)
            return std::nullopt;  // absent, too long or of another type: the zone's city
        Texts[i] = vcl::gdi::Utf16ToUtf8(Value);
    }
    return place_setting::PlaceOf({Texts[0], Texts[1], Texts[2], Texts[3], Texts[4]});
}

bool WritePlaceSetting(const std::optional<places::TPlace>& Place)
{
    HKEY Key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, SettingsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &Key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    bool Ok = true;
    if (Place) {
        const place_setting::TPlaceTexts Texts = place_setting::TextsOf(*Place);
        const std::string* Values[5] = {&Texts.Name, &Texts.Latitude, &Texts.Longitude, &Texts.Height, &Texts.Zone};
        for (int i = 0; i < 5; ++i) {
            const std::wstring Value = Wide(*Values[i]);
            Ok = RegSetValueExW(Key, PlaceValues[i], 0, REG_SZ, reinterpret_cast<const BYTE*>(Value.c_str()),
                                static_cast<DWORD>((Value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS && Ok;
        }
    } else {
        for (const wchar_t* Name : PlaceValues) {
            const LSTATUS Status = RegDeleteValueW(Key, Name);
            Ok = (Status == ERROR_SUCCESS || Status == ERROR_FILE_NOT_FOUND) && Ok;
        }
    }
    RegCloseKey(Key);
    return Ok;
}

TForm1::TForm1(HINSTANCE Instance, window_core::TDate OpenOn)
    : FInstance(Instance), FCore(window_core::WindowsPickerRange, OpenOn)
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
    FCore.SetSouthern(ReadSouthernSetting());
    // The place: the one chosen, else the principal city of the Windows zone's IANA
    // zone (CLDR's windowsZones.xml), Moscow where it has none.
    FCore.SetDefaultPlace(places::ZonePlaceOrFallback(
        places::IanaZoneOfWindows(FZone.KeyName()).value_or(std::string(places::FallbackZone))));
    FCore.ChoosePlace(ReadPlaceSetting());
    FDetails.SetPlace(window_core::SkyPlaceOf(FCore.Place()));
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
}

TForm1::~TForm1()
{
    if (FHandle && IsWindow(FHandle))
        DestroyWindow(FHandle);
    Form1 = nullptr;
    DeleteObject(FPanelFont);
    DeleteObject(FLabelFont);
    DeleteObject(FPhaseFont);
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
    FLabel3 = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS,
                              PlaceLeft, PlaceTop, PlaceWidth, PlaceHeight, FPanel1, nullptr, FInstance, nullptr);
    if (!FLabel3)
        RaiseLastError("CreateWindowExW(label3)");
    SendMessageW(FLabel3, WM_SETFONT, reinterpret_cast<WPARAM>(FPhaseFont), FALSE);
    UpdatePlaceLabel();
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

void TForm1::FormActivate()
{
    // The date to open on (today, or the command line's) with the picker's time of
    // day, as setting the Date property does; set from code, it is no change by the
    // user.
    SetPickedDate(FCore.OpenOn());
}

rtl::TDateTime TForm1::PickedDate() const
{
    SYSTEMTIME Picked{};
    SendMessageW(Fmc1, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&Picked));
    // A year typed as far as "0" is no date at all: it counts as before the picker's
    // range.
    if (!window_core::IsDate({Picked.wYear, Picked.wMonth, Picked.wDay}))
        return 0;
    return rtl::EncodeDate(Picked.wYear, Picked.wMonth, Picked.wDay);
}

// The picker's date while it is one the picker may hold (the core's range): a year
// being typed digit by digit passes through the years 2, 20 and 202, which are not
// drawn; the page keeps the last whole date.
rtl::TDateTime TForm1::ShownDate() const
{
    if (const rtl::TDateTime Picked = PickedDate(); Picked != 0)
        FCore.Pick(FromDateTime(Picked));
    return ToDateTime(FCore.Shown());
}

void TForm1::Paintbox1Paint(HDC DC)
{
    RECT Client;
    GetClientRect(FHandle, &Client);
    const int Width = Client.right, Height = Client.bottom - PanelHeight;
    const rtl::TDateTime Picked = ShownDate();
    std::uint16_t Year, Month, Day;
    rtl::DecodeDate(Picked, Year, Month, Day);
    // The page of a month is drawn once; a repaint of the same month copies it.
    if (Year != FPageYear || Month != FPageMonth || FCore.Southern() != FPageSouthern || FPage->Width() != Width ||
        FPage->Height() != Height) {
        FPageYear = 0;
        FPage->SetWidth(Width);
        FPage->SetHeight(Height);
        uzeffor_russ::PaintMonthPage(Picked, Width, Height, FPage->Canvas(), &FSheet->Canvas());
        FPageYear = Year;
        FPageMonth = Month;
        FPageSouthern = FCore.Southern();
    }
    BitBlt(DC, 0, 0, Width, Height, FPage->Store().DC, 0, 0, SRCCOPY);
    DrawSelection(DC);
    DrawTodayFrame(DC);
    UpdateMonthTexts();
    UpdatePageText();
}

// The grid position of the shown month's day 1.
int TForm1::FirstPosition() const
{
    return uzeffor_russ::FirstDayPosition(ShownDate());
}

void TForm1::DrawTodayFrame(HDC DC)
{
    std::uint16_t Year, Month, Day, TodayYear, TodayMonth, TodayDay;
    rtl::DecodeDate(ShownDate(), Year, Month, Day);
    rtl::DecodeDate(rtl::Date(), TodayYear, TodayMonth, TodayDay);
    if (Year != TodayYear || Month != TodayMonth)
        return;
    // The page code's four bars, as the Qt window and lunacal-cli render --today draw them.
    HBRUSH Brush = CreateSolidBrush(vcl::gdi::ColorToRGB(uzeffor_russ::TodayMarkerColor));
    for (const vcl::TRect& Bar : uzeffor_russ::TodayMarkerBars(rtl::Date(), ClientWidth, PageHeight, TodayDay)) {
        const RECT Area{Bar.Left, Bar.Top, Bar.Right, Bar.Bottom};
        FillRect(DC, &Area, Brush);
    }
    DeleteObject(Brush);
}

const day_details::TMonthDetails& TForm1::Details()
{
    const window_core::TDate Shown = FromDateTime(ShownDate());
    return FDetails.For(Shown.Year, Shown.Month);
}

// The panel's phases follow the page drawn, once per month shown.
void TForm1::UpdateMonthTexts()
{
    std::uint16_t Year, Month, Day;
    rtl::DecodeDate(ShownDate(), Year, Month, Day);
    if (Year == FDescribedYear && Month == FDescribedMonth)
        return;
    FDescribedYear = Year;
    FDescribedMonth = Month;
    // The panel's part of the details: the tooltips find the rest when they first ask.
    const auto Text = FDetails.PanelFor(Year, Month).PhaseLines();
    SetWindowTextW(FLabel2, Lines(Text[0] + "\n" + Text[1]).c_str());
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
}

const wchar_t* TForm1::DayToolTip(UINT_PTR Cell)
{
    FTipText.clear();
    try {
        const int Day = static_cast<int>(Cell) - FirstPosition() + 1;
        FTipText = Lines(Details().DayText(Day));
    } catch (const std::exception& E) {
        FTipText = vcl::gdi::Utf8ToUtf16(E.what());
    }
    return FTipText.c_str();
}

void TForm1::SetPickedDate(const window_core::TDate& Date)
{
    SYSTEMTIME Picked = StoredDate;
    SendMessageW(Fmc1, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&Picked));
    Picked.wYear = static_cast<WORD>(Date.Year);
    Picked.wMonth = static_cast<WORD>(Date.Month);
    Picked.wDay = static_cast<WORD>(Date.Day);
    Picked.wDayOfWeek = static_cast<WORD>(rtl::DayOfWeek(ToDateTime(Date)) - 1);
    FSettingDate = true;
    SendMessageW(Fmc1, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&Picked));
    FSettingDate = false;
    UpdatePickerFormat();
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

void TForm1::StepMonths(int Months)
{
    ShownDate();
    SetPickedDate(FCore.StepMonths(Months));
    PaintOnChange();
}

void TForm1::GoToday()
{
    SetPickedDate(FCore.GoToday());
    PaintOnChange();
}

void TForm1::Perform(window_core::TAction Action)
{
    ShownDate();
    SetPickedDate(FCore.Perform(Action));
    PaintOnChange();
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
        const window_core::TAction Action = window_core::KeyAction(Key, GetKeyState(VK_CONTROL) < 0);
        if (Action == window_core::TAction::None)
            return false;
        Perform(Action);
        return true;
    }
    if (Message.message == WM_MOUSEWHEEL) {
        POINT At{static_cast<short>(LOWORD(Message.lParam)), static_cast<short>(HIWORD(Message.lParam))};
        ScreenToClient(FHandle, &At);
        if (At.x < 0 || At.y < 0 || At.x >= ClientWidth || At.y >= PageHeight)
            return false;
        ShownDate();
        if (FCore.Wheel(GET_WHEEL_DELTA_WPARAM(Message.wParam)) != 0) {
            SetPickedDate(FCore.Shown());
            PaintOnChange();
        }
        return true;
    }
    return false;
}

void TForm1::RebuildSheet()
{
    FSheet = std::make_unique<vcl::TBitmap>();
    FSheet->SetWidth(Fimage1->Width());
    FSheet->SetHeight(Fimage1->Height());
    BitBlt(FSheet->Store().DC, 0, 0, Fimage1->Width(), Fimage1->Height(), Fimage1->Store().DC, 0, 0, SRCCOPY);
    if (!FCore.Southern())
        return;
    // Each picture turned by 180 degrees in its place, on the DIB's 32-bit pixels.
    GdiFlush();
    window_core::TurnSheetPictures(static_cast<std::uint32_t*>(FSheet->Store().Bits), FSheet->Width(),
                                   FSheet->Height(), FSheet->Width());
}

void TForm1::UpdatePlaceLabel()
{
    SetWindowTextW(FLabel3, Wide(window_core::PlaceCaption(FCore.Place())).c_str());
}

// A setting the registry refused: kept for this run, and said once.
void TForm1::SettingNotSaved()
{
    if (FSaveProblemSaid)
        return;
    FSaveProblemSaid = true;
    MessageBoxW(FHandle, Wide(window_core::SettingsNotSaved("the registry refused HKCU\\Software\\Lunacal")).c_str(),
                ApplicationTitle().c_str(), MB_OK | MB_ICONWARNING);
}

void TForm1::ChoosePlace()
{
    const place_dialog::TResult Chosen = place_dialog::Run(FInstance, FHandle, FCore.DefaultPlace());
    if (!Chosen.Accepted)
        return;
    FCore.ChoosePlace(Chosen.Place);
    FDetails.SetPlace(window_core::SkyPlaceOf(FCore.Place()));
    UpdatePlaceLabel();
    FDescribedYear = FDescribedMonth = 0;
    UpdateMonthTexts();
    if (!WritePlaceSetting(FCore.PlaceChosen() ? std::optional<places::TPlace>(FCore.Place()) : std::nullopt))
        SettingNotSaved();
}

void TForm1::SetSouthern(bool Southern)
{
    FCore.SetSouthern(Southern);
    WriteSouthernSetting(Southern);
    RebuildSheet();
    InvalidatePage();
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
        const UINT Checked = Entry.Checkable && FCore.Southern() ? MF_CHECKED : MF_UNCHECKED;
        AppendMenuW(Menu, MF_STRING | Checked, static_cast<UINT>(Entry.Command), Wide(Entry.Label).c_str());
    }
    const auto Command = static_cast<TCommand>(
        TrackPopupMenu(Menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, X, Y, 0, FHandle, nullptr));
    DestroyMenu(Menu);
    switch (Command) {
    case TCommand::Today:
        GoToday();
        break;
    case TCommand::Save:
        SavePage();
        break;
    case TCommand::Print:
        PrintPage();
        break;
    case TCommand::Southern:
        SetSouthern(!FCore.Southern());
        break;
    case TCommand::Place:
        ChoosePlace();
        break;
    case TCommand::About:
        ShowAbout();
        break;
    case TCommand::None:
        break;
    }
}

// The page as shown, as PNG through the Windows Imaging Component, written to a
// temporary file beside the target and moved over it once complete.
void TForm1::SavePage()
{
    wchar_t Path[MAX_PATH] = {};
    const std::wstring Suggested = Wide(window_core::SuggestedFileName(FromDateTime(ShownDate())));
    wcsncpy(Path, Suggested.c_str(), MAX_PATH - 1);
    OPENFILENAMEW Dialog{};
    Dialog.lStructSize = sizeof Dialog;
    Dialog.hwndOwner = FHandle;
    Dialog.lpstrFilter = L"PNG (*.png)\0*.png\0";
    Dialog.lpstrFile = Path;
    Dialog.nMaxFile = MAX_PATH;
    Dialog.lpstrDefExt = L"png";
    Dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameW(&Dialog))
        return;
    if (FPageYear == 0)
        return;
    const std::wstring Target = Path, Temporary = Target + L".tmp";
    HRESULT Result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const bool Initialized = SUCCEEDED(Result);
    IWICImagingFactory* Factory = nullptr;
    IWICStream* Stream = nullptr;
    IWICBitmapEncoder* Encoder = nullptr;
    IWICBitmapFrameEncode* Frame = nullptr;
    Result = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                              reinterpret_cast<void**>(&Factory));
    if (SUCCEEDED(Result))
        Result = Factory->CreateStream(&Stream);
    if (SUCCEEDED(Result))
        Result = Stream->InitializeFromFilename(Temporary.c_str(), GENERIC_WRITE);
    if (SUCCEEDED(Result))
        Result = Factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &Encoder);
    if (SUCCEEDED(Result))
        Result = Encoder->Initialize(Stream, WICBitmapEncoderNoCache);
    if (SUCCEEDED(Result))
        Result = Encoder->CreateNewFrame(&Frame, nullptr);
    if (SUCCEEDED(Result))
        Result = Frame->Initialize(nullptr);
    const UINT Width = static_cast<UINT>(FPage->Width()), Height = static_cast<UINT>(FPage->Height());
    if (SUCCEEDED(Result))
        Result = Frame->SetSize(Width, Height);
    WICPixelFormatGUID Format = GUID_WICPixelFormat32bppBGR;
    if (SUCCEEDED(Result))
        Result = Frame->SetPixelFormat(&Format);
    GdiFlush();
    if (SUCCEEDED(Result))
        Result = Frame->WritePixels(Height, Width * 4, Width * Height * 4, static_cast<BYTE*>(FPage->Store().Bits));
    if (SUCCEEDED(Result))
        Result = Frame->Commit();
    if (SUCCEEDED(Result))
        Result = Encoder->Commit();
    if (Frame)
        Frame->Release();
    if (Encoder)
        Encoder->Release();
    if (Stream)
        Stream->Release();
    if (Factory)
        Factory->Release();
    if (Initialized)
        CoUninitialize();
    if (SUCCEEDED(Result) && MoveFileExW(Temporary.c_str(), Target.c_str(), MOVEFILE_REPLACE_EXISTING))
        return;
    DeleteFileW(Temporary.c_str());
    MessageBoxW(FHandle, Wide(window_core::SaveFailed(vcl::gdi::Utf16ToUtf8(Target))).c_str(),
                ApplicationTitle().c_str(), MB_OK | MB_ICONWARNING);
}

// The page scaled to the printable area, its proportions kept.
void TForm1::PrintPage()
{
    PRINTDLGW Dialog{};
    Dialog.lStructSize = sizeof Dialog;
    Dialog.hwndOwner = FHandle;
    Dialog.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION;
    if (!PrintDlgW(&Dialog) || !Dialog.hDC || FPageYear == 0)
        return;
    HDC Printer = Dialog.hDC;
    DOCINFOW Document{};
    Document.cbSize = sizeof Document;
    const std::wstring DocumentName = ApplicationTitle();
    Document.lpszDocName = DocumentName.c_str();
    bool Ok = StartDocW(Printer, &Document) > 0 && StartPage(Printer) > 0;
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
    if (!Ok)
        MessageBoxW(FHandle, Wide(window_core::PrintFailed).c_str(), ApplicationTitle().c_str(),
                    MB_OK | MB_ICONWARNING);
}

void TForm1::ShowAbout()
{
    MessageBoxW(FHandle, Wide(window_core::AboutPlainText(LUNACAL_VERSION, "\r\n")).c_str(),
                Wide(window_core::AboutTitle).c_str(), MB_OK | MB_ICONINFORMATION);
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

// A new date picked: the page is drawn at the next WM_PAINT, which Windows sends once
// the queue holds no other input, however many changes came before it.
void TForm1::PaintOnChange()
{
    InvalidatePage();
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
    MessageBoxW(FHandle, Text.c_str(), ApplicationTitle().c_str(), MB_OK | MB_ICONERROR);
    FShowingError = false;
    InvalidatePage();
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
            // The control that had the focus when the window was left: the picker at first.
            if (HWND Focus = FFocused ? FFocused : Fmc1)
                SetFocus(Focus);
            return 0;
        }
        if (HWND Focus = GetFocus(); Focus && (Focus == FPaintbox1 || Focus == Fmc1 || IsChild(Fmc1, Focus)))
            FFocused = Focus == FPaintbox1 ? FPaintbox1 : Fmc1;
        break;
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
        break;
    }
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
        if (reinterpret_cast<HWND>(L) == FLabel1 || reinterpret_cast<HWND>(L) == FLabel2 ||
            reinterpret_cast<HWND>(L) == FLabel3) {
            HDC DC = reinterpret_cast<HDC>(W);
            SetTextColor(DC, LabelColor);
            SetBkMode(DC, TRANSPARENT);
            return reinterpret_cast<LRESULT>(FPanelBrush);
        }
        break;
    case WM_NOTIFY: {
        const auto* Header = reinterpret_cast<const NMHDR*>(L);
        if (Header->hwndFrom == Fmc1 && Header->code == DTN_DATETIMECHANGE) {
            UpdatePickerFormat();
            if (!FSettingDate)
                PaintOnChange();
        }
        // Leaving the picker with a year left incomplete: the picker shows the page's date.
        if (Header->hwndFrom == Fmc1 && Header->code == NM_KILLFOCUS) {
            const rtl::TDateTime Picked = PickedDate();
            if (Picked == 0 || !FCore.Range().Contains(FromDateTime(Picked)))
                SetPickedDate(FromDateTime(ShownDate()));
        }
        return 0;
    }
    }
    return DefWindowProcW(FPanel1, Message, W, L);
}

}  // namespace form1
