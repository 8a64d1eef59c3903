#pragma once
// A pattern's closed curve, as the map, the printed map and the printed
// station page draw it.

#include "surface/Surface.h"

namespace corvex {

struct CurvePoint {
    float x = 0, y = 0;
};

// The curve through the bearings 0, step, 2 step, ... below 360 degrees:
// a line of no length at the first point, a line to each next point, then
// one back to the first. `pointAt(bearing)` gives a bearing's point and
// `colourAt(point)` its colour; a line takes the colour of its end point,
// the closing one that of the last point.
template <typename PointAt, typename ColourAt>
void DrawClosedCurve(Surface& surface, int step, PointAt pointAt, ColourAt colourAt) {
    CurvePoint first, previous;
    Colour previousColour = kBlack;
    for (int a = 0; a < 360; a += step) {
        const CurvePoint point = pointAt(a);
        const Colour colour = colourAt(point);
        if (a == 0) {
            first = point;
            surface.Line(point.x, point.y, point.x, point.y, colour);
        } else {
            surface.Line(previous.x, previous.y, point.x, point.y, colour);
        }
        previous = point;
        previousColour = colour;
    }
    surface.Line(previous.x, previous.y, first.x, first.y, previousColour);
}

}  // namespace corvex
