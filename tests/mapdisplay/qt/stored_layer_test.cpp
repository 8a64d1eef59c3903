#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "mapdisplay/OutlineCacheFile.h"
#include "mapdisplay/qt/ImageSurface.h"
#include "support/InDirectory.h"

namespace corvex {
namespace {

namespace fs = std::filesystem;

// A picture stored by one surface and put back by the next one of its size,
// as the start-up window's outlines are from one start to the next.
class StoredLayerTest : public ::testing::Test {
protected:
    // Draws on a fresh surface what is before the layer and then the layer,
    // counting the layer's drawings.
    QImage DrawOn(ImageSurface& surface, const std::string& key, bool good = true) {
        surface.Box(0, 0, 12000, 9450, kNavy, true);
        surface.DrawStoredLayer(file_, key, [&](Surface& layer) {
            ++drawn_;
            layer.SetLineWidth(2);
            layer.Line(100, 200, 11000, 9000, kGrey153);
            layer.SetLineWidth(1);
            layer.Line(5000, 100, 300, 8000, kAzure);
            return good;
        });
        FinishCacheWrites();  // the picture is stored on a thread of its own
        // What follows the layer starts from the state the layer left.
        surface.Circle(6000, 4500, 300, kRed);
        return surface.Image();
    }
    std::string StoredFile(int width, int height) const {
        return file_ + "-" + std::to_string(width) + "x" + std::to_string(height);
    }

    testing::InTemporaryDirectory folder_{"corvex-stored-layer"};
    std::string file_ = (folder_.Path() / "cache" / "picture").string();
    int drawn_ = 0;
};

TEST_F(StoredLayerTest, TheNextSurfaceOfTheSizePutsTheSamePictureBack) {
    ImageSurface first(640, 480);
    const QImage drawn = DrawOn(first, "outlines 1");
    EXPECT_EQ(drawn_, 1);
    ASSERT_TRUE(fs::exists(StoredFile(640, 480)));
    ImageSurface second(640, 480);
    EXPECT_TRUE(DrawOn(second, "outlines 1") == drawn);
    EXPECT_EQ(drawn_, 1);
    EXPECT_EQ(second.LineWidth(), 1);

    // Another key or another size draws anew.
    ImageSurface otherKey(640, 480);
    DrawOn(otherKey, "outlines 2");
    ImageSurface otherSize(641, 480);
    DrawOn(otherSize, "outlines 1");
    EXPECT_EQ(drawn_, 3);
}

TEST_F(StoredLayerTest, ADamagedOrCutFileIsDrawnAnewAndStoredAgain) {
    ImageSurface first(320, 200);
    const QImage drawn = DrawOn(first, "key");
    const std::string path = StoredFile(320, 200);
    std::string good;
    {
        std::ifstream in(path, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string flipped = good;
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 1);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"a pixel changed", flipped}, {"cut short", good.substr(0, good.size() - 100)}, {"empty", ""}};
    for (const auto& c : cases) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        const int before = drawn_;
        ImageSurface again(320, 200);
        EXPECT_TRUE(DrawOn(again, "key") == drawn) << c.name;
        EXPECT_EQ(drawn_, before + 1) << c.name;
        // Stored whole again: the next one is put back.
        ImageSurface next(320, 200);
        DrawOn(next, "key");
        EXPECT_EQ(drawn_, before + 1) << c.name;
    }
}

TEST_F(StoredLayerTest, AFailedDrawingOrThePlainDrawingStoresNothing) {
    ImageSurface failed(320, 200);
    DrawOn(failed, "key", false);
    EXPECT_FALSE(fs::exists(StoredFile(320, 200)));
    ImageSurface plain(320, 200);
    plain.DrawEachOperation(true);
    DrawOn(plain, "key");
    EXPECT_FALSE(fs::exists(StoredFile(320, 200)));
    ImageSurface noKey(320, 200);
    DrawOn(noKey, "");
    EXPECT_FALSE(fs::exists(StoredFile(320, 200)));
    EXPECT_EQ(drawn_, 3);
}

}  // namespace
}  // namespace corvex
