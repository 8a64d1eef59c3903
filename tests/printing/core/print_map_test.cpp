/*
 * Prints the map onto a recording printer and checks the page as a list of drawing operations,
 * together with the printer's steps and the messages shown. The fixture writes small outline and
 * station files into a temporary directory and fills the session; a test changes one of these,
 * prints, and compares. Coordinates are twips on a landscape page 15000 wide and 11000 high, with
 * home at 7000, 5500. The page is drawn between the printer's begin and end, and a failure on
 * either side changes the steps that follow.
 */
#include "printing/PrintMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "foundation/Session.h"
#include "platform/ScriptedPlatform.h"
#include "printing/RecordingPrinter.h"
#include "support/InDirectory.h"
#include "support/Operations.h"

namespace corvex {
namespace {

using namespace corvex::testing;

// The colours expected on paper. They differ from the day, critical and unlimited colours the
// fixture puts in the session, so a curve found under one of these cannot have been drawn in the
// screen's colour.
constexpr double kDayPrint = 1153297, kCriticalPrint = 13421585, kUnlimitedPrint = 153, kBlack = 0;

// Builds one station as two lines, the station itself and its single tower. Longitude is given in
// degrees west, so a smaller number lies further east. With one tower the pattern is a circle.
std::string Record(const std::string& call, const std::string& hours, const std::string& lat, const std::string& lon,
                   const std::string& power = "1") {
    return "1," + call + ",TOWN (DEMO),TX,USA," + hours + "," + lat + "," + lon + "," + power +
           ",A,B,1\r\n0,1,100,0,0,0\r\n";
}

class PrintMapTest : public ::testing::Test {
protected:
    // Also called again inside a test to put back a file that was removed. It does not clear the
    // platform's messages, so such a test has to do that itself.
    void SetUp() override {
        SetStartupConstants(s_);
        s_.HomeLat = 33.24278f;
        s_.HomeLon = 96.54139f;
        s_.HomeCity = "Plano   TX";
        s_.ScaleFactor = 200;
        s_.PatternSize = 0.5f;
        s_.AspectRatio = 0.75f;
        s_.CurrentFrequency = 620;
        s_.DayColor = 65280;
        s_.NightColor = 1;
        s_.CriticalColor = 16776960;
        s_.UnlimitedColor = 255;
        s_.AdjacentColor = 208931;
        platform_.dateTimeText = "12/18/2026 4:30:05 PM";
        // Two points of Region 2 and two of the borders near home, one
        // Region 2 point off the page.
        Write("REGION2.dat", "33 263\r\n34 263\r\n-100 -100\r\n10 300\r\n-2000\r\n");
        // The outline files count longitude eastwards from 0 to 360, unlike the station files: 262
        // is 360 - 98, so 98 degrees west, a little west of home.
        Write("STATES.dat", "32 262\r\n33 262\r\n-2000\r\n");
        // One station for each kind of hours, all near home, so a test can tell from the call
        // which kinds were printed.
        Write("620x.dat", Record("KDAY", "D", "34", "97") + Record("KNIT", "N", "32", "96") +
                              Record("KCRT", "C", "33", "95") + Record("KUNL", "U", "35", "98"));
    }
    // Replaces a file of the same name, which lets a test swap the fixture's stations for its own.
    // Binary mode keeps the line ends as written.
    static void Write(const std::string& name, const std::string& text) {
        std::ofstream(name, std::ios::binary) << text;
    }
    // A fresh printer for each page, so steps and operations do not add up over several prints.
    // Messages on the platform do add up.
    std::vector<Operation> Print() {
        printer_ = RecordingPrinter{};
        PrintMap(s_, platform_, printer_);
        return ParseOperations(printer_.page.operations);
    }
    static bool Has(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    // Declared first so that the directory is in place before anything else and removed last; the
    // files are written by relative name and would otherwise land elsewhere.
    InTemporaryDirectory here_{"corvex-print-map"};
    Session s_;
    ScriptedPlatform platform_;
    RecordingPrinter printer_;
};

TEST_F(PrintMapTest, PageWithPrintColoursWidthsAndLegend) {
    auto ops = Print();
    // The order is part of the contract: the page is turned before it begins, and turned back
    // after it has ended.
    EXPECT_EQ(printer_.steps, (std::vector<std::string>{"discard", "landscape", "begin", "end", "portrait"}));
    EXPECT_EQ(platform_.printerDialogs, 1);
    EXPECT_TRUE(platform_.messages.empty());
    ASSERT_GE(ops.size(), 3u);
    EXPECT_EQ(ops[0].line, "font 8");
    EXPECT_EQ(ops[1].line, "width 10");
    EXPECT_EQ(ops[2].line, "width 8");  // Region 2 outline
    EXPECT_EQ(ops.back().line, "width 1");

    // Home marker at the paper centre.
    EXPECT_EQ(Select(ops, "circle").front().line, "circle 7000 5500 50 255");
    // Outlines in black; the off-page Region 2 point is left out.
    for (const auto& op : Select(ops, "line", kBlack)) {
        for (double v : op.numbers) EXPECT_GE(v, 0);
    }

    // Each pattern: a dot, 359 segments and the closing one, in its colour.
    EXPECT_EQ(Select(ops, "line", kDayPrint).size(), 361u);
    EXPECT_EQ(Select(ops, "line", kCriticalPrint).size(), 361u);
    EXPECT_EQ(Select(ops, "line", kUnlimitedPrint).size(), 361u);

    const auto texts = Printed(ops);
    for (const char* text :
         {"KDAY", "KNIT", "KCRT", "KUNL", "Unlimited", "Daytime", "Critical", "Nighttime", "Frequency: 620 kHz",
          "All patterns printed", "Home Lat: 33.24278  Home Lon: 96.54139", "Home city: Plano   TX"}) {
        EXPECT_TRUE(Has(texts, text)) << text;
    }
    // Only the beginning is compared, because the station file's own time follows and changes with
    // each run.
    EXPECT_EQ(texts.back().rfind("Printed by Corvex 3.06 on 12/18/2026 4:30:05 PM   Station data: 620x.dat of ", 0), 0u)
        << texts.back();
    EXPECT_NE(texts.back().find("(demo data, not real stations)"), std::string::npos);
    // The document is named by the legend's heading lines, and by this program.
    EXPECT_EQ(printer_.document.title, "Frequency: 620 kHz   All patterns printed");
    EXPECT_EQ(printer_.document.creator, "Corvex 3.06");
}

TEST_F(PrintMapTest, EachLegendLineLiesOnAWhiteBoxThatReachesPastItsText) {
    // The recording printer's letters are 12 twips a point wide; a box
    // reaches 300 twips past its text, at least across the colour keys
    // (2100) and at most to the page's edge.
    const struct {
        // The city line prints at 8 points, so a letter takes 12 x 8 = 96 twips. "Home city: X"
        // has 12 letters and would end at 500 + 1152 + 300 = 1952, so the minimum of 2100 applies.
        // The second city makes 52 letters and ends at 5792. The third would end at 21056 and is
        // held at the page's edge.
        std::string homeCity;
        double cityBoxRight;
    } cases[] = {
        {"X", 2100},
        {"Sainte-Catherine-de-la-Jacques-Cartier QC", 500 + 52 * 12 * 8 + 300},
        {std::string(200, 'X'), 15000},
    };
    for (const auto& c : cases) {
        s_.HomeCity = c.homeCity;
        const auto ops = Print();
        // Each box, top to bottom, and the line printed on it.
        std::vector<Operation> boxes;
        // White boxes may also lie under station sites. Those of the legend are told apart by
        // their left edge at 200.
        for (const auto& op : Select(ops, "box", 16777215)) {
            if (op.numbers[0] == 200) boxes.push_back(op);
        }
        ASSERT_EQ(boxes.size(), 9u) << c.homeCity;
        // The numbers are left, top, right and bottom. Each box ends exactly where the next
        // begins, so no strip of map shows between the lines from 8400 down to 11000.
        for (size_t i = 0; i + 1 < boxes.size(); ++i) EXPECT_EQ(boxes[i].numbers[3], boxes[i + 1].numbers[1]);
        EXPECT_EQ(boxes.front().numbers[1], 8400);
        EXPECT_EQ(boxes.back().numbers[3], 11000);
        EXPECT_EQ(boxes[7].numbers[2], c.cityBoxRight) << c.homeCity;
        // The footer at 6 points.
        const std::string footer = Printed(ops).back();
        EXPECT_EQ(boxes[8].numbers[1], 10800);
        EXPECT_EQ(boxes[8].numbers[2], 500 + static_cast<double>(footer.size()) * 12 * 6 + 300) << footer;
        // The boxes come before every line of the legend.
        const auto lastBox =
            std::find_if(ops.rbegin(), ops.rend(), [](const Operation& op) { return op.name == "box"; });
        const auto unlimited =
            std::find_if(ops.begin(), ops.end(), [](const Operation& op) { return op.text == "Unlimited"; });
        // The last box is found from the end, so its position is turned into one from the front:
        // with 5 operations and the last box at index 3, rend - lastBox is 4, less 1 gives 3. A
        // box drawn after the text would cover it.
        EXPECT_LT(ops.rend() - lastBox - 1, unlimited - ops.begin());
    }
}

TEST_F(PrintMapTest, PatternRadiusHasNoAspectFactor) {
    // A one-tower 1 kW critical-hours station at home: rho 2 in every
    // direction, radius 200 x 0.5 x 2 around the paper centre.
    Write("620x.dat", Record("KCCC", "C", "33.24278", "96.54139"));
    // The fixture's aspect ratio is 0.75, so if it were applied to one axis, the radius there
    // would be 150 instead of 200. The operation's third and fourth numbers are the end point of a
    // line.
    auto curve = Select(Print(), "line", kCriticalPrint);
    ASSERT_EQ(curve.size(), 361u);
    for (const auto& op : curve) EXPECT_NEAR(std::hypot(op.numbers[2] - 7000, op.numbers[3] - 5500), 200, 0.01);
}

TEST_F(PrintMapTest, TheFooterDatesImportedDataByTheFccsTables) {
    Write("620x.dat", "1,KREL,DALLAS,TX,USA,D,33,97,1,A,B,1\r\n0,1,100,0,0,0\r\n");
    // With this file present the footer names the source and its date, without the time of day, in
    // place of the station file's own time. That makes the whole line predictable, so it is
    // compared in full.
    Write("DATA-SOURCE.txt", "source: LMS (its gis_ copies)\r\nFCC data of: 2026-12-15 10:00\r\nstations: 1\r\n");
    EXPECT_EQ(Printed(Print()).back(),
              "Printed by Corvex 3.06 on 12/18/2026 4:30:05 PM   Station data: 620x.dat, FCC LMS data of 2026-12-15");
}

TEST_F(PrintMapTest, HoursModesOnPaper) {
    const struct {
        int16_t mode;
        std::vector<std::string> printed, left;
        const char* line;
    } cases[] = {
        {0, {"KDAY", "KNIT", "KCRT", "KUNL"}, {}, "All patterns printed"},
        {1, {"KDAY", "KCRT", "KUNL"}, {"KNIT"}, "Day, critical & unlimited"},
        {2, {"KNIT", "KCRT", "KUNL"}, {"KDAY"}, "Night, critical & unlimited"},
    };
    // Modes 1 and 2 each drop one kind, night or day; critical and unlimited stations stay in all
    // three. The legend's heading has to name the same choice.
    for (const auto& c : cases) {
        s_.HoursMode = c.mode;
        const auto texts = Printed(Print());
        for (const auto& call : c.printed) EXPECT_TRUE(Has(texts, call)) << c.mode << " " << call;
        for (const auto& call : c.left) EXPECT_FALSE(Has(texts, call)) << c.mode << " " << call;
        EXPECT_TRUE(Has(texts, c.line)) << c.mode;
    }
}

TEST_F(PrintMapTest, ASelectionPrintsItsRecordsWhateverTheHoursModeUnderItsHeading) {
    s_.HoursMode = 1;  // would leave the night record out
    // The test sees the frequency as well as the record, and its heading replaces the one for the
    // hours mode. It leaves out the day station and lets the night station in, the opposite of
    // mode 1.
    const ChannelSelection selection{
        [](float frequency, const StationRecord& r) { return frequency == 620 && r.CallSign != "KDAY"; },
        "On the air 2026-12-18 22:00 UTC"};
    printer_ = RecordingPrinter{};
    // Called directly because the fixture's helper passes no selection. The selection goes in by
    // address and has to live until printing is done.
    PrintMap(s_, platform_, printer_, &selection);
    const auto texts = Printed(ParseOperations(printer_.page.operations));
    for (const char* call : {"KNIT", "KCRT", "KUNL"}) EXPECT_TRUE(Has(texts, call)) << call;
    EXPECT_FALSE(Has(texts, "KDAY"));
    EXPECT_TRUE(Has(texts, "On the air 2026-12-18 22:00 UTC"));
    EXPECT_FALSE(Has(texts, "Day, critical & unlimited"));
    EXPECT_EQ(printer_.document.title, "Frequency: 620 kHz   On the air 2026-12-18 22:00 UTC");
}

TEST_F(PrintMapTest, StationOffThePageIsLeftOutEntirely) {
    // 30 degrees east of home lies far beyond the page's 15000 twips.
    Write("620x.dat", Record("KFAR", "D", "33", "60") + Record("KDAY", "D", "34", "97"));
    auto ops = Print();
    auto texts = Printed(ops);
    EXPECT_FALSE(Has(texts, "KFAR"));
    EXPECT_TRUE(Has(texts, "KDAY"));
    // Both stations are daytime ones, so a single curve's worth of lines shows that the distant
    // one drew nothing, not even a part of its pattern.
    EXPECT_EQ(Select(ops, "line", kDayPrint).size(), 361u);
    // The site box of KDAY is the one box above the legend's.
    const auto boxes = Select(ops, "box");
    EXPECT_EQ(std::count_if(boxes.begin(), boxes.end(), [](const Operation& op) { return op.numbers[1] < 8400; }), 1);
}

TEST_F(PrintMapTest, OnlyTheCurrentChannelIsPrinted) {
    s_.PlotAdjacents = 1;
    s_.SavedFrequency = 620;
    // The neighbouring channels' files exist and hold stations close to home, so they are missing
    // from the page by rule and not for want of data.
    Write("610x.dat", Record("KLOW", "U", "34", "97"));
    Write("630x.dat", Record("KHIG", "U", "34", "97"));
    auto texts = Printed(Print());
    EXPECT_FALSE(Has(texts, "KLOW"));
    EXPECT_FALSE(Has(texts, "KHIG"));
    EXPECT_TRUE(Has(texts, "KDAY"));
}

TEST_F(PrintMapTest, FrequencyOutsideTheBandGivesOutlinesAndHomeMarkerOnly) {
    // One frequency below and one above the band. Without a channel there is no station and no
    // legend, yet the page is still finished and the printer turned back to portrait.
    for (float frequency : {520.0f, 1710.0f}) {
        s_.CurrentFrequency = frequency;
        auto ops = Print();
        EXPECT_TRUE(Printed(ops).empty()) << frequency;
        EXPECT_TRUE(Select(ops, "box").empty()) << frequency;
        EXPECT_FALSE(Select(ops, "line", kBlack).empty()) << frequency;
        EXPECT_EQ(Select(ops, "circle").size(), 1u) << frequency;
        EXPECT_EQ(printer_.steps.back(), "portrait");
    }
}

// Each missing file costs its own part of the page: the stations' file takes the legend with it,
// the states' outline takes the home marker, and the Region 2 outline takes neither.
TEST_F(PrintMapTest, FileFailuresAreReportedAndThePageStillPrints) {
    const struct {
        const char* removed;
        const char* message;
        bool homeMarker, legend;
    } cases[] = {
        {"620x.dat", "We had a problem sending 620x.DAT to the printer.", true, false},
        {"REGION2.dat", "We had a problem sending REGION2.dat to the printer", true, true},
        {"STATES.dat", "We had a problem sending STATES.dat to the printer", false, true},
    };
    for (const auto& c : cases) {
        // Writes all files again, since the row before removed one. The messages are cleared
        // separately so that exactly one is expected per row.
        SetUp();
        std::filesystem::remove(c.removed);
        platform_.messages.clear();
        auto ops = Print();
        EXPECT_EQ(platform_.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(Select(ops, "circle").size(), c.homeMarker ? 1u : 0u) << c.removed;
        EXPECT_EQ(Has(Printed(ops), "Frequency: 620 kHz"), c.legend) << c.removed;
        EXPECT_FALSE(Select(ops, "line", kBlack).empty()) << c.removed;  // the other outline is there
        EXPECT_EQ(printer_.steps.back(), "portrait") << c.removed;       // and the page is printed
        // File failures use the plain message; the titled one is kept for faults of the printer.
        EXPECT_TRUE(platform_.titledMessages.empty());
    }
}

TEST_F(PrintMapTest, PrintoutIgnoresAspectAndUserColours) {
    Print();
    // A copy, because the next print starts with a new printer. The platform's clock text is fixed
    // and the station file is not rewritten, so the footer cannot differ and the two pages can be
    // compared as whole text.
    const auto first = printer_.page.operations;
    s_.AspectRatio = 1.5f;
    s_.DayColor = s_.NightColor = s_.CriticalColor = s_.UnlimitedColor = s_.AdjacentColor = 12345;
    Print();
    EXPECT_EQ(printer_.page.operations, first);
}

// The steps show where each failure strikes. The dialog comes after the page is turned and before
// it begins, so a cancel leaves no begin; a fault at the end comes after the drawing. All three
// finish with a discard.
TEST_F(PrintMapTest, CancelledDialogAndPrinterFaultsShowPrinterError) {
    const struct {
        bool cancel;
        std::string beginFault, endFault, text;
        std::vector<std::string> steps;
    } cases[] = {
        {true, "", "", kPrinterCancelledText, {"discard", "landscape", "discard"}},
        {false, "no paper", "", "no paper", {"discard", "landscape", "begin", "discard"}},
        {false, "", "printer offline", "printer offline", {"discard", "landscape", "begin", "end", "discard"}},
    };
    for (const auto& c : cases) {
        platform_.titledMessages.clear();
        platform_.printerDialogCancels = c.cancel;
        printer_ = RecordingPrinter{};
        printer_.beginFault = c.beginFault;
        printer_.endFault = c.endFault;
        PrintMap(s_, platform_, printer_);
        ASSERT_EQ(platform_.titledMessages.size(), 1u) << c.text;
        EXPECT_EQ(platform_.titledMessages[0].title, "Printer Error");
        EXPECT_EQ(platform_.titledMessages[0].text, c.text);
        EXPECT_EQ(printer_.steps, c.steps) << c.text;  // never back to portrait
        // When the page never began, nothing may have been drawn. The row with the fault at the
        // end is left out, since its page was already drawn.
        if (c.cancel || !c.beginFault.empty()) {
            EXPECT_TRUE(printer_.page.operations.empty());
        }
    }
}

}  // namespace
}  // namespace corvex
