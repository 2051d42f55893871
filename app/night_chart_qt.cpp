#include "app/night_chart_qt.h"

#include <new>

#include "app/vcl/graphics_qt.h"

namespace night_chart_qt {

QImage ChartImage(const night_chart_picture::TPicture& Picture)
{
    QImage Image(Picture.Width, Picture.Height, QImage::Format_RGB32);
    if (Image.isNull())
        throw std::bad_alloc();
    const auto Canvas = vcl::qt::CanvasOnImage(Image);
    night_chart_picture::Paint(Picture, *Canvas);
    return Image;
}

}  // namespace night_chart_qt
