#include "mapdisplay/OutlineDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "datafiles/OutlineFile.h"
#include "foundation/Session.h"
#include "mapdisplay/OutlineCourses.h"
#include "mapdisplay/Projection.h"
#include "mapdisplay/Surface.h"
#include "platform/Platform.h"

namespace corvex {

namespace {

// The jump rule: a point more than this from the previous one in x or y
// starts a new polyline.
constexpr float kJump = 2000.0f;

constexpr const char* kRegionMessage = "We had a problem printing REGION2.dat";
constexpr const char* kStatesMessage = "We had a problem plotting the USA data from STATES.dat";

constexpr OutlineStyle kMainBorders{
    kStateBordersFile, kStatesMessage, OutlineClamp::kBeforeJumpTest, 1, 1, 14522777, kWhite, true};
constexpr OutlineStyle kMainRegion{
    kRegionOutlineFile, kRegionMessage, OutlineClamp::kAfterJumpTest, 0, 0, 13404296, kWhite, false};
constexpr OutlineStyle kOpeningRegion{
    kRegionOutlineFile, kRegionMessage, OutlineClamp::kNone, 2, 1, 10066329, 1, false};
constexpr OutlineStyle kOpeningBorders{kStateBordersFile, kStatesMessage, OutlineClamp::kNone, 1, 0, 10066329, 1, true};

}  // namespace

bool DrawOutline(const MapView& view, const OutlineStyle& style, Surface& surface, Platform& platform) {
    if (style.lineWidthAtStart > 0) surface.SetLineWidth(style.lineWidthAtStart);
    bool penUp = true;
    float previousX = 0, previousY = 0;
    MapView unclamped = view;
    unclamped.Clamp = false;

    const auto points = LoadOutlineFile(style.fileName);
    if (points) {
        // A point passed over keeps the previous point, so with that rule
        // every point counts.
        const FarPoints far(unclamped, style.ignoreOutside ? std::nullopt : surface.ShownArea(), kJump,
                            style.clamp == OutlineClamp::kNone ? 0 : kClampLimit);
        OutlineCourses courses(unclamped, points, far);
        for (size_t i = 0; i < points->items.size(); ++i) {
            if (points->items[i].Separator) {
                penUp = true;
                if (style.bordersRule) previousX = previousY = 0;
                continue;
            }
            // Nothing drawn to, at or from a point passed over can show; the
            // line after it would start there, so it starts anew.
            if (!courses.MayShow(i)) {
                penUp = true;
                continue;
            }
            MapPoint p = PlaceOutlineCourse(unclamped, courses.Course(i));
            float x = p.X, y = p.Y;
            if (style.clamp == OutlineClamp::kBeforeJumpTest) {
                x = ClampCoordinate(x);
                y = ClampCoordinate(y);
            }
            if (style.ignoreOutside && !style.ignoreOutside->Contains(x, y)) continue;
            // A long gap between two points is never bridged: the second
            // starts a new polyline.
            if (std::fabs(x - previousX) > kJump || std::fabs(y - previousY) > kJump) penUp = true;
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
        }
    }
    if (!points || !points->complete) {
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

bool DrawStateBorders(const Session& session, Surface& surface, Platform& platform) {
    if (!DrawOutline(HomeView(session), kMainBorders, surface, platform)) return false;
    DrawHomeMarker(surface);
    return true;
}

bool DrawRegionOutline(const Session& session, Surface& surface, Platform& platform) {
    return DrawOutline(HomeView(session), kMainRegion, surface, platform);
}

namespace {

// Everything the outlines around home depend on, exactly: a float's every
// bit counts.
std::string HomeOutlinesKey(const Session& session) {
    const std::string borders = OutlineFileStamp(kStateBordersFile);
    const std::string region = OutlineFileStamp(kRegionOutlineFile);
    if (borders.empty() || region.empty()) return {};
    char view[96];
    std::snprintf(view, sizeof view, "%a %a %a", static_cast<double>(session.HomeLat),
                  static_cast<double>(session.HomeLon), static_cast<double>(session.ScaleFactor));
    return std::string("home outlines ") + view + "\n" + borders + "\n" + region;
}

}  // namespace

void DrawHomeOutlines(const Session& session, Surface& surface, Platform& platform) {
    surface.DrawKeptLayer(HomeOutlinesKey(session), [&](Surface& layer) {
        const bool borders = DrawStateBorders(session, layer, platform);
        const bool region = DrawRegionOutline(session, layer, platform);
        return borders && region;
    });
}

void DrawOpeningRegionOutline(Surface& surface, Platform& platform) {
    DrawOutline(OpeningView(), kOpeningRegion, surface, platform);
}

void DrawOpeningStateBorders(Surface& surface, Platform& platform) {
    DrawOutline(OpeningView(), kOpeningBorders, surface, platform);
}

}  // namespace corvex
