/*
 * Turns a station's tower table into its field toward 361 azimuths. The three public functions run
 * one Compute with different settings: it normalises the field ratios, scales them by power,
 * resolves tower positions and then hands the table to a sweep. The table is rewritten on the way,
 * so a second run on the same record would add the tower offsets again.
 */
#include "computations/Pattern.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "computations/PatternSweep.h"
#include "foundation/Session.h"

namespace corvex {

namespace {

struct Variant {
    float startMaximum;      // step 1
    float startSquareSum;    // step 3
    bool hoursFactors;       // step 5
    bool doubleWeights;      // step 7
    bool convertUnlessZero;  // step 8: convert on any switch but "0", or only on "1"
};

constexpr Variant kMap{0.0f, 0.0f, true, true, true};
// The small starting values keep both divisors above 0 when every ratio is 0, so such a station
// gets a pattern of zeros where kMap returns false.
constexpr Variant kSingle{0.001f, 0.001f, false, false, false};

enum class Sweep { kPlain, kFast };

// A false result leaves the pattern alone but not always the station: a negative power is noticed
// only after the ratios have been normalised.
bool Compute(StationRecord& station, HorizontalPattern& pattern, const Variant& variant, Sweep sweep) {
    // Towers count from 1; entry 0 is still read below, as the tower before the first.
    const int n = std::clamp<int>(station.TowerCount, 0, kMaxTowers);
    auto& towers = station.Towers;

    float maximum = variant.startMaximum;
    for (int i = 1; i <= n; ++i) {
        if (towers[i].FieldRatio > maximum) maximum = towers[i].FieldRatio;
    }
    if (!(maximum > 0)) return false;
    for (int i = 1; i <= n; ++i)
        towers[i].FieldRatio = static_cast<float>(towers[i].FieldRatio / static_cast<double>(maximum));

    float squareSum = variant.startSquareSum;
    for (int i = 1; i <= n; ++i) {
        double f = towers[i].FieldRatio;
        squareSum = static_cast<float>(f * f + squareSum);
    }
    const float root = static_cast<float>(std::sqrt(static_cast<double>(squareSum)));
    // Written as a negation so that a NaN root, as from an infinite ratio divided by itself, is
    // refused too.
    if (!(root > 0)) return false;
    // Makes the squares of the weights sum to 1: ratios 1 and 0.5 give a root of 1.118 and weights
    // 0.894 and 0.447.
    for (int i = 1; i <= n; ++i) {
        float& f = towers[i].FieldRatio;
        f = static_cast<float>(f / static_cast<double>(root));
        if (variant.hoursFactors) {
            if (station.HoursCode == "U") f = static_cast<float>(f * 1.01);
            if (station.HoursCode == "D") f = static_cast<float>(f * 0.99);
        }
    }

    // A power of 0 passes and gives zeros; a negative one would make the fractional power below
    // NaN.
    if (station.Power < 0 || std::isnan(station.Power)) return false;
    const double powerFactor = std::pow(static_cast<double>(station.Power), 0.31622);
    for (int i = 1; i <= n; ++i) {
        float& f = towers[i].FieldRatio;
        f = static_cast<float>(powerFactor * f);
        if (variant.doubleWeights) f = f + f;
    }

    // Must run upward, since each tower builds on the already converted one before it. Towers with
    // spacings 0, 90 and 90 on one bearing end at 0, 90 and 180.
    for (int i = 1; i <= n; ++i) {
        const std::string& sw = towers[i].Switch;
        bool convert = variant.convertUnlessZero ? sw != "0" : sw == "1";
        if (!convert) continue;
        TowerPosition p =
            AddTowerOffset(towers[i - 1].Bearing, towers[i - 1].Spacing, towers[i].Bearing, towers[i].Spacing);
        towers[i].Bearing = p.Bearing;
        towers[i].Spacing = p.Spacing;
    }

    if (sweep == Sweep::kFast) {
        SweepTowersFast(station, n, pattern);
    } else {
        SweepTowersPlain(station, n, pattern);
    }
    return true;
}

}  // namespace

bool ComputePattern(StationRecord& station, HorizontalPattern& pattern) {
    return Compute(station, pattern, kMap, Sweep::kPlain);
}

bool ComputeDrawnPattern(StationRecord& station, HorizontalPattern& pattern) {
    return Compute(station, pattern, kMap, Sweep::kFast);
}

bool CSweepHorizontal(StationRecord& station, HorizontalPattern& pattern) {
    return Compute(station, pattern, kSingle, Sweep::kPlain);
}

TowerPosition AddTowerOffset(float previousBearing, float previousSpacing, float bearing, float spacing) {
    const double k = kDegPerRad;
    const float x =
        static_cast<float>(spacing * std::sin(bearing / k) + previousSpacing * std::sin(previousBearing / k));
    const float y =
        static_cast<float>(spacing * std::cos(bearing / k) + previousSpacing * std::cos(previousBearing / k));
    TowerPosition result;
    result.Spacing = static_cast<float>(std::sqrt(static_cast<double>(y) * y + static_cast<double>(x) * x));
    if (y == 0) {
        result.Bearing = x > 0 ? 90.0f : (x < 0 ? -90.0f : 0.0f);
    } else {
        result.Bearing = static_cast<float>(k * std::atan(static_cast<double>(x) / y));
    }
    // The arc tangent cannot tell opposite directions apart, so the signs decide: x and y both -1
    // give 45 + 180 = 225, and x = -1 with y = 1 gives -45 + 360 = 315.
    if (y < 0) {
        result.Bearing = static_cast<float>(result.Bearing + 180.0);
    } else if (x < 0) {
        result.Bearing = static_cast<float>(result.Bearing + 360.0);
    }
    return result;
}

}  // namespace corvex
