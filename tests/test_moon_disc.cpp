// The Moon's disc as drawn (picture/moon_disc): for a table of appearances, the lit side
// points to the bright limb's angle from the zenith and the lit area is the lit fraction;
// outside the disc is transparent; the sizes outside 16..2048 are refused. And the Moon of
// one evening seen from Moscow and from Sydney: a waxing crescent lit on the lower right
// in the north and on the lower left in the south, as the eye sees it there.
#include <gtest/gtest.h>

#include <cmath>

#include "astro/timescale.h"
#include "picture/moon_disc.h"
#include "rtl/sysutils.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

struct TLitSide {
    double Fraction;  // of the disc's pixels
    double Angle;     // of the lit pixels' centroid from the top, counter-clockwise, 0..360
};

// The lit part of Image: the pixels brighter than in Dark, the same disc at new moon
// (the earthshine alone, at its brightest, over the same albedo): so the maria, dark as
// they are, count where the Sun shines on them.
TLitSide Measure(const moon_disc::TImage& Image, const moon_disc::TImage& Dark)
{
    long Disc = 0, Lit = 0;
    double SumX = 0, SumY = 0;
    const double Centre = Image.Width / 2.0;
    for (int y = 0; y < Image.Height; ++y)
        for (int x = 0; x < Image.Width; ++x) {
            const std::size_t k = static_cast<std::size_t>(y) * Image.Width + x;
            if ((Image.Pixels[k] >> 24) < 128)
                continue;
            ++Disc;
            if ((Image.Pixels[k] & 0xFF) > (Dark.Pixels[k] & 0xFF)) {
                ++Lit;
                SumX += x + 0.5 - Centre;
                SumY += Centre - (y + 0.5);
            }
        }
    const double Angle = std::atan2(-SumX, SumY) * 180 / Pi;
    return {static_cast<double>(Lit) / static_cast<double>(Disc), std::fmod(Angle + 360, 360)};
}

double AngleDifference(double a, double b)
{
    return std::fabs(std::remainder(a - b, 360.0));
}

TEST(MoonDisc, TheLitSidePointsToTheBrightLimbAndCoversTheLitFraction)
{
    struct TCase {
        double PhaseAngle, BrightLimb, Axis, Longitude, Latitude;
    };
    const TCase Cases[] = {
        {150, 90, 0, 0, 0},       // a thin crescent lit on the left
        {120, 230, 20, 5, -6},    // a crescent toward the lower right, the face turned
        {90, 0, 340, -7, 6.5},    // a half moon lit at the top
        {60, 300, 200, 3, 3},     // a gibbous moon toward the upper right, upside down
        {35, 160, 90, -4, -2},    // nearly full, lit toward the lower left
    };
    for (const TCase& c : Cases) {
        SCOPED_TRACE(testing::Message() << "i " << c.PhaseAngle << ", chi - q " << c.BrightLimb);
        moon_disc::TMoonAppearance Appearance{};
        Appearance.PhaseAngle = c.PhaseAngle;
        Appearance.LitFraction = (1 + std::cos(c.PhaseAngle * Pi / 180)) / 2;
        Appearance.BrightLimbFromZenith = c.BrightLimb;
        Appearance.AxisFromZenith = c.Axis;
        Appearance.LibrationLongitude = c.Longitude;
        Appearance.LibrationLatitude = c.Latitude;
        const moon_disc::TImage Image = moon_disc::Render(Appearance, 256);
        ASSERT_EQ(Image.Width, 256);
        ASSERT_EQ(Image.Pixels.size(), 256u * 256u);
        moon_disc::TMoonAppearance New = Appearance;
        New.PhaseAngle = 180;
        const TLitSide Side = Measure(Image, moon_disc::Render(New, 256));
        EXPECT_LE(AngleDifference(Side.Angle, c.BrightLimb), 3.0) << "the lit side at " << Side.Angle;
        EXPECT_NEAR(Side.Fraction, static_cast<double>(Appearance.LitFraction), 0.03);
        EXPECT_EQ(Image.Pixels[0] >> 24, 0u) << "outside the disc: transparent";
        EXPECT_EQ(Image.Pixels[128 * 256 + 128] >> 24, 255u);
    }
    EXPECT_THROW(moon_disc::Render({}, 15), rtl::EConvertError);
    EXPECT_THROW(moon_disc::Render({}, 2049), rtl::EConvertError);
    EXPECT_EQ(moon_disc::Render({}, 16).Width, 16);
}

// The evening of 12 December 2026, three days after the new moon: at 17:00 at Moscow
// (14:00 UT) and at 21:00 at Sydney (10:00 UT) the crescent stands low in the west, its
// bright limb toward the set Sun: below and to the right of the disc's centre at Moscow
// (chi - q between 180 and 270), below and to the left at Sydney (between 90 and 180),
// "upside down".
TEST(MoonDisc, TheEveningCrescentFromMoscowAndFromSydney)
{
    const auto At = [](int Hour) { return timescale::UniversalToDynamical(rtl::EncodeDate(2026, 12, 12) + Hour / 24.0); };
    const moon_disc::TMoonAppearance Moscow = moon_disc::AppearanceAt(At(14), {55.7558L, 37.6173L, 150});
    const moon_disc::TMoonAppearance Sydney = moon_disc::AppearanceAt(At(10), {-33.8688L, 151.2093L, 0});
    for (const auto* Each : {&Moscow, &Sydney}) {
        EXPECT_GT(Each->PhaseAngle, 90) << "a crescent";
        EXPECT_LT(Each->LitFraction, 0.5);
    }
    EXPECT_GT(Moscow.BrightLimbFromZenith, 180);
    EXPECT_LT(Moscow.BrightLimbFromZenith, 270);
    EXPECT_GT(Sydney.BrightLimbFromZenith, 90);
    EXPECT_LT(Sydney.BrightLimbFromZenith, 180);
}

}  // namespace
