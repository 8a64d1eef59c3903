#pragma once
// The drawing half of the station browser: one record's pattern resized to
// fill a fixed circle, with its bearing grid, the five-fold enlargement of
// the centre, the legend and the tower layout.

#include <cstdint>
#include <string>

#include "computations/Pattern.h"
#include "datafiles/ChannelFile.h"
#include "surface/Surface.h"

namespace corvex {

class Surface;

inline constexpr double kBrowserPatternX = 6000;
inline constexpr double kBrowserPatternY = 6500;
inline constexpr double kTowerDiagramX = 10200;
inline constexpr double kTowerDiagramY = 6500;

// The colour one station's pattern is drawn in, on the screen and on its
// printed page: "N" black, "C" teal, "D" dark green, any other code dark red.
Colour StationPatternColour(const std::string& hoursCode);

// Clears the surface and draws the grid, the curve in the colour of
// `hoursCode`, the enlargement and the bearing numbers. Horizontal offsets
// are multiplied by `aspectRatio`. False, after the grid, when the pattern is
// zero in every direction and so cannot be sized.
bool DrawBrowserPattern(Surface& surface, const HorizontalPattern& pattern, const std::string& hoursCode,
                        float aspectRatio);

// The five legend lines; the text colour stays that of the last.
void DrawBrowserLegend(Surface& surface);

// Rings at spacings of 90 to 360 electrical degrees and a circle at each of
// the first `towerCount` towers, placed from the reference point as the
// pattern computation leaves them in the tower table.
void DrawTowerLayout(Surface& surface, const StationRecord& station, int16_t towerCount, float aspectRatio);

}  // namespace corvex
