// uzeffor_russ_form: the calendar's window, TForm1.
//
// The form and its components come from the form description uzeffor_russ.ui. What
// the window does is the window presenter's (app/core/window_presenter.h), whose view
// the form is: the form keeps its widgets and native dialogs, turns Qt's events into
// the presenter's calls, and draws the page and the frames over it (today's, the
// selection's) where the presenter puts them. Its start draws the opening page and
// finds the opening month's texts on a thread of its own (docs/performance.md).
#pragma once

#include <QDate>
#include <QImage>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <array>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "app/core/page_geometry.h"
#include "app/core/window_core.h"
#include "app/core/window_presenter.h"
#include "app/reminder_log_file.h"
#include "app/settings_file_store.h"
#include "astro/phases.h"
#include "rtl/sysutils.h"

class QAction;
class TDayViewDialog;
class QCoreApplication;
class QDateEdit;
class QLabel;
class QMenu;
class QMessageBox;
class QPainter;
class QPrinter;
class QTimer;
class TTray;

namespace civil {
class TIanaZone;
}

namespace day_details {
class TMonthDetails;
}

namespace page_access {
class TPageSelection;
}

namespace vcl {
class TPaintBox;
}

namespace Ui {
class TForm1;
}

// The calendar's one window: the month page above a strip with the date picker.
class TForm1 : public QWidget, private window_presenter::IWindowView {
    Q_OBJECT

public:
    // How the window starts: in which zone it gives local times (the program finds the
    // system's on a thread of its own while Qt starts; none is the system's), and on
    // which date it opens (a null date for today).
    struct TStart {
        std::unique_ptr<civil::TIanaZone> Zone;
        QDate OpenOn;
        // The pictures of a month (phases::MonthPictures), where the caller has found
        // them already: the opening month's page takes them where they are its month's.
        std::vector<phases::TDayPicture> Pictures = {};
        // The icon in the notification area asked for (--tray), and the instant now
        // (UT; none: the system's clock) of the live line, the reminders and the icon.
        bool Tray = false;
        std::function<rtl::TDateTime()> Now = {};
    };
    // In the system's zone, on today.
    explicit TForm1(QWidget* Parent = nullptr);
    // While its widgets are made and first shown, the form decodes the icon and the
    // sheet, finds the opening month's panel texts, draws its page and then finds the
    // rest of its details, on one thread beside the GUI thread: one, so that on two
    // cores the GUI thread and the X server are left a core between them.
    explicit TForm1(TStart Start, QWidget* Parent = nullptr);
    ~TForm1() override;

    // The components, named as in the form description.
    QLabel* label1;                // caption in front of the date picker, its buddy
    QDateEdit* mc1;                // the date whose month is shown
    vcl::TPaintBox* Paintbox1;     // surface of the month page
    QWidget* Panel1;               // bottom strip holding label1 and mc1
    QLabel* image1;                // hidden holder of the phase picture sheet
    QLabel* label2;                // the month's principal phases, right of mc1
    QLabel* label3;                // the place the Moon is watched from, under label1
    QLabel* label4;                // the live line of the sky now there, under label2

    // The page's context menu and its entries, in the order and with the labels of
    // window_core::PageMenu.
    QMenu* PageMenu;
    QAction* TodayAction = nullptr;
    QAction* SaveAction = nullptr;
    QAction* PrintAction = nullptr;
    // The view's choices, radio items of one exclusive group: as seen from the place,
    // from the north, from the south.
    QAction* FromPlaceAction = nullptr;
    QAction* NorthAction = nullptr;
    QAction* SouthernAction = nullptr;
    QAction* PlaceAction = nullptr;     // opens the place dialog
    QAction* AboutAction = nullptr;
    QAction* RemindersAction = nullptr;  // opens the reminders' dialog
    QAction* TrayAction = nullptr;       // checkable: the icon in the notification area
    QAction* AutostartAction = nullptr;  // checkable: the start at login
    QAction* DayViewAction = nullptr;   // opens the selected day's view

    // The day view while it is open (Enter or a double click on a day, the menu's
    // «Подробнее о дне…»), else null.
    QPointer<TDayViewDialog> DayView;

    // The page from the keyboard and for a screen reader: its focus, the selected
    // day's marker and the arrow keys (app/page_selection_qt.h).
    page_access::TPageSelection* PageSelection = nullptr;

    // The window's behaviour, which the page's selection drives too, and its state.
    window_presenter::TWindowPresenter& Presenter() const { return *FPresenter; }
    const window_core::TWindowCore& Core() const { return FPresenter->Core(); }

    // The date the window opens on: today unless a date was asked for on the command
    // line. Sets the picker as no change by the user.
    void OpenOn(QDate Date);

    // Sets mc1 to the date to open on, as no change by the user: the page is not
    // redrawn here. Runs on the window's first activation only, so that coming back
    // to the window keeps a date the user picked.
    void FormActivate();

    // Draws the month page of the shown date onto Paintbox1 at the paint box's device
    // pixel ratio, and shows it at once when called outside a paint event. Runs at
    // every repaint of the paint box; a page already on the surface is not drawn
    // again. An exception while drawing is shown in an error box and goes no further;
    // the paint box keeps the page it had.
    void Paintbox1Paint();

    // The picker's date as a TDateTime at 00:00.
    rtl::TDateTime PickedDate() const;

    // The date whose page the window shows: the picker's, once its text is a whole
    // date; while a date is being typed, the last whole one.
    QDate ShownDate() const;

    // Moves the picker by whole months (PageUp/PageDown, Ctrl: 12, the wheel), kept
    // within the picker's range, and to today (Home, the menu's Today); as the user's
    // changes, drawn at the next paint.
    void StepMonths(int Months);
    void GoToday();

    // The view from the southern hemisphere: every picture turned by 180 degrees.
    // Remembered in the user's settings; a setting that cannot be read is the
    // default, off, and one that cannot be written is kept for this run.
    bool SouthernView() const { return FPresenter->Southern(); }

    // The place the Moon is watched from: the one chosen in the dialog «Место
    // наблюдения…» (remembered in the settings file's [place]), else the time zone's
    // city. Setting it (none: back to the zone's city) redoes the tooltips and the
    // panel's texts and saves the choice.
    const places::TPlace& Place() const { return FPresenter->Place(); }
    bool PlaceChosen() const { return FPresenter->PlaceChosen(); }
    void SetPlace(std::optional<places::TPlace> Place);
    // Opens the dialog (modal) and takes what it gives.
    void ChoosePlace();

    // The settings as they are kept: read at the start from the settings file
    // (app/settings_file.h; a file that cannot be read is the defaults), saved at each
    // change. A change that cannot be saved is kept for this run and said once.
    const settings_store::TSettings& Settings() const { return FPresenter->Settings(); }

    // Writes the page as shown (at the screen's pixel ratio, the southern view
    // included, without the marker of today) as PNG to Path through a temporary
    // file beside it and a rename. Returns an empty string, or the reason it failed;
    // an existing file then stays as it was.
    QString SavePage(const QString& Path) const;

    // Prints the page, scaled to the printable area with its proportions kept.
    // Returns false when the printer could not be started.
    bool PrintPage(QPrinter& Printer) const;

    // The text of "О программе": the version, the accuracy, the credits.
    static QString AboutText();

    // The day whose cell holds Point (in the paint box's pixels) on the shown page, or
    // 0; and the tooltip that cell shows.
    int DayAt(QPoint Point) const;
    QString DayToolTip(int Day);

    // The month's phases in the panel and the page's accessible description, for the
    // shown month. They follow the page a moment after it is drawn (once for a burst
    // of changes); this brings them up to date at once.
    void UpdateMonthTexts();

    // The rectangle of the marker of today on the page (in the paint box's pixels),
    // or an empty rectangle when today is not on the shown month.
    QRect TodayFrame() const;

    // The icon in the notification area while it is shown there (app/tray_qt.h), else
    // nullptr (not asked for, or no notification area).
    TTray* Tray() const;

    // The error box of the last failed drawing while it is open, else nullptr.
    QMessageBox* ErrorBox() const;

    // The client size the window keeps, 865 x 622.
    static constexpr QSize ClientSize{page_geometry::ClientWidth, page_geometry::ClientHeight};

protected:
    bool event(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    // With the icon shown, closing the window hides it.
    void closeEvent(QCloseEvent* Event) override;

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
    void ShowError(const std::string& Message) override;
    void Notify(const reminders::TNotice& Notice) override;
    void ShowTrayIcon(bool Shown) override;
    void SetTrayIcon(int Picture, bool Southern, const std::string& ToolTip) override;
    std::optional<reminders::TChoice> AskReminders(const reminders::TChoice& Choice) override;
    void SetCommandChecked(window_core::TCommand Command, bool Checked) override;
    bool StartsAtLogin() override;
    std::string SetStartAtLogin(bool On) override;
    void ShowDayView(const day_view::TDayView& View) override;

    // Handles the navigation keys; true when Key was one.
    bool NavigationKey(int Key, Qt::KeyboardModifiers Modifiers);
    void DateChanged();
    void PickerEditingFinished();
    bool PickerTextComplete() const;
    // The live line at the wall clock's minute, where it is not the one shown, and the
    // timer to the next whole minute.
    void LiveTick();
    void DrawOverlay(QPainter& Painter);
    bool PageOnSurface() const;
    QImage& Sheet();

    std::unique_ptr<Ui::TForm1> FUi;
    bool FActivated = false;
    bool FPlaced = false;
    QPointer<QMessageBox> FErrorBox;

    // The page on the surface: what it was drawn for.
    struct TPageKey {
        int Year = 0, Month = 0;
        bool Southern = false;
        QSize Size;
        qreal Ratio = 0;
        qint64 Sheet = 0;
        bool operator==(const TPageKey&) const = default;
    };
    TPageKey FPageKey;
    // The opening month's page, while the start thread draws it, and what for.
    std::future<QImage> FPreparedPage;
    TPageKey FPreparedKey;
    std::unique_ptr<civil::TIanaZone> FZone;  // the system's zone
    settings_file::TFileStore FStore;
    reminder_log_file::TFileLog FReminderLog;  // the reminders given, shared with the user's other windows
    TTray* FTray = nullptr;
    // The date shown, the place and the settings, the details and the texts.
    std::unique_ptr<window_presenter::TWindowPresenter> FPresenter;
    QTimer* FMonthTextsTimer = nullptr;
    QTimer* FMinuteTimer = nullptr;
    qint64 FLiveMinute = 0;  // the wall clock's minute of the live line (since 1970)
    QImage FSheet;
    qint64 FSheetKey = 0;
    bool FSheetSouthern = false;
    // The thread of the start's work; the last member, so that it is waited for
    // before what it works on goes.
    std::future<void> FStartWork;
};

// Installs Qt's own translations (its dialogs' buttons and the like) for the system's
// language where that is Russian, from Qt's translations folder (Debian's
// qttranslations6-l10n). Without them Qt's texts stay English; nothing else changes.
void InstallQtTranslations(QCoreApplication& Application);
