#include "astro/timescale.h"

#include <algorithm>
#include <cmath>

#include "astro/delta_t_tables.h"

namespace timescale {

namespace {

constexpr Extended SecondsPerDay = 86400.0L;

// The long-term parabola of Delta T outside the spline, with its 14-century term
// (Stephenson, Morrison and Hohenkerk 2016, eq. 4.1 and addendum 2020): with
// u = (y - 1825) / 100, 31.4115 u^2 + 284.8435805251424 cos(0.4487989505128276 (u + 0.75))
// plus a constant that makes Delta T continuous at each end of the spline.
constexpr Extended ParabolaOrigin = 1825.0L;
constexpr Extended ParabolaQuadratic = 31.4115L;
constexpr Extended ParabolaCosineAmplitude = 284.8435805251424L;
constexpr Extended ParabolaCosineFrequency = 0.4487989505128276L;  // radians per century
constexpr Extended ParabolaCosinePhase = 0.75L;                    // centuries
constexpr Extended ParabolaConstantBefore = 1.007739546148514L;    // before the spline
constexpr Extended ParabolaConstantAfter = -150.3150351029286L;    // after the spline

Extended LongTermParabola(Extended DecimalYear, Extended Constant)
{
    const Extended u = (DecimalYear - ParabolaOrigin) / 100.0L;
    return ParabolaQuadratic * u * u +
           ParabolaCosineAmplitude * std::cos(ParabolaCosineFrequency * (u + ParabolaCosinePhase)) + Constant;
}

// The TDateTime of 1 January 00:00 of a proleptic Gregorian year (any year, 0 and
// negative ones in the astronomical count too).
TDateTime NewYear(std::int64_t Year)
{
    return static_cast<TDateTime>(rtl::DayNumber(Year, 1, 1) - rtl::detail::DateDelta);
}

}  // namespace

Extended DeltaTSeconds(Extended DecimalYear)
{
    const std::span<const TDeltaTSegment> Segments = DeltaTSegments;
    if (!std::isfinite(DecimalYear))
        throw rtl::EInvalidOp();
    if (DecimalYear < Segments.front().Begin)
        return LongTermParabola(DecimalYear, ParabolaConstantBefore);
    if (DecimalYear >= Segments.back().End)
        return LongTermParabola(DecimalYear, ParabolaConstantAfter);
    const auto Segment = std::upper_bound(Segments.begin(), Segments.end(), DecimalYear,
                                          [](Extended y, const TDeltaTSegment& s) { return y < s.End; });
    const Extended t = (DecimalYear - Segment->Begin) / static_cast<Extended>(Segment->End - Segment->Begin);
    return Segment->A[0] + t * (Segment->A[1] + t * (Segment->A[2] + t * Segment->A[3]));
}

Extended DecimalYear(TDateTime Instant)
{
    if (!std::isfinite(Instant))
        throw rtl::EInvalidOp();
    // 365.2425 days is the mean Gregorian year; the estimate is off by at most a year.
    std::int64_t Year = static_cast<std::int64_t>(std::floor(1900.0L + Instant / 365.2425L));
    while (NewYear(Year) > Instant)
        --Year;
    while (NewYear(Year + 1) <= Instant)
        ++Year;
    const TDateTime Begin = NewYear(Year);
    return static_cast<Extended>(Year) +
           (static_cast<Extended>(Instant) - Begin) / static_cast<Extended>(NewYear(Year + 1) - Begin);
}

TDateTime UniversalToDynamical(TDateTime Universal)
{
    return static_cast<TDateTime>(Universal + DeltaTSeconds(DecimalYear(Universal)) / SecondsPerDay);
}

TDateTime DynamicalToUniversal(TDateTime Dynamical)
{
    // Delta T changes by less than a minute a year, so each pass gains at least five
    // digits; three passes leave nothing a double can hold.
    TDateTime Universal = Dynamical;
    for (int Pass = 0; Pass < 3; ++Pass)
        Universal = static_cast<TDateTime>(Dynamical - DeltaTSeconds(DecimalYear(Universal)) / SecondsPerDay);
    return Universal;
}

TDateTime UniversalToCivil(TDateTime Universal, const TZoneOffsets& Zone)
{
    return Universal + Zone.OffsetSeconds(Universal) / 86400.0;
}

TDateTime CivilToUniversal(TDateTime Civil, const TZoneOffsets& Zone)
{
    // The offsets in force a day before and a day after: a civil time lies at most one
    // change of offset away from one of them.
    const std::int32_t Before = Zone.OffsetSeconds(Civil - 1.0);
    const std::int32_t After = Zone.OffsetSeconds(Civil + 1.0);
    const TDateTime WithBefore = Civil - Before / 86400.0;
    const TDateTime WithAfter = Civil - After / 86400.0;
    const bool BeforeHolds = Zone.OffsetSeconds(WithBefore) == Before;
    const bool AfterHolds = Zone.OffsetSeconds(WithAfter) == After;
    if (BeforeHolds && AfterHolds)
        return std::min(WithBefore, WithAfter);  // a repeated hour: its first instant
    if (AfterHolds)
        return WithAfter;
    return WithBefore;  // in force, or a skipped hour taken with the offset before it
}

TDaySpan CivilDaySpan(std::uint16_t Year, std::uint16_t Month, std::uint16_t Day, const TZoneOffsets& Zone)
{
    const TDateTime Midnight = rtl::EncodeDate(Year, Month, Day);
    return {UniversalToDynamical(CivilToUniversal(Midnight, Zone)),
            UniversalToDynamical(CivilToUniversal(Midnight + 1.0, Zone))};
}

TDayStep RoundWithinDay(Extended Days, std::int64_t StepsPerDay)
{
    if (!std::isfinite(Days) || StepsPerDay < 1)
        throw rtl::EInvalidOp();
    const Extended Floor = std::floor(Days);
    const auto Day = static_cast<std::int64_t>(Floor);
    // Days * StepsPerDay as one extended product, rounded once: for a minute (1440, 11
    // bits) the product of a double's 53 bits is exact in the 64 of the format.
    const std::int64_t Total = std::llround(Days * static_cast<Extended>(StepsPerDay));
    return {Day, std::clamp<std::int64_t>(Total - Day * StepsPerDay, 0, StepsPerDay - 1)};
}

}  // namespace timescale
