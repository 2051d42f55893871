// page_selection_qt: the month page from the keyboard and for a screen reader, in the
// Qt window (TForm1).
//
// The page takes the keyboard focus (Tab and Shift+Tab between it and the picker, or a
// click on a day). While it has it, the selected day (the window core's: the shown
// date, app/core/window_core.h) is marked by a ring over its cell, the arrow keys move
// it (Left/Right a day, Up/Down a week; across a month's edge the page turns to the
// day's month), and its details show at the cell as its tooltip does.
//
// What assistive technology finds: the window is a frame named by its title; the page
// a table of 7 columns (the weekdays, with their full names as column headers) and 6
// rows, named by the month, the month's phases as its description; each day a cell
// named by its date (", сегодня" for today), its tooltip as its description, selected
// when it is the shown date and focused while the page has the focus. The page reports
// the focused cell (a Focus event on the cell), the selection (a Selection event) and
// a new month (a TableModelChanged reset, and the cells that leave or join the table
// when the months' lengths differ).
#pragma once

#include <QObject>
#include <QRect>

class QPainter;
class TForm1;

namespace page_access {

// Installs the accessible interfaces of the window and of its page, once per program.
void InstallAccessibility();

// The selection on TForm1's page; made by the form, its child.
class TPageSelection : public QObject {
public:
    explicit TPageSelection(TForm1* Form);
    ~TPageSelection() override;

    // Draws the marker of the selected day with Painter on the paint box, over the
    // page of the shown month; nothing while the page has not the focus.
    void DrawMarker(QPainter& Painter) const;

    // The rectangle the marker covers (in the paint box's pixels), or an empty one
    // while the page has not the focus.
    QRect MarkerFrame() const;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // After a change of the shown date (from any source): the events for a screen
    // reader, and the details at the cell while the page has the focus.
    void DateChanged();
    // The focus event for the selected cell, and its details at the cell.
    void Announce();
    void ShowDetails();

    TForm1* FForm;
    int FYear = 0, FMonth = 0, FDay = 0;  // the shown date last reported
    bool FDetailsPending = false;         // the details to show again at a release
};

}  // namespace page_access
