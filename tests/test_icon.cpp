// The program's icon as committed: resources/lunacal.ico (the Windows icon, one 64 x 64
// image with a 256-colour palette and an AND mask) and resources/lunacal.png (RGBA), both
// exactly what the generator makes.
#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <cstdint>
#include <filesystem>
#include <string>

#include "run_program.h"

namespace {

const std::string Resources = LUNACAL_RESOURCES;

std::uint32_t Read16(const std::string& Bytes, std::size_t At)
{
    return static_cast<std::uint8_t>(Bytes[At]) |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(Bytes[At + 1])) << 8;
}

std::uint32_t Read32(const std::string& Bytes, std::size_t At)
{
    return Read16(Bytes, At) | Read16(Bytes, At + 2) << 16;
}

// Offsets in the ICO file: ICONDIR (6), one entry (16), BITMAPINFOHEADER (40), palette
// (256 x 4), colour indices (64 x 64, bottom-up), AND mask (64 rows of 8 bytes, bottom-up).
constexpr std::size_t Dib = 22, Palette = Dib + 40, Colours = Palette + 1024,
                      Mask = Colours + 64 * 64, IcoSize = Mask + 64 * 8;

bool Transparent(const std::string& Ico, int x, int y)
{
    const auto Byte = static_cast<std::uint8_t>(Ico[Mask + (63 - y) * 8 + x / 8]);
    return (Byte & (0x80 >> (x % 8))) != 0;
}

// The palette colour of pixel (x, y), y from the top, as red, green, blue.
struct TRgb { int R, G, B; };
TRgb Colour(const std::string& Ico, int x, int y)
{
    const std::size_t Entry = Palette + 4 * static_cast<std::uint8_t>(Ico[Colours + (63 - y) * 64 + x]);
    return {static_cast<std::uint8_t>(Ico[Entry + 2]), static_cast<std::uint8_t>(Ico[Entry + 1]),
            static_cast<std::uint8_t>(Ico[Entry])};
}

bool Orange(int R, int G, int B) { return R >= 180 && G >= 60 && G <= 0.85 * R && B <= 0.6 * G; }

struct TPoint { int X, Y; };
const TPoint Corners[] = {{0, 0}, {63, 0}, {0, 63}, {63, 63}};
// Inside the star: its centre and a point in each of the upper arm and the lower left arm.
const TPoint Inside[] = {{32, 32}, {32, 12}, {20, 48}};

}  // namespace

TEST(IconFile, IcoHoldsOne64By64ImageWith256ColoursAndAMask)
{
    const std::string Ico = ReadWholeFile(Resources + "/lunacal.ico");
    ASSERT_EQ(Ico.size(), IcoSize);
    struct Field { const char* Name; std::size_t At, Size; std::uint32_t Expected; };
    const Field Fields[] = {
        {"reserved", 0, 2, 0},          {"type icon", 2, 2, 1},
        {"image count", 4, 2, 1},       {"width", 6, 1, 64},
        {"height", 7, 1, 64},           {"colour count (256)", 8, 1, 0},
        {"planes", 10, 2, 1},           {"bits per pixel", 12, 2, 8},
        {"image bytes", 14, 4, IcoSize - Dib}, {"image offset", 18, 4, Dib},
        {"DIB header size", Dib, 4, 40}, {"DIB width", Dib + 4, 4, 64},
        {"DIB height (colour + mask)", Dib + 8, 4, 128}, {"DIB planes", Dib + 12, 2, 1},
        {"DIB bits per pixel", Dib + 14, 2, 8}, {"DIB compression BI_RGB", Dib + 16, 4, 0},
    };
    for (const Field& f : Fields) {
        const std::uint32_t Value = f.Size == 1   ? static_cast<std::uint8_t>(Ico[f.At])
                                    : f.Size == 2 ? Read16(Ico, f.At)
                                                  : Read32(Ico, f.At);
        EXPECT_EQ(Value, f.Expected) << f.Name;
    }
}

TEST(IconFile, IcoCornersAreTransparentAndTheStarIsOrange)
{
    const std::string Ico = ReadWholeFile(Resources + "/lunacal.ico");
    ASSERT_EQ(Ico.size(), IcoSize);
    for (const TPoint& p : Corners) {
        EXPECT_TRUE(Transparent(Ico, p.X, p.Y)) << p.X << ", " << p.Y;
        const TRgb c = Colour(Ico, p.X, p.Y);  // black under the mask
        EXPECT_EQ(c.R + c.G + c.B, 0) << p.X << ", " << p.Y;
    }
    for (const TPoint& p : Inside) {
        EXPECT_FALSE(Transparent(Ico, p.X, p.Y)) << p.X << ", " << p.Y;
        const TRgb c = Colour(Ico, p.X, p.Y);
        EXPECT_TRUE(Orange(c.R, c.G, c.B)) << p.X << ", " << p.Y << ": " << c.R << " " << c.G << " " << c.B;
    }
    int Opaque = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            Opaque += !Transparent(Ico, x, y);
    // A five-pointed star of outer radius 30 and inner radius 13 covers about 1250 pixels.
    EXPECT_GT(Opaque, 900);
    EXPECT_LT(Opaque, 1600);
}

TEST(IconFile, PngIsTheSameStarWithSmoothEdges)
{
    const QImage Png(QString::fromStdString(Resources + "/lunacal.png"));
    ASSERT_FALSE(Png.isNull());
    EXPECT_EQ(Png.width(), 64);
    EXPECT_EQ(Png.height(), 64);
    EXPECT_TRUE(Png.hasAlphaChannel());
    const std::string Ico = ReadWholeFile(Resources + "/lunacal.ico");
    ASSERT_EQ(Ico.size(), IcoSize);
    int Partial = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const QRgb p = Png.pixel(x, y);
            Partial += qAlpha(p) > 0 && qAlpha(p) < 255;
            // The ICO's mask is the PNG's coverage cut at one half.
            EXPECT_EQ(Transparent(Ico, x, y), qAlpha(p) < 128) << x << ", " << y;
        }
    }
    EXPECT_GT(Partial, 50) << "the edges should be antialiased";
    for (const TPoint& p : Corners)
        EXPECT_EQ(qAlpha(Png.pixel(p.X, p.Y)), 0);
    for (const TPoint& p : Inside) {
        const QRgb c = Png.pixel(p.X, p.Y);
        EXPECT_EQ(qAlpha(c), 255);
        EXPECT_TRUE(Orange(qRed(c), qGreen(c), qBlue(c))) << p.X << ", " << p.Y;
    }
}

TEST(IconGenerator, MakesTheCommittedFiles)
{
    const std::filesystem::path Dir = std::filesystem::temp_directory_path() /
                                      ("lunacal-icon-" + std::to_string(getpid()));
    std::filesystem::create_directories(Dir);
    const ProgramResult Result =
        RunProgram(MAKE_ICON, {(Dir / "lunacal.png").string(), (Dir / "lunacal.ico").string()});
    EXPECT_EQ(Result.ExitCode, 0) << Result.Err;
    for (const char* Name : {"lunacal.png", "lunacal.ico"}) {
        const std::string Made = ReadWholeFile((Dir / Name).string());
        EXPECT_FALSE(Made.empty()) << Name;
        EXPECT_TRUE(Made == ReadWholeFile(Resources + "/" + Name))
            << "resources/" << Name << " is stale: rebuild it with the target icon";
    }
    std::filesystem::remove_all(Dir);
}
