#pragma once
// A pattern's closed curve, as the map, the printed map and the printed
// station page draw it.

#include <array>
#include <cstddef>

#include "surface/Surface.h"

namespace corvex {

// The lines of a curve, gathered into runs of one colour that go to the
// surface as one polyline each: a pattern's 180 lines in one call instead of
// a call each.
class CurveLines {
public:
    explicit CurveLines(Surface& surface) : surface_(surface) {}
    CurveLines(const CurveLines&) = delete;
    CurveLines& operator=(const CurveLines&) = delete;
    ~CurveLines() { Flush(); }

    void Start(CurvePoint point) {
        Flush();
        points_[0] = point;
        count_ = 1;
    }
    // A line from the last point to `point`.
    void To(CurvePoint point, Colour colour) {
        if (count_ > 1 && (colour != colour_ || count_ == points_.size())) Flush();
        colour_ = colour;
        points_[count_++] = point;
    }
    // Draws the lines gathered so far; the next line starts at their end.
    void Flush() {
        if (count_ > 1) surface_.Polyline({points_.data(), count_}, colour_);
        points_[0] = points_[count_ - 1];
        count_ = 1;
    }

private:
    Surface& surface_;
    std::array<CurvePoint, 192> points_{};
    size_t count_ = 1;
    Colour colour_ = kBlack;
};

// The curve through the bearings 0, step, 2 step, ... below 360 degrees:
// a line of no length at the first point, a line to each next point, then
// one back to the first. `pointAt(bearing)` gives a bearing's point and
// `colourAt(point)` its colour; a line takes the colour of its end point,
// the closing one that of the last point.
template <typename PointAt, typename ColourAt>
void DrawClosedCurve(Surface& surface, int step, PointAt pointAt, ColourAt colourAt) {
    CurveLines lines(surface);
    CurvePoint first;
    Colour previousColour = kBlack;
    for (int a = 0; a < 360; a += step) {
        const CurvePoint point = pointAt(a);
        const Colour colour = colourAt(point);
        if (a == 0) {
            first = point;
            lines.Start(point);
        }
        lines.To(point, colour);
        previousColour = colour;
    }
    lines.To(first, previousColour);
}

}  // namespace corvex
