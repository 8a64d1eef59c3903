#pragma once
// The great-circle routine's courses, the same to the bit, in a fraction of
// its time: the outlines around a new home need hundreds of thousands.

#include <cstddef>

#include "computations/GreatCircle.h"

namespace corvex {

// GreatCircle(a, b) bit for bit, in some 40 % of its time (60 % without
// AVX2): each step of the routine (the arc's cosine, the arc, the bearing's
// cosine, the bearing in radians, the side of the bearing) is evaluated in
// double precision with the fast sine, cosine and arc tangent below instead
// of the C library's, and the rest of the step as the routine does it. A
// step's double value is rounded to float only where it lies more than
// 2^-40 (kQuickMargin) from every float rounding boundary and clamp: the
// fast functions are within 2^-52 of the true values, the C library's
// within an ulp or two, so with the roundings around them the routine's own
// double value lies within 2^-48 of the quick one, well inside the margin,
// and rounds to the same float. The results are the same by construction.
// Where a step lies nearer a boundary (about one course in two thousand) or
// is special (a longitude difference beyond the reduced range or whose sine
// is about 0), TryQuickGreatCircle gives up and QuickGreatCircle computes
// the course with GreatCircle.
Course QuickGreatCircle(const CourseEnd& a, const CourseEnd& b);
bool TryQuickGreatCircle(const CourseEnd& a, const CourseEnd& b, Course& course);

struct SineCosine {
    double Sin = 0;
    double Cos = 0;
};
// courses[n] = QuickGreatCircle(a, ends[which[n]]) for n below count, a few
// at a time; unless null, bearings[n] = the quick sine and cosine of
// courses[n]'s bearing in radians (the float bearing as a double divided by
// kDegPerRad), which placing the course needs: FastSinCos's sum, with FMA
// in the AVX2 form, so within 2^-52 of the true values but not always
// FastSinCos's to the bit.
void QuickGreatCircles(const CourseEnd& a, const CourseEnd* ends, const size_t* which, size_t count, Course* courses,
                       SineCosine* bearings = nullptr);

// The fast functions of the quick form, within 2^-52 of the true values
// (the tests check 2^-49 against the C library). FastSinCos: |x| up to 1024
// (kFastSinCosRange), the sine relatively exact too near 0 and pi, where
// the routine takes the sine of an arc; FastAtan: any finite x.
SineCosine FastSinCos(double x);
double FastAtan(double x);

}  // namespace corvex
