/*
 * Offers the lane templates as ordinary functions. Single calls copy their input into both SSE2
 * lanes and read lane 0, while the batch call picks four or two lanes by processor. A course that
 * a lane cannot round surely is computed again with GreatCircle.
 */
#include "computations/QuickGreatCircle.h"

#include "computations/QuickGreatCircleLanes.h"

namespace corvex {

using quick_course::Sse2;

SineCosine FastSinCos(double x) {
    const auto lanes = quick_course::SinCosOf(quick_course::Broadcast<Sse2::Doubles>(x));
    return SineCosine{lanes.sin[0], lanes.cos[0]};
}

double FastAtan(double x) {
    using quick_course::Broadcast;
    // Dividing by 1 makes this a plain arc tangent and meets the quotient form's need for a
    // positive x.
    return quick_course::AtanOfQuotient(Broadcast<Sse2::Doubles>(x), Broadcast<Sse2::Doubles>(1))[0];
}

// The course is written even when the result is false, and may then differ from GreatCircle's; use
// it only after true.
bool TryQuickGreatCircle(const CourseEnd& a, const CourseEnd& b, Course& course) {
    using quick_course::Broadcast;
    const auto lanes = quick_course::QuickCourses(
        a, Broadcast<Sse2::Doubles>(b.SinLat), Broadcast<Sse2::Doubles>(b.CosLat), Broadcast<Sse2::Doubles>(b.LonTerm));
    course.Bearing = static_cast<float>(lanes.bearing[0]);
    course.Distance = static_cast<float>(lanes.distance[0]);
    return lanes.sure[0] != 0;
}

Course QuickGreatCircle(const CourseEnd& a, const CourseEnd& b) {
    Course course;
    if (TryQuickGreatCircle(a, b, course)) return course;
    return GreatCircle(a, b);
}

void quick_course::QuickGreatCirclesSse2(const CourseEnd& a, const CourseEnd* ends, const size_t* which, size_t count,
                                         Course* courses, SineCosine* bearings) {
    QuickGreatCirclesIn<Sse2::Doubles>(a, ends, which, count, courses, bearings);
}

void QuickGreatCircles(const CourseEnd& a, const CourseEnd* ends, const size_t* which, size_t count, Course* courses,
                       SineCosine* bearings) {
    // Asked once and kept for later calls. Both features are required because the AVX2 form also
    // uses FMA instructions.
    static const bool avx2 = __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("fma") != 0;
    if (avx2) {
        quick_course::QuickGreatCirclesAvx2(a, ends, which, count, courses, bearings);
    } else {
        quick_course::QuickGreatCirclesSse2(a, ends, which, count, courses, bearings);
    }
}

}  // namespace corvex
