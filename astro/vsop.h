// vsop: the planetary theory VSOP87, version D, and the Earth's heliocentric position.
//
// Heliocentric ecliptic longitude, latitude and radius vector, referred to the mean
// dynamical ecliptic and equinox of date, from the series of VSOP87D, corrected to the
// FK5 system. Time is a TDateTime taken as dynamical time (TT).
// Reference: P. Bretagnon, G. Francou, Astron. Astrophys. 202, 309 (1988); J. Meeus,
// Astronomical Algorithms, 2nd ed. (1998), ch. 32 (the series) and (32.3) (the FK5
// correction).
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

#include "astro/vsop_tables.h"
#include "rtl/extended.h"
#include "rtl/sysutils.h"

namespace vsop {

LUNACAL_VARIANT_BEGIN

using rtl::Extended;
using rtl::TDateTime;

// The TDateTime of 2000-01-01 00:00; J2000.0 is half a day later.
inline constexpr Extended EpochJ2000 = rtl::EncodeDate(2000, 1, 1);

// A body of VSOP87D: holds an instant and sums the series of one coordinate from the
// terms that a descendant supplies. The three term providers raise rtl::EAbstractError
// here, so that a plain TVSOP can be created but not read.
//
// Every read of Longitude, Latitude or Radius evaluates that coordinate's series anew;
// nothing is cached.
class TVSOP {
public:
    virtual ~TVSOP() = default;

    // The instant, a TDateTime taken as dynamical time; no reader.
    void SetDate(TDateTime Value) { FDate = Value; }

    // Heliocentric ecliptic longitude (radians, the raw sum of the series, not reduced
    // to one turn), latitude (radians) and radius vector (AU), dynamical frame of date.
    Extended Longitude() const { return CoordinateSeries(TCoordinate::Longitude); }
    Extended Latitude() const { return CoordinateSeries(TCoordinate::Latitude); }
    Extended Radius() const { return CoordinateSeries(TCoordinate::Radius); }

    // Corrects a longitude L and latitude B (radians, in place) of the instant from the
    // dynamical frame of VSOP87 to FK5 (Meeus 32.3):
    //   L' = L - 1.397 deg T - 0.00031 deg T^2,
    //   dL = -0.09033" + 0.03916" (cos L' + sin L') tan B,  dB = 0.03916" (cos L' - sin L'),
    // T in Julian centuries from J2000.0; tan B of the latitude as it comes in.
    void DynamicToFK5(Extended& L, Extended& B) const;

protected:
    // A term provider: fills Term with term Index (from 0) of the series of power Series
    // (0..5) of tau, or with the zero term {0, 0, 0} for an Index or Series out of range
    // (negative ones too) or a series the body lacks.
    using TTermProvider = void (TVSOP::*)(std::int32_t Index, std::int32_t Series, TVSOPTerm& Term) const;

    // tau = ((FDate - EpochJ2000) - 0.5) / 365250, Julian millennia from J2000.0, in
    // extended. Raises rtl::EInvalidOp for an instant that is not finite.
    Extended MillenniaSinceJ2000() const;

    // The value of one coordinate at the instant: each series s = 0..5 summed in table
    // order, term by term A cos(C tau + B), up to the first term that contributes exactly
    // zero (the zero term one past the last); then
    // (((((S5 tau + S4) tau + S3) tau + S2) tau + S1) tau + S0) * 1e-8.
    // Provider reaches the override of the instance's own class.
    Extended EvaluateSeries(TTermProvider Provider) const;

    enum class TCoordinate { Longitude, Latitude, Radius };

    // The series of one coordinate: EvaluateSeries of the matching provider. A body
    // whose providers are final overrides this to bind them statically (SumSeries with
    // its own providers), so that the compiler inlines them into the loop: a call
    // through a member pointer for every one of the 2443 terms is a fifth of the cost
    // of a position.
    virtual Extended CoordinateSeries(TCoordinate Coordinate) const;

    // The loop of EvaluateSeries over any callable Term(Index, Series, TVSOPTerm&).
    template <class TProvider>
    Extended SumSeries(TProvider&& Term) const;

    virtual void LongitudeTerm(std::int32_t Index, std::int32_t Series, TVSOPTerm& Term) const;
    virtual void LatitudeTerm(std::int32_t Index, std::int32_t Series, TVSOPTerm& Term) const;
    virtual void RadiusTerm(std::int32_t Index, std::int32_t Series, TVSOPTerm& Term) const;

    TDateTime FDate = 0;
};

// The Earth: the complete VSOP87D series of the Earth, 2425 terms (astro/vsop_tables.h).
// Its providers are final, so its series bind them statically.
class TVSOPEarth : public TVSOP {
protected:
    Extended CoordinateSeries(TCoordinate Coordinate) const final;
    void LongitudeTerm(std::int32_t Index, std::int32_t Series, TVSOPTerm& Term) const final;
    void LatitudeTerm(std::int32_t Index, std::int32_t Series, TVSOPTerm& Term) const final;
    void RadiusTerm(std::int32_t Index, std::int32_t Series, TVSOPTerm& Term) const final;
};

template <class TProvider>
Extended TVSOP::SumSeries(TProvider&& Term) const
{
    const Extended Tau = MillenniaSinceJ2000();
    Extended S[VSOPPowers];
    for (std::int32_t Series = 0; Series < VSOPPowers; ++Series) {
        Extended Sum = 0.0L;
        TVSOPTerm Row;
        Extended v;
        std::int32_t n = 0;
        do {  // up to the first term that contributes exactly zero: the zero term
            Term(n, Series, Row);
            v = Row.A * rtl::Cos(Row.C * Tau + Row.B);
            Sum = Sum + v;
            ++n;
        } while (v != 0.0L);
        S[Series] = Sum;
    }
    // Horner's scheme from the highest power down, then to radians or AU.
    return (((((S[5] * Tau + S[4]) * Tau + S[3]) * Tau + S[2]) * Tau + S[1]) * Tau + S[0]) * 1e-8L;
}

// The class reference of the family: creates an instance of one body's class.
using TVSOPClass = std::unique_ptr<TVSOP> (*)();

// The TVSOPClass of T, a TVSOP or one of its descendants.
template <class T>
constexpr TVSOPClass ClassOf()
{
    static_assert(std::is_base_of_v<TVSOP, T>, "ClassOf needs a class of the TVSOP family");
    return []() -> std::unique_ptr<TVSOP> { return std::make_unique<T>(); };
}

// The heliocentric position of the body of BodyClass at Date (dynamical time), corrected
// to FK5: Longitude in degrees within 0..360, Latitude in degrees, Radius in AU. The
// series are read in the order radius, longitude, latitude, straight into the outputs.
// The instance is freed whatever happens; an error passes on to the caller after that,
// and the outputs then hold what had been written, still in radians.
void VsopCoordinates(TVSOPClass BodyClass, TDateTime Date, Extended& Longitude, Extended& Latitude,
                     Extended& Radius);

// The Earth's heliocentric position at Date: VsopCoordinates of TVSOPEarth.
// Checked at 1992-10-13 00:00 TD, the instant of Meeus's examples 25.a and 25.b:
// L = 19.907272 deg, B = -0.7205", R = 0.99760852 AU.
void EarthCoordinates(TDateTime Date, Extended& Longitude, Extended& Latitude, Extended& Radius);

namespace detail {

// The Earth's heliocentric longitude (degrees, 0..360) and radius vector (AU) at Date,
// bit for bit those of EarthCoordinates, by the operations that feed them and no other:
// the radius, longitude and latitude series (the latitude enters the longitude's FK5
// correction through tan B), each series summed over its term count, and the FK5
// correction of the longitude. The corrected latitude is not formed. For moon::MoonAge.
// Raises rtl::EInvalidOp for an instant that is not finite.
void EarthLongitudeRadius(TDateTime Date, Extended& Longitude, Extended& Radius);

}  // namespace detail

LUNACAL_VARIANT_END

}  // namespace vsop
