// make_phase_sheet: renders the 28 phase pictures of the Moon from an albedo map and
// writes them as one 8-bit grey Windows bitmap, the sheet the month page cuts its
// pictures from.
//
//   make_phase_sheet ALBEDO.jpg OUT.bmp
//
// Picture k (0..27) shows the Moon at the age (k + 0.5) * 29.530589 / 28 days, the
// middle of the ages the page maps to it. Each is a synthetic photograph of the near
// side: the albedo map projected orthographically (north up, east limb with Mare
// Crisium on the right, no libration), lit by the Sun from the direction the age
// gives, with a Lommel-Seeliger reflectance and a little Lambert, a faint earthshine
// on the night side, and the whole sampled 8 x 8 times per pixel.
//
// The output depends only on the input bytes: plain double arithmetic in a fixed
// order, no randomness, no time. The sheet is written byte by byte (BITMAPINFOHEADER,
// 256-entry grey colour table of which 185 levels are used, rows bottom-up).
//
// References: Hapke, Theory of Reflectance and Emittance Spectroscopy, 2nd ed. (2012),
// for the Lommel-Seeliger law; Meeus, Astronomical Algorithms, 2nd ed., ch. 48
// (phase angle from the elongation).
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

#include "picture/moon_shading.h"
#include "tools/little_endian.h"

namespace phase_sheet {

using moon_shading::AlbedoAt;
using moon_shading::Pi;
using moon_shading::TAlbedoMap;
using moon_shading::ToDisplay;

// The sheet's layout, in pixels.
constexpr int SheetWidth = 602;
constexpr int SheetHeight = 315;
constexpr int PictureCount = 28;
constexpr int PictureSize = 52;       // each picture is a 52 x 52 square
constexpr int FirstLeft = 18;         // left of column 0
constexpr int FirstTop = 14;          // top of row 0
constexpr int ColumnStep = 86;
constexpr int RowStep = 79;
constexpr double DiskRadius = 23.0;   // the disk is 46 pixels across
constexpr int Supersampling = 8;      // samples per pixel along each axis

// The grey palette: levels 0..184, level i is grey round(i * 255 / 184).
constexpr int GreyLevels = 185;

// Mean synodic month, days (Meeus, ch. 49).
constexpr double SynodicMonth = 29.530589;

struct TVector {
    double X, Y, Z;
};

// The picture's top-left corner on the sheet.
int PictureLeft(int k) { return FirstLeft + ColumnStep * (k % 7); }
int PictureTop(int k) { return FirstTop + RowStep * (k / 7); }

// Decodes the map into its grey values and their linear albedo (moon_shading).
TAlbedoMap LoadAlbedo(const std::string& Path, bool& Ok)
{
    QImage Image(QString::fromStdString(Path));
    Ok = !Image.isNull();
    if (!Ok)
        return {};
    Image = Image.convertToFormat(QImage::Format_Grayscale8);
    std::vector<std::uint8_t> Grey(static_cast<std::size_t>(Image.width()) * Image.height());
    for (int y = 0; y < Image.height(); ++y)
        std::copy_n(Image.constScanLine(y), Image.width(), Grey.begin() + static_cast<std::ptrdiff_t>(y) * Image.width());
    return moon_shading::AlbedoFromGrey(Grey, Image.width(), Image.height());
}

// Elongation of the Moon from the Sun at picture k, in radians: the middle of the
// picture's ages as a fraction of the synodic month.
double Elongation(int k)
{
    const double Age = (k + 0.5) * SynodicMonth / PictureCount;
    return Age / SynodicMonth * 2 * Pi;
}

// Renders picture k: 52 x 52 display values 0..1, row by row from the top.
std::vector<double> RenderPicture(const TAlbedoMap& Map, int k)
{
    const double E = Elongation(k);
    // Moon-centred frame seen from the Earth: x right (east limb), y up (north), z
    // toward the Earth. The Sun lies at elongation E: behind the Moon at new moon,
    // on the right at first quarter, toward the Earth at full moon.
    const TVector Sun{std::sin(E), 0.0, -std::cos(E)};
    // The phase angle (Sun-Moon-Earth), with the Moon's parallax neglected.
    const double PhaseAngle = std::acos(std::clamp(Sun.Z, -1.0, 1.0));
    const double Gain = moon_shading::Exposure(PhaseAngle);
    const double Earthshine = moon_shading::Earthshine(E);

    std::vector<double> Picture(PictureSize * PictureSize, 0.0);
    const double Centre = PictureSize / 2.0;
    const int n = Supersampling;
    for (int py = 0; py < PictureSize; ++py) {
        for (int px = 0; px < PictureSize; ++px) {
            int Inside = 0;
            const double Sum = moon_shading::PixelSum(
                px, py, n, Centre, DiskRadius,
                [&](double x, double y, double z) {
                    const TVector N{x, y, z};
                    const double Lat = std::asin(N.Y);
                    const double Lon = std::atan2(N.X, N.Z);
                    const double Albedo = AlbedoAt(Map, Lon, Lat);
                    const double Mu = N.Z;  // cosine of the emission angle
                    const double Mu0 = N.X * Sun.X + N.Y * Sun.Y + N.Z * Sun.Z;
                    return Albedo * moon_shading::Light(Mu, Mu0, Gain, Earthshine);
                },
                Inside);
            Picture[py * PictureSize + px] = ToDisplay(Sum / (n * n));
        }
    }
    return Picture;
}

// The grey level 0..184 of a display value 0..1.
std::uint8_t Level(double Value)
{
    const double Scaled = std::clamp(Value, 0.0, 1.0) * (GreyLevels - 1);
    return static_cast<std::uint8_t>(std::lround(Scaled));
}

// The sheet as a Windows bitmap file: BITMAPFILEHEADER, BITMAPINFOHEADER, 256 colour
// table entries (B, G, R, 0), pixel rows bottom-up padded to 4 bytes.
std::vector<std::uint8_t> EncodeBmp(const std::vector<std::uint8_t>& Levels)
{
    constexpr std::uint32_t HeaderSize = 14 + 40 + 256 * 4;
    constexpr std::uint32_t Stride = (SheetWidth + 3) / 4 * 4;
    constexpr std::uint32_t PixelBytes = Stride * SheetHeight;
    constexpr std::uint32_t PixelsPerMetre = 2835;  // 72 dpi
    std::vector<std::uint8_t> Out;
    Out.reserve(HeaderSize + PixelBytes);
    Out.push_back('B');
    Out.push_back('M');
    Put32(Out, HeaderSize + PixelBytes);  // file size
    Put32(Out, 0);                        // reserved
    Put32(Out, HeaderSize);               // offset of the pixels
    Put32(Out, 40);                       // BITMAPINFOHEADER
    Put32(Out, SheetWidth);
    Put32(Out, SheetHeight);              // positive: rows bottom-up
    Put16(Out, 1);                        // planes
    Put16(Out, 8);                        // bits per pixel
    Put32(Out, 0);                        // BI_RGB
    Put32(Out, PixelBytes);
    Put32(Out, PixelsPerMetre);
    Put32(Out, PixelsPerMetre);
    Put32(Out, 256);                      // colours in the table
    Put32(Out, GreyLevels);               // colours the picture uses
    for (int i = 0; i < 256; ++i) {
        const auto Grey = static_cast<std::uint8_t>(i < GreyLevels ? (i * 255 + 92) / 184 : 0);
        Out.insert(Out.end(), {Grey, Grey, Grey, 0});
    }
    for (int y = SheetHeight - 1; y >= 0; --y) {
        const auto Row = Levels.begin() + static_cast<std::ptrdiff_t>(y) * SheetWidth;
        Out.insert(Out.end(), Row, Row + SheetWidth);
        Out.insert(Out.end(), Stride - SheetWidth, 0);
    }
    return Out;
}

std::vector<std::uint8_t> RenderSheet(const TAlbedoMap& Map)
{
    std::vector<std::uint8_t> Levels(SheetWidth * SheetHeight, 0);
    for (int k = 0; k < PictureCount; ++k) {
        const std::vector<double> Picture = RenderPicture(Map, k);
        for (int y = 0; y < PictureSize; ++y)
            for (int x = 0; x < PictureSize; ++x)
                Levels[(PictureTop(k) + y) * SheetWidth + PictureLeft(k) + x] =
                    Level(Picture[y * PictureSize + x]);
    }
    return EncodeBmp(Levels);
}

}  // namespace phase_sheet

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "Usage: make_phase_sheet ALBEDO.jpg OUT.bmp\n");
        return 2;
    }
    QCoreApplication App(argc, argv);
    bool Ok = false;
    const phase_sheet::TAlbedoMap Map = phase_sheet::LoadAlbedo(argv[1], Ok);
    if (!Ok) {
        std::fprintf(stderr, "make_phase_sheet: cannot read the albedo map '%s'\n", argv[1]);
        return 1;
    }
    const std::vector<std::uint8_t> Bytes = phase_sheet::RenderSheet(Map);
    // Write beside the target and rename, so that a failed run never leaves a
    // half-written sheet in place of a good one.
    const std::string Target = argv[2];
    const std::string Temporary = Target + ".tmp";
    {
        std::ofstream Out(Temporary, std::ios::binary | std::ios::trunc);
        Out.write(reinterpret_cast<const char*>(Bytes.data()),
                  static_cast<std::streamsize>(Bytes.size()));
        if (!Out.flush()) {
            std::fprintf(stderr, "make_phase_sheet: cannot write '%s'\n", Temporary.c_str());
            std::remove(Temporary.c_str());
            return 1;
        }
    }
    if (std::rename(Temporary.c_str(), Target.c_str()) != 0) {
        std::fprintf(stderr, "make_phase_sheet: cannot rename '%s' to '%s'\n",
                     Temporary.c_str(), Target.c_str());
        std::remove(Temporary.c_str());
        return 1;
    }
    return 0;
}
