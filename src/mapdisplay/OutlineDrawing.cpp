#include "mapdisplay/OutlineDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "datafiles/FileLookup.h"
#include "datafiles/OutlineFile.h"
#include "foundation/Session.h"
#include "mapdisplay/OutlineCacheFile.h"
#include "mapdisplay/OutlineCourses.h"
#include "mapdisplay/Projection.h"
#include "platform/Platform.h"
#include "surface/Surface.h"

namespace corvex {

namespace {

// The jump rule: a point more than this from the previous one in x or y
// starts a new polyline.
constexpr float kJump = 2000.0f;

constexpr const char* kRegionMessage = "We had a problem printing REGION2.dat";
constexpr const char* kStatesMessage = "We had a problem plotting the USA data from STATES.dat";

constexpr OutlineStyle kMainBorders{.fileName = kStateBordersFile,
                                    .failureMessage = kStatesMessage,
                                    .clamp = OutlineClamp::kBeforeJumpTest,
                                    .lineWidthAtStart = 1,
                                    .lineWidthAtEnd = 1,
                                    .segmentColour = kGreyBlue,
                                    .penUpColour = kWhite,
                                    .bordersRule = true,
                                    .coursesOnDisk = true};
constexpr OutlineStyle kMainRegion{.fileName = kRegionOutlineFile,
                                   .failureMessage = kRegionMessage,
                                   .clamp = OutlineClamp::kAfterJumpTest,
                                   .lineWidthAtStart = 0,
                                   .lineWidthAtEnd = 0,
                                   .segmentColour = kDuskBlue,
                                   .penUpColour = kWhite,
                                   .bordersRule = false,
                                   .coursesOnDisk = true};
constexpr OutlineStyle kOpeningRegion{.fileName = kRegionOutlineFile,
                                      .failureMessage = kRegionMessage,
                                      .clamp = OutlineClamp::kNone,
                                      .lineWidthAtStart = 2,
                                      .lineWidthAtEnd = 1,
                                      .segmentColour = kGrey153,
                                      .penUpColour = kAlmostBlack,
                                      .bordersRule = false};
constexpr OutlineStyle kOpeningBorders{.fileName = kStateBordersFile,
                                       .failureMessage = kStatesMessage,
                                       .clamp = OutlineClamp::kNone,
                                       .lineWidthAtStart = 1,
                                       .lineWidthAtEnd = 0,
                                       .segmentColour = kGrey153,
                                       .penUpColour = kAlmostBlack,
                                       .bordersRule = true};

}  // namespace

namespace {

// Draws the points of one outline file in turn, as the style says.
class OutlinePen {
public:
    OutlinePen(const OutlineStyle& style, Surface& surface) : style_(style), surface_(surface) {}

    void Separator() {
        penUp_ = true;
        if (style_.bordersRule) previousX_ = previousY_ = 0;
    }
    // The line after a point passed over starts anew.
    void PassOver() { penUp_ = true; }

    void Point(MapPoint p) {
        float x = p.X, y = p.Y;
        if (style_.clamp == OutlineClamp::kBeforeJumpTest) {
            x = ClampCoordinate(x);
            y = ClampCoordinate(y);
        }
        if (style_.ignoreOutside && !style_.ignoreOutside->Contains(x, y)) return;
        // A long gap between two points is never bridged: the second
        // starts a new polyline.
        if (std::fabs(x - previousX_) > kJump || std::fabs(y - previousY_) > kJump) penUp_ = true;
        if (style_.liftOutside && !style_.liftOutside->Contains(x, y)) penUp_ = true;
        if (style_.clamp == OutlineClamp::kAfterJumpTest) {
            x = ClampCoordinate(x);
            y = ClampCoordinate(y);
        }
        if (penUp_) {
            surface_.Line(x, y, x, y, style_.penUpColour);
            penUp_ = false;
        } else if (!style_.bordersRule || (previousX_ != 0 && previousY_ != 0)) {
            surface_.Line(previousX_, previousY_, x, y, style_.segmentColour);
        }
        previousX_ = x;
        previousY_ = y;
    }

private:
    const OutlineStyle& style_;
    Surface& surface_;
    bool penUp_ = true;
    float previousX_ = 0, previousY_ = 0;
};

// Whether this is the first drawing of the outline file of `points`, as
// it is now, to ask.
bool FirstDrawingOf(const std::shared_ptr<const OutlinePoints>& points) {
    static std::mutex mutex;
    static std::set<std::string> drawn;
    std::string stamp = FileStamp(points->path);
    const std::lock_guard lock(mutex);
    return drawn.insert(std::move(stamp)).second;
}

// A file kept in memory, with the courses of its points kept for the next
// maps; false when it could not be read completely.
bool DrawKeptOutline(const MapView& unclamped, const OutlineStyle& style, Surface& surface) {
    const std::string cacheFolder = OutlineCacheFolder();
    const auto points = LoadOutlineThroughCache(style.fileName, cacheFolder);
    if (!points) return false;
    OutlinePen pen(style, surface);
    // A point passed over keeps the previous point, so with that rule
    // every point counts.
    const FarPoints far(unclamped, style.ignoreOutside ? std::nullopt : surface.ShownArea(), kJump,
                        style.clamp == OutlineClamp::kNone ? 0 : kClampLimit);
    // Later homes of a run are new ones, which no file holds.
    const bool firstOnDisk = style.coursesOnDisk && FirstDrawingOf(points);
    if (firstOnDisk) LoadCoursesThroughCache(points, unclamped, cacheFolder);
    OutlineCourses courses(unclamped, points, far);
    for (size_t i = 0; i < points->items.size(); ++i) {
        switch (courses.UseOf(i)) {
            case OutlineCourses::kSeparator:
                pen.Separator();
                break;
            case OutlineCourses::kPassedOver:
                // Nothing drawn to, at or from a point passed over can show.
                pen.PassOver();
                break;
            case OutlineCourses::kPlaced:
                pen.Point(PlaceOutlineCourse(unclamped, courses.Course(i)));
                break;
        }
    }
    courses.Finish();
    if (firstOnDisk && courses.Computed()) WriteCourseCache(points, courses, cacheFolder);
    return points->complete;
}

// A file too large to keep, drawn as it is read: every point is projected
// and drawn, in memory that does not grow with the file.
bool DrawStreamedOutline(const MapView& unclamped, const OutlineStyle& style, Surface& surface) {
    OutlinePen pen(style, surface);
    const CourseEnd centre = CourseEndA(unclamped.CentreLat, unclamped.CentreLonWest);
    return ReadOutlineFile(style.fileName, [&](const OutlineItem& item) {
        if (item.Separator) {
            pen.Separator();
            return;
        }
        const CourseEnd point = CourseEndB(item.Lat, NormaliseLongitude(item.Lon));
        pen.Point(PlaceOutlineCourse(unclamped, OutlineCourse(centre, point)));
    });
}

}  // namespace

bool DrawOutline(const MapView& view, const OutlineStyle& style, Surface& surface, Platform& platform) {
    if (style.lineWidthAtStart > 0) surface.SetLineWidth(style.lineWidthAtStart);
    MapView unclamped = view;
    unclamped.Clamp = false;
    bool complete = false;
    try {
        complete = IsLargeOutlineFile(style.fileName) ? DrawStreamedOutline(unclamped, style, surface)
                                                      : DrawKeptOutline(unclamped, style, surface);
    } catch (const std::bad_alloc&) {
        // The courses of a file too large for the memory left: its failure.
    }
    if (!complete) {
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

bool DrawOpeningRegionOutline(Surface& surface, Platform& platform) {
    return DrawOutline(OpeningView(), kOpeningRegion, surface, platform);
}

bool DrawOpeningStateBorders(Surface& surface, Platform& platform) {
    return DrawOutline(OpeningView(), kOpeningBorders, surface, platform);
}

}  // namespace corvex
