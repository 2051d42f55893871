// day_view_qt: the Qt window's day view, «Подробнее о дне»: the Moon as seen at a moment
// worth looking, the chart of the night and the day's facts, as app/day_view makes them
// for both windows; Esc or the close button closes it. The pictures are drawn through
// the drawing layer by the same code as lunacal-cli chart, pixel for pixel.
#pragma once

#include <QDialog>
#include <QImage>

#include "app/day_view.h"

class QLabel;
class QListWidget;

class TDayViewDialog : public QDialog {
    Q_OBJECT

public:
    TDayViewDialog(const day_view::TDayView& View, QWidget* Parent = nullptr);

    // The controls, for the tests and the screen reader.
    QLabel* Moon;
    QLabel* MoonMoment;
    QLabel* Chart;
    QListWidget* Facts;
};

namespace day_view_qt {

// The Moon's picture of the view on a background of the colour Back ($00BBGGRR).
QImage MoonImage(const day_view::TDayView& View, vcl::TColor Back);

// Whether a palette's window colour is dark (the dark theme's chart is drawn then).
bool DarkPalette(const QPalette& Palette);

}  // namespace day_view_qt
