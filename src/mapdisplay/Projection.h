#pragma once
// The azimuthal equidistant projection around a centre: each point is placed
// at its great-circle bearing and distance from the centre. Also the zoom
// steps of the main map.

#include <cmath>

#include "computations/GreatCircle.h"

namespace corvex {

struct Session;

constexpr float kMapCentreX = 6000;
constexpr float kMapCentreY = 4500;
constexpr float kClampLimit = 30000;

struct MapView {
    float CentreLat = 0;          // degrees, + north
    float CentreLonWest = 0;      // degrees, + west
    float ScaleFactor = 0;        // ScaleFactor / 75 drawing units per km
    bool Clamp = true;            // hold coordinates to +-30000
    float CentreX = kMapCentreX;  // where the centre is drawn
    float CentreY = kMapCentreY;
};

struct MapPoint {
    float X = 0;
    float Y = 0;
    float Bearing = 0;  // as the great-circle routine returned it
    float Distance = 0;
};

// The main map: centred on home at the session's scale, clamped.
MapView HomeView(const Session& session);
// The opening window's overview: 39 N, 97 W, scale 160, not clamped.
MapView OpeningView();

// An outline point, longitude positive east.
MapPoint ProjectOutlinePoint(const MapView& view, float lat, float lonEast);
// A station site, longitude positive west.
MapPoint ProjectSite(const MapView& view, float lat, float lonWest);

inline float ClampCoordinate(float value) {
    if (value < -kClampLimit) return -kClampLimit;
    if (value > kClampLimit) return kClampLimit;
    return value;
}

// A point's great-circle course from a view's centre, with the sine and
// cosine of its bearing: what placing it at any scale needs. Always made
// whole; without initializers so that a table of them for a whole outline
// file can be made without clearing it (OutlineCourses). The sine and
// cosine are the C library's, or for an outline's course the quick ones
// (FastSinCos, within 2^-51 of the library's), which PlaceOutlineCourse
// places the same.
struct CourseTerms {
    float Bearing;
    float Distance;
    double SinBearing;
    double CosBearing;
};
CourseTerms OutlineCourse(const MapView& view, float lat, float lonEast);
// The same from the ends of the course (the view's centre as CourseEndA of
// its latitude and west longitude, the point as CourseEndB of its latitude
// and east longitude).
CourseTerms OutlineCourse(const CourseEnd& centre, const CourseEnd& point);
// `course` with the sine and cosine of its bearing.
CourseTerms CourseTermsOf(const Course& course);
// The point of `course` on `view`; `eastSign` is +1 for the true call form
// of the great-circle routine and -1 for the mirrored form, whose bearing
// is counted counter-clockwise. Inline: an outline places hundreds of
// thousands of points a map.
inline MapPoint PlaceCourse(const MapView& view, const CourseTerms& course, double eastSign) {
    const double r = course.Distance * static_cast<double>(view.ScaleFactor) / 75.0;
    MapPoint p;
    p.Bearing = course.Bearing;
    p.Distance = course.Distance;
    p.X = static_cast<float>(view.CentreX + eastSign * r * course.SinBearing);
    p.Y = static_cast<float>(view.CentreY - r * course.CosBearing);
    if (view.Clamp) {
        p.X = ClampCoordinate(p.X);
        p.Y = ClampCoordinate(p.Y);
    }
    return p;
}
// The point of an outline's `course` on `view`, to the bit as
// ProjectOutlinePoint places it: PlaceCourse with the C library's sine and
// cosine of the bearing. With the quick ones a coordinate could round to
// another float only where it lies within a hair of a rounding boundary;
// such a point is placed from the library's.
inline MapPoint PlaceOutlineCourse(const MapView& view, const CourseTerms& course) {
    const double r = course.Distance * static_cast<double>(view.ScaleFactor) / 75.0;
    const double x = view.CentreX + r * course.SinBearing;
    const double y = view.CentreY - r * course.CosBearing;
    // The two sines (and cosines) differ by at most 2^-51, their products
    // by r 2^-50 with the roundings and the sums by their 2^-52 more: a
    // margin four times that.
    const double margin = (std::fabs(r) + std::fabs(x) + std::fabs(y)) * 0x1p-48;
    // False for a coordinate that is not a number, too.
    const bool sure = static_cast<float>(x - margin) == static_cast<float>(x + margin) &&
                      static_cast<float>(y - margin) == static_cast<float>(y + margin);
    if (!sure) return PlaceCourse(view, CourseTermsOf(Course{course.Bearing, course.Distance}), 1.0);
    MapPoint p;
    p.Bearing = course.Bearing;
    p.Distance = course.Distance;
    p.X = static_cast<float>(x);
    p.Y = static_cast<float>(y);
    if (view.Clamp) {
        p.X = ClampCoordinate(p.X);
        p.Y = ClampCoordinate(p.Y);
    }
    return p;
}

// The zoom steps of "In" and "Out": the new scale and whether each command
// stays enabled afterwards.
struct ZoomStep {
    float ScaleFactor = 0;
    bool InEnabled = true;
    bool OutEnabled = true;
};
ZoomStep ZoomIn(float scaleFactor);
ZoomStep ZoomOut(float scaleFactor);

}  // namespace corvex
