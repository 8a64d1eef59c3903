/*
 * Converts a station's pattern and tower positions into surface coordinates and draws them with
 * the legend. Bearings run clockwise from the top: the sine moves a point right, the cosine moves
 * it up, which is towards smaller y, and the aspect ratio stretches x alone. DrawBrowserPattern
 * has to come first because it clears the surface; the legend and the tower layout are then added
 * beside the curve.
 */
#include "stationdata/StationPatternView.h"

#include <algorithm>
#include <cmath>

#include "foundation/Session.h"
#include "surface/Surface.h"

namespace corvex {

namespace {

constexpr Colour kGridColour = kGrey221;
constexpr Colour kEnlargedColour = kSoftBlue;
constexpr Colour kBearingTextColour = kGrey136;
constexpr Colour kRingColour = kGrey204;
constexpr Colour kTowerColour = kBlue;

// 10000 / 1985 is about 5.04, the "Enlarged 5x" of the legend.
constexpr double kPatternRadius = 1985;
constexpr double kEnlargedRadius = 10000;

double Sin(double degrees) { return std::sin(degrees / kDegPerRad); }
double Cos(double degrees) { return std::cos(degrees / kDegPerRad); }

struct Point2 {
    double x, y;
};

// The pattern point toward bearing `a` at `scale` units per unit of field.
Point2 PatternPoint(const HorizontalPattern& pattern, int a, double scale, float aspectRatio) {
    const double e = pattern[a];
    return {kBrowserPatternX + aspectRatio * scale * Sin(a) * e, kBrowserPatternY - scale * Cos(a) * e};
}

// The enlargement shows only inside this box; elsewhere it is drawn white.
Colour EnlargedColour(const Point2& p) {
    // The box reaches 2000 units from the centre at 6000, 6500 on each side, edges included.
    const bool inside = p.x >= 4000 && p.x <= 8000 && p.y >= 4500 && p.y <= 8500;
    return inside ? kEnlargedColour : kWhite;
}

}  // namespace

// The comparison is exact, so a lower-case "n" gets the dark red too.
Colour StationPatternColour(const std::string& hoursCode) {
    if (hoursCode == "N") return kBlack;
    if (hoursCode == "C") return kTeal;
    if (hoursCode == "D") return kDarkGreen;
    return kRed170;
}

bool DrawBrowserPattern(Surface& surface, const HorizontalPattern& pattern, const std::string& hoursCode,
                        float aspectRatio) {
    surface.Clear();
    // The 36 spokes run from radius 300 to 2180, which keeps the centre open and reaches past the
    // curve's 1985.
    for (int a = 0; a <= 350; a += 10) {
        surface.Line(kBrowserPatternX + aspectRatio * 300 * Sin(a), kBrowserPatternY - 300 * Cos(a),
                     kBrowserPatternX + aspectRatio * 2180 * Sin(a), kBrowserPatternY - 2180 * Cos(a), kGridColour);
    }
    surface.Circle(kBrowserPatternX, kBrowserPatternY, 30, kRed);
    const Colour curve = StationPatternColour(hoursCode);

    // Sized by the largest horizontal or vertical extent.
    double extent = 0;
    // Samples the same even bearings as the curve below. If the largest extent is a field of 2
    // toward bearing 90, f becomes 992.5 and the curve reaches 1985 units to the right, before the
    // aspect ratio.
    for (int a = 0; a < 360; a += 2) {
        extent = std::max({extent, std::fabs(Sin(a) * pattern[a]), std::fabs(Cos(a) * pattern[a])});
    }
    // An extent of zero or infinity gives no usable scale; the surface then keeps the grid and the
    // centre dot.
    if (!(extent > 0) || !std::isfinite(extent)) return false;

    const double f = kPatternRadius / extent;
    const Point2 start = PatternPoint(pattern, 0, f, aspectRatio);
    // A line of no length sets the point from which the first LineTo continues.
    surface.Line(start.x, start.y, start.x, start.y, curve);
    for (int a = 2; a < 360; a += 2) {
        const Point2 p = PatternPoint(pattern, a, f, aspectRatio);
        surface.LineTo(p.x, p.y, curve);
    }
    surface.LineTo(start.x, start.y, curve);

    // White lines are drawn, not skipped: outside its box the enlargement
    // paints over the grid and the curve.
    const double g = kEnlargedRadius / extent;
    const Point2 first = PatternPoint(pattern, 0, g, aspectRatio);
    Colour colour = EnlargedColour(first);
    surface.Line(first.x, first.y, first.x, first.y, colour);
    // Goes through each whole degree, where the smaller curve takes every second one. A segment
    // has the colour of its end point, so one that crosses the box edge is not split.
    for (int a = 1; a < 360; ++a) {
        const Point2 q = PatternPoint(pattern, a, g, aspectRatio);
        colour = EnlargedColour(q);
        surface.LineTo(q.x, q.y, colour);
    }
    surface.LineTo(first.x, first.y, colour);

    surface.SetTextColour(kBearingTextColour);
    for (int a = 0; a <= 330; a += 30) {
        const double x = kBrowserPatternX + aspectRatio * 2400 * Sin(a);
        const double y = kBrowserPatternY - 2400 * Cos(a);
        surface.Box(x - 165, y - 120, x + 210, y + 165, kWhite, true);
        const std::string digits = std::to_string(a);
        const double length = static_cast<double>(digits.size()) + 1;
        // Shifts the text left by 45 units per character, counting one blank: 90 for "0", 180 for
        // "330".
        MoveTextPosition(surface, x - 45 * length, y - 105);
        surface.Print(" " + digits + " ");
    }
    surface.SetTextColour(0);
    return true;
}

void DrawBrowserLegend(Surface& surface) {
    const struct {
        double y;
        const char* text;
        Colour colour;
    } lines[] = {
        {6200, "Unlimited", 153}, {6450, "Daytime", kDarkGreen},          {6700, "Critical", kTeal},
        {6950, "Nighttime", 0},   {7200, "Enlarged 5x", kEnlargedColour},
    };
    for (const auto& line : lines) {
        MoveTextPosition(surface, 500, line.y);
        surface.SetTextColour(line.colour);
        surface.Print(line.text);
    }
}

void DrawTowerLayout(Surface& surface, const StationRecord& station, int16_t towerCount, float aspectRatio) {
    const double k = kDegPerRad;
    for (int r = 1; r <= 4; ++r) {
        // The scale is 120 units per radian, so the rings lie about 188 units apart. Towers use
        // the same scale: one spaced 180 degrees falls on the second ring.
        const double radius = 120.0 * 90 * r / k;
        for (int tenth = 0; tenth <= 3600; ++tenth) {
            const double b = tenth / 10.0;
            surface.Point(kTowerDiagramX + aspectRatio * radius * Sin(b), kTowerDiagramY - radius * Cos(b),
                          kRingColour);
        }
    }
    // Towers are numbered from 1; the clamp keeps the index within kMaxTowers and draws none for a
    // negative count.
    const int count = std::clamp<int>(towerCount, 0, kMaxTowers);
    for (int i = 1; i <= count; ++i) {
        const TowerEntry& tower = station.Towers[i];
        const double distance = 120.0 * (tower.Spacing / k);
        const double x = kTowerDiagramX + aspectRatio * distance * Sin(tower.Bearing);
        const double y = kTowerDiagramY - distance * Cos(tower.Bearing);
        surface.Circle(x, y, 30, kTowerColour);
        // Three smaller circles inside the outer one mark the first tower.
        if (i == 1) {
            for (double radius : {23.0, 16.0, 9.0}) surface.Circle(x, y, radius, kTowerColour);
        }
    }
}

}  // namespace corvex
