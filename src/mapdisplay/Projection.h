#pragma once
// The azimuthal equidistant projection around a centre: each point is placed
// at its great-circle bearing and distance from the centre. Also the zoom
// steps of the main map.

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
// file can be made without clearing it (OutlineCourses).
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
// The point of `course` on `view` (the same arithmetic as ProjectOutlinePoint).
inline MapPoint PlaceOutlineCourse(const MapView& view, const CourseTerms& course) {
    return PlaceCourse(view, course, 1.0);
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
