#include "astro/zodiac.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "astro/constellation_tables.h"
#include "astro/events.h"
#include "astro/moon.h"
#include "astro/search_theory.h"
#include "astro/tolm_math.h"

namespace zodiac {

namespace {

using tolm_math::ArcSinDeg;
using tolm_math::ArcTan2Deg;
using tolm_math::CosDeg;
using tolm_math::Normalize360;
using tolm_math::SinDeg;

// B1875.0, the equinox of the boundaries: JDE 2405889.258550475 (Roman 1987), and
// J2000.0 (JD 2451545.0), as Julian days.
constexpr Extended B1875JulianDay = 2405889.258550475L;
constexpr Extended J2000JulianDay = 2451545.0L;
constexpr Extended DaysPerCentury = 36525.0L;

// The grid: nodes every NodeStep days of TT from TDateTime 0.
constexpr Extended NodeStep = 0.5L;

// The coordinates interpolated between the nodes.
enum TAxis : int { Longitude, RightAscension, Declination, AxisCount };

// The Moon at an instant: its apparent longitude of date (degrees, 0..360), and its
// mean right ascension (hours, 0..24) and declination (degrees) of B1875.0.
struct TNode {
    Extended Value[AxisCount];
    Extended DeltaPsi;  // the nutation in longitude in Value[Longitude], degrees
};

// WithLongitude: the apparent longitude, with the nutation in longitude DeltaPsi
// (degrees) where one is given, moon::Nutation's otherwise; WithEquatorial: the mean
// right ascension and declination of B1875.0 (no nutation in them). A field not asked
// for is left 0.
TNode MoonNode(TDateTime Instant, bool WithLongitude, bool WithEquatorial, const Extended* GivenDeltaPsi = nullptr)
{
    const moon::detail::TMoonSeries S = search_theory::MoonSeries(Instant, WithEquatorial, false);
    // The longitude of the mean equinox of date, as moon::MoonPosition forms it.
    const Extended MeanLongitude = S.SigmaL / 1000000 + S.Lp;
    TNode Node{};
    if (WithLongitude) {
        Extended DeltaPsi, Epsilon;
        if (GivenDeltaPsi != nullptr)
            DeltaPsi = *GivenDeltaPsi;
        else
            search_theory::Nutation(Instant, DeltaPsi, Epsilon);
        // With moon::Nutation's, moon::MoonPosition's apparent longitude, bit for bit
        // (moon::ToEquatorial).
        Node.Value[Longitude] = Normalize360(MeanLongitude + DeltaPsi);
        Node.DeltaPsi = DeltaPsi;
    }
    if (WithEquatorial) {
        const Extended Beta = S.SigmaB / 1000000;
        // The IAU 1976 mean obliquity of date (Meeus 22.2), arcseconds.
        const Extended T = S.T;
        const Extended Eps0 = (84381.448L + T * (-46.815L + T * (-0.00059L + T * 0.001813L))) / 3600;
        const Extended Lambda = Normalize360(MeanLongitude);
        const Extended SinLambda = SinDeg(Lambda), SinEps = SinDeg(Eps0), CosEps = CosDeg(Eps0);
        const TEquatorial OfDate{
            Normalize360(ArcTan2Deg(SinLambda * CosEps - tolm_math::TanDeg(Beta) * SinEps, CosDeg(Lambda))),
            ArcSinDeg(SinDeg(Beta) * CosEps + CosDeg(Beta) * SinEps * SinLambda)};
        const TEquatorial B1875 = PrecessToB1875(OfDate, Instant);
        Node.Value[RightAscension] = B1875.RightAscension / 15;
        Node.Value[Declination] = B1875.Declination;
    }
    return Node;
}

// The cubic through the values at u = -1, 0, 1, 2 (the nodes i-1 .. i+2 of interval
// i, u its fraction), in powers of u.
struct TCubic {
    Extended C0, C1, C2, C3;
    Extended At(Extended u) const { return C0 + u * (C1 + u * (C2 + u * C3)); }
    Extended Slope(Extended u) const { return C1 + u * (2 * C2 + u * 3 * C3); }
};

TCubic CubicThrough(Extended ym1, Extended y0, Extended y1, Extended y2)
{
    return {y0, -ym1 / 3 - y0 / 2 + y1 - y2 / 6, (ym1 + y1) / 2 - y0, (y2 - ym1) / 6 + (y0 - y1) / 2};
}

// The u in [a, b] where the cubic, monotonic there, takes v (between its end values):
// Newton's method kept inside a shrinking bracket.
Extended SolveCubic(const TCubic& c, Extended a, Extended b, Extended v)
{
    Extended fa = c.At(a) - v;
    Extended u = (a + b) / 2;
    for (int Iteration = 0; Iteration < 100 && b - a > 1e-15L; ++Iteration) {
        const Extended f = c.At(u) - v;
        if (f == 0)
            return u;
        if ((f < 0) == (fa < 0)) {
            a = u;
            fa = f;
        } else {
            b = u;
        }
        const Extended d = c.Slope(u);
        Extended Next = d != 0 ? u - f / d : a;
        if (!(Next > a && Next < b))
            Next = (a + b) / 2;
        if (std::fabs(Next - u) < 1e-16L)
            return Next;
        u = Next;
    }
    return u;
}

// A crossing of a boundary value on the interval's cubic.
struct TCrossing {
    Extended U;
    TAxis Axis;
    Extended Value;
};

// The cubic's pieces over 0..1: 0, its extremes inside the interval (the roots of
// 3 C3 u^2 + 2 C2 u + C1) in order, and 1.
struct TPieces {
    std::array<Extended, 4> Ends{0, 1, 1, 1};
    std::size_t Count = 1;
};

TPieces PiecesOf(const TCubic& c)
{
    TPieces Made;
    std::array<Extended, 4>& Ends = Made.Ends;
    std::size_t& Count = Made.Count;
    const Extended qa = 3 * c.C3, qb = 2 * c.C2, qc = c.C1;
    if (qa != 0) {
        const Extended Discriminant = qb * qb - 4 * qa * qc;
        if (Discriminant > 0) {
            const Extended q = -(qb + std::copysign(std::sqrt(Discriminant), qb)) / 2;
            Extended r1 = q / qa, r2 = q != 0 ? qc / q : r1;
            if (r1 > r2)
                std::swap(r1, r2);
            for (const Extended r : {r1, r2})
                if (r > 0 && r < 1)
                    Ends[Count++] = r;
        }
    } else if (qb != 0) {
        const Extended r = -qc / qb;
        if (r > 0 && r < 1)
            Ends[Count++] = r;
    }
    Ends[Count++] = 1;
    return Made;
}

// The least and greatest value of the cubic over 0..1 (at the ends of its pieces).
struct TRange {
    Extended Low, High;
};

TRange RangeOf(const TCubic& c, const TPieces& Pieces)
{
    TRange Range{c.At(0), c.At(0)};
    for (std::size_t p = 1; p < Pieces.Count; ++p) {
        const Extended y = c.At(Pieces.Ends[p]);
        Range.Low = std::min(Range.Low, y);
        Range.High = std::max(Range.High, y);
    }
    return Range;
}

// The crossings in 0 < u <= 1 of the cubic of Axis with the values Lines + k Period
// (Lines sorted; Period 0: the values alone), piece by piece between the cubic's
// extremes. A value is reached at the end of a piece, not at its start, so that a
// value met where two pieces join counts once.
void AddCrossings(const TCubic& c, const TPieces& Pieces, TAxis Axis, const std::vector<Extended>& Lines,
                  Extended Period, std::vector<TCrossing>& Crossings)
{
    const std::array<Extended, 4>& Ends = Pieces.Ends;
    const std::size_t Count = Pieces.Count;
    for (std::size_t p = 0; p + 1 < Count; ++p) {
        const Extended a = Ends[p], b = Ends[p + 1];
        const Extended ya = c.At(a), yb = c.At(b);
        if (ya == yb)
            continue;
        const Extended Low = std::min(ya, yb), High = std::max(ya, yb);
        const bool Rising = yb > ya;
        const auto Take = [&](Extended v) {
            // Rising: ya < v <= yb; falling: yb <= v < ya.
            if (Rising ? (v > ya && v <= yb) : (v >= yb && v < ya))
                Crossings.push_back({v == yb ? b : SolveCubic(c, a, b, v), Axis, v});
        };
        const auto k0 = Period > 0 ? static_cast<long long>(std::floor(Low / Period)) : 0LL;
        const auto k1 = Period > 0 ? static_cast<long long>(std::floor(High / Period)) : 0LL;
        for (long long k = k0; k <= k1; ++k) {
            const Extended Shift = k * Period;
            auto Line = std::lower_bound(Lines.begin(), Lines.end(), Low - Shift);
            for (; Line != Lines.end() && *Line + Shift <= High; ++Line)
                Take(*Line + Shift);
        }
    }
}

// The sign boundaries, every 30 degrees of longitude.
const std::vector<Extended>& SignLines()
{
    static const std::vector<Extended> Lines{0.0L};
    return Lines;
}

// The difference of an angle from a value, reduced to -Turn/2..Turn/2.
Extended Reduced(Extended d, Extended Turn)
{
    if (std::fabs(d) <= Turn / 2)  // the usual case, exactly what fmod would leave
        return d;
    d = std::fmod(d, Turn);
    if (d > Turn / 2)
        d -= Turn;
    else if (d < -Turn / 2)
        d += Turn;
    return d;
}

TConstellation ConstellationOfHours(Extended Hours, Extended Declination)
{
    if (Hours >= 24)
        Hours -= 24;
    for (const TConstellationBound& Row : ConstellationBounds)
        if (Declination >= Row.DecLower && Hours >= Row.RaLower && Hours < Row.RaUpper)
            return Row.Constellation;
    // The last row holds the whole south polar cap.
    return ConstellationBounds.back().Constellation;
}

// The table's rows by hour of right ascension (B1875.0): list h holds, in the table's
// order, every row whose span RaLower..RaUpper meets h..h+1 hours, the rows that reach
// 24 h also in list 0 and those from 0 h also in list 23.
const std::array<std::vector<std::uint16_t>, 24>& RowsByHour()
{
    static const std::array<std::vector<std::uint16_t>, 24> Lists = [] {
        std::array<std::vector<std::uint16_t>, 24> Made;
        for (std::size_t i = 0; i < ConstellationBounds.size(); ++i) {
            const TConstellationBound& Row = ConstellationBounds[i];
            for (int h = 0; h < 24; ++h)
                if ((Row.RaLower <= h + 1 && Row.RaUpper >= h) || (h == 0 && Row.RaUpper >= 24) ||
                    (h == 23 && Row.RaLower <= 0))
                    Made[static_cast<std::size_t>(h)].push_back(static_cast<std::uint16_t>(i));
        }
        return Made;
    }();
    return Lists;
}

// The rows of the table that can answer a look-up inside a box of the sky, and the
// boundary values they bring: the rows the box meets, in the table's order, up to the
// first that holds the whole box (no row after it is ever reached there). Inside the
// box the first of these that holds a point is the first of the whole table, so the
// look-up is ConstellationOfHours's, and a line of no row of these parts no two
// constellations there: its crossings need not be solved.
class TBoxRows {
public:
    // The box: right ascension Hours (hours, continuous across the turn, any number
    // of turns) and Declination (degrees), each widened by a margin for the rounding
    // of the cubics that are looked up inside it.
    void Select(const TRange& Hours, const TRange& Declination)
    {
        FRows.clear();
        FRightAscensions.clear();
        FDeclinations.clear();
        const Extended Turns = std::floor(Hours.Low / 24) * 24;
        const Extended Lo = Hours.Low - Turns - Margin, Hi = Hours.High - Turns + Margin;
        const Extended DecLo = Declination.Low - Margin, DecHi = Declination.High + Margin;
        if (!(Hi - Lo < 12)) {
            // No such box on the Moon's path; the whole table stands.
            for (std::size_t i = 0; i < ConstellationBounds.size(); ++i)
                FRows.push_back(static_cast<std::uint16_t>(i));
        } else {
            const auto& Lists = RowsByHour();
            for (auto h = static_cast<long long>(std::floor(Lo)); h <= static_cast<long long>(std::floor(Hi)); ++h) {
                const auto& List = Lists[static_cast<std::size_t>(((h % 24) + 24) % 24)];
                FRows.insert(FRows.end(), List.begin(), List.end());
            }
            std::sort(FRows.begin(), FRows.end());
            FRows.erase(std::unique(FRows.begin(), FRows.end()), FRows.end());
            std::size_t Kept = 0;
            for (const std::uint16_t i : FRows) {
                const TConstellationBound& Row = ConstellationBounds[i];
                if (Row.DecLower > DecHi)
                    continue;
                bool Meets = false;
                for (int m = -1; m <= 1; ++m)
                    Meets = Meets || (Row.RaLower + 24 * m <= Hi && Row.RaUpper + 24 * m >= Lo);
                if (!Meets)
                    continue;
                FRows[Kept++] = i;
                const bool HoldsHours = (Row.RaLower <= 0 && Row.RaUpper >= 24) ||
                                        (Lo >= 0 && Hi < 24 && Row.RaLower <= Lo && Hi < Row.RaUpper);
                if (HoldsHours && Row.DecLower <= DecLo)
                    break;
            }
            FRows.resize(Kept);
        }
        for (const std::uint16_t i : FRows) {
            const TConstellationBound& Row = ConstellationBounds[i];
            for (const Extended Ra : {Row.RaLower, Row.RaUpper})
                FRightAscensions.push_back(Ra >= 24 ? Ra - 24 : Ra);
            FDeclinations.push_back(Row.DecLower);
        }
        for (std::vector<Extended>* List : {&FRightAscensions, &FDeclinations}) {
            std::sort(List->begin(), List->end());
            List->erase(std::unique(List->begin(), List->end()), List->end());
        }
    }

    // The right ascensions (hours, 0 <= RA < 24) and declinations of the rows, sorted,
    // each once.
    const std::vector<Extended>& RightAscensions() const { return FRightAscensions; }
    const std::vector<Extended>& Declinations() const { return FDeclinations; }

    // ConstellationOfHours for a point of the box (Hours 0..24).
    TConstellation At(Extended Hours, Extended Declination) const
    {
        if (Hours >= 24)
            Hours -= 24;
        for (const std::uint16_t i : FRows) {
            const TConstellationBound& Row = ConstellationBounds[i];
            if (Declination >= Row.DecLower && Hours >= Row.RaLower && Hours < Row.RaUpper)
                return Row.Constellation;
        }
        return ConstellationBounds.back().Constellation;
    }

private:
    // Far more than the rounding of a cubic's value (1e-15 of it), far less than the
    // Moon's motion between two of the table's lines.
    static constexpr Extended Margin = 1e-6L;

    std::vector<std::uint16_t> FRows;
    std::vector<Extended> FRightAscensions, FDeclinations;
};

// The polynomial of degree 7 through the values y at u = -3 .. 4 (the nodes i-3 ..
// i+4 of interval i), at u: Lagrange's form. For the Moon's longitude on the grid its
// error is below 4e-8 deg inside the interval (against the cubic's 1e-4 deg).
Extended SepticAt(const std::array<Extended, 8>& y, Extended u)
{
    // The denominators, the product over m != j of (j - m).
    constexpr Extended Denominators[8] = {-5040, 720, -240, 144, -144, 240, -720, 5040};
    Extended Sum = 0;
    for (int j = 0; j < 8; ++j) {
        Extended Term = y[static_cast<std::size_t>(j)] / Denominators[j];
        for (int m = 0; m < 8; ++m)
            if (m != j)
                Term *= u - (m - 3);
        Sum += Term;
    }
    return Sum;
}

// The walk over the grid's intervals: for each, the crossings of its cubics in order,
// the state (sign or constellation) in the middle of each stretch between them, and an
// entry wherever the state differs from the one before, the stretch before being the
// last of the interval before.
class TWalker {
public:
    TWalker(TDateTime From, TDateTime To, bool Signs, bool Constellations)
        : FFrom(From), FTo(To), FSigns(Signs), FConstellations(Constellations)
    {
    }

    void Run(TZodiacEvents& Found)
    {
        if (!FSigns && !FConstellations)
            return;
        // The interval before the first that can hold an entry of the span gives the
        // state entered from; one more on either side takes the entries a refinement
        // may move across a node. Interval i has the nodes i-3 .. i+4.
        const auto First = static_cast<long long>(std::floor(FFrom / NodeStep)) - 2;
        const auto Last = static_cast<long long>(std::floor(FTo / NodeStep)) + 1;
        TNodes Nodes;
        for (int j = 0; j < NodeCount; ++j)
            Nodes[static_cast<std::size_t>(j)] = Node(First - 3 + j);
        for (long long i = First; i <= Last; ++i) {
            if (i > First) {
                std::rotate(Nodes.begin(), Nodes.begin() + 1, Nodes.end());
                Nodes[NodeCount - 1] = Node(i + 4);
            }
            Interval(i, Nodes, i == First, Found);
        }
    }

private:
    // The nodes around an interval.
    static constexpr int NodeCount = 8;
    using TNodes = std::array<TNode, NodeCount>;

    TNode Node(long long k)
    {
        if (!FSigns)
            return MoonNode(static_cast<TDateTime>(k * NodeStep), false, FConstellations);
        const Extended DeltaPsi = NodeNutation(k);
        return MoonNode(static_cast<TDateTime>(k * NodeStep), true, FConstellations, &DeltaPsi);
    }

    // The nutation in longitude at node k (degrees): moon::Nutation's at every
    // NutationStride-th node, between them the cubic through the four such nodes
    // around. Its fastest terms (13.7 and 9.1 days) leave it within 0.008" of
    // moon::Nutation (against the cubic's own 0.1" of the Moon's longitude); an
    // ingress has moon::Nutation's at its instant in place of it.
    Extended NodeNutation(long long k)
    {
        const long long j = k >= 0 ? k / NutationStride : -((-k + NutationStride - 1) / NutationStride);
        const long long r = k - j * NutationStride;
        if (r == 0)
            return CoarseNutation(j);
        return CoarseCubic(j).At(static_cast<Extended>(r) / NutationStride);
    }

    // The cubic of the nutation in longitude from coarse node j to j+1.
    TCubic CoarseCubic(long long j)
    {
        return CubicThrough(CoarseNutation(j - 1), CoarseNutation(j), CoarseNutation(j + 1), CoarseNutation(j + 2));
    }

    // moon::Nutation's nutation in longitude at node j NutationStride, kept for the
    // intervals that follow.
    Extended CoarseNutation(long long j)
    {
        auto& Slot = FNutations[static_cast<std::size_t>(((j % 8) + 8) % 8)];
        if (!Slot.Known || Slot.Index != j) {
            Extended Epsilon;
            search_theory::Nutation(static_cast<TDateTime>(j * NutationStride * NodeStep), Slot.DeltaPsi, Epsilon);
            Slot.Index = j;
            Slot.Known = true;
        }
        return Slot.DeltaPsi;
    }

    void Interval(long long i, const TNodes& Nodes, bool StateOnly, TZodiacEvents& Found)
    {
        const Extended Start = i * NodeStep;
        // Each axis's eight values made continuous across the turn from the interval's
        // first node (Nodes[3]), then the cubic through the middle four.
        std::array<TCubic, AxisCount> Cubics{};
        std::array<Extended, NodeCount> MeanLongitudes{};  // of the mean equinox, continuous
        const Extended Turns[AxisCount] = {360, 24, 0};
        for (int Axis = 0; Axis < AxisCount; ++Axis) {
            if (Axis == Longitude ? !FSigns : !FConstellations)
                continue;
            std::array<Extended, NodeCount> y{};
            for (std::size_t j = 0; j < NodeCount; ++j)
                y[j] = Nodes[j].Value[Axis];
            if (Turns[Axis] > 0)
                for (std::size_t j = 0; j < NodeCount; ++j)
                    y[j] = y[3] + Reduced(y[j] - y[3], Turns[Axis]);
            Cubics[static_cast<std::size_t>(Axis)] = CubicThrough(y[2], y[3], y[4], y[5]);
            if (Axis == Longitude)
                for (std::size_t j = 0; j < NodeCount; ++j)
                    MeanLongitudes[j] = y[j] - Nodes[j].DeltaPsi;
        }
        const auto Refined = [&](const TCrossing* Crossing) -> TDateTime {
            if (Crossing == nullptr)
                return static_cast<TDateTime>(Start);
            const TCubic& c = Cubics[static_cast<std::size_t>(Crossing->Axis)];
            if (Crossing->Axis == Longitude) {
                // A sign ingress: where the polynomial through the eight nodes' mean
                // longitudes (SepticAt) plus moon::Nutation's nutation at the cubic's
                // root takes the boundary, by Newton's method from that root with the
                // cubic's slope (within 1e-4 of the polynomial's): to 1 ms of the
                // theory's own crossing with no further series of the Moon.
                Extended DeltaPsi, Epsilon;
                search_theory::Nutation(static_cast<TDateTime>(Start + Crossing->U * NodeStep), DeltaPsi, Epsilon);
                const Extended Target = Crossing->Value - DeltaPsi;
                Extended u = Crossing->U;
                for (int Iteration = 0; Iteration < 2; ++Iteration) {
                    const Extended Slope = c.Slope(u);
                    if (Slope != 0)
                        u -= (SepticAt(MeanLongitudes, u) - Target) / Slope;
                }
                return static_cast<TDateTime>(Start + u * NodeStep);
            }
            const Extended t = Start + Crossing->U * NodeStep;
            const TNode Exact = MoonNode(static_cast<TDateTime>(t), false, true);
            const Extended Slope = c.Slope(Crossing->U) / NodeStep;  // per day
            Extended Offset = Exact.Value[Crossing->Axis] - Crossing->Value;
            if (Turns[Crossing->Axis] > 0)
                Offset = Reduced(Offset, Turns[Crossing->Axis]);
            const Extended Step = Slope != 0 ? -Offset / Slope : 0;
            // A step of more than a minute is no Newton step (a crossing at a standstill
            // of the declination): the cubic's root stands.
            return static_cast<TDateTime>(std::fabs(Step) < 60.0L / 86400 ? t + Step : t);
        };
        if (FSigns) {
            std::vector<TCrossing>& Crossings = FCrossings;
            Crossings.clear();
            const TCubic& c = Cubics[Longitude];
            AddCrossings(c, PiecesOf(c), Longitude, SignLines(), 30, Crossings);
            Walk(Crossings, [&](Extended u) { return static_cast<int>(SignOfLongitude(c.At(u))); }, FSign,
                 StateOnly, [&](int State, const TCrossing* Crossing) {
                     const TDateTime Instant = Refined(Crossing);
                     Add(Found.Signs, TSignIngress{static_cast<TSign>(State), Instant});
                 });
        }
        if (FConstellations) {
            const TCubic &Ra = Cubics[RightAscension], &Dec = Cubics[Declination];
            const TPieces RaPieces = PiecesOf(Ra), DecPieces = PiecesOf(Dec);
            FBoxRows.Select(RangeOf(Ra, RaPieces), RangeOf(Dec, DecPieces));
            std::vector<TCrossing>& Crossings = FCrossings;
            Crossings.clear();
            AddCrossings(Ra, RaPieces, RightAscension, FBoxRows.RightAscensions(), 24, Crossings);
            AddCrossings(Dec, DecPieces, Declination, FBoxRows.Declinations(), 0, Crossings);
            std::sort(Crossings.begin(), Crossings.end(),
                      [](const TCrossing& a, const TCrossing& b) { return a.U < b.U; });
            Walk(Crossings,
                 [&](Extended u) {
                     const Extended Hours = Ra.At(u);
                     return static_cast<int>(FBoxRows.At(Hours - 24 * std::floor(Hours / 24), Dec.At(u)));
                 },
                 FConstellation, StateOnly, [&](int State, const TCrossing* Crossing) {
                     Add(Found.Constellations,
                         TConstellationEntry{static_cast<TConstellation>(State), Refined(Crossing)});
                 });
        }
    }

    // The stretches between the crossings (sorted, in 0 < u <= 1) of one interval.
    template <class TStateAt, class TEmit>
    static void Walk(const std::vector<TCrossing>& Crossings, const TStateAt& StateAt, int& Previous, bool StateOnly,
                     const TEmit& Emit)
    {
        Extended Begin = 0;
        const TCrossing* Opening = nullptr;  // the crossing the stretch begins at
        for (std::size_t j = 0; j <= Crossings.size(); ++j) {
            const Extended End = j < Crossings.size() ? Crossings[j].U : 1;
            if (End > Begin) {
                const int State = StateAt((Begin + End) / 2);
                if (State != Previous && Previous >= 0 && !StateOnly)
                    Emit(State, Opening);
                Previous = State;
            }
            if (j < Crossings.size()) {
                Begin = std::max(Begin, End);
                Opening = &Crossings[j];
            }
        }
    }

    template <class TEvent>
    void Add(std::vector<TEvent>& List, TEvent Event) const
    {
        // Refined instants in the order of their crossings.
        if (!List.empty() && Event.Instant < List.back().Instant)
            Event.Instant = List.back().Instant;
        if (Event.Instant >= FFrom && Event.Instant < FTo)
            List.push_back(Event);
    }

    const TDateTime FFrom, FTo;
    const bool FSigns, FConstellations;
    int FSign = -1, FConstellation = -1;
    static constexpr long long NutationStride = 4;  // nodes: 2 days
    struct TNutationSlot {
        long long Index = 0;
        bool Known = false;
        Extended DeltaPsi = 0;
    };
    std::array<TNutationSlot, 8> FNutations{};
    // Buffers of one interval, kept for the next.
    std::vector<TCrossing> FCrossings;
    TBoxRows FBoxRows;
};

struct TConstellationNames {
    const char* Abbreviation;
    const char* Name;
    const char* Genitive;
};

// The Russian names of the 88, by abbreviation.
constexpr TConstellationNames RussianNames[] = {
    {"And", "Андромеда", "Андромеды"},
    {"Ant", "Насос", "Насоса"},
    {"Aps", "Райская Птица", "Райской Птицы"},
    {"Aqr", "Водолей", "Водолея"},
    {"Aql", "Орёл", "Орла"},
    {"Ara", "Жертвенник", "Жертвенника"},
    {"Ari", "Овен", "Овна"},
    {"Aur", "Возничий", "Возничего"},
    {"Boo", "Волопас", "Волопаса"},
    {"Cae", "Резец", "Резца"},
    {"Cam", "Жираф", "Жирафа"},
    {"Cnc", "Рак", "Рака"},
    {"CVn", "Гончие Псы", "Гончих Псов"},
    {"CMa", "Большой Пёс", "Большого Пса"},
    {"CMi", "Малый Пёс", "Малого Пса"},
    {"Cap", "Козерог", "Козерога"},
    {"Car", "Киль", "Киля"},
    {"Cas", "Кассиопея", "Кассиопеи"},
    {"Cen", "Центавр", "Центавра"},
    {"Cep", "Цефей", "Цефея"},
    {"Cet", "Кит", "Кита"},
    {"Cha", "Хамелеон", "Хамелеона"},
    {"Cir", "Циркуль", "Циркуля"},
    {"Col", "Голубь", "Голубя"},
    {"Com", "Волосы Вероники", "Волос Вероники"},
    {"CrA", "Южная Корона", "Южной Короны"},
    {"CrB", "Северная Корона", "Северной Короны"},
    {"Crv", "Ворон", "Ворона"},
    {"Crt", "Чаша", "Чаши"},
    {"Cru", "Южный Крест", "Южного Креста"},
    {"Cyg", "Лебедь", "Лебедя"},
    {"Del", "Дельфин", "Дельфина"},
    {"Dor", "Золотая Рыба", "Золотой Рыбы"},
    {"Dra", "Дракон", "Дракона"},
    {"Equ", "Малый Конь", "Малого Коня"},
    {"Eri", "Эридан", "Эридана"},
    {"For", "Печь", "Печи"},
    {"Gem", "Близнецы", "Близнецов"},
    {"Gru", "Журавль", "Журавля"},
    {"Her", "Геркулес", "Геркулеса"},
    {"Hor", "Часы", "Часов"},
    {"Hya", "Гидра", "Гидры"},
    {"Hyi", "Южная Гидра", "Южной Гидры"},
    {"Ind", "Индеец", "Индейца"},
    {"Lac", "Ящерица", "Ящерицы"},
    {"Leo", "Лев", "Льва"},
    {"LMi", "Малый Лев", "Малого Льва"},
    {"Lep", "Заяц", "Зайца"},
    {"Lib", "Весы", "Весов"},
    {"Lup", "Волк", "Волка"},
    {"Lyn", "Рысь", "Рыси"},
    {"Lyr", "Лира", "Лиры"},
    {"Men", "Столовая Гора", "Столовой Горы"},
    {"Mic", "Микроскоп", "Микроскопа"},
    {"Mon", "Единорог", "Единорога"},
    {"Mus", "Муха", "Мухи"},
    {"Nor", "Наугольник", "Наугольника"},
    {"Oct", "Октант", "Октанта"},
    {"Oph", "Змееносец", "Змееносца"},
    {"Ori", "Орион", "Ориона"},
    {"Pav", "Павлин", "Павлина"},
    {"Peg", "Пегас", "Пегаса"},
    {"Per", "Персей", "Персея"},
    {"Phe", "Феникс", "Феникса"},
    {"Pic", "Живописец", "Живописца"},
    {"Psc", "Рыбы", "Рыб"},
    {"PsA", "Южная Рыба", "Южной Рыбы"},
    {"Pup", "Корма", "Кормы"},
    {"Pyx", "Компас", "Компаса"},
    {"Ret", "Сетка", "Сетки"},
    {"Sge", "Стрела", "Стрелы"},
    {"Sgr", "Стрелец", "Стрельца"},
    {"Sco", "Скорпион", "Скорпиона"},
    {"Scl", "Скульптор", "Скульптора"},
    {"Sct", "Щит", "Щита"},
    {"Ser", "Змея", "Змеи"},
    {"Sex", "Секстант", "Секстанта"},
    {"Tau", "Телец", "Тельца"},
    {"Tel", "Телескоп", "Телескопа"},
    {"Tri", "Треугольник", "Треугольника"},
    {"TrA", "Южный Треугольник", "Южного Треугольника"},
    {"Tuc", "Тукан", "Тукана"},
    {"UMa", "Большая Медведица", "Большой Медведицы"},
    {"UMi", "Малая Медведица", "Малой Медведицы"},
    {"Vel", "Паруса", "Парусов"},
    {"Vir", "Дева", "Девы"},
    {"Vol", "Летучая Рыба", "Летучей Рыбы"},
    {"Vul", "Лисичка", "Лисички"},
};

const TConstellationNames& Russian(TConstellation Constellation)
{
    const std::string_view Abbreviation = ConstellationAbbreviation(Constellation);
    for (const TConstellationNames& Names : RussianNames)
        if (Abbreviation == Names.Abbreviation)
            return Names;
    throw rtl::EConvertError("Fehler!");  // a constellation of the names file with no Russian name
}

constexpr std::string_view SignKeys[SignCount] = {"aries", "taurus", "gemini",      "cancer",    "leo",      "virgo",
                                                  "libra", "scorpio", "sagittarius", "capricorn", "aquarius", "pisces"};
constexpr std::string_view SignNames[SignCount] = {"Овен", "Телец",   "Близнецы", "Рак",     "Лев",     "Дева",
                                                   "Весы", "Скорпион", "Стрелец",  "Козерог", "Водолей", "Рыбы"};
constexpr std::string_view SignGenitives[SignCount] = {"Овна", "Тельца",    "Близнецов", "Рака",     "Льва",    "Девы",
                                                       "Весов", "Скорпиона", "Стрельца",  "Козерога", "Водолея", "Рыб"};

std::size_t SignIndex(TSign Sign)
{
    const auto i = static_cast<std::size_t>(Sign);
    if (i >= SignCount)
        throw rtl::EConvertError("Fehler!");
    return i;
}

}  // namespace

std::string_view SignKey(TSign Sign)
{
    return SignKeys[SignIndex(Sign)];
}

std::string_view SignName(TSign Sign)
{
    return SignNames[SignIndex(Sign)];
}

std::string_view SignGenitive(TSign Sign)
{
    return SignGenitives[SignIndex(Sign)];
}

TSign SignOfLongitude(Extended Longitude)
{
    const Extended Reduced = Normalize360(Longitude);
    const int Index = std::min(SignCount - 1, std::max(0, static_cast<int>(std::floor(Reduced / 30))));
    return static_cast<TSign>(Index);
}

TSign MoonSign(TDateTime Instant)
{
    return SignOfLongitude(MoonNode(Instant, true, false).Value[Longitude]);
}

std::vector<TSignIngress> SignIngresses(TDateTime From, TDateTime To)
{
    return ZodiacEvents(From, To, true, false).Signs;
}

std::string_view ConstellationAbbreviation(TConstellation Constellation)
{
    if (Constellation >= ConstellationLatinNames.size())
        throw rtl::EConvertError("Fehler!");
    return ConstellationLatinNames[Constellation].Abbreviation;
}

std::string_view ConstellationLatin(TConstellation Constellation)
{
    if (Constellation >= ConstellationLatinNames.size())
        throw rtl::EConvertError("Fehler!");
    return ConstellationLatinNames[Constellation].Latin;
}

std::string_view ConstellationName(TConstellation Constellation)
{
    return Russian(Constellation).Name;
}

std::string_view ConstellationGenitive(TConstellation Constellation)
{
    return Russian(Constellation).Genitive;
}

TConstellation ConstellationAt(const TEquatorial& B1875)
{
    return ConstellationOfHours(Normalize360(B1875.RightAscension) / 15, B1875.Declination);
}

TEquatorial PrecessToB1875(const TEquatorial& OfDate, TDateTime Instant)
{
    // Meeus 21.2: T from J2000.0 to the starting epoch, t from it to B1875.0, in
    // Julian centuries; the angles in arcseconds.
    const Extended JulianDay = moon::DateTimeToJulianDay(Instant);
    const Extended T = (JulianDay - J2000JulianDay) / DaysPerCentury;
    const Extended t = (B1875JulianDay - JulianDay) / DaysPerCentury;
    const Extended Rate = 2306.2181L + T * (1.39656L - 0.000139L * T);
    const Extended Zeta = (Rate + t * ((0.30188L - 0.000344L * T) + 0.017998L * t)) * t / 3600;
    const Extended Z = (Rate + t * ((1.09468L + 0.000066L * T) + 0.018203L * t)) * t / 3600;
    const Extended Theta =
        ((2004.3109L + T * (-0.85330L - 0.000217L * T)) + t * (-(0.42665L + 0.000217L * T) - 0.041833L * t)) * t /
        3600;
    // Meeus 21.4.
    const Extended a = OfDate.RightAscension + Zeta;
    const Extended CosDec = CosDeg(OfDate.Declination), SinDec = SinDeg(OfDate.Declination);
    const Extended A = CosDec * SinDeg(a);
    const Extended B = CosDeg(Theta) * CosDec * CosDeg(a) - SinDeg(Theta) * SinDec;
    const Extended C = SinDeg(Theta) * CosDec * CosDeg(a) + CosDeg(Theta) * SinDec;
    return {Normalize360(ArcTan2Deg(A, B) + Z), ArcTan2Deg(C, std::sqrt(A * A + B * B))};
}

TEquatorial MoonPositionB1875(TDateTime Instant)
{
    const TNode Node = MoonNode(Instant, false, true);
    return {Node.Value[RightAscension] * 15, Node.Value[Declination]};
}

TConstellation MoonConstellation(TDateTime Instant)
{
    const TNode Node = MoonNode(Instant, false, true);
    return ConstellationOfHours(Node.Value[RightAscension], Node.Value[Declination]);
}

std::vector<TConstellationEntry> ConstellationEntries(TDateTime From, TDateTime To)
{
    return ZodiacEvents(From, To, false, true).Constellations;
}

TZodiacEvents ZodiacEvents(TDateTime From, TDateTime To, bool Signs, bool Constellations)
{
    events::CheckSpan(From, To);
    TZodiacEvents Found;
    TWalker(From, To, Signs, Constellations).Run(Found);
    return Found;
}

}  // namespace zodiac
