// form1: the calendar's main window on the Windows API.
//
// TForm1 is a fixed top-level window whose client area holds the paint box Paintbox1
// (865 x 581, the month page) above the panel Panel1 (865 x 41) with the label label1
// and the date picker mc1 (a SysDateTimePick32 of the common controls). The hidden
// image image1 is the phase picture sheet, loaded from the program's bitmap resource
// PHASES. Its two event handlers are FormActivate (once per run, sets mc1 to today)
// and Paintbox1Paint (on every WM_PAINT, and at once on every change of mc1's date).
#pragma once

#include <memory>
#include <string>

#include "app/vcl/graphics.h"
#include "app/win32/graphics_gdi.h"
#include "rtl/sysutils.h"

namespace form1 {

// The application object's title: the taskbar text and the caption of error boxes.
inline constexpr const wchar_t* ApplicationTitle = L"Календарь фаз Луны";

class TForm1 {
public:
    // Registers the window classes and creates the window, hidden, with its controls.
    // Raises rtl::Exception when Windows refuses.
    explicit TForm1(HINSTANCE Instance);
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

    // mc1's date at 00:00.
    rtl::TDateTime PickedDate() const;

private:
    static LRESULT CALLBACK FormProc(HWND Window, UINT Message, WPARAM W, LPARAM L);
    static LRESULT CALLBACK PanelProc(HWND Window, UINT Message, WPARAM W, LPARAM L);
    LRESULT HandleForm(UINT Message, WPARAM W, LPARAM L);
    LRESULT HandlePanel(UINT Message, WPARAM W, LPARAM L);
    void CreateControls();
    void PaintOnWmPaint();
    void PaintOnChange();
    void ShowException(const std::string& Message);

    HINSTANCE FInstance;
    HWND FHandle = nullptr;
    HWND FPanel1 = nullptr;
    HWND FLabel1 = nullptr;
    HWND Fmc1 = nullptr;
    HFONT FPanelFont = nullptr;
    HFONT FLabelFont = nullptr;
    HBRUSH FPanelBrush = nullptr;
    std::unique_ptr<vcl::TBitmap> Fimage1;
    bool FActivated = false;    // FormActivate has run
    bool FSettingDate = false;  // mc1's date is being set from code: no change
    bool FShowingError = false;  // an error box is up
};

}  // namespace form1
