// window_probe: looks at the running calendar window from another process and checks
// what the window system can tell about it: the frame and its boxes, the client size,
// the position on the screen, the controls of the bottom strip and the common
// controls library that the program bound to (version 6 comes from the side-by-side
// store, a winsxs path, only when the program's manifest asked for it).
//
// Usage: window_probe REPORT [--wait SECONDS] [--page]
//        window_probe REPORT --place-dialog QUERY
//        window_probe REPORT --tray
// The second form works the open dialog «Место наблюдения»: reports its title and
// texts ("dialog ID TEXT"), types QUERY (ASCII) into its search field, reports the
// matches listed ("match TEXT") and presses OK. The third looks at the program started
// with --tray: "tray-icon yes|no" (its icon in the notification area: Shell_NotifyIconW
// modifies nothing of it and answers whether it is there), "window-visible yes|no",
// "message-box yes|no" (a box with the program's title: a reminder said there, where
// the notification area took no balloon).
// Writes to the file REPORT "windows-zone NAME" (Windows' zone, as the program finds
// it), "place TEXT" (the panel's place), "client X Y" (the client area's top-left corner on the
// screen), "window X Y WIDTH HEIGHT" (its frame), the comctl32 path, the picker's text,
// "phases TEXT" (the panel's two lines of the month's phases), "tip CELL TEXT" for each
// of the 42 grid cells (its tooltip, read back with TTM_GETTEXTW; lines joined by '|',
// UTF-8), "page TEXT" (the paint box's window text, the name a screen reader gives it),
// "daytip TEXT" (the keyboard's tooltip of the selected day while it shows, else
// empty), "focus CLASS" (the class of the window with the keyboard focus), one
// "FAIL: ..." line per failed check and "end" when it is complete; exits 1 when a
// check failed, 2 when no window appeared. With --page the page (the paint box), not
// the picker, is to have the keyboard focus. (Started through explorer into the calendar's desktop, the probe has no
// standard output of its own.)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shellapi.h>
#include <commctrl.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

namespace {

int Failures = 0;
FILE* Report = stdout;

void Check(bool Ok, const char* What)
{
    if (!Ok) {
        std::fprintf(Report, "FAIL: %s\n", What);
        ++Failures;
    }
}

struct TChild {
    HWND Handle;
    std::wstring Class;
    RECT Rect;  // in the form's client coordinates
};

HWND GForm;
std::vector<TChild> GChildren;

BOOL CALLBACK NoteChild(HWND Child, LPARAM)
{
    wchar_t Class[64] = {};
    GetClassNameW(Child, Class, 64);
    RECT Rect;
    GetWindowRect(Child, &Rect);
    MapWindowPoints(nullptr, GForm, reinterpret_cast<POINT*>(&Rect), 2);
    GChildren.push_back({Child, Class, Rect});
    return TRUE;
}

const TChild* FindChild(const wchar_t* Class)
{
    for (const TChild& Child : GChildren)
        if (_wcsicmp(Child.Class.c_str(), Class) == 0)
            return &Child;
    return nullptr;
}

bool SameRect(const RECT& Rect, int Left, int Top, int Width, int Height)
{
    return Rect.left == Left && Rect.top == Top && Rect.right - Rect.left == Width &&
           Rect.bottom - Rect.top == Height;
}

// The path of the comctl32.dll loaded into the process that owns Window.
std::wstring CommonControlsPath(HWND Window)
{
    DWORD Id = 0;
    GetWindowThreadProcessId(Window, &Id);
    HANDLE Process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, Id);
    if (!Process)
        return L"";
    HMODULE Modules[512];
    DWORD Bytes = 0;
    std::wstring Found;
    if (EnumProcessModules(Process, Modules, sizeof Modules, &Bytes)) {
        for (DWORD i = 0; i < Bytes / sizeof(HMODULE); ++i) {
            wchar_t Path[MAX_PATH] = {};
            GetModuleFileNameExW(Process, Modules[i], Path, MAX_PATH);
            std::wstring Name = Path;
            for (wchar_t& c : Name)
                c = static_cast<wchar_t>(towlower(c));
            if (Name.size() >= 12 && Name.compare(Name.size() - 12, 12, L"comctl32.dll") == 0)
                Found = Name;
        }
    }
    CloseHandle(Process);
    return Found;
}

// UTF-8 of a wide string, line breaks shown as '|', for the report's one-line entries.
std::string Utf8Line(const std::wstring& Text)
{
    std::wstring Line;
    for (const wchar_t c : Text)
        if (c == L'\n')
            Line += L'|';
        else if (c != L'\r')
            Line += c;
    const int Size = WideCharToMultiByte(CP_UTF8, 0, Line.c_str(), static_cast<int>(Line.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string Bytes(static_cast<std::size_t>(Size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Line.c_str(), static_cast<int>(Line.size()), Bytes.data(), Size, nullptr,
                        nullptr);
    return Bytes;
}

HWND GTips, GDayTip;
HWND GPage;  // the paint box, the tools' window

// The form's tooltip controls: the cells' (a tool per grid cell), the keyboard's (one
// tool, the selected day's) and the place caption's (one tool too: the keyboard's is
// the one of them that shows, where one does).
BOOL CALLBACK NoteTips(HWND Window, LPARAM)
{
    wchar_t Class[64] = {};
    GetClassNameW(Window, Class, 64);
    if (_wcsicmp(Class, TOOLTIPS_CLASSW) == 0 && GetWindow(Window, GW_OWNER) == GForm) {
        if (SendMessageW(Window, TTM_GETTOOLCOUNT, 0, 0) == 1) {
            if (GDayTip == nullptr || IsWindowVisible(Window))
                GDayTip = Window;
        } else {
            GTips = Window;
        }
    }
    return TRUE;
}

// The text of tool Id of the calendar's tooltip control, asked for as any program
// would (TTM_GETTEXTW), through memory of the calendar's process: a message's
// pointers point into the process that handles it.
std::wstring ToolText(HWND Tips, UINT_PTR Id, HWND Owner = nullptr)
{
    DWORD ProcessId = 0;
    GetWindowThreadProcessId(Tips, &ProcessId);
    HANDLE Process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, ProcessId);
    if (!Process)
        return L"";
    constexpr std::size_t Chars = 2048;
    const std::size_t Size = sizeof(TOOLINFOW) + Chars * sizeof(wchar_t);
    auto* Remote = static_cast<char*>(VirtualAllocEx(Process, nullptr, Size, MEM_COMMIT, PAGE_READWRITE));
    std::wstring Text;
    if (Remote) {
        TOOLINFOW Tool{};
        Tool.cbSize = sizeof Tool;
        Tool.hwnd = Owner ? Owner : GPage ? GPage : GForm;
        Tool.uId = Id;
        Tool.lpszText = reinterpret_cast<wchar_t*>(Remote + sizeof(TOOLINFOW));
        const wchar_t Empty = 0;
        WriteProcessMemory(Process, Remote, &Tool, sizeof Tool, nullptr);
        WriteProcessMemory(Process, Remote + sizeof(TOOLINFOW), &Empty, sizeof Empty, nullptr);
        DWORD_PTR Ignored = 0;
        SendMessageTimeoutW(Tips, TTM_GETTEXTW, Chars, reinterpret_cast<LPARAM>(Remote), SMTO_ABORTIFHUNG, 5000,
                            &Ignored);
        std::vector<wchar_t> Buffer(Chars + 1, 0);
        ReadProcessMemory(Process, Remote + sizeof(TOOLINFOW), Buffer.data(), Chars * sizeof(wchar_t), nullptr);
        Text = Buffer.data();
        VirtualFreeEx(Process, Remote, 0, MEM_RELEASE);
    }
    CloseHandle(Process);
    return Text;
}

// The whole place caption: the text of the form's tooltip tool for the caption's static
// (Found: the static's handle, and the text once found).
BOOL CALLBACK CaptionTip(HWND Window, LPARAM Found)
{
    wchar_t Class[64] = {};
    GetClassNameW(Window, Class, 64);
    if (_wcsicmp(Class, TOOLTIPS_CLASSW) != 0 || GetWindow(Window, GW_OWNER) != GForm)
        return TRUE;
    auto& Result = *reinterpret_cast<std::pair<HWND, std::wstring>*>(Found);
    Result.second = ToolText(Window, reinterpret_cast<UINT_PTR>(Result.first), GForm);
    return Result.second.empty();
}

// The items of a list box of another process (LB_GETTEXT, which the system carries
// across processes for the list box class).
std::vector<std::wstring> ListItems(HWND List)
{
    std::vector<std::wstring> Items;
    const LRESULT Count = SendMessageW(List, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < Count && i < 200; ++i) {
        const LRESULT Length = SendMessageW(List, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        if (Length < 0 || Length > 1000)
            continue;
        std::wstring Text(static_cast<std::size_t>(Length) + 1, L'\0');
        SendMessageW(List, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(Text.data()));
        Text.resize(static_cast<std::size_t>(Length));
        Items.push_back(Text);
    }
    return Items;
}

int PlaceDialog(const char* Query)
{
    HWND Dialog = nullptr;
    for (int i = 0; i < 100 && !Dialog; ++i) {
        Dialog = FindWindowW(L"#32770", L"Место наблюдения");
        if (!Dialog)
            Sleep(100);
    }
    if (!Dialog) {
        std::fprintf(Report, "FAIL: no dialog titled «Место наблюдения»\nend\n");
        std::fclose(Report);
        return 2;
    }
    Sleep(300);
    std::fprintf(Report, "dialog-title Место наблюдения\n");
    for (const int Id : {101, 103, 105, 108, IDOK, IDCANCEL}) {
        wchar_t Text[256] = {};
        GetWindowTextW(GetDlgItem(Dialog, Id), Text, 256);
        std::fprintf(Report, "dialog %d %s\n", Id, Utf8Line(Text).c_str());
    }
    std::wstring Wide;
    for (const char* c = Query; *c; ++c)
        Wide += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    SendMessageW(GetDlgItem(Dialog, 102), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide.c_str()));
    Sleep(1000);  // the search runs 150 ms after the last change
    const std::vector<std::wstring> Items = ListItems(GetDlgItem(Dialog, 104));
    Check(!Items.empty(), "the dialog lists the matches of the name typed");
    for (const std::wstring& Item : Items)
        std::fprintf(Report, "match %s\n", Utf8Line(Item).c_str());
    PostMessageW(Dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(Dialog, IDOK)));
    for (int i = 0; i < 50 && IsWindow(Dialog); ++i)
        Sleep(100);
    Check(!IsWindow(Dialog), "OK closes the dialog");
    std::fprintf(Report, "end\n");
    std::fclose(Report);
    return Failures ? 1 : 0;
}

// The day view (its window class TDayView): its title, the texts of its pictures and
// the moment, and its facts; with Gone, only whether it has closed within 5 s.
int DayView(bool Gone)
{
    HWND View = nullptr;
    for (int i = 0; i < 50; ++i) {
        View = FindWindowW(L"TDayView", nullptr);
        if ((View != nullptr) != Gone)
            break;
        Sleep(100);
    }
    if (Gone) {
        Check(View == nullptr, "the day view has closed");
    } else if (View == nullptr) {
        Check(false, "a day view (class TDayView) is open");
    } else {
        Sleep(300);
        wchar_t Title[256] = {};
        GetWindowTextW(View, Title, 256);
        std::fprintf(Report, "day-view-title %s\n", Utf8Line(Title).c_str());
        for (const auto& [Id, Name] : {std::pair{101, "moon"}, std::pair{102, "moment"}, std::pair{104, "chart"}}) {
            wchar_t Text[2048] = {};
            GetWindowTextW(GetDlgItem(View, Id), Text, 2048);
            std::fprintf(Report, "day-view-%s %s\n", Name, Utf8Line(Text).c_str());
        }
        for (const std::wstring& Item : ListItems(GetDlgItem(View, 103)))
            std::fprintf(Report, "day-view-fact %s\n", Utf8Line(Item).c_str());
    }
    std::fprintf(Report, "end\n");
    std::fclose(Report);
    return Failures ? 1 : 0;
}

}  // namespace

namespace {

int TrayProbe()
{
    HWND Form = nullptr;
    for (int i = 0; i < 200 && !Form; ++i) {
        Form = FindWindowW(L"TForm1", L"Календарь фаз Луны");
        if (!Form)
            Sleep(100);
    }
    if (!Form)
        return 2;
    bool Icon = false;
    for (int i = 0; i < 100 && !Icon; ++i) {
        NOTIFYICONDATAW Data{};
        Data.cbSize = sizeof Data;
        Data.hWnd = Form;
        Data.uID = 1;
        Icon = Shell_NotifyIconW(NIM_MODIFY, &Data) != FALSE;
        if (!Icon)
            Sleep(100);
    }
    std::fprintf(Report, "tray-icon %s\n", Icon ? "yes" : "no");
    std::fprintf(Report, "window-visible %s\n", IsWindowVisible(Form) ? "yes" : "no");
    std::fprintf(Report, "message-box %s\n", FindWindowW(L"#32770", L"Календарь фаз Луны") ? "yes" : "no");
    std::fprintf(Report, "end\n");
    std::fclose(Report);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[2]) == "--tray") {
        Report = std::fopen(argv[1], "wb");
        if (!Report)
            return 2;
        return TrayProbe();
    }
    if (argc == 3 && (std::string(argv[2]) == "--day-view" || std::string(argv[2]) == "--day-view-gone")) {
        Report = std::fopen(argv[1], "wb");
        if (!Report)
            return 2;
        return DayView(std::string(argv[2]) == "--day-view-gone");
    }
    if (argc == 4 && std::string(argv[2]) == "--place-dialog") {
        Report = std::fopen(argv[1], "wb");
        if (!Report)
            return 2;
        return PlaceDialog(argv[3]);
    }
    bool PageFocus = false;
    int Wait = 20;
    for (int i = 2; i < argc; ++i) {
        const std::string Option = argv[i];
        if (Option == "--page") {
            PageFocus = true;
        } else if (Option == "--wait" && i + 1 < argc) {
            Wait = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: window_probe REPORT [--wait SECONDS] [--page]\n");
            return 2;
        }
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_probe REPORT [--wait SECONDS] [--page]\n");
        return 2;
    }
    Report = std::fopen(argv[1], "wb");  // "\n" line ends, as the shell reads them
    if (!Report) {
        std::fprintf(stderr, "window_probe: cannot write %s\n", argv[1]);
        return 2;
    }
    for (int i = 0; i < Wait * 10 && !GForm; ++i) {
        GForm = FindWindowW(L"TForm1", L"Календарь фаз Луны");
        if (!GForm)
            Sleep(100);
    }
    if (!GForm) {
        std::fprintf(Report, "FAIL: no window of class TForm1 titled as the calendar\nend\n");
        std::fclose(Report);
        return 2;
    }
    Sleep(500);  // let the first paint finish

    const LONG Style = GetWindowLongW(GForm, GWL_STYLE);
    Check((Style & WS_CAPTION) == WS_CAPTION, "the window has a caption");
    Check(Style & WS_SYSMENU, "the window has a system menu and close box");
    Check(!(Style & WS_MINIMIZEBOX), "the window has no minimise box");
    Check(!(Style & WS_MAXIMIZEBOX), "the window has no maximise box");
    Check(!(Style & WS_THICKFRAME), "the window has a fixed frame (no sizing border)");
    Check(IsWindowVisible(GForm), "the window is visible");

    RECT Client;
    GetClientRect(GForm, &Client);
    Check(Client.right == 865 && Client.bottom == 622, "the client area is 865 x 622");

    // Centred on the screen (the virtual desktop), to within the rounding of a halving.
    RECT Frame;
    GetWindowRect(GForm, &Frame);
    const int ScreenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int ScreenHeight = GetSystemMetrics(SM_CYSCREEN);
    Check(std::abs(Frame.left - (ScreenWidth - Frame.right)) <= 1 &&
              std::abs(Frame.top - (ScreenHeight - Frame.bottom)) <= 1,
          "the window is centred on the screen");

    EnumChildWindows(GForm, NoteChild, 0);
    const TChild* Panel = FindChild(L"TPanel");
    const TChild* Label = FindChild(L"Static");
    const TChild* Picker = FindChild(DATETIMEPICK_CLASSW);
    // The page: a child window over the page's 865 x 581 that takes the focus.
    const TChild* Page = FindChild(L"TPaintBox");
    Check(Page && SameRect(Page->Rect, 0, 0, 865, 581), "the page is a child window of 865 x 581 at (0, 0)");
    if (Page) {
        GPage = Page->Handle;
        Check(GetWindowLongW(GPage, GWL_STYLE) & WS_TABSTOP, "the page is a tab stop");
    }
    Check(Panel && SameRect(Panel->Rect, 0, 581, 865, 41),
          "the panel is 865 x 41 along the bottom edge");
    if (Label) {
        wchar_t Text[64] = {};
        GetWindowTextW(Label->Handle, Text, 64);
        Check(std::wcscmp(Text, L"Григорианский календарь") == 0, "the label's caption");
        Check(Label->Rect.left == 16 && Label->Rect.top == 581 + 14, "the label is at (16, 14)");
        Check(GetParent(Label->Handle) == Panel->Handle, "the label is on the panel");
    } else {
        Check(false, "there is a label");
    }
    if (Picker) {
        Check(SameRect(Picker->Rect, 201, 581 + 10, 129, 24),
              "the date picker is 129 x 24 at (201, 10)");
        const LONG PickerStyle = GetWindowLongW(Picker->Handle, GWL_STYLE);
        Check((PickerStyle & (DTS_LONGDATEFORMAT | DTS_TIMEFORMAT)) == 0 &&
                  !(PickerStyle & DTS_SHOWNONE) && !(PickerStyle & DTS_UPDOWN),
              "the picker shows the short date with a drop-down calendar, no check box");
        GUITHREADINFO Gui{};
        Gui.cbSize = sizeof Gui;
        DWORD Thread = GetWindowThreadProcessId(GForm, nullptr);
        const bool Focus = GetGUIThreadInfo(Thread, &Gui) != 0;
        if (PageFocus)
            Check(Focus && GPage && Gui.hwndFocus == GPage, "the page has the keyboard focus");
        else
            Check(Focus && Gui.hwndFocus == Picker->Handle, "the picker has the keyboard focus");
        wchar_t FocusClass[64] = {};
        if (Focus && Gui.hwndFocus)
            GetClassNameW(Gui.hwndFocus, FocusClass, 64);
        std::fprintf(Report, "focus %ls\n", FocusClass);
    } else {
        Check(false, "there is a SysDateTimePick32 date picker");
    }

    const std::wstring Controls = CommonControlsPath(GForm);
    Check(Controls.find(L"\\winsxs\\") != std::wstring::npos,
          "comctl32 version 6 is loaded from the side-by-side store");

    POINT Origin{0, 0};
    ClientToScreen(GForm, &Origin);
    std::fprintf(Report, "client %ld %ld\n", Origin.x, Origin.y);
    std::fprintf(Report, "window %ld %ld %ld %ld\n", Frame.left, Frame.top,
                 Frame.right - Frame.left, Frame.bottom - Frame.top);
    std::fprintf(Report, "comctl32 %ls\n", Controls.c_str());
    if (Picker) {
        wchar_t Text[64] = {};
        GetWindowTextW(Picker->Handle, Text, 64);
        std::fprintf(Report, "picker %ls\n", Text);
    }
    // Windows' zone, whose city is the window's place by default.
    {
        DYNAMIC_TIME_ZONE_INFORMATION Zone{};
        if (GetDynamicTimeZoneInformation(&Zone) != TIME_ZONE_ID_INVALID)
            std::fprintf(Report, "windows-zone %s\n", Utf8Line(Zone.TimeZoneKeyName).c_str());
    }
    // The place: the static text under the label, as shown ("place-shown": the whole
    // caption, or the place alone where the whole does not fit), and the whole caption,
    // its tooltip's ("place": a tool of the form's, the static's handle its id).
    for (const TChild& Child : GChildren)
        if (_wcsicmp(Child.Class.c_str(), L"Static") == 0 && Child.Rect.left == 16 && Child.Rect.top == 581 + 28) {
            wchar_t Text[256] = {};
            GetWindowTextW(Child.Handle, Text, 256);
            std::fprintf(Report, "place-shown %s\n", Utf8Line(Text).c_str());
            std::pair<HWND, std::wstring> Found{Child.Handle, L""};
            EnumWindows(CaptionTip,
                reinterpret_cast<LPARAM>(&Found));
            std::fprintf(Report, "place %s\n", Utf8Line(Found.second.c_str()).c_str());
        }
    // The panel's phases: the static text right of the picker; under them, on the
    // place's line, the live line of the sky now.
    for (const TChild& Child : GChildren)
        if (_wcsicmp(Child.Class.c_str(), L"Static") == 0 && Child.Rect.left > 330) {
            wchar_t Text[512] = {};
            GetWindowTextW(Child.Handle, Text, 512);
            std::fprintf(Report, "%s %s\n", Child.Rect.top == 581 + 28 ? "live" : "phases", Utf8Line(Text).c_str());
        }
    // Each grid cell's tooltip.
    EnumWindows(NoteTips, 0);
    Check(GTips != nullptr, "the window has a tooltip control");
    if (GTips) {
        const LRESULT Tools = SendMessageW(GTips, TTM_GETTOOLCOUNT, 0, 0);
        Check(Tools == 42, "one tool per grid cell");
        for (UINT_PTR Cell = 0; Cell < 42; ++Cell)
            std::fprintf(Report, "tip %u %s\n", static_cast<unsigned>(Cell), Utf8Line(ToolText(GTips, Cell)).c_str());
    }
    if (GPage) {
        wchar_t Text[256] = {};
        GetWindowTextW(GPage, Text, 256);
        std::fprintf(Report, "page %s\n", Utf8Line(Text).c_str());
    }
    std::fprintf(Report, "daytip %s\n",
                 GDayTip && IsWindowVisible(GDayTip) ? Utf8Line(ToolText(GDayTip, 1)).c_str() : "");
    std::fprintf(Report, "end\n");
    std::fclose(Report);
    return Failures ? 1 : 0;
}
