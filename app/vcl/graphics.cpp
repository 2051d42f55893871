// The parts of the drawing layer that every front end shares; the front ends
// (graphics_qt.cpp, app/win32/graphics_gdi.cpp) supply the canvas, its drawing and
// TBitmap::Resize.
#include "app/vcl/graphics.h"

namespace vcl {

void TBitmap::SetWidth(int Value)
{
    Resize(Value, Height());
}

void TBitmap::SetHeight(int Value)
{
    Resize(Width(), Value);
}

TCanvas& TBitmap::Canvas()
{
    return *FCanvas;
}

}  // namespace vcl
