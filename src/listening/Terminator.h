#pragma once
// The day/night line (the solar terminator) and the night side on the main
// map at a moment.

#include <vector>

#include "computations/GreatCircle.h"
#include "listening/SunTimes.h"
#include "surface/Surface.h"

namespace corvex {

struct Session;

constexpr Colour kTerminatorColour = kSlate;
constexpr Colour kNightShadeColour = kPaleGreyBlue;

// The great circle 90 degrees from the subsolar point, one point per degree
// of bearing from it (0 to 360, the last point closing the circle).
std::vector<EarthPoint> TerminatorPoints(UtcTime time);

// The line on the main map around home, in width 2; the pen is lifted where
// it leaves the surface's picture (PictureArea: 12000 x 9450, the legend's
// foot included, or more on an image of another shape). Leaves the line
// width at 1.
void DrawTerminator(const Session& session, Surface& surface, UtcTime time);

// Light horizontal hatching over the night side of the surface's whole
// picture (PictureArea).
void ShadeNightSide(const Session& session, Surface& surface, UtcTime time);

}  // namespace corvex
