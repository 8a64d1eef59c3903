#pragma once
// A channel's prediction as the listener's directional antenna hears it,
// and the null that lets a chosen station through best.
//
// Both start from the list PredictChannel gives, as an omnidirectional
// antenna receives it: the received fields stay as they are and only each
// station's weight, the antenna's gain toward its aim, changes, so that a
// search over many azimuths never computes a field again.

#include <cstddef>
#include <optional>
#include <vector>

#include "foundation/ListeningAntenna.h"
#include "propagation/Prediction.h"

namespace corvex {

// Weighs the omnidirectional list `rows` by `antenna`: every predicted
// record's E50 and E10 gain 20 log10 of the antenna's gain toward its aim
// (kept in AntennaDb; the ground and sky waves stay as received), and the
// list is ranked again by the weighted E50 (RankPredictedRecords).
void WeighByAntenna(std::vector<PredictedRecord>& rows, const ListeningAntenna& antenna);

struct BestNull {
    double Azimuth = 0;   // whole degrees: 0 to 179 for a loop, 0 to 359 for a cardioid
    double MarginDb = 0;  // the station's margin over all the others there
};

// The azimuth of a loop or cardioid of `depthDb` that gives the record
// `rows[target]` of the omnidirectional list its largest margin (ties: the
// smallest azimuth). Nothing when that record has no prediction or no other
// record has one, since there is no margin to raise.
std::optional<BestNull> FindBestNull(const std::vector<PredictedRecord>& rows, size_t target, AntennaKind kind,
                                     double depthDb = kDefaultNullDepthDb);

}  // namespace corvex
