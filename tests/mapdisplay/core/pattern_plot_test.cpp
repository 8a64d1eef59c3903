/*
 * Plots radio channels from small channel files written on the spot and checks the recorded
 * drawing operations and messages. Each test writes its files into a temporary working directory,
 * adjusts the shared session, runs PlotChannel, Replot or ShowAllStations on a RecordingSurface,
 * and parses what was recorded into operations that are then picked out by kind and colour or by
 * printed text. The session and the platform's message list last for the whole of a test, so
 * settings and messages carry over from one plot to the next unless they are reset. Files must be
 * written before the plot that reads them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <utility>

#include "foundation/Session.h"
#include "mapdisplay/MapPlot.h"
#include "mapdisplay/PatternPlot.h"
#include "mapdisplay/RecordingSurface.h"
#include "platform/ScriptedPlatform.h"
#include "support/InDirectory.h"
#include "support/Operations.h"

namespace corvex {
namespace {

using namespace corvex::testing;

// Curves are told apart by these colours alone. kUnlimited is 255, which is also the colour of the
// site cross, so picking lines of that colour returns the cross along with an unlimited station's
// curve.
constexpr Colour kDay = 65280, kNight = 1, kUnlimited = 255, kCritical = 16776960, kAdjacent = 208931;

// A station line followed by the line of its one tower, each ended by \r\n, so that several
// results can be joined into a file of several stations. `ratio` goes into the tower line; "0"
// there gives a station with no curve.
std::string OneTowerRecord(const std::string& call, const std::string& hours, const std::string& lat,
                           const std::string& lon, const std::string& power = "1", const std::string& ratio = "1") {
    return "1," + call + ",TOWN,TX,USA," + hours + "," + lat + "," + lon + "," + power + ",A,B,1\r\n0," + ratio +
           ",100,0,0,0\r\n";
}

class PatternPlotTest : public ::testing::Test {
protected:
    // The startup constants go in first so that the values set after them stand. With scale 200
    // and pattern size 0.5 a curve's basic radius is 0.5 * 200 * 2 = 200 units, which the expected
    // sizes below build on.
    void SetUp() override {
        SetStartupConstants(s_);
        s_.HomeLat = 33.24278f;
        s_.HomeLon = 96.54139f;
        s_.HomeCity = "Plano   TX";
        s_.ScaleFactor = 200;
        s_.PatternSize = 0.5f;
        s_.AspectRatio = 1;
        s_.CurrentFrequency = s_.SavedFrequency = 620;
        s_.DayColor = kDay;
        s_.NightColor = kNight;
        s_.UnlimitedColor = kUnlimited;
        s_.CriticalColor = kCritical;
        s_.AdjacentColor = kAdjacent;
    }
    static void Write(const std::string& name, const std::string& text) {
        std::ofstream(name, std::ios::binary) << text;
    }
    // Each call records onto a fresh surface, so the operations are those of one plot only, while
    // the session and the messages carry on from earlier calls.
    std::vector<Operation> Plot(float frequency = 620) {
        RecordingSurface surface;
        PlotChannel(s_, surface, platform_, frequency);
        return ParseOperations(surface.operations);
    }

    InTemporaryDirectory here_{"corvex-plot"};
    Session s_;
    ScriptedPlatform platform_;
};

TEST_F(PatternPlotTest, AChannelFileChangedBetweenPlotsIsReadAgain) {
    // The call sign is the second text, after the frequency label.
    auto call = [this] { return Printed(Plot()).at(1); };
    Write("620x.dat", OneTowerRecord("KAAA", "D", "33.24278", "96.54139"));
    EXPECT_EQ(call(), "KAAA");
    // Plotted twice with the file untouched: the repeat must give the same station.
    EXPECT_EQ(call(), "KAAA");

    // The same size, written later: another station.
    const auto changed = std::filesystem::last_write_time("620x.dat");
    Write("620x.dat", OneTowerRecord("KBBB", "D", "33.24278", "96.54139"));
    // Moved on two seconds explicitly, since two writes in quick succession can get the same time.
    // With the size equal too, nothing but the contents would then tell the files apart.
    std::filesystem::last_write_time("620x.dat", changed + std::chrono::seconds(2));
    EXPECT_EQ(call(), "KBBB");

    // Gone: the message each time it is plotted.
    std::filesystem::remove("620x.dat");
    Plot();
    Plot();
    EXPECT_EQ(platform_.messages, (std::vector<std::string>(2, "We had a problem plotting 620x.dat")));
}

// The largest horizontal and vertical distance of the curve's points from
// the site, over the lines of `colour`.
std::pair<double, double> CurveReach(const std::vector<Operation>& ops, Colour colour, double x, double y) {
    // Stays 0, 0 when no line has the colour. Both ends of each line count, so the opening dot, a
    // line of no length, does no harm.
    double dx = 0, dy = 0;
    for (const auto& op : Select(ops, "line", colour)) {
        dx = std::max({dx, std::fabs(op.numbers[0] - x), std::fabs(op.numbers[2] - x)});
        dy = std::max({dy, std::fabs(op.numbers[1] - y), std::fabs(op.numbers[3] - y)});
    }
    return {dx, dy};
}

TEST_F(PatternPlotTest, CurveSizeFollowsHoursPatternSizeScaleAndAspect) {
    // A site at home is drawn at the map centre.
    Write("620x.dat", OneTowerRecord("KCCC", "C", "33.24278", "96.54139"));
    auto ops = Plot();
    auto curve = Select(ops, "line", kCritical);
    ASSERT_EQ(curve.size(), 181u);  // the first dot, 179 segments and the closing one
    for (const auto& op : curve) {
        // The radius for critical hours is 0.98 * 200 = 196. Checking the end point of each line
        // is enough, as the lines follow one another round the curve.
        EXPECT_NEAR(std::hypot(op.numbers[2] - 6000, op.numbers[3] - 4500), 196, 0.01);
    }

    Write("620x.dat", OneTowerRecord("KDDD", "D", "33.24278", "96.54139"));
    s_.AspectRatio = 0.75f;
    auto [dx, dy] = CurveReach(Plot(), kDay, 6000, 4500);
    // Daytime takes the factor 0.99, so the radius is 198. The aspect ratio narrows the horizontal
    // reach only: 198 * 0.75 = 148.5.
    EXPECT_NEAR(dx, 148.5, 0.01);
    EXPECT_NEAR(dy, 198, 0.01);
}

TEST_F(PatternPlotTest, LabelsAndSiteCross) {
    Write("620x.dat", OneTowerRecord("KCCC", "C", "33.24278", "96.54139"));
    auto ops = Plot();
    std::vector<std::string> lines;
    lines.reserve(ops.size());
    for (const auto& op : ops) lines.push_back(op.line);
    // Starts at the first change to the small font, because the curve is drawn ahead of the
    // labels. From there the operations must match exactly and in order, so moving a label or the
    // cross by one unit fails the test.
    auto at = std::find(lines.begin(), lines.end(), "font 8");
    ASSERT_NE(at, lines.end());
    const std::vector<std::string> expected = {
        "font 8",
        "point 5940 4290 16777215",
        "print \" 620 \"",
        "point 5985 4470 16777215",
        "print \"KCCC\"",
        "font 10",
        "line 5970 4500 6030 4500 255",
        "line 6000 4470 6000 4530 255",
        "width 1",
    };
    EXPECT_EQ(std::vector<std::string>(at, at + static_cast<long>(expected.size())), expected);
}

// The five stations differ in hours code and latitude. The unknown code X is shown only in mode 0:
// although it is drawn like an unlimited record, the day and night modes leave it out.
TEST_F(PatternPlotTest, HoursFilter) {
    Write("620x.dat", OneTowerRecord("KDAY", "D", "33", "97") + OneTowerRecord("KNIT", "N", "34", "97") +
                          OneTowerRecord("KCRT", "C", "35", "97") + OneTowerRecord("KUNL", "U", "36", "97") +
                          OneTowerRecord("KODD", "X", "37", "97"));
    struct Case {
        int16_t mode;
        std::vector<std::string> calls;
        const char* header;
    } cases[] = {
        {0, {"KDAY", "KNIT", "KCRT", "KUNL", "KODD"}, nullptr},
        {1, {"KDAY", "KCRT", "KUNL"}, "    Day, critical & unlimited only"},
        {2, {"KNIT", "KCRT", "KUNL"}, "    Night, critical & unlimited only"},
    };
    for (const auto& c : cases) {
        s_.HoursMode = c.mode;
        auto printed = Printed(Plot());
        std::vector<std::string> calls;
        for (const auto& t : printed) {
            // Four characters starting with K picks out the call signs; no frequency label or
            // legend text has that form.
            if (t.size() == 4 && t[0] == 'K') calls.push_back(t);
        }
        EXPECT_EQ(calls, c.calls) << c.mode;
        bool hasHeader = c.header && std::find(printed.begin(), printed.end(), c.header) != printed.end();
        EXPECT_EQ(hasHeader, c.header != nullptr) << c.mode;
    }
    // An unknown hours code is drawn like an unlimited record.
    s_.HoursMode = 0;
    Write("620x.dat", OneTowerRecord("KODD", "X", "33.24278", "96.54139"));
    auto [dx, dy] = CurveReach(Plot(), kUnlimited, 6000, 4500);
    // The unlimited factor is 1.02, giving 204. The site cross shares this colour but reaches only
    // 30 units from the site, so it doesn't affect the maximum.
    EXPECT_NEAR(dy, 1.02 * 0.5 * 200 * 2.0, 0.01);
}

TEST_F(PatternPlotTest, AdjacentChannelsTakeTheAdjacentColour) {
    s_.CurrentFrequency = s_.SavedFrequency = 1000;
    s_.PlotAdjacents = 1;
    Write("990x.dat", OneTowerRecord("KLOW", "D", "33", "97"));
    Write("1000x.dat", OneTowerRecord("KMID", "N", "34", "97"));
    Write("1010x.dat", OneTowerRecord("KHIG", "U", "35", "97"));
    // Empty outline files draw no lines and raise no message, whereas missing ones would be
    // reported and break the check on messages at the end.
    Write("STATES.dat", "");
    Write("REGION2.dat", "");
    RecordingSurface surface;
    Replot(s_, surface, platform_);
    auto ops = ParseOperations(surface.operations);
    // 990 and 1010 kHz lose their own day and unlimited colours to the adjacent one, 181 lines
    // each; 1000 kHz keeps its night colour.
    EXPECT_EQ(Select(ops, "line", kAdjacent).size(), 2 * 181u);
    EXPECT_EQ(Select(ops, "line", kNight).size(), 181u);
    EXPECT_TRUE(Select(ops, "line", kDay).empty());
    auto printed = Printed(ops);
    // The legend's frequency line is printed once for each of the three channels plotted, and
    // names the current channel each time, not the neighbour.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), "Frequency:  1000 kHz"), 3);
    EXPECT_TRUE(platform_.messages.empty());
}

TEST_F(PatternPlotTest, ChannelsOutsideTheBandDrawNothing) {
    // One step of 10 kHz below 530 and one above 1700. Neither has a file here, yet no message
    // comes, unlike a channel within the band.
    for (float f : {520.0f, 1710.0f}) {
        EXPECT_TRUE(Plot(f).empty()) << f;
        EXPECT_EQ(s_.PlottedFrequency, f);  // the session records the channel all the same
    }
    EXPECT_TRUE(platform_.messages.empty());
}

TEST_F(PatternPlotTest, Legend) {
    // With no stations in the file, the legend is all that is printed, so the whole list of texts
    // can be compared.
    Write("620x.dat", "");
    struct Case {
        float scale, patternSize;
        std::string city;
        const char* map;
        const char* pattern;
        bool homeLine;
    } cases[] = {
        {200, 0.5f, "Plano   TX", "Map: 1.28", "Pattern: 2", true},
        {static_cast<float>(200 / std::sqrt(2.0)), 0.5f, "abc", "Map: .905", "Pattern: 2", false},
        // The 32-bit 0.02 lies just below 0.02: cut, not rounded.
        {10000, 0.02f, "", "Map: 64", "Pattern: .079", false},
    };
    for (const auto& c : cases) {
        s_.ScaleFactor = c.scale;
        s_.PatternSize = c.patternSize;
        s_.HomeCity = c.city;
        auto printed = Printed(Plot());
        std::vector<std::string> expected = {"Adjacents",
                                             "Unlimited",
                                             "Daytime",
                                             "Critical",
                                             "Nighttime",
                                             "Frequency:  620 kHz",
                                             "Home Lat: 33.24278    Home Lon: 96.54139"};
        if (c.homeLine) expected.push_back("Home:  " + c.city);
        expected.push_back(c.map);
        expected.push_back(c.pattern);
        EXPECT_EQ(printed, expected) << c.scale;
    }
}

TEST_F(PatternPlotTest, ProblemFilesAreReportedAndTheLegendStillDrawn) {
    // A good station followed by a record that can't be read to its end, so the failure comes
    // after something has been drawn. The other two channels have no file at all.
    Write("1240x.dat", OneTowerRecord("KONE", "D", "33", "97") + "1,KBAD,TOWN,TX,USA,N,33,97,1,A,B,13\r\n");
    for (float f : {1000.0f, 1235.0f, 1240.0f}) {
        platform_.messages.clear();
        auto printed = Printed(Plot(f));
        ASSERT_EQ(platform_.messages.size(), 1u) << f;
        EXPECT_EQ(platform_.messages[0], "We had a problem plotting " + ChannelFileName(f));
        EXPECT_NE(std::find(printed.begin(), printed.end(), "Nighttime"), printed.end());
    }
    // What was drawn before the bad record stays.
    EXPECT_EQ(Select(Plot(1240), "line", kDay).size(), 181u);
}

TEST_F(PatternPlotTest, AStationWithoutPatternGetsLabelsAndCrossButNoCurve) {
    Write("620x.dat", OneTowerRecord("KONE", "D", "33", "97") + OneTowerRecord("KZRO", "D", "34", "97", "1", "0"));
    auto ops = Plot();
    EXPECT_EQ(Select(ops, "line", kDay).size(), 181u);
    // Two cross lines for each of the two stations. Both are daytime stations, so no curve shares
    // the red.
    EXPECT_EQ(Select(ops, "line", kRed).size(), 4u);
    auto printed = Printed(ops);
    EXPECT_NE(std::find(printed.begin(), printed.end(), "KZRO"), printed.end());
}

TEST_F(PatternPlotTest, FarSitesAreClampedToTheEdge) {
    s_.ScaleFactor = 10000;
    Write("620x.dat", OneTowerRecord("KFAR", "D", "33", "60"));
    auto crosses = Select(Plot(), "line", kRed);
    ASSERT_EQ(crosses.size(), 2u);
    // The second line of a cross is the vertical one, so its x is the site's own, held at 30000.
    // The horizontal line starts to the left of that.
    EXPECT_EQ(crosses[1].numbers[0], 30000);
}

TEST_F(PatternPlotTest, AllStationsStopsAfterTheChannelBeingRead) {
    for (int f = 530; f <= 1700; f += 10) {
        Write(std::to_string(f) + "x.dat", OneTowerRecord("K" + std::to_string(f), "D", "33", "97"));
    }
    Write("STATES.dat", "");
    Write("REGION2.dat", "");
    RecordingSurface surface;
    int channels = 0;
    ShowAllStations(s_, surface, platform_, [&] {
        // The stop is asked for during the third channel, 550 kHz, which is still marked; 560 is
        // not begun. The request is left set afterwards, so it has to be cleared before the next
        // display.
        if (++channels == 3) s_.StopRequested = -1;
    });
    auto printed = Printed(ParseOperations(surface.operations));
    EXPECT_EQ(printed, (std::vector<std::string>{" 530 ", " 540 ", " 550 "}));
    EXPECT_EQ(s_.StopRequested, -1);
    EXPECT_EQ(platform_.beeps, 1);

    // Without a stop every channel is marked.
    s_.StopRequested = 0;
    RecordingSurface all;
    ShowAllStations(s_, all, platform_, {});
    // From 530 to 1700 in steps of 10 makes 118 channels, with one frequency label each and no
    // call signs or legend.
    EXPECT_EQ(Printed(ParseOperations(all.operations)).size(), 118u);

    // A channel without a file ends the display with a message.
    std::filesystem::remove("600x.dat");
    RecordingSurface broken;
    ShowAllStations(s_, broken, platform_, {});
    // The labels of 530 to 590 remain, seven of them; nothing after the missing 600 is marked.
    EXPECT_EQ(Printed(ParseOperations(broken.operations)).size(), 7u);
    EXPECT_EQ(platform_.messages.back(), "We had a problem plotting 600x.dat");
}

TEST_F(PatternPlotTest, AllStationsMarksAChannelFileChangedSinceTheLastDisplay) {
    for (int f = 530; f <= 1700; f += 10) {
        Write(std::to_string(f) + "x.dat", OneTowerRecord("K" + std::to_string(f), "D", "33", "97"));
    }
    Write("STATES.dat", "");
    Write("REGION2.dat", "");
    // The centres of the stations' red crosses (32 across; the home marker's is 100).
    auto crossCentres = [this] {
        RecordingSurface surface;
        ShowAllStations(s_, surface, platform_, {});
        // A set, so stations at the same place count once: all 118 start at 33 N, 97 W and give a
        // single centre.
        std::set<std::pair<double, double>> centres;
        for (const auto& op : Select(ParseOperations(surface.operations), "line", kRed)) {
            // Keeps only the horizontal line of a station's cross, level and exactly 32 long; its
            // midpoint is the site. This drops the vertical lines and the larger home marker.
            if (op.numbers[1] == op.numbers[3] && op.numbers[2] - op.numbers[0] == 32)
                centres.insert({(op.numbers[0] + op.numbers[2]) / 2, op.numbers[1]});
        }
        return centres;
    };
    EXPECT_EQ(crossCentres().size(), 1u);
    EXPECT_EQ(crossCentres().size(), 1u);

    // The same size, written later: 620 kHz's station a degree north.
    const auto changed = std::filesystem::last_write_time("620x.dat");
    Write("620x.dat", OneTowerRecord("K620", "D", "34", "97"));
    std::filesystem::last_write_time("620x.dat", changed + std::chrono::seconds(2));
    // The moved station adds a second centre while the other 117 stay on the first. A count of 1
    // would mean the old contents were still being drawn.
    EXPECT_EQ(crossCentres().size(), 2u);
    EXPECT_TRUE(platform_.messages.empty());
}

}  // namespace
}  // namespace corvex
