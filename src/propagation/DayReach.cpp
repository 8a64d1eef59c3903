#include "propagation/DayReach.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <thread>

#include "propagation/GroundWave.h"
#include "propagation/Path.h"
#include "propagation/StationField.h"

namespace corvex {

namespace {

// Steps of ln d from 1 km to kLongestReachKm: about 0.7 % of the distance
// each, where ln(A / d) is near enough to straight that the reach found
// between two steps is within a small part of that.
constexpr int kFallSteps = 1200;
// Destination counts this many km to a degree of arc; the reach's distances
// are on the prediction's sphere.
constexpr double kDestinationKmPerDegree = 111.44;
// Fewer records than this are not worth a second thread.
constexpr size_t kFewestForTwoThreads = 16;

}  // namespace

DayReach::DayReach(float frequencyKHz, double conductivity, double levelMvM)
    : logLevel_(std::log(levelMvM)), logDistance_(kFallSteps + 1), logFall_(kFallSteps + 1) {
    GroundWave groundWave(frequencyKHz / 1000.0, GroundOfConductivity(conductivity));
    const double step = std::log(kLongestReachKm) / kFallSteps;
    double lowest = HUGE_VAL;
    for (int k = 0; k <= kFallSteps; ++k) {
        const double logD = k * step;
        const double fall = std::log(groundWave.Attenuation(std::exp(logD))) - logD;
        lowest = std::min(lowest, fall);
        logDistance_[k] = logD;
        logFall_[k] = lowest;
    }
}

std::vector<double> DayReach::Distances(const StationRecord& record) const {
    const StationField field(record);
    if (!field.Valid()) return {};
    std::vector<double> distances(kReachPoints, 0.0);
    for (int i = 0; i < kReachPoints; ++i) {
        const double fieldMvM = field.Toward(i * kReachStepDegrees, 0);
        if (!(fieldMvM > 0)) continue;
        // The field at d is fieldMvM A(d) / d: it is at the level where
        // ln(A(d) / d) is at `target`.
        const double target = logLevel_ - std::log(fieldMvM);
        if (logFall_.front() <= target) continue;
        if (logFall_.back() > target) {
            distances[i] = kLongestReachKm;
            continue;
        }
        const auto k = static_cast<size_t>(
            std::partition_point(logFall_.begin(), logFall_.end(), [&](double fall) { return fall > target; }) -
            logFall_.begin());
        const double t = (logFall_[k - 1] - target) / (logFall_[k - 1] - logFall_[k]);
        distances[i] = std::exp(logDistance_[k - 1] + t * (logDistance_[k] - logDistance_[k - 1]));
    }
    return distances;
}

std::vector<EarthPoint> DayReach::Curve(const StationRecord& record) const {
    const std::vector<double> distances = Distances(record);
    std::vector<EarthPoint> curve;
    curve.reserve(distances.size());
    for (size_t i = 0; i < distances.size(); ++i) {
        curve.push_back(Destination(record.Latitude, record.Longitude, static_cast<double>(i) * kReachStepDegrees,
                                    distances[i] / kKmPerDegree * kDestinationKmPerDegree));
    }
    return curve;
}

std::vector<std::vector<EarthPoint>> DayReachCurves(float frequencyKHz, double conductivity, double levelMvM,
                                                    std::span<const StationRecord> records) {
    const DayReach reach(frequencyKHz, conductivity, levelMvM);
    std::vector<std::vector<EarthPoint>> curves(records.size());
    auto compute = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) curves[i] = reach.Curve(records[i]);
    };
    const size_t half = records.size() / 2;
    if (records.size() < kFewestForTwoThreads || std::thread::hardware_concurrency() < 2) {
        compute(0, records.size());
        return curves;
    }
    std::jthread second;  // joins on the way out, whatever happens here
    try {
        second = std::jthread(compute, half, records.size());
    } catch (const std::system_error&) {
        compute(0, records.size());
        return curves;
    }
    compute(0, half);
    second.join();
    return curves;
}

}  // namespace corvex
