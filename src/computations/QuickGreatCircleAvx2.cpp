// The quick great-circle form in four lanes; this file alone is compiled for
// AVX2 and FMA, and QuickGreatCircles calls it only on a processor that has
// them.
#include "computations/QuickGreatCircleLanes.h"

namespace corvex::quick_course {

void QuickGreatCirclesAvx2(const CourseEnd& a, const CourseEnd* ends, const size_t* which, size_t count,
                           Course* courses) {
    QuickGreatCirclesIn<Avx2::Doubles>(a, ends, which, count, courses);
}

}  // namespace corvex::quick_course
