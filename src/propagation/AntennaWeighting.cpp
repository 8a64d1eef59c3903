#include "propagation/AntennaWeighting.h"

#include <cmath>

namespace corvex {

namespace {

// Margins closer than this are a tie, which the smaller azimuth wins: two
// azimuths that weigh every station alike (a loop's, for stations opposite
// each other) differ only by rounding.
constexpr double kTiedMarginDb = 1e-9;

}  // namespace

void WeighByAntenna(std::vector<PredictedRecord>& rows, const ListeningAntenna& antenna) {
    for (PredictedRecord& row : rows) {
        if (!row.Predicted) continue;
        row.AntennaDb = 20 * std::log10(AntennaGain(antenna, row.Path.Aim));
        row.E50 += row.AntennaDb;
        row.E10 += row.AntennaDb;
    }
    RankPredictedRecords(rows);
}

std::optional<BestNull> FindBestNull(const std::vector<PredictedRecord>& rows, size_t target, AntennaKind kind,
                                     double depthDb) {
    if (target >= rows.size() || !rows[target].Predicted || kind == AntennaKind::None) return std::nullopt;
    // Each other record's received power, once.
    struct Other {
        double aim, power;
    };
    std::vector<Other> others;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i != target && rows[i].Predicted) others.push_back({rows[i].Path.Aim, std::pow(10.0, rows[i].E50 / 10)});
    }
    if (others.empty()) return std::nullopt;
    // A loop's figure eight repeats after half a turn.
    const int azimuths = kind == AntennaKind::Loop ? 180 : 360;
    std::optional<BestNull> best;
    for (int azimuth = 0; azimuth < azimuths; ++azimuth) {
        const ListeningAntenna antenna{kind, static_cast<double>(azimuth), depthDb};
        double rest = 0;
        for (const Other& other : others) {
            const double gain = AntennaGain(antenna, other.aim);
            rest += other.power * gain * gain;
        }
        const double margin =
            rows[target].E50 + 20 * std::log10(AntennaGain(antenna, rows[target].Path.Aim)) - 10 * std::log10(rest);
        if (!best || margin > best->MarginDb + kTiedMarginDb) best = BestNull{antenna.Azimuth, margin};
    }
    return best;
}

}  // namespace corvex
