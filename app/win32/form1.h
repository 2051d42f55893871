// form1: the calendar's main window on the Windows API.
//
// TForm1 is a fixed top-level window whose client area holds the paint box Paintbox1
// (865 x 581, the month page) above the panel Panel1 (865 x 41) with the label label1
// and the date picker mc1 (a SysDateTimePick32 of the common controls). The hidden
// image image1 is the phase picture sheet, loaded from the program's bitmap resource
// PHASES. Its two event handlers are FormActivate (once per run, sets mc1 to the date
// to open on) and Paintbox1Paint (on every WM_PAINT, and at once on every change of
// mc1's date). What the window does is the window core's (app/core/window_core.h):
// the form turns the Windows messages into its actions and draws what it says.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/core/window_core.h"
#include "app/day_details.h"
#include "app/vcl/graphics.h"
#include "app/win32/graphics_gdi.h"
#include "civil/windows_zone.h"
#include "rtl/sysutils.h"

namespace form1 {

// The view from the southern hemisphere, remembered as the DWORD value
// SouthernHemisphere under HKCU\Software\Lunacal (1 on, absent or 0 off). A value
// that cannot be read is off; one that cannot be written is kept for this run.
bool ReadSouthernSetting();
void WriteSouthernSetting(bool Southern);

// The place chosen, remembered as the REG_SZ values PlaceName, PlaceLatitude,
// PlaceLongitude, PlaceHeight and PlaceZone under the same key (the texts of
// app/core/place_setting.h). Values that cannot be read, or are not a place, are the
// time zone's city (none); Write with none removes them. Write returns false when the
// registry refused.
std::optional<places::TPlace> ReadPlaceSetting();
bool WritePlaceSetting(const std::optional<places::TPlace>& Place);

// The application object's title (window_core::ApplicationTitle): the taskbar text
// and the caption of error boxes.
std::wstring ApplicationTitle();

class TForm1 {
public:
    // Registers the window classes and creates the window, hidden, with its controls,
    // to open on OpenOn (today when it is no date). Raises rtl::Exception when Windows
    // refuses.
    explicit TForm1(HINSTANCE Instance, window_core::TDate OpenOn = {0, 0, 0});
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Shows the window centred on the screen.
    void Show(int CmdShow);

    HWND Handle() const { return FHandle; }

    // The handlers.
    void FormActivate();
    // Draws the month page of mc1's month onto DC, the paint box's device context,
    // in one copy of a page composed off screen. Raises what the drawing raises; the
    // window then keeps its previous page.
    void Paintbox1Paint(HDC DC);

    // mc1's date at 00:00 (0, before the picker's range, for a year typed as "0").
    rtl::TDateTime PickedDate() const;
    // The date whose page is shown: mc1's, or the last whole one while a year is
    // being typed.
    rtl::TDateTime ShownDate() const;

    // Keys and the wheel for the whole window, seen before the control with the focus
    // (the picker) gets them: PageUp/PageDown a month, with Ctrl a year, Home today,
    // the wheel over the page a month per notch. True when the message was taken.
    bool PreTranslate(const MSG& Message);

    // Moves the picker by whole months (within its range) or to today; the page
    // follows at the next WM_PAINT.
    void StepMonths(int Months);
    void GoToday();

    // The paint box: a child window over the page that takes the keyboard focus (Tab
    // and Shift+Tab between it and the picker, or a click on a day; app/win32/
    // form1_page.cpp). While it has the focus, the selected day (the window core's:
    // the shown date) has a ring drawn over its cell, the arrow keys move it (across
    // the months), its details show at the cell in a tooltip, and the paint box's
    // window text, the name Microsoft Active Accessibility gives its client, is the
    // day's name ("24 декабря 2026, четверг", ", сегодня" for today); without the
    // focus, the month's ("Декабрь 2026").
    HWND Paintbox1() const { return FPaintbox1; }

private:
    static LRESULT CALLBACK FormProc(HWND Window, UINT Message, WPARAM W, LPARAM L);
    static LRESULT CALLBACK PanelProc(HWND Window, UINT Message, WPARAM W, LPARAM L);
    static LRESULT CALLBACK PaintboxProc(HWND Window, UINT Message, WPARAM W, LPARAM L);
    LRESULT HandlePaintbox(UINT Message, WPARAM W, LPARAM L);
    void CreatePaintbox();
    void InvalidatePage();
    bool TabKey(const MSG& Message);
    void MoveSelection(window_core::TAction Action);
    void SelectDayAt(int X, int Y);
    void SelectionChanged();
    void UpdatePageText();
    void ShowSelectedDetails();
    void DrawSelection(HDC DC);
    LRESULT HandleForm(UINT Message, WPARAM W, LPARAM L);
    LRESULT HandlePanel(UINT Message, WPARAM W, LPARAM L);
    void CreateControls();
    void PaintOnWmPaint();
    void PaintOnChange();
    void ShowException(const std::string& Message);
    void SetPickedDate(const window_core::TDate& Date);
    void UpdatePickerFormat();
    void Perform(window_core::TAction Action);
    void CreateToolTips();
    void UpdateMonthTexts();
    const day_details::TMonthDetails& Details();
    const wchar_t* DayToolTip(UINT_PTR Cell);
    int FirstPosition() const;
    void DrawTodayFrame(HDC DC);
    void ShowPageMenu(int X, int Y);
    void SetSouthern(bool Southern);
    void ChoosePlace();
    void UpdatePlaceLabel();
    void SettingNotSaved();
    void RebuildSheet();
    void SavePage();
    void PrintPage();
    void ShowAbout();

    HINSTANCE FInstance;
    HWND FHandle = nullptr;
    HWND FPanel1 = nullptr;
    HWND FLabel1 = nullptr;
    HWND Fmc1 = nullptr;
    HFONT FPanelFont = nullptr;
    HFONT FLabelFont = nullptr;
    HBRUSH FPanelBrush = nullptr;
    HWND FLabel2 = nullptr;     // the month's phases, right of mc1
    HWND FLabel3 = nullptr;     // the place, under label1
    HWND FPaintbox1 = nullptr;  // the page, a child window that takes the focus
    HWND FFocused = nullptr;    // the control to give the focus back to on activation
    HWND FToolTips = nullptr;   // one tool per grid cell, its text on demand
    HWND FDayTip = nullptr;     // the selected day's details, at its cell, from the keyboard
    std::wstring FDayTipText, FPageText;
    HFONT FPhaseFont = nullptr;
    std::unique_ptr<vcl::TBitmap> Fimage1;
    std::unique_ptr<vcl::TBitmap> FSheet;  // image1, each picture turned for the southern view
    std::unique_ptr<vcl::TBitmap> FPage;   // the page as last drawn
    int FPageYear = 0, FPageMonth = 0;     // what FPage holds (0: nothing yet)
    bool FPageSouthern = false;
    mutable window_core::TWindowCore FCore;
    civil::TWindowsZone FZone;
    window_core::TDetailsCache FDetails{FZone};
    std::wstring FTipText;
    int FDescribedYear = 0, FDescribedMonth = 0;
    int FFormatMonth = 0;  // the month whose abbreviation mc1's format holds
    bool FActivated = false;    // FormActivate has run
    bool FSettingDate = false;  // mc1's date is being set from code: no change
    bool FShowingError = false;  // an error box is up
    bool FSaveProblemSaid = false;  // a setting that could not be saved was said
};

}  // namespace form1
