#pragma once
// Which stations of a channel point at home: each record's pattern value
// toward home, and that as dB below the pattern's largest value.

#include <vector>

#include "datafiles/ChannelFile.h"
#include "mapdisplay/PatternPlot.h"

namespace corvex {

struct TowardHomeRow {
    StationRecord Station;
    float Distance = 0;         // km from home
    float BearingFromHome = 0;  // degrees
    float BearingToHome = 0;    // degrees, from the station
    float Value = 0;            // the map pattern toward home (0 when it cannot be computed)
    double DbFromMaximum = 0;   // 0: home in the main lobe; -infinity: exactly in a null
};

// The pattern's value at a bearing, between its whole-degree entries.
float PatternValueAt(const HorizontalPattern& pattern, double bearing);

// The records of channel `frequency` that `onlyThese` lets through (all
// when empty), sorted by the value toward home, largest first (file order
// among equals).
ChannelReadResult TowardHome(float frequency, float homeLat, float homeLon, const RecordFilter& onlyThese,
                             std::vector<TowardHomeRow>& rows);

}  // namespace corvex
