// The drawing layer's contract (app/vcl/graphics.h), one source for both back ends:
// built against the Qt back end as a CTest test, and against the GDI back end by the
// Windows cross build and run under Wine (tests/windows/window_test.sh). Each check
// is a rule of the header; a back end that breaks one fails here.
//
// Prints one line per failed check and "N passed, N failed" at the end; exits 1 when
// a check failed.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/vcl/graphics.h"

#ifdef LUNACAL_CONTRACT_QT
#include <QGuiApplication>
#include <QImage>

#include "app/vcl/graphics_qt.h"
#else
#include "app/win32/graphics_gdi.h"
#endif

namespace {

int Passed = 0, Failed = 0;

void Check(bool Ok, const std::string& What)
{
    if (Ok) {
        ++Passed;
    } else {
        ++Failed;
        std::printf("FAIL: %s\n", What.c_str());
    }
}

// The pixel at (X, Y) as a TColor ($00BBGGRR).
vcl::TColor PixelAt(vcl::TBitmap& Bitmap, int X, int Y)
{
#ifdef LUNACAL_CONTRACT_QT
    const QRgb Pixel = vcl::qt::BitmapImage(Bitmap).pixel(X, Y);
    return static_cast<vcl::TColor>(qRed(Pixel) | qGreen(Pixel) << 8 | qBlue(Pixel) << 16);
#else
    GdiFlush();
    const auto* Bits = static_cast<const std::uint32_t*>(Bitmap.Store().Bits);
    const std::uint32_t Pixel = Bits[Y * Bitmap.Width() + X];  // 0x00RRGGBB
    return ((Pixel >> 16) & 0xFF) | (Pixel & 0xFF00) | ((Pixel & 0xFF) << 16);
#endif
}

// True when every pixel of the rectangle [Left, Right) x [Top, Bottom) is Color.
bool AllOf(vcl::TBitmap& Bitmap, int Left, int Top, int Right, int Bottom, vcl::TColor Color)
{
    for (int y = Top; y < Bottom; ++y)
        for (int x = Left; x < Right; ++x)
            if (PixelAt(Bitmap, x, y) != Color)
                return false;
    return true;
}

std::string Where(const char* What, int X, int Y)
{
    return std::string(What) + " at (" + std::to_string(X) + ", " + std::to_string(Y) + ")";
}

void Fill(vcl::TBitmap& Bitmap, vcl::TColor Color)
{
    vcl::TCanvas& Canvas = Bitmap.Canvas();
    Canvas.Brush.Color = Color;
    Canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
    Canvas.Pen.Color = Color;
    Canvas.Pen.Width = 1;
    Canvas.Rectangle(0, 0, Bitmap.Width(), Bitmap.Height());
}

void BitmapSizes()
{
    vcl::TBitmap Bitmap;
    Check(Bitmap.Width() == 0 && Bitmap.Height() == 0, "a new bitmap is 0 x 0");
    Bitmap.SetWidth(20);
    Check(Bitmap.Width() == 20 && Bitmap.Height() == 0, "SetWidth alone leaves the height 0");
    Bitmap.SetHeight(10);
    Check(Bitmap.Width() == 20 && Bitmap.Height() == 10, "20 x 10");
    Check(AllOf(Bitmap, 0, 0, 20, 10, vcl::clWhite), "a new bitmap is white");
    Fill(Bitmap, vcl::clRed);
    Bitmap.SetWidth(30);
    Check(AllOf(Bitmap, 0, 0, 20, 10, vcl::clRed), "growing keeps the pixels the sizes share");
    Check(AllOf(Bitmap, 20, 0, 30, 10, vcl::clWhite), "growing adds white");
    Bitmap.SetHeight(5);
    Check(AllOf(Bitmap, 0, 0, 20, 5, vcl::clRed), "shrinking keeps the pixels the sizes share");
    for (const int Negative : {-1, -1000}) {
        vcl::TBitmap Sized;
        Sized.SetWidth(Negative);
        Sized.SetHeight(4);
        Check(Sized.Width() == 0 && Sized.Height() == 4, "a negative width is 0: " + std::to_string(Negative));
        Sized.SetWidth(3);
        Sized.SetHeight(Negative);
        Check(Sized.Width() == 3 && Sized.Height() == 0, "a negative height is 0: " + std::to_string(Negative));
    }
    // An empty bitmap takes every drawing call and draws nothing; grown again it is
    // all white.
    Bitmap.SetWidth(0);
    vcl::TCanvas& Empty = Bitmap.Canvas();
    Empty.Rectangle(0, 0, 10, 10);
    Empty.TextOut(0, 0, "Ab");
    Bitmap.SetWidth(8);
    Check(Bitmap.Width() == 8 && Bitmap.Height() == 5 && AllOf(Bitmap, 0, 0, 8, 5, vcl::clWhite),
          "an emptied bitmap grown again is white");
}

void Rectangles()
{
    vcl::TBitmap Bitmap;
    Bitmap.SetWidth(40);
    Bitmap.SetHeight(30);
    vcl::TCanvas& Canvas = Bitmap.Canvas();
    Canvas.Brush.Color = vcl::clBlack;
    Canvas.Pen.Color = vcl::clRed;
    Canvas.Rectangle(5, 5, 15, 12);
    Check(AllOf(Bitmap, 5, 5, 15, 6, vcl::clRed) && AllOf(Bitmap, 5, 11, 15, 12, vcl::clRed) &&
              AllOf(Bitmap, 5, 5, 6, 12, vcl::clRed) && AllOf(Bitmap, 14, 5, 15, 12, vcl::clRed),
          "the outline: one pixel, the last column X2 - 1 and the last row Y2 - 1");
    Check(AllOf(Bitmap, 6, 6, 14, 11, vcl::clBlack), "the inside: the brush");
    Check(AllOf(Bitmap, 15, 5, 16, 12, vcl::clWhite) && AllOf(Bitmap, 5, 12, 15, 13, vcl::clWhite),
          "the right and bottom edges are excluded");

    // Corners given the other way round: the same rectangle.
    Fill(Bitmap, vcl::clWhite);
    Canvas.Brush.Color = vcl::clBlack;
    Canvas.Pen.Color = vcl::clRed;
    Canvas.Rectangle(15, 12, 5, 5);
    Check(AllOf(Bitmap, 5, 5, 15, 6, vcl::clRed) && AllOf(Bitmap, 6, 6, 14, 11, vcl::clBlack) &&
              AllOf(Bitmap, 15, 5, 16, 12, vcl::clWhite),
          "X2 < X1 and Y2 < Y1: the corners swapped");

    // Empty rectangles draw nothing.
    Fill(Bitmap, vcl::clWhite);
    Canvas.Brush.Color = vcl::clBlack;
    Canvas.Pen.Color = vcl::clRed;
    Canvas.Rectangle(5, 5, 5, 20);
    Canvas.Rectangle(5, 5, 20, 5);
    Check(AllOf(Bitmap, 0, 0, 40, 30, vcl::clWhite), "a rectangle no pixel wide or high draws nothing");

    // bsClear: the outline only.
    Canvas.Brush.Style = vcl::TBrushStyle::bsClear;
    Canvas.Rectangle(5, 5, 15, 12);
    Check(AllOf(Bitmap, 6, 6, 14, 11, vcl::clWhite) && AllOf(Bitmap, 5, 5, 15, 6, vcl::clRed),
          "bsClear: no fill, the outline");
    Canvas.Brush.Style = vcl::TBrushStyle::bsSolid;

    // A pen wider than a pixel draws its outline inside the rectangle; one of 0 or
    // less is one pixel.
    Fill(Bitmap, vcl::clWhite);
    Canvas.Brush.Color = vcl::clBlack;
    Canvas.Pen.Color = vcl::clRed;
    Canvas.Pen.Width = 3;
    Canvas.Rectangle(5, 5, 25, 20);
    Check(AllOf(Bitmap, 5, 5, 25, 8, vcl::clRed) && AllOf(Bitmap, 5, 17, 25, 20, vcl::clRed) &&
              AllOf(Bitmap, 5, 5, 8, 20, vcl::clRed) && AllOf(Bitmap, 22, 5, 25, 20, vcl::clRed),
          "a 3-pixel pen: the outline 3 pixels wide inside");
    Check(AllOf(Bitmap, 8, 8, 22, 17, vcl::clBlack), "a 3-pixel pen: the brush inside it");
    Check(AllOf(Bitmap, 25, 5, 26, 20, vcl::clWhite) && AllOf(Bitmap, 4, 5, 5, 20, vcl::clWhite),
          "a 3-pixel pen: nothing outside the rectangle");
    for (const int Width : {0, -2}) {
        Fill(Bitmap, vcl::clWhite);
        Canvas.Brush.Color = vcl::clBlack;
        Canvas.Pen.Color = vcl::clRed;
        Canvas.Pen.Width = Width;
        Canvas.Rectangle(5, 5, 15, 12);
        Check(AllOf(Bitmap, 5, 5, 15, 6, vcl::clRed) && AllOf(Bitmap, 6, 6, 14, 11, vcl::clBlack),
              "a pen of width " + std::to_string(Width) + " is one pixel");
    }
    Canvas.Pen.Width = 1;

    // Beyond the bitmap: clipped.
    Fill(Bitmap, vcl::clWhite);
    Canvas.Brush.Color = vcl::clBlack;
    Canvas.Pen.Color = vcl::clRed;
    Canvas.Rectangle(-10, -10, 10, 10);
    Check(AllOf(Bitmap, 0, 0, 9, 9, vcl::clBlack) && AllOf(Bitmap, 9, 0, 10, 10, vcl::clRed) &&
              AllOf(Bitmap, 10, 0, 11, 10, vcl::clWhite),
          "a rectangle partly outside the bitmap: the part inside");
}

void Copies()
{
    vcl::TBitmap Source;
    Source.SetWidth(10);
    Source.SetHeight(10);
    Fill(Source, vcl::clNavy);
    Source.Canvas().Brush.Color = vcl::clRed;
    Source.Canvas().Pen.Color = vcl::clRed;
    Source.Canvas().Rectangle(0, 0, 5, 5);  // the top-left quarter red

    vcl::TBitmap Target;
    Target.SetWidth(30);
    Target.SetHeight(30);
    vcl::TCanvas& Canvas = Target.Canvas();
    Canvas.CopyRect(vcl::Rect(10, 10, 20, 20), Source.Canvas(), vcl::Rect(0, 0, 10, 10));
    Check(AllOf(Target, 10, 10, 15, 15, vcl::clRed) && AllOf(Target, 15, 15, 20, 20, vcl::clNavy),
          "CopyRect of the same size: the pixels as they are");
    Check(AllOf(Target, 20, 10, 21, 20, vcl::clWhite) && AllOf(Target, 9, 10, 10, 20, vcl::clWhite),
          "CopyRect: nothing outside Dest");

    Fill(Target, vcl::clWhite);
    Canvas.CopyRect(vcl::Rect(0, 0, 20, 20), Source.Canvas(), vcl::Rect(0, 0, 10, 10));
    Check(AllOf(Target, 0, 0, 10, 10, vcl::clRed) && AllOf(Target, 10, 10, 20, 20, vcl::clNavy) &&
              AllOf(Target, 20, 0, 21, 20, vcl::clWhite),
          "CopyRect to a rectangle twice the size: each pixel twice as wide and high");

    // Empty and negative rectangles copy nothing.
    Fill(Target, vcl::clWhite);
    Canvas.CopyRect(vcl::Rect(5, 5, 5, 15), Source.Canvas(), vcl::Rect(0, 0, 10, 10));
    Canvas.CopyRect(vcl::Rect(5, 5, 15, 15), Source.Canvas(), vcl::Rect(0, 0, 0, 10));
    Canvas.CopyRect(vcl::Rect(15, 15, 5, 5), Source.Canvas(), vcl::Rect(0, 0, 10, 10));
    Canvas.CopyRect(vcl::Rect(5, 5, 15, 15), Source.Canvas(), vcl::Rect(10, 10, 0, 0));
    Check(AllOf(Target, 0, 0, 30, 30, vcl::clWhite), "CopyRect with an empty or negative rectangle: nothing");

    // A source rectangle partly outside the source: the part inside, in its place.
    Canvas.CopyRect(vcl::Rect(10, 10, 20, 20), Source.Canvas(), vcl::Rect(5, 5, 15, 15));
    Check(AllOf(Target, 10, 10, 15, 15, vcl::clNavy), "CopyRect partly outside the source: the part inside");
    Check(AllOf(Target, 15, 10, 20, 20, vcl::clWhite) && AllOf(Target, 10, 15, 20, 20, vcl::clWhite),
          "CopyRect partly outside the source: Dest as it was where the source has no pixels");

    // Draw: the whole bitmap at (X, Y); an empty one draws nothing.
    Fill(Target, vcl::clWhite);
    Canvas.Draw(3, 4, Source);
    Check(AllOf(Target, 3, 4, 8, 9, vcl::clRed) && AllOf(Target, 8, 9, 13, 14, vcl::clNavy) &&
              AllOf(Target, 13, 4, 14, 14, vcl::clWhite),
          "Draw: the bitmap's pixels at (X, Y)");
    vcl::TBitmap Empty;
    Fill(Target, vcl::clWhite);
    Canvas.Draw(3, 4, Empty);
    Check(AllOf(Target, 0, 0, 30, 30, vcl::clWhite), "Draw of an empty bitmap: nothing");
}

void Polylines()
{
    vcl::TBitmap Bitmap;
    Bitmap.SetWidth(40);
    Bitmap.SetHeight(30);
    vcl::TCanvas& Canvas = Bitmap.Canvas();
    const auto Draw = [&](std::initializer_list<vcl::TPoint> Points, int Width, vcl::TPenStyle Style) {
        Fill(Bitmap, vcl::clWhite);
        Canvas.Pen.Color = vcl::clRed;
        Canvas.Pen.Width = Width;
        Canvas.Pen.Style = Style;
        const std::vector<vcl::TPoint> Line(Points);
        Canvas.Polyline(Line);
    };
    Draw({{2, 5}, {8, 5}}, 1, vcl::TPenStyle::psSolid);
    Check(AllOf(Bitmap, 2, 5, 9, 6, vcl::clRed), "Polyline: both ends included");
    Check(PixelAt(Bitmap, 1, 5) == vcl::clWhite && PixelAt(Bitmap, 9, 5) == vcl::clWhite &&
              AllOf(Bitmap, 2, 4, 9, 5, vcl::clWhite) && AllOf(Bitmap, 2, 6, 9, 7, vcl::clWhite),
          "Polyline: nothing beyond a horizontal line");
    Draw({{0, 0}, {4, 4}, {4, 0}}, 1, vcl::TPenStyle::psSolid);
    Check(PixelAt(Bitmap, 2, 2) == vcl::clRed && PixelAt(Bitmap, 2, 3) == vcl::clWhite &&
              PixelAt(Bitmap, 3, 2) == vcl::clWhite,
          "Polyline: a diagonal is its own pixels");
    Check(AllOf(Bitmap, 4, 0, 5, 5, vcl::clRed), "Polyline: the second segment");
    Draw({{10, 10}}, 3, vcl::TPenStyle::psSolid);
    Check(AllOf(Bitmap, 9, 9, 12, 12, vcl::clRed) && PixelAt(Bitmap, 12, 10) == vcl::clWhite &&
              PixelAt(Bitmap, 8, 10) == vcl::clWhite,
          "Polyline: a point of a pen 3 wide is a square around it");
    Draw({{0, 20}, {39, 20}}, 1, vcl::TPenStyle::psDash);
    Check(AllOf(Bitmap, 0, 20, 8, 21, vcl::clRed) && AllOf(Bitmap, 8, 20, 16, 21, vcl::clWhite) &&
              AllOf(Bitmap, 16, 20, 24, 21, vcl::clRed),
          "Polyline: dashes of 8 pixels and gaps of 8");
    Draw({{0, 20}, {39, 20}}, 1, vcl::TPenStyle::psDot);
    Check(AllOf(Bitmap, 0, 20, 2, 21, vcl::clRed) && AllOf(Bitmap, 2, 20, 4, 21, vcl::clWhite) &&
              PixelAt(Bitmap, 4, 20) == vcl::clRed,
          "Polyline: dots of 2 pixels and gaps of 2");
    Draw({{-50, -50}, {100, 100}}, 2, vcl::TPenStyle::psSolid);
    Check(PixelAt(Bitmap, 10, 10) == vcl::clRed && PixelAt(Bitmap, 39, 29) == vcl::clWhite,
          "Polyline: clipped at the canvas");
    Canvas.Pen = vcl::TPen{};
}

// DrawImage: a 0xAARRGGBB picture composed over the canvas by its alpha, clipped.
void Images()
{
    vcl::TBitmap Target;
    Target.SetWidth(10);
    Target.SetHeight(10);
    Fill(Target, vcl::clRed);  // $000000FF: 0x00FF0000 as 0xRRGGBB
    // 3 x 2: opaque blue, transparent, white at alpha 128; opaque green, black at 64,
    // grey 0x336699 at 200.
    const std::uint32_t Picture[] = {0xFF0000FFu, 0x00FFFFFFu, 0x80FFFFFFu, 0xFF00FF00u, 0x40000000u, 0xC8336699u};
    Target.Canvas().DrawImage(8, 8, 3, 2, Picture);  // the last column falls outside
    const auto Expect = [](std::uint32_t Rgb) {
        return static_cast<vcl::TColor>((Rgb >> 16 & 0xFF) | (Rgb & 0xFF00) | (Rgb & 0xFF) << 16);
    };
    Check(PixelAt(Target, 8, 8) == Expect(0x0000FF), "DrawImage: an opaque pixel replaces the canvas's");
    Check(PixelAt(Target, 9, 8) == vcl::clRed, "DrawImage: a transparent pixel leaves the canvas's");
    Check(PixelAt(Target, 8, 9) == Expect(0x00FF00), "DrawImage: the second row");
    Check(PixelAt(Target, 9, 9) == Expect(vcl::BlendOver(0xFF0000, 0x40000000u)) &&
              vcl::BlendOver(0xFF0000, 0x40000000u) == 0xBF0000,
          "DrawImage: alpha 64 of black over red");
    Check(AllOf(Target, 0, 0, 10, 8, vcl::clRed) && AllOf(Target, 0, 8, 8, 10, vcl::clRed),
          "DrawImage: nothing outside the picture");
    Target.Canvas().DrawImage(-2, -1, 3, 2, Picture);  // only (2, 1) of it, 0xC8336699, at (0, 0)
    Check(PixelAt(Target, 0, 0) == Expect(vcl::BlendOver(0xFF0000, 0xC8336699u)),
          "DrawImage partly left of and above the canvas: the part inside");
    Check(PixelAt(Target, 1, 0) == vcl::clRed, "DrawImage partly outside: nothing beside it");
    Target.Canvas().DrawImage(0, 0, 0, 2, Picture);
    Target.Canvas().DrawImage(0, 0, 3, 2, nullptr);
    Check(AllOf(Target, 1, 0, 10, 8, vcl::clRed), "DrawImage of an empty picture: nothing");
}

void Texts()
{
    vcl::TBitmap Bitmap;
    Bitmap.SetWidth(200);
    Bitmap.SetHeight(60);
    vcl::TCanvas& Canvas = Bitmap.Canvas();
    Canvas.Font.Name = "Verdana";
    Canvas.Font.Size = 18;
    Canvas.Font.Color = vcl::clBlack;
    Check(Canvas.TextWidth("") == 0, "TextWidth of no text is 0");
    const int One = Canvas.TextWidth("Я"), Two = Canvas.TextWidth("ЯЯ");
    Check(One > 0 && Two > One, "TextWidth grows with the text: " + std::to_string(One) + ", " + std::to_string(Two));
    Canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
    Canvas.Brush.Color = vcl::clRed;
    Canvas.TextOut(10, 10, "");
    Check(AllOf(Bitmap, 0, 0, 200, 60, vcl::clWhite), "TextOut of no text draws nothing");
    Canvas.TextOut(10, 10, "Я");
    Check(PixelAt(Bitmap, 10, 10) == vcl::clRed, Where("TextOut with bsSolid: the text cell's background", 10, 10));
    Check(AllOf(Bitmap, 0, 0, 10, 60, vcl::clWhite) && AllOf(Bitmap, 0, 0, 200, 10, vcl::clWhite),
          "TextOut: the cell's top-left corner at (X, Y), nothing above or left of it");
    Fill(Bitmap, vcl::clWhite);
    Canvas.Brush.Style = vcl::TBrushStyle::bsClear;
    Canvas.TextOut(10, 10, "Я");
    Check(PixelAt(Bitmap, 10, 10) == vcl::clWhite, "TextOut with bsClear: no background");
    bool Inked = false;
    for (int y = 10; y < 50 && !Inked; ++y)
        for (int x = 10; x < 10 + One && !Inked; ++x)
            Inked = PixelAt(Bitmap, x, y) != vcl::clWhite;
    Check(Inked, "TextOut with bsClear: the glyph");
}

}  // namespace

int main(int argc, char** argv)
{
#ifdef LUNACAL_CONTRACT_QT
    QGuiApplication Application(argc, argv);
#else
    (void)argc;
    (void)argv;
#endif
    try {
        BitmapSizes();
        Rectangles();
        Copies();
        Polylines();
        Images();
        Texts();
    } catch (const std::exception& Error) {
        Check(false, std::string("an exception: ") + Error.what());
    }
    std::printf("contract: %d passed, %d failed\n", Passed, Failed);
    return Failed == 0 ? 0 : 1;
}
