/*
 * Ranks a channel's stations by the strength of their patterns toward home. ReadChannelRecords
 * hands over one record at a time; each that passes the filter gets its courses, its pattern and
 * the value on the course to home. The rows are sorted once the reading is over.
 */
#include "listening/TowardHome.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "computations/GreatCircle.h"

namespace corvex {

float PatternValueAt(const HorizontalPattern& pattern, double bearing) {
    double b = std::fmod(bearing, 360.0);
    if (b < 0) b += 360.0;
    // Rounding can turn a tiny negative bearing into exactly 360, so the upper index is held at
    // 360. A bearing of -0.5 becomes 359.5, halfway between entries 359 and 360.
    const int below = static_cast<int>(std::floor(b));
    const double part = b - below;
    return static_cast<float>(pattern[below] + part * (pattern[std::min(below + 1, 360)] - pattern[below]));
}

ChannelReadResult TowardHome(float frequency, float homeLat, float homeLon, const RecordFilter& onlyThese,
                             std::vector<TowardHomeRow>& rows) {
    rows.clear();
    auto result = ReadChannelRecords(frequency, [&](StationRecord& station) {
        if (onlyThese && !onlyThese(frequency, station)) return;
        TowardHomeRow row;
        // The start goes in as latitude, longitude, but the end as negated longitude, latitude.
        const Course fromHome = GreatCircle(homeLat, homeLon, -station.Longitude, station.Latitude);
        const Course toHome = GreatCircle(station.Latitude, station.Longitude, -homeLon, homeLat);
        row.Distance = fromHome.Distance;
        row.BearingFromHome = fromHome.Bearing;
        row.BearingToHome = toHome.Bearing;
        HorizontalPattern pattern{};
        const bool computed = ComputePattern(station, pattern);
        row.Station = station;
        const float largest = computed ? *std::max_element(pattern.begin(), pattern.end()) : 0.0f;
        row.Value = computed ? PatternValueAt(pattern, toHome.Bearing) : 0.0f;
        // Half the largest value gives about -6 dB; a value of zero never reaches the logarithm.
        row.DbFromMaximum = row.Value > 0 && largest > 0 ? 20.0 * std::log10(row.Value / largest)
                                                         : -std::numeric_limits<double>::infinity();
        rows.push_back(row);
    });
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TowardHomeRow& a, const TowardHomeRow& b) { return a.Value > b.Value; });
    return result;
}

}  // namespace corvex
