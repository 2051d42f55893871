// make_icon: draws Lunacal's icon, an orange five-pointed star shaded as a solid
// (ten flat facets rising to the centre, lit from the upper left), on a transparent
// ground, 64 x 64 pixels, and writes it twice:
//
//   make_icon OUT.png OUT.ico
//
// - OUT.png: 32-bit RGBA with smooth edges (coverage of 8 x 8 samples per pixel), for
//   the Qt window and the desktop entry;
// - OUT.ico: a Windows icon with one 64 x 64 image, 8 bits per pixel with a 256-entry
//   palette and a 1-bit AND mask (a pixel is opaque when the star covers at least half
//   of it), for the Windows program.
//
// Every facet's shade is one number t (0 dark .. 1 light) and every colour in the icon is
// a point of one orange ramp, so that the palette holds the icon's colours exactly.
#include <QtCore/QCoreApplication>
#include <QtGui/QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/little_endian.h"

namespace icon {

constexpr int Size = 64;
constexpr int Supersampling = 8;
constexpr double Pi = 3.14159265358979323846;

// The star, in pixels, y up from the centre of the square.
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

// The ten facets: for each tip, the two triangles centre-tip-notch on either side of
// it. The shade is Lambert's cosine of the facet's normal with a light from the upper
// left front, lifted so that no facet goes black.
std::vector<TFacet> Facets()
{
    const double Lx = -0.45, Ly = 0.6, Lz = 0.66;
    const double Norm = std::sqrt(Lx * Lx + Ly * Ly + Lz * Lz);
    std::vector<TFacet> Result;
    for (int i = 0; i < 5; ++i) {
        const double TipAngle = Pi / 2 + i * 2 * Pi / 5;
        const TPoint Tip{OuterRadius * std::cos(TipAngle), OuterRadius * std::sin(TipAngle)};
        for (int s = -1; s <= 1; s += 2) {
            const double NotchAngle = TipAngle + s * Pi / 5;
            const TPoint Notch{InnerRadius * std::cos(NotchAngle),
                               InnerRadius * std::sin(NotchAngle)};
            // Normal of the plane through (0, 0, h), (Tip, 0) and (Notch, 0).
            const double ax = Tip.X, ay = Tip.Y, az = -CentreHeight;
            const double bx = Notch.X, by = Notch.Y, bz = -CentreHeight;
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

struct TIconPixels {
    std::array<double, Size * Size> Coverage{};  // 0..1
    std::array<double, Size * Size> Shade{};     // mean shade of the covered samples
};

TIconPixels Draw()
{
    // The star reaches OuterRadius up but only OuterRadius cos 36 degrees down: lower
    // it by half the difference to centre it in the square.
    const double Lowering = OuterRadius * (1.0 - std::cos(Pi / 5)) / 2.0;
    const std::vector<TFacet> All = Facets();
    TIconPixels Pixels;
    const int n = Supersampling;
    for (int py = 0; py < Size; ++py) {
        for (int px = 0; px < Size; ++px) {
            int Covered = 0;
            double ShadeSum = 0.0;
            for (int sy = 0; sy < n; ++sy) {
                for (int sx = 0; sx < n; ++sx) {
                    const TPoint p{px + (sx + 0.5) / n - Size / 2.0,
                                   Size / 2.0 + Lowering - (py + (sy + 0.5) / n)};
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
// along the ramp.
std::vector<std::uint8_t> ToIco(const TIconPixels& Pixels)
{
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

}  // namespace icon

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "Usage: make_icon OUT.png OUT.ico\n");
        return 2;
    }
    QCoreApplication App(argc, argv);
    const icon::TIconPixels Pixels = icon::Draw();
    if (!icon::ToPng(Pixels).save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "make_icon: cannot write '%s'\n", argv[1]);
        return 1;
    }
    if (!icon::WriteFile(argv[2], icon::ToIco(Pixels))) {
        std::fprintf(stderr, "make_icon: cannot write '%s'\n", argv[2]);
        return 1;
    }
    return 0;
}
