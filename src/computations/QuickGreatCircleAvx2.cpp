// The quick great-circle form in four lanes; this file alone is compiled for
// AVX2 and FMA, and QuickGreatCircles calls it only on a processor that has
// them.
//
// GCC's first scheduling pass, off by default on this processor family, is
// asked for here: it interleaves the two batches of a step
// (QuickGreatCirclesIn), whose long chains of dependent steps otherwise
// leave the processor waiting, about 15 % of the time.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("schedule-insns", "sched-pressure")
#endif

#include "computations/QuickGreatCircle.h"
#include "computations/QuickGreatCircleLanes.h"

namespace corvex::quick_course {

void QuickGreatCirclesAvx2(const CourseEnd& a, const CourseEnd* ends, const size_t* which, size_t count,
                           Course* courses, SineCosine* bearings) {
    QuickGreatCirclesIn<Avx2::Doubles>(a, ends, which, count, courses, bearings);
}

}  // namespace corvex::quick_course
