#pragma once
// The path from a transmitter to home over a spherical earth.

namespace corvex {

// Kilometres per degree of arc of the sky-wave rules.
inline constexpr double kKmPerDegree = 111.18;

struct PathGeometry {
    double DistanceKm = 0;
    double Bearing = 0;              // degrees, at the transmitter toward home, 0 up to 360
    double Aim = 0;                  // degrees, at home toward the transmitter, 0 up to 360
    double MidLatitude = 0;          // degrees, + north
    double MidLongitude = 0;         // degrees, + east, -180 up to 180
    double GeomagneticLatitude = 0;  // degrees, of the midpoint
    double Departure = 0;            // degrees, the single-hop departure angle
};

// Longitudes positive west, as the program has them everywhere.
PathGeometry ComputePath(double txLat, double txLonWest, double homeLat, double homeLonWest);

// The elevation at which a single hop off the ionosphere leaves for a path
// of `distanceKm`; 0 where the geometry gives a negative angle.
double DepartureAngle(double distanceKm);

}  // namespace corvex
