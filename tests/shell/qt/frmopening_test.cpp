/*
 * Opens the start-up window over a scratch working folder and reads back what its load left
 * behind: label texts, session fields, messages and the drawing operations recorded for its map.
 * The window loads while it is constructed, so a test must put the files in place before it calls
 * Open. The city and call lists come from the program directory passed to Open, while session,
 * channel and data-source files are found by relative name in the working folder. Session,
 * platform and recorder outlive each window, so what one load leaves there is still present at the
 * next.
 */
#include "shell/qt/frmOpening.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>

#include "datafiles/SessionFile.h"
#include "foundation/Session.h"
#include "mapdisplay/RecordingSurface.h"
#include "mapdisplay/qt/QtMapWidget.h"
#include "platform/ScriptedPlatform.h"
#include "shell/qt/WindowTestSupport.h"
#include "shell/qt/frmPlot.h"
#include "support/Operations.h"
#include "support/RunCommand.h"

namespace corvex {
namespace {

using namespace corvex::testing;

// Colours are blue * 65536 + green * 256 + red: this one is 255 * 65536 + 153 * 256 + 17.
constexpr double kStationColour = 16750865;
constexpr double kOutlineColour = 10066329;

class OpeningWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each reading is a quarter second later than the last (0.25, 0.5, 0.75), so a wait that
        // polls this clock ends after a few readings.
        platform_.clock = [t = 0.0]() mutable { return t += 0.25; };
    }

    // A second call builds the new window first and then destroys the old one, so references from
    // an earlier call become invalid.
    frmOpening& Open(const std::string& programDirectory = kListFixtures) {
        window_ = std::make_unique<frmOpening>(s_, platform_, programDirectory, &recorded_);
        return *window_;
    }

    // Parses everything recorded so far and clears nothing; a test that opens several windows has
    // to empty the recorder itself.
    std::vector<Operation> Drawn() const { return ParseOperations(recorded_.operations); }

    QString LabelText(const char* name) const {
        auto* label = window_->findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("(missing)");
    }

    WorkingFolder folder_;
    Session s_;
    ScriptedPlatform platform_;
    RecordingSurface recorded_;
    // Declared last so that it is destroyed first, while the session, platform and recorder handed
    // to it still exist.
    std::unique_ptr<frmOpening> window_;
};

TEST_F(OpeningWindowTest, LoadPreparesTheSessionAndDrawsTheOverview) {
    Open();
    EXPECT_TRUE(platform_.messages.empty());
    EXPECT_EQ(window_->windowTitle(), "Corvex");
    EXPECT_EQ(LabelText("Label1"), "Corvex");
    EXPECT_EQ(LabelText("lblNorthAmerica"), "Showing Region II stations in the FCC database");
    EXPECT_EQ(LabelText("lblVersion"), "Version 3.06");
    EXPECT_FALSE(LabelText("lblVisit").isEmpty());
    EXPECT_EQ(s_.DegPerRad, kDegPerRad);
    EXPECT_EQ(s_.CityCount, 4);
    EXPECT_EQ(s_.CallCount, 2);
    // The factory settings, and round patterns: there is no Corvo.CFG.
    EXPECT_EQ(s_.CurrentFrequency, 620);
    EXPECT_EQ(s_.AspectRatio, 1.0f);

    // Gradient, outlines, then one circle per station of the six channels.
    auto ops = Drawn();
    auto circles = Select(ops, "circle", kStationColour);
    EXPECT_EQ(circles.size(), 7u);
    // At least 3 pixels in radius on the window's map.
    const double pixelsPerUnit = window_->findChild<QtMapWidget*>()->PixelsPerUnit();
    // The third number of a circle is its radius in map units. At 0.05 pixels per unit, for
    // example, it must be at least 60; the 1e-9 allows for rounding.
    for (const auto& c : circles) EXPECT_GE(c.numbers[2] * pixelsPerUnit, 3 - 1e-9);
    auto outline = Select(ops, "line", kOutlineColour);
    ASSERT_FALSE(outline.empty());
    // The gradient spans the window's own height and is full blue well above its foot.
    EXPECT_EQ(Select(ops, "line").front().line, "line 0 1 12000 1 65793");
    EXPECT_EQ(Select(ops, "line", 255 * 65536 + 257).front().line, "line 0 8017 12000 8017 16711937");
}

TEST_F(OpeningWindowTest, TheDataLineSaysWhereTheStationsCameFrom) {
    // Imported data names its source and the FCC's date; the demo set says
    // so whatever else is there.
    std::ofstream("DATA-SOURCE.txt", std::ios::binary)
        << "source: LMS (its gis_ copies of the CDBS tables)\r\nFCC data of: 2026-12-15 10:00 (the newest)\r\n"
        << "stations: 6012 (USA 5000, CANADA 1012)\r\n";
    Open();
    EXPECT_EQ(LabelText("lblVisit"), "FCC LMS data of 2026-12-15: 6,012 stations");
    std::ofstream("DEMO-DATA.txt") << "demo\r\n";
    Open();
    EXPECT_EQ(LabelText("lblVisit"),
              "Demo stations, not real ones: import the FCC database with Import FCC data... (see the README)");
}

TEST_F(OpeningWindowTest, AListThatCannotBeReadSkipsTheRestOfTheLoadButTheLastSession) {
    // The user's session, as a run before wrote it.
    Session before;
    // With no session file there yet, this fills in the factory settings, so the saved text
    // differs from them just in the fields set below.
    ReadSessionFile(before);
    before.CurrentFrequency = 1490;
    before.HomeCity = "Tulsa OK";
    before.HomeLat = 36.15f;
    before.HomeLon = 95.99f;
    before.ScaleFactor = 400;
    before.DayColor = 12345;
    before.AspectRatio = 1.2f;
    const std::string saved = SessionFileText(before, "12/18/2026 4:00:00 PM");

    // The cases delete and overwrite lists, so they work on a copy and leave the shared fixtures
    // alone.
    auto programDirectory = MakeTemporaryDirectory("corvex-program");
    std::filesystem::copy(kListFixtures + "/StationsCall.DAT", programDirectory);
    std::filesystem::copy(kListFixtures + "/Corvo.lst", programDirectory);
    const struct {
        const char* why;
        std::function<void()> breakTheLists;
        int16_t citiesKept;
    } cases[] = {
        {"no city list", [&] { std::filesystem::remove(programDirectory / "Corvo.lst"); }, 0},
        {"a call list longer than its table",
         [&] {
             // Puts back the list that the first case removed. The copy throws if the file already
             // exists, so the order of the cases matters and each break runs once, before the
             // inner loop.
             std::filesystem::copy(kListFixtures + "/Corvo.lst", programDirectory);
             std::ofstream calls(programDirectory / "StationsCall.DAT", std::ios::binary);
             // Writes 9001 lines, 0 to 9000 inclusive; the case depends on the call table holding
             // fewer.
             for (int i = 0; i <= 9000; ++i) calls << "QAAA    line " << i << "\r\n";
         },
         4},
    };
    for (const auto& c : cases) {
        c.breakTheLists();
        for (bool firstRun : {false, true}) {
            if (firstRun) {
                std::filesystem::remove(kSessionFileName);
            } else {
                std::ofstream(kSessionFileName, std::ios::binary) << saved;
            }
            // Without a fresh session, a city count from an earlier load could pass for the result
            // of this one.
            s_ = Session{};
            recorded_.operations.clear();
            platform_.messages.clear();
            Open(programDirectory.string());

            EXPECT_EQ(platform_.messages, std::vector<std::string>{kListReadingError}) << c.why;
            EXPECT_EQ(LabelText("lblVersion"), "Version") << c.why;
            // Cities are read before calls: a missing city list leaves 0, while a failing call
            // list leaves the 4 cities already read.
            EXPECT_EQ(s_.CityCount, c.citiesKept) << c.why;
            auto ops = Drawn();
            EXPECT_TRUE(Select(ops, "circle").empty()) << c.why;
            EXPECT_TRUE(Select(ops, "line", kOutlineColour).empty()) << c.why;
            // The session was read: a first run has the factory settings,
            // and what Exit would write is what the user had.
            Session written = s_;
            if (firstRun) {
                EXPECT_EQ(s_.CurrentFrequency, 620) << c.why;
                EXPECT_EQ(s_.ScaleFactor, 200) << c.why;
            } else {
                // The same fixed time text is used on both sides, so a difference can come only
                // from the session's own values.
                EXPECT_EQ(SessionFileText(written, "12/18/2026 4:00:00 PM"), saved) << c.why;
            }
        }
    }
    std::filesystem::remove_all(programDirectory);
}

TEST_F(OpeningWindowTest, AChannelFileThatCannotBeReadEndsTheMarking) {
    std::filesystem::remove("1340x.dat");
    Open();
    EXPECT_EQ(platform_.messages, std::vector<std::string>{"We had a problem plotting 1340x.dat"});
    // 1230 kHz has one station and 1240 kHz two; 1400, 1450 and 1490 are not marked.
    EXPECT_EQ(Select(Drawn(), "circle", kStationColour).size(), 3u);
    // Unlike an unreadable list, a missing channel file stops just the marking, and the version
    // line is still completed.
    EXPECT_EQ(LabelText("lblVersion"), "Version 3.06");
}

TEST_F(OpeningWindowTest, StartOpensTheMainWindowAndExitWritesNothing) {
    // This is not the text a save would write, so any save during the test shows up in the final
    // comparison.
    std::ofstream(kSessionFileName, std::ios::binary) << "kept\r\n";
    frmOpening& w = Open();
    w.show();
    QTest::mouseClick(w.findChild<QLabel*>("lblVersion"), Qt::LeftButton);
    EXPECT_EQ(platform_.beeps, 1);

    Click(w, "cmdEnter");
    ASSERT_NE(w.PlotWindow(), nullptr);
    EXPECT_TRUE(w.PlotWindow()->isVisible());
    EXPECT_FALSE(w.isVisible());

    // Destroys the first window, so w must not be used from here on.
    frmOpening& again = Open();
    again.show();
    Click(again, "cmdExit");
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(again.PlotWindow(), nullptr);
    EXPECT_EQ(ReadWholeFile(kSessionFileName), "kept\r\n");
}

}  // namespace
}  // namespace corvex
