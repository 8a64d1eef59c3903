#pragma once
// corvex-cli stations --frequency F --at MOMENT: the records on the air at
// that moment, each with its next change.

#include <iosfwd>

#include "app/cli_support.h"

namespace corvex {

// `a` holds the options of "stations". Returns the exit code.
int RunOnAirStations(const Arguments& a, std::ostream& out, std::ostream& err);

}  // namespace corvex
