/*
 * Computes the distance and initial bearing between two points on a sphere, and, in Destination,
 * the point that a bearing and distance lead to. The other GreatCircle overloads build two
 * CourseEnds and pass them to the one that does the work. Its roundings to float are part of the
 * result: the quick form repeats these steps bit for bit, so a change of order or type here must
 * be made there too.
 */
#include "computations/GreatCircle.h"

#include <cmath>

#include "foundation/Session.h"

namespace corvex {

double ArcCos(double x) {
    // The quotient below would leave about 3e-15 here, not 0, and GreatCircle's test for a zero
    // arc needs the exact 0.
    if (x == 1) return 0.0;
    if (x == -1) return 3.14159265;
    return 1.5707963267949 - std::atan(x / std::sqrt(1 - x * x));
}

CourseEnd CourseEndA(float latA, float lonTermA) {
    const double k = kDegPerRad;
    const double a = latA / k;
    return CourseEnd{a, lonTermA / k, std::sin(a), std::cos(a)};
}

CourseEnd CourseEndB(float latB, float lonTermB) {
    const double k = kDegPerRad;
    const double b = latB / k;
    return CourseEndB(latB, lonTermB, std::sin(b), std::cos(b));
}

CourseEnd CourseEndB(float latB, float lonTermB, double sinLatB, double cosLatB) {
    const double k = kDegPerRad;
    // The minus gives both ends the same sense: A at 75 west and B at 80 west (passed as -80)
    // become 75 and 80, a difference of 5 degrees.
    return CourseEnd{latB / k, -lonTermB / k, sinLatB, cosLatB};
}

Course GreatCircle(const CourseEnd& a, const CourseEnd& b) {
    const double k = kDegPerRad;
    const double la = a.LonTerm;
    const double lb = b.LonTerm;

    float cosArc = static_cast<float>(a.SinLat * b.SinLat + b.CosLat * a.CosLat * std::cos(lb - la));
    // Rounding can push the cosine just past +-1 for (nearly) identical or
    // antipodal points.
    if (cosArc > 1) cosArc = 1;
    if (cosArc < -1) cosArc = -1;
    const float arc = static_cast<float>(ArcCos(cosArc));

    Course course;
    course.Distance = static_cast<float>(arc * k * 111.44);

    float r = 0;
    // The cosine of the bearing. For the same point twice it stays 0, which gives bearing 90 at
    // distance 0.
    if (arc != 0)
        r = static_cast<float>((b.SinLat - cosArc * a.SinLat) / (std::sin(static_cast<double>(arc)) * a.CosLat));
    if (r > 1) r = 1;
    if (r < -1) r = -1;
    if (std::isnan(r)) r = 0;  // home on a pole: no defined course
    const float bearingRadians = static_cast<float>(ArcCos(r));
    course.Bearing = static_cast<float>(bearingRadians * k);
    // The arc cosine covers only 0 to 180 degrees; the sign of the longitude difference picks the
    // side, turning 60 into 300.
    if (std::sin(la - lb) < 0) course.Bearing = static_cast<float>(360.0 - course.Bearing);
    return course;
}

Course GreatCircle(float latA, float lonTermA, float lonTermB, float latB) {
    return GreatCircle(CourseEndA(latA, lonTermA), CourseEndB(latB, lonTermB));
}

void GreatCircle(float latA, float lonTermA, float lonTermB, float latB, float& bearing, float& distance) {
    Course course = GreatCircle(latA, lonTermA, lonTermB, latB);
    bearing = course.Bearing;
    distance = course.Distance;
}

EarthPoint Destination(double lat, double lonWest, double bearing, double distance) {
    constexpr double kRad = 3.14159265358979323846 / 180.0;
    const double arc = distance / 111.44 * kRad;
    const double phi = lat * kRad, theta = bearing * kRad;
    const double sinLat = std::sin(phi) * std::cos(arc) + std::cos(phi) * std::sin(arc) * std::cos(theta);
    const double lat2 = std::asin(std::fmax(-1.0, std::fmin(1.0, sinLat)));
    const double east =
        std::atan2(std::sin(theta) * std::sin(arc) * std::cos(phi), std::cos(arc) - std::sin(phi) * sinLat);
    // Folds the longitude across the 180th meridian: 170 west and 20 further west make 190,
    // returned as -170.
    double lonWest2 = std::remainder(lonWest - east / kRad, 360.0);
    if (lonWest2 == -180.0) lonWest2 = 180.0;
    EarthPoint p;
    p.Latitude = lat2 / kRad;
    p.LongitudeWest = lonWest2;
    return p;
}

}  // namespace corvex
