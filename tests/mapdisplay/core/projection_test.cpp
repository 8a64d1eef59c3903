#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "computations/GreatCircle.h"
#include "computations/QuickGreatCircle.h"
#include "foundation/Session.h"
#include "mapdisplay/Projection.h"

namespace corvex {
namespace {

MapView Home(float scale) { return MapView{33.24278f, 96.54139f, scale, true}; }

TEST(Projection, NorthIsUpAndEastIsRight) {
    MapPoint north = ProjectOutlinePoint(Home(200), 40.0f, -96.54139f);
    EXPECT_NEAR(north.X, 6000, 5.0);
    EXPECT_LT(north.Y, 4500);

    // The 32-bit cosine of the arc puts a site due south a few units aside.
    MapPoint south = ProjectSite(Home(200), 25.0f, 96.54139f);
    EXPECT_NEAR(south.X, 6000, 5.0);
    EXPECT_GT(south.Y, 4500);

    // Due east: the point an initial bearing of 90 degrees leads to.
    MapPoint east = ProjectOutlinePoint(Home(200), 33.0f, -80.0f);
    EXPECT_GT(east.X, 6000);
    MapPoint west = ProjectSite(Home(200), 33.0f, 110.0f);
    EXPECT_LT(west.X, 6000);
}

TEST(Projection, DistanceScalesWithTheScaleFactor) {
    // 1000 km due north: one degree of arc is 111.44 km.
    const float lat = 33.24278f + 1000.0f / 111.44f;
    for (float scale : {75.0f, 150.0f}) {
        MapPoint p = ProjectOutlinePoint(Home(scale), lat, -96.54139f);
        EXPECT_NEAR(4500 - p.Y, 1000 * scale / 75, 1.0) << scale;
    }
}

TEST(Projection, FarPointsAreClampedOnlyOnTheMainMap) {
    // Roughly 5000 km along the initial bearing 90 from home.
    MapPoint far = ProjectOutlinePoint(Home(10000), 24.0f, -45.0f);
    EXPECT_EQ(far.X, 30000);
    EXPECT_NEAR(far.Y, 4500, 30000);
    EXPECT_GE(far.Y, -30000);

    MapView opening = OpeningView();
    MapPoint australia = ProjectOutlinePoint(opening, -25.0f, 135.0f);
    EXPECT_GT(std::fabs(australia.X - 6000) + std::fabs(australia.Y - 4500), 30000);

    MapPoint centre = ProjectSite(opening, 39.0f, 97.0f);
    EXPECT_EQ(centre.X, 6000);
    EXPECT_EQ(centre.Y, 4500);
}

TEST(Projection, AZeroScalePutsEverythingAtTheCentre) {
    MapPoint p = ProjectSite(Home(0), 45.0f, 75.0f);
    EXPECT_EQ(p.X, 6000);
    EXPECT_EQ(p.Y, 4500);
}

bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// An outline's course with the quick sine and cosine of its bearing is
// placed to the bit where the C library's place it, at every scale and
// centre, clamped or not.
TEST(Projection, AnOutlinesQuickTermsPlaceItsPointsAsTheLibrarysDo) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> bearing(0, 360), distance(0, 20000), scale(50, 10000), centre(-3000, 15000);
    size_t different = 0;
    for (int n = 0; n < 300000; ++n) {
        MapView view;
        view.ScaleFactor = scale(random);
        view.CentreX = centre(random);
        view.CentreY = centre(random);
        view.Clamp = n % 2 == 0;
        const Course course{bearing(random), n % 7 == 0 ? 0.0f : distance(random)};
        const SineCosine sines = FastSinCos(course.Bearing / static_cast<double>(kDegPerRad));
        const MapPoint quick =
            PlaceOutlineCourse(view, CourseTerms{course.Bearing, course.Distance, sines.Sin, sines.Cos});
        const MapPoint library = PlaceCourse(view, CourseTermsOf(course), 1.0);
        if (!SameBits(quick.X, library.X) || !SameBits(quick.Y, library.Y)) ++different;
    }
    EXPECT_EQ(different, 0u);
}

// A coordinate that lands on a float rounding boundary is placed from the
// library's sine, whatever sine the terms hold.
TEST(Projection, ACoordinateAtARoundingBoundaryIsPlacedFromTheLibrarysSine) {
    MapView view;
    view.ScaleFactor = 75;  // a unit a km
    view.CentreX = 0;
    view.CentreY = 0;
    view.Clamp = false;
    // x just above the midpoint between 1 and the next float up, which
    // alone would round up; the library's sine of 90 degrees rounds to 1.
    const Course course{90, 1};
    const CourseTerms nearBoundary{90, 1, 1 + 0x1p-24 + 0x1p-50, 0};
    EXPECT_TRUE(SameBits(PlaceOutlineCourse(view, nearBoundary).X, PlaceCourse(view, CourseTermsOf(course), 1.0).X));
    EXPECT_EQ(PlaceOutlineCourse(view, nearBoundary).X, 1.0f);
}

TEST(Zoom, StepsAndLimits) {
    ZoomStep in = ZoomIn(7500);
    EXPECT_EQ(in.ScaleFactor, 10000);
    EXPECT_FALSE(in.InEnabled);
    EXPECT_TRUE(in.OutEnabled);

    ZoomStep out = ZoomOut(70);
    EXPECT_EQ(out.ScaleFactor, 50);
    EXPECT_FALSE(out.OutEnabled);
    EXPECT_TRUE(out.InEnabled);

    // From 200 every second press doubles: 400, 800, ... 6400, then 10000.
    float scale = 200;
    const float doubled[] = {400, 800, 1600, 3200, 6400};
    for (float expected : doubled) {
        scale = ZoomIn(scale).ScaleFactor;
        scale = ZoomIn(scale).ScaleFactor;
        EXPECT_NEAR(scale, expected, expected * 1e-6);
    }
    scale = ZoomIn(scale).ScaleFactor;
    EXPECT_NEAR(scale, 6400 * std::sqrt(2.0), 0.01);
    ZoomStep last = ZoomIn(scale);
    EXPECT_EQ(last.ScaleFactor, 10000);
    EXPECT_FALSE(last.InEnabled);
}

}  // namespace
}  // namespace corvex
