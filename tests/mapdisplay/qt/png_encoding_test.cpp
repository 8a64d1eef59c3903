#include "mapdisplay/qt/PngEncoding.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "datafiles/SessionFile.h"
#include "foundation/Session.h"
#include "mapdisplay/MapPlot.h"
#include "mapdisplay/qt/ImageSurface.h"
#include "platform/ScriptedPlatform.h"
#include "support/InDirectory.h"
#include "support/RunCommand.h"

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

QImage OneColour(int width, int height, QImage::Format format, QRgb colour) {
    QImage image(width, height, format);
    image.fill(colour);
    return image;
}

// Rows of runs of a few colours, each run 1 to 200 pixels long, and rows of
// one colour: the runs of zero bytes between the colours' differences take
// every length, across the longest copy deflate has.
QImage Runs() {
    const QRgb colours[] = {qRgb(255, 255, 255), qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(7, 8, 9)};
    QImage image(1000, 300, QImage::Format_RGB32);
    std::mt19937 random(11);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const bool plain = y % 10 == 0;
        for (int x = 0; x < image.width();) {
            const QRgb colour = colours[random() % 4];
            const int run = plain ? image.width() : 1 + static_cast<int>(random() % 200);
            for (int end = std::min(x + run, image.width()); x < end; ++x) row[x] = colour;
        }
    }
    return image;
}

// One row whose left-neighbour differences are the bytes 2 to 17 in a mixed
// order, byte k as often as the (k+1)-th Fibonacci number (2, 3, 5, ...):
// with the row's filter type byte and the block's end once each, the
// Huffman code these counts call for is 17 bits deep, and deflate's codes
// go to 15.
QImage SkewedBytes() {
    std::vector<unsigned char> bytes;
    for (unsigned count = 2, before = 1, k = 2; k <= 17; ++k) {
        bytes.insert(bytes.end(), count, static_cast<unsigned char>(k));
        const unsigned next = count + before;
        before = count;
        count = next;
    }
    std::shuffle(bytes.begin(), bytes.end(), std::mt19937(3));
    QImage image(static_cast<int>(bytes.size() / 3), 1, QImage::Format_RGB32);
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(0));
    int r = 0, g = 0, b = 0;
    for (int x = 0; x < image.width(); ++x) {
        r = (r + bytes[x * 3]) % 256;
        g = (g + bytes[x * 3 + 1]) % 256;
        b = (b + bytes[x * 3 + 2]) % 256;
        row[x] = qRgb(r, g, b);
    }
    return image;
}

std::uint32_t BigEndianAt(const QByteArray& bytes, qsizetype at) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
    return static_cast<std::uint32_t>(b[0]) << 24 | static_cast<std::uint32_t>(b[1]) << 16 |
           static_cast<std::uint32_t>(b[2]) << 8 | b[3];
}

// The IDAT data of a PNG file, joined, after checking each chunk's CRC;
// empty when the file's chunks do not hold together.
QByteArray CheckedImageData(const QByteArray& png) {
    QByteArray data;
    qsizetype at = 8;
    while (at + 12 <= png.size()) {
        const qsizetype length = BigEndianAt(png, at);
        if (at + 12 + length > png.size()) return {};
        const auto* typed = reinterpret_cast<const Bytef*>(png.constData() + at + 4);
        if (crc32(0, typed, static_cast<uInt>(length + 4)) != BigEndianAt(png, at + 8 + length)) return {};
        if (png.mid(at + 4, 4) == "IDAT") data.append(png.mid(at + 8, length));
        at += 12 + length;
    }
    return at == png.size() ? data : QByteArray();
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
        {"one row", Noise(300, 1, QImage::Format_RGB32)},
        {"rows in bands of unequal height", Noise(61, 1203, QImage::Format_RGB32)},
        {"a drawing", Drawing()},
        {"premultiplied alpha", translucent.convertToFormat(QImage::Format_ARGB32_Premultiplied)},
        {"runs of every length", Runs()},
        {"one colour, black", OneColour(700, 200, QImage::Format_RGB32, qRgb(0, 0, 0))},
        {"a clear picture", OneColour(300, 100, QImage::Format_ARGB32, qRgba(0, 0, 0, 0))},
        {"bytes too skewed for deflate's longest code", SkewedBytes()},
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

// The rows are packed in bands joined into one zlib stream: it must inflate
// whole, its Adler-32 checked, to exactly a filter byte and the pixels'
// bytes for each row.
TEST(PngEncoding, TheBandsMakeOneWholeZlibStream) {
    const struct {
        const char* name;
        QImage image;
        uLongf filteredBytes;
    } cases[] = {
        {"one band", Noise(40, 20, QImage::Format_RGB32), 20 * (1 + 40 * 3)},
        {"two bands", Noise(33, 150, QImage::Format_RGB32), 150 * (1 + 33 * 3)},
        {"every band, with alpha", Noise(50, 1001, QImage::Format_ARGB32), 1001 * (1 + 50 * 4)},
        {"a drawing", Drawing(), 480 * (1 + 640 * 3)},
    };
    for (const auto& c : cases) {
        const QByteArray idat = CheckedImageData(EncodePng(c.image));
        ASSERT_FALSE(idat.isEmpty()) << c.name;
        std::vector<Bytef> filtered(c.filteredBytes + 1);
        uLongf length = filtered.size();
        EXPECT_EQ(uncompress(filtered.data(), &length, reinterpret_cast<const Bytef*>(idat.constData()),
                             static_cast<uLong>(idat.size())),
                  Z_OK)
            << c.name;
        EXPECT_EQ(length, c.filteredBytes) << c.name;
    }
}

// Another decoder than Qt's reads the file to the same pixels.
TEST(PngEncoding, NetpbmReadsTheSamePixels) {
    const testing::InTemporaryDirectory folder("corvex-png-netpbm");
    const QImage image = Drawing();
    const QByteArray png = EncodePng(image);
    std::ofstream("drawing.png", std::ios::binary).write(png.constData(), png.size());
    const testing::CommandResult result = testing::RunCommand("pngtopnm drawing.png");
    ASSERT_EQ(result.exitCode, 0) << "pngtopnm (netpbm, which scripts/setup installs): " << result.err;
    const std::string header = "P6\n640 480\n255\n";
    ASSERT_EQ(result.out.substr(0, header.size()), header);
    ASSERT_EQ(result.out.size(), header.size() + 640 * 480 * 3);
    const auto* rgb = reinterpret_cast<const unsigned char*>(result.out.data() + header.size());
    for (int y = 0; y < 480; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < 640; ++x, rgb += 3) {
            ASSERT_EQ(qRgb(rgb[0], rgb[1], rgb[2]), row[x] | 0xFF000000u) << x << "," << y;
        }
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
