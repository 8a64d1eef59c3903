/*
 * Places points on the map by their great-circle course from the view's centre, and steps the
 * map's scale. Outline points and station sites count longitude in opposite directions, so each
 * has its own call form and sign. A course carries the sine and cosine of its bearing, so that it
 * can be placed again at another scale without a new great-circle computation.
 */
#include "mapdisplay/Projection.h"

#include <cmath>

#include "computations/GreatCircle.h"
#include "computations/QuickGreatCircle.h"
#include "foundation/Session.h"

namespace corvex {

MapView HomeView(const Session& session) {
    return MapView{session.HomeLat, session.HomeLon, session.ScaleFactor, true};
}

MapView OpeningView() { return MapView{39.0f, 97.0f, 160.0f, false}; }

CourseTerms CourseTermsOf(const Course& course) {
    const double k = kDegPerRad;
    return CourseTerms{course.Bearing, course.Distance, std::sin(course.Bearing / k), std::cos(course.Bearing / k)};
}

CourseTerms OutlineCourse(const MapView& view, float lat, float lonEast) {
    return CourseTermsOf(GreatCircle(view.CentreLat, view.CentreLonWest, lonEast, lat));
}

CourseTerms OutlineCourse(const CourseEnd& centre, const CourseEnd& point) {
    return CourseTermsOf(QuickGreatCircle(centre, point));
}

MapPoint ProjectOutlinePoint(const MapView& view, float lat, float lonEast) {
    return PlaceOutlineCourse(view, OutlineCourse(view, lat, lonEast));
}

MapPoint ProjectSite(const MapView& view, float lat, float lonWest) {
    return PlaceCourse(view, CourseTermsOf(GreatCircle(view.CentreLat, -view.CentreLonWest, lonWest, lat)), -1.0);
}

ZoomStep ZoomIn(float scaleFactor) {
    ZoomStep step;
    step.ScaleFactor = static_cast<float>(scaleFactor * std::sqrt(2.0));
    // From 8000 the step gives about 11314, which is held at 10000 with In switched off; landing
    // on exactly 10000 leaves In on.
    if (step.ScaleFactor > 10000) {
        step.ScaleFactor = 10000;
        step.InEnabled = false;
    }
    return step;
}

ZoomStep ZoomOut(float scaleFactor) {
    ZoomStep step;
    step.ScaleFactor = static_cast<float>(scaleFactor / std::sqrt(2.0));
    // From 60 the step gives about 42.4, which is held at 50. InEnabled stays true, so zooming out
    // brings In back.
    if (step.ScaleFactor < 50) {
        step.ScaleFactor = 50;
        step.OutEnabled = false;
    }
    return step;
}

}  // namespace corvex
