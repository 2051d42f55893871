// vcl: the small drawing layer the month page is written against, with the semantics
// of the component library the calendar was first laid out for.
//
// This header names no toolkit. Each front end implements it once: the Qt window over
// QImage and QPainter (graphics_qt.cpp), the Win32 program over GDI memory DCs and
// DIB sections (app/win32/graphics_gdi.cpp). The page code draws through it alone, so
// the very same code draws the month on both.
//
// The contract, which both back ends keep (tests/graphics_contract.cpp checks it on
// each, the GDI one under Wine), as on the original platform where it says anything:
// - Colours are TColor values $00BBGGRR (red in the low byte). A value with the high
//   bit set is a system colour (clWindowText), resolved by the front end.
// - Coordinates are whole pixels from the top-left corner of the canvas; any int is
//   taken, and what falls outside the canvas is clipped (not drawn), never an error.
// - Rectangle(X1, Y1, X2, Y2) fills with the brush (bsClear: no fill) and outlines with
//   the pen; the right and bottom edges are excluded: the outline's last column is
//   X2 - 1, its last row Y2 - 1. Corners given the other way round (X2 < X1, Y2 < Y1)
//   are swapped; a rectangle no pixel wide or high draws nothing. The outline is
//   Pen.Width pixels wide inside the rectangle (a width of 0 or less is 1), as far as
//   the rectangle is wide. No antialiasing.
// - TextOut puts the top-left corner of the text cell at (X, Y), not the baseline; with
//   the brush style bsSolid the cell (TextWidth x the font's height) is filled with the
//   brush first, with bsClear the text has no background. Text is UTF-8 (an invalid
//   sequence shows as U+FFFD); no text draws nothing, and its TextWidth is 0.
// - Font.Size is in points at 96 pixels per inch (18 pt = 24 px), so the page does not
//   depend on the screen's resolution; a negative size counts as its magnitude and a
//   size below a pixel as one pixel. Font.Name "Verdana" falls back to DejaVu Sans
//   where Verdana is not installed.
// - CopyRect copies pixels plainly, scaling only if the two rectangles differ in size
//   (each source pixel then to its share of Dest, nearest neighbour). An empty or
//   negative Dest or SourceRect copies nothing. A copy of the same size whose
//   SourceRect reaches outside the source copies the part inside to the matching place
//   in Dest and leaves the rest of Dest as it was; a scaled copy whose SourceRect is
//   not inside the source copies nothing. A canvas may copy from itself.
// - Draw(X, Y, Bitmap) is CopyRect of the whole bitmap to (X, Y); an empty bitmap
//   draws nothing.
// - Polyline(Points) joins each point to the next by the pixels of Bresenham's line
//   between them, both ends included (a single point is one pixel), each pixel of it
//   widened to a square of Pen.Width pixels (a width of 0 or less is 1) whose top-left
//   corner lies (Width - 1) / 2 pixels left of and above it, in the pen's colour. With
//   Pen.Style psDash the line's pixels go 8 on and 8 off, with psDot 2 on and 2 off,
//   counted along the whole polyline from its first pixel. No antialiasing: the pixels
//   are those of vcl::PolylineSquares on every back end.
// - DrawImage(X, Y, Width, Height, Pixels) composes a 32-bit picture (Width x Height
//   pixels row by row from the top-left, each 0xAARRGGBB, not premultiplied: the Moon's
//   disc of picture/moon_disc) over the canvas with its top-left at (X, Y), by its alpha:
//   each channel becomes BlendOver's, exactly; what falls outside the canvas is
//   clipped. A picture no pixel wide or high, or without pixels, draws nothing. (Put
//   one into a bitmap by sizing the bitmap and drawing it on its canvas, over white or
//   whatever the bitmap holds.)
// - A bitmap is 0 x 0 when made. SetWidth and SetHeight keep the pixels the old and
//   the new size share and make the rest white; a negative size is 0 (nothing is
//   lost: the bitmap is empty, and grown again it is white). An empty bitmap's canvas
//   takes every call and draws nothing. Memory that cannot be had raises
//   rtl::Exception, and the bitmap keeps its pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vcl {

using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clNavy = 0x800000;
// The system's window-text colour (COLOR_WINDOWTEXT; Qt's QPalette::WindowText).
inline constexpr TColor clWindowText = 0x80000008;

inline constexpr bool IsSystemColor(TColor Color)
{
    return (Color & 0x80000000u) != 0;
}

enum class TBrushStyle { bsSolid, bsClear };

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

inline TRect Rect(int Left, int Top, int Right, int Bottom)
{
    return {Left, Top, Right, Bottom};
}

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
};

enum class TPenStyle { psSolid, psDash, psDot };

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = TPenStyle::psSolid;
};

struct TPoint {
    int X = 0, Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TFont {
    std::string Name = "MS Sans Serif";
    int Size = 8;  // points at 96 dpi
    bool Bold = false;
    TColor Color = clWindowText;
};

class TBitmap;

// The squares a Polyline of Pen paints (the rule above), in order, each Pen.Width
// pixels on a side; the back ends fill them.
std::vector<TRect> PolylineSquares(std::span<const TPoint> Points, const TPen& Pen);

// The part of a copy of SourceRect (on a source of SourceWidth x SourceHeight pixels)
// to Dest that CopyRect makes, by the rules above: narrows both rectangles alike to
// the part of the source inside it for a copy of the same size; false when nothing is
// to be copied. The back ends call it before they copy.
bool ClipCopy(TRect& Dest, TRect& SourceRect, int SourceWidth, int SourceHeight);

// A pixel 0xAARRGGBB over a canvas pixel 0x00RRGGBB: each channel
// (source * alpha + canvas * (255 - alpha) + 127) / 255, integer; the result 0x00RRGGBB.
constexpr std::uint32_t BlendOver(std::uint32_t Canvas, std::uint32_t Source)
{
    const std::uint32_t Alpha = Source >> 24;
    std::uint32_t Result = 0;
    for (int Shift = 0; Shift <= 16; Shift += 8) {
        const std::uint32_t s = (Source >> Shift) & 0xFF, c = (Canvas >> Shift) & 0xFF;
        Result |= ((s * Alpha + c * (255 - Alpha) + 127) / 255) << Shift;
    }
    return Result;
}

// What a front end puts behind a canvas: a bitmap's pixels or a window's surface.
struct TCanvasImpl;

// A drawing surface. Brush, Pen and Font are read at every drawing call, as the
// original's properties are.
class TCanvas {
public:
    explicit TCanvas(std::unique_ptr<TCanvasImpl> Impl);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TBrush Brush;
    TPen Pen;
    TFont Font;

    void Rectangle(int X1, int Y1, int X2, int Y2);
    void TextOut(int X, int Y, const std::string& Text);
    int TextWidth(const std::string& Text);
    void CopyRect(const TRect& Dest, TCanvas& Source, const TRect& SourceRect);
    void Draw(int X, int Y, TBitmap& Graphic);
    void Polyline(std::span<const TPoint> Points);
    void DrawImage(int X, int Y, int Width, int Height, const std::uint32_t* Pixels);

    TCanvasImpl& Impl() { return *FImpl; }

private:
    std::unique_ptr<TCanvasImpl> FImpl;
};

// An off-screen bitmap; white when created, resized by setting Width and Height.
class TBitmap {
public:
    TBitmap();
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const;
    int Height() const;
    void SetWidth(int Value);
    void SetHeight(int Value);
    TCanvas& Canvas();

    struct Pixels;  // the front end's pixel store
    Pixels& Store() { return *FPixels; }

private:
    // The new size, keeping the pixels the old and the new size share and white
    // elsewhere; supplied by the front end.
    void Resize(int Width, int Height);

    std::unique_ptr<Pixels> FPixels;
    std::unique_ptr<TCanvas> FCanvas;
};

}  // namespace vcl
