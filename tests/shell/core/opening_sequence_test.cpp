#include "shell/OpeningSequence.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "datafiles/OutlineFile.h"
#include "datafiles/WholeFile.h"
#include "mapdisplay/OutlineCacheFile.h"
#include "mapdisplay/OutlineCourses.h"
#include "mapdisplay/RecordingSurface.h"
#include "support/InDirectory.h"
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

// The home outlines are read ahead: the one with a cache file from it (its
// points, not the text's, are kept), the one without parsed, kept and
// given its cache file.
TEST(HomeOutlinesPreload, ReadsTheCacheFileOrElseParsesAndWritesIt) {
    namespace fs = std::filesystem;
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "the outlines are read ahead only beside another core";
    const InTemporaryDirectory folder("corvex-preload");
    std::ofstream("REGION2.dat") << "40.5 260.25\n41 261\n-2000\n";
    std::ofstream("STATES.dat") << "30 250\n31 251\n-2000\n";
    const std::string cache = (folder.Path() / "cache").string();
    fs::create_directories(cache);
    // The region's cache file, for a stamp whose points nothing keeps yet,
    // holding a point the text does not.
    const auto parsed = LoadOutlineFile("REGION2.dat");
    ASSERT_TRUE(parsed);
    OutlinePoints cached = *parsed;
    cached.items[0].Lat = 12.5f;
    fs::last_write_time("REGION2.dat", fs::last_write_time("REGION2.dat") + std::chrono::seconds(1));
    const std::string regionStamp = OutlineFileStamp("REGION2.dat");
    std::ofstream(OutlineCachePath(cache, "./REGION2.dat"), std::ios::binary)
        << OutlineCacheBytes(regionStamp, cached, *PointTermsOf(parsed));
    ASSERT_FALSE(KeptOutlinePoints(regionStamp));
    const std::string statesStamp = OutlineFileStamp("STATES.dat");
    ASSERT_FALSE(KeptOutlinePoints(statesStamp));

    { const HomeOutlinesPreload preload(cache); }
    FinishCacheWrites();

    const auto region = KeptOutlinePoints(regionStamp);
    ASSERT_TRUE(region);
    EXPECT_EQ(region->items[0].Lat, 12.5f);
    const auto states = KeptOutlinePoints(statesStamp);
    ASSERT_TRUE(states);
    EXPECT_EQ(states->items.size(), 2u);
    const auto written = ReadWholeFile(OutlineCachePath(cache, "./STATES.dat"));
    ASSERT_TRUE(written);
    EXPECT_TRUE(ReadOutlineCacheBytes(written->View(), statesStamp, "./STATES.dat"));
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
