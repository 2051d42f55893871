// phases: the Moon's phase picture of each day of a month, from its age at noon.
//
// The calendar's sheet holds 28 pictures in the order of the Moon's age: 0 the new
// moon, 7 the first quarter, 14 the full moon, 21 the last quarter. A day shows the
// picture of its age at 12:00 (dynamical time), with one smoothing rule at new moon.
#pragma once

#include <cstdint>
#include <vector>

#include "astro/moon.h"
#include "rtl/extended.h"
#include "rtl/sysutils.h"

namespace phases {

LUNACAL_VARIANT_BEGIN

using rtl::Extended;
using rtl::TDateTime;

// The number of pictures on the sheet.
inline constexpr int PictureCount = 28;

// K = 28 / 29.530589, pictures per day of age: the extended value nearest to it,
// 17490637726997840959 / 2^64 (biased exponent 3FFE, significand F2BB3A57E4C0843F).
// Written in hexadecimal so that it holds exactly these bits: 28.0L / 29.530589L
// rounds twice (the divisor, then the quotient), though it lands on the same value.
inline constexpr Extended K = 0xF.2BB3A57E4C0843Fp-4L;
static_assert(K == 0xF2BB3A57E4C0843Fp-64L && K >= 0.5L && K < 1.0L);

// The picture index of an age in days: Trunc(Age * K), the product in extended, then
// brought into 0..27 by adding 28 if below 0 and taking 28 off if above 27. Ages from
// MoonAge (0..29.530589) give 0..27; a whole synodic month gives 28, shown as 0.
// Defined for |Age| below about 9.7e18 days (the truncation fits in 64 bits).
int PhaseIndex(Extended Age);

// One day of a month page.
struct TDayPicture {
    std::uint16_t Day;  // of the month, 1..31
    TDateTime Noon;     // EncodeDate(Year, Month, Day) + 0.5, dynamical time
    Extended Age;       // moon::MoonAge(Noon), days
    int Picture;        // the picture shown, 0..27
};

// The pictures of the days of a Gregorian month (Year 1..9999, Month 1..12), in day
// order. Each day gets PhaseIndex(MoonAge(noon)); a day that computes 0 right after a
// day that showed 0 shows 1 instead, so that the new moon does not stand on two days.
// The rule looks back only within the month: day 1 keeps its index, 0 included. Any
// other repeat or gap is shown as computed. Raises rtl::EConvertError for a month that
// does not exist.
std::vector<TDayPicture> MonthPictures(std::uint16_t Year, std::uint16_t Month);

LUNACAL_VARIANT_END

}  // namespace phases
