#include "mapdisplay/qt/PngEncoding.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <filesystem>
#include <random>

#include "datafiles/SessionFile.h"
#include "foundation/Session.h"
#include "mapdisplay/MapPlot.h"
#include "mapdisplay/qt/ImageSurface.h"
#include "platform/ScriptedPlatform.h"
#include "support/InDirectory.h"

namespace corvex {
namespace {

// Every channel of every pixel takes any value: the left-neighbour
// differences wrap around in both directions.
QImage Noise(int width, int height, QImage::Format format) {
    QImage image(width, height, format);
    std::mt19937 random(7);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) row[x] = static_cast<QRgb>(random());
        if (format == QImage::Format_RGB32) {
            for (int x = 0; x < width; ++x) row[x] |= 0xFF000000u;
        }
    }
    return image;
}

// A map's kind of picture: runs of one colour and thin lines across them.
QImage Drawing() {
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::darkBlue, 1));
    for (int i = 0; i < 40; ++i) painter.drawLine(i * 16, 0, 640 - i * 7, 480);
    painter.fillRect(100, 100, 200, 50, QColor(1, 1, 200));
    return image;
}

TEST(PngEncoding, DecodesToTheSamePixels) {
    QImage translucent = Noise(97, 31, QImage::Format_ARGB32);
    const struct {
        const char* name;
        QImage image;
    } cases[] = {
        {"noise", Noise(257, 129, QImage::Format_RGB32)},
        {"noise with alpha", translucent},
        {"one pixel", Noise(1, 1, QImage::Format_RGB32)},
        {"one column", Noise(1, 300, QImage::Format_RGB32)},
        {"a drawing", Drawing()},
        {"premultiplied alpha", translucent.convertToFormat(QImage::Format_ARGB32_Premultiplied)},
    };
    for (const auto& c : cases) {
        const QByteArray png = EncodePng(c.image);
        ASSERT_FALSE(png.isEmpty()) << c.name;
        QImage decoded;
        ASSERT_TRUE(decoded.loadFromData(png, "PNG")) << c.name;
        const QImage::Format format = c.image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
        EXPECT_EQ(decoded.hasAlphaChannel(), c.image.hasAlphaChannel()) << c.name;
        EXPECT_TRUE(decoded.convertToFormat(format) == c.image.convertToFormat(format)) << c.name;
    }
}

TEST(PngEncoding, AMapPacksSmallAndDecodesExactly) {
    const testing::InTemporaryDirectory folder("corvex-png");
    const std::filesystem::path data = CORVEX_DATA;
    for (const char* name : {"REGION2.dat", "STATES.dat"}) std::filesystem::copy_file(data / name, name);
    std::filesystem::copy_file(data / "stations" / "620x.dat", "620x.dat");
    ImageSurface surface(1600, 1200);
    Session session;
    SetStartupConstants(session);
    ApplyFactorySettings(session);
    ScriptedPlatform platform;
    Replot(session, surface, platform);
    ASSERT_TRUE(platform.messages.empty());
    const QByteArray png = EncodePng(surface.Image());
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(png, "PNG"));
    EXPECT_TRUE(decoded.convertToFormat(QImage::Format_RGB32) == surface.Image());
    // Far below the 5.8 MB of the bare pixels.
    EXPECT_LT(png.size(), 1'000'000);
}

TEST(PngEncoding, ANullImageGivesNothing) { EXPECT_TRUE(EncodePng(QImage()).isEmpty()); }

}  // namespace
}  // namespace corvex
