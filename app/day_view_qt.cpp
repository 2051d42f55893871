/*
 * Builds the day-view dialog from a prepared day_view::TDayView. The Moon is drawn onto a QImage
 * through the drawing layer, the facts fill a list that cannot be selected, and the night chart is
 * rendered from whichever of the view's two prebuilt pictures suits the palette. The palette is
 * read once, in the constructor, and it sets both the Moon's background and the choice of chart.
 */
#include "app/day_view_qt.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <new>

#include "app/night_chart_qt.h"
#include "app/vcl/graphics_qt.h"

namespace {

QString FromUtf8(const std::string& Text)
{
    return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}

vcl::TColor ToTColor(const QColor& Colour)
{
    // Packs the channels as $00BBGGRR, with red in the low byte: red 0x12, green 0x34 and blue
    // 0x56 give 0x563412.
    return static_cast<vcl::TColor>(Colour.red() | Colour.green() << 8 | Colour.blue() << 16);
}

}  // namespace

namespace day_view_qt {

QImage MoonImage(const day_view::TDayView& View, vcl::TColor Back)
{
    QImage Image(day_view::MoonSize, day_view::MoonSize, QImage::Format_RGB32);
    // A null image means the pixel buffer could not be allocated, so it is reported as
    // std::bad_alloc instead of being drawn into.
    if (Image.isNull())
        throw std::bad_alloc();
    const auto Canvas = vcl::qt::CanvasOnImage(Image);
    day_view::DrawMoonAsSeen(*Canvas, vcl::Rect(0, 0, day_view::MoonSize, day_view::MoonSize), View.MoonInstant,
                             View.Observer, Back);
    return Image;
}

bool DarkPalette(const QPalette& Palette)
{
    // lightness() runs from 0 to 255, so any window colour below the midpoint counts as dark.
    return Palette.color(QPalette::Window).lightness() < 128;
}

}  // namespace day_view_qt

TDayViewDialog::TDayViewDialog(const day_view::TDayView& View, QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("DayView"));
    setWindowTitle(FromUtf8(View.Title));
    setAccessibleName(FromUtf8(View.Title));
    const bool Dark = day_view_qt::DarkPalette(palette());

    Moon = new QLabel(this);
    Moon->setObjectName(QStringLiteral("Moon"));
    // The Moon is drawn on the window's own colour so that the picture's square edges blend into
    // the dialog.
    Moon->setPixmap(QPixmap::fromImage(day_view_qt::MoonImage(View, ToTColor(palette().color(QPalette::Window)))));
    Moon->setAccessibleName(FromUtf8(View.MoonName));
    Moon->setAccessibleDescription(FromUtf8(View.MoonDescription));
    MoonMoment = new QLabel(FromUtf8(View.MoonMoment), this);
    MoonMoment->setObjectName(QStringLiteral("MoonMoment"));
    MoonMoment->setAlignment(Qt::AlignHCenter);

    Facts = new QListWidget(this);
    Facts->setObjectName(QStringLiteral("Facts"));
    Facts->setAccessibleName(QStringLiteral("Сведения о дне"));
    for (const std::string& Fact : View.Facts)
        Facts->addItem(FromUtf8(Fact));
    Facts->setSelectionMode(QAbstractItemView::NoSelection);
    Facts->setWordWrap(true);
    Facts->setMinimumWidth(440);

    // The palette test picks between the view's two prebuilt charts, and the chosen one's name and
    // description go to the screen reader.
    const night_chart_picture::TPicture& Picture = Dark ? View.DarkChart : View.Chart;
    Chart = new QLabel(this);
    Chart->setObjectName(QStringLiteral("Chart"));
    Chart->setPixmap(QPixmap::fromImage(night_chart_qt::ChartImage(Picture)));
    Chart->setAccessibleName(FromUtf8(Picture.Name));
    Chart->setAccessibleDescription(FromUtf8(Picture.Description));
    // The label is fixed to the picture's pixel size so that the layout never scales or crops the
    // chart.
    Chart->setFixedSize(Picture.Width, Picture.Height);

    auto* MoonColumn = new QVBoxLayout;
    MoonColumn->addWidget(Moon, 0, Qt::AlignHCenter);
    MoonColumn->addWidget(MoonMoment);
    MoonColumn->addStretch();
    auto* Top = new QHBoxLayout;
    Top->addLayout(MoonColumn);
    // With stretch factor 1, the facts list takes the row's spare width while the Moon column
    // keeps its natural width.
    Top->addWidget(Facts, 1);
    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    Buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Закрыть"));
    // The Close button has the reject role, so both it and Esc end the dialog through reject().
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* Layout = new QVBoxLayout(this);
    Layout->addLayout(Top);
    Layout->addWidget(Chart, 0, Qt::AlignHCenter);
    Layout->addWidget(Buttons);
    // Keyboard focus starts on the list rather than on the Close button.
    Facts->setFocus();
}
