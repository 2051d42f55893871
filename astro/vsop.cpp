#include "astro/vsop.h"

#include <cmath>

#include "astro/tolm_math.h"

namespace vsop {

LUNACAL_VARIANT_BEGIN

namespace {

// Days in a Julian millennium.
constexpr Extended JulianMillennium = 365250.0L;

// The constants of the FK5 correction (Meeus 32.3), degrees: the rotation of the
// longitude, -1.397 deg per century and -0.00031 deg per century squared, and the two
// small corrections 0.09033" and 0.03916", each the extended quotient of its decimal
// numerator by 3600.
constexpr Extended LongitudeRate = -1.397L;
constexpr Extended LongitudeRate2 = 0.00031L;
constexpr Extended ShiftL = 0.09033L / 3600.0L;
constexpr Extended ShiftLB = 0.03916L / 3600.0L;

// The FK5 correction of a VSOP87 longitude and latitude L, B (radians) at Tau Julian
// millennia from J2000.0 (Meeus 32.3): the increments of L and of B, radians.
struct TFK5Shift {
    Extended dL, dB;
};
TFK5Shift FK5Shift(Extended L, Extended B, Extended Tau)
{
    using tolm_math::DegreesToRadians;
    const Extended T = Tau * 10.0L;
    const Extended Lp = L + T * DegreesToRadians(LongitudeRate - LongitudeRate2 * T);
    const Extended SinLp = rtl::Sin(Lp);
    const Extended CosLp = rtl::Cos(Lp);
    return {-DegreesToRadians(ShiftL) + ((SinLp + CosLp) * DegreesToRadians(ShiftLB)) * tolm_math::TanRad(B),
            (CosLp - SinLp) * DegreesToRadians(ShiftLB)};
}

// Term Index of the series of power Series of one coordinate's tables, or the zero term.
// The unsigned comparisons send negative values out of range too.
inline void TableTerm(const TVSOPSeries (&Tables)[VSOPPowers], std::int32_t Index, std::int32_t Series,
                      TVSOPTerm& Term)
{
    if (static_cast<std::uint32_t>(Series) < static_cast<std::uint32_t>(VSOPPowers)) {
        const TVSOPSeries& Table = Tables[Series];
        if (static_cast<std::uint32_t>(Index) < static_cast<std::uint32_t>(Table.Count)) {
            Term = Table.Terms[Index];
            return;
        }
    }
    Term = TVSOPTerm{0.0L, 0.0L, 0.0L};
}

}  // namespace

Extended TVSOP::MillenniaSinceJ2000() const
{
    // A NaN or an infinite instant would make every contribution NaN, the zero term's
    // too, and the series would never end.
    if (!std::isfinite(FDate))
        throw rtl::EInvalidOp();
    return ((static_cast<Extended>(FDate) - EpochJ2000) - 0.5L) / JulianMillennium;
}

Extended TVSOP::EvaluateSeries(TTermProvider Provider) const
{
    return SumSeries([this, Provider](std::int32_t Index, std::int32_t Series, TVSOPTerm& Term) {
        (this->*Provider)(Index, Series, Term);
    });
}

Extended TVSOP::CoordinateSeries(TCoordinate Coordinate) const
{
    switch (Coordinate) {
    case TCoordinate::Longitude:
        return EvaluateSeries(&TVSOP::LongitudeTerm);
    case TCoordinate::Latitude:
        return EvaluateSeries(&TVSOP::LatitudeTerm);
    case TCoordinate::Radius:
        break;
    }
    return EvaluateSeries(&TVSOP::RadiusTerm);
}

void TVSOP::DynamicToFK5(Extended& L, Extended& B) const
{
    const TFK5Shift Shift = FK5Shift(L, B, MillenniaSinceJ2000());
    L = L + Shift.dL;
    B = B + Shift.dB;
}

void TVSOP::LongitudeTerm(std::int32_t, std::int32_t, TVSOPTerm&) const
{
    throw rtl::EAbstractError();
}

void TVSOP::LatitudeTerm(std::int32_t, std::int32_t, TVSOPTerm&) const
{
    throw rtl::EAbstractError();
}

void TVSOP::RadiusTerm(std::int32_t, std::int32_t, TVSOPTerm&) const
{
    throw rtl::EAbstractError();
}

void TVSOPEarth::LongitudeTerm(std::int32_t Index, std::int32_t Series, TVSOPTerm& Term) const
{
    TableTerm(EarthLongitude, Index, Series, Term);
}

void TVSOPEarth::LatitudeTerm(std::int32_t Index, std::int32_t Series, TVSOPTerm& Term) const
{
    TableTerm(EarthLatitude, Index, Series, Term);
}

void TVSOPEarth::RadiusTerm(std::int32_t Index, std::int32_t Series, TVSOPTerm& Term) const
{
    TableTerm(EarthRadius, Index, Series, Term);
}

Extended TVSOPEarth::CoordinateSeries(TCoordinate Coordinate) const
{
    // Qualified calls of the final providers: bound statically, inlined into the loop.
    using TTerm = TVSOPTerm;
    switch (Coordinate) {
    case TCoordinate::Longitude:
        return SumSeries([this](std::int32_t Index, std::int32_t Series, TTerm& Term) {
            TVSOPEarth::LongitudeTerm(Index, Series, Term);
        });
    case TCoordinate::Latitude:
        return SumSeries([this](std::int32_t Index, std::int32_t Series, TTerm& Term) {
            TVSOPEarth::LatitudeTerm(Index, Series, Term);
        });
    case TCoordinate::Radius:
        break;
    }
    return SumSeries([this](std::int32_t Index, std::int32_t Series, TTerm& Term) {
        TVSOPEarth::RadiusTerm(Index, Series, Term);
    });
}

void VsopCoordinates(TVSOPClass BodyClass, TDateTime Date, Extended& Longitude, Extended& Latitude,
                     Extended& Radius)
{
    {
        // Owned for the block: freed on the way out, an error's way included.
        const std::unique_ptr<TVSOP> Body = BodyClass();
        Body->SetDate(Date);
        Radius = Body->Radius();
        Longitude = Body->Longitude();
        Latitude = Body->Latitude();
        Body->DynamicToFK5(Longitude, Latitude);
    }
    Longitude = tolm_math::Normalize360(tolm_math::RadiansToDegrees(Longitude));
    Latitude = tolm_math::RadiansToDegrees(Latitude);
}

void EarthCoordinates(TDateTime Date, Extended& Longitude, Extended& Latitude, Extended& Radius)
{
    VsopCoordinates(ClassOf<TVSOPEarth>(), Date, Longitude, Latitude, Radius);
}

namespace detail {

namespace {

// One coordinate of the Earth at Tau, the operations of TVSOP::SumSeries in its order:
// each series summed term by term, A cos(C tau + B), then Horner's scheme. The loop
// runs over the series' term count; the zero term that ends SumSeries adds +0 to a
// sum, which changes no bit of it. The terms come from the split tables: a double and
// a float load and one exact addition per value cost less than an 80-bit load.
Extended EarthSeries(const TVSOPSplitSeries (&Tables)[VSOPPowers], Extended Tau)
{
    Extended S[VSOPPowers];
    for (std::int32_t Series = 0; Series < VSOPPowers; ++Series) {
        const TVSOPSplitTerm* Row = Tables[Series].Terms;
        const std::int32_t Count = Tables[Series].Count;
        Extended Sum = 0.0L;
        for (std::int32_t n = 0; n < Count; ++n) {
            const Extended A = static_cast<Extended>(Row[n].A) + Row[n].a;
            const Extended B = static_cast<Extended>(Row[n].B) + Row[n].b;
            const Extended C = static_cast<Extended>(Row[n].C) + Row[n].c;
            Sum = Sum + A * rtl::Cos(C * Tau + B);
        }
        S[Series] = Sum;
    }
    return (((((S[5] * Tau + S[4]) * Tau + S[3]) * Tau + S[2]) * Tau + S[1]) * Tau + S[0]) * 1e-8L;
}

}  // namespace

void EarthLongitudeRadius(TDateTime Date, Extended& Longitude, Extended& Radius)
{
    // MillenniaSinceJ2000 of a TVSOP at Date.
    if (!std::isfinite(Date))
        throw rtl::EInvalidOp();
    const Extended Tau = ((static_cast<Extended>(Date) - EpochJ2000) - 0.5L) / JulianMillennium;
    Radius = EarthSeries(EarthRadiusSplit, Tau);
    Extended L = EarthSeries(EarthLongitudeSplit, Tau);
    const Extended B = EarthSeries(EarthLatitudeSplit, Tau);
    // TVSOP::DynamicToFK5, its longitude.
    L = L + FK5Shift(L, B, Tau).dL;
    Longitude = tolm_math::Normalize360(tolm_math::RadiansToDegrees(L));
}

}  // namespace detail

LUNACAL_VARIANT_END

}  // namespace vsop
