// place_dialog_qt: the Qt window's dialog «Место наблюдения»: a city searched by name
// (the matches listed as one types), coordinates typed, or back to the time zone's
// city. What it says and how it matches is the window core's (app/core/window_core.h);
// the search is the front end's (libgeonames on Linux, the zones' cities without it).
#pragma once

#include <QDialog>

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "places/places.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

class TPlaceDialog : public QDialog {
    Q_OBJECT

public:
    // The places whose name matches a query, best first; may throw
    // places::TSearchUnavailable (the dialog then says so once and searches the zones'
    // cities) or places::TPlaceError (no match).
    using TSearch = std::function<std::vector<places::TPlace>(std::string_view)>;

    TPlaceDialog(const places::TPlace& ZoneCity, TSearch Search, QWidget* Parent = nullptr);

    // After Accepted: the place chosen, or none for the time zone's city.
    const std::optional<places::TPlace>& Chosen() const { return FChosen; }

    // The controls, for the tests and the screen reader.
    QLineEdit* SearchEdit;
    QListWidget* Matches;
    QLineEdit* CoordinatesEdit;
    QLabel* Status;
    QPushButton* ZoneButton;
    QPushButton* OkButton;

    // Runs the search of the name typed now (it runs a moment after typing stops).
    void SearchNow();

private:
    void Accept();

    places::TPlace FZoneCity;
    TSearch FSearch;
    bool FSearchUnavailable = false;
    std::vector<places::TPlace> FFound;
    std::optional<places::TPlace> FChosen;
    QTimer* FSearchTimer;
};
