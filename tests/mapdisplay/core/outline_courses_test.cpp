#include <gtest/gtest.h>

#include <string>

#include "datafiles/OutlineFile.h"
#include "mapdisplay/OutlineCourses.h"
#include "mapdisplay/Projection.h"

namespace corvex {
namespace {

constexpr float kJump = 2000;

struct View {
    const char* name;
    float lat, lonWest, scale;
    UnitArea shown;
};

// Views of a wide and of a tall image around homes near and far.
const View kViews[] = {
    {"Plano, wide image", 33.24278f, 96.54139f, 200, {-2400, -12, 14400, 9462}},
    {"Plano, most zoomed in", 33.24278f, 96.54139f, 10000, {-12, -12, 12012, 9012}},
    {"Plano, most zoomed out", 33.24278f, 96.54139f, 50, {-12, -12, 12012, 9012}},
    {"Buenos Aires", -34.6f, 58.4f, 200, {-12, -12, 12012, 9012}},
    {"Anchorage", 61.2f, 149.9f, 400, {-12, -12, 12012, 9012}},
    {"near the pole", 89.9f, 10, 300, {-12, -12, 12012, 9012}},
    {"beside the date line", 0, -179.9f, 200, {-12, -12, 12012, 9012}},
};

// Placed exactly, a point called far lies beyond the shown area by more
// than a jump, so no line to or from it can show; and the course of every
// other point is known.
TEST(FarPoints, AFarPointNeverLiesWithinAJumpOfTheShownArea) {
    for (const char* file : {"REGION2.dat", "STATES.dat"}) {
        const auto points = LoadOutlineFile(std::string(CORVEX_DATA) + "/" + file);
        ASSERT_TRUE(points) << file;
        const auto terms = PointTermsOf(points);
        for (const View& v : kViews) {
            MapView view;
            view.CentreLat = v.lat;
            view.CentreLonWest = v.lonWest;
            view.ScaleFactor = v.scale;
            view.Clamp = false;
            const FarPoints far(view, v.shown, kJump, kClampLimit);
            ASSERT_TRUE(far.Any()) << v.name;
            OutlineCourses courses(view, points, far);
            const CourseEnd centre = CourseEndA(view.CentreLat, view.CentreLonWest);
            size_t farCount = 0, wrong = 0, unknown = 0;
            for (size_t i = 0; i < points->items.size(); ++i) {
                const OutlineItem& item = points->items[i];
                if (item.Separator) continue;
                const MapPoint p = PlaceOutlineCourse(
                    view, courses.Known(i) ? courses.Course(i) : OutlineCourse(centre, terms->ends[i]));
                const bool beyond = p.X < v.shown.Left - kJump || p.X > v.shown.Right + kJump ||
                                    p.Y < v.shown.Top - kJump || p.Y > v.shown.Bottom + kJump;
                if (far.IsFar(&terms->unit[3 * i])) {
                    ++farCount;
                    if (!beyond) ++wrong;
                } else if (!courses.Known(i)) {
                    ++unknown;
                }
            }
            EXPECT_EQ(wrong, 0u) << file << ", " << v.name;
            EXPECT_EQ(unknown, 0u) << file << ", " << v.name;
            // Guards against a test that passes by calling nothing far.
            if (v.scale >= 200) {
                EXPECT_GT(farCount, 0u) << file << ", " << v.name;
            }
        }
    }
}

TEST(FarPoints, NoPointIsFarWithoutAShownAreaOrWhenTheAreaPassesTheClampLimit) {
    MapView view;
    view.CentreLat = 33.24278f;
    view.CentreLonWest = 96.54139f;
    view.ScaleFactor = 200;
    EXPECT_FALSE(FarPoints(view, std::nullopt, kJump, kClampLimit).Any());
    // Beyond the limit a held point could come back within reach.
    EXPECT_FALSE(FarPoints(view, UnitArea{-29000, 0, 12000, 9000}, kJump, kClampLimit).Any());
    EXPECT_TRUE(FarPoints(view, UnitArea{-29000, 0, 12000, 9000}, kJump, 0).Any());
}

}  // namespace
}  // namespace corvex
