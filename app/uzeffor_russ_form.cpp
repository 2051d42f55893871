#include "app/uzeffor_russ_form.h"

#include <QDate>
#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>

#include <cstdint>
#include <exception>

#include "app/uzeffor_russ.h"
#include "app/vcl/controls_qt.h"
#include "app/vcl/graphics_qt.h"
#include "ui_uzeffor_russ.h"

namespace {

// The phase picture sheet's size: 7 x 4 pictures of 52 x 52 pixels.
constexpr QSize SheetSize(602, 315);

// The system's short date format, with the year in four digits: a two-digit year
// could not reach the picker's years 1 to 9999 from the keyboard.
QString ShortDateFormat()
{
    QString Format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!Format.contains(QStringLiteral("yyyy")))
        Format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return Format;
}

// The form description names the fonts by family and point size; the window is laid
// out in pixels (at 96 dpi), and Verdana needs its stand-in where it is missing.
void SetPixelFont(QWidget* Widget, int Pixels)
{
    QFont Font = Widget->font();
    Font.setFamilies(vcl::qt::FontFamilies(Font.family()));
    Font.setPixelSize(Pixels);
    Widget->setFont(Font);
}

// Today's date in local time, from the run-time library.
QDate Today()
{
    std::uint16_t Year, Month, Day;
    rtl::DecodeDate(rtl::Date(), Year, Month, Day);
    return QDate(Year, Month, Day);
}

}  // namespace

TForm1::TForm1(QWidget* Parent) : QWidget(Parent), FUi(std::make_unique<Ui::TForm1>())
{
    FUi->setupUi(this);
    label1 = FUi->label1;
    mc1 = FUi->mc1;
    Paintbox1 = FUi->Paintbox1;
    Panel1 = FUi->Panel1;
    image1 = FUi->image1;

    // A fixed frame with the system menu and the close box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());

    SetPixelFont(Panel1, 13);
    SetPixelFont(label1, 12);
    label1->adjustSize();  // the label fits itself to its caption
    mc1->setDisplayFormat(ShortDateFormat());

    Paintbox1->OnPaint = [this] { Paintbox1Paint(); };
    connect(mc1, &QDateEdit::dateChanged, this, &TForm1::Paintbox1Paint);

    // The stored date never reaches the screen: Qt may paint the window before it is
    // first activated (or never activate it, without a window manager), and that
    // paint already shows today's month.
    {
        const QSignalBlocker Blocker(mc1);
        mc1->setDate(Today());
    }
    mc1->setFocus();
}

TForm1::~TForm1() = default;

void TForm1::FormActivate()
{
    // Set from code: no change by the user, and no redrawing.
    const QSignalBlocker Blocker(mc1);
    mc1->setDate(Today());
}

void TForm1::Paintbox1Paint()
{
    try {
        QImage Sheet = image1->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        if (Sheet.size() != SheetSize)
            throw rtl::Exception("The phase picture sheet is missing from the program");
        const auto SheetCanvas = vcl::qt::CanvasOnImage(Sheet);
        uzeffor_russ::PaintMonthPage(PickedDate(), Paintbox1->width(), Paintbox1->height(),
                                     Paintbox1->Canvas(), SheetCanvas.get());
    } catch (const std::exception& Error) {
        ShowError(Error.what());
        return;
    } catch (...) {
        ShowError("Unknown error while drawing the month page");
        return;
    }
    Paintbox1->Present();
}

rtl::TDateTime TForm1::PickedDate() const
{
    const QDate Picked = mc1->date();
    return rtl::EncodeDate(static_cast<std::uint16_t>(Picked.year()), static_cast<std::uint16_t>(Picked.month()),
                           static_cast<std::uint16_t>(Picked.day()));
}

QMessageBox* TForm1::ErrorBox() const
{
    return FErrorBox.data();
}

void TForm1::ShowError(const std::string& Message)
{
    const QString Text = QString::fromStdString(Message);
    // One box at a time: a page that fails at every repaint must not stack boxes.
    if (FErrorBox) {
        FErrorBox->setText(Text);
        return;
    }
    FErrorBox = new QMessageBox(QMessageBox::Critical, windowTitle(), Text, QMessageBox::Ok, this);
    FErrorBox->setAttribute(Qt::WA_DeleteOnClose);
    // Opened from the event loop, not from here: this may be a paint event, and the
    // box runs no event loop of its own (open, not exec).
    QTimer::singleShot(0, FErrorBox.data(), [Box = FErrorBox.data()] { Box->open(); });
}

bool TForm1::event(QEvent* Event)
{
    // Qt reports every activation; the form's handler is for the first one.
    if (Event->type() == QEvent::WindowActivate && !FActivated) {
        FActivated = true;
        FormActivate();
    }
    return QWidget::event(Event);
}

void TForm1::showEvent(QShowEvent* Event)
{
    // Centred on the screen when first shown; the stored position is not used.
    if (!FPlaced && !Event->spontaneous()) {
        FPlaced = true;
        if (const QScreen* Screen = screen())
            move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, frameGeometry().size(),
                                     Screen->availableGeometry())
                     .topLeft());
    }
    QWidget::showEvent(Event);
}
