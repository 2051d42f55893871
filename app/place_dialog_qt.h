// place_dialog_qt: the Qt window's dialog «Место наблюдения»: a city searched by name
// (the matches listed as one types), coordinates typed, or back to the time zone's
// city. Its rules (the search, the acceptance, the errors, the limits) are the dialog
// model's (app/core/place_dialog_model.h), shared with the Win32 dialog; this keeps the
// widgets.
#pragma once

#include <QDialog>

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "app/core/place_dialog_model.h"
#include "places/places.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TPlaceDialog : public QDialog {
    Q_OBJECT

public:
    // The places whose name matches a query, best first (none: the program's search,
    // place_dialog_model::SearchByName); may throw places::TPlaceError (no match).
    using TSearch = place_dialog_model::TSearch;

    // Over a model of its own, or over Model (which outlives the dialog).
    TPlaceDialog(const places::TPlace& ZoneCity, TSearch Search, QWidget* Parent = nullptr);
    explicit TPlaceDialog(place_dialog_model::TPlaceDialogModel& Model, QWidget* Parent = nullptr);

    // After Accepted: the place chosen, or none for the time zone's city.
    const std::optional<places::TPlace>& Chosen() const { return FOutcome.Place; }
    const place_dialog_model::TOutcome& Outcome() const { return FOutcome; }

    // The controls, for the tests and the screen reader.
    QLineEdit* SearchEdit;
    QListWidget* Matches;
    QLineEdit* CoordinatesEdit;
    QLabel* Status;
    QPushButton* ZoneButton;
    QPushButton* OkButton;

    // Runs the search of the name typed (at every edit of it).
    void SearchNow();

private:
    void Build();
    void Accept();
    void Take(place_dialog_model::TOutcome Outcome);

    std::optional<place_dialog_model::TPlaceDialogModel> FOwnModel;
    place_dialog_model::TPlaceDialogModel& FModel;
    place_dialog_model::TOutcome FOutcome;
};
