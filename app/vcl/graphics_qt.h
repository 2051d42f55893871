// graphics_qt: the drawing layer of app/vcl/graphics.h over Qt's QImage and QPainter.
//
// Every canvas draws on a QImage: a TBitmap's own image, or one that the caller owns
// (the paint box's surface, the phase picture sheet). A QPainter is opened for each
// drawing call and closed after it, so a property changed between two calls always
// counts and no painter is ever left active on an image that is being resized.
#pragma once

#include <QFont>
#include <QImage>
#include <QStringList>

#include <memory>

#include "app/vcl/graphics.h"

namespace vcl {

// What stands behind a Qt canvas: the image it draws on. The canvas does not own it.
struct TCanvasImpl {
    QImage* Image = nullptr;
};

// A bitmap's pixels: an opaque 32-bit image (QImage::Format_RGB32), null while the
// bitmap is 0 pixels wide or high; Width and Height in the drawing layer's pixels.
struct TBitmap::Pixels {
    QImage Image;
    int Width = 0;
    int Height = 0;
};

namespace qt {

// A canvas drawing on Image, which must outlive the canvas. An image to draw on must
// be of a format QPainter paints on (RGB32 or ARGB32); any image may be copied from.
std::unique_ptr<TCanvas> CanvasOnImage(QImage& Image);

// The device pixel ratio of the bitmaps sized while a scope lives (1 outside any):
// a bitmap of Width x Height pixels then holds Width * Ratio x Height * Ratio device
// pixels, and everything drawn on it or copied from it is given in its own pixels as
// before. The window draws the page so at the screen's ratio, crisp on a HiDPI screen
// with the page's geometry unchanged. Scopes nest; each thread has its own.
class TPixelRatioScope {
public:
    explicit TPixelRatioScope(qreal Ratio);
    ~TPixelRatioScope();
    TPixelRatioScope(const TPixelRatioScope&) = delete;
    TPixelRatioScope& operator=(const TPixelRatioScope&) = delete;

private:
    qreal FPrevious;
};
qreal BitmapPixelRatio();

// The image a bitmap's canvas draws on.
QImage& BitmapImage(TBitmap& Bitmap);

// A new RGB32 image of Width x Height device pixels, its pixels not yet set; a null
// image when the memory cannot be had. An image of 1 MiB or more (a page: 865 x 581
// pixels are 2 MB) gets memory of its own in 2 MiB blocks that the kernel is asked to
// back with transparent huge pages (madvise MADV_HUGEPAGE), where it does so: its first
// drawing then takes one page fault instead of some 500, which cost 5 to 7 ms on this
// project's virtual machine and well under 1 ms with the huge page.
QImage NewOpaqueImage(int Width, int Height);

// The Qt colour of a TColor ($00BBGGRR); a system colour (high bit set) is taken from
// the application's palette: clWindowText is QPalette::WindowText.
QColor ToQColor(TColor Color);

// The families asked for in place of Name: Name, then "DejaVu Sans" where Name is not
// installed, as Verdana is not on Debian (DejaVu Sans has Verdana's wide, open shapes
// and the Cyrillic letters).
QStringList FontFamilies(const QString& Name);

// The family of the page's font carried in the program (DejaVu Sans Bold, compiled in
// as a resource), registered with the application's font database on the first call;
// empty where it cannot be registered. Needs a QGuiApplication.
QString PageFontFamily();

// The Qt font of a TFont: its families as above, its Size in points at 96 pixels per
// inch given as a pixel size (18 pt = 24 px), so that text does not depend on the
// resolution of the screen or the image. The page's font (Verdana, or DejaVu Sans
// itself) is the one carried in the program, drawn with vertical hinting and grey
// antialiasing whatever the system's font settings say: a page is the same on every
// machine.
QFont ToQFont(const TFont& Font);

// Font.Size points at 96 dpi in pixels, rounded as the platform's MulDiv(Size, 96, 72).
int PointsToPixels(int Size);

}  // namespace qt

}  // namespace vcl
