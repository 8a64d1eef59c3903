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

}  // namespace
}  // namespace corvex
