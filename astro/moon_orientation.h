// moon_orientation: the Moon's disc as it is turned in the sky. The position angle of
// the bright limb, the parallactic angle at a place, the Moon's libration and the
// position angle of its axis.
//
// Position angles are measured on the sky at the Moon from the direction of the north
// celestial pole of date through east, degrees 0..360; the parallactic angle q is the
// position angle of the observer's zenith, so that an angle chi - q is measured from the
// zenith, the way the eye sees the disc. Everything rests on the positions that pick the
// page's pictures (moon::MoonPosition, moon::SunPosition, moon::Nutation) and on the
// topocentric Moon of astro/horizon.
// Reference: J. Meeus, Astronomical Algorithms, 2nd ed. (1998), ch. 14, 47, 48, 53.
#pragma once

#include "astro/horizon.h"
#include "astro/sun_horizon.h"
#include "rtl/extended.h"
#include "rtl/sysutils.h"

namespace moon_orientation {

using rtl::Extended;
using rtl::TDateTime;

// The position angle chi of the midpoint of the Moon's bright limb (Meeus 48.5) from
// the right ascensions and declinations of the Sun (Alpha0, Delta0) and the Moon
// (Alpha, Delta), degrees; 0..360.
Extended BrightLimbAngle(Extended Alpha0, Extended Delta0, Extended Alpha, Extended Delta);

// The parallactic angle q (Meeus 14.1) of a body at hour angle HourAngle (degrees,
// positive west) and declination Delta seen from geodetic latitude Latitude, degrees
// -180..180: written as atan2(sin H cos phi, sin phi cos delta - cos phi sin delta cos H),
// Meeus's tan q with cos phi multiplied through, so that it holds at the poles too
// (there the zenith is the celestial pole: q = 0 in the north, 180 in the south).
Extended ParallacticAngle(Extended HourAngle, Extended Delta, Extended Latitude);

// The Moon's libration and the position angle of its axis, geocentric (Meeus ch. 53),
// degrees: the total (optical plus physical) libration in longitude l and latitude b,
// the selenographic longitude (east positive) and latitude of the Earth's centre seen
// from the Moon, so that at l > 0 more of the eastern limb (Mare Crisium's) is seen and
// at b > 0 more of the north; and the position angle P of the Moon's axis of rotation
// (its north pole), 0..360. The optical and the physical parts apart too.
struct TLibration {
    Extended OpticalLongitude, OpticalLatitude;    // l', b'
    Extended PhysicalLongitude, PhysicalLatitude;  // l'', b''
    Extended Longitude, Latitude;                  // l = l' + l'', b = b' + b''
    Extended AxisAngle;                            // P, 0..360
};
TLibration Libration(TDateTime Instant);

// The Moon as seen from a place at an instant (TT): chi from the topocentric Moon and
// Sun, q for the topocentric Moon, the topocentric phase angle (Meeus 48.2-48.3 on the
// topocentric directions and distances) and the geocentric libration and axis. Raises
// rtl::EConvertError for a bad observer.
struct TMoonOrientation {
    Extended BrightLimbAngle;    // chi, 0..360
    Extended ParallacticAngle;   // q, -180..180
    Extended PhaseAngle;         // i, topocentric, 0..180 (0: full)
    TLibration Libration;
};
TMoonOrientation OrientationFrom(const horizon::TTopocentricMoon& Moon, const sun_horizon::TTopocentricSun& Sun,
                                 const horizon::TObserver& Observer, TDateTime Instant);
TMoonOrientation MoonOrientation(TDateTime Instant, const horizon::TObserver& Observer);

}  // namespace moon_orientation
