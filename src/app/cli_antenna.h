#pragma once
// The listener's antenna on corvex-cli's command line: --antenna KIND:AZ or
// KIND:AZ:DEPTH, and for predict KIND:best, which searches the azimuth.

#include <string>

#include "foundation/ListeningAntenna.h"

namespace corvex {

struct AntennaChoice {
    ListeningAntenna antenna;  // with the azimuth unset when `best`
    bool best = false;         // KIND:best: the azimuth is to be searched
};

// Reads the value of --antenna; KIND is loop or cardioid, AZ 0 to 360,
// DEPTH above 0 up to kDeepestNullDb (kDefaultNullDepthDb when not given).
// `best` in place of AZ only where `bestAllowed`. A bad value throws
// UsageError naming what is wrong.
AntennaChoice AntennaArgument(const std::string& text, bool bestAllowed);

}  // namespace corvex
