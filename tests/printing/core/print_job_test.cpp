#include "printing/PrintJob.h"

#include <gtest/gtest.h>

#include "printing/RecordingPrinter.h"

namespace corvex {
namespace {

// The recording printer's estimate: a byte is 0.6 em, 12 twips a point.
TEST(FitLine, ShrinksInHalfPointsThenCuts) {
    const struct {
        const char* text;
        double width;
        const char* fitted;
        double points;
    } cases[] = {
        {"ABCDE", 1080, "ABCDE", 18},    // 5 x 12 x 18: fits as it is
        {"ABCDE", 1000, "ABCDE", 16.5},  // 17 gives 1020
        {"ABCDE", 720, "ABCDE", 12},     // just fits at the smallest size
        {"ABCDE", 719, "A...", 12},      // "AB..." is 720
        {"AB CDEF", 720, "AB...", 12},   // the blank before the cut goes
        {"ABCDE", 100, "...", 12},       // a space too narrow for any letter
        {"", 0, "", 18},
    };
    RecordingPrinter printer;
    for (const auto& c : cases) {
        const FittedLine line = FitLine(printer, c.text, 18, 12, c.width);
        EXPECT_EQ(line.text, c.fitted) << c.text << " in " << c.width;
        EXPECT_EQ(line.points, c.points) << c.text << " in " << c.width;
    }
}

}  // namespace
}  // namespace corvex
