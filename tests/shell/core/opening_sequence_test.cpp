#include "shell/OpeningSequence.h"

#include <gtest/gtest.h>

#include "mapdisplay/RecordingSurface.h"
#include "support/Operations.h"

namespace corvex {
namespace {

using namespace corvex::testing;

TEST(OpeningGradient, RowsRoundHalvesToEvenAndStayWithinOneTo255) {
    RecordingSurface surface;
    DrawOpeningGradient(surface, 12000, 14400);
    auto lines = ParseOperations(surface.operations);
    ASSERT_EQ(lines.size(), 14400u);
    const struct {
        int row;
        int blue;
    } cases[] = {{1, 1}, {24, 1}, {72, 2}, {120, 2}, {7200, 150}, {12240, 255}, {14400, 255}};
    for (const auto& c : cases) {
        const auto& op = lines[c.row - 1];
        EXPECT_EQ(op.numbers[1], c.row);
        EXPECT_EQ(op.numbers[2], 12000);
        EXPECT_EQ(op.numbers[4], c.blue * 65536 + 257) << c.row;
    }
}

TEST(OpeningStationMarks, NeverLessThanThreePixelsInRadius) {
    const struct {
        double pixelsPerUnit;
        double radius;
    } cases[] = {
        {0.0813, 3 / 0.0813},  // a 1366 x 768 screen: 7 units would be half a pixel
        {3.0 / 7, 7},          // where 7 units make 3 pixels
        {1, 7},                // a large picture keeps its 7 units
        {0, 7},                // the size not known
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(StationMarkRadius(c.pixelsPerUnit), c.radius) << c.pixelsPerUnit;
}

}  // namespace
}  // namespace corvex
