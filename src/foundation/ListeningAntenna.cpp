/*
 * Works out how strongly an antenna takes in a signal from a given direction, and names the
 * antenna kinds.
 */
#include "foundation/ListeningAntenna.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvex {

double AntennaGain(const ListeningAntenna& antenna, double aim) {
    const double offAxis = (aim - antenna.Azimuth) * std::numbers::pi / 180.0;
    // Keeps a null from reaching zero: a depth of 20 dB leaves 0.1.
    const double floor = std::pow(10.0, -antenna.DepthDb / 20);
    switch (antenna.Kind) {
        case AntennaKind::Loop:
            // Nulls at Azimuth and opposite it; 90 degrees off gives 1.
            return std::max(std::fabs(std::sin(offAxis)), floor);
        case AntennaKind::Cardioid:
            // One null, opposite Azimuth; 90 degrees off gives 0.5.
            return std::max((1 + std::cos(offAxis)) / 2, floor);
        case AntennaKind::None:
            break;
    }
    return 1;
}

const char* AntennaKindName(AntennaKind kind) {
    switch (kind) {
        case AntennaKind::Loop:
            return "loop";
        case AntennaKind::Cardioid:
            return "cardioid";
        case AntennaKind::None:
            break;
    }
    return "none";
}

}  // namespace corvex
