#include <gtest/gtest.h>

#include "foundation/Session.h"
#include "mapdisplay/Compass.h"
#include "mapdisplay/RecordingSurface.h"
#include "support/Operations.h"

namespace corvex {
namespace {

using namespace corvex::testing;

constexpr Colour kSpoke = 16746632;

TEST(Compass, SpokesLabelsAndTheAspectStretch) {
    Session s;
    s.AspectRatio = 0.75f;
    s.CompassOn = 1;
    RecordingSurface surface;
    DrawCompass(s, surface);
    auto ops = ParseOperations(surface.operations);
    auto spokes = Select(ops, "line", kSpoke);
    ASSERT_EQ(spokes.size(), 36u);
    // North starts at the centre and ends 4000 above it.
    EXPECT_EQ(spokes[0].line, "line 6000 4500 6000 500 16746632");
    // East ends at 6000 + 0.75 * 4000.
    EXPECT_EQ(spokes[9].numbers[0], 6000);
    EXPECT_NEAR(spokes[9].numbers[2], 9000, 1e-3);
    EXPECT_NEAR(spokes[9].numbers[3], 4500, 1e-3);
    // 10 degrees starts 800 out.
    EXPECT_NEAR(spokes[1].numbers[1], 4500 - 800 * std::cos(10 / 57.29578), 1e-3);

    auto printed = Printed(ops);
    ASSERT_EQ(printed.size(), 36u);
    EXPECT_EQ(printed[0], " 0 ");
    EXPECT_EQ(printed[1], " 10 ");
    EXPECT_EQ(printed[35], " 350 ");
    // The label of 10 degrees starts 45 units per character (" 10") left of the spoke's end.
    auto points = Select(ops, "point");
    EXPECT_NEAR(points[1].numbers[0], spokes[1].numbers[2] - 135, 1e-3);
    EXPECT_NEAR(points[1].numbers[1], spokes[1].numbers[3] - 105, 1e-3);
    EXPECT_EQ(Select(ops, "box").size(), 72u);
}

TEST(Compass, NothingWhenOff) {
    Session s;
    s.AspectRatio = 1;
    RecordingSurface surface;
    DrawCompass(s, surface);
    EXPECT_TRUE(surface.operations.empty());
}

}  // namespace
}  // namespace corvex
