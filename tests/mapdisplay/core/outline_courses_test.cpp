#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "computations/GreatCircle.h"
#include "datafiles/OutlineFile.h"
#include "foundation/Session.h"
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

// The view around `v`'s home as a drawing places an outline in it: unclamped.
MapView UnclampedView(const View& v) {
    MapView view;
    view.CentreLat = v.lat;
    view.CentreLonWest = v.lonWest;
    view.ScaleFactor = v.scale;
    view.Clamp = false;
    return view;
}

// The sides of `area` (widened by `margin`) beyond which a placed point
// lies: 1 east, 2 west, 4 north, 8 south.
unsigned SidesBeyond(const MapPoint& p, const UnitArea& area, float margin) {
    return (p.X > area.Right + margin ? 1u : 0u) | (p.X < area.Left - margin ? 2u : 0u) |
           (p.Y < area.Top - margin ? 4u : 0u) | (p.Y > area.Bottom + margin ? 8u : 0u);
}

// Each point's terms are its course end as the great-circle routine makes
// it and its place on the unit sphere, bit for bit, whatever they share.
TEST(PointTerms, AreThePointsOwnCourseEndsAndPlaces) {
    const auto points = LoadOutlineFile(std::string(CORVEX_DATA) + "/STATES.dat");
    ASSERT_TRUE(points);
    const auto terms = PointTermsOf(points);
    ASSERT_EQ(terms->ends.size(), points->items.size());
    ASSERT_EQ(terms->unit.size(), 3 * points->items.size());
    size_t differing = 0;
    for (size_t i = 0; i < points->items.size(); ++i) {
        const OutlineItem& item = points->items[i];
        if (item.Separator) continue;
        const CourseEnd end = CourseEndB(item.Lat, NormaliseLongitude(item.Lon));
        const CourseEnd& got = terms->ends[i];
        const double lat = item.Lat / static_cast<double>(kDegPerRad);
        const double lon = NormaliseLongitude(item.Lon) / static_cast<double>(kDegPerRad);
        const float unit[3] = {static_cast<float>(std::cos(lat) * std::cos(lon)),
                               static_cast<float>(std::cos(lat) * std::sin(lon)), static_cast<float>(std::sin(lat))};
        const bool same = got.Lat == end.Lat && got.LonTerm == end.LonTerm && got.SinLat == end.SinLat &&
                          got.CosLat == end.CosLat && std::equal(unit, unit + 3, terms->unit.begin() + 3 * i);
        if (!same && ++differing <= 5) ADD_FAILURE() << "point " << i;
    }
    EXPECT_EQ(differing, 0u);
}

// Placed exactly, every point the drawing passes over lies beyond the shown
// area by more than a jump, or beyond it on a side shared with both its
// neighbours, so no line to, at or from it can show; and every other point
// has its course. The views around one centre go from a new one to a
// narrower and then a wider one.
TEST(FarPoints, APassedOverPointHasNoLineThatCanShowAndAPlacedOneItsPlace) {
    for (const char* file : {"REGION2.dat", "STATES.dat"}) {
        const auto points = LoadOutlineFile(std::string(CORVEX_DATA) + "/" + file);
        ASSERT_TRUE(points) << file;
        const auto terms = PointTermsOf(points);
        const auto& items = points->items;
        for (const View& v : kViews) {
            const MapView view = UnclampedView(v);
            const FarPoints far(view, v.shown, kJump, kClampLimit);
            ASSERT_TRUE(far.Any()) << v.name;
            OutlineCourses courses(view, points, far);
            const CourseEnd centre = CourseEndA(view.CentreLat, view.CentreLonWest);
            std::vector<unsigned> sides(items.size(), 15u);  // a separator: no line crosses it
            std::vector<bool> beyondJump(items.size(), false);
            std::vector<MapPoint> places(items.size());
            for (size_t i = 0; i < items.size(); ++i) {
                if (items[i].Separator) continue;
                const MapPoint p = places[i] = PlaceOutlineCourse(view, OutlineCourse(centre, terms->ends[i]));
                sides[i] = SidesBeyond(p, v.shown, 0);
                beyondJump[i] = SidesBeyond(p, v.shown, kJump) != 0;
            }
            size_t passedOver = 0, wrong = 0, unknown = 0, misplaced = 0;
            for (size_t i = 0; i < items.size(); ++i) {
                if (items[i].Separator) continue;
                if (courses.MayShow(i)) {
                    // Placed where its course places it, to the bit.
                    const OutlineCourses::Place place = courses.PlaceOf(i);
                    if (std::bit_cast<std::uint32_t>(place.X) != std::bit_cast<std::uint32_t>(places[i].X) ||
                        std::bit_cast<std::uint32_t>(place.Y) != std::bit_cast<std::uint32_t>(places[i].Y)) {
                        ++misplaced;
                    }
                    continue;
                }
                ++passedOver;
                const unsigned before = i == 0 ? 15u : sides[i - 1];
                const unsigned after = i + 1 == items.size() ? 15u : sides[i + 1];
                if (!beyondJump[i] && (sides[i] & before & after) == 0) ++wrong;
                if (!far.PassOver(*points, *terms, i) && !courses.Known(i)) ++unknown;
            }
            EXPECT_EQ(wrong, 0u) << file << ", " << v.name;
            EXPECT_EQ(unknown, 0u) << file << ", " << v.name;
            EXPECT_EQ(misplaced, 0u) << file << ", " << v.name;
            // Guards against a test that passes by passing nothing over.
            if (v.scale >= 200) {
                EXPECT_GT(passedOver, 0u) << file << ", " << v.name;
            }
        }
    }
}

// A stretch at a time, the drawing passes over exactly the points it passes
// over one at a time, at the ends of the file and of each stretch too; so
// it does with the file's chunks, while it makes them and once they are made
// (in another view: they depend on the file alone).
TEST(FarPoints, AStretchPassesOverWhatEachPointDoes) {
    for (const char* file : {"REGION2.dat", "STATES.dat"}) {
        const auto points = LoadOutlineFile(std::string(CORVEX_DATA) + "/" + file);
        ASSERT_TRUE(points) << file;
        const auto terms = PointTermsOf(points);
        const auto& items = points->items;
        OutlineChunks chunks;
        chunks.chunks.resize((items.size() + OutlineChunks::kPoints - 1) / OutlineChunks::kPoints);
        for (const View& v : kViews) {
            const MapView view = UnclampedView(v);
            const FarPoints far(view, v.shown, kJump, kClampLimit);
            auto passOverDiffers = [&](const std::vector<std::uint8_t>& passOver) {
                size_t differ = 0;
                for (size_t i = 0; i < items.size(); ++i) {
                    if (!items[i].Separator && (passOver[i] != 0) != far.PassOver(*points, *terms, i)) ++differ;
                }
                return differ;
            };
            if (&v == &kViews[0]) {
                // Made in stretches of a whole number of chunks, as the drawing makes them.
                std::vector<std::uint8_t> passOver(items.size());
                for (size_t from = 0; from < items.size(); from += 8 * OutlineChunks::kPoints) {
                    const size_t to = std::min(items.size(), from + 8 * OutlineChunks::kPoints);
                    far.PassOverStretch(*points, *terms, from, to, &passOver[from], nullptr, &chunks);
                }
                EXPECT_EQ(passOverDiffers(passOver), 0u) << file << ", " << v.name << ", making the chunks";
                const size_t made = std::count_if(chunks.chunks.begin(), chunks.chunks.end(),
                                                  [](const OutlineChunks::Chunk& c) { return c.centre >= 0; });
                EXPECT_GT(made, chunks.chunks.size() * 9 / 10) << file;
            }
            const OutlineChunks* const none = nullptr;
            for (const OutlineChunks* with : {none, static_cast<const OutlineChunks*>(&chunks)}) {
                for (const size_t stretch : {size_t{1}, size_t{2}, size_t{997}, items.size()}) {
                    std::vector<std::uint8_t> passOver(items.size());
                    for (size_t from = 0; from < items.size(); from += stretch) {
                        const size_t to = std::min(items.size(), from + stretch);
                        far.PassOverStretch(*points, *terms, from, to, &passOver[from], with);
                    }
                    EXPECT_EQ(passOverDiffers(passOver), 0u)
                        << file << ", " << v.name << ", stretches of " << stretch << (with ? ", with the chunks" : "");
                }
            }
        }
    }
}

TEST(FarPoints, NothingIsPassedOverWithoutAShownAreaOrWhenTheAreaPassesTheClampLimit) {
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
