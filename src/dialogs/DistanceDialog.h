#pragma once
// What the distance dialog does, without its window: the heading, the city
// pick and "Get distance" with its cut results.

#include <cstdint>
#include <optional>
#include <string>

namespace corvex {

struct Session;

inline constexpr int16_t kKilometres = 0;
inline constexpr int16_t kMiles = 1;
inline constexpr float kMilesPerKilometre = 0.6213637f;

// "Get distance from <home> to:", or empty for a home name of three
// characters or fewer.
std::string DistanceHeading(const Session& session);

// The target boxes' texts for the city list row `row` (from 0); nothing
// for a row outside the list.
struct TargetTexts {
    std::string Latitude;
    std::string Longitude;
};
std::optional<TargetTexts> CityTarget(const Session& session, int row);

// The result boxes' texts: bearing and distance cut to one decimal.
struct DistanceTexts {
    std::string Bearing;   // "45.6 deg"
    std::string Distance;  // "2164.2 km " or "1344.8 mi "
};

// "Get distance" from home to the typed target in `units` (kKilometres or
// kMiles), which becomes DistanceUnits. Nothing, and no change, while a box
// is empty. The target longitude is taken as degrees west whatever its sign.
std::optional<DistanceTexts> GetDistance(Session& session, const std::string& latitudeText,
                                         const std::string& longitudeText, int16_t units);

}  // namespace corvex
