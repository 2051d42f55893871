#include "picture/moon_disc.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "astro/tolm_math.h"
#include "picture/moon_shading.h"

namespace moon_disc {

namespace detail {
// The albedo map's grey values, compiled in from resources/moon_albedo_1024.pgm
// (tools/embed_albedo.cmake).
extern const int AlbedoWidth;
extern const int AlbedoHeight;
extern const std::uint8_t AlbedoGrey[];
}  // namespace detail

namespace {

using moon_shading::Pi;

const moon_shading::TAlbedoMap& AlbedoMap()
{
    static const moon_shading::TAlbedoMap Map = moon_shading::AlbedoFromGrey(
        std::span<const std::uint8_t>(detail::AlbedoGrey,
                                      static_cast<std::size_t>(detail::AlbedoWidth) * detail::AlbedoHeight),
        detail::AlbedoWidth, detail::AlbedoHeight);
    return Map;
}

double Radians(Extended Degrees) { return static_cast<double>(Degrees) * Pi / 180.0; }

}  // namespace

TMoonAppearance AppearanceOf(const moon_orientation::TMoonOrientation& Orientation)
{
    TMoonAppearance A{};
    A.PhaseAngle = Orientation.PhaseAngle;
    A.LitFraction = (1.0L + tolm_math::CosDeg(Orientation.PhaseAngle)) / 2.0L;
    A.BrightLimbFromZenith = tolm_math::Normalize360(Orientation.BrightLimbAngle - Orientation.ParallacticAngle);
    A.AxisFromZenith = tolm_math::Normalize360(Orientation.Libration.AxisAngle - Orientation.ParallacticAngle);
    A.LibrationLongitude = Orientation.Libration.Longitude;
    A.LibrationLatitude = Orientation.Libration.Latitude;
    return A;
}

TMoonAppearance AppearanceAt(TDateTime Instant, const horizon::TObserver& Observer)
{
    return AppearanceOf(moon_orientation::MoonOrientation(Instant, Observer));
}

TImage Render(const TMoonAppearance& Appearance, int Size)
{
    if (Size < MinimumSize || Size > MaximumSize)
        throw rtl::EConvertError("Fehler!");
    const moon_shading::TAlbedoMap& Map = AlbedoMap();
    TImage Image;
    Image.Width = Image.Height = Size;
    Image.Pixels.assign(static_cast<std::size_t>(Size) * Size, 0u);

    // The picture's frame: x to the right, y up (toward the zenith), z toward the
    // observer, in radii of the disc. A position angle theta from the top, through the
    // left (east when north is up, as on the sky), is the direction (-sin, cos).
    const double i = Radians(Appearance.PhaseAngle);
    const double Limb = Radians(Appearance.BrightLimbFromZenith);
    const double SunX = -std::sin(Limb) * std::sin(i), SunY = std::cos(Limb) * std::sin(i), SunZ = std::cos(i);
    // The elongation (Sun-Earth-Moon) is near 180 deg less the phase angle.
    const double Gain = moon_shading::Exposure(i);
    const double Earthshine = moon_shading::Earthshine(Pi - i);
    // The Moon's own frame: its north pole at AxisFromZenith from the top, and the
    // direction to the observer at the selenographic longitude l and latitude b (the
    // libration). A point (x', y', z) with y' along the pole's direction on the disc and
    // x' to the right of it has the selenographic unit vector
    //   x' (-sin l, cos l, 0) + y' (-sin b cos l, -sin b sin l, cos b)
    //   + z (cos b cos l, cos b sin l, sin b)
    // (X toward longitude 0, Y toward 90 deg east, Z to the north pole).
    const double a = Radians(Appearance.AxisFromZenith);
    const double Ca = std::cos(a), Sa = std::sin(a);
    const double l = Radians(Appearance.LibrationLongitude), b = Radians(Appearance.LibrationLatitude);
    const double Sl = std::sin(l), Cl = std::cos(l), Sb = std::sin(b), Cb = std::cos(b);

    const int n = Size < 128 ? 4 : 2;  // samples per pixel along each axis
    const double Radius = Size / 2.0;
    for (int py = 0; py < Size; ++py) {
        for (int px = 0; px < Size; ++px) {
            int Inside = 0;
            const double Sum = moon_shading::PixelSum(
                px, py, n, Radius, Radius,
                [&](double x, double y, double z) {
                    const double xp = x * Ca + y * Sa, yp = -x * Sa + y * Ca;
                    const double X = -xp * Sl - yp * Sb * Cl + z * Cb * Cl;
                    const double Y = xp * Cl - yp * Sb * Sl + z * Cb * Sl;
                    const double Z = yp * Cb + z * Sb;
                    const double Lat = std::asin(std::clamp(Z, -1.0, 1.0));
                    const double Lon = std::atan2(Y, X);
                    const double Mu0 = x * SunX + y * SunY + z * SunZ;
                    return moon_shading::AlbedoAt(Map, Lon, Lat) * moon_shading::Light(z, Mu0, Gain, Earthshine);
                },
                Inside);
            if (Inside == 0)
                continue;
            const double Display = moon_shading::ToDisplay(Sum / Inside);
            const auto Grey = static_cast<std::uint32_t>(std::lround(std::clamp(Display, 0.0, 1.0) * 255.0));
            const auto Alpha = static_cast<std::uint32_t>(std::lround(255.0 * Inside / (n * n)));
            Image.Pixels[static_cast<std::size_t>(py) * Size + px] = Alpha << 24 | Grey << 16 | Grey << 8 | Grey;
        }
    }
    return Image;
}

}  // namespace moon_disc
