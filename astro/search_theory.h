// search_theory: the Sun's and the Moon's apparent positions of the library's theory,
// evaluated in double precision for the searches that look for instants.
//
// moon::SunPosition, moon::MoonPosition and moon::MoonAge evaluate the theory in
// extended (80-bit) precision, term by term with the x87 sine: the month page's ages
// need those bits, and a search that steps the full theory a few times for every event
// pays 20 us for each Moon and 105 us for each Sun. An instant found to a hundredth
// of a second needs none of those bits. Here is the same theory, term for term where it
// counts, in double precision:
//
//  - the Moon: the same ELP-2000/82 series (Meeus ch. 47, all 60 + 60 periodic terms
//    and the additive ones, the same mean arguments and eccentricity factor). Each
//    term's argument is an integer combination d D + m M + m' M' + f F with |d| <= 4,
//    so its sine and cosine are products of the powers of e^(iD), e^(iM), e^(iM'),
//    e^(iF), formed once per instant (the recurrence of Chebyshev-type series, Meeus
//    ch. 3): four sine-cosine pairs instead of 180 sines. Nothing is dropped; the
//    values differ from the extended ones by rounding alone: below 1e-9 degree in
//    longitude and latitude and 1e-6 km in distance over 1900-2100, 3e-8 degree and
//    1e-5 km over the years 1-9999, where the mean arguments reach 10^7 degrees
//    (tests/test_search_theory.cpp);
//  - the nutation: the same 31 terms of the IAU 1980 series (Meeus Table 22.A) by the
//    same products, with the same IAU 1976 obliquity;
//  - the Sun: VSOP87D's Earth series truncated, in double. A term of the series of
//    power n of tau (Julian millennia from J2000.0) is kept when |A| max(|tau|, 0.1)^n
//    >= 5e-10 radian in longitude and latitude, 3e-9 AU in the radius: about 680 of
//    the 1080 terms in longitude near 2000. What is dropped shifts the Sun's longitude,
//    latitude, right ascension and declination by at most 0.0015" over 1900-2100 and
//    0.002" over the years 1-9999 (measured against the complete series on 20,000
//    instants of each span), its distance by 1e-7 AU. The Moon's elongation moves 0.51"
//    a second, so a phase, an eclipse's greatest eclipse or a contact moves by at most
//    0.004 s (3.5e-8 day in the age); the Sun's horizon events (the Sun moving 15" a
//    second) by 1e-4 s.
//    The FK5 correction, the aberration and the nutation are applied as
//    moon::SunPosition applies them.
//
// Why this and not Chebyshev segments fitted to the extended theory and cached: the
// searches are sparse (a phase every 7.4 days takes four ages), and fitting the Sun's
// monthly and fortnightly terms to these bounds needs the complete series at more
// than one node every two days, which costs more than the searches it would serve.
// Why no last step of the extended theory: one moon::MoonAge costs 96 us, a quarter of
// a phase's whole search before, and the roots here are already within 0.004 s of its
// own, below the 0.01 s the phases are solved to (tests/test_events.cpp checks each
// phase found against moon::MoonAge itself, to 1e-7 day of the age).
//
// The instants the searches find on these positions are those of the full theory's
// roots within these bounds: tests/test_search_instants.cpp holds a sample of every
// kind of event over 1900-2100 within half a second of the instants the full theory's
// searches found (the largest difference there is printed by the test). The Moon's age
// of the pages (moon::MoonAge) is not computed here and does not change.
//
// Every instant is a TDateTime taken as dynamical time (TT), as in moon.
#pragma once

#include "astro/moon.h"
#include "rtl/extended.h"
#include "rtl/sysutils.h"

namespace search_theory {

using rtl::Extended;
using rtl::TDateTime;

// moon::detail::MoonSeries's sums and arguments (the same fields, in the same units)
// from the double-precision series; SigmaB and SigmaR are left 0 when Latitude or
// Distance is false. Raises rtl::EInvalidOp for an instant not finite.
moon::detail::TMoonSeries MoonSeries(TDateTime Date, bool Latitude = true, bool Distance = true);

// moon::Nutation's nutation in longitude and true obliquity, degrees.
void Nutation(TDateTime Date, Extended& DeltaPsi, Extended& Epsilon);

// moon::MoonPosition and moon::SunPosition, every field written with the same meaning.
void MoonPosition(TDateTime Date, moon::TCelestialPosition& Position);
void SunPosition(TDateTime Date, moon::TCelestialPosition& Position);

// The Moon's geocentric distance alone, km (MoonPosition's Distance).
Extended MoonDistance(TDateTime Date);

// The apparent elongation in longitude of the Moon from the Sun as moon::MoonAge
// gives it (0..SynodicMonth days); the nutation, common to both, is not formed.
Extended MoonAge(TDateTime Date);

}  // namespace search_theory
