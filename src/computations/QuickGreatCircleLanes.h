#pragma once
// The quick great-circle form (QuickGreatCircle.h) on a few courses at
// once, one to a lane of a vector register: two lanes with SSE2, the
// build's baseline (QuickGreatCircle.cpp), four with AVX2 and FMA where the
// processor has them (QuickGreatCircleAvx2.cpp, compiled for them and
// called only after a run-time check). Everything here is a template of the
// lanes' type, so that each of the two files has its own copy, compiled for
// its processor.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <immintrin.h>

#include "computations/GreatCircle.h"
#include "foundation/Session.h"

namespace corvex {
struct SineCosine;  // QuickGreatCircle.h, which uses the lanes
}  // namespace corvex

namespace corvex::quick_course {

// How far from a float rounding boundary a step's double value must lie:
// absolute for the cosines and angles (at most pi), relative for the
// bearing's cosine before it is clamped. The fast functions' error and the
// C library's are below 2^-50 (see QuickGreatCircle).
inline constexpr double kQuickMargin = 0x1p-40;
// The longitude differences the fast sine and cosine take.
inline constexpr double kFastSinCosRange = 1024;

template <typename Doubles>
struct LaneTypes;
struct Sse2 {
    using Doubles = double __attribute__((vector_size(16)));
};
struct Avx2 {
    using Doubles = double __attribute__((vector_size(32)));
};
template <>
struct LaneTypes<Sse2::Doubles> {
    using Mask = std::int64_t __attribute__((vector_size(16)));
    using Floats = float __attribute__((vector_size(8)));
    static constexpr int kCount = 2;
};
template <>
struct LaneTypes<Avx2::Doubles> {
    using Mask = std::int64_t __attribute__((vector_size(32)));
    using Floats = float __attribute__((vector_size(16)));
    static constexpr int kCount = 4;
};
template <typename Doubles>
using MaskOf = typename LaneTypes<Doubles>::Mask;

template <typename Doubles>
[[gnu::always_inline]] inline Doubles Broadcast(double value) {
    return Doubles{} + value;
}

// Each lane rounded to float, as a double.
template <typename Doubles>
[[gnu::always_inline]] inline Doubles ToFloat(Doubles value) {
    return __builtin_convertvector(__builtin_convertvector(value, typename LaneTypes<Doubles>::Floats), Doubles);
}

// The bits of each lane, and back: masks are all ones or all zeros a lane,
// chosen with bit operations (SSE2 has no 64-bit integer comparison).
template <typename Doubles>
[[gnu::always_inline]] inline MaskOf<Doubles> Bits(Doubles value) {
    MaskOf<Doubles> bits;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
template <typename Doubles, typename Mask>
[[gnu::always_inline]] inline Doubles FromBits(Mask bits) {
    Doubles value;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
inline constexpr std::int64_t kSignBit = std::int64_t{1} << 63;

template <typename Doubles>
[[gnu::always_inline]] inline Doubles Select(MaskOf<Doubles> mask, Doubles ifTrue, Doubles ifFalse) {
    return FromBits<Doubles>((Bits(ifTrue) & mask) | (Bits(ifFalse) & ~mask));
}

template <typename Doubles>
[[gnu::always_inline]] inline Doubles Abs(Doubles value) {
    return FromBits<Doubles>(Bits(value) & ~kSignBit);
}

template <typename Doubles>
[[gnu::always_inline]] inline Doubles Sqrt(Doubles value) {
    if constexpr (LaneTypes<Doubles>::kCount == 2) {
        return _mm_sqrt_pd(value);
    } else {
        return _mm256_sqrt_pd(value);
    }
}

// a * b + c; a single rounding where the lanes' processor has FMA, only
// for the fast functions' polynomials (the routine's own steps round each
// product, and the file compiled for FMA contracts nothing by itself).
template <typename Doubles>
[[gnu::always_inline]] inline Doubles MulAdd(Doubles a, Doubles b, Doubles c) {
#ifdef __FMA__
    if constexpr (LaneTypes<Doubles>::kCount == 4) return _mm256_fmadd_pd(a, b, c);
#endif
    return a * b + c;
}

template <typename Doubles>
[[gnu::always_inline]] inline Doubles MulAdd(Doubles a, Doubles b, double c) {
    return MulAdd(a, b, Broadcast<Doubles>(c));
}

template <typename Doubles>
[[gnu::always_inline]] inline Doubles ClampUnit(Doubles value) {
    value = Select(value > 1, Broadcast<Doubles>(1), value);
    return Select(value < -1, Broadcast<Doubles>(-1), value);
}

// Lanes rounded to float whose every double within `margin` rounds to the
// same float (rounding is monotone, so the two ends decide); false for NaN.
template <typename Doubles>
[[gnu::always_inline]] inline MaskOf<Doubles> RoundsSurely(Doubles value, Doubles margin) {
    return ToFloat(value - margin) == ToFloat(value + margin);
}

// pi/2 in two parts: the first 33 bits, whose product by a quadrant count
// below 2^20 is exact, and the rest.
inline constexpr double kHalfPiHigh = 0x1.921fb544p+0;
inline constexpr double kHalfPiLow = 0x1.0b4611a626331p-34;
inline constexpr double kTwoOverPi = 0.636619772367581343076;
inline constexpr double kHalfPi = 1.5707963267948966;
// Added to a double below 2^51, rounds it to an integer whose low bits are
// the low bits of the sum's (two's complement for a negative one).
inline constexpr double kRoundToInteger = 0x1.8p52;

template <typename Doubles>
struct SinCos {
    Doubles sin, cos;
};

// |x| up to kFastSinCosRange.
template <typename Doubles>
[[gnu::always_inline]] inline SinCos<Doubles> SinCosOf(Doubles x) {
    // x = n pi/2 + y with |y| at most pi/4 and a rounding; the two parts of
    // pi/2 keep y exact enough near every multiple.
    const Doubles rounding = x * kTwoOverPi + kRoundToInteger;
    const Doubles n = rounding - kRoundToInteger;
    const Doubles y = (x - n * kHalfPiHigh) - n * kHalfPiLow;
    const Doubles y2 = y * y;
    // Taylor series, cut off below y^17 / 17! < 2^-54 and y^18 / 18! at |y| <= pi/4.
    constexpr double s3 = -1.0 / 6, s5 = 1.0 / 120, s7 = -1.0 / 5040, s9 = 1.0 / 362880, s11 = -1.0 / 39916800,
                     s13 = 1.0 / 6227020800, s15 = -1.0 / 1307674368000;
    constexpr double c4 = 1.0 / 24, c6 = -1.0 / 720, c8 = 1.0 / 40320, c10 = -1.0 / 3628800, c12 = 1.0 / 479001600,
                     c14 = -1.0 / 87178291200, c16 = 1.0 / 20922789888000;
    const Doubles b = Broadcast<Doubles>(0);  // spelt out, one product and sum a term
    const Doubles sinTerms =
        MulAdd(MulAdd(MulAdd(MulAdd(MulAdd(MulAdd(b + s15, y2, s13), y2, s11), y2, s9), y2, s7), y2, s5), y2, s3);
    const Doubles cosTerms = MulAdd(
        MulAdd(MulAdd(MulAdd(MulAdd(MulAdd(MulAdd(b + c16, y2, c14), y2, c12), y2, c10), y2, c8), y2, c6), y2, c4), y2,
        -0.5);
    const Doubles sinY = MulAdd(y * y2, sinTerms, y);
    const Doubles cosY = MulAdd(y2, cosTerms, Broadcast<Doubles>(1));
    // Quadrants 1 and 3 swap the two, 2 and 3 turn the sine's sign, 1 and 2 the cosine's.
    const MaskOf<Doubles> quadrant = Bits(rounding) & 3;
    const MaskOf<Doubles> odd = MaskOf<Doubles>{} - (quadrant & 1);
    const Doubles sinX = Select(odd, cosY, sinY), cosX = Select(odd, sinY, cosY);
    return SinCos<Doubles>{FromBits<Doubles>(Bits(sinX) ^ ((quadrant & 2) << 62)),
                           FromBits<Doubles>(Bits(cosX) ^ (((quadrant + 1) & 2) << 62))};
}

// atan(j / 16) for j = 0 to 16, and room for any index five bits give.
inline constexpr double kAtanOfSixteenths[32] = {0.0,
                                                 0.06241880999595735,
                                                 0.12435499454676144,
                                                 0.18534794999569476,
                                                 0.24497866312686414,
                                                 0.3028848683749714,
                                                 0.35877067027057225,
                                                 0.4124104415973873,
                                                 0.4636476090008061,
                                                 0.5123894603107377,
                                                 0.5585993153435624,
                                                 0.6022873461349642,
                                                 0.6435011087932844,
                                                 0.6823165548747481,
                                                 0.7188299996216245,
                                                 0.7531512809621944,
                                                 0.7853981633974483};

// atan(y / x) for x > 0 and finite y (the larger of |y| and x within the
// range of floats): the routine's arc tangents are of such quotients, and
// taking them apart saves a division.
template <typename Doubles>
[[gnu::always_inline]] inline Doubles AtanOfQuotient(Doubles y, Doubles x) {
    // atan(q) = atan(c) + atan(u), q = |y| / x, c = j / 16 nearest to q,
    // u = (q - c) / (1 + q c); above 1 the same for 1 / q, whose arc tangent
    // is pi/2 less atan(q). The float quotient places j closely enough that
    // |u| <= 0.0313 either way.
    using Floats = typename LaneTypes<Doubles>::Floats;
    const Doubles p = Abs(y);
    const MaskOf<Doubles> above = p > x;
    const Doubles high = Select(above, p, x), low = Select(above, x, p);
    const Floats ratio = __builtin_convertvector(low, Floats) / __builtin_convertvector(high, Floats);
    const Doubles rounding = __builtin_convertvector(ratio, Doubles) * 16 + kRoundToInteger;
    const Doubles c = (rounding - kRoundToInteger) * (1.0 / 16);
    const Doubles u = (low - c * high) / (high + c * low);
    const Doubles u2 = u * u;
    // Taylor series, cut off below u^11 / 11 < 2^-58.
    const Doubles b = Broadcast<Doubles>(0);
    const Doubles atanU =
        MulAdd(u * u2, MulAdd(MulAdd(MulAdd(b + 1.0 / 9, u2, -1.0 / 7), u2, 1.0 / 5), u2, -1.0 / 3), u);
    const MaskOf<Doubles> j = Bits(rounding) & 31;
    Doubles atanC;
#ifdef __AVX2__
    if constexpr (LaneTypes<Doubles>::kCount == 4) {
        // One gathering load instead of four through memory.
        atanC = _mm256_i64gather_pd(kAtanOfSixteenths, __m256i(j), 8);
    } else
#endif
    {
        for (int lane = 0; lane < LaneTypes<Doubles>::kCount; ++lane) atanC[lane] = kAtanOfSixteenths[j[lane]];
    }
    Doubles result = atanC + atanU;
    result = Select(above, kHalfPi - result, result);
    return FromBits<Doubles>(Bits(result) ^ (Bits(y) & kSignBit));
}

// ArcCos of each lane, x in [-1, 1] and a float, rounded to float as the
// exact routine rounds it: its own steps but the arc tangent. `sure` loses
// the lanes too near a rounding boundary.
template <typename Doubles>
[[gnu::always_inline]] inline Doubles ArcCosToFloat(Doubles x, MaskOf<Doubles>& sure) {
    const MaskOf<Doubles> end = (x == 1) | (x == -1);
    // ArcCos's values at the ends, exactly.
    const Doubles atEnds = Select(x == 1, Broadcast<Doubles>(0), ToFloat(Broadcast<Doubles>(3.14159265)));
    // The routine's atan(x / sqrt(1 - x^2)) differs from atan of the exact
    // quotient by less than 2^-53.
    const Doubles arc = 1.5707963267949 - AtanOfQuotient(x, Sqrt(1 - x * x));
    sure &= end | RoundsSurely(arc, Broadcast<Doubles>(kQuickMargin));
    return Select(end, atEnds, ToFloat(arc));
}

template <typename Doubles>
struct Courses {
    Doubles bearing, distance;
    MaskOf<Doubles> sure;  // the lanes whose every step rounded surely
};

// The exact routine's steps one by one for the courses from `a` to the ends
// in the lanes, with the fast functions; see GreatCircle(a, b). What
// GreatCircle computes in double precision is computed here in the same
// order, so that only the sine, cosine and arc tangent differ.
template <typename Doubles>
[[gnu::always_inline]] inline Courses<Doubles> QuickCourses(const CourseEnd& a, Doubles bSinLat, Doubles bCosLat,
                                                            Doubles bLonTerm) {
    const double k = kDegPerRad;
    const Doubles margin = Broadcast<Doubles>(kQuickMargin);
    const Doubles d = bLonTerm - a.LonTerm;
    MaskOf<Doubles> sure = Abs(d) <= kFastSinCosRange;
    const SinCos<Doubles> lon = SinCosOf(d);

    const Doubles cosArcValue = a.SinLat * bSinLat + bCosLat * a.CosLat * lon.cos;
    sure &= RoundsSurely(cosArcValue, margin);
    const Doubles cosArc = ClampUnit(ToFloat(cosArcValue));
    const Doubles arc = ArcCosToFloat(cosArc, sure);
    Courses<Doubles> course;
    course.distance = ToFloat(arc * k * 111.44);

    // No arc (the cosine 1): r is 0, and q is not a number.
    const MaskOf<Doubles> hasArc = arc != 0;
    const Doubles q = (bSinLat - cosArc * a.SinLat) / (SinCosOf(arc).sin * a.CosLat);
    const Doubles qMargin = Abs(q) * kQuickMargin;
    sure &= ~hasArc | (ClampUnit(ToFloat(q - qMargin)) == ClampUnit(ToFloat(q + qMargin)));
    const Doubles r = Select(hasArc, ClampUnit(ToFloat(q)), Broadcast<Doubles>(0));
    const Doubles bearing = ToFloat(ArcCosToFloat(r, sure) * k);

    // The exact routine's sin(la - lb) is -sin(d): 0 for d = 0 (the same
    // longitude), otherwise its sign is sure only away from 0.
    const MaskOf<Doubles> moved = d != 0;
    sure &= ~moved | (Abs(lon.sin) > kQuickMargin);
    course.bearing = Select(moved & (lon.sin > 0), ToFloat(360.0 - bearing), bearing);
    course.sure = sure;
    return course;
}

// The terms of the ends `which[0]` up to `which[kCount - 1]`, a lane each.
template <typename Doubles>
struct EndLanes {
    Doubles sinLat, cosLat, lonTerm;
};
template <typename Doubles>
[[gnu::always_inline]] inline EndLanes<Doubles> EndsOf(const CourseEnd* ends, const size_t* which) {
    EndLanes<Doubles> lanes{};
    for (int lane = 0; lane < LaneTypes<Doubles>::kCount; ++lane) {
        const CourseEnd& b = ends[which[lane]];
        lanes.sinLat[lane] = b.SinLat, lanes.cosLat[lane] = b.CosLat, lanes.lonTerm[lane] = b.LonTerm;
    }
    return lanes;
}

// `lanes`' courses into `courses`, the lanes not surely rounded computed
// with the exact routine, and unless null their bearings' sines and
// cosines into `bearings` (SineCosine).
template <typename Doubles, typename Terms>
[[gnu::always_inline]] inline void StoreCourses(const Courses<Doubles>& lanes, const CourseEnd& a,
                                                const CourseEnd* ends, const size_t* which, int count, Course* courses,
                                                Terms* bearings) {
    const double k = kDegPerRad;
    SinCos<Doubles> terms{};
    if (bearings) terms = SinCosOf(lanes.bearing / k);
    for (int lane = 0; lane < count; ++lane) {
        if (lanes.sure[lane] != 0) {
            courses[lane] = Course{static_cast<float>(lanes.bearing[lane]), static_cast<float>(lanes.distance[lane])};
            if (bearings) bearings[lane] = Terms{terms.sin[lane], terms.cos[lane]};
        } else {
            courses[lane] = GreatCircle(a, ends[which[lane]]);
            if (bearings) {
                const SinCos<Doubles> own = SinCosOf(Broadcast<Doubles>(courses[lane].Bearing / k));
                bearings[lane] = Terms{own.sin[0], own.cos[0]};
            }
        }
    }
}

// QuickGreatCircles with lanes of `Doubles`.
template <typename Doubles, typename Terms>
[[gnu::always_inline]] inline void QuickGreatCirclesIn(const CourseEnd& a, const CourseEnd* ends, const size_t* which,
                                                       size_t count, Course* courses, Terms* bearings) {
    constexpr int kLanes = LaneTypes<Doubles>::kCount;
    size_t n = 0;
    // Two batches a step, so that the compiler can interleave their long
    // chains of dependent steps, and the processor work on one while the
    // other waits.
    for (; n + 2 * kLanes <= count; n += 2 * kLanes) {
        const EndLanes<Doubles> first = EndsOf<Doubles>(ends, which + n);
        const EndLanes<Doubles> second = EndsOf<Doubles>(ends, which + n + kLanes);
        const Courses<Doubles> firstLanes = QuickCourses(a, first.sinLat, first.cosLat, first.lonTerm);
        const Courses<Doubles> secondLanes = QuickCourses(a, second.sinLat, second.cosLat, second.lonTerm);
        StoreCourses(firstLanes, a, ends, which + n, kLanes, courses + n, bearings ? bearings + n : nullptr);
        StoreCourses(secondLanes, a, ends, which + n + kLanes, kLanes, courses + n + kLanes,
                     bearings ? bearings + n + kLanes : nullptr);
    }
    for (; n < count; n += kLanes) {
        // The last few fill lanes of their own and repeat the last one.
        size_t last[kLanes];
        for (int lane = 0; lane < kLanes; ++lane) last[lane] = which[std::min(n + lane, count - 1)];
        const EndLanes<Doubles> these = EndsOf<Doubles>(ends, last);
        const Courses<Doubles> lanes = QuickCourses(a, these.sinLat, these.cosLat, these.lonTerm);
        StoreCourses(lanes, a, ends, last, static_cast<int>(std::min<size_t>(kLanes, count - n)), courses + n,
                     bearings ? bearings + n : nullptr);
    }
}

// Defined in QuickGreatCircleAvx2.cpp; only for a processor with AVX2 and FMA.
void QuickGreatCirclesAvx2(const CourseEnd& a, const CourseEnd* ends, const size_t* which, size_t count,
                           Course* courses, SineCosine* bearings);
// The two-lane form, which QuickGreatCircles takes without AVX2.
void QuickGreatCirclesSse2(const CourseEnd& a, const CourseEnd* ends, const size_t* which, size_t count,
                           Course* courses, SineCosine* bearings);

}  // namespace corvex::quick_course
