// uzeffor_russ_form: the calendar's window, TForm1.
//
// The form and its components come from the form description uzeffor_russ.ui; the
// form adds two handlers and keeps no state of its own beyond what Qt needs to tell
// the first activation from later ones.
#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

#include "rtl/sysutils.h"

class QDateEdit;
class QLabel;
class QMessageBox;

namespace vcl {
class TPaintBox;
}

namespace Ui {
class TForm1;
}

// The calendar's one window: the month page above a strip with the date picker.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* Parent = nullptr);
    ~TForm1() override;

    // The components, named as in the form description.
    QLabel* label1;                // caption in front of the date picker
    QDateEdit* mc1;                // the date whose month is shown
    vcl::TPaintBox* Paintbox1;     // surface of the month page
    QWidget* Panel1;               // bottom strip holding label1 and mc1
    QLabel* image1;                // hidden holder of the phase picture sheet

    // Sets mc1 to today's date, as no change by the user: the page is not redrawn
    // here. Runs on the window's first activation only, so that coming back to the
    // window keeps a date the user picked.
    void FormActivate();

    // Draws the month page of mc1's date onto Paintbox1 and shows it at once. Runs at
    // every repaint of the paint box and at every change of the date by the user. An
    // exception while drawing is shown in an error box and goes no further; the paint
    // box keeps the page it had.
    void Paintbox1Paint();

    // The picker's date as a TDateTime at 00:00.
    rtl::TDateTime PickedDate() const;

    // The error box of the last failed drawing while it is open, else nullptr.
    QMessageBox* ErrorBox() const;

protected:
    bool event(QEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

private:
    void ShowError(const std::string& Message);

    std::unique_ptr<Ui::TForm1> FUi;
    bool FActivated = false;
    bool FPlaced = false;
    QPointer<QMessageBox> FErrorBox;
};
