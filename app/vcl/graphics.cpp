// The parts of the drawing layer that every front end shares; the front ends
// (graphics_qt.cpp, app/win32/graphics_gdi.cpp) supply the canvas, its drawing and
// TBitmap::Resize.
#include "app/vcl/graphics.h"

#include <algorithm>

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

TCanvas& TBitmap::Canvas()
{
    return *FCanvas;
}

}  // namespace vcl
