#include "mapdisplay/OutlineDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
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

    void Point(MapPoint p) { Point(p.X, p.Y); }
    void Point(float x, float y) {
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

// The area whose far points a drawing of `style` on `surface` passes over.
std::optional<UnitArea> AreaShownFor(const OutlineStyle& style, const Surface& surface) {
    // A point passed over keeps the previous point, so with that rule every
    // point counts.
    return style.ignoreOutside ? std::nullopt : surface.ShownArea();
}

// A kept outline file made ready to draw on a surface: its points read,
// and its courses started on the helper threads, which go on computing
// them while this thread draws something else.
struct ReadyOutline {
    ReadyOutline(const MapView& unclamped, std::shared_ptr<const OutlinePoints> read, const FarPoints& passedOver,
                 bool firstDrawingOnDisk)
        : points(std::move(read)), far(passedOver), firstOnDisk(firstDrawingOnDisk), courses(unclamped, points, far) {}

    std::shared_ptr<const OutlinePoints> points;
    FarPoints far;
    bool firstOnDisk;  // the courses come from the course file or go into it
    OutlineCourses courses;
};

// Null for a file that could not be read completely.
std::unique_ptr<ReadyOutline> MakeReady(const MapView& unclamped, const OutlineStyle& style, const Surface& surface,
                                        const std::string& cacheFolder) {
    auto points = LoadOutlineThroughCache(style.fileName, cacheFolder);
    if (!points) return nullptr;
    const FarPoints far(unclamped, AreaShownFor(style, surface), kJump,
                        style.clamp == OutlineClamp::kNone ? 0 : kClampLimit);
    // Later homes of a run are new ones, which no file holds.
    const bool firstOnDisk = style.coursesOnDisk && FirstDrawingOf(points);
    if (firstOnDisk) LoadCoursesThroughCache(points, unclamped, cacheFolder);
    return std::make_unique<ReadyOutline>(unclamped, std::move(points), far, firstOnDisk);
}

bool SameArea(const std::optional<UnitArea>& a, const std::optional<UnitArea>& b) {
    if (!a || !b) return !a && !b;
    return a->Left == b->Left && a->Top == b->Top && a->Right == b->Right && a->Bottom == b->Bottom;
}

// A file kept in memory, with the courses of its points kept for the next
// maps; false when it could not be read completely. `ready`, made ready
// earlier, is drawn when it was for the area the surface now shows.
bool DrawKeptOutline(const MapView& unclamped, const OutlineStyle& style, Surface& surface,
                     std::unique_ptr<ReadyOutline> ready) {
    const std::string cacheFolder = OutlineCacheFolder();
    if (!ready || !SameArea(ready->far.MadeFrom().shown, AreaShownFor(style, surface))) {
        ready = MakeReady(unclamped, style, surface, cacheFolder);
    }
    if (!ready) return false;
    const auto& points = ready->points;
    OutlineCourses& courses = ready->courses;
    OutlinePen pen(style, surface);
    for (size_t i = 0; i < points->items.size(); ++i) {
        switch (courses.UseOf(i)) {
            case OutlineCourses::kSeparator:
                pen.Separator();
                break;
            case OutlineCourses::kPassedOver:
                // Nothing drawn to, at or from a point passed over can show.
                pen.PassOver();
                break;
            case OutlineCourses::kPlaced: {
                const OutlineCourses::Place place = courses.PlaceOf(i);
                pen.Point(place.X, place.Y);
                break;
            }
        }
    }
    courses.Finish();
    if (ready->firstOnDisk && courses.Computed()) WriteCourseCache(points, courses, cacheFolder);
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

namespace {

MapView Unclamped(const MapView& view) {
    MapView unclamped = view;
    unclamped.Clamp = false;
    return unclamped;
}

// DrawOutline, of a file that may have been made ready earlier.
bool DrawOutlineReady(const MapView& view, const OutlineStyle& style, Surface& surface, Platform& platform,
                      std::unique_ptr<ReadyOutline> ready) {
    if (style.lineWidthAtStart > 0) surface.SetLineWidth(style.lineWidthAtStart);
    const MapView unclamped = Unclamped(view);
    bool complete = false;
    try {
        complete = IsLargeOutlineFile(style.fileName) ? DrawStreamedOutline(unclamped, style, surface)
                                                      : DrawKeptOutline(unclamped, style, surface, std::move(ready));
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

// A kept file made ready for `surface` as it is now, or null: its
// drawing will then read it (and tell what failed).
std::unique_ptr<ReadyOutline> ReadyToDraw(const MapView& view, const OutlineStyle& style, const Surface& surface) {
    if (IsLargeOutlineFile(style.fileName)) return nullptr;
    try {
        return MakeReady(Unclamped(view), style, surface, OutlineCacheFolder());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

bool DrawOutline(const MapView& view, const OutlineStyle& style, Surface& surface, Platform& platform) {
    return DrawOutlineReady(view, style, surface, platform, nullptr);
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
        // The region's courses are computed on the other cores while the
        // borders are drawn.
        auto region = ReadyToDraw(HomeView(session), kMainRegion, layer);
        const bool borders = DrawStateBorders(session, layer, platform);
        return DrawOutlineReady(HomeView(session), kMainRegion, layer, platform, std::move(region)) && borders;
    });
}

bool DrawOpeningRegionOutline(Surface& surface, Platform& platform) {
    return DrawOutline(OpeningView(), kOpeningRegion, surface, platform);
}

bool DrawOpeningStateBorders(Surface& surface, Platform& platform) {
    return DrawOutline(OpeningView(), kOpeningBorders, surface, platform);
}

}  // namespace corvex
