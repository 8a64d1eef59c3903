/*
 * Checks the dashed curves that show how far stations reach by day, first the dash drawing alone
 * and then as part of a whole map plot. For the plots, a fixture writes small channel files into a
 * temporary folder and registers a fake curve source that returns squares and counts what it is
 * asked for. Plotting with the reach on and off and comparing the two lists isolates the reach's
 * own operations. The counts tell whether curves were computed again or taken from those kept,
 * which the drawing alone could not show.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/Session.h"
#include "mapdisplay/DayReachPlot.h"
#include "mapdisplay/MapPlot.h"
#include "mapdisplay/PatternPlot.h"
#include "mapdisplay/Projection.h"
#include "mapdisplay/RecordingSurface.h"
#include "platform/ScriptedPlatform.h"
#include "support/InDirectory.h"
#include "support/Operations.h"

namespace corvex {
namespace {

using namespace corvex::testing;

// All different, so the colour that ends a line operation tells which kind of record it was drawn
// for.
constexpr Colour kDay = 65280, kNight = 1, kUnlimited = 255, kCritical = 16776960, kAdjacent = 208931;

double Length(const Operation& line) {
    return std::hypot(line.numbers[2] - line.numbers[0], line.numbers[3] - line.numbers[1]);
}

TEST(DashedClosedCurve, DashesRunOnAroundTheCurveAndStayInsideThePicture) {
    // A square of 2000 units a side: 8000 units of curve, 53 periods and a bit.
    const CurvePoint square[] = {{1000, 1000}, {3000, 1000}, {3000, 3000}, {1000, 3000}};
    RecordingSurface surface;
    DrawDashedClosedCurve(surface, square, kDay);
    const auto lines = Select(ParseOperations(surface.operations), "line");
    double inked = 0;
    for (const auto& line : lines) {
        EXPECT_EQ(line.numbers.back(), kDay);
        EXPECT_LE(Length(line), kReachDash + 1e-6) << line.line;
        inked += Length(line);
    }
    // Every period inks its dash, a dash cut by a corner in two lines.
    const double period = kReachDash + kReachGap;
    // Whole periods ink a full dash each, and the remainder inks at most one more. With the dash
    // of 90 seen in the first line below, 53 periods give 53 * 90 = 4770 units, plus what the last
    // piece adds.
    EXPECT_NEAR(inked, std::floor(8000 / period) * kReachDash + std::min(kReachDash, std::fmod(8000, period)), 1e-6);
    EXPECT_GT(lines.size(), 53u);
    EXPECT_EQ(lines.front().line, "line 1000 1000 1090 1000 65280");

    // A curve mostly beyond the picture: only dashes inside it are drawn.
    const CurvePoint wide[] = {{-30000, 4000}, {30000, 4000}, {30000, 5000}, {-30000, 5000}};
    RecordingSurface clipped;
    DrawDashedClosedCurve(clipped, wide, kDay);
    const auto inside = Select(ParseOperations(clipped.operations), "line");
    // Only the two long edges, at y 4000 and 5000, cross the picture. Each can show one dash per
    // period of the width and one more cut by the border, hence the factor 2 and the 2 added.
    // Unclipped, the 122000 units of curve would give far more.
    EXPECT_LE(inside.size(), 2 * static_cast<size_t>(kMapUnitsWide / period) + 2);
    for (const auto& line : inside) {
        // Numbers 0 and 2 are the x of the line's two ends; the y values lie inside the picture
        // anyway.
        for (int i : {0, 2}) EXPECT_TRUE(line.numbers[i] >= 0 && line.numbers[i] <= kMapUnitsWide) << line.line;
    }
    RecordingSurface none;
    DrawDashedClosedCurve(none, {}, kDay);
    EXPECT_TRUE(none.operations.empty());
}

// One station as two lines ending in CR LF, the station itself and then its single tower. The
// hours letter (D, N, U or C) is what the tests vary, and the longitude is counted positive to the
// west.
std::string OneTowerRecord(const std::string& call, const std::string& hours, const std::string& lat,
                           const std::string& lon) {
    return "1," + call + ",TOWN,TX,USA," + hours + "," + lat + "," + lon + ",1,A,B,1\r\n0,1,100,0,0,0\r\n";
}

// A stand-in for the ground-wave prediction: each record's curve a square
// 1 degree of latitude and longitude round its site, and what it was asked
// for.
struct SquareReach {
    // Counts stations over all calls, while `frequencies` gets one entry per call.
    int records = 0;
    std::vector<float> frequencies;
    std::vector<std::vector<EarthPoint>> operator()(float frequency, double, double,
                                                    std::span<const StationRecord> stations) {
        frequencies.push_back(frequency);
        std::vector<std::vector<EarthPoint>> curves;
        for (const StationRecord& s : stations) {
            ++records;
            std::vector<EarthPoint> curve;
            for (int i = 0; i < 180; ++i) {
                // Points 0 to 44 all fall on the first corner, 45 to 89 on the second and so on,
                // so only the steps between corners have any length. Adding to a west longitude
                // moves west: KDAY at 33, 97 gets its north-west corner at 34, 98.
                const int quarter = i / 45;  // north-west, north-east, south-east, south-west corners
                const double lat = quarter < 2 ? 1 : -1, lon = quarter == 0 || quarter == 3 ? 1 : -1;
                curve.push_back({s.Latitude + lat, s.Longitude + lon});
            }
            curves.push_back(curve);
        }
        return curves;
    }
};

class DayReachPlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetStartupConstants(s_);
        s_.HomeLat = 33.24278f;
        s_.HomeLon = 96.54139f;
        s_.ScaleFactor = 200;
        s_.PatternSize = 0.5f;
        s_.CurrentFrequency = s_.SavedFrequency = 620;
        s_.DayColor = kDay;
        s_.NightColor = kNight;
        s_.UnlimitedColor = kUnlimited;
        s_.CriticalColor = kCritical;
        s_.AdjacentColor = kAdjacent;
        s_.DayReachOn = 1;
        // The source is set for the whole process and holds a pointer to this fixture, so TearDown
        // has to clear it before the fixture is gone.
        SetReachCurveSource(
            [this](float f, double g, double l, std::span<const StationRecord> r) { return source_(f, g, l, r); });
        // One record for each hours letter, written in binary so that the CR LF endings stay as
        // they are. The files land in the temporary folder because `here_` is constructed before
        // SetUp runs.
        std::ofstream("620x.dat", std::ios::binary)
            << OneTowerRecord("KDAY", "D", "33", "97") << OneTowerRecord("KNIT", "N", "33.5", "96")
            << OneTowerRecord("KUNL", "U", "32", "96.5") << OneTowerRecord("KCRI", "C", "34", "97");
        std::ofstream("630x.dat", std::ios::binary) << OneTowerRecord("KADJ", "D", "33", "97");
    }
    void TearDown() override { SetReachCurveSource({}); }

    std::vector<std::string> Plot(const RecordFilter& onlyThese = {}) {
        RecordingSurface surface;
        Replot(s_, surface, platform_, {}, onlyThese);
        return surface.operations;
    }
    // The operations a plot with the reach on has beyond the same plot
    // with it off: one block, after the patterns.
    std::vector<Operation> ReachOperations(const RecordFilter& onlyThese = {}) {
        // Skips the operations both lists begin with, takes the difference in length as the size
        // of the block, and checks that the rest of both lists agrees. For on = A B x y C and off
        // = A B C, `first` is 2 and `extra` is 2, which gives x y. Without any reach the result is
        // empty. The reach is left turned on afterwards, whatever it was before.
        const auto on = Plot(onlyThese);
        s_.DayReachOn = 0;
        const auto off = Plot(onlyThese);
        s_.DayReachOn = 1;
        size_t first = 0;
        while (first < off.size() && on[first] == off[first]) ++first;
        const size_t extra = on.size() - off.size();
        EXPECT_TRUE(std::equal(off.begin() + static_cast<long>(first), off.end(),
                               on.begin() + static_cast<long>(first + extra)));
        return ParseOperations(std::vector<std::string>(on.begin() + static_cast<long>(first),
                                                        on.begin() + static_cast<long>(first + extra)));
    }
    // The reach lines of `colour` reaching about a degree of latitude north
    // and south of `lat`.
    void ExpectSquareRound(const std::vector<Operation>& reach, Colour colour, float lat, float lonWest) {
        const MapPoint north = ProjectSite(HomeView(s_), lat + 1, lonWest);
        const MapPoint south = ProjectSite(HomeView(s_), lat - 1, lonWest);
        // Starting values far outside the map make the checks fail when no line has this colour.
        // The 80 units of slack allow for a gap in the dashes at the extreme and for a straight
        // edge between two corners not passing exactly through the point projected midway.
        double top = 1e9, bottom = -1e9;
        for (const auto& line : Select(reach, "line", colour)) {
            top = std::min({top, line.numbers[1], line.numbers[3]});
            bottom = std::max({bottom, line.numbers[1], line.numbers[3]});
        }
        EXPECT_NEAR(top, north.Y, 80) << colour;
        EXPECT_NEAR(bottom, south.Y, 80) << colour;
    }

    // Declared first, so the folder exists before the other members and outlives them.
    InTemporaryDirectory here_{"corvex-reach"};
    Session s_;
    ScriptedPlatform platform_;
    SquareReach source_;
};

TEST_F(DayReachPlotTest, DashedCurvesInTheHoursColourOfTheDayRecordsTheFilterShows) {
    const auto reach = ReachOperations();
    ASSERT_FALSE(reach.empty());
    EXPECT_EQ(reach.front().line, "width 1");
    for (const auto& op : reach) {
        if (op.name == "width") continue;
        ASSERT_EQ(op.name, "line");
        // KNIT and KCRI are in the same file, but no curve may appear in their colours.
        EXPECT_TRUE(op.numbers.back() == kDay || op.numbers.back() == kUnlimited) << op.line;
        EXPECT_LE(Length(op), kReachDash + 1e-3);
    }
    ExpectSquareRound(reach, kDay, 33, 97);
    ExpectSquareRound(reach, kUnlimited, 32, 96.5f);

    // By night the daytime record is not shown, nor its reach.
    s_.HoursMode = 2;
    auto night = ReachOperations();
    EXPECT_TRUE(Select(night, "line", kDay).empty());
    // The unlimited station still has its curve, so the missing daytime one is not just the reach
    // failing to draw.
    EXPECT_FALSE(Select(night, "line", kUnlimited).empty());
    s_.HoursMode = 0;

    // A selection (the moment view's) in the hours filter's place.
    const auto onlyDay = ReachOperations([](float, const StationRecord& r) { return r.CallSign == "KDAY"; });
    EXPECT_FALSE(Select(onlyDay, "line", kDay).empty());
    EXPECT_TRUE(Select(onlyDay, "line", kUnlimited).empty());
}

TEST_F(DayReachPlotTest, AdjacentChannelsAndTheReachTurnedOffDrawNone) {
    s_.PlotAdjacents = 1;
    const auto reach = ReachOperations();
    // Only the current channel's KDAY and KUNL: none in the adjacent colour.
    EXPECT_FALSE(reach.empty());
    EXPECT_TRUE(Select(reach, "line", kAdjacent).empty());
    // Exactly one request: 630 is never asked for, and the plot with the reach off asks for
    // nothing.
    EXPECT_EQ(source_.frequencies, std::vector<float>{620});

    SetReachCurveSource({});
    EXPECT_TRUE(ReachOperations().empty());
}

TEST_F(DayReachPlotTest, AReplotOfTheSameViewDrawsTheKeptCurves) {
    const auto first = Plot();
    const int computed = source_.records;
    // KDAY and KUNL; the night and critical-hours records are not passed to the source.
    EXPECT_EQ(computed, 2);
    EXPECT_EQ(Plot(), first);
    EXPECT_EQ(source_.records, computed);

    // Each change of what the curves depend on computes them again.
    const std::function<void()> changes[] = {
        [&] { s_.ScaleFactor = 400; },
        [&] { s_.HomeLat = 40; },
        [&] { s_.HomeLon = 80; },
        [&] { s_.GroundConductivity = 30; },
        [&] { s_.ReachLevel = 2; },
        [&] {
            const auto when = std::filesystem::last_write_time("620x.dat");
            std::ofstream("620x.dat", std::ios::binary | std::ios::app) << OneTowerRecord("KTWO", "D", "30", "90");
            // Sets the time of change explicitly, since a write soon after the first could leave
            // it the same on a coarse file clock and the change would go unnoticed.
            std::filesystem::last_write_time("620x.dat", when + std::chrono::seconds(2));
        },
    };
    int before = source_.records;
    for (const auto& change : changes) {
        // The changes add up, as none is undone. The first plot after each must ask the source
        // again and the second must not. The fake source ignores ground and level, so for those
        // two only the count can show it.
        change();
        Plot();
        EXPECT_GT(source_.records, before);
        before = source_.records;
        Plot();
        EXPECT_EQ(source_.records, before);
    }
}

TEST_F(DayReachPlotTest, ALevelOrGroundNotAboveZeroDrawsNoReach) {
    // NAN compares false with everything, so a check for `<= 0` alone would let it through.
    for (float bad : {0.0f, -1.0f, NAN}) {
        s_.ReachLevel = bad;
        EXPECT_TRUE(ReachOperations().empty()) << bad;
        // Back to a good level, so that the ground alone is the reason the next plot has no reach.
        s_.ReachLevel = 0.5f;
        s_.GroundConductivity = bad;
        EXPECT_TRUE(ReachOperations().empty()) << bad;
        s_.GroundConductivity = 8;
    }
}

}  // namespace
}  // namespace corvex
