#pragma once
// corvex-cli stations --frequency F --at MOMENT: the records on the air at
// that moment, each with its next change.

#include <iosfwd>

#include "app/cli_support.h"
#include "mapdisplay/PatternPlot.h"

namespace corvex {

// With --at in `a`: a filter letting through the records on the air then,
// which takes the hours filter's place (the sun at each site chooses);
// without it: an empty filter.
RecordFilter OnAirFilter(const Arguments& a);

// `a` holds the options of "stations". Returns the exit code.
int RunOnAirStations(const Arguments& a, std::ostream& out, std::ostream& err);

}  // namespace corvex
