#include "app/reminders_dialog_qt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "app/core/window_core.h"

namespace {

QString FromUtf8(std::string_view Text)
{
    return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}

}  // namespace

TRemindersDialog::TRemindersDialog(const reminders::TChoice& Choice, QWidget* Parent) : QDialog(Parent)
{
    setWindowTitle(FromUtf8(reminders::DialogTitle));
    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(new QLabel(FromUtf8(reminders::DialogKindsLabel), this));
    // Two columns: the Moon's phases and eclipses, then the horizon's and the rest.
    auto* Grid = new QGridLayout;
    const std::size_t Half = (reminders::KindNames.size() + 1) / 2;
    for (std::size_t i = 0; i < reminders::KindNames.size(); ++i) {
        auto* Box = new QCheckBox(FromUtf8(reminders::KindNames[i].Name), this);
        Box->setChecked(std::find(Choice.Kinds.begin(), Choice.Kinds.end(), reminders::KindNames[i].Kind) !=
                        Choice.Kinds.end());
        Grid->addWidget(Box, static_cast<int>(i % Half), static_cast<int>(i / Half));
        Kinds.push_back(Box);
    }
    Layout->addLayout(Grid);

    Layout->addWidget(new QLabel(FromUtf8(reminders::DialogLeadLabel), this));
    AtMoment = new QRadioButton(FromUtf8(reminders::DialogAtMoment), this);
    Before = new QRadioButton(FromUtf8(reminders::DialogBefore), this);
    Count = new QSpinBox(this);
    Unit = new QComboBox(this);
    for (const reminders::TLeadUnit& Each : reminders::LeadUnits)
        Unit->addItem(FromUtf8(Each.Name));
    Count->setAccessibleName(FromUtf8(reminders::DialogBefore));
    Unit->setAccessibleName(FromUtf8(reminders::DialogBefore));
    auto* Row = new QHBoxLayout;
    Row->addWidget(Before);
    Row->addWidget(Count);
    Row->addWidget(Unit);
    Row->addStretch();
    Layout->addWidget(AtMoment);
    Layout->addLayout(Row);

    const reminders::TLeadShown Shown = reminders::ShownLead(Choice.LeadMinutes);
    AtMoment->setChecked(Shown.AtMoment);
    Before->setChecked(!Shown.AtMoment);
    Unit->setCurrentIndex(static_cast<int>(Shown.Unit));
    UnitChanged();
    Count->setValue(Shown.AtMoment ? 1 : Shown.Count);
    connect(Unit, &QComboBox::currentIndexChanged, this, &TRemindersDialog::UnitChanged);
    const auto Enable = [this] {
        Count->setEnabled(Before->isChecked());
        Unit->setEnabled(Before->isChecked());
    };
    connect(Before, &QRadioButton::toggled, this, Enable);
    Enable();

    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Ok)->setText(FromUtf8(window_core::PlaceOk));
    Buttons->button(QDialogButtonBox::Cancel)->setText(FromUtf8(window_core::PlaceCancel));
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    Layout->addWidget(Buttons);
}

// A week at most, whatever the unit.
void TRemindersDialog::UnitChanged()
{
    const std::size_t Index = static_cast<std::size_t>(std::max(0, Unit->currentIndex()));
    Count->setRange(1, reminders::MaxLeadMinutes / reminders::LeadUnits[Index].Minutes);
}

reminders::TChoice TRemindersDialog::Choice() const
{
    reminders::TChoice Choice;
    for (std::size_t i = 0; i < Kinds.size(); ++i)
        if (Kinds[i]->isChecked())
            Choice.Kinds.push_back(reminders::KindNames[i].Kind);
    Choice.LeadMinutes = reminders::LeadOf(AtMoment->isChecked(), Count->value(),
                                           static_cast<std::size_t>(std::max(0, Unit->currentIndex())))
                             .value_or(0);
    return Choice;
}
