#include <gtest/gtest.h>

#include <QImage>
#include <QSize>
#include <filesystem>
#include <limits>
#include <vector>

#include "datafiles/SessionFile.h"
#include "foundation/Session.h"
#include "mapdisplay/MapPlot.h"
#include "mapdisplay/OutlineDrawing.h"
#include "mapdisplay/qt/ImageSurface.h"
#include "platform/ScriptedPlatform.h"
#include "shell/OpeningSequence.h"
#include "support/InDirectory.h"

namespace corvex {
namespace {

namespace fs = std::filesystem;

// The quick drawing (lines drawn together, lines outside the image left out,
// outline points whose lines cannot show passed over, outlines kept between
// replots) must give the very pixels of drawing every operation one by one.
class FastDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path data = CORVEX_DATA;
        for (const char* name : {"REGION2.dat", "STATES.dat"}) fs::copy_file(data / name, name);
        for (const char* channel : {"610x.dat", "620x.dat", "630x.dat"})
            fs::copy_file(data / "stations" / channel, channel);
    }

    testing::InTemporaryDirectory folder_{"corvex-fast-drawing"};
};

TEST_F(FastDrawingTest, EveryViewHasThePixelsOfThePlainDrawing) {
    const struct {
        const char* view;
        float scale, lat, lon;
        bool adjacents;
    } cases[] = {
        {"default view", 200, 33.24278f, 96.54139f, false},
        {"zoomed in", 1600, 33.24278f, 96.54139f, false},
        {"zoomed out", 100, 33.24278f, 96.54139f, false},
        {"most zoomed in", 10000, 33.24278f, 96.54139f, false},
        {"far home", 200, -34.6f, 58.4f, false},
        {"home in Alaska", 400, 61.2f, 149.9f, false},
        {"adjacent channels and compass", 200, 33.24278f, 96.54139f, true},
        // The view kept: what the adjacent channels drew over it is erased.
        {"default view after the adjacent channels", 200, 33.24278f, 96.54139f, false},
    };
    ScriptedPlatform platform;
    // An image taller and one wider than the map, and one wider than 2048
    // pixels, whose rows are kept in wider blocks; one surface of each
    // through every view, so that nothing kept for one view shows in another.
    for (const QSize size : {QSize(1400, 1000), QSize(1920, 700), QSize(2560, 500)}) {
        ImageSurface fast(size.width(), size.height());
        for (const auto& c : cases) {
            Session session;
            SetStartupConstants(session);
            ApplyFactorySettings(session);
            session.ScaleFactor = c.scale;
            session.HomeLat = c.lat;
            session.HomeLon = c.lon;
            session.PlotAdjacents = c.adjacents ? 1 : 0;
            session.CompassOn = c.adjacents ? 1 : 0;

            ImageSurface plain(size.width(), size.height());
            plain.DrawEachOperation(true);
            Replot(session, plain, platform);
            // Twice: the second replot draws from what the first one kept.
            for (int pass = 1; pass <= 2; ++pass) {
                Replot(session, fast, platform);
                EXPECT_TRUE(fast.Image() == plain.Image())
                    << c.view << ", " << size.width() << " x " << size.height() << ", replot " << pass;
            }
            // A surface for one picture only (corvex-cli's) keeps nothing.
            ImageSurface once(size.width(), size.height());
            once.DrawOnePictureOnly();
            Replot(session, once, platform);
            EXPECT_TRUE(once.Image() == plain.Image())
                << c.view << ", " << size.width() << " x " << size.height() << ", one picture only";
        }
    }
    EXPECT_TRUE(platform.messages.empty());
}

// Every channel's labels and crosses over the outlines: labels drawn from
// the kept pictures of their letters, over lines and over each other.
TEST_F(FastDrawingTest, AllStationsHaveThePixelsOfThePlainDrawing) {
    for (const auto& entry : fs::directory_iterator(fs::path(CORVEX_DATA) / "stations")) {
        fs::copy_file(entry.path(), entry.path().filename(), fs::copy_options::skip_existing);
    }
    ScriptedPlatform platform;
    Session session;
    SetStartupConstants(session);
    ApplyFactorySettings(session);
    ImageSurface plain(1400, 1000);
    plain.DrawEachOperation(true);
    ShowAllStations(session, plain, platform, {});
    ImageSurface fast(1400, 1000);
    for (int pass = 1; pass <= 2; ++pass) {
        ShowAllStations(session, fast, platform, {});
        EXPECT_TRUE(fast.Image() == plain.Image()) << "pass " << pass;
    }
    EXPECT_TRUE(platform.messages.empty());
}

// The start-up window's picture: its gradient draws only the last line of
// each pixel row, which must hide nothing the plain drawing shows.
TEST_F(FastDrawingTest, TheStartUpPictureHasThePixelsOfThePlainDrawing) {
    ScriptedPlatform platform;
    auto draw = [&platform](ImageSurface& surface) {
        DrawOpeningGradient(surface, kMapUnitsWide, kMapUnitsHigh);
        DrawOpeningRegionOutline(surface, platform);
        DrawOpeningStateBorders(surface, platform);
    };
    // The window on a 1080-row screen, one on a small screen and a picture
    // with more rows than the gradient has lines.
    for (const QSize size : {QSize(1097, 864), QSize(731, 576), QSize(800, 10000)}) {
        ImageSurface plain(size.width(), size.height());
        plain.DrawEachOperation(true);
        draw(plain);
        ImageSurface fast(size.width(), size.height());
        draw(fast);
        EXPECT_TRUE(fast.Image() == plain.Image()) << size.width() << " x " << size.height();
    }
    EXPECT_TRUE(platform.messages.empty());
}

// Filled boxes are set straight into the pixels: the painter's pixels for
// boxes between pixels, beyond the picture, of any size, and none for one
// whose edges are not numbers.
TEST_F(FastDrawingTest, FilledBoxesHaveThePixelsOfThePlainDrawing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double huge = 1e7;
    const struct {
        double x1, y1, x2, y2;
    } boxes[] = {
        {200, 6800, 1900, 8080},    {1233.3, 31.7, 4601.9, 359.2}, {4500, 8800, 200, 8080}, {-500, -700, 300, 250},
        {11900, 9300, 12600, 9900}, {-huge, 4000, huge, 4100},     {nan, 100, 600, 700},    {100, 100, 600, nan},
    };
    for (const auto& box : boxes) {
        ImageSurface plain(733, 411), fast(733, 411);
        plain.DrawEachOperation(true);
        for (ImageSurface* surface : {&plain, &fast}) {
            surface->Line(0, 0, 12000, 9450, kRed);
            surface->Box(box.x1, box.y1, box.x2, box.y2, kPaleCyan, true);
        }
        EXPECT_TRUE(fast.Image() == plain.Image()) << box.x1 << ", " << box.y1 << " to " << box.x2 << ", " << box.y2;
    }
}

// A polyline of thin lines is set in one go, each point put on its pixel
// once: the very pixels of its lines drawn one by one, through points left
// of the picture (whose pixels lie below 0), beyond its other edges, far
// beyond any picture and no number; the next LineTo starts at its end.
TEST_F(FastDrawingTest, PolylinesHaveThePixelsOfTheirLinesOneByOne) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<CurvePoint> points = {
        {100, 100},    {100, 100},   {5000, 3000},  {-3000, 3100}, {-2600, 200},
        {-2300, 9000}, {6000, 9900}, {13000, 9800}, {13500, -200}, {7000, 200},
        {2e12f, 4000}, {6000, 4000}, {nan, 500},    {300, 8000},   {11999, 9449},
    };
    for (const int width : {1, 2}) {
        ImageSurface plain(733, 411), fast(733, 411);
        plain.DrawEachOperation(true);
        for (ImageSurface* surface : {&plain, &fast}) {
            surface->SetLineWidth(width);
            surface->Polyline(points, kRed);
            surface->LineTo(6000, 4500, kBlue);
        }
        EXPECT_TRUE(fast.Image() == plain.Image()) << "width " << width;
    }
}

// A Clear erases what was drawn even when nothing is drawn after it.
TEST_F(FastDrawingTest, AClearAloneLeavesTheBackground) {
    ScriptedPlatform platform;
    Session session;
    SetStartupConstants(session);
    ApplyFactorySettings(session);
    ImageSurface surface(640, 480, kPaleCyan);
    Replot(session, surface, platform);
    surface.Clear();
    QImage background(640, 480, QImage::Format_RGB32);
    background.fill(PixelValue(kPaleCyan));
    EXPECT_TRUE(surface.Image() == background);
}

}  // namespace
}  // namespace corvex
