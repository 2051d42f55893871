#include "app/vcl/controls_qt.h"

#include <QPainter>

#include "app/vcl/graphics_qt.h"

namespace vcl {

namespace {

// Sets a flag for the lifetime of the guard, whatever way the scope is left.
class TFlagGuard {
public:
    explicit TFlagGuard(bool& Flag) : FFlag(Flag) { FFlag = true; }
    ~TFlagGuard() { FFlag = false; }
    TFlagGuard(const TFlagGuard&) = delete;
    TFlagGuard& operator=(const TFlagGuard&) = delete;

private:
    bool& FFlag;
};

}  // namespace

TPaintBox::TPaintBox(QWidget* Parent)
    : QWidget(Parent), FCanvas(qt::CanvasOnImage(FSurface))
{
    // The surface covers the whole widget: nothing of the parent shows through.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TPaintBox::~TPaintBox() = default;

void TPaintBox::Present()
{
    if (FInPaintEvent)
        return;
    const TFlagGuard Guard(FPresenting);
    repaint();
}

bool TPaintBox::TakeSurface(QImage Page)
{
    if (FSurface.isNull() || Page.size() != FSurface.size() || Page.format() != FSurface.format() ||
        Page.devicePixelRatio() != FSurface.devicePixelRatio())
        return false;
    FSurface = std::move(Page);
    return true;
}

void TPaintBox::paintEvent(QPaintEvent* /*Event*/)
{
    // Moved to a screen of another pixel ratio: a surface for that one.
    if (!FSurface.isNull() && FSurface.devicePixelRatio() != devicePixelRatioF())
        MakeSurface();
    if (!FPresenting && OnPaint) {
        const TFlagGuard Guard(FInPaintEvent);
        OnPaint();
    }
    QPainter Painter(this);
    Painter.drawImage(0, 0, FSurface);
    if (OnOverlay)
        OnOverlay(Painter);
}

void TPaintBox::resizeEvent(QResizeEvent* /*Event*/)
{
    MakeSurface();
}

void TPaintBox::MakeSurface()
{
    const QSize Size = size();
    if (Size.isEmpty()) {
        FSurface = QImage();
        return;
    }
    const qreal Ratio = devicePixelRatioF();
    const QSize Pixels = Size * Ratio;
    QImage Surface = qt::NewOpaqueImage(Pixels.width(), Pixels.height());
    Surface.setDevicePixelRatio(Ratio);
    Surface.fill(Qt::white);
    if (!FSurface.isNull()) {
        QPainter Painter(&Surface);
        Painter.drawImage(QRectF(QPointF(0, 0), FSurface.deviceIndependentSize()), FSurface);
    }
    FSurface = std::move(Surface);
}

}  // namespace vcl
