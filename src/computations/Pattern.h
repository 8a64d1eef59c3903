#pragma once
// The horizontal radiation pattern of a station, computed from its towers.

#include <array>

#include "datafiles/ChannelFile.h"

namespace corvex {

// Entry a: the relative field toward azimuth a degrees clockwise from true
// north, a = 0..360 (0 and 360 are the same direction).
using HorizontalPattern = std::array<float, 361>;

// The map computation: all stations of a channel share one scale (a 1 kW
// one-tower station gives 2.0). Rewrites the tower table in place (final
// weights; towers placed from the previous tower converted to positions from
// the reference point). Returns false, leaving `pattern` untouched, when no
// field ratio is above 0 or the power is negative.
bool ComputePattern(StationRecord& station, HorizontalPattern& pattern);

// The same, with the fast sweep the maps are drawn with (on the screen and
// on paper): each entry within 1e-6 of the largest entry of
// ComputePattern's table, about ten times sooner. Tables that are printed
// or exported come from ComputePattern.
bool ComputeDrawnPattern(StationRecord& station, HorizontalPattern& pattern);

// The single-station computation, whose users rescale it to their plot.
// Every field ratio 0 gives zeros; false (pattern untouched) for a negative
// power, which the caller reports.
bool CSweepHorizontal(StationRecord& station, HorizontalPattern& pattern);

struct TowerPosition {
    float Bearing = 0;  // degrees, 0 up to 360
    float Spacing = 0;
};

// The position from the reference point of a tower given from the previous
// tower.
TowerPosition AddTowerOffset(float previousBearing, float previousSpacing, float bearing, float spacing);

}  // namespace corvex
