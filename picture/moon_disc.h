// moon_disc: the Moon's disc as the eye sees it from a place at an instant, drawn from
// the albedo map (resources/moon_albedo_1024.jpg), toolkit-free: the same pixels for
// both windows' day view and lunacal-cli moon.
#pragma once

#include <cstdint>
#include <vector>

#include "astro/horizon.h"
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

// The appearance at Instant (TT) from Observer (the topocentric Moon).
TMoonAppearance AppearanceAt(TDateTime Instant, const horizon::TObserver& Observer);

// A square picture, Size x Size pixels, row by row from the top-left, each pixel
// 0xAARRGGBB (outside the disc transparent).
struct TImage {
    int Width = 0, Height = 0;
    std::vector<std::uint32_t> Pixels;
};

// The disc drawn at Size pixels (16..2048; rtl::EConvertError outside): the zenith at the
// top of the picture, the lit side toward BrightLimbFromZenith (90 deg is on the left, as
// the eye sees it), the face turned by the libration, the unlit part dark with a faint
// earthshine.
TImage Render(const TMoonAppearance& Appearance, int Size);

}  // namespace moon_disc
