#include "app/vcl/graphics_qt.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QtMath>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <utility>

#include <sys/mman.h>

#include "rtl/sysutils.h"

// The resource of resources/page_font.qrc, compiled into this library; a static
// library's resource is registered by name, or the linker would drop it.
static void InitPageFontResource()
{
    Q_INIT_RESOURCE(page_font);
}

namespace vcl {

namespace {

bool CanDraw(const QImage* Image)
{
    return Image != nullptr && !Image->isNull();
}

QRect ToQRect(const TRect& R)
{
    return QRect(R.Left, R.Top, R.Width(), R.Height());
}

QString FromUtf8(const std::string& Text)
{
    return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}

// A plain copy of Source's pixels (scaled to Dest's size only when the sizes differ);
// the part of SourceRect outside Source counts as black. The pixels are taken out
// first, so a canvas may copy from itself.
// Rectangles are in pixels of the drawing layer; an image drawn at a device pixel
// ratio above 1 has that many of its own pixels to one of them.
void CopyPixels(QImage& Target, const QRect& Dest, const QImage& Source, const QRect& SourceRect)
{
    if (Dest.width() <= 0 || Dest.height() <= 0 || SourceRect.width() <= 0 || SourceRect.height() <= 0)
        return;
    const qreal Ratio = Source.devicePixelRatio();
    const QRect DeviceRect = Ratio == 1.0 ? SourceRect
                                          : QRect(qRound(SourceRect.x() * Ratio), qRound(SourceRect.y() * Ratio),
                                                  qRound(SourceRect.width() * Ratio), qRound(SourceRect.height() * Ratio));
    QPainter Painter(&Target);
    Painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Straight from the source where it is another image of the target's format; a
    // copy first where a canvas copies from itself or the format differs.
    if (Source.format() == QImage::Format_RGB32 && Source.constBits() != Target.constBits()) {
        Painter.drawImage(QRectF(Dest), Source, QRectF(DeviceRect));
        return;
    }
    const QImage Part = Source.copy(DeviceRect).convertToFormat(QImage::Format_RGB32);
    Painter.drawImage(Dest, Part);
}

}  // namespace

TCanvas::TCanvas(std::unique_ptr<TCanvasImpl> Impl) : FImpl(std::move(Impl)) {}

TCanvas::~TCanvas() = default;

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2)
{
    QImage* Image = FImpl->Image;
    if (!CanDraw(Image))
        return;
    if (X2 < X1)
        std::swap(X1, X2);
    if (Y2 < Y1)
        std::swap(Y1, Y2);
    const int Width = X2 - X1, Height = Y2 - Y1;
    if (Width <= 0 || Height <= 0)
        return;
    // Filled pixel by pixel rather than stroked: a stroked outline's pixels depend
    // on the painter's rasterisation rules, these do not.
    QPainter Painter(Image);
    Painter.setRenderHint(QPainter::Antialiasing, false);
    if (Brush.Style == TBrushStyle::bsSolid)
        Painter.fillRect(QRect(X1, Y1, Width, Height), qt::ToQColor(Brush.Color));
    const QColor Line = qt::ToQColor(Pen.Color);
    const int Thickness = std::max(1, Pen.Width);
    const int Across = std::min(Thickness, Width), Down = std::min(Thickness, Height);
    Painter.fillRect(QRect(X1, Y1, Width, Down), Line);               // top
    Painter.fillRect(QRect(X1, Y2 - Down, Width, Down), Line);        // bottom
    Painter.fillRect(QRect(X1, Y1, Across, Height), Line);            // left
    Painter.fillRect(QRect(X2 - Across, Y1, Across, Height), Line);   // right
}

void TCanvas::TextOut(int X, int Y, const std::string& Text)
{
    QImage* Image = FImpl->Image;
    if (!CanDraw(Image) || Text.empty())
        return;
    const QFont Font_ = qt::ToQFont(Font);
    const QString String = FromUtf8(Text);
    QPainter Painter(Image);
    Painter.setFont(Font_);
    const QFontMetrics Metrics = Painter.fontMetrics();
    if (Brush.Style == TBrushStyle::bsSolid)
        Painter.fillRect(QRect(X, Y, Metrics.horizontalAdvance(String), Metrics.height()),
                         qt::ToQColor(Brush.Color));
    Painter.setPen(qt::ToQColor(Font.Color));
    // QPainter places text by its baseline; the cell's top is one ascent above it.
    Painter.drawText(QPoint(X, Y + Metrics.ascent()), String);
}

int TCanvas::TextWidth(const std::string& Text)
{
    QImage* Image = FImpl->Image;
    const QFont Font_ = qt::ToQFont(Font);
    const QString String = FromUtf8(Text);
    if (Image != nullptr)
        return QFontMetrics(Font_, Image).horizontalAdvance(String);
    return QFontMetrics(Font_).horizontalAdvance(String);
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas& Source, const TRect& SourceRect)
{
    QImage* Image = FImpl->Image;
    const QImage* From = Source.Impl().Image;
    if (!CanDraw(Image) || !CanDraw(From))
        return;
    // The source's size in the drawing layer's pixels.
    const QSizeF Logical = From->deviceIndependentSize();
    TRect To = Dest, FromRect = SourceRect;
    if (!ClipCopy(To, FromRect, qFloor(Logical.width()), qFloor(Logical.height())))
        return;
    CopyPixels(*Image, ToQRect(To), *From, ToQRect(FromRect));
}

void TCanvas::Draw(int X, int Y, TBitmap& Graphic)
{
    QImage* Image = FImpl->Image;
    const QImage& From = qt::BitmapImage(Graphic);
    if (!CanDraw(Image) || From.isNull())
        return;
    const QRect Whole(0, 0, Graphic.Width(), Graphic.Height());
    CopyPixels(*Image, Whole.translated(X, Y), From, Whole);
}

void TCanvas::Polyline(std::span<const TPoint> Points)
{
    QImage* Image = FImpl->Image;
    if (!CanDraw(Image) || Points.empty())
        return;
    const QColor Line = qt::ToQColor(Pen.Color);
    QPainter Painter(Image);
    Painter.setRenderHint(QPainter::Antialiasing, false);
    for (const TRect& Square : PolylineSquares(Points, Pen))
        Painter.fillRect(ToQRect(Square), Line);
}

void TCanvas::DrawImage(int X, int Y, int Width, int Height, const std::uint32_t* Pixels)
{
    QImage* Image = FImpl->Image;
    if (!CanDraw(Image) || Width <= 0 || Height <= 0 || Pixels == nullptr)
        return;
    const bool Direct = Image->devicePixelRatio() == 1.0 &&
                        (Image->format() == QImage::Format_RGB32 || Image->format() == QImage::Format_ARGB32);
    if (!Direct) {
        // A HiDPI surface: Qt scales the picture to its device pixels (its own blending).
        const QImage Picture(reinterpret_cast<const uchar*>(Pixels), Width, Height,
                             static_cast<qsizetype>(Width) * 4, QImage::Format_ARGB32);
        QPainter Painter(Image);
        Painter.drawImage(QPoint(X, Y), Picture);
        return;
    }
    const int Left = std::max(0, -X), Top = std::max(0, -Y);
    const int Right = std::min(Width, Image->width() - X), Bottom = std::min(Height, Image->height() - Y);
    for (int y = Top; y < Bottom; ++y) {
        auto* Row = reinterpret_cast<std::uint32_t*>(Image->scanLine(Y + y));
        const std::uint32_t* From = Pixels + static_cast<std::ptrdiff_t>(y) * Width;
        for (int x = Left; x < Right; ++x)
            Row[X + x] = 0xFF000000u | BlendOver(Row[X + x] & 0xFFFFFFu, From[x]);
    }
}

TBitmap::TBitmap() : FPixels(std::make_unique<Pixels>())
{
    auto Impl = std::make_unique<TCanvasImpl>();
    Impl->Image = &FPixels->Image;
    FCanvas = std::make_unique<TCanvas>(std::move(Impl));
}

TBitmap::~TBitmap() = default;

int TBitmap::Width() const
{
    return FPixels->Width;
}

int TBitmap::Height() const
{
    return FPixels->Height;
}

// Gives the bitmap a new size, keeping the pixels the two sizes share; the new area
// is white. Raises rtl::Exception when the memory for the pixels cannot be had.
void TBitmap::Resize(int Width, int Height)
{
    Pixels& Store = *FPixels;
    Width = std::max(0, Width);
    Height = std::max(0, Height);
    if (Width == Store.Width && Height == Store.Height)
        return;
    QImage Image;
    if (Width > 0 && Height > 0) {
        const qreal Ratio = qt::BitmapPixelRatio();
        Image = qt::NewOpaqueImage(qRound(Width * Ratio), qRound(Height * Ratio));
        Image.setDevicePixelRatio(Ratio);
        if (Image.isNull())
            throw rtl::Exception("Out of system resources: no memory for a bitmap of " +
                                 std::to_string(Width) + " x " + std::to_string(Height) + " pixels");
        Image.fill(Qt::white);
        if (!Store.Image.isNull()) {
            QPainter Painter(&Image);
            Painter.setCompositionMode(QPainter::CompositionMode_Source);
            Painter.drawImage(0, 0, Store.Image);
        }
    }
    Store.Image = std::move(Image);
    Store.Width = Width;
    Store.Height = Height;
}

namespace qt {

namespace {
thread_local qreal GBitmapPixelRatio = 1.0;
}

TPixelRatioScope::TPixelRatioScope(qreal Ratio) : FPrevious(GBitmapPixelRatio)
{
    GBitmapPixelRatio = Ratio > 0 ? Ratio : 1.0;
}

TPixelRatioScope::~TPixelRatioScope()
{
    GBitmapPixelRatio = FPrevious;
}

qreal BitmapPixelRatio()
{
    return GBitmapPixelRatio;
}

std::unique_ptr<TCanvas> CanvasOnImage(QImage& Image)
{
    auto Impl = std::make_unique<TCanvasImpl>();
    Impl->Image = &Image;
    return std::make_unique<TCanvas>(std::move(Impl));
}

QImage NewOpaqueImage(int Width, int Height)
{
#ifdef MADV_HUGEPAGE
    constexpr std::size_t HugePage = std::size_t{2} << 20;
    if (Width > 0 && Height > 0) {
        const std::size_t BytesPerLine = static_cast<std::size_t>(Width) * 4;
        const std::size_t Bytes = BytesPerLine * static_cast<std::size_t>(Height);
        if (Bytes >= HugePage / 2) {
            const std::size_t Rounded = (Bytes + HugePage - 1) / HugePage * HugePage;
            if (void* Memory = std::aligned_alloc(HugePage, Rounded)) {
                madvise(Memory, Rounded, MADV_HUGEPAGE);  // advice only: the image is as good without
                return QImage(static_cast<uchar*>(Memory), Width, Height, static_cast<qsizetype>(BytesPerLine),
                              QImage::Format_RGB32, [](void* Block) { std::free(Block); }, Memory);
            }
            return QImage();
        }
    }
#endif
    return QImage(Width, Height, QImage::Format_RGB32);
}

QImage& BitmapImage(TBitmap& Bitmap)
{
    return Bitmap.Store().Image;
}

QColor ToQColor(TColor Color)
{
    if (IsSystemColor(Color)) {
        // The platform's system colour indexes (COLOR_*) that have a palette role.
        struct SystemColor { TColor Index; QPalette::ColorRole Role; };
        static constexpr SystemColor Roles[] = {
            {5, QPalette::Base},              // COLOR_WINDOW
            {8, QPalette::WindowText},        // COLOR_WINDOWTEXT
            {13, QPalette::Highlight},        // COLOR_HIGHLIGHT
            {14, QPalette::HighlightedText},  // COLOR_HIGHLIGHTTEXT
            {15, QPalette::Button},           // COLOR_BTNFACE
            {18, QPalette::ButtonText},       // COLOR_BTNTEXT
        };
        const TColor Index = Color & 0xFFu;
        for (const SystemColor& Entry : Roles)
            if (Entry.Index == Index)
                return QGuiApplication::palette().color(QPalette::Active, Entry.Role);
        return QColor(Qt::black);
    }
    return QColor(static_cast<int>(Color & 0xFFu), static_cast<int>((Color >> 8) & 0xFFu),
                  static_cast<int>((Color >> 16) & 0xFFu));
}

QStringList FontFamilies(const QString& Name)
{
    const QString Fallback = QStringLiteral("DejaVu Sans");
    if (Name.compare(Fallback, Qt::CaseInsensitive) == 0)
        return {Name};
    return {Name, Fallback};
}

int PointsToPixels(int Size)
{
    // MulDiv rounds half away from zero; a size of 0 or less still gets one pixel.
    return std::max(1, (std::abs(Size) * 96 + 36) / 72);
}

QString PageFontFamily()
{
    static const QString Family = [] {
        InitPageFontResource();
        const int Id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/DejaVuSans-Bold.ttf"));
        const QStringList Families = QFontDatabase::applicationFontFamilies(Id);
        return Families.isEmpty() ? QString() : Families.front();
    }();
    return Family;
}

QFont ToQFont(const TFont& Font)
{
    QFont Result;
    const QString Name = FromUtf8(Font.Name);
    QStringList Families = FontFamilies(Name);
    if (Name.compare(QStringLiteral("Verdana"), Qt::CaseInsensitive) == 0 ||
        Name.compare(QStringLiteral("DejaVu Sans"), Qt::CaseInsensitive) == 0) {
        if (const QString Embedded = PageFontFamily(); !Embedded.isEmpty())
            Families = QStringList{Embedded};
        Result.setHintingPreference(QFont::PreferVerticalHinting);
        Result.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    }
    Result.setFamilies(Families);
    Result.setPixelSize(PointsToPixels(Font.Size));
    Result.setBold(Font.Bold);
    return Result;
}

}  // namespace qt

}  // namespace vcl
