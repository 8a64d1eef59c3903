#include "mapdisplay/OutlineDrawing.h"

#include <cmath>
#include <string>

#include "datafiles/OutlineFile.h"
#include "foundation/Session.h"
#include "mapdisplay/Projection.h"
#include "mapdisplay/Surface.h"
#include "platform/Platform.h"

namespace corvex {

namespace {

constexpr const char* kRegionMessage = "We had a problem printing REGION2.dat";
constexpr const char* kStatesMessage = "We had a problem plotting the USA data from STATES.dat";

constexpr OutlineStyle kMainBorders{kStateBordersFile, kStatesMessage, OutlineClamp::kBeforeJumpTest, 1, 1,
                                    14522777, kWhite, true};
constexpr OutlineStyle kMainRegion{kRegionOutlineFile, kRegionMessage, OutlineClamp::kAfterJumpTest, 0, 0,
                                   13404296, kWhite, false};
constexpr OutlineStyle kOpeningRegion{kRegionOutlineFile, kRegionMessage, OutlineClamp::kNone, 2, 1,
                                      10066329, 1, false};
constexpr OutlineStyle kOpeningBorders{kStateBordersFile, kStatesMessage, OutlineClamp::kNone, 1, 0,
                                       10066329, 1, true};

}  // namespace

bool DrawOutline(const MapView& view, const OutlineStyle& style, Surface& surface, Platform& platform) {
    if (style.lineWidthAtStart > 0) surface.SetLineWidth(style.lineWidthAtStart);
    bool penUp = true;
    float previousX = 0, previousY = 0;
    MapView unclamped = view;
    unclamped.Clamp = false;

    bool ok = ReadOutlineFile(style.fileName, [&](const OutlineItem& item) {
        if (item.Separator) {
            penUp = true;
            if (style.bordersRule) previousX = previousY = 0;
            return;
        }
        MapPoint p = ProjectOutlinePoint(unclamped, item.Lat, NormaliseLongitude(item.Lon));
        float x = p.X, y = p.Y;
        if (style.clamp == OutlineClamp::kBeforeJumpTest) {
            x = ClampCoordinate(x);
            y = ClampCoordinate(y);
        }
        if (style.ignoreOutside && !style.ignoreOutside->Contains(x, y)) return;
        // A long gap between two points is never bridged: the second starts
        // a new polyline.
        if (std::fabs(x - previousX) > 2000.0f || std::fabs(y - previousY) > 2000.0f) penUp = true;
        if (style.liftOutside && !style.liftOutside->Contains(x, y)) penUp = true;
        if (style.clamp == OutlineClamp::kAfterJumpTest) {
            x = ClampCoordinate(x);
            y = ClampCoordinate(y);
        }
        if (penUp) {
            surface.Line(x, y, x, y, style.penUpColour);
            penUp = false;
        } else if (!style.bordersRule || (previousX != 0 && previousY != 0)) {
            surface.Line(previousX, previousY, x, y, style.segmentColour);
        }
        previousX = x;
        previousY = y;
    });
    if (!ok) {
        platform.ShowMessage(style.failureMessage);
        return false;
    }
    if (style.lineWidthAtEnd > 0) surface.SetLineWidth(style.lineWidthAtEnd);
    return true;
}

void DrawHomeMarker(Surface& surface, float centreX, float centreY) {
    surface.Circle(centreX, centreY, 50, kRed);
    surface.Line(centreX - 50, centreY, centreX + 50, centreY, kRed);
    surface.Line(centreX, centreY - 50, centreX, centreY + 50, kRed);
}

void DrawStateBorders(const Session& session, Surface& surface, Platform& platform) {
    if (DrawOutline(HomeView(session), kMainBorders, surface, platform)) DrawHomeMarker(surface);
}

void DrawRegionOutline(const Session& session, Surface& surface, Platform& platform) {
    DrawOutline(HomeView(session), kMainRegion, surface, platform);
}

void DrawOpeningRegionOutline(Surface& surface, Platform& platform) {
    DrawOutline(OpeningView(), kOpeningRegion, surface, platform);
}

void DrawOpeningStateBorders(Surface& surface, Platform& platform) {
    DrawOutline(OpeningView(), kOpeningBorders, surface, platform);
}

}  // namespace corvex
