// The browser's pattern view, legend and tower layout, the tower table and
// the context map, on recorded operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "foundation/Session.h"
#include "mapdisplay/RecordingSurface.h"
#include "platform/ScriptedPlatform.h"
#include "stationdata/BrowserState.h"
#include "stationdata/ContextMap.h"
#include "stationdata/StationPatternView.h"
#include "stationdata/TowerTable.h"
#include "support/InDirectory.h"
#include "support/Operations.h"

namespace corvex {
namespace {

using namespace corvex::testing;

// The colour of the enlarged copy of the curve. It is the value the legend sets before it prints
// "Enlarged 5x", so the two must change together.
constexpr double kEnlarged = 16729156;
constexpr double kGrid = 14540253;

HorizontalPattern Uniform(float value) {
    HorizontalPattern p;
    p.fill(value);
    return p;
}

// A single lobe toward 45 degrees, nothing behind it.
HorizontalPattern LobeToward45() {
    // Entries run from 0 to 360 inclusive, so direction north is stored twice and the two must
    // agree. Entry 45 is cos 0 = 1, entry 0 is cos 45 = 0.707, and from 135 to 315 the cosine is
    // not positive, so max holds those entries at 0.
    HorizontalPattern p;
    for (int a = 0; a <= 360; ++a)
        p[a] = static_cast<float>(std::max(0.0, std::cos((a - 45) / static_cast<double>(kDegPerRad))));
    return p;
}

// Draws on a fresh surface, so the returned operations belong to this one call and indices into
// them start at its first operation. The ok argument is the result DrawBrowserPattern is expected
// to return, checked here so that callers need only look at the drawing.
std::vector<Operation> DrawPattern(const HorizontalPattern& pattern, const std::string& hours, float ar = 1,
                                   bool ok = true) {
    RecordingSurface surface;
    EXPECT_EQ(DrawBrowserPattern(surface, pattern, hours, ar), ok);
    return ParseOperations(surface.operations);
}

// The 180 points of the main curve (the start dot and 179 lines; the
// closing line returns to the start).
std::vector<std::pair<double, double>> CurvePoints(const std::vector<Operation>& ops, double colour) {
    // The colour is what separates the main curve from the enlargement, which also consists of
    // lineto operations. A lineto carries x, y and colour, so numbers[2] is the colour.
    std::vector<std::pair<double, double>> points;
    for (const auto& op : ops) {
        if (op.name == "lineto" && op.numbers[2] == colour) points.push_back({op.numbers[0], op.numbers[1]});
    }
    // The last lineto goes back to the start dot. Dropping it leaves 179 points, where points[i]
    // lies at 2(i + 1) degrees. An empty result is left alone because pop_back on an empty vector
    // is undefined.
    if (!points.empty()) points.pop_back();
    return points;
}

// Fields of 0.01 and 250 must give the same circle, since the curve is scaled to its own largest
// extent and not to an absolute field strength.
TEST(BrowserPattern, ANonDirectionalStationIsACircleOfRadius1985WhateverItsPower) {
    for (float field : {0.01f, 1.0f, 250.0f}) {
        for (float ar : {1.0f, 0.75f}) {
            auto ops = DrawPattern(Uniform(field), "N", ar);
            EXPECT_EQ(ops.front().name, "clear");
            auto points = CurvePoints(ops, 0);
            ASSERT_EQ(points.size(), 179u);
            for (size_t i = 0; i < points.size(); ++i) {
                // The start dot at 0 degrees is not among the points, hence i + 1: points[0] is at
                // 2 degrees and points[44] at 90, which is x = 6000 + ar * 1985, y = 6500. Surface
                // y grows downward, so north is 6500 minus the cosine term, and the aspect ratio
                // acts on x alone.
                const double a = 2.0 * (i + 1) / kDegPerRad;
                EXPECT_NEAR(points[i].first, 6000 + ar * 1985 * std::sin(a), 1e-6);
                EXPECT_NEAR(points[i].second, 6500 - 1985 * std::cos(a), 1e-6);
            }
        }
    }
}

// The scale comes from the largest horizontal or vertical distance from the centre (6000, 6500),
// not from the longest radius. A diagonal lobe therefore has its tip outside the 1985 circle while
// its extent along either axis still stops at 1985.
TEST(BrowserPattern, ALobeIsSizedByItsLargestExtentSoItsTipReachesFurther) {
    auto ops = DrawPattern(LobeToward45(), "D");
    double widest = 0, farthest = 0;
    for (auto [x, y] : CurvePoints(ops, 1153297)) {
        widest = std::max({widest, std::fabs(x - 6000), std::fabs(y - 6500)});
        farthest = std::max(farthest, std::hypot(x - 6000, y - 6500));
    }
    EXPECT_NEAR(widest, 1985, 1e-6);
    // s is the largest of sin a cos(a - 45): (1 + cos 45) / 2.
    EXPECT_NEAR(farthest, 1985 / ((1 + std::sqrt(0.5)) / 2), 1);
}

TEST(BrowserPattern, CurveColourFollowsTheHoursCode) {
    // "x" stands for a code without a colour of its own: it falls to 170, the colour "U" has.
    const std::pair<const char*, double> cases[] = {{"N", 0}, {"C", 13421585}, {"D", 1153297}, {"U", 170}, {"x", 170}};
    for (auto [hours, colour] : cases) EXPECT_EQ(CurvePoints(DrawPattern(Uniform(1), hours), colour).size(), 179u);
}

TEST(BrowserPattern, GridIsAnEllipseNarrowerThanTallUnderTheAspectRatio) {
    for (float ar : {1.0f, 0.75f}) {
        auto grid = Select(DrawPattern(Uniform(1), "N", ar), "line", kGrid);
        // Thirty-six spokes are ten degrees apart, so index 9 is the spoke toward 90. A line holds
        // x1, y1, x2, y2 and colour, which makes numbers[2] and numbers[3] its outer end.
        ASSERT_EQ(grid.size(), 36u);
        EXPECT_NEAR(grid[9].numbers[2], 6000 + ar * 2180, 1e-9);  // toward 90
        EXPECT_NEAR(grid[0].numbers[3], 6500 - 2180, 1e-9);       // toward 0
    }
}

// Outside its box the enlargement is drawn in white over what lies below.
TEST(BrowserPattern, TheEnlargementShowsOnlyInsideItsBox) {
    auto ops = DrawPattern(LobeToward45(), "N");
    // The enlargement begins with a dot, a line whose two ends coincide. The main curve begins the
    // same way, and the hours code "N" gives it colour 0, so asking for a non-zero colour skips
    // that dot and finds the second one.
    auto start = std::find_if(ops.begin(), ops.end(), [](const Operation& op) {
        return op.name == "line" && op.numbers[0] == op.numbers[2] && op.numbers[1] == op.numbers[3] &&
               op.numbers[4] != 0;
    });
    ASSERT_NE(start, ops.end());
    // The enlargement has one line a degree, 360 after its start dot, against one every two
    // degrees for the main curve.
    std::vector<Operation> lines(start + 1, start + 361);
    ASSERT_EQ(lines.size(), 360u);
    int white = 0, blue = 0;
    for (const auto& op : lines) {
        ASSERT_EQ(op.name, "lineto");
        const double x = op.numbers[0], y = op.numbers[1];
        // The box is 4000 units square around the centre (6000, 6500), its edges counted as
        // inside. The colour depends on the end point of a line alone, so a line that leaves the
        // box is white even though it started inside.
        const bool inside = x >= 4000 && x <= 8000 && y >= 4500 && y <= 8500;
        // The loop takes op by reference, so its address identifies the closing line, which
        // follows a different colour rule and is checked after the loop.
        if (&op != &lines.back()) {
            EXPECT_EQ(op.numbers[2], inside ? kEnlarged : 16777215) << op.line;
        }
        (op.numbers[2] == kEnlarged ? blue : white) += 1;
    }
    // Both counts must be above zero, or the lobe would lie wholly on one side of the box edge and
    // the colour check would have tested a single branch.
    EXPECT_GT(white, 0);
    EXPECT_GT(blue, 0);
    EXPECT_EQ(lines.back().numbers[2], lines[358].numbers[2]);  // the closing line keeps the colour
}

TEST(BrowserPattern, BearingNumbersSitOnWhiteBoxes) {
    auto ops = DrawPattern(Uniform(1), "N");
    auto boxes = Select(ops, "box", 16777215);
    ASSERT_EQ(boxes.size(), 12u);
    EXPECT_EQ(boxes[0].line, "box 5835 3980 6210 4265 16777215 fill");
    auto texts = Printed(ops);
    ASSERT_EQ(texts.size(), 12u);
    EXPECT_EQ(texts[0], " 0 ");
    EXPECT_EQ(texts[11], " 330 ");
    // " 330 " starts 45 units a character (digits and one) left of its place.
    auto points = Select(ops, "point");
    // The place for 330 is 6000 + 2400 * sin 330 = 4800. Three digits and one more make four
    // characters of 45 units, 180 in all, so the text starts at x = 4620.
    EXPECT_NEAR(points[11].numbers[0], 6000 + 2400 * std::sin(330 / kDegPerRad) - 180, 1e-3);
    // The drawing ends by setting the text colour to black, so text printed afterwards starts from
    // a known colour.
    EXPECT_EQ(ops.back().line, "textcolor 0");
}

// With a field of zero in all directions there is no extent to scale to 1985. DrawBrowserPattern
// reports this by returning false, and no curve line may have been recorded by then.
TEST(BrowserPattern, AZeroPatternCannotBeSized) {
    auto ops = DrawPattern(Uniform(0), "N", 1, false);
    EXPECT_TRUE(Select(ops, "lineto").empty());
}

TEST(BrowserLegend, FiveLinesPlacedByWhitePoints) {
    RecordingSurface surface;
    DrawBrowserLegend(surface);
    // A print operation holds only its text; the point recorded before it gives the place. The
    // sequence point, colour, text therefore matters, and the lines step down by 250 from 6200 to
    // 7200.
    const std::vector<std::string> expected = {
        "point 500 6200 16777215", "textcolor 153",      "print \"Unlimited\"",
        "point 500 6450 16777215", "textcolor 1153297",  "print \"Daytime\"",
        "point 500 6700 16777215", "textcolor 13421585", "print \"Critical\"",
        "point 500 6950 16777215", "textcolor 0",        "print \"Nighttime\"",
        "point 500 7200 16777215", "textcolor 16729156", "print \"Enlarged 5x\"",
    };
    EXPECT_EQ(surface.operations, expected);
}

// Spacings are electrical degrees turned into radians and multiplied by 120 units. The rings stand
// for 90, 180, 270 and 360 degrees, so ring 4 has the radius 120 * 2 pi = 753.98. Towers is
// indexed by tower number: entry 2 is the second tower, and entry 1 keeps its defaults as the
// reference.
TEST(TowerLayout, RingsOfPointsAndTheReferenceTowerFilled) {
    StationRecord station;
    station.Towers[2].Spacing = 180;
    station.Towers[2].Bearing = 90;
    RecordingSurface surface;
    DrawTowerLayout(surface, station, 2, 0.75f);
    auto ops = ParseOperations(surface.operations);
    auto rings = Select(ops, "point", 13421772);
    // Each ring is drawn from 0 to 360 degrees in tenths, both ends included, which gives 3601
    // points. Index 900 is thus 90.0 degrees on ring 1, and 3 * 3601 is the first point of ring 4.
    ASSERT_EQ(rings.size(), 4u * 3601);
    EXPECT_NEAR(rings[900].numbers[0], 10200 + 0.75 * 120 * 90 / kDegPerRad, 1e-6);  // ring 1 at 90 degrees
    EXPECT_NEAR(rings[3 * 3601].numbers[1], 6500 - 753.98, 0.01);                    // ring 4 at 0
    auto towers = Select(ops, "circle");
    // Four circles belong to the reference tower at the centre, the first of radius 30 and the
    // fourth of 9. The fifth is tower 2: 180 degrees is 120 * pi = 376.99 units, due east, so the
    // aspect ratio narrows its x offset and y stays 6500.
    ASSERT_EQ(towers.size(), 5u);
    EXPECT_EQ(towers[0].line, "circle 10200 6500 30 16711680");
    EXPECT_EQ(towers[3].line, "circle 10200 6500 9 16711680");
    EXPECT_NEAR(towers[4].numbers[0], 10200 + 0.75 * 376.99, 0.01);
    EXPECT_NEAR(towers[4].numbers[1], 6500, 1e-4);
}

// Reads recorded table drawings back as rows of text. The station file is looked up by a relative
// name and by the session's frequency, so the working directory and CurrentFrequency together
// decide which file a test sees.
class StationFiles : public ::testing::Test {
protected:
    void SetUp() override {
        SetStartupConstants(session_);
        session_.CurrentFrequency = 1000;
        // Without options, copy fails if the target already exists, so each test needs a directory
        // that does not yet hold 1000x.dat. The member folder_ is constructed before SetUp runs.
        std::filesystem::copy(std::filesystem::path(CORVEX_FIXTURES) / "stationdata" / "1000x.dat", "1000x.dat");
    }
    // Rebuilds the table from the recording: a point directly followed by a print is one cell, and
    // a change of y starts a new row. The y of each row goes to rowY_, which is not emptied
    // between calls, so its indices match the returned rows only for the first call in a test.
    std::vector<std::vector<std::string>> TableRows(const SelectedStation& station) {
        RecordingSurface surface;
        LoadTowerTable(session_, station, surface, 12000, 9000);
        auto ops = ParseOperations(surface.operations);
        std::vector<std::vector<std::string>> rows;
        // Written as i + 1 < size so that an empty recording ends the loop at once; size() - 1
        // would wrap around to a huge unsigned value.
        for (size_t i = 0; i + 1 < ops.size(); ++i) {
            if (ops[i].name != "point" || ops[i + 1].name != "print") continue;
            const double y = ops[i].numbers[1];
            // The test for empty rows comes first because rowY_.back() may not be called before
            // the first row has been stored.
            if (rows.empty() || rowY_.back() != y) {
                rows.emplace_back();
                rowY_.push_back(y);
            }
            rows.back().push_back(ops[i + 1].text);
        }
        return rows;
    }
    static SelectedStation Station(const char* call, const char* hours, int16_t towers) {
        SelectedStation s;
        s.CallSign = call;
        s.HoursCode = hours;
        s.TowerCount = towers;
        return s;
    }

    InTemporaryDirectory folder_{"corvex-stations"};
    Session session_;
    std::vector<double> rowY_;
};

TEST_F(StationFiles, TowerTableShowsTheFileAsItIs) {
    auto rows = TableRows(Station("XTWL", "U", 12));
    // One heading row and twelve towers, so rows[n] is tower n.
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Fields", "Heights", "Phases", "Spacings", "Bearings", "Switch"}));
    EXPECT_DOUBLE_EQ(rowY_[0], 135);
    // Switch "1": spacing and bearing from the previous tower, as written.
    EXPECT_EQ(rows[6], (std::vector<std::string>{" 1 ", " 100 ", " 50 ", " 90 ", " 120 ", "1"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{" 1 ", " 100 ", " 0 ", " 0 ", " 45 ", "0"}));
    // The twelfth tower's row is at y = 2970, and 0.4 of the height is 3600.
    EXPECT_DOUBLE_EQ(rowY_[12], 0.33 * 9000);  // above the button at 0.4 H
}

TEST_F(StationFiles, AOneTowerTableHasSpacingAndBearingZero) {
    auto rows = TableRows(Station("KDAY", "D", 1));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][3], " 0 ");
    EXPECT_EQ(rows[1][4], " 0 ");
}

TEST_F(StationFiles, TowerTableEndsSilentlyWithoutItsFile) {
    session_.CurrentFrequency = 1010;
    // At 1010 there is no file and not even the headings are drawn. At 1000 the file opens and the
    // headings appear before the record is given up, so the number of rows tells the two endings
    // apart.
    EXPECT_TRUE(TableRows(Station("KDAY", "D", 1)).empty());
    EXPECT_EQ(TableRows(Station("WZRO", "N", 2)).size(), 0u) << "no file";
    session_.CurrentFrequency = 1000;
    EXPECT_EQ(TableRows(Station("WZRO", "N", 2)).size(), 1u) << "headings only: the record is abandoned";
}

// Reaching a limit leaves its button enabled; only the next step, which cannot change the zoom,
// disables it. Zooming in from 1 gives 2, 4 and 8 with the button still on, then 8 again with it
// off. The opposite button stays enabled throughout. Powers of two are exact in a float, so
// EXPECT_EQ is enough.
TEST(ContextZoom, StepsAndLimits) {
    struct Case {
        bool in;
        std::vector<float> zooms;
    } cases[] = {{true, {2, 4, 8, 8}}, {false, {0.5f, 0.25f, 0.25f}}};
    for (const auto& c : cases) {
        float z = 1;
        for (size_t i = 0; i < c.zooms.size(); ++i) {
            ContextZoom step = c.in ? ContextZoomIn(z) : ContextZoomOut(z);
            z = step.Zoom;
            EXPECT_EQ(z, c.zooms[i]);
            const bool last = i + 1 == c.zooms.size();
            EXPECT_EQ(c.in ? step.InEnabled : step.OutEnabled, !last);
            EXPECT_TRUE(c.in ? step.OutEnabled : step.InEnabled);
        }
    }
}

TEST(WebMap, AddressInTheSessionsLanguageWithEncodedCallAndCity) {
    SelectedStation s;
    s.Latitude = 32.7831f;
    // Longitude is held positive to the west while the address wants east positive, so 96.8028
    // becomes -96.8028, and the -0.5 further down becomes 0.5.
    s.Longitude = 96.8028f;
    s.CallSign = "AAAA";
    s.City = "TOWN";
    Session session;
    const std::string base = "https://www.google.com/maps?hl=";
    // The language the session holds, English until one is chosen.
    const std::pair<const char*, const char*> languages[] = {
        {"fr", "fr"}, {"es", "es"}, {"en", "en"}, {"", "en"}, {"de", "en"}, {"e&s", "en"},
    };
    for (auto [held, used] : languages) {
        session.MapsLanguage = held;
        EXPECT_EQ(WebMapAddress(session, s), base + used + "&q=32.7831,+-96.8028+%28AAAA%20-%20TOWN%29") << held;
    }
    // The city is converted from Windows-1252 to UTF-8 before it is percent-encoded, so the single
    // byte E9 appears as %C3%A9. The characters &, # and = would otherwise end or split the query.
    s.City = "A&B #2/\xE9";  // Windows-1252 e acute
    s.CallSign = "K?X=1";
    s.Longitude = -0.5f;
    // The session still holds "e&s" from the last pass of the loop, which is why the language here
    // is en.
    EXPECT_EQ(WebMapAddress(session, s), base + "en&q=32.7831,+0.5+%28K%3FX%3D1%20-%20A%26B%20%232%2F%C3%A9%29");
}

TEST(WebMap, AnAddressNothingTakesIsShownAndPutOnTheClipboard) {
    SelectedStation s;
    // 39.8f is not exactly 39.8; the address must carry the short form and not digits such as
    // 39.799999.
    s.Latitude = 39.8f;
    s.Longitude = 89.65f;
    s.CallSign = "KDAY";
    s.City = "SPRINGFIELD";
    const Session session;
    const std::string address = "https://www.google.com/maps?hl=en&q=39.8,+-89.65+%28KDAY%20-%20SPRINGFIELD%29";
    ScriptedPlatform platform;
    OpenWebMap(session, s, platform);
    EXPECT_EQ(platform.openedUrls, std::vector<std::string>{address});
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_TRUE(platform.clipboard.empty());

    platform.openUrlFails = true;
    OpenWebMap(session, s, platform);
    EXPECT_EQ(platform.clipboard, address);
    EXPECT_EQ(platform.messages, std::vector<std::string>{"No web browser could be started for the map. Its address "
                                                          "is on the clipboard:\r\n" +
                                                          address});
}

class ContextMapTest : public ::testing::Test {
protected:
    // Station at 0 N 0 W; outline points along the equator, so each lies
    // 1.6 twips per km east of the map centre (4200, 2925).
    void SetUp() override {
        station_.Latitude = 0;
        station_.Longitude = 0;
        // Each line is latitude and longitude, here growing eastward. The pair -100 -100 separates
        // two outlines and -2000 ends the land file, while the borders file simply stops.
        Write("REGION2.dat", "0 1\n0 2\n0 21\n0 19\n-100 -100\n0 3\n-2000\n");
        Write("STATES.dat", "0 1\n0 2\n0 21\n0 10\n-100 -100\n0 4\n");
    }
    static void Write(const char* name, const char* text) { std::ofstream(name, std::ios::binary) << text; }
    std::vector<Operation> Draw(float zoom = 1, bool redraw = false) {
        RecordingSurface surface;
        if (redraw) {
            RedrawContextMap(surface, platform_, station_, zoom, 12000, 9000);
        } else {
            DrawContextMap(surface, platform_, station_, zoom, 12000, 9000);
        }
        return ParseOperations(surface.operations);
    }
    // One degree is 111.44 km, or 178.3 twips at zoom 1. Longitude 19 falls at 7587.8, inside the
    // frame's right edge of 7800, and 21 at 7944.4, beyond it.
    static double X(double degrees, float zoom = 1) { return 4200 + 1.6 * zoom * 111.44 * degrees; }

    InTemporaryDirectory folder_{"corvex-context"};
    ScriptedPlatform platform_;
    SelectedStation station_;
};

// The two files treat a point outside the frame differently. The land outline puts a white dot
// there and draws on from it; the borders skip it and keep the pen at the last point inside.
// Colour 1 marks land lines and colour 0 borders.
TEST_F(ContextMapTest, OutlinesWithTheirOwnPenRules) {
    auto ops = Draw();
    auto lines = Select(ops, "line");
    // Region 2: 1 dot; 1-2 joined; 21 outside: a white dot that is joined
    // from; the separator; 3 a dot. Borders: 21 is passed over, so 2-10.
    std::vector<std::tuple<double, double, double>> expected = {
        {X(1), X(1), 16777215}, {X(1), X(2), 1},        {X(21), X(21), 16777215},
        {X(21), X(19), 1},      {X(3), X(3), 16777215}, {X(1), X(1), 16777215},
    };
    ASSERT_GE(lines.size(), 8u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(lines[i].numbers[0], std::get<0>(expected[i]), 0.05) << i;
        EXPECT_NEAR(lines[i].numbers[2], std::get<1>(expected[i]), 0.05) << i;
        EXPECT_NEAR(lines[i].numbers[1], 2925, 0.05) << i;
        EXPECT_EQ(lines[i].numbers[4], std::get<2>(expected[i])) << i;
    }
    EXPECT_NEAR(lines[6].numbers[0], X(1), 0.05);
    EXPECT_NEAR(lines[6].numbers[2], X(2), 0.05);
    EXPECT_EQ(lines[6].numbers[4], 0);
    EXPECT_NEAR(lines[7].numbers[0], X(2), 0.05);
    EXPECT_NEAR(lines[7].numbers[2], X(10), 0.05);
    EXPECT_EQ(lines[7].numbers[4], 0);
    EXPECT_NEAR(lines[8].numbers[0], X(4), 0.05);  // after the separator: a dot
    EXPECT_EQ(lines[8].numbers[4], 16777215);
}

TEST_F(ContextMapTest, MarkerMarginsAndFrameComeLast) {
    auto ops = Draw();
    std::vector<std::string> tail;
    // Takes twelve operations from the end; the oldest is dropped below, leaving the eleven that
    // are compared.
    for (size_t i = ops.size() - 12; i < ops.size(); ++i) tail.push_back(ops[i].line);
    // The margins have to follow the outlines, because they paint over what ran past the frame,
    // such as the line from longitude 21 at x = 7944. The frame comes last so that no margin
    // covers its edge.
    const std::vector<std::string> expected = {
        "width 10",
        "circle 4200 2925 10 16777215",
        "width 1",
        "circle 4200 2925 75 255",
        "line 4080.0000000000005 2925 4320 2925 255",  // 0.34 W
        "line 4200 2835 4200 3015 255",
        "box 0 0 600 5850 16777198 fill",
        "box 7800 0 8388 5850 16777198 fill",
        "box 0 0 8388 450 16777198 fill",
        "box 0 5400 7800 5850 16777198 fill",
        "box 600 450 7800 5400 16711680 frame",
    };
    tail.erase(tail.begin());
    EXPECT_EQ(tail, expected);
    EXPECT_EQ(ops.front().line, "width 1");
}

TEST_F(ContextMapTest, ZoomScalesAroundTheStationAfterAWhiteBox) {
    auto ops = Draw(2, true);
    EXPECT_EQ(ops[0].line, "clear");
    EXPECT_EQ(ops[1].line, "box 500 500 7500 5500 16777215 fill");
    auto lines = Select(ops, "line");
    // At zoom 2 longitude 2 lies 713 twips from the centre instead of 357, giving x = 4913. The
    // station itself stays at (4200, 2925).
    EXPECT_NEAR(lines[1].numbers[2], X(2, 2), 0.05);
}

TEST_F(ContextMapTest, MissingOutlineFilesAreReportedAndEndTheDrawing) {
    std::filesystem::remove("STATES.dat");
    auto ops = Draw();
    EXPECT_EQ(platform_.messages, std::vector<std::string>{"We had a problem sending STATES.dat to the printer"});
    // The margins are the filled boxes and are drawn after both outlines, so their absence shows
    // that the drawing stopped at the borders file.
    EXPECT_TRUE(Select(ops, "box").empty());
    EXPECT_FALSE(Select(ops, "line", 1).empty()) << "the land outline stays";

    platform_.messages.clear();
    std::filesystem::remove("REGION2.dat");
    ops = Draw();
    // Both files are missing now, yet one message is expected: the land outline is read first and
    // its failure ends the drawing before the borders are tried.
    EXPECT_EQ(platform_.messages, std::vector<std::string>{"We had a problem printing the map of Region 2"});
    EXPECT_TRUE(Select(ops, "circle").empty());
}

}  // namespace
}  // namespace corvex
