#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/Palette.h"
#include "mapdisplay/qt/ImageSurface.h"

namespace corvex {
namespace {

// A line two pixels wide (the start-up window's outline) is two pixels
// across its run all along, and its ends are the pen's square: the dot of
// that width a polyline starts with never shows beside its first line.
TEST(TwoPixelLine, IsTwoPixelsAcrossWithSquareEnds) {
    const struct {
        const char* what;
        double x1, y1, x2, y2;
    } cases[] = {
        {"more across than down", 1003, 1007, 9011, 4019}, {"more down than across", 2005, 513, 4017, 8009},
        {"up and to the left", 9013, 7001, 3007, 2011},    {"straight across", 1000, 5005, 11000, 5005},
        {"straight down", 6005, 500, 6005, 9000},          {"from beyond the picture", -3000, -2000, 6003, 4507},
    };
    for (const auto& c : cases) {
        for (const bool plain : {false, true}) {
            // A tenth of a pixel a unit: the ends fall inside pixels.
            ImageSurface surface(1200, 945);
            surface.DrawEachOperation(plain);
            surface.SetLineWidth(2);
            surface.Line(c.x1, c.y1, c.x1, c.y1, kAlmostBlack);
            surface.Line(c.x1, c.y1, c.x2, c.y2, kGrey153);
            const QImage& image = surface.Image();
            const QRgb dot = PixelValue(kAlmostBlack), line = PixelValue(kGrey153);
            const std::string name = std::string(c.what) + (plain ? ", plain" : "");

            int dotShown = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) dotShown += image.pixel(x, y) == dot ? 1 : 0;
            }
            EXPECT_EQ(dotShown, 0) << name;

            // Two pixels of the line in each column (or row) of its run, its
            // ends and the picture's edges apart.
            const bool across = std::fabs(c.x2 - c.x1) >= std::fabs(c.y2 - c.y1);
            const double from = std::max(std::min(across ? c.x1 : c.y1, across ? c.x2 : c.y2) / 10, 0.0) + 3;
            const double to = std::max(across ? c.x1 : c.y1, across ? c.x2 : c.y2) / 10 - 3;
            int wrong = 0;
            for (int a = static_cast<int>(from); a <= static_cast<int>(to); ++a) {
                int set = 0;
                const int length = across ? image.height() : image.width();
                for (int b = 0; b < length; ++b) set += image.pixel(across ? a : b, across ? b : a) == line ? 1 : 0;
                wrong += set == 2 ? 0 : 1;
            }
            EXPECT_EQ(wrong, 0) << name;
        }
    }
}

// A line with an end that is no finite number sets nothing, as a thin
// line does, in the plain drawing too.
TEST(TwoPixelLine, AnEndThatIsNoNumberSetsNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    for (const bool plain : {false, true}) {
        ImageSurface surface(600, 470);
        surface.DrawEachOperation(plain);
        const QImage before = surface.Image().copy();
        surface.SetLineWidth(2);
        surface.Line(nan, 100, 500, 400, kGrey153);
        surface.Line(100, 100, 500, inf, kGrey153);
        surface.Line(-inf, -inf, inf, inf, kGrey153);
        EXPECT_TRUE(surface.Image() == before) << (plain ? "plain" : "quick");
    }
}

}  // namespace
}  // namespace corvex
