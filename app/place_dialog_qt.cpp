#include "app/place_dialog_qt.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

#include "app/core/place_setting.h"
#include "app/core/window_core.h"
#include "places/place_search.h"

namespace {

QString FromUtf8(std::string_view Text)
{
    return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}

}  // namespace

TPlaceDialog::TPlaceDialog(const places::TPlace& ZoneCity, TSearch Search, QWidget* Parent)
    : QDialog(Parent), FZoneCity(ZoneCity), FSearch(std::move(Search))
{
    setWindowTitle(FromUtf8(window_core::PlaceDialogTitle));
    setObjectName(QStringLiteral("PlaceDialog"));
    auto* Layout = new QVBoxLayout(this);

    auto* SearchLabel = new QLabel(FromUtf8(window_core::PlaceSearchLabel), this);
    SearchEdit = new QLineEdit(this);
    SearchEdit->setObjectName(QStringLiteral("SearchEdit"));
    SearchEdit->setAccessibleName(FromUtf8(window_core::PlaceSearchLabel));
    SearchEdit->setClearButtonEnabled(true);
    SearchLabel->setBuddy(SearchEdit);
    Matches = new QListWidget(this);
    Matches->setObjectName(QStringLiteral("Matches"));
    Matches->setAccessibleName(FromUtf8(window_core::PlaceMatchesName));
    Matches->setMinimumSize(460, 180);

    auto* CoordinatesLabel = new QLabel(FromUtf8(window_core::PlaceCoordinatesLabel), this);
    CoordinatesEdit = new QLineEdit(this);
    CoordinatesEdit->setObjectName(QStringLiteral("CoordinatesEdit"));
    CoordinatesEdit->setPlaceholderText(FromUtf8(window_core::PlaceCoordinatesExample));
    CoordinatesEdit->setAccessibleName(FromUtf8(window_core::PlaceCoordinatesLabel));
    CoordinatesLabel->setBuddy(CoordinatesEdit);

    Status = new QLabel(this);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setWordWrap(true);
    Status->setTextFormat(Qt::PlainText);

    ZoneButton = new QPushButton(FromUtf8(window_core::ZoneCityButton(ZoneCity)), this);
    ZoneButton->setObjectName(QStringLiteral("ZoneButton"));
    ZoneButton->setAutoDefault(false);
    auto* Buttons = new QDialogButtonBox(this);
    OkButton = Buttons->addButton(FromUtf8(window_core::PlaceOk), QDialogButtonBox::AcceptRole);
    Buttons->addButton(FromUtf8(window_core::PlaceCancel), QDialogButtonBox::RejectRole);
    OkButton->setDefault(true);

    Layout->addWidget(SearchLabel);
    Layout->addWidget(SearchEdit);
    Layout->addWidget(Matches);
    Layout->addWidget(CoordinatesLabel);
    Layout->addWidget(CoordinatesEdit);
    Layout->addWidget(Status);
    Layout->addWidget(ZoneButton, 0, Qt::AlignLeft);
    Layout->addWidget(Buttons);

    // The matches follow the name a moment after typing stops: a search per pause, not
    // per key.
    FSearchTimer = new QTimer(this);
    FSearchTimer->setSingleShot(true);
    FSearchTimer->setInterval(150);
    connect(FSearchTimer, &QTimer::timeout, this, &TPlaceDialog::SearchNow);
    connect(SearchEdit, &QLineEdit::textEdited, this, [this] {
        CoordinatesEdit->clear();
        FSearchTimer->start();
    });
    connect(CoordinatesEdit, &QLineEdit::textEdited, this, [this] { Status->clear(); });
    connect(Matches, &QListWidget::itemActivated, this, [this] { Accept(); });
    connect(ZoneButton, &QPushButton::clicked, this, [this] {
        FChosen.reset();
        QDialog::accept();
    });
    connect(Buttons, &QDialogButtonBox::accepted, this, &TPlaceDialog::Accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    SearchEdit->setFocus();
}

void TPlaceDialog::SearchNow()
{
    FSearchTimer->stop();
    const std::string Query = SearchEdit->text().toStdString();
    FFound.clear();
    Matches->clear();
    if (SearchEdit->text().trimmed().isEmpty()) {
        Status->clear();
        return;
    }
    QString Note;
    if (!FSearchUnavailable) {
        try {
            FFound = FSearch(Query);
        } catch (const places::TSearchUnavailable&) {
            FSearchUnavailable = true;
        } catch (const std::exception&) {
            FFound.clear();  // a query the search refuses finds nothing
        }
    }
    if (FSearchUnavailable) {
        FFound = window_core::MatchZoneCities(Query);
        Note = FromUtf8(window_core::SearchUnavailable(places::SearchPackage));
    }
    for (const places::TPlace& Place : FFound)
        Matches->addItem(FromUtf8(window_core::PlaceItem(Place)));
    if (!FFound.empty())
        Matches->setCurrentRow(0);
    else
        Note = (Note.isEmpty() ? QString() : Note + QLatin1Char(' ')) + FromUtf8(window_core::PlaceNoMatches);
    Status->setText(Note);
}

void TPlaceDialog::Accept()
{
    if (!CoordinatesEdit->text().trimmed().isEmpty()) {
        const window_core::TTypedPlace Typed = window_core::TypedPlace(CoordinatesEdit->text().toStdString());
        if (!Typed.Place) {
            Status->setText(FromUtf8(Typed.Problem));
            CoordinatesEdit->setFocus();
            return;
        }
        FChosen = place_setting::Normalized(*Typed.Place);
        QDialog::accept();
        return;
    }
    if (FSearchTimer->isActive())
        SearchNow();
    const int Row = Matches->currentRow();
    if (Row < 0 || Row >= static_cast<int>(FFound.size())) {
        Status->setText(QStringLiteral("Выберите город из списка или введите координаты."));
        SearchEdit->setFocus();
        return;
    }
    FChosen = place_setting::Normalized(FFound[static_cast<std::size_t>(Row)]);
    QDialog::accept();
}
