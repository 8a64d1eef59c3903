/*
 * Exercises the station browser from a typed call sign to the drawn pattern. A search reads the
 * current channel's file in the fixture's temporary folder and returns list lines, a list height
 * and other channels for the call. A click on such a line reads the file again and records drawing
 * operations, which are compared by name, colour and coordinates. Session, browser state and
 * scripted platform live for one whole test, so messages, the remembered call and the selection
 * carry over between its calls. The tests without the fixture pin texts, line layout and sun
 * times.
 */
#include "stationdata/StationBrowser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "foundation/Session.h"
#include "listening/SunTimes.h"
#include "mapdisplay/RecordingSurface.h"
#include "platform/ScriptedPlatform.h"
#include "support/InDirectory.h"
#include "support/Operations.h"

namespace corvex {
namespace {

using namespace corvex::testing;

const std::filesystem::path kFixtures = std::filesystem::path(CORVEX_FIXTURES) / "stationdata";
constexpr double kDayColour = 1153297;
constexpr double kNightColour = 0;
constexpr double kTowerColour = 16711680;

// Columns are fixed positions, not widths. In the first record the city starts at 8, the state at
// 29, the country at 34 and the hours at 52, counted from zero. In the third, call and city take 9
// + 34 = 43 characters, so TX and USA follow without a blank and end at 48; four blanks then bring
// U back to 52.
TEST(ListLine, IsBuiltFromTheFieldsAsTheFileWritesThem) {
    struct Case {
        const char* record;
        // Empty when the record must not be listed: a zero latitude, longitude or power is enough,
        // and the last three records try each alone.
        std::optional<std::string> line;
    } cases[] = {
        {"1,KDAY,SPRINGFIELD,IL,USA,D,39.8,89.65,1,X,Y,1",
         "KDAY    SPRINGFIELD          IL   USA               D   39.8        89.65       1      1"},
        // Blanks and letter case of the file: upper-cased text fields, the
        // numbers untouched; a long country is cut at 17 characters.
        {"1, kday ,St. Paul, mn ,United States of America,n, 44.95 , 93.1 ,0.25 ,X,Y, 2",
         " KDAY   ST. PAUL              MN  UNITED STATES OF  N    44.95       93.1       0.25    2"},
        // A field longer than its column pushes the rest along.
        {"1,KLONGCALL,A CITY NAME LONGER THAN ITS COLUMN,TX,USA,U,30,97,1,X,Y,1",
         "KLONGCALLA CITY NAME LONGER THAN ITS COLUMNTXUSA    U   30          97          1      1"},
        {"1,KZER,NOWHERE,KS,USA,U,0,98,1,X,Y,1", std::nullopt},
        {"1,KZER,NOWHERE,KS,USA,U,38,0,1,X,Y,1", std::nullopt},
        {"1,KZER,NOWHERE,KS,USA,U,38,98,0,X,Y,1", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(BuildListLine(SplitRecordFields(c.record)), c.line) << c.record;
}

TEST(ListLine, ListHeightGrowsWithTheLinesUpToItsLimit) {
    // The height is 200 plus 195 for each line, up to 2700: 12 lines give 200 + 2340 = 2540, while
    // 13 would give 2735 and are cut to 2700. From 100 lines on it drops to 1800.
    const std::pair<size_t, double> cases[] = {{0, 200}, {1, 395}, {12, 2540}, {13, 2700}, {99, 2700}, {100, 1800}};
    for (auto [lines, height] : cases) EXPECT_DOUBLE_EQ(ListHeight(lines), height) << lines;
}

class StationBrowserTest : public ::testing::Test {
protected:
    // Each test gets its own copy of the fixture files, so it can add or remove channel files
    // without changing the originals.
    void SetUp() override {
        SetStartupConstants(session_);
        session_.CurrentFrequency = 1000;
        session_.AspectRatio = 1;
        for (const auto& entry : std::filesystem::directory_iterator(kFixtures)) {
            std::filesystem::copy(entry.path(), folder_.Path() / entry.path().filename());
        }
    }

    StationSearch Search(const std::string& call) { return GetStationData(session_, state_, call, platform_); }

    // Clicks a line on a fresh surface, so the returned operations belong to this click alone.
    // Without a time in now, no sun lines are drawn.
    std::vector<Operation> Click(const ListedStation& line, SelectOutcome expected = SelectOutcome::kDrawn,
                                 std::optional<double> now = std::nullopt) {
        RecordingSurface surface;
        EXPECT_EQ(SelectAndDraw(session_, state_, line, surface, platform_, now), expected);
        return ParseOperations(surface.operations);
    }

    InTemporaryDirectory folder_{"corvex-browser"};
    Session session_;
    StationBrowserState state_;
    ScriptedPlatform platform_;
};

TEST_F(StationBrowserTest, SearchMessagesAndTheOtherChannelsOfTheCall) {
    // KDAY is on 1600 too; KOTH only on 1230 (its 1500 record is off the earth).
    std::ofstream("1230x.dat") << "1,KOTH,OTHERTOWN,KS,USA,U,38,98,1,X,Y,1\r\n0,1,60,0,0,0\r\n";
    // Latitude 95 keeps this record out of the channels found for KOTH. Each temporary stream
    // closes at the end of its statement, so the files are complete before the first search.
    std::ofstream("1500x.dat") << "1,KOTH,NOWHERE,KS,USA,U,95,98,1,X,Y,1\r\n0,1,60,0,0,0\r\n";
    std::ofstream("1600x.dat") << "1,KDAY,ELSEWHERE,KS,USA,U,38,98,1,X,Y,1\r\n0,1,60,0,0,0\r\n";
    // Other channels are reported only when the current one does not list the call: KDAY on 1000
    // yields none although 1600 has it, but on 1010, which has no file, it yields both. A missing
    // file also takes precedence over the complaint about an empty call.
    struct Case {
        const char* call;
        float frequency;
        std::vector<std::string> messages;
        std::vector<float> otherChannels;
    } cases[] = {
        {"", 1000, {"We need a station callsign entry"}, {}},
        {"  ", 1000, {"We need a station callsign entry"}, {}},
        {"knone", 1000, {"We did not find a station with callsign 'KNONE' on any channel."}, {}},
        {"KDAY", 1000, {}, {}},
        {" koth", 1000, {}, {1230}},
        // A channel without its file: the call's channels, or that there is no data.
        {"KDAY", 1010, {}, {1000, 1600}},
        {"KNONE", 1010, {"There is no data for 1010"}, {}},
        {"", 1010, {"There is no data for 1010"}, {}},
    };
    for (const auto& c : cases) {
        // The platform collects messages across searches, so those of the previous case must go
        // first.
        platform_.messages.clear();
        session_.CurrentFrequency = c.frequency;
        StationSearch search = Search(c.call);
        EXPECT_EQ(platform_.messages, c.messages) << c.call << " on " << c.frequency;
        EXPECT_EQ(search.OtherChannels, c.otherChannels) << c.call << " on " << c.frequency;
    }
}

TEST(OtherChannels, TheTextNamesEachChannel) {
    // Commas separate all channels but the last two, which are joined by "and". The call is passed
    // with a blank and in lower case to show that it is trimmed and upper-cased here too.
    const std::pair<std::vector<float>, const char*> cases[] = {
        {{1000}, "KDAY is not on 1010 kHz; it is on 1000 kHz."},
        {{1000, 1600}, "KDAY is not on 1010 kHz; it is on 1000 and 1600 kHz."},
        {{530, 1000, 1600}, "KDAY is not on 1010 kHz; it is on 530, 1000 and 1600 kHz."},
    };
    for (const auto& [channels, text] : cases) EXPECT_EQ(ElsewhereText(" kday", 1010, channels), text);
}

TEST(OtherChannels, AChosenChannelBecomesTheCurrentOneAndTheLegends) {
    Session session;
    session.CurrentFrequency = 1010;
    session.SavedFrequency = 620;
    // Starts switched on, so that the zero below proves the move turns it off.
    session.PlotAdjacents = 1;
    MoveToChannel(session, 1600);
    EXPECT_EQ(session.CurrentFrequency, 1600);
    EXPECT_EQ(session.SavedFrequency, 1600);
    EXPECT_EQ(session.PlotAdjacents, 0);
}

TEST_F(StationBrowserTest, ALowerCaseCallWithBlanksIsFoundAndRemembered) {
    // A different call is remembered beforehand, so the check below can only pass if the search
    // replaces it.
    state_.LastSearchCall = "KOLD";
    StationSearch search = Search("  kday ");
    EXPECT_EQ(search.SearchCall, "KDAY");
    EXPECT_EQ(state_.LastSearchCall, "KDAY");
    ASSERT_EQ(search.Lines.size(), 2u);
    EXPECT_EQ(search.Lines[0].Station.HoursCode, "D");
    EXPECT_EQ(search.Lines[1].Station.HoursCode, "N");
    EXPECT_EQ(search.Lines[1].Station.TowerCount, 2);
    EXPECT_FLOAT_EQ(search.Lines[1].Station.Power, 5);
    // Two lines: 200 + 2 * 195 = 590.
    EXPECT_DOUBLE_EQ(search.ListHeight, 590);

    // An empty search leaves the remembered call alone.
    Search("");
    EXPECT_EQ(state_.LastSearchCall, "KDAY");
}

TEST_F(StationBrowserTest, ARecordAtLatitudeZeroIsNotListed) {
    StationSearch search = Search("KZER");
    ASSERT_EQ(search.Lines.size(), 1u);
    EXPECT_EQ(search.Lines[0].Station.HoursCode, "D");
}

TEST_F(StationBrowserTest, ListHeightOfTwelveAndThirteenLines) {
    EXPECT_DOUBLE_EQ(Search("KTWL").ListHeight, 2540);
    EXPECT_EQ(Search("KMNY").Lines.size(), 13u);
    EXPECT_DOUBLE_EQ(Search("KMNY").ListHeight, 2700);
}

// The number of records written must stay above kMaxListLines; otherwise the list would not
// overflow and no message would appear.
TEST_F(StationBrowserTest, ASearchStopsWhenTheListIsFull) {
    // Binary mode keeps the written line ends as they are on platforms that translate them in text
    // mode.
    std::ofstream file("1010x.dat", std::ios::binary);
    for (int i = 0; i < 1002; ++i) file << i + 1 << ",KFUL,TOWN,TX,USA,D,30,97,1,X,Y,1\r\n0,1,60,0,0,0\r\n";
    // Closing flushes the buffered records; without it the search could read a shortened file.
    file.close();
    session_.CurrentFrequency = 1010;
    StationSearch search = Search("KFUL");
    EXPECT_EQ(search.Lines.size(), kMaxListLines);
    EXPECT_EQ(platform_.messages, std::vector<std::string>{kListFullMessage});
    EXPECT_DOUBLE_EQ(search.ListHeight, 1800);
}

// Both KDAY records share one file and one call sign, so drawing by call alone would mix them. The
// day and night colours tell the curves apart: the chosen one must have its 180 segments and the
// other none.
TEST_F(StationBrowserTest, EachLineDrawsOnlyItsOwnRecord) {
    StationSearch search = Search("KDAY");
    ASSERT_EQ(search.Lines.size(), 2u);
    struct Case {
        size_t line;
        double curveColour, otherColour;
        // Four circles for the first tower and one for each further tower, so the two-tower night
        // record gives five.
        size_t towerCircles;
    } cases[] = {{0, kDayColour, kNightColour, 4}, {1, kNightColour, kDayColour, 5}};
    for (const auto& c : cases) {
        auto ops = Click(search.Lines[c.line]);
        EXPECT_EQ(Select(ops, "clear").size(), 1u);
        EXPECT_EQ(Select(ops, "lineto", c.curveColour).size(), 180u);
        EXPECT_TRUE(Select(ops, "lineto", c.otherColour).empty());
        EXPECT_EQ(Select(ops, "circle", kTowerColour).size(), c.towerCircles);
        EXPECT_EQ(Printed(ops).back(), "Enlarged 5x");
        EXPECT_EQ(state_.Selected.HoursCode, search.Lines[c.line].Station.HoursCode);
    }
}

TEST_F(StationBrowserTest, TwoTowersAtNinetyDegreesAlongBearingZero) {
    auto ops = Click(Search("KDAY").Lines[1]);
    auto towers = Select(ops, "circle", kTowerColour);
    ASSERT_EQ(towers.size(), 5u);
    // The first tower's four circles share one centre, the origin from which the second tower is
    // placed.
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(towers[i].numbers[0], 10200);
        EXPECT_DOUBLE_EQ(towers[i].numbers[1], 6500);
    }
    EXPECT_NEAR(towers[4].numbers[0], 10200, 1e-9);
    // Ninety degrees is pi / 2 radians; at 120 units per radian that is 188.4956. It is subtracted
    // because y grows downwards and bearing zero points up.
    EXPECT_NEAR(towers[4].numbers[1], 6500 - 188.4956, 1e-3);
    EXPECT_EQ(towers[4].numbers[2], 30);
}

// Listed (the listing reads no tower lines) but never drawn: the lookup
// abandons it. The picture drawn before does not stay under its legend.
TEST_F(StationBrowserTest, ASecondTowerWithoutFieldIsListedButNotDrawn) {
    StationSearch search = Search("WZRO");
    ASSERT_EQ(search.Lines.size(), 1u);
    // Click expects kDrawn by default, so the outcome counts as drawn even though only the cleared
    // surface and five printed texts result.
    auto ops = Click(search.Lines[0]);
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.front().name, "clear");
    EXPECT_TRUE(Select(ops, "lineto").empty());
    EXPECT_TRUE(Select(ops, "circle", kTowerColour).empty());
    EXPECT_EQ(Printed(ops).size(), 5u);
}

// Times are in UTC, so a set time can be smaller than the rise time when it falls on the next UTC
// day. The critical periods are the two hours after sunrise and the two before sunset: a set at
// 01:30 gives 23:30-01:30.
TEST(SiteSun, TheSitesOwnDayInUtc) {
    const std::string heading = "Sun at the site today (UTC): ";
    const struct {
        double lat, lonWest;
        const char* moment;
        std::vector<std::string> lines;
    } cases[] = {
        {39.8,
         89.65,
         "2024-06-21T18:00Z",
         {heading + "rises 10:31, sets 01:30", "critical 10:31-12:31 and 23:30-01:30"}},
        // 21:02 on the 20th at the site: that day's times, not the 21st's
        // (rises 11:59, sets 00:12).
        {39.8,
         89.65,
         "2024-03-21T03:00Z",
         {heading + "rises 12:01, sets 00:11", "critical 12:01-14:01 and 22:11-00:11"}},
        {75, 90, "2024-06-21T12:00Z", {heading + "polar day"}},
        {75, 90, "2024-12-21T12:00Z", {heading + "polar night"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SiteSunLines(c.lat, c.lonWest, *ParseMoment(c.moment)), c.lines) << c.moment;
}

TEST_F(StationBrowserTest, TheSunAtTheSiteIsDrawnUnderTheLegendOnlyWhenTheTimeIsGiven) {
    // Copied, because the search result is a temporary that ends with this statement.
    const ListedStation line = Search("KDAY").Lines[0];
    auto ops = Click(line, SelectOutcome::kDrawn, *ParseMoment("2024-06-21T18:00Z"));
    const std::string lines[] = {"Sun at the site today (UTC): rises 10:31, sets 01:30",
                                 "critical 10:31-12:31 and 23:30-01:30"};
    auto legendEnd = std::find_if(ops.begin(), ops.end(), [](const Operation& op) { return op.text == "Enlarged 5x"; });
    // The loop below reads the five operations after the legend's last text, so the fifth must
    // still lie before the end.
    ASSERT_LT(legendEnd + 5, ops.end());
    const std::string expected[] = {"textcolor 0", "point 500 7400 16777215", "print \"" + lines[0] + "\"",
                                    "point 500 7600 16777215", "print \"" + lines[1] + "\""};
    for (int i = 0; i < 5; ++i) EXPECT_EQ((legendEnd + 1 + i)->line, expected[i]);

    auto without = Click(line);
    // The sun block is exactly one textcolor plus a point and a print for each of its two lines;
    // nothing else may depend on the time.
    EXPECT_EQ(without.size(), ops.size() - 5);
    EXPECT_EQ(Printed(without).back(), "Enlarged 5x");
}

TEST_F(StationBrowserTest, AFileGoneBeforeTheClickIsAPlottingProblem) {
    StationSearch search = Search("KDAY");
    // The listed line stays in memory, but the click needs the file again to draw. With the file
    // gone the surface is not even cleared, unlike for a record that is found but abandoned.
    std::filesystem::remove("1000x.dat");
    auto ops = Click(search.Lines[0], SelectOutcome::kFailed);
    EXPECT_TRUE(ops.empty());
    EXPECT_EQ(platform_.messages, std::vector<std::string>{"We had a problem plotting 1000x.DAT"});
}

// The selection is stored before the call sign is looked at, so Selected changes even when the
// outcome is kNothing.
TEST_F(StationBrowserTest, ALineWithoutCallSignSelectsButDrawsNothing) {
    ListedStation line;
    line.Station.HoursCode = "D";
    auto ops = Click(line, SelectOutcome::kNothing);
    EXPECT_TRUE(ops.empty());
    EXPECT_EQ(state_.Selected.HoursCode, "D");
}

TEST_F(StationBrowserTest, TheFirstListedLineOfHoursAndTowerCount) {
    StationSearch search = Search("KDAY");
    // An empty criterion matches any line, and hours ignore letter case. Given together, both must
    // hold for the same line: "D" with 2 towers finds nothing, since the two-tower line is the
    // night one.
    struct Case {
        std::optional<std::string> hours;
        std::optional<int> towers;
        int line;  // -1: none
    } cases[] = {{{}, {}, 0}, {"N", {}, 1}, {"n", 2, 1}, {{}, 2, 1}, {"D", 2, -1}, {"C", {}, -1}};
    for (const auto& c : cases) {
        const ListedStation* found = FirstListedStation(search.Lines, c.hours, c.towers);
        // The result points into search.Lines, so subtracting the start of the data gives the
        // index; it is valid only while that search result lives.
        EXPECT_EQ(found ? static_cast<int>(found - search.Lines.data()) : -1, c.line);
    }
}

}  // namespace
}  // namespace corvex
