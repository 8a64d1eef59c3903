/*
 * Computes the day/night line for one fixed moment and checks it first as points on the globe,
 * then as drawn on the map. The first test measures the points against the sun's own position, so
 * it needs no table of expected coordinates. The other two place the home relative to the sun, let
 * the drawing calls write to a recording surface and read its text operations back as numbers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "computations/GreatCircle.h"
#include "foundation/Session.h"
#include "listening/Terminator.h"
#include "mapdisplay/RecordingSurface.h"
#include "support/Operations.h"

namespace corvex {
namespace {

using testing::ParseOperations;
using testing::Select;

UtcTime EquinoxNoon() { return *ParseMoment("2024-03-20T12:00Z"); }

TEST(Terminator, AtAnEquinoxNoonItRunsThroughThePolesAlongTwoMeridians) {
    const SunPosition sun = SolarPosition(EquinoxNoon());
    const auto points = TerminatorPoints(EquinoxNoon());
    // One point per degree of bearing from the sun, 0 to 360 inclusive, so the index is the
    // bearing and the last point repeats the first to close the ring.
    ASSERT_EQ(points.size(), 361u);
    EXPECT_NEAR(points.front().Latitude, points.back().Latitude, 1e-9);
    EXPECT_NEAR(points.front().LongitudeWest, points.back().LongitudeWest, 1e-9);
    // Bearing 0 from the sun: over the north pole; 90: the sunset meridian
    // 90 degrees east of the sun; 270: the sunrise meridian 90 degrees west.
    EXPECT_NEAR(points[0].Latitude, 90 - sun.Declination, 1e-6);
    EXPECT_NEAR(points[90].Latitude, 0, 0.2);
    EXPECT_NEAR(points[90].LongitudeWest, sun.SubsolarLonWest - 90, 0.01);
    EXPECT_NEAR(points[270].LongitudeWest, sun.SubsolarLonWest + 90, 0.01);
    EXPECT_NEAR(points[180].Latitude, -90 + sun.Declination, 1e-6);
    for (const auto& p : points) {
        // The second point goes in longitude first and counted positive to the east, hence the
        // minus sign. Its distance must be a quarter of the way round the globe, 90 * 111.44 =
        // 10029.6 km.
        const Course c = GreatCircle(static_cast<float>(sun.Declination), static_cast<float>(sun.SubsolarLonWest),
                                     static_cast<float>(-p.LongitudeWest), static_cast<float>(p.Latitude));
        EXPECT_NEAR(c.Distance, 90 * 111.44, 2.0);
    }
}

TEST(Terminator, DrawnThroughAHomeOnItAsAStraightLineClippedToTheMap) {
    Session session;
    SetStartupConstants(session);
    const SunPosition sun = SolarPosition(EquinoxNoon());
    session.HomeLat = 0;
    session.HomeLon = static_cast<float>(sun.SubsolarLonWest + 90);  // sunrise at home
    session.ScaleFactor = 200;
    RecordingSurface surface;
    DrawTerminator(session, surface, EquinoxNoon());
    const auto ops = ParseOperations(surface.operations);
    const auto lines = Select(ops, "line", kTerminatorColour);
    ASSERT_GT(lines.size(), 10u);
    // Map y grows downwards, so each extreme starts at the opposite edge and moves outwards as
    // lines are read.
    double top = 9450, bottom = 0;
    for (const auto& l : lines) {
        for (int end = 0; end < 2; ++end) {
            const double x = l.numbers[2 * end], y = l.numbers[2 * end + 1];
            EXPECT_NEAR(x, 6000, 20) << l.line;
            EXPECT_GE(y, 0) << l.line;
            EXPECT_LE(y, 9450) << l.line;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    EXPECT_EQ(top, 0);
    EXPECT_EQ(bottom, 9450);
    EXPECT_EQ(surface.operations.front(), "width 2");
    EXPECT_EQ(surface.operations.back(), "width 1");

    // The night side is west of home, left of the line.
    RecordingSurface shade;
    ShadeNightSide(session, shade, EquinoxNoon());
    const auto hatching = Select(ParseOperations(shade.operations), "line", kNightShadeColour);
    // Rows 40 units apart over a height of 9450 come to about 236.
    ASSERT_GT(hatching.size(), 200u);
    for (const auto& l : hatching) {
        EXPECT_LE(l.numbers[2], 6030) << l.line;
        EXPECT_EQ(l.numbers[0], 0) << l.line;
    }
}

TEST(Terminator, AHomeFarFromTheLineDrawsNoneOfIt) {
    Session session;
    SetStartupConstants(session);
    const SunPosition sun = SolarPosition(EquinoxNoon());
    session.HomeLat = 0;
    session.HomeLon = static_cast<float>(sun.SubsolarLonWest);  // the sun overhead
    session.ScaleFactor = 800;                                  // the map reaches about 700 km from home
    RecordingSurface surface;
    DrawTerminator(session, surface, EquinoxNoon());
    ShadeNightSide(session, surface, EquinoxNoon());
    // The line lies some 10030 km away, so nothing of it is left to draw, yet the pen width is
    // still set and put back. The shade adds no operation at all.
    EXPECT_EQ(surface.operations.size(), 2u);  // the two width settings
}

}  // namespace
}  // namespace corvex
