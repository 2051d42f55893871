// reminders_dialog_qt: the Qt window's dialog «Напоминания»: which kinds of events to be
// reminded of (a check box each, with its Russian name) and when (at the moment, or a
// number of minutes, hours or days before, at most a week). The kinds, the names and
// the units are the reminders' (app/core/reminders.h), shared with the Win32 dialog.
#pragma once

#include <QDialog>

#include <vector>

#include "app/core/reminders.h"

class QCheckBox;
class QComboBox;
class QRadioButton;
class QSpinBox;

class TRemindersDialog : public QDialog {
    Q_OBJECT

public:
    explicit TRemindersDialog(const reminders::TChoice& Choice, QWidget* Parent = nullptr);

    // The choice shown by the controls.
    reminders::TChoice Choice() const;

    // The controls, in the order of reminders::KindNames, for the tests.
    std::vector<QCheckBox*> Kinds;
    QRadioButton* AtMoment;
    QRadioButton* Before;
    QSpinBox* Count;
    QComboBox* Unit;

private:
    void UnitChanged();
};
