// The phase picture sheet as committed in resources/phases.bmp: its file format byte by
// byte, the layout of the 28 pictures, what each picture shows (the lit side, the lit
// fraction, the terminator, the disk, the Moon's orientation), and that the generator
// makes exactly these bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

constexpr int Width = 602, Height = 315, Stride = 604;
constexpr int Square = 52;
constexpr int Pictures = 28;
constexpr double Radius = 23.0;  // the disk is 46 pixels across
constexpr double Pi = 3.14159265358979323846;

const std::string SheetPath = std::string(LUNACAL_RESOURCES) + "/phases.bmp";

std::uint32_t Read16(const std::string& Bytes, std::size_t At)
{
    return static_cast<std::uint8_t>(Bytes[At]) |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(Bytes[At + 1])) << 8;
}

std::uint32_t Read32(const std::string& Bytes, std::size_t At)
{
    return Read16(Bytes, At) | Read16(Bytes, At + 2) << 16;
}

const std::string& SheetBytes()
{
    static const std::string Bytes = ReadWholeFile(SheetPath);
    return Bytes;
}

// The colour index of the pixel (x, y), y from the top; rows are stored bottom-up.
int Index(int x, int y)
{
    return static_cast<std::uint8_t>(SheetBytes()[1078 + (Height - 1 - y) * Stride + x]);
}

int Left(int k) { return 18 + 86 * (k % 7); }
int Top(int k) { return 14 + 79 * (k / 7); }

// Picture k's pixel (x, y) in the square, and its centre in units of the disk's radius
// (u right, v up).
int At(int k, int x, int y) { return Index(Left(k) + x, Top(k) + y); }
double U(int x) { return (x + 0.5 - Square / 2.0) / Radius; }
double V(int y) { return (Square / 2.0 - (y + 0.5)) / Radius; }

// The Moon's elongation from the Sun at the middle of picture k's ages, radians.
double Elongation(int k) { return (k + 0.5) / Pictures * 2 * Pi; }

// A pixel counts as sunlit from this index up; earthshine stays below it.
constexpr int LitIndex = 40;

int LitCount(int k, int FromX = 0, int ToX = Square)
{
    int Count = 0;
    for (int y = 0; y < Square; ++y)
        for (int x = FromX; x < ToX; ++x)
            Count += At(k, x, y) >= LitIndex;
    return Count;
}

}  // namespace

TEST(PhaseSheetFile, HeaderIsAn8BitBottomUpBitmapOf602By315)
{
    const std::string& Bytes = SheetBytes();
    ASSERT_EQ(Bytes.size(), 191338u);
    EXPECT_EQ(Bytes.substr(0, 2), "BM");
    struct Field { const char* Name; std::size_t At, Size; std::uint32_t Expected; };
    const Field Fields[] = {
        {"file size", 2, 4, 191338},     {"reserved", 6, 4, 0},
        {"pixel offset", 10, 4, 1078},   {"info header size", 14, 4, 40},
        {"width", 18, 4, 602},           {"height (bottom-up)", 22, 4, 315},
        {"planes", 26, 2, 1},            {"bits per pixel", 28, 2, 8},
        {"compression BI_RGB", 30, 4, 0}, {"pixel bytes", 34, 4, 190260},
        {"x pixels per metre", 38, 4, 2835}, {"y pixels per metre", 42, 4, 2835},
        {"colours in the table", 46, 4, 256},
    };
    for (const Field& f : Fields)
        EXPECT_EQ(f.Size == 2 ? Read16(Bytes, f.At) : Read32(Bytes, f.At), f.Expected) << f.Name;
}

TEST(PhaseSheetFile, PaletteIs185GreyLevelsThenBlack)
{
    const std::string& Bytes = SheetBytes();
    ASSERT_EQ(Bytes.size(), 191338u);
    for (int i = 0; i < 256; ++i) {
        const std::size_t At = 54 + 4 * static_cast<std::size_t>(i);
        const int Grey = i < 185 ? static_cast<int>(std::lround(i * 255.0 / 184.0)) : 0;
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(static_cast<std::uint8_t>(Bytes[At + c]), Grey) << "entry " << i;
        EXPECT_EQ(Bytes[At + 3], 0) << "entry " << i;
    }
}

TEST(PhaseSheetFile, PixelsUseTheGreyLevelsAndRowPaddingIsZero)
{
    ASSERT_EQ(SheetBytes().size(), 191338u);
    int Largest = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x)
            Largest = std::max(Largest, Index(x, y));
        EXPECT_EQ(Index(Width, y), 0) << "row " << y;
        EXPECT_EQ(Index(Width + 1, y), 0) << "row " << y;
    }
    EXPECT_LE(Largest, 184);
    EXPECT_GE(Largest, 150) << "the brightest pixel of the sheet should be near white";
}

TEST(PhaseSheetLayout, BlackOutsideTheDisksAndBetweenTheSquares)
{
    ASSERT_EQ(SheetBytes().size(), 191338u);
    // Every pixel of the sheet that lies wholly outside all 28 disks is black: the
    // margins, the gaps between the squares and the corners of every square.
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            bool NearADisk = false;
            for (int k = 0; k < Pictures; ++k) {
                const double dx = x + 0.5 - (Left(k) + Square / 2.0);
                const double dy = y + 0.5 - (Top(k) + Square / 2.0);
                NearADisk = NearADisk || std::hypot(dx, dy) < Radius + 0.75;
            }
            if (!NearADisk) {
                ASSERT_EQ(Index(x, y), 0) << "at (" << x << ", " << y << ")";
            }
        }
    }
}

TEST(PhaseSheetLayout, EveryPictureIsADiskAbout46PixelsAcross)
{
    ASSERT_EQ(SheetBytes().size(), 191338u);
    // The earthshine makes the night side of the crescents faintly visible, so the disk
    // of the new moon and of the full moon alike has the full size.
    for (int k : {0, 1, 7, 14, 21, 27}) {
        int Visible = 0;
        for (int y = 0; y < Square; ++y)
            for (int x = 0; x < Square; ++x)
                Visible += At(k, x, y) > 0;
        const double Diameter = 2 * std::sqrt(Visible / Pi);
        EXPECT_GT(Diameter, 45.0) << "picture " << k;
        EXPECT_LT(Diameter, 48.0) << "picture " << k;
        int Row = 0;  // the visible run along the middle row
        for (int x = 0; x < Square; ++x)
            Row += At(k, x, Square / 2) > 0 || At(k, x, Square / 2 - 1) > 0;
        EXPECT_GE(Row, 45) << "picture " << k;
        EXPECT_LE(Row, 48) << "picture " << k;
    }
}

TEST(PhasePictures, NewMoonIsDarkButVisible)
{
    ASSERT_EQ(SheetBytes().size(), 191338u);
    auto MeanInDisk = [](int k) {
        double Sum = 0;
        int Count = 0;
        for (int y = 0; y < Square; ++y)
            for (int x = 0; x < Square; ++x)
                if (std::hypot(U(x), V(y)) < 0.9) {
                    Sum += At(k, x, y);
                    ++Count;
                }
        return Sum / Count;
    };
    const double New = MeanInDisk(0), Full = MeanInDisk(14);
    EXPECT_GT(New, 12.0) << "the new moon should show as a faint disk";
    EXPECT_LT(New, 0.35 * Full) << "the new moon should be dark";
    EXPECT_LT(LitCount(0), 60) << "at most a sliver of the new moon is sunlit";
}

TEST(PhasePictures, LitOnTheRightWhileWaxingAndOnTheLeftWhileWaning)
{
    ASSERT_EQ(SheetBytes().size(), 191338u);
    // Pictures 0, 13, 14 and 27 are left out: each lies half a picture's ages (6.4
    // degrees of elongation) from new or full moon, where the sunlit or the dark sliver
    // is a fraction of a pixel wide.
    for (int k = 1; k < Pictures - 1; ++k) {
        if (k == 13 || k == 14)
            continue;
        const int LeftLit = LitCount(k, 0, Square / 2), RightLit = LitCount(k, Square / 2, Square);
        if (k < 14)
            EXPECT_GT(RightLit, LeftLit + 20) << "waxing picture " << k;
        else
            EXPECT_GT(LeftLit, RightLit + 20) << "waning picture " << k;
    }
}

TEST(PhasePictures, LitFractionFollowsTheAge)
{
    ASSERT_EQ(SheetBytes().size(), 191338u);
    const double DiskArea = Pi * Radius * Radius;
    std::vector<int> Lit;
    for (int k = 0; k < Pictures; ++k) {
        Lit.push_back(LitCount(k));
        // The illuminated fraction of the disk, (1 - cos E) / 2 (Meeus, ch. 48).
        const double Expected = (1 - std::cos(Elongation(k))) / 2;
        EXPECT_NEAR(Lit[k] / DiskArea, Expected, 0.05) << "picture " << k;
    }
    // Strictly rising to the full moon and falling after it. Pictures 13 and 14 lie
    // symmetrically about the full moon (half a picture's ages before and after it), so
    // their lit fractions are equal and the comparison between them is left out.
    for (int k = 1; k <= 13; ++k)
        EXPECT_GT(Lit[k], Lit[k - 1]) << "picture " << k;
    for (int k = 15; k < Pictures; ++k)
        EXPECT_LT(Lit[k], Lit[k - 1]) << "picture " << k;
    EXPECT_GT(Lit[13], 0.97 * DiskArea);
    EXPECT_GT(Lit[14], 0.97 * DiskArea);
}

TEST(PhasePictures, TerminatorLiesWhereTheElongationPutsIt)
{
    ASSERT_EQ(SheetBytes().size(), 191338u);
    // Seen from the Earth, a point (u, v, w) of the disk (w toward the Earth) is sunlit
    // when u sin E > w cos E. Away from the terminator and the limb, the day side is
    // bright and the night side dark in every picture.
    for (int k = 1; k < Pictures - 1; ++k) {
        const double E = Elongation(k);
        double Day = 0, Night = 0;
        int DayCount = 0, NightCount = 0;
        for (int y = 0; y < Square; ++y) {
            for (int x = 0; x < Square; ++x) {
                const double u = U(x), v = V(y), r2 = u * u + v * v;
                if (r2 > 0.85 * 0.85)
                    continue;
                const double w = std::sqrt(1 - r2);
                const double s = u * std::sin(E) - w * std::cos(E);
                if (s > 0.2) {
                    Day += At(k, x, y);
                    ++DayCount;
                } else if (s < -0.2) {
                    Night += At(k, x, y);
                    ++NightCount;
                }
            }
        }
        if (DayCount > 20 && NightCount > 20) {
            EXPECT_GT(Day / DayCount, 3 * (Night / NightCount)) << "picture " << k;
        }
        if (DayCount > 20) {
            EXPECT_GT(Day / DayCount, 60.0) << "picture " << k;
        }
    }
}

TEST(PhasePictures, FullMoonShowsNorthUpAndTheEastLimbOnTheRight)
{
    ASSERT_EQ(SheetBytes().size(), 191338u);
    // Mean index of 3 x 3 pixels of the full moon at selenographic longitude Lon (east
    // positive) and latitude Lat, degrees, in the orthographic view.
    auto Brightness = [](double Lon, double Lat) {
        const double l = Lon * Pi / 180, b = Lat * Pi / 180;
        const int x = static_cast<int>(Square / 2.0 + Radius * std::cos(b) * std::sin(l));
        const int y = static_cast<int>(Square / 2.0 - Radius * std::sin(b));
        double Sum = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                Sum += At(14, x + dx, y + dy);
        return Sum / 9;
    };
    // A bright crater against the dark mare at its mirror image: a picture flipped left
    // to right or upside down fails one of them.
    struct Feature { const char* Name; double Lon, Lat; const char* Mirror; double MLon, MLat; };
    const Feature Features[] = {
        {"Copernicus", -20.1, 9.6, "Mare Tranquillitatis", 20.1, 9.6},
        {"Tycho", -11.4, -43.3, "Mare Imbrium", -11.4, 43.3},
    };
    for (const Feature& f : Features)
        EXPECT_GT(Brightness(f.Lon, f.Lat), 1.25 * Brightness(f.MLon, f.MLat))
            << f.Name << " against " << f.Mirror;
}

TEST(PhaseSheetGenerator, MakesTheCommittedSheet)
{
    const std::string Output = (std::filesystem::temp_directory_path() /
                                ("lunacal-phases-" + std::to_string(getpid()) + ".bmp"))
                                   .string();
    const ProgramResult Result = RunProgram(
        MAKE_PHASE_SHEET, {std::string(LUNACAL_RESOURCES) + "/moon_albedo_1024.jpg", Output});
    EXPECT_EQ(Result.ExitCode, 0) << Result.Err;
    const std::string Made = ReadWholeFile(Output);
    std::filesystem::remove(Output);
    EXPECT_EQ(Made.size(), SheetBytes().size());
    EXPECT_TRUE(Made == SheetBytes())
        << "resources/phases.bmp is stale: rebuild it with the target phase_sheet";
}

TEST(PhaseSheetGenerator, RefusesBadArgumentsAndLeavesNoFile)
{
    const std::string Output = (std::filesystem::temp_directory_path() /
                                ("lunacal-phases-bad-" + std::to_string(getpid()) + ".bmp"))
                                   .string();
    struct Case { std::vector<std::string> Args; int ExitCode; };
    const Case Cases[] = {
        {{}, 2},
        {{"only-one"}, 2},
        {{std::string(LUNACAL_RESOURCES) + "/no-such-map.jpg", Output}, 1},
        {{std::string(LUNACAL_RESOURCES) + "/moon_albedo_1024.txt", Output}, 1},
    };
    for (const Case& c : Cases) {
        const ProgramResult Result = RunProgram(MAKE_PHASE_SHEET, c.Args);
        EXPECT_EQ(Result.ExitCode, c.ExitCode) << Result.Err;
        EXPECT_NE(Result.Err, "");
        EXPECT_FALSE(std::filesystem::exists(Output));
    }
}
