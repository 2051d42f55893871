// make_icon: draws Lunacal's icon, an orange five-pointed star shaded as a solid
// (ten flat facets rising to the centre, lit from the upper left), on a transparent
// ground:
//
//   make_icon OUT.png OUT.ico      the 64 x 64 icon, twice
//   make_icon --size N OUT.png     the icon drawn at N x N pixels (8 <= N <= 1024)
//   make_icon --svg OUT.svg        the same star as a scalable drawing
//
// - OUT.png: 32-bit RGBA with smooth edges (coverage of 8 x 8 samples per pixel), for
//   the Qt window and the desktop entry;
// - OUT.ico: a Windows icon with one 64 x 64 image, 8 bits per pixel with a 256-entry
//   palette and a 1-bit AND mask (a pixel is opaque when the star covers at least half
//   of it), for the Windows program;
// - OUT.svg: the ten facets as polygons on a 64 x 64 view box, for the icon theme's
//   scalable folder.
//
// The star is defined on the 64-pixel square; another size scales the whole solid (tips,
// notches and the centre's height alike), so every facet keeps its shade and each size
// is sampled afresh rather than resampled from another bitmap.
//
// Every facet's shade is one number t (0 dark .. 1 light) and every colour in the icon is
// a point of one orange ramp, so that the palette holds the icon's colours exactly.
#include <QtCore/QCoreApplication>
#include <QtGui/QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/little_endian.h"

namespace icon {

constexpr int ReferenceSize = 64;  // the square the star is defined on; also the ICO's size
constexpr int MinSize = 8, MaxSize = 1024;
constexpr int Supersampling = 8;
constexpr double Pi = 3.14159265358979323846;

// The star on the reference square, in pixels, y up from the centre of the square.
constexpr double OuterRadius = 30.5;  // centre to a tip
constexpr double InnerRadius = 13.0;  // centre to a notch between two tips
constexpr double CentreHeight = 9.0;  // height of the centre above the tips and notches

struct TPoint {
    double X, Y;
};

struct TRgb {
    double R, G, B;
};

// The orange ramp: dark burnt orange at 0, pure orange at 0.6, light amber at 1.
TRgb Ramp(double t)
{
    const TRgb Dark{150, 60, 0}, Orange{255, 140, 0}, Light{255, 218, 130};
    auto Mix = [](TRgb a, TRgb b, double f) {
        return TRgb{a.R + (b.R - a.R) * f, a.G + (b.G - a.G) * f, a.B + (b.B - a.B) * f};
    };
    return t < 0.6 ? Mix(Dark, Orange, t / 0.6) : Mix(Orange, Light, (t - 0.6) / 0.4);
}

std::uint8_t Byte(double v)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0)));
}

// Which side of the directed line a -> b the point p lies on (positive: left).
double Side(TPoint a, TPoint b, TPoint p)
{
    return (b.X - a.X) * (p.Y - a.Y) - (b.Y - a.Y) * (p.X - a.X);
}

struct TFacet {
    TPoint Tip, Notch;  // the third corner is the centre (0, 0)
    double Shade;
};

// The ten facets of the star scaled by Scale (1 on the reference square): for each tip,
// the two triangles centre-tip-notch on either side of it. The shade is Lambert's cosine
// of the facet's normal with a light from the upper left front, lifted so that no facet
// goes black; a uniform scale leaves the normals' directions, and so the shades, as they
// are.
std::vector<TFacet> Facets(double Scale)
{
    const double Outer = OuterRadius * Scale, Inner = InnerRadius * Scale,
                 Height = CentreHeight * Scale;
    const double Lx = -0.45, Ly = 0.6, Lz = 0.66;
    const double Norm = std::sqrt(Lx * Lx + Ly * Ly + Lz * Lz);
    std::vector<TFacet> Result;
    for (int i = 0; i < 5; ++i) {
        const double TipAngle = Pi / 2 + i * 2 * Pi / 5;
        const TPoint Tip{Outer * std::cos(TipAngle), Outer * std::sin(TipAngle)};
        for (int s = -1; s <= 1; s += 2) {
            const double NotchAngle = TipAngle + s * Pi / 5;
            const TPoint Notch{Inner * std::cos(NotchAngle), Inner * std::sin(NotchAngle)};
            // Normal of the plane through (0, 0, h), (Tip, 0) and (Notch, 0).
            const double ax = Tip.X, ay = Tip.Y, az = -Height;
            const double bx = Notch.X, by = Notch.Y, bz = -Height;
            double nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
            if (nz < 0) {
                nx = -nx;
                ny = -ny;
                nz = -nz;
            }
            const double n = std::sqrt(nx * nx + ny * ny + nz * nz);
            const double Cosine = std::max(0.0, (nx * Lx + ny * Ly + nz * Lz) / (n * Norm));
            Result.push_back({Tip, Notch, 0.15 + 0.85 * Cosine});
        }
    }
    return Result;
}

// The shade of the facet that holds p, or a negative value outside the star.
double ShadeAt(const std::vector<TFacet>& All, TPoint p)
{
    const TPoint Centre{0, 0};
    for (const TFacet& f : All) {
        const double s1 = Side(Centre, f.Tip, p), s2 = Side(f.Tip, f.Notch, p),
                     s3 = Side(f.Notch, Centre, p);
        if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0))
            return f.Shade;
    }
    return -1.0;
}

// The star reaches OuterRadius up but only OuterRadius cos 36 degrees down: it is
// lowered by half the difference to centre it in the square (on the reference square).
double Lowering()
{
    return OuterRadius * (1.0 - std::cos(Pi / 5)) / 2.0;
}

struct TIconPixels {
    int Size = 0;
    std::vector<double> Coverage;  // 0..1, row by row from the top
    std::vector<double> Shade;     // mean shade of the covered samples
};

// The icon at Size x Size pixels.
TIconPixels Draw(int Size)
{
    const double Scale = Size / double(ReferenceSize);
    const double Lower = Lowering() * Scale;
    const std::vector<TFacet> All = Facets(Scale);
    TIconPixels Pixels{Size, std::vector<double>(std::size_t(Size) * Size),
                       std::vector<double>(std::size_t(Size) * Size)};
    const int n = Supersampling;
    for (int py = 0; py < Size; ++py) {
        for (int px = 0; px < Size; ++px) {
            int Covered = 0;
            double ShadeSum = 0.0;
            for (int sy = 0; sy < n; ++sy) {
                for (int sx = 0; sx < n; ++sx) {
                    const TPoint p{px + (sx + 0.5) / n - Size / 2.0,
                                   Size / 2.0 + Lower - (py + (sy + 0.5) / n)};
                    const double s = ShadeAt(All, p);
                    if (s >= 0) {
                        ++Covered;
                        ShadeSum += s;
                    }
                }
            }
            Pixels.Coverage[py * Size + px] = Covered / double(n * n);
            Pixels.Shade[py * Size + px] = Covered ? ShadeSum / Covered : 0.0;
        }
    }
    return Pixels;
}

QImage ToPng(const TIconPixels& Pixels)
{
    const int Size = Pixels.Size;
    QImage Image(Size, Size, QImage::Format_ARGB32);
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            const double a = Pixels.Coverage[y * Size + x];
            const TRgb c = a > 0 ? Ramp(Pixels.Shade[y * Size + x]) : TRgb{0, 0, 0};
            Image.setPixel(x, y, qRgba(Byte(c.R), Byte(c.G), Byte(c.B), Byte(a * 255)));
        }
    }
    return Image;
}

// The ICO file: ICONDIR, one ICONDIRENTRY, then the image as a DIB without a file
// header: BITMAPINFOHEADER with twice the height (colour rows, then mask rows), the
// palette, the colour indices bottom-up, the AND mask bottom-up (1 = transparent).
// Palette entry 0 is black, the colour of the transparent pixels; entries 1..255 run
// along the ramp. Pixels must be of the reference size.
std::vector<std::uint8_t> ToIco(const TIconPixels& Pixels)
{
    constexpr int Size = ReferenceSize;
    constexpr std::uint32_t ColourBytes = Size * Size;         // 64 bytes a row
    constexpr std::uint32_t MaskStride = (Size / 8 + 3) / 4 * 4;
    constexpr std::uint32_t MaskBytes = MaskStride * Size;
    constexpr std::uint32_t ImageBytes = 40 + 256 * 4 + ColourBytes + MaskBytes;
    std::vector<std::uint8_t> Out;
    Put16(Out, 0);  // reserved
    Put16(Out, 1);  // type: icon
    Put16(Out, 1);  // one image
    Out.push_back(Size);
    Out.push_back(Size);
    Out.push_back(0);  // 256 colours
    Out.push_back(0);  // reserved
    Put16(Out, 1);     // planes
    Put16(Out, 8);     // bits per pixel
    Put32(Out, ImageBytes);
    Put32(Out, 6 + 16);  // offset of the image
    Put32(Out, 40);
    Put32(Out, Size);
    Put32(Out, 2 * Size);  // colour and mask together
    Put16(Out, 1);
    Put16(Out, 8);
    Put32(Out, 0);  // BI_RGB
    Put32(Out, ColourBytes + MaskBytes);
    Put32(Out, 0);
    Put32(Out, 0);
    Put32(Out, 256);
    Put32(Out, 0);
    Out.insert(Out.end(), {0, 0, 0, 0});
    for (int i = 1; i < 256; ++i) {
        const TRgb c = Ramp((i - 1) / 254.0);
        Out.insert(Out.end(), {Byte(c.B), Byte(c.G), Byte(c.R), 0});
    }
    auto Opaque = [&Pixels](int x, int y) { return Pixels.Coverage[y * Size + x] >= 0.5; };
    for (int y = Size - 1; y >= 0; --y) {
        for (int x = 0; x < Size; ++x) {
            const long Index = std::lround(Pixels.Shade[y * Size + x] * 254.0);
            Out.push_back(Opaque(x, y) ? static_cast<std::uint8_t>(1 + Index) : 0);
        }
    }
    for (int y = Size - 1; y >= 0; --y) {
        std::uint8_t Bits[MaskStride] = {};
        for (int x = 0; x < Size; ++x)
            if (!Opaque(x, y))
                Bits[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        Out.insert(Out.end(), Bits, Bits + MaskStride);
    }
    return Out;
}

bool WriteFile(const std::string& Path, const std::vector<std::uint8_t>& Bytes)
{
    std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
    Out.write(reinterpret_cast<const char*>(Bytes.data()),
              static_cast<std::streamsize>(Bytes.size()));
    return static_cast<bool>(Out.flush());
}

// The SVG drawing: the view box is the reference square, y down. The star's outline is
// filled first in the facets' mean colour and the facets are laid over it, so that the
// antialiased seams between two facets show orange rather than the ground.
std::string ToSvg()
{
    const std::vector<TFacet> All = Facets(1.0);
    const double Lower = Lowering();
    auto Coordinates = [Lower](TPoint p) {
        char Text[48];
        std::snprintf(Text, sizeof Text, "%.3f,%.3f", ReferenceSize / 2.0 + p.X,
                      ReferenceSize / 2.0 + Lower - p.Y);
        return std::string(Text);
    };
    auto Hex = [](double Shade) {
        const TRgb c = Ramp(Shade);
        char Text[8];
        std::snprintf(Text, sizeof Text, "#%02x%02x%02x", Byte(c.R), Byte(c.G), Byte(c.B));
        return std::string(Text);
    };
    // Facets 2k and 2k + 1 flank tip k; the notch of 2k + 1 leads to tip k + 1.
    std::string Outline;
    double ShadeSum = 0.0;
    for (std::size_t i = 0; i + 1 < All.size(); i += 2) {
        if (i)
            Outline += ' ';
        Outline += Coordinates(All[i].Tip) + ' ' + Coordinates(All[i + 1].Notch);
        ShadeSum += All[i].Shade + All[i + 1].Shade;
    }
    const std::string Side = std::to_string(ReferenceSize);
    std::string Svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Side +
                      "\" height=\"" + Side + "\" viewBox=\"0 0 " + Side + " " + Side + "\">\n"
                      "  <title>Lunacal</title>\n"
                      "  <polygon fill=\"" + Hex(ShadeSum / double(All.size())) +
                      "\" points=\"" + Outline + "\"/>\n";
    for (const TFacet& f : All)
        Svg += "  <polygon fill=\"" + Hex(f.Shade) + "\" points=\"" + Coordinates({0, 0}) + " " +
               Coordinates(f.Tip) + " " + Coordinates(f.Notch) + "\"/>\n";
    return Svg + "</svg>\n";
}

bool WriteText(const std::string& Path, const std::string& Text)
{
    return WriteFile(Path, std::vector<std::uint8_t>(Text.begin(), Text.end()));
}

}  // namespace icon

namespace {

int CannotWrite(const std::string& Path)
{
    std::fprintf(stderr, "make_icon: cannot write '%s'\n", Path.c_str());
    return 1;
}

// The size argument of --size: a whole number in MinSize..MaxSize, or 0.
int ParseSize(const std::string& Text)
{
    int Size = 0;
    for (const char c : Text) {
        if (c < '0' || c > '9' || Size > icon::MaxSize)
            return 0;
        Size = Size * 10 + (c - '0');
    }
    return Size >= icon::MinSize && Size <= icon::MaxSize ? Size : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication App(argc, argv);
    const std::vector<std::string> Args(argv + 1, argv + argc);
    if (Args.size() == 2 && Args[0] == "--svg")
        return icon::WriteText(Args[1], icon::ToSvg()) ? 0 : CannotWrite(Args[1]);
    if (Args.size() == 3 && Args[0] == "--size") {
        const int Size = ParseSize(Args[1]);
        if (Size == 0) {
            std::fprintf(stderr, "make_icon: the size '%s' is not a whole number from %d to %d\n",
                         Args[1].c_str(), icon::MinSize, icon::MaxSize);
            return 2;
        }
        const bool Saved =
            icon::ToPng(icon::Draw(Size)).save(QString::fromLocal8Bit(Args[2].c_str()), "PNG");
        return Saved ? 0 : CannotWrite(Args[2]);
    }
    if (Args.size() != 2 || Args[0].starts_with("--")) {
        std::fprintf(stderr, "Usage: make_icon OUT.png OUT.ico\n"
                             "       make_icon --size N OUT.png\n"
                             "       make_icon --svg OUT.svg\n");
        return 2;
    }
    const icon::TIconPixels Pixels = icon::Draw(icon::ReferenceSize);
    if (!icon::ToPng(Pixels).save(QString::fromLocal8Bit(Args[0].c_str()), "PNG"))
        return CannotWrite(Args[0]);
    if (!icon::WriteFile(Args[1], icon::ToIco(Pixels)))
        return CannotWrite(Args[1]);
    return 0;
}
