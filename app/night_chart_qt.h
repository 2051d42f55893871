// night_chart_qt: the chart of a night as a Qt image, the one drawing that both the
// window's day view and lunacal-render (lunacal-cli chart's PNG) show, so that their
// pixels are the same.
#pragma once

#include <QImage>

#include "app/night_chart_picture.h"

namespace night_chart_qt {

// Picture painted through the drawing layer onto an RGB32 image of its size; raises
// std::bad_alloc where the image's memory cannot be had.
QImage ChartImage(const night_chart_picture::TPicture& Picture);

}  // namespace night_chart_qt
