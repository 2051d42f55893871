/*
 * Converts 8-bit grey values to a linear albedo map and samples it bilinearly; per sample a caller
 * multiplies that albedo by Light, fed by Exposure and Earthshine, then maps the pixel mean
 * through ToDisplay.
 */
#include "picture/moon_shading.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace moon_shading {

namespace {

constexpr double ReferenceGrey = 180.0;
constexpr double AlbedoExponent = 3.0;
constexpr double LambertShare = 0.15;
constexpr double EarthshineAtNew = 0.02;

}  // namespace

TAlbedoMap AlbedoFromGrey(std::span<const std::uint8_t> Grey, int Width, int Height)
{
    TAlbedoMap Map;
    Map.Width = Width;
    Map.Height = Height;
    Map.Linear.resize(static_cast<std::size_t>(Width) * Height);
    std::array<double, 256> Table{};
    for (int v = 0; v < 256; ++v)
        Table[v] = std::pow(v / ReferenceGrey, AlbedoExponent);
    // Only the shorter of map and grey data is filled; the remaining map pixels stay 0.
    for (std::size_t i = 0; i < Map.Linear.size() && i < Grey.size(); ++i)
        Map.Linear[i] = Table[Grey[i]];
    return Map;
}

double AlbedoAt(const TAlbedoMap& Map, double Lon, double Lat)
{
    // The half-pixel offset puts pixel centres at whole numbers: Lon = -pi gives u = -0.5, so x0 =
    // -1 wraps to the last column and blends with the first.
    const double u = (Lon + Pi) / (2 * Pi) * Map.Width - 0.5;
    const double v = (Pi / 2 - Lat) / Pi * Map.Height - 0.5;
    const double uf = std::floor(u), vf = std::floor(v);
    const double fu = u - uf, fv = v - vf;
    auto Pixel = [&Map](int x, int y) {
        x = ((x % Map.Width) + Map.Width) % Map.Width;
        y = std::clamp(y, 0, Map.Height - 1);
        return Map.Linear[static_cast<std::size_t>(y) * Map.Width + x];
    };
    const int x0 = static_cast<int>(uf), y0 = static_cast<int>(vf);
    const double Top = Pixel(x0, y0) * (1 - fu) + Pixel(x0 + 1, y0) * fu;
    const double Bottom = Pixel(x0, y0 + 1) * (1 - fu) + Pixel(x0 + 1, y0 + 1) * fu;
    return Top * (1 - fv) + Bottom * fv;
}

double Exposure(double PhaseAngle)
{
    const double x = PhaseAngle / Pi;  // 0 at full, 1 at new
    // Full moon gives 1, half (x = 0.5) 0.95, new 1.2.
    return 1.0 - 0.4 * x + 0.6 * x * x;
}

double Earthshine(double Elongation)
{
    const double EarthPhase = (1.0 + std::cos(Elongation)) / 2.0;
    // E = pi (full moon) gives 0, E = 0 gives 0.02.
    return EarthshineAtNew * EarthPhase * EarthPhase * EarthPhase;
}

double Light(double Mu, double Mu0, double Gain, double EarthshineLight)
{
    double Result = EarthshineLight;
    if (Mu0 > 0.0) {
        // Lommel-Seeliger, 2 mu0 / (mu0 + mu), is 1 at the centre of the full moon; so
        // is Lambert's mu0 there.
        const double LommelSeeliger = 2.0 * Mu0 / (Mu0 + Mu);
        Result += Gain * ((1.0 - LambertShare) * LommelSeeliger + LambertShare * Mu0);
    }
    return Result;
}

double ToDisplay(double b)
{
    const double x = 0.6 * b;  // the highlands at about 0.87 of white
    const double Shoulder = 2.0 * x / (1.0 + x);
    // b = 1 gives x = 0.6, Shoulder 0.75, display about 0.88; Shoulder reaches 1 only from b =
    // 5/3, where min clips it.
    return std::pow(std::min(1.0, Shoulder), 1.0 / 2.2);
}

}  // namespace moon_shading
