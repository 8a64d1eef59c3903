/*
 * Tests picking a home on a map, from pointer position to latitude and longitude, and the drawing
 * of that map. PickPoint writes the home into the Session, while ShowMouseReadout prints the
 * pointer's place and the home in a strip, with narrower latitude limits. DrawPickMap draws the
 * grid and then two outline files from the current directory, reporting through the platform those
 * it cannot read. Drawing is checked as text, since RecordingSurface keeps each operation as a
 * line.
 */
#include "dialogs/PickMap.h"

#include <gtest/gtest.h>

#include <fstream>

#include "foundation/Session.h"
#include "mapdisplay/RecordingSurface.h"
#include "platform/ScriptedPlatform.h"
#include "support/InDirectory.h"
#include "support/Operations.h"

namespace corvex {
namespace {

using namespace corvex::testing;

// Colour numbers as they end the recorded line operations. Select uses them to tell the grids and
// outlines apart.
constexpr double kMinorGrid = 14540253, kMajorGrid = 8947848, kBlue = 16711680;

// Binary mode keeps the carriage returns exactly as the tests write them. The temporary stream
// closes at the end of the statement, so the file is complete before anything reads it.
void WriteFile(const char* name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

TEST(PickPoint, ThePointUnderThePointerHeldToThePickLimits) {
    // A degree of longitude is 160 units and a degree of latitude 200. At x 6000 that is 133 -
    // 37.5 = 95.5 west, and at y 4500 it is 57.5 - 22.5 = 35 north. Results are held to 0 through
    // 80 and 30 through 170: y -10000 would be 107.5 and becomes 80.
    const struct {
        double x, y;
        float lat, lon;
    } cases[] = {
        {6000, 4500, 35, 95.5f},  // 133 - 37.5
        {0, 4500, 35, 133},       // 0.125 degree east of the grid's 133.125
        {12000, 4500, 35, 58},
        {6000, 0, 57.5f, 95.5f},
        {6000, 12000, 0, 95.5f},  // 57.5 - 60, below the drawing
                                  // area
        {6000, 100, 57, 95.5f},
        {6000, 11000, 2.5f, 95.5f},
        {-20000, -10000, 80, 170},
        {20000, 4500, 35, 30},
        {1, 1, 57.495f, 132.993f},  // cut, not rounded
    };
    for (const auto& c : cases) {
        for (int button : {kLeftButton, kRightButton}) {
            Session s;
            EXPECT_TRUE(PickPoint(s, button, c.x, c.y));
            EXPECT_EQ(s.HomeLat, c.lat) << c.x << "," << c.y;
            EXPECT_EQ(s.HomeLon, c.lon) << c.x << "," << c.y;
        }
    }
}

TEST(PickPoint, OtherButtonsDoNothing) {
    Session s;
    s.HomeLat = 33.24278f;
    s.HomeLon = 96.54139f;
    EXPECT_FALSE(PickPoint(s, 4, 6000, 4500));  // the middle button
    EXPECT_FALSE(PickPoint(s, 0, 6000, 4500));
    EXPECT_EQ(s.HomeLat, 33.24278f);
    EXPECT_EQ(s.HomeLon, 96.54139f);
}

TEST(MouseReadout, StripWithThePointerHeldToTheReadoutLimitsAndTheHome) {
    Session s;
    s.HomeLat = 33.24278f;
    s.HomeLon = 96.54139f;
    const struct {
        double x, y;
        const char* lat;
        const char* lon;
    } cases[] = {
        {6000, 100, "Mouse latitude: 57", "Longitude: 95.5"},
        {6000, 11000, "Mouse latitude: 10", "Longitude: 95.5"},  // the pick gives 2.5 there
        {-20000, -10000, "Mouse latitude: 70", "Longitude: 170"},
        {1, 1, "Mouse latitude: 57.495", "Longitude: 132.993"},
    };
    for (const auto& c : cases) {
        RecordingSurface surface;
        ShowMouseReadout(surface, s, c.x, c.y);
        // The filled box has to come first, because it covers the previous readout before the new
        // texts are printed.
        EXPECT_EQ(surface.operations, (std::vector<std::string>{
                                          "box 1 7600 11999 7999 15724527 fill",
                                          "point 300 7700 15724527",
                                          std::string("print \"") + c.lat + "\"",
                                          "point 2310 7700 15724527",
                                          std::string("print \"") + c.lon + "\"",
                                          "point 4700 7700 15724527",
                                          "print \"Current home latitude: 33.242\"",
                                          "point 7400 7700 15724527",
                                          "print \"Longitude: 96.541\"",
                                      }));
    }
}

// The directory member is declared first, so it exists before the other members and outlives them.
// The tests write and read their files by bare names inside it.
class PickMapDrawing : public ::testing::Test {
protected:
    InTemporaryDirectory here_{"corvex-pickmap"};
    ScriptedPlatform platform_;
    RecordingSurface surface_;
};

TEST_F(PickMapDrawing, GridOfDegreesWithMajorLinesEveryTen) {
    // Empty outline files are enough to avoid the warning, and they leave the grid as the only
    // lines drawn.
    WriteFile("REGION2.dat", "");
    WriteFile("STATES.dat", "");
    DrawPickMap(surface_, platform_);
    auto ops = ParseOperations(surface_.operations);
    EXPECT_EQ(ops.front().line, "width 1");
    auto minor = Select(ops, "line", kMinorGrid);
    auto major = Select(ops, "line", kMajorGrid);
    // Minor lines run at every degree from 220 to 310 east and 10 to 60 north, which gives 91 and
    // 51. Major lines run at every ten degrees inside those ends, 230 to 300 and 20 to 50, which
    // gives 8 and 4.
    ASSERT_EQ(minor.size(), 91u + 51u);
    ASSERT_EQ(major.size(), 8u + 4u);
    EXPECT_EQ(minor.front().line, "line -1100 0 -1100 9000 14540253");  // 220 E
    EXPECT_EQ(minor[90].line, "line 13300 0 13300 9000 14540253");      // 310 E
    EXPECT_EQ(minor[91].line, "line 0 9500 12000 9500 14540253");       // 10 N
    EXPECT_EQ(minor.back().line, "line 0 -500 12000 -500 14540253");    // 60 N
    EXPECT_EQ(major.front().line, "line 500 0 500 9000 8947848");       // 230 E
    EXPECT_EQ(major[7].line, "line 11700 0 11700 9000 8947848");        // 300 E
    EXPECT_EQ(major[8].line, "line 0 7500 12000 7500 8947848");         // 20 N
    EXPECT_EQ(major.back().line, "line 0 1500 12000 1500 8947848");     // 50 N
    EXPECT_TRUE(platform_.messages.empty());
}

TEST_F(PickMapDrawing, OutlinesSkipWhatIsNoNumberBreakAtSeparatorsAndEndAtTheMarker) {
    // Named in another case than the window opens them.
    WriteFile("REGION2.dat",
              "* a remark\r\n"
              "30 260\r\n"
              "abc 1 2\r\n"
              "0 0\r\n"
              "31 261\r\n"
              "-100 -100\r\n"
              "32 262\r\n"
              "-100 5\r\n"
              "-2000\r\n"
              "33 263\r\n");
    WriteFile("STATES.dat", "40 -100\r\n40 250\r\n");
    DrawPickMap(surface_, platform_);
    // Region2 is drawn at width 2, so collecting from that operation onwards leaves out the grid
    // before it.
    std::vector<std::string> outline;
    bool started = false;
    for (const std::string& op : surface_.operations) {
        started = started || op == "width 2";
        if (started) outline.push_back(op);
    }
    // A pair of -100 ends a polyline and -2000 ends the file, so 33 263 is not drawn. The lines
    // "abc 1 2" and "0 0" are skipped without a break, which is why 31 261 continues from 30 260.
    // x is (longitude - 226.875) * 160, so 260 gives 5300, and y is (57.5 - latitude) * 200, so 30
    // gives 5500.
    EXPECT_EQ(outline, (std::vector<std::string>{
                           "width 2",
                           "line 5300 5500 5300 5500 16711680",  // 30 N 260 E: a new polyline
                           "lineto 5460 5300 16711680",
                           "line 5620 5100 5620 5100 16711680",  // after the separator
                           "lineto -35500 31500 16711680",       // -100 5: an ordinary point
                           "width 1",
                           // A west longitude is used as stored, far off the map.
                           "line -52300 3500 -52300 3500 16711680",
                           "lineto 3700 3500 16711680",
                       }));
    EXPECT_TRUE(platform_.messages.empty());
}

TEST_F(PickMapDrawing, AMissingOutlineLeavesTheGridAndIsNamedOnce) {
    WriteFile("STATES.dat", "40 250\r\n40 251\r\n");
    DrawPickMap(surface_, platform_);
    auto ops = ParseOperations(surface_.operations);
    EXPECT_EQ(Select(ops, "line", kMinorGrid).size(), 142u);
    // The first of the two points starts the polyline with a line operation, so a single lineto
    // remains.
    EXPECT_EQ(Select(ops, "lineto", kBlue).size(), 1u);
    EXPECT_EQ(platform_.messages,
              std::vector<std::string>{"We could not read Region2.dat; the map is drawn without it"});

    // With both files gone, one message names them together.
    std::remove("STATES.dat");
    platform_.messages.clear();
    DrawPickMap(surface_, platform_);
    EXPECT_EQ(platform_.messages,
              std::vector<std::string>{"We could not read Region2.dat and States.dat; the map is drawn without them"});
}

}  // namespace
}  // namespace corvex
