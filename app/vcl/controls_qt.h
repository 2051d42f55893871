// controls_qt: the paint box of the component library the calendar was laid out for,
// as a Qt widget.
#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <functional>
#include <memory>

#include "app/vcl/graphics.h"

namespace vcl {

// A widget whose picture is whatever its handler draws on its canvas. The canvas is a
// surface of the widget's size that the widget shows; every paint event the window
// system sends runs OnPaint first, and code outside a paint event that has drawn on
// the canvas shows the result at once with Present().
class TPaintBox : public QWidget {
    Q_OBJECT

public:
    explicit TPaintBox(QWidget* Parent = nullptr);
    ~TPaintBox() override;

    // The canvas over the surface; valid as long as the paint box.
    TCanvas& Canvas() { return *FCanvas; }

    // The surface as it stands: what the widget shows. It holds the widget's size
    // times the device pixel ratio of the widget's screen in pixels (its
    // devicePixelRatio()), drawn on in the widget's own (logical) pixels.
    const QImage& Surface() const { return FSurface; }

    // Runs at every paint event, before the surface is shown.
    std::function<void()> OnPaint;

    // Runs at every paint event after the surface is shown, with the painter on the
    // widget: what is drawn here is on the screen only, never on the surface.
    std::function<void(QPainter&)> OnOverlay;

    // Shows the surface on the screen now (a synchronous repaint, which does not run
    // OnPaint again). Within OnPaint it does nothing: the paint event shows the
    // surface once OnPaint returns.
    void Present();

    // Makes Page the surface, as if it had been drawn on the canvas: a page drawn
    // elsewhere (on another thread) in the surface's size, pixel ratio and format.
    // False, and the surface unchanged, where Page is not of those.
    bool TakeSurface(QImage Page);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    // A surface of the widget's size at its current device pixel ratio, keeping what
    // the old one showed.
    void MakeSurface();

    QImage FSurface;
    std::unique_ptr<TCanvas> FCanvas;
    bool FInPaintEvent = false;
    bool FPresenting = false;
};

}  // namespace vcl
