// moon_disc: the Moon's disc as the eye sees it from a place at an instant, drawn from
// the albedo map (resources/moon_albedo_1024.jpg, its grey values compiled in from
// moon_albedo_1024.pgm), toolkit-free: the same pixels for both windows' day view and
// lunacal-cli moon.
#pragma once

#include <cstdint>
#include <vector>

#include "astro/horizon.h"
#include "astro/moon_orientation.h"
#include "rtl/extended.h"
#include "rtl/sysutils.h"

namespace moon_disc {

using rtl::Extended;
using rtl::TDateTime;

// How the Moon looks from the place (Meeus, Astronomical Algorithms, ch. 48, 14, 53),
// angles in degrees.
struct TMoonAppearance {
    Extended PhaseAngle;            // i, 0..180 (0: full)
    Extended LitFraction;           // k, 0..1
    Extended BrightLimbFromZenith;  // chi - q: the bright limb's midpoint from the top of the picture, 0..360
    Extended AxisFromZenith;        // P - q: the Moon's north pole from the top of the picture, 0..360
    Extended LibrationLongitude;    // total libration l
    Extended LibrationLatitude;     // total libration b
};

// The appearance at Instant (TT) from Observer (the topocentric Moon): chi, q and the
// topocentric phase angle, the geocentric libration and P of
// moon_orientation::MoonOrientation; the lit fraction (1 + cos i) / 2 (Meeus 48.1).
// Raises rtl::EConvertError for a bad observer.
TMoonAppearance AppearanceAt(TDateTime Instant, const horizon::TObserver& Observer);
// The same from an orientation already found (day_sky::TSkyNow::Orientation).
TMoonAppearance AppearanceOf(const moon_orientation::TMoonOrientation& Orientation);

// The sizes Render draws, pixels.
inline constexpr int MinimumSize = 16;
inline constexpr int MaximumSize = 2048;

// A square picture, Size x Size pixels, row by row from the top-left, each pixel
// 0xAARRGGBB (outside the disc transparent).
struct TImage {
    int Width = 0, Height = 0;
    std::vector<std::uint32_t> Pixels;
};

// The disc drawn at Size pixels (16..2048; rtl::EConvertError outside): the zenith at the
// top of the picture, the lit side toward BrightLimbFromZenith (90 deg is on the left, as
// the eye sees it), the face turned by the libration, the unlit part dark with a faint
// earthshine. The surface is shaded as the month page's phase pictures are
// (picture/moon_shading: the same map, reflectance, exposure and tone curve), each pixel
// the mean of 4 x 4 samples below 128 pixels, of 2 x 2 from there; grey, its alpha the
// share of the pixel the disc covers.
TImage Render(const TMoonAppearance& Appearance, int Size);

}  // namespace moon_disc
