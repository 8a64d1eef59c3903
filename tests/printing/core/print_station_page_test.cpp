#include "printing/PrintStationPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "foundation/Session.h"
#include "platform/ScriptedPlatform.h"
#include "printing/RecordingPrinter.h"
#include "stationdata/BrowserState.h"
#include "support/InDirectory.h"
#include "support/Operations.h"

namespace corvex {
namespace {

using namespace corvex::testing;

constexpr double kSpoke = 10066329, kEnlarged = 16729156, kBlue = 16711680, kDayPattern = 1153297;

std::string RecordLine(const std::string& call, const std::string& hours, const std::string& power, int towers,
                       const std::string& lat = "45", const std::string& lon = "75") {
    return "1," + call + ",TOWN,QC,CANADA," + hours + "," + lat + "," + lon + "," + power + ",A,B," +
           std::to_string(towers) + "\r\n";
}
const std::string kOneTower = "0,1,100,0,0,0\r\n";
// Two towers half a wave apart toward the east, in phase: nulls to the
// east and west, where the enlarged view comes inside its box.
const std::string kTwoTowers = "0,1,100,0,0,0\r\n0,1,100,0,180,90\r\n";

class PrintStationPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetStartupConstants(s_);
        s_.CurrentFrequency = 620;
        platform_.dateTimeText = "12/18/2026 4:30:05 PM";
        Write("REGION2.dat", "45 285\r\n45.5 285.5\r\n-2000\r\n");
        Write("STATES.dat", "44.9 284.9\r\n45.1 285.1\r\n-2000\r\n");
        station_ = {"CDAY", "TOWN", "QC", "CANADA", "D", 45, 75, 1, 2};
        Write("620x.dat", RecordLine("CDAY", "D", "0.25", 2) + kTwoTowers);
    }
    static void Write(const std::string& name, const std::string& text) {
        std::ofstream(name, std::ios::binary) << text;
    }
    std::vector<Operation> Print() {
        printer_ = RecordingPrinter{};
        PrintStationPage(s_, station_, platform_, printer_);
        return ParseOperations(printer_.page.operations);
    }

    InTemporaryDirectory here_{"corvex-print-station"};
    Session s_;
    SelectedStation station_;
    ScriptedPlatform platform_;
    RecordingPrinter printer_;
};

TEST_F(PrintStationPageTest, PageHasTextPolarPlotInsetAndTowers) {
    auto ops = Print();
    EXPECT_EQ(printer_.steps, (std::vector<std::string>{"discard", "landscape", "begin", "end", "portrait"}));
    EXPECT_TRUE(platform_.messages.empty());
    EXPECT_TRUE(platform_.titledMessages.empty());

    auto texts = Printed(ops);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], "CDAY   TOWN   QC   CANADA");
    EXPECT_EQ(texts[1], "620 kHz   250 watts   Day ");
    EXPECT_EQ(texts[2], "45N   75W");
    EXPECT_EQ(texts[3].rfind("Printed by Corvex 3.06 on 12/18/2026 4:30:05 PM   Station data: 620x.dat of ", 0), 0u);
    EXPECT_EQ(printer_.document.title, texts[0]);
    EXPECT_EQ(printer_.document.creator, "Corvex 3.06");

    EXPECT_EQ(Select(ops, "line", kSpoke).size(), 36u);
    EXPECT_EQ(Select(ops, "line", kDayPattern).size(), 181u);  // a dot, 179 segments, the closing one
    // The normal plot's largest extent is 1985 / 0.7 twips from the centre.
    double reach = 0;
    for (const auto& op : Select(ops, "line", kDayPattern)) {
        reach = std::max({reach, std::fabs(op.numbers[2] - 4500), std::fabs(op.numbers[3] - 6500)});
    }
    EXPECT_NEAR(reach, 1985 / 0.7, 0.01);
    // The enlarged view: light blue only inside its box.
    auto enlarged = Select(ops, "line", kEnlarged);
    EXPECT_FALSE(enlarged.empty());
    for (const auto& op : enlarged) {
        EXPECT_TRUE(op.numbers[2] >= 2000 && op.numbers[2] <= 8000 && op.numbers[3] >= 3500 && op.numbers[3] <= 9500);
    }
    // Inset: the station's marker, the frame in blue.
    EXPECT_EQ(Select(ops, "circle", 255).size(), 3u);  // the plot's centre, the inset's two rings
    EXPECT_EQ(Select(ops, "box", kBlue).size(), 1u);
    // Towers: the reference tower at the layout's centre, the second a
    // half wave (200 x pi twips) east of it.
    auto towers = Select(ops, "circle", kBlue);
    ASSERT_EQ(towers.size(), 2u);
    EXPECT_NEAR(towers[0].numbers[0], 11500, 1e-9);
    EXPECT_NEAR(towers[0].numbers[1], 8500, 1e-9);
    EXPECT_NEAR(towers[1].numbers[0], 11500 + 200 * M_PI, 0.01);
    EXPECT_NEAR(towers[1].numbers[1], 8500, 0.01);
    EXPECT_EQ(Select(ops, "point", 1118481).size(), 4u * 3601u);  // the four dotted rings

    // A long first line runs into the inset's box: the station's data comes
    // after the inset's masks and frame, so that they cut no letter off it.
    auto at = [&](auto found) { return std::find_if(ops.begin(), ops.end(), found) - ops.begin(); };
    const auto firstLine = at([](const Operation& op) { return op.name == "print" && op.text.rfind("CDAY", 0) == 0; });
    const auto frame = at([](const Operation& op) { return op.name == "box" && op.numbers.back() == kBlue; });
    EXPECT_GT(firstLine, frame);
}

TEST_F(PrintStationPageTest, StationTextLines) {
    const struct {
        std::string power, state, hours, lat, lon;
        std::string first, second, third;
    } cases[] = {
        {"0.25", "QC", "D", "45", "75", "CDAY   TOWN   QC   CANADA", "620 kHz   250 watts   Day ", "45N   75W"},
        {"1", "Q", "N", "45", "75", "CDAY   TOWN   CANADA", "620 kHz   1 kW   Night ", "45N   75W"},
        {"50", "", "U", "-34.5", "-18.25", "CDAY   TOWN   CANADA", "620 kHz   50 kW   Unlimited ", "-34.5S   -18.25E"},
        {"0.5", "ON", "C", "45", "75", "CDAY   TOWN   ON   CANADA", "620 kHz   500 watts   Critical ", "45N   75W"},
    };
    for (const auto& c : cases) {
        station_.State = c.state;
        station_.HoursCode = c.hours;
        station_.Latitude = std::stof(c.lat);
        station_.Longitude = std::stof(c.lon);
        Write("620x.dat", RecordLine("CDAY", c.hours, c.power, 2, c.lat, c.lon) + kTwoTowers);
        auto texts = Printed(Print());
        ASSERT_EQ(texts.size(), 4u) << c.power;
        EXPECT_EQ(texts[0], c.first);
        EXPECT_EQ(texts[1], c.second);
        EXPECT_EQ(texts[2], c.third);
    }
}

// The font size set before the first print, and what it printed.
std::pair<double, std::string> FirstLine(const std::vector<Operation>& ops) {
    double points = 0;
    for (const auto& op : ops) {
        if (op.name == "font") points = op.numbers[0];
        if (op.name == "print") return {points, op.text};
    }
    return {0, {}};
}

TEST_F(PrintStationPageTest, TheFirstLineEndsBeforeTheInsetMap) {
    // The inset's white border begins at 8300; the line starts at 1000 and
    // keeps 200 twips from it. The recording printer's letters are 12 twips
    // a point wide.
    const double space = 8300 - 200 - 1000;
    const struct {
        std::string city;
        double points;
        bool cut;
    } cases[] = {
        {"TOWN", 18, false},
        {"SAINTE-CATHERINE (DEMO)", 13, false},
        {"SAINTE-CATHERINE-DE-LA-JACQUES-CARTIER (DEMO)", 12, true},
    };
    for (const auto& c : cases) {
        station_.City = c.city;
        const std::string full = "CDAY   " + c.city + "   QC   CANADA";
        const auto [points, text] = FirstLine(Print());
        EXPECT_EQ(printer_.document.title, full);  // however it is fitted on the page
        EXPECT_EQ(points, c.points) << c.city;
        EXPECT_LE(static_cast<double>(text.size()) * 12 * points, space) << c.city;
        if (c.cut) {
            EXPECT_EQ(text.substr(text.size() - 3), "...") << text;
            EXPECT_EQ(full.rfind(text.substr(0, text.size() - 3), 0), 0u) << text;
        } else {
            EXPECT_EQ(text, full);
        }
    }
}

TEST_F(PrintStationPageTest, OnlyRecordsWithTheSelectedTowerCountArePrinted) {
    // Same call sign and hours, one tower: not printed, but its power is
    // the one the page shows.
    Write("620x.dat", RecordLine("CDAY", "D", "5", 1) + kOneTower);
    auto ops = Print();
    EXPECT_TRUE(Select(ops, "line", kSpoke).empty());
    EXPECT_TRUE(Select(ops, "line", kDayPattern).empty());
    EXPECT_TRUE(Select(ops, "circle", kBlue).empty());  // no tower table to show
    auto texts = Printed(ops);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[1], "620 kHz   5 kW   Day ");
    EXPECT_EQ(printer_.steps.back(), "portrait");
}

TEST_F(PrintStationPageTest, TwoIdenticalRecordsAreDrawnTwice) {
    Write("620x.dat", RecordLine("CDAY", "D", "1", 2) + kTwoTowers + RecordLine("CDAY", "D", "1", 2) + kTwoTowers);
    auto ops = Print();
    EXPECT_EQ(Select(ops, "line", kSpoke).size(), 72u);
    auto pattern = Select(ops, "line", kDayPattern);
    ASSERT_EQ(pattern.size(), 362u);
    EXPECT_EQ(pattern[0].line, pattern[181].line);
}

TEST_F(PrintStationPageTest, NearlyCircularLargePatternShowsNoEnlargedView) {
    station_.TowerCount = 1;
    Write("620x.dat", RecordLine("CDAY", "D", "1", 1) + kOneTower);
    auto ops = Print();
    EXPECT_TRUE(Select(ops, "line", kEnlarged).empty());
}

TEST_F(PrintStationPageTest, FailuresThatEndThePrintout) {
    const struct {
        const char* channelFile;  // nullptr: no channel file
        std::string text;
    } cases[] = {
        {nullptr, "Cannot read the channel file 620x.DAT."},
        // A power of 0 gives a pattern that is zero everywhere.
        {"0", "The pattern is zero in every direction; it cannot be scaled to the page."},
    };
    for (const auto& c : cases) {
        std::filesystem::remove("620x.dat");
        if (c.channelFile) Write("620x.dat", RecordLine("CDAY", "D", c.channelFile, 2) + kTwoTowers);
        platform_.titledMessages.clear();
        Print();
        ASSERT_EQ(platform_.titledMessages.size(), 1u) << c.text;
        EXPECT_EQ(platform_.titledMessages[0].title, "Printer Error");
        EXPECT_EQ(platform_.titledMessages[0].text, c.text);
        EXPECT_EQ(std::count(printer_.steps.begin(), printer_.steps.end(), "end"), 0);
    }
}

TEST_F(PrintStationPageTest, InsetFailuresAreReportedAndThePageGoesOn) {
    const struct {
        const char* removed;
        const char* message;
        size_t insetMarks;
    } cases[] = {
        {"REGION2.dat", "We had a problem printing the map of Region 2", 2},
        {"STATES.dat", "We had a problem sending STATES.dat to the printer", 0},
    };
    for (const auto& c : cases) {
        SetUp();
        std::filesystem::remove(c.removed);
        platform_.messages.clear();
        auto ops = Print();
        EXPECT_EQ(platform_.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(Select(ops, "circle", 255).size(), 1u + c.insetMarks) << c.removed;
        EXPECT_EQ(Select(ops, "box", kBlue).size(), c.insetMarks / 2) << c.removed;
        EXPECT_EQ(Select(ops, "circle", kBlue).size(), 2u) << c.removed;  // the towers still come
        EXPECT_EQ(printer_.steps.back(), "portrait") << c.removed;
    }
}

TEST_F(PrintStationPageTest, CancelledDialogShowsPrinterError) {
    platform_.printerDialogCancels = true;
    auto ops = Print();
    EXPECT_TRUE(ops.empty());
    ASSERT_EQ(platform_.titledMessages.size(), 1u);
    EXPECT_EQ(platform_.titledMessages[0].title, "Printer Error");
    EXPECT_EQ(platform_.titledMessages[0].text, kPrinterCancelledText);
}

}  // namespace
}  // namespace corvex
