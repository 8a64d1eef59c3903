#include <gtest/gtest.h>

#include <QImage>
#include <QSize>
#include <cmath>

#include "foundation/Session.h"
#include "listening/Terminator.h"
#include "mapdisplay/qt/ImageSurface.h"

namespace corvex {
namespace {

// The night side and the day/night line cover the whole image, whatever its
// shape: beside the map's 12000 units on a wide image, below its 9450 on a
// tall one.
TEST(TerminatorOnAnImage, TheShadeAndTheLineReachTheImagesEdges) {
    const UtcTime equinoxNoon = *ParseMoment("2024-03-20T12:00Z");
    Session session;
    SetStartupConstants(session);
    // Home on the equator at sunrise: the line runs straight down through
    // the map's middle, the night side is the whole left half.
    session.HomeLat = 0;
    session.HomeLon = static_cast<float>(SolarPosition(equinoxNoon).SubsolarLonWest + 90);
    session.ScaleFactor = 200;

    const QRgb shade = PixelValue(kNightShadeColour);
    const QRgb line = PixelValue(kTerminatorColour);
    for (const QSize size : {QSize(1920, 700), QSize(800, 1400), QSize(1366, 768), QSize(3840, 2160)}) {
        ImageSurface surface(size.width(), size.height());
        ShadeNightSide(session, surface, equinoxNoon);
        DrawTerminator(session, surface, equinoxNoon);
        const QImage& image = surface.Image();
        const auto at = [&](int x, int y) { return image.pixel(x, y); };
        const std::string name = std::to_string(size.width()) + " x " + std::to_string(size.height());

        // Shade in the image's first column, down to its foot (the rows are
        // 40 units apart); none right of the line.
        const double pixelsPerUnit = ImageSurface::MappingFor(size.width(), size.height()).pixelsPerUnit;
        const int rowPixels = static_cast<int>(std::ceil(40 * pixelsPerUnit)) + 1;
        int shadedInFirstColumn = 0, shadedAtTheFoot = 0, shadedOnTheRight = 0;
        for (int y = 0; y < image.height(); ++y) {
            if (at(0, y) == shade) ++shadedInFirstColumn;
            if (at(image.width() - 1, y) == shade) ++shadedOnTheRight;
        }
        for (int y = image.height() - rowPixels; y < image.height(); ++y) {
            if (at(2, y) == shade) ++shadedAtTheFoot;
        }
        EXPECT_GT(shadedInFirstColumn, image.height() / static_cast<int>(rowPixels + 1)) << name;
        EXPECT_GT(shadedAtTheFoot, 0) << name;
        EXPECT_EQ(shadedOnTheRight, 0) << name;

        // The line goes from the top row to the bottom one, through the middle.
        for (const int y : {0, image.height() - 1}) {
            bool found = false;
            for (int x = image.width() / 2 - 3; x <= image.width() / 2 + 3; ++x) found = found || at(x, y) == line;
            EXPECT_TRUE(found) << name << ", row " << y;
        }
    }
}

}  // namespace
}  // namespace corvex
