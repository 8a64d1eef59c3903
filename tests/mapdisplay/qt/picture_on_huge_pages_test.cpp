#include "mapdisplay/qt/PictureOnHugePages.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

namespace corvex {
namespace {

// The picture is laid out as QImage's own (the fast drawing and the PNG
// writer walk its rows by bytesPerLine), for row lengths that need padding.
TEST(PictureOnHugePages, LaidOutAsQImagesOwn) {
    struct Case {
        int width;
        int height;
        QImage::Format format;
    };
    const Case cases[] = {
        {1920, 1080, QImage::Format_RGB32},
        {1, 1, QImage::Format_RGB32},
        {333, 7, QImage::Format_RGB888},
        {37, 5, QImage::Format_Mono},
        {101, 3, QImage::Format_ARGB32_Premultiplied},
    };
    for (const Case& c : cases) {
        const QImage own(c.width, c.height, c.format);
        const QImage picture = PictureOnHugePages(c.width, c.height, c.format);
        ASSERT_FALSE(picture.isNull()) << c.width;
        EXPECT_EQ(picture.size(), own.size()) << c.width;
        EXPECT_EQ(picture.format(), own.format()) << c.width;
        EXPECT_EQ(picture.bytesPerLine(), own.bytesPerLine()) << c.width;
        EXPECT_EQ(picture.sizeInBytes(), own.sizeInBytes()) << c.width;
    }
}

// Its pixels are its own to change, and a copy taken before a change keeps
// the pixels it had.
TEST(PictureOnHugePages, WritableAndCopiedOnChange) {
    QImage picture = PictureOnHugePages(64, 32, QImage::Format_RGB32);
    picture.fill(QColor(10, 20, 30));
    const QImage before = picture;
    picture.setPixel(5, 5, qRgb(200, 100, 0));
    EXPECT_EQ(picture.pixel(5, 5), qRgb(200, 100, 0));
    EXPECT_EQ(before.pixel(5, 5), qRgb(10, 20, 30));
    EXPECT_EQ(picture.pixel(6, 5), qRgb(10, 20, 30));
}

TEST(PictureOnHugePages, SizeWithoutPixelsGivesANullPicture) {
    EXPECT_TRUE(PictureOnHugePages(0, 10, QImage::Format_RGB32).isNull());
    EXPECT_TRUE(PictureOnHugePages(10, -1, QImage::Format_RGB32).isNull());
}

}  // namespace
}  // namespace corvex
