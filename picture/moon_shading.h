// moon_shading: the Moon's surface as a photograph shows it, from an albedo map. The map,
// its reading at a selenographic longitude and latitude, the reflectance, the exposure
// and the tone curve shared by the phase picture sheet (tools/make_phase_sheet) and the
// disc as seen from a place (picture/moon_disc), so that both show the same Moon.
//
// Plain double arithmetic in a fixed order, toolkit-free.
// References: Hapke, Theory of Reflectance and Emittance Spectroscopy, 2nd ed. (2012),
// for the Lommel-Seeliger law; Meeus, Astronomical Algorithms, 2nd ed., ch. 48.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace moon_shading {

constexpr double Pi = 3.14159265358979323846;

// An albedo map in the equirectangular projection: longitude -180..180 (east positive)
// across, latitude 90..-90 down, albedo linear in light, 1 for the highlands.
struct TAlbedoMap {
    int Width = 0, Height = 0;
    std::vector<double> Linear;
};

// The map from its 8-bit grey values, row by row from the top. The map is stored with a
// display gamma of about 2.2; an exponent of 3 instead deepens the maria a little, as
// the usual photographs of the Moon, printed with a steep tone curve, show them; grey 180
// (the highlands) becomes 1.
TAlbedoMap AlbedoFromGrey(std::span<const std::uint8_t> Grey, int Width, int Height);

// The albedo at selenographic longitude Lon (-pi..pi, east positive) and latitude Lat
// (-pi/2..pi/2), bilinear between the map's pixel centres; the map wraps in longitude
// and is clamped at the poles.
double AlbedoAt(const TAlbedoMap& Map, double Lon, double Lat);

// The exposure relative to the full moon at a phase angle (radians). The Moon's surface
// brightness falls steeply with the phase angle; a photographer exposes each phase on
// its own, which undoes most of that: a half moon at 0.95 of the full moon, a thin
// crescent at about 1.15, so that a sunlit sliver a pixel or two wide reads at all.
double Exposure(double PhaseAngle);

// The earthshine on the night side at an elongation E of the Moon from the Sun
// (radians), as a fraction of the full moon's brightness: 0.02 at new moon, falling with
// the cube of the Earth's phase seen from the Moon, (1 + cos E) / 2 (the Earth, too, is
// brighter per unit of lit area near its full phase), which leaves the night side of the
// half moon black, as a photograph exposed for the day side shows it.
double Earthshine(double Elongation);

// The light a surface element sends toward the observer, relative to the highlands at
// the centre of the full moon (before its albedo): the earthshine plus, where the Sun is
// above its horizon (Mu0 > 0), the exposure Gain times 85 % Lommel-Seeliger,
// 2 mu0 / (mu0 + mu), and 15 % Lambert, mu0 (the regolith scatters nearly like
// Lommel-Seeliger, which keeps the full moon flat to the limb; a little Lambert darkens
// the limb of the gibbous phases as photographs do). Mu and Mu0 are the cosines of the
// emission and the incidence angle.
double Light(double Mu, double Mu0, double Gain, double EarthshineLight);

// The sum over n x n samples of the pixel (px, py), rows from the top, of a picture whose
// disc of Radius pixels is centred at (Centre, Centre): Shade(x, y, z) at each sample
// inside the disc, its point on the sphere in radii (x right, y up, z toward the
// observer), the samples row by row; Inside counts them. The orthographic projection
// both the phase sheet and the disc draw with.
template <class TShade>
double PixelSum(int px, int py, int n, double Centre, double Radius, TShade&& Shade, int& Inside)
{
    double Sum = 0.0;
    Inside = 0;
    for (int sy = 0; sy < n; ++sy) {
        for (int sx = 0; sx < n; ++sx) {
            const double x = (px + (sx + 0.5) / n - Centre) / Radius;
            const double y = (Centre - (py + (sy + 0.5) / n)) / Radius;
            const double r2 = x * x + y * y;
            if (r2 >= 1.0)
                continue;
            ++Inside;
            Sum += Shade(x, y, std::sqrt(1.0 - r2));
        }
    }
    return Sum;
}

// The display value (0..1, gamma 2.2) of a linear brightness b (1 for the highlands at
// the centre of the full moon), with a soft shoulder so that the bright rayed craters
// keep some detail instead of clipping to flat white.
double ToDisplay(double b);

}  // namespace moon_shading
