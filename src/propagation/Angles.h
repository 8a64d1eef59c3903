#pragma once
// Degrees and radians in double precision, for the prediction (the map's
// 32-bit kDegPerRad does not apply here).

#include <numbers>

namespace corvex {

inline constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

inline constexpr double Radians(double degrees) { return degrees * kRadiansPerDegree; }
inline constexpr double Degrees(double radians) { return radians / kRadiansPerDegree; }

// An angle in degrees brought into 0 up to 360.
double FullCircle(double degrees);

}  // namespace corvex
