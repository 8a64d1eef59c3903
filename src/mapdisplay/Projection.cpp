#include "mapdisplay/Projection.h"

#include <cmath>

#include "computations/GreatCircle.h"
#include "foundation/Session.h"

namespace corvex {

MapView HomeView(const Session& session) {
    return MapView{session.HomeLat, session.HomeLon, session.ScaleFactor, true};
}

MapView OpeningView() { return MapView{39.0f, 97.0f, 160.0f, false}; }

float ClampCoordinate(float value) {
    if (value < -kClampLimit) return -kClampLimit;
    if (value > kClampLimit) return kClampLimit;
    return value;
}

namespace {

CourseTerms TermsOf(const Course& course) {
    const double k = kDegPerRad;
    return CourseTerms{course.Bearing, course.Distance, std::sin(course.Bearing / k), std::cos(course.Bearing / k)};
}

// `eastSign` is +1 for the true call form and -1 for the mirrored form,
// whose bearing is counted counter-clockwise.
MapPoint Place(const MapView& view, const CourseTerms& course, double eastSign) {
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

}  // namespace

CourseTerms OutlineCourse(const MapView& view, float lat, float lonEast) {
    return TermsOf(GreatCircle(view.CentreLat, view.CentreLonWest, lonEast, lat));
}

CourseTerms OutlineCourse(const CourseEnd& centre, const CourseEnd& point) {
    return TermsOf(GreatCircle(centre, point));
}

MapPoint PlaceOutlineCourse(const MapView& view, const CourseTerms& course) { return Place(view, course, 1.0); }

MapPoint ProjectOutlinePoint(const MapView& view, float lat, float lonEast) {
    return PlaceOutlineCourse(view, OutlineCourse(view, lat, lonEast));
}

MapPoint ProjectSite(const MapView& view, float lat, float lonWest) {
    return Place(view, TermsOf(GreatCircle(view.CentreLat, -view.CentreLonWest, lonWest, lat)), -1.0);
}

ZoomStep ZoomIn(float scaleFactor) {
    ZoomStep step;
    step.ScaleFactor = static_cast<float>(scaleFactor * std::sqrt(2.0));
    if (step.ScaleFactor > 10000) {
        step.ScaleFactor = 10000;
        step.InEnabled = false;
    }
    return step;
}

ZoomStep ZoomOut(float scaleFactor) {
    ZoomStep step;
    step.ScaleFactor = static_cast<float>(scaleFactor / std::sqrt(2.0));
    if (step.ScaleFactor < 50) {
        step.ScaleFactor = 50;
        step.OutEnabled = false;
    }
    return step;
}

}  // namespace corvex
