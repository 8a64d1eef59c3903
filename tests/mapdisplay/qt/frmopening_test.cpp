/*
 * Checks what the opening window does to its session, labels and drawing surface while it loads,
 * and what its start and exit buttons do. The fixture hands the window a scripted platform and a
 * recording surface, so a test arranges files under relative names, calls Open, then reads back
 * messages, label texts and parsed drawing operations. Files must be in place before Open, because
 * the load runs inside the window's constructor. The gradient is also tested by itself, without a
 * window.
 */
#include "mapdisplay/frmOpening.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "datafiles/SessionFile.h"
#include "foundation/Session.h"
#include "mapdisplay/RecordingSurface.h"
#include "mapdisplay/frmPlot.h"
#include "mapdisplay/qt/WindowTestSupport.h"
#include "platform/ScriptedPlatform.h"
#include "support/Operations.h"
#include "support/RunCommand.h"

namespace corvex {
namespace {

using namespace corvex::testing;

constexpr double kStationColour = 16750865;
// A colour carries blue in its highest byte, as the gradient checks compute it; this one has 153
// in each of its three bytes.
constexpr double kOutlineColour = 10066329;

class OpeningWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each reading is 0.25 later than the one before, the first being 0.25, so time moves on
        // without real waiting.
        platform_.clock = [t = 0.0]() mutable { return t += 0.25; };
    }

    // A second call in one test builds the new window before the old one is destroyed; references
    // returned by the first call dangle from then on.
    frmOpening& Open(const std::string& programDirectory = kListFixtures) {
        window_ = std::make_unique<frmOpening>(s_, platform_, programDirectory, &recorded_);
        return *window_;
    }

    std::vector<Operation> Drawn() const { return ParseOperations(recorded_.operations); }

    // A label that is not found yields a marker text, so an equality check fails readably instead
    // of dereferencing null.
    QString LabelText(const char* name) const {
        auto* label = window_->findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("(missing)");
    }

    WorkingFolder folder_;
    Session s_;
    ScriptedPlatform platform_;
    RecordingSurface recorded_;
    // Declared last so that it is destroyed first, while the session, platform and surface it was
    // given still exist.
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
    EXPECT_EQ(s_.CurrentFrequency, 620);  // the factory settings: there is no Corvo.CFG

    // Gradient, outlines, then one circle per station of the six channels.
    auto ops = Drawn();
    auto circles = Select(ops, "circle", kStationColour);
    EXPECT_EQ(circles.size(), 7u);
    for (const auto& c : circles) EXPECT_EQ(c.numbers[2], 7);
    auto outline = Select(ops, "line", kOutlineColour);
    ASSERT_FALSE(outline.empty());
    // The gradient spans the window's own height and is full blue well above its foot.
    EXPECT_EQ(Select(ops, "line").front().line, "line 0 1 12000 1 65793");
    // Blue gains one step every height / 300 rows. A height of 9450 gives 31.5 rows a step, and
    // 254.5 * 31.5 = 8016.75, so row 8017 is the first to round to 255.
    EXPECT_EQ(Select(ops, "line", 255 * 65536 + 257).front().line, "line 0 8017 12000 8017 16711937");
}

TEST_F(OpeningWindowTest, TheDemoStationSetSaysSo) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // window looks for it.
    std::ofstream("DEMO-DATA.txt") << "demo\r\n";
    Open();
    EXPECT_EQ(LabelText("lblVisit"),
              "Demo stations, not real ones: import the FCC database with corvex-cli import (see the README)");
}

TEST_F(OpeningWindowTest, WithoutTheCityListTheRestOfTheLoadIsSkipped) {
    auto programDirectory = MakeTemporaryDirectory("corvex-program");
    // The call list is present and only the city list is missing, so a CallCount of 0 shows that
    // the load stopped before reading the calls.
    std::filesystem::copy(kListFixtures + "/StationsCall.DAT", programDirectory);
    Open(programDirectory.string());
    std::filesystem::remove_all(programDirectory);

    EXPECT_EQ(platform_.messages, std::vector<std::string>{kListReadingError});
    EXPECT_EQ(s_.CityCount, 0);
    EXPECT_EQ(s_.CallCount, 0);
    EXPECT_EQ(LabelText("lblNorthAmerica"), "Showing Region II stations in the FCC database");
    EXPECT_EQ(LabelText("lblVersion"), "Version");
    EXPECT_EQ(s_.CurrentFrequency, 0);  // the last session was not read
    EXPECT_EQ(s_.ScaleFactor, 0);
    auto ops = Drawn();
    EXPECT_TRUE(Select(ops, "circle").empty());
    EXPECT_TRUE(Select(ops, "line", kOutlineColour).empty());
    EXPECT_FALSE(Select(ops, "line").empty());  // the gradient is there
}

TEST_F(OpeningWindowTest, AChannelFileThatCannotBeReadEndsTheMarking) {
    std::filesystem::remove("1340x.dat");
    Open();
    EXPECT_EQ(platform_.messages, std::vector<std::string>{"We had a problem plotting 1340x.dat"});
    // 1230 kHz has one station and 1240 kHz two; 1400, 1450 and 1490 are not marked.
    EXPECT_EQ(Select(Drawn(), "circle", kStationColour).size(), 3u);
    EXPECT_EQ(LabelText("lblVersion"), "Version 3.06");
}

// With 14400 rows a blue step is 48 rows: row 72 gives 1.5 and row 120 gives 2.5, both rounding to
// 2. Row 24 gives 0.5, which rounds to 0 and is raised to 1; row 14400 gives 300 and is held at
// 255.
TEST_F(OpeningWindowTest, GradientRowsRoundHalvesToEvenAndStayWithinOneTo255) {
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

TEST_F(OpeningWindowTest, StartOpensTheMainWindowAndExitWritesNothing) {
    // Placeholder bytes in the session file reveal a write by either window; the check at the end
    // covers both.
    std::ofstream(kSessionFileName, std::ios::binary) << "kept\r\n";
    frmOpening& w = Open();
    w.show();
    QTest::mouseClick(w.findChild<QLabel*>("lblVersion"), Qt::LeftButton);
    EXPECT_EQ(platform_.beeps, 1);

    Click(w, "cmdEnter");
    ASSERT_NE(w.PlotWindow(), nullptr);
    EXPECT_TRUE(w.PlotWindow()->isVisible());
    EXPECT_FALSE(w.isVisible());

    // This destroys the first window, so w must not be used below.
    frmOpening& again = Open();
    again.show();
    Click(again, "cmdExit");
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(again.PlotWindow(), nullptr);
    EXPECT_EQ(ReadWholeFile(kSessionFileName), "kept\r\n");
}

}  // namespace
}  // namespace corvex
