#pragma once
// Great-circle distance and initial bearing on a sphere, the base of every
// map projection of the program.

namespace corvex {

struct Course {
    float Bearing = 0;   // degrees, 0 up to 360
    float Distance = 0;  // km, 111.44 km per degree of arc
};

// The routine adds the two longitude terms to get the longitude difference,
// so callers use one of two forms:
//  - true form: A's longitude positive west, B's positive east; gives the
//    initial course from A to B clockwise from north;
//  - mirrored form: A's longitude positive east, B's positive west; gives
//    360 minus that course (the same distance).
Course GreatCircle(float latA, float lonTermA, float lonTermB, float latB);
void GreatCircle(float latA, float lonTermA, float lonTermB, float latB, float& bearing, float& distance);

// One end of a course with the terms that depend on it alone. Many courses
// from one centre (the outlines around home) take its end once and each
// point's end once, and give exactly what GreatCircle gives.
struct CourseEnd {
    double Lat = 0;      // radians
    double LonTerm = 0;  // radians, as the routine uses it
    double SinLat = 0;
    double CosLat = 0;
};
CourseEnd CourseEndA(float latA, float lonTermA);
CourseEnd CourseEndB(float latB, float lonTermB);
// The same with the sine and cosine of its latitude already known (kept
// with the point: they are most of its cost).
CourseEnd CourseEndB(float latB, float lonTermB, double sinLatB, double cosLatB);
Course GreatCircle(const CourseEnd& a, const CourseEnd& b);

// The point reached from (lat, lonWest) on the initial course `bearing`
// (degrees clockwise from north) after `distance` km, at the routine's
// 111.44 km per degree of arc; spherical, in double precision. The
// longitude comes back positive west, -180 up to 180.
struct EarthPoint {
    double Latitude = 0;
    double LongitudeWest = 0;
};
EarthPoint Destination(double lat, double lonWest, double bearing, double distance);

// The angle in radians, 0 to pi, whose cosine is x; NaN outside [-1, 1].
double ArcCos(double x);

}  // namespace corvex
