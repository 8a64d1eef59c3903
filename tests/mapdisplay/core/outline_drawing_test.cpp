#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "datafiles/OutlineFile.h"
#include "foundation/Session.h"
#include "mapdisplay/OutlineCacheFile.h"
#include "mapdisplay/OutlineDrawing.h"
#include "mapdisplay/Projection.h"
#include "mapdisplay/RecordingSurface.h"
#include "platform/ScriptedPlatform.h"
#include "support/InDirectory.h"
#include "support/Operations.h"
#include "support/ScopedVariable.h"

namespace corvex {
namespace {

using namespace corvex::testing;

constexpr Colour kBorderColour = 14522777;
constexpr Colour kRegionColour = 13404296;

class OutlineDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetStartupConstants(session_);
        session_.HomeLat = 33.24278f;
        session_.HomeLon = 96.54139f;
        session_.ScaleFactor = 200;
    }
    static void Write(const std::string& name, const std::string& text) {
        std::ofstream(name, std::ios::binary) << text;
    }
    std::vector<Operation> Borders() {
        RecordingSurface surface;
        DrawStateBorders(session_, surface, platform_);
        return ParseOperations(surface.operations);
    }
    std::vector<Operation> Region() {
        RecordingSurface surface;
        DrawRegionOutline(session_, surface, platform_);
        return ParseOperations(surface.operations);
    }

    InTemporaryDirectory here_{"corvex-outline"};
    // The tests' processes run side by side and draw files of the same names:
    // each keeps its course files in a cache folder of its own.
    ScopedVariable cacheHome_{"XDG_CACHE_HOME", (here_.Path() / "cache").c_str()};
    Session session_;
    ScriptedPlatform platform_;
};

TEST(OutlineFile, LineKindsAndLongitudes) {
    InTemporaryDirectory here("corvex-outline-file");
    std::ofstream("states.DAT", std::ios::binary)
        << "  33.5  263.5  \r\n\r\n-100 -100\r\n-100 5\r\n40\r\n1,2\r\n> comment\r\n-2000 0\r\n-2000 -2000\r\n"
           "10 10\r\n";
    std::vector<OutlineItem> items;
    ASSERT_TRUE(ReadOutlineFile(kStateBordersFile, [&](const OutlineItem& i) { items.push_back(i); }));
    ASSERT_EQ(items.size(), 7u);
    EXPECT_FALSE(items[0].Separator);
    EXPECT_FLOAT_EQ(items[0].Lat, 33.5f);
    EXPECT_FLOAT_EQ(items[0].Lon, 263.5f);
    EXPECT_TRUE(items[1].Separator);
    EXPECT_FALSE(items[2].Separator);   // -100 and 5 is a point
    EXPECT_FLOAT_EQ(items[3].Lat, 40);  // a single token gives both values
    EXPECT_FLOAT_EQ(items[3].Lon, 40);
    EXPECT_FLOAT_EQ(items[4].Lat, 1);  // a comma makes one token
    EXPECT_FLOAT_EQ(items[4].Lon, 1);
    EXPECT_FLOAT_EQ(items[5].Lat, 0);      // a comment line is the point 0, 0
    EXPECT_FLOAT_EQ(items[6].Lat, -2000);  // "-2000 0" reads as -20000: no end marker
}

TEST(OutlineFile, LongitudeNormalisation) {
    const std::pair<float, float> cases[] = {{260, -100}, {350, -10}, {540, 180}, {-200, 160}, {100, 100}, {720, 0}};
    for (auto [raw, expected] : cases) EXPECT_FLOAT_EQ(NormaliseLongitude(raw), expected) << raw;
}

TEST_F(OutlineDrawingTest, BordersStartWithAPenUpDotAndEndWithTheHomeMarker) {
    Write("STATES.dat", "33 263\r\n34 263\r\n-100 -100\r\n35 263\r\n36 263\r\n-2000\r\n37 263\r\n");
    auto ops = Borders();
    ASSERT_GE(ops.size(), 2u);
    EXPECT_EQ(ops.front().line, "width 1");
    auto dots = Select(ops, "line", kWhite);
    auto segments = Select(ops, "line", kBorderColour);
    EXPECT_EQ(dots.size(), 2u);      // each polyline starts with a dot
    EXPECT_EQ(segments.size(), 2u);  // nothing after the end marker
    for (const auto& d : dots) {
        EXPECT_EQ(d.numbers[0], d.numbers[2]);
        EXPECT_EQ(d.numbers[1], d.numbers[3]);
    }
    // The home marker closes the borders.
    const size_t n = ops.size();
    EXPECT_EQ(ops[n - 4].line, "width 1");
    EXPECT_EQ(ops[n - 3].line, "circle 6000 4500 50 255");
    EXPECT_EQ(ops[n - 2].line, "line 5950 4500 6050 4500 255");
    EXPECT_EQ(ops[n - 1].line, "line 6000 4450 6000 4550 255");
    EXPECT_TRUE(platform_.messages.empty());
}

TEST_F(OutlineDrawingTest, JumpRuleBreaksLongSegments) {
    // At scale 10000 a tenth of a degree of latitude is about 1486 units; a
    // fifth is about 2970, more than the 2000 the jump rule allows.
    session_.ScaleFactor = 10000;
    Write("REGION2.dat", "33.24278 263.45861\r\n33.34278 263.45861\r\n33.54278 263.45861\r\n");
    auto ops = Region();
    EXPECT_EQ(Select(ops, "line", kRegionColour).size(), 1u);
    EXPECT_EQ(Select(ops, "line", kWhite).size(), 2u);
}

// The first map around home of a run writes the courses it computed, which
// the next run reads; the homes after it in the same run are new ones.
TEST_F(OutlineDrawingTest, TheFirstMapAroundHomeWritesItsCourses) {
    Write("REGION2.dat", "33.5 263.5\r\n34 263\r\n-100 -100\r\n40 250\r\n");
    const std::string path = CourseCachePath(OutlineCacheFolder(), "REGION2.dat");
    std::filesystem::remove(path);
    const std::string stamp = OutlineFileStamp("REGION2.dat");
    auto coursesOnDisk = [&] {
        FinishCacheWrites();
        std::ifstream in(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return ReadCourseCacheBytes(bytes, stamp, HomeView(session_), 4).has_value();
    };
    auto regionLines = [&] {
        std::vector<std::string> lines;
        for (const Operation& op : Region()) lines.push_back(op.line);
        return lines;
    };
    const auto first = regionLines();
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(coursesOnDisk());
    const MapView firstHome = HomeView(session_);
    session_.HomeLat += 1;
    std::filesystem::remove(path);
    Region();
    EXPECT_FALSE(coursesOnDisk());
    // The home drawn again, from the courses kept, draws the same.
    session_.HomeLat = firstHome.CentreLat;
    EXPECT_EQ(regionLines(), first);
}

TEST_F(OutlineDrawingTest, MissingFilesAreReportedAndTheHomeMarkerLeftOut) {
    auto borders = Borders();
    EXPECT_TRUE(Select(borders, "circle").empty());
    auto region = Region();
    EXPECT_TRUE(region.empty());
    ASSERT_EQ(platform_.messages.size(), 2u);
    EXPECT_EQ(platform_.messages[0], "We had a problem plotting the USA data from STATES.dat");
    EXPECT_EQ(platform_.messages[1], "We had a problem printing REGION2.dat");
}

TEST_F(OutlineDrawingTest, AnEmptyFileDrawsNothingAndSaysNothing) {
    Write("REGION2.dat", "");
    EXPECT_TRUE(Region().empty());
    EXPECT_TRUE(platform_.messages.empty());
}

TEST_F(OutlineDrawingTest, OpeningMapUsesItsOwnWidthsAndColours) {
    Write("REGION2.dat", "39 263\r\n40 263\r\n");
    Write("STATES.dat", "39 263\r\n40 263\r\n");
    RecordingSurface surface;
    DrawOpeningRegionOutline(surface, platform_);
    DrawOpeningStateBorders(surface, platform_);
    auto ops = ParseOperations(surface.operations);
    EXPECT_EQ(ops[0].line, "width 2");
    EXPECT_EQ(Select(ops, "line", 1).size(), 2u);
    EXPECT_EQ(Select(ops, "line", 10066329).size(), 2u);
    EXPECT_EQ(ops[3].line, "width 1");
    EXPECT_EQ(ops[4].line, "width 1");
    // The overview is centred on 39 N, 97 W: that point is the map centre.
    EXPECT_NEAR(ops[1].numbers[0], 6000, 0.01);
    EXPECT_NEAR(ops[1].numbers[1], 4500, 0.01);
}

}  // namespace
}  // namespace corvex
