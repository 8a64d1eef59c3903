/*
 * Works out the great circle from a transmitter to home: its length, the course at each end, the
 * midpoint, and the angle at which a single hop leaves. The midpoint follows from the arc and the
 * course, and the geomagnetic latitude from the midpoint, so the steps of ComputePath depend on
 * their order. Inputs have west longitudes positive; the trigonometry and the resulting midpoint
 * have east positive.
 */
#include "propagation/Path.h"

#include <algorithm>
#include <cmath>

#include "propagation/Angles.h"

namespace corvex {

namespace {

// The geomagnetic north pole of the sky-wave rules: 78.5 N, 69 W.
constexpr double kPoleLatitude = 78.5;
constexpr double kPoleLongitudeWest = 69.0;
constexpr double kEarthRadiusKm = 6371.0;
constexpr double kReflectionHeightKm = 100.0;

// Initial course from (a1, b1) toward (a2, b2), radians, longitudes east.
double InitialCourse(double a1, double b1, double a2, double b2) {
    const double db = b2 - b1;
    return FullCircle(Degrees(std::atan2(std::sin(db) * std::cos(a2),
                                         std::cos(a1) * std::sin(a2) - std::sin(a1) * std::cos(a2) * std::cos(db))));
}

}  // namespace

double DepartureAngle(double distanceKm) {
    // Half the central angle of the path, from the transmitter to below the reflection point. 1000
    // km gives 0.0785 rad and a departure of about 9.0 degrees; beyond about 2240 km the angle
    // turns negative and 0 is returned.
    const double gamma = distanceKm / (2 * kEarthRadiusKm);
    // No distance means straight up, and the division by sin(gamma) is avoided.
    if (!(gamma > 0)) return 90.0;
    const double theta = std::atan(std::cos(gamma) / std::sin(gamma) -
                                   (kEarthRadiusKm / (kEarthRadiusKm + kReflectionHeightKm)) / std::sin(gamma));
    return theta < 0 ? 0.0 : Degrees(theta);
}

PathGeometry ComputePath(double txLat, double txLonWest, double homeLat, double homeLonWest) {
    PathGeometry path;
    const double aT = Radians(txLat), bT = Radians(-txLonWest);
    const double aR = Radians(homeLat), bR = Radians(-homeLonWest);
    // Rounding can carry the cosine just past 1, where acos would give NaN.
    const double arc =
        std::acos(std::clamp(std::sin(aT) * std::sin(aR) + std::cos(aT) * std::cos(aR) * std::cos(bR - bT), -1.0, 1.0));
    // Tested on the coordinates, because rounding can leave a tiny arc between equal points, whose
    // course would be meaningless. Distance and both courses then stay 0.
    const bool samePlace = txLat == homeLat && txLonWest == homeLonWest;
    if (!samePlace) {
        path.DistanceKm = kKmPerDegree * Degrees(arc);
        path.Bearing = InitialCourse(aT, bT, aR, bR);
        path.Aim = InitialCourse(aR, bR, aT, bT);
    }

    // The midpoint, half the arc from the transmitter along its course.
    const double half = arc / 2, course = Radians(path.Bearing);
    const double aM = std::asin(
        std::clamp(std::sin(aT) * std::cos(half) + std::cos(aT) * std::sin(half) * std::cos(course), -1.0, 1.0));
    const double bM =
        bT + std::atan2(std::sin(course) * std::sin(half) * std::cos(aT), std::cos(half) - std::sin(aT) * std::sin(aM));
    path.MidLatitude = Degrees(aM);
    // Shifting by 180 before and after the wrap gives -180 up to 180: 190 becomes 370, 10, then
    // -170.
    path.MidLongitude = FullCircle(Degrees(bM) + 180.0) - 180.0;

    const double pole = Radians(kPoleLatitude);
    path.GeomagneticLatitude = Degrees(std::asin(
        std::clamp(std::sin(aM) * std::sin(pole) +
                       std::cos(aM) * std::cos(pole) * std::cos(Radians(path.MidLongitude + kPoleLongitudeWest)),
                   -1.0, 1.0)));
    path.Departure = DepartureAngle(path.DistanceKm);
    return path;
}

}  // namespace corvex
