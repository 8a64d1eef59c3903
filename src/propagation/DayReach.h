#pragma once
// How far a station's ground wave reaches by day: toward every second
// degree of azimuth, the distance at which the ground wave (GroundWave.h,
// from the station's field on the ground, StationField.h) falls to a chosen
// field, and the point at that distance from the site.

#include <span>
#include <vector>

#include "computations/GreatCircle.h"
#include "datafiles/ChannelFile.h"

namespace corvex {

// The azimuths 0, 2, ..., 358 degrees, clockwise from true north.
inline constexpr int kReachStepDegrees = 2;
inline constexpr int kReachPoints = 360 / kReachStepDegrees;
// The farthest a reach is sought.
inline constexpr double kLongestReachKm = 5000;

class DayReach {
public:
    // The ground wave of the channel `frequencyKHz` over `conductivity`
    // mS/m, tabled once for every record of the channel; the level (mV/m)
    // and the ground are finite numbers above 0 (the callers check them).
    DayReach(float frequencyKHz, double conductivity, double levelMvM);

    // Toward each azimuth, the nearest distance in km at which the ground
    // wave is at or below the level: 0 where it is already there at 1 km
    // (inside 1 km the field is taken as at 1 km) or the record radiates
    // nothing that way, kLongestReachKm where it is still above it there.
    // Empty for a record that gets no field (StationField::Valid).
    std::vector<double> Distances(const StationRecord& record) const;

    // The points at those distances along the azimuths from the record's
    // site, on the prediction's sphere (kKmPerDegree), longitudes positive
    // west; empty for a record that gets no field.
    std::vector<EarthPoint> Curve(const StationRecord& record) const;

private:
    double logLevel_ = 0;
    // ln d at even steps from 1 km to kLongestReachKm, and ln(A(d) / d) made
    // never rising, so that the first distance at or below a level is found
    // by halving.
    std::vector<double> logDistance_, logFall_;
};

// The curves of `records` (DayReach::Curve), in their order, computed on
// up to two threads.
std::vector<std::vector<EarthPoint>> DayReachCurves(float frequencyKHz, double conductivity, double levelMvM,
                                                    std::span<const StationRecord> records);

}  // namespace corvex
