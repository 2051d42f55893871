// The parts of the drawing layer that every front end shares; the front ends
// (graphics_qt.cpp, app/win32/graphics_gdi.cpp) supply the canvas, its drawing and
// TBitmap::Resize.
#include "app/vcl/graphics.h"

#include <algorithm>
#include <cstdlib>

namespace vcl {

void TBitmap::SetWidth(int Value)
{
    Resize(Value, Height());
}

void TBitmap::SetHeight(int Value)
{
    Resize(Width(), Value);
}

bool ClipCopy(TRect& Dest, TRect& SourceRect, int SourceWidth, int SourceHeight)
{
    if (Dest.Width() <= 0 || Dest.Height() <= 0 || SourceRect.Width() <= 0 || SourceRect.Height() <= 0)
        return false;
    const bool Inside = SourceRect.Left >= 0 && SourceRect.Top >= 0 && SourceRect.Right <= SourceWidth &&
                        SourceRect.Bottom <= SourceHeight;
    if (Inside)
        return true;
    if (Dest.Width() != SourceRect.Width() || Dest.Height() != SourceRect.Height())
        return false;
    // Cut off what lies left of, above, right of and below the source, from both.
    const int Left = std::max(0, -SourceRect.Left), Top = std::max(0, -SourceRect.Top);
    const int Right = std::max(0, SourceRect.Right - SourceWidth), Bottom = std::max(0, SourceRect.Bottom - SourceHeight);
    SourceRect = Rect(SourceRect.Left + Left, SourceRect.Top + Top, SourceRect.Right - Right, SourceRect.Bottom - Bottom);
    Dest = Rect(Dest.Left + Left, Dest.Top + Top, Dest.Right - Right, Dest.Bottom - Bottom);
    return SourceRect.Width() > 0 && SourceRect.Height() > 0;
}

std::vector<TRect> PolylineSquares(std::span<const TPoint> Points, const TPen& Pen)
{
    std::vector<TRect> Squares;
    if (Points.empty())
        return Squares;
    const int Width = std::max(1, Pen.Width), Back = (Width - 1) / 2;
    // The dash pattern's pixels on and off; solid is all on.
    const int On = Pen.Style == TPenStyle::psDash ? 8 : Pen.Style == TPenStyle::psDot ? 2 : 1;
    const int Off = Pen.Style == TPenStyle::psDash ? 8 : Pen.Style == TPenStyle::psDot ? 2 : 0;
    long long Count = 0;  // pixels of the line so far
    const auto Plot = [&](int X, int Y) {
        if (Count++ % (On + Off) < On)
            Squares.push_back(Rect(X - Back, Y - Back, X - Back + Width, Y - Back + Width));
    };
    Plot(Points[0].X, Points[0].Y);
    for (std::size_t i = 1; i < Points.size(); ++i) {
        // Bresenham's line from the last point (already plotted) to this one.
        int X = Points[i - 1].X, Y = Points[i - 1].Y;
        const int X1 = Points[i].X, Y1 = Points[i].Y;
        const int Dx = std::abs(X1 - X), Dy = -std::abs(Y1 - Y);
        const int Sx = X < X1 ? 1 : -1, Sy = Y < Y1 ? 1 : -1;
        int Error = Dx + Dy;
        while (X != X1 || Y != Y1) {
            const int Twice = 2 * Error;
            if (Twice >= Dy) {
                Error += Dy;
                X += Sx;
            }
            if (Twice <= Dx) {
                Error += Dx;
                Y += Sy;
            }
            Plot(X, Y);
        }
    }
    return Squares;
}

TCanvas& TBitmap::Canvas()
{
    return *FCanvas;
}

}  // namespace vcl
