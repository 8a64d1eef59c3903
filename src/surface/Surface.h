#pragma once
// The drawing surface every map is drawn on: 12000 x 9000 user units, origin
// at the top left, y downwards; it keeps what is drawn until cleared.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "foundation/Palette.h"

namespace corvex {

// The units a map picture shows: the full width, and down to the legend's
// foot below the 9000 of the drawing.
inline constexpr double kMapUnitsWide = 12000;
inline constexpr double kMapUnitsHigh = 9450;

// A rectangle of user units, edges included.
struct UnitArea {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// A point of a curve, in user units.
struct CurvePoint {
    float x = 0, y = 0;
};

class Surface {
public:
    virtual ~Surface() = default;

    // Erases everything to the background and puts the text position at (0, 0).
    virtual void Clear() = 0;
    // A line in the current line width; equal points set a single dot.
    virtual void Line(double x1, double y1, double x2, double y2, Colour colour) = 0;
    // A line from the end of the previous line.
    virtual void LineTo(double x, double y, Colour colour) = 0;
    // A line from each of `points` to the next, in one colour: the same as
    // drawing them one by one, which a surface of pixels does in one go.
    virtual void Polyline(std::span<const CurvePoint> points, Colour colour) {
        for (size_t i = 1; i < points.size(); ++i) {
            Line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, colour);
        }
    }
    virtual void Box(double x1, double y1, double x2, double y2, Colour colour, bool filled) = 0;
    virtual void Circle(double x, double y, double radius, Colour colour) = 0;
    // Sets one dot and moves the text position there.
    virtual void Point(double x, double y, Colour colour) = 0;
    // Writes at the text position, then moves it to the start of the next line.
    virtual void Print(const std::string& text) = 0;

    // Runs `draw` on this surface right after a Clear. A surface that keeps
    // pictures may instead restore what an earlier `draw` with the same
    // non-empty `key` drew, when that one returned true (the picture may be
    // kept). The key must name everything the picture depends on.
    virtual void DrawKeptLayer(const std::string& key, const std::function<bool(Surface&)>& draw) {
        (void)key;
        draw(*this);
    }

    // Runs `draw` on this surface as it is now. A surface of pixels may
    // instead put back the whole picture that an earlier `draw` with the same
    // non-empty `key` left, when that one returned true: it stores it, with
    // its size, in a file of the name `file` begins (a later run reads it).
    // The key must name everything the picture depends on, what was on the
    // surface before `draw` too.
    virtual void DrawStoredLayer(const std::string& file, const std::string& key,
                                 const std::function<bool(Surface&)>& draw) {
        (void)file;
        (void)key;
        draw(*this);
    }

    // On a surface that shows only part of its units (an image of the map),
    // the units in which a line of the current width can still set a visible
    // pixel: a line wholly outside them may be left out. Unset where every
    // operation counts (a recording, the plain drawing).
    virtual std::optional<UnitArea> ShownArea() const { return std::nullopt; }

    // On a surface of pixels, the row of pixels that a line across the
    // picture at height `y`, in the current line width, sets: of such lines
    // on the same row only the last one shows. Unset where every operation
    // counts.
    virtual std::optional<long> PixelRowAcross(double y) const {
        (void)y;
        return std::nullopt;
    }

    // The units the whole picture spans, edge to edge: an image whose shape
    // is not the map's shows more than 12000 x 9450 (beside the map or below
    // it). A surface without pixels of its own (a recording, a printed page)
    // spans the map picture.
    virtual UnitArea PictureArea() const { return {0, 0, kMapUnitsWide, kMapUnitsHigh}; }

    virtual void SetLineWidth(int width) = 0;
    virtual void SetFontSize(double points) = 0;
    virtual void SetTextColour(Colour colour) = 0;
};

// Moves the text position to (x, y) and leaves no mark: a white dot, which
// the surfaces draw as no ink.
inline void MoveTextPosition(Surface& surface, double x, double y) { surface.Point(x, y, kWhite); }

}  // namespace corvex
