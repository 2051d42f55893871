#include "app/win32/graphics_gdi.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "rtl/sysutils.h"

namespace vcl {

namespace gdi {

std::wstring Utf8ToUtf16(const std::string& Text)
{
    if (Text.empty())
        return {};
    const int Length = MultiByteToWideChar(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()),
                                           nullptr, 0);
    std::wstring Result(static_cast<std::size_t>(Length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), Result.data(),
                        Length);
    return Result;
}

std::string Utf16ToUtf8(const std::wstring& Text)
{
    if (Text.empty())
        return {};
    const int Length = WideCharToMultiByte(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string Result(static_cast<std::size_t>(Length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), Result.data(),
                        Length, nullptr, nullptr);
    return Result;
}

std::wstring ControlText(const std::string& Text)
{
    std::wstring Lines;
    for (const wchar_t c : Utf8ToUtf16(Text)) {
        if (c == L'\n')
            Lines += L'\r';
        Lines += c;
    }
    return Lines;
}

COLORREF ColorToRGB(TColor Color)
{
    if (IsSystemColor(Color))
        return GetSysColor(static_cast<int>(Color & 0xFFu));
    return static_cast<COLORREF>(Color & 0x00FFFFFFu);
}

namespace {

int CALLBACK NoteFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM Found)
{
    *reinterpret_cast<bool*>(Found) = true;
    return 0;  // one is enough
}

bool FaceInstalled(const std::wstring& Face)
{
    LOGFONTW Query{};
    Query.lfCharSet = DEFAULT_CHARSET;
    if (Face.size() >= LF_FACESIZE)
        return false;
    std::memcpy(Query.lfFaceName, Face.c_str(), (Face.size() + 1) * sizeof(wchar_t));
    bool Found = false;
    HDC Screen = GetDC(nullptr);
    EnumFontFamiliesExW(Screen, &Query, NoteFamily, reinterpret_cast<LPARAM>(&Found), 0);
    ReleaseDC(nullptr, Screen);
    return Found;
}

}  // namespace

std::wstring FontFace(const std::string& Name)
{
    // The fonts installed do not change while the program runs; one look per face.
    static std::map<std::string, std::wstring> Chosen;
    const auto Known = Chosen.find(Name);
    if (Known != Chosen.end())
        return Known->second;
    std::wstring Face = Utf8ToUtf16(Name);
    if (!FaceInstalled(Face) && FaceInstalled(L"DejaVu Sans"))
        Face = L"DejaVu Sans";
    Chosen.emplace(Name, Face);
    return Face;
}

namespace {

[[noreturn]] void OutOfResources()
{
    throw rtl::Exception("Out of system resources");
}

// A GDI object selected into a DC for one drawing call: deselected and deleted when
// the call ends, however it ends.
class TSelected {
public:
    TSelected(HDC DC, HGDIOBJ Object, bool Owned) : FDC(DC), FObject(Object), FOwned(Owned)
    {
        if (!Object)
            OutOfResources();
        FPrevious = SelectObject(DC, Object);
    }
    ~TSelected()
    {
        SelectObject(FDC, FPrevious);
        if (FOwned)
            DeleteObject(FObject);
    }
    TSelected(const TSelected&) = delete;
    TSelected& operator=(const TSelected&) = delete;

private:
    HDC FDC;
    HGDIOBJ FObject;
    HGDIOBJ FPrevious = nullptr;
    bool FOwned;
};

HFONT MakeFont(const TFont& Font)
{
    // Points at 96 pixels per inch, at least one pixel (a negative size by its
    // magnitude); a negative height asks for the character height (the em) rather than
    // the cell height, as the original platform does.
    const int Pixels = std::max(1, MulDiv(Font.Size < 0 ? -Font.Size : Font.Size, 96, 72));
    return CreateFontW(-Pixels, 0, 0, 0, Font.Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, FontFace(Font.Name).c_str());
}

// A new DIB section of Width x Height pixels, 32 bits each, top-down, all white.
HBITMAP MakeDib(HDC DC, int Width, int Height, void*& Bits)
{
    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    Info.bmiHeader.biWidth = Width;
    Info.bmiHeader.biHeight = -Height;  // top-down
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    Info.bmiHeader.biCompression = BI_RGB;
    Bits = nullptr;
    HBITMAP Dib = CreateDIBSection(DC, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
    if (!Dib || !Bits)
        OutOfResources();
    std::memset(Bits, 0xFF, static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height) * 4);
    return Dib;
}

}  // namespace

std::unique_ptr<TCanvas> CanvasOnDC(HDC DC)
{
    auto Impl = std::make_unique<TCanvasImpl>();
    Impl->DC = DC;
    return std::make_unique<TCanvas>(std::move(Impl));
}

void LoadBitmapResource(TBitmap& Bitmap, HINSTANCE Module, const wchar_t* Name)
{
    HBITMAP Loaded = static_cast<HBITMAP>(
        LoadImageW(Module, Name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!Loaded)
        throw rtl::Exception("Bitmap resource " + Utf16ToUtf8(Name) + " not found");
    BITMAP Info{};
    GetObjectW(Loaded, sizeof Info, &Info);
    Bitmap.SetWidth(Info.bmWidth);
    Bitmap.SetHeight(Info.bmHeight);
    HDC Source = CreateCompatibleDC(Bitmap.Store().DC);
    if (!Source) {
        DeleteObject(Loaded);
        OutOfResources();
    }
    HGDIOBJ Previous = SelectObject(Source, Loaded);
    BitBlt(Bitmap.Store().DC, 0, 0, Info.bmWidth, Info.bmHeight, Source, 0, 0, SRCCOPY);
    SelectObject(Source, Previous);
    DeleteDC(Source);
    DeleteObject(Loaded);
}

}  // namespace gdi

// ---------------------------------------------------------------------------------
// TCanvas
// ---------------------------------------------------------------------------------

TCanvas::TCanvas(std::unique_ptr<TCanvasImpl> Impl) : FImpl(std::move(Impl)) {}

TCanvas::~TCanvas() = default;

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2)
{
    HDC DC = FImpl->DC;
    if (X2 < X1)
        std::swap(X1, X2);
    if (Y2 < Y1)
        std::swap(Y1, Y2);
    if (X2 - X1 <= 0 || Y2 - Y1 <= 0)
        return;
    const int Thickness = std::max(1, Pen.Width);
    if (Thickness > 1) {
        // A wider outline inside the rectangle, as four bars over the fill.
        const int Width = X2 - X1, Height = Y2 - Y1;
        const int Across = std::min(Thickness, Width), Down = std::min(Thickness, Height);
        if (Brush.Style == TBrushStyle::bsSolid) {
            HBRUSH Fill = CreateSolidBrush(gdi::ColorToRGB(Brush.Color));
            const RECT All{X1, Y1, X2, Y2};
            FillRect(DC, &All, Fill);
            DeleteObject(Fill);
        }
        HBRUSH Line = CreateSolidBrush(gdi::ColorToRGB(Pen.Color));
        const RECT Bars[] = {{X1, Y1, X2, Y1 + Down}, {X1, Y2 - Down, X2, Y2}, {X1, Y1, X1 + Across, Y2},
                             {X2 - Across, Y1, X2, Y2}};
        for (const RECT& Bar : Bars)
            FillRect(DC, &Bar, Line);
        DeleteObject(Line);
        return;
    }
    // GDI's Rectangle draws an inside outline from X1 to X2 - 1 and Y1 to Y2 - 1 and
    // fills within it: exactly the original's rectangle.
    gdi::TSelected PenIn(DC, CreatePen(PS_SOLID, 1, gdi::ColorToRGB(Pen.Color)), true);
    const bool Hollow = Brush.Style == TBrushStyle::bsClear;
    gdi::TSelected BrushIn(DC,
                      Hollow ? GetStockObject(NULL_BRUSH)
                             : static_cast<HGDIOBJ>(CreateSolidBrush(gdi::ColorToRGB(Brush.Color))),
                      !Hollow);
    ::Rectangle(DC, X1, Y1, X2, Y2);
}

void TCanvas::Polyline(std::span<const TPoint> Points)
{
    HDC DC = FImpl->DC;
    if (Points.empty())
        return;
    HBRUSH Line = CreateSolidBrush(gdi::ColorToRGB(Pen.Color));
    for (const TRect& Square : PolylineSquares(Points, Pen)) {
        const RECT Part{Square.Left, Square.Top, Square.Right, Square.Bottom};
        FillRect(DC, &Part, Line);
    }
    DeleteObject(Line);
}

void TCanvas::TextOut(int X, int Y, const std::string& Text)
{
    HDC DC = FImpl->DC;
    if (Text.empty())
        return;
    gdi::TSelected FontIn(DC, gdi::MakeFont(Font), true);
    SetTextAlign(DC, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    SetTextColor(DC, gdi::ColorToRGB(Font.Color));
    if (Brush.Style == TBrushStyle::bsClear) {
        SetBkMode(DC, TRANSPARENT);
    } else {
        SetBkMode(DC, OPAQUE);
        SetBkColor(DC, gdi::ColorToRGB(Brush.Color));
    }
    const std::wstring Wide = gdi::Utf8ToUtf16(Text);
    TextOutW(DC, X, Y, Wide.c_str(), static_cast<int>(Wide.size()));
}

int TCanvas::TextWidth(const std::string& Text)
{
    HDC DC = FImpl->DC;
    gdi::TSelected FontIn(DC, gdi::MakeFont(Font), true);
    const std::wstring Wide = gdi::Utf8ToUtf16(Text);
    SIZE Extent{};
    GetTextExtentPoint32W(DC, Wide.c_str(), static_cast<int>(Wide.size()), &Extent);
    return Extent.cx;
}

void TCanvas::CopyRect(const TRect& To, TCanvas& Source, const TRect& FromRect)
{
    HDC DC = FImpl->DC;
    HDC From = Source.Impl().DC;
    // The source's size: the bitmap selected into its device context.
    BITMAP Selected{};
    TRect Dest = To, SourceRect = FromRect;
    if (GetObjectW(GetCurrentObject(From, OBJ_BITMAP), sizeof Selected, &Selected) == 0)
        Selected.bmWidth = Selected.bmHeight = 0;
    if (!ClipCopy(Dest, SourceRect, Selected.bmWidth, Selected.bmHeight))
        return;
    if (Dest.Width() == SourceRect.Width() && Dest.Height() == SourceRect.Height()) {
        BitBlt(DC, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), From, SourceRect.Left,
               SourceRect.Top, SRCCOPY);
    } else {
        SetStretchBltMode(DC, COLORONCOLOR);
        StretchBlt(DC, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), From, SourceRect.Left,
                   SourceRect.Top, SourceRect.Width(), SourceRect.Height(), SRCCOPY);
    }
}

void TCanvas::Draw(int X, int Y, TBitmap& Graphic)
{
    if (Graphic.Width() <= 0 || Graphic.Height() <= 0)
        return;
    BitBlt(FImpl->DC, X, Y, Graphic.Width(), Graphic.Height(), Graphic.Store().DC, 0, 0, SRCCOPY);
}

// The part of the canvas under the picture is copied into a DIB of its own, the picture
// composed over it there and the result copied back: any device context, a bitmap's
// or a window's, takes it alike, and GDI clips the copy back to the surface.
void TCanvas::DrawImage(int X, int Y, int Width, int Height, const std::uint32_t* Pixels)
{
    HDC DC = FImpl->DC;
    if (!DC || Width <= 0 || Height <= 0 || Pixels == nullptr)
        return;
    HDC Memory = CreateCompatibleDC(DC);
    if (!Memory)
        gdi::OutOfResources();
    void* Bits = nullptr;
    HBITMAP Dib = nullptr;
    try {
        Dib = gdi::MakeDib(Memory, Width, Height, Bits);
    } catch (...) {
        DeleteDC(Memory);
        throw;
    }
    HGDIOBJ Original = SelectObject(Memory, Dib);
    BitBlt(Memory, 0, 0, Width, Height, DC, X, Y, SRCCOPY);
    GdiFlush();
    auto* Under = static_cast<std::uint32_t*>(Bits);  // 0x00RRGGBB, top-down
    const std::size_t Count = static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height);
    for (std::size_t k = 0; k < Count; ++k)
        Under[k] = BlendOver(Under[k] & 0xFFFFFFu, Pixels[k]);
    BitBlt(DC, X, Y, Width, Height, Memory, 0, 0, SRCCOPY);
    SelectObject(Memory, Original);
    DeleteObject(Dib);
    DeleteDC(Memory);
}

// ---------------------------------------------------------------------------------
// TBitmap
// ---------------------------------------------------------------------------------

TBitmap::TBitmap() : FPixels(std::make_unique<Pixels>())
{
    FPixels->DC = CreateCompatibleDC(nullptr);
    if (!FPixels->DC)
        gdi::OutOfResources();
    auto Impl = std::make_unique<TCanvasImpl>();
    Impl->DC = FPixels->DC;
    FCanvas = std::make_unique<TCanvas>(std::move(Impl));
}

TBitmap::~TBitmap()
{
    FCanvas.reset();
    if (FPixels->Dib) {
        SelectObject(FPixels->DC, FPixels->Original);
        DeleteObject(FPixels->Dib);
    }
    DeleteDC(FPixels->DC);
}

int TBitmap::Width() const
{
    return FPixels->Width;
}

int TBitmap::Height() const
{
    return FPixels->Height;
}

// Gives the bitmap a new size (a negative one is 0). What the old pixels and the new
// size share is kept, the rest is white; an empty bitmap holds no DIB at all.
void TBitmap::Resize(int Width, int Height)
{
    Pixels& Store = *FPixels;
    Width = std::max(0, Width);
    Height = std::max(0, Height);
    if (Width == Store.Width && Height == Store.Height)
        return;
    HBITMAP Dib = nullptr;
    void* Bits = nullptr;
    if (Width > 0 && Height > 0) {
        Dib = gdi::MakeDib(Store.DC, Width, Height, Bits);
        if (Store.Dib) {
            HDC Copy = CreateCompatibleDC(Store.DC);
            if (Copy) {
                HGDIOBJ Previous = SelectObject(Copy, Dib);
                BitBlt(Copy, 0, 0, Width < Store.Width ? Width : Store.Width,
                       Height < Store.Height ? Height : Store.Height, Store.DC, 0, 0, SRCCOPY);
                SelectObject(Copy, Previous);
                DeleteDC(Copy);
            }
        }
    }
    if (Store.Dib) {
        SelectObject(Store.DC, Store.Original);
        DeleteObject(Store.Dib);
        Store.Dib = nullptr;
    }
    if (Dib)
        Store.Original = SelectObject(Store.DC, Dib);
    Store.Dib = Dib;
    Store.Bits = Bits;
    Store.Width = Width;
    Store.Height = Height;
}

}  // namespace vcl
