// form1: the calendar's main window on the Windows API.
//
// TForm1 is a fixed top-level window whose client area holds the paint box Paintbox1
// (865 x 581, the month page) above the panel Panel1 (865 x 41) with the label label1,
// the date picker mc1 (a SysDateTimePick32 of the common controls), the month's phases
// (label2) and the place (label3). The hidden image image1 is the phase picture sheet,
// loaded from the program's bitmap resource PHASES.
//
// What the window does is the window presenter's (app/core/window_presenter.h), whose
// view the form is, as the Qt form is: the form keeps its window procedures, its
// controls, its GDI drawing and its native dialogs (GetSaveFileNameW, PrintDlgW, the
// message boxes, the place dialog's controls), turns the Windows messages into the
// presenter's calls and draws the page and the frames over it where the presenter puts
// them. The settings are the registry's (app/win32/registry_store.h); a place chosen by
// name gives its times in its own zone, Windows' zone of its IANA zone
// (civil/windows_named_zone.h).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/core/window_core.h"
#include "app/core/window_presenter.h"
#include "app/vcl/graphics.h"
#include "app/win32/graphics_gdi.h"
#include "app/win32/registry_store.h"
#include "app/win32/tray_icon.h"
#include "civil/windows_zone.h"

namespace form1 {

// The application object's title (window_core::ApplicationTitle): the taskbar text
// and the caption of error boxes.
std::wstring ApplicationTitle();

class TForm1 final : private window_presenter::IWindowView {
public:
    // Registers the window classes and creates the window, hidden, with its controls,
    // to open on OpenOn (today when it is no date), with the icon in the notification
    // area where Tray (--tray) or the setting asks for it. Raises rtl::Exception when
    // Windows refuses.
    // Now: the instant now (UT) of the live line, the reminders and the icon; none: the
    // system's clock.
    explicit TForm1(HINSTANCE Instance, window_core::TDate OpenOn = {0, 0, 0}, bool Tray = false,
                    std::function<rtl::TDateTime()> Now = nullptr);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Shows the window centred on the screen.
    void Show(int CmdShow);

    HWND Handle() const { return FHandle; }

    // Keys and the wheel for the whole window, seen before the control with the focus
    // (the picker) gets them: Tab and Shift+Tab between the picker and the page,
    // PageUp/PageDown, Ctrl+PageUp/PageDown and Home (the presenter's Key), the wheel
    // over the page. True when the message was taken.
    bool PreTranslate(const MSG& Message);

    // The paint box: a child window over the page that takes the keyboard focus (Tab
    // and Shift+Tab between it and the picker, or a click on a day; app/win32/
    // form1_page.cpp). While it has the focus, the selected day has a ring drawn over
    // its cell, the arrow keys move it, its details show at the cell in a tooltip, and
    // the paint box's window text, the name Microsoft Active Accessibility gives its
    // client, is the day's name ("24 декабря 2026, четверг", ", сегодня" for today);
    // without the focus, the month's ("Декабрь 2026").
    HWND Paintbox1() const { return FPaintbox1; }

    // The icon in the notification area is shown (Shell_NotifyIconW took it). While it
    // is, the close box hides the window, a click on the icon shows or hides it, and its
    // menu has «Открыть календарь», «Напоминания…» and «Выход».
    bool TrayShown() const { return FTray && FTray->Shown(); }

private:
    // The view, for the presenter.
    void SetPickerDate(const window_core::TDate& Date) override;
    void InvalidatePage() override;
    void MonthTextsDue() override;
    void SetPanelLines(const std::string& First, const std::string& Second) override;
    void SetPlaceCaption(const std::string& Caption) override;
    void SetLiveLine(const std::string& Line) override;
    void SetPageName(const std::string& Name) override;
    void SetPageDescription(const std::string& Description) override;
    void SelectionChanged(const window_presenter::TSelection& Selection) override;
    void SetViewChecked(view_choice::TViewChoice Choice, bool Southern) override;
    std::optional<std::string> AskSaveFileName(const std::string& Suggested) override;
    std::string WritePage(const std::string& Path) override;
    window_presenter::TPrinted PrintPage() override;
    void ShowAbout(const window_core::TAboutText& About) override;
    place_dialog_model::TOutcome AskPlace(place_dialog_model::TPlaceDialogModel& Model) override;
    void Warn(const std::string& Text) override;
    void ShowError(const std::string& Text) override;
    void Notify(const reminders::TNotice& Notice) override;
    void ShowTrayIcon(bool Shown) override;
    void SetTrayIcon(int Picture, bool Southern, const std::string& ToolTip) override;
    std::optional<reminders::TChoice> AskReminders(const reminders::TChoice& Choice) override;
    void SetCommandChecked(window_core::TCommand Command, bool Checked) override;
    bool StartsAtLogin() override;
    std::string SetStartAtLogin(bool On) override;
    void TrayEvent(LPARAM Event);
    void ShowDayView(const day_view::TDayView& View) override;

    static LRESULT CALLBACK FormProc(HWND Window, UINT Message, WPARAM W, LPARAM L);
    static LRESULT CALLBACK PanelProc(HWND Window, UINT Message, WPARAM W, LPARAM L);
    static LRESULT CALLBACK PaintboxProc(HWND Window, UINT Message, WPARAM W, LPARAM L);
    LRESULT HandleForm(UINT Message, WPARAM W, LPARAM L);
    LRESULT HandlePanel(UINT Message, WPARAM W, LPARAM L);
    LRESULT HandlePaintbox(UINT Message, WPARAM W, LPARAM L);
    void CreateControls();
    void CreatePaintbox();
    void CreateToolTips();
    bool TabKey(const MSG& Message);
    // The picker's date, where its text is a whole date.
    std::optional<window_core::TDate> PickedDate() const;
    void UpdatePickerFormat();
    void UpdatePageText();
    void ShowSelectedDetails();
    // Draws the month page of the shown month onto DC, the paint box's device context,
    // in one copy of a page composed off screen, and the frames over it. Raises what
    // the drawing raises; the window then keeps its previous page.
    void Paintbox1Paint(HDC DC);
    void PaintOnWmPaint();
    void ShowException(const std::string& Message);
    const wchar_t* DayToolTip(UINT_PTR Cell);
    void ShowPageMenu(int X, int Y);
    void RebuildSheet();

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
    HWND FLabel4 = nullptr;     // the live line of the sky now there, under label2
    HWND FPaintbox1 = nullptr;  // the page, a child window that takes the focus
    HWND FFocused = nullptr;    // the control to give the focus back to on activation
    HWND FToolTips = nullptr;   // one tool per grid cell, its text on demand
    HWND FCaptionTip = nullptr; // the place's whole caption, where the panel cuts it
    HWND FDayTip = nullptr;     // the selected day's details, at its cell, from the keyboard
    HFONT FPhaseFont = nullptr;
    // The place's caption at the sizes below the labels' 10 pixels it may take to fit
    // (window_core::PlaceCaptionForms), made when first needed.
    std::map<int, HFONT> FCaptionFonts;
    std::unique_ptr<vcl::TBitmap> Fimage1;
    std::unique_ptr<vcl::TBitmap> FSheet;  // image1, each picture turned for the southern view
    bool FSheetSouthern = false;
    std::unique_ptr<vcl::TBitmap> FPage;   // the page as last drawn
    int FPageYear = 0, FPageMonth = 0;     // what FPage holds (0: nothing yet)
    bool FPageSouthern = false;
    std::wstring FTipText, FDayTipText, FPageText;
    std::string FPageName;                 // the month's, the page's text without the focus
    window_presenter::TSelection FSelection;
    int FFormatMonth = 0;          // the month whose abbreviation mc1's format holds
    bool FActivated = false;       // the first activation has been handled
    bool FSettingDate = false;     // mc1's date is being set from code: no change
    bool FShowingError = false;    // an error box is up
    bool FTextsPosted = false;     // the month's texts are due, their message queued
    civil::TWindowsZone FZone;     // the system's
    registry_store::TRegistryStore FStore;
    registry_store::TRegistryLog FReminderLog;
    std::unique_ptr<tray_icon::TTrayIcon> FTray;
    std::map<window_core::TCommand, bool> FChecked;  // the menu's toggles (not the view's choices)
    std::unique_ptr<window_presenter::TWindowPresenter> FPresenter;
};

}  // namespace form1
