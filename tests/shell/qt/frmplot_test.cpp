#include "shell/qt/frmPlot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "datafiles/SessionFile.h"
#include "dialogs/qt/DialogTestSupport.h"
#include "foundation/Session.h"
#include "listening/MomentView.h"
#include "listening/Terminator.h"
#include "mapdisplay/RecordingSurface.h"
#include "mapdisplay/qt/QtMapWidget.h"
#include "options/qt/frmAspect.h"
#include "options/qt/frmOptions.h"
#include "platform/ScriptedPlatform.h"
#include "shell/qt/WindowTestSupport.h"
#include "support/FakeReceiver.h"
#include "support/FileSizeLimit.h"
#include "support/Operations.h"

namespace corvex {
namespace {

using namespace corvex::testing;

constexpr double kCompassColour = 16746632;
constexpr double kRegionColour = 13404296;
const std::string kDayHeader = "    Day, critical & unlimited only";
const std::string kNightHeader = "    Night, critical & unlimited only";

class PlotWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetStartupConstants(s_);
        ReadSessionFile(s_);  // none there: 620 kHz, scale 200, pattern 0.5
        // The clock moves a quarter second a reading, so the exit notice's
        // second passes at once.
        platform_.clock = [t = 0.0]() mutable { return t += 0.25; };
        // A screen of 1200 x 945 pixels, so a window of that size is full size.
        platform_.screenTwips = {1200 * 15.0, 945 * 15.0};
    }

    // The window, shown; its first map is in `recorded_`.
    frmPlot& Open() {
        window_ = std::make_unique<frmPlot>(s_, platform_, &recorded_);
        ShowWithFirstMap(*window_);
        return *window_;
    }

    // The operations recorded since the last call.
    std::vector<Operation> Drawn() {
        auto ops = ParseOperations(recorded_.operations);
        recorded_.operations.clear();
        return ops;
    }

    std::vector<Operation> Press(const char* name) {
        Drawn();
        Click(*window_, name);
        return Drawn();
    }

    static bool Printed(const std::vector<Operation>& ops, const std::string& text) {
        auto texts = testing::Printed(ops);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    // Index of the first operation satisfying `match`, or -1.
    template <typename Match>
    static long FirstIndex(const std::vector<Operation>& ops, Match match) {
        auto it = std::find_if(ops.begin(), ops.end(), match);
        return it == ops.end() ? -1 : static_cast<long>(it - ops.begin());
    }

    static bool IsCompassLine(const Operation& op) {
        return op.name == "line" && !op.numbers.empty() && op.numbers.back() == kCompassColour;
    }

    WorkingFolder folder_;
    Session s_;
    ScriptedPlatform platform_;
    RecordingSurface recorded_;
    std::unique_ptr<frmPlot> window_;
};

TEST_F(PlotWindowTest, ControlsArePlacedInMapUnitsWithFontsFromTheScreenHeight) {
    frmPlot& w = Open();
    w.resize(1200, 945);  // 0.1 pixel per unit, the whole screen
    EXPECT_EQ(w.windowTitle(), "Corvex - Plot");

    const double sh = 945 * 15.0;
    const struct {
        const char* name;
        const char* caption;
        QRect geometry;
        double points;
        bool enabled;
    } cases[] = {
        {"cmdHours", "Hours", {0, 0, 129, 36}, 0.0008 * sh, true},
        {"cmdFreq", "Frequency", {0, 40, 129, 36}, 0.0008 * sh, true},
        {"cmdIn", "In", {0, 120, 65, 36}, 0.0008 * sh, true},
        {"cmdOut", "Out", {65, 120, 64, 36}, 0.0008 * sh, true},
        {"cmdLarger", "+", {0, 160, 65, 36}, 0.0015 * sh, true},
        {"cmdSmaller", "-", {65, 160, 64, 36}, 0.0025 * sh, true},
        {"cmdData", "Station data", {0, 200, 129, 36}, 0.0008 * sh, true},
        {"cmdHets", "Hets", {0, 240, 129, 36}, 0.0008 * sh, true},
        {"cmdAll", "All", {0, 280, 129, 36}, 0.0008 * sh, true},
        {"cmdPrint", "Print", {0, 320, 129, 36}, 0.0008 * sh, true},
        {"cmdCompass", "Compass", {0, 360, 129, 36}, 0.0008 * sh, true},
        {"cmdDistance", "Distance", {0, 400, 129, 36}, 0.0008 * sh, true},
        {"cmdOptions", "Options", {0, 440, 129, 36}, 0.0008 * sh, true},
        {"cmdExit", "Exit", {0, 560, 129, 36}, 0.0008 * sh, true},
        {"cmdNow", "Now", {0, 600, 129, 36}, 0.0008 * sh, true},
        {"cmdStop", "Stop", {132, 0, 78, 43}, 9.75, true},
    };
    for (const auto& c : cases) {
        QPushButton* button = Button(w, c.name);
        ASSERT_NE(button, nullptr) << c.name;
        EXPECT_EQ(button->text(), c.caption);
        EXPECT_EQ(button->geometry(), c.geometry) << c.name;
        EXPECT_NEAR(button->font().pointSizeF(), c.points, 0.01) << c.name;
        EXPECT_EQ(button->isEnabled(), c.enabled) << c.name;
        EXPECT_EQ(button->palette().color(QPalette::Button), QColor(238, 255, 255)) << c.name;
    }
    EXPECT_FALSE(Button(w, "cmdStop")->isVisible());
    auto* notice = w.findChild<QLabel*>("Label1");
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->isVisible());

    // A smaller window keeps its text inside the controls.
    w.resize(600, 473);
    EXPECT_NEAR(Button(w, "cmdHours")->font().pointSizeF(), 0.0008 * sh / 2, 0.05);
}

TEST_F(PlotWindowTest, FirstMapDrawsWithoutClearingAndWithoutAdjacentChannels) {
    s_.PlotAdjacents = 1;
    s_.CompassOn = 1;
    Open();
    auto ops = Drawn();
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(Select(ops, "clear").size(), 0u);
    EXPECT_EQ(ops.front().line, "font 7.2");
    EXPECT_TRUE(Printed(ops, "KSIX"));
    EXPECT_FALSE(Printed(ops, "KLOW"));
    EXPECT_FALSE(Printed(ops, "KHIG"));
    EXPECT_GT(FirstIndex(ops, IsCompassLine), FirstIndex(ops, [](const Operation& op) { return op.text == "KSIX"; }));
}

TEST_F(PlotWindowTest, AFrequencyOutsideTheBandIsSaidOnceAtTheFirstMap) {
    for (float frequency : {6.0f, 1710.0f, 530.0f}) {
        platform_.messages.clear();
        s_.CurrentFrequency = frequency;
        frmPlot& w = Open();
        if (frequency == 530.0f) {
            EXPECT_TRUE(platform_.messages.empty());
            continue;
        }
        const std::string expected = "No stations are drawn for " + std::to_string(static_cast<int>(frequency)) +
                                     " kHz: choose a frequency from 530 to 1700 kHz.";
        EXPECT_EQ(platform_.messages, std::vector<std::string>{expected});
        Click(w, "cmdHours");
        EXPECT_EQ(platform_.messages.size(), 1u);
    }
}

TEST_F(PlotWindowTest, TheFirstMapIsDrawnOnceAtTheShownWindowsFinalSize) {
    window_ = std::make_unique<frmPlot>(s_, platform_, &recorded_);
    EXPECT_TRUE(recorded_.operations.empty());  // nothing before the window is shown
    window_->show();
    window_->resize(900, 700);  // as a window manager maximising it would
    window_->resize(1000, 750);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->FirstMapDrawn(); }, 2000));
    QTest::qWait(300);
    auto first = Drawn();
    EXPECT_TRUE(Select(first, "clear").empty());
    EXPECT_EQ(window_->Map().Image().size(), QSize(1000, 750));
    // As many call signs as one replot draws.
    auto once = Press("cmdCompass");
    once = Press("cmdCompass");
    auto calls = [](const std::vector<Operation>& ops) {
        return std::count_if(ops.begin(), ops.end(), [](const Operation& op) { return op.text == "KSIX"; });
    };
    EXPECT_GT(calls(first), 0);
    EXPECT_EQ(calls(first), calls(once));
}

// Counts the map's paints, and those before the first map was drawn.
class MapPaints : public QObject {
public:
    explicit MapPaints(frmPlot& window) : window_(window) { window.Map().installEventFilter(this); }
    int whole = 0;           // paints of the whole map
    int beforeFirstMap = 0;  // paints while the first map was not drawn yet

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        if (!window_.FirstMapDrawn()) ++beforeFirstMap;
        if (static_cast<QPaintEvent*>(event)->rect() == window_.Map().rect()) ++whole;
        return false;
    }

private:
    frmPlot& window_;
};

TEST_F(PlotWindowTest, TheWindowsFirstPaintShowsItsFirstMapAndIsItsOnlyWholeOne) {
    window_ = std::make_unique<frmPlot>(s_, platform_, &recorded_);
    MapPaints paints(*window_);
    window_->showMaximized();  // as the start-up window opens it
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->FirstMapDrawn(); }, 5000));
    QTest::qWait(200);  // every update the showing asked for is painted by now
    EXPECT_EQ(paints.beforeFirstMap, 0);
    EXPECT_EQ(paints.whole, 1);
    EXPECT_EQ(window_->Map().Image().size(), window_->Map().size());
    // The window's store, made before that paint, holds the map where no
    // control lies over it.
    QPaintDevice* device = window_->backingStore()->paintDevice();
    ASSERT_EQ(device->devType(), QInternal::Image);
    const QImage& store = *static_cast<QImage*>(device);
    const QRect clear(window_->width() / 2, 0, window_->width() / 2, window_->height());
    EXPECT_TRUE(store.copy(clear) == window_->Map().Image().copy(clear).convertToFormat(store.format()));
}

TEST_F(PlotWindowTest, OnAWideWindowTheCommandColumnStandsLeftOfTheMap) {
    frmPlot& w = Open();
    w.resize(1920, 1080);
    const QRect mapArea = w.Map().UnitsToPixels(0, 0, 12000, 9000);
    ASSERT_GT(mapArea.left(), 0);
    for (const char* name : {"cmdHours", "cmdOut", "cmdExit", "cmdCompass"}) {
        EXPECT_LE(Button(w, name)->geometry().right(), mapArea.left()) << name;
    }
    EXPECT_EQ(Button(w, "cmdHours")->x(), 0);
}

TEST_F(PlotWindowTest, EveryCommandHasItsKeyAndATooltip) {
    frmPlot& w = Open();
    for (QPushButton* button : w.findChildren<QPushButton*>()) {
        EXPECT_FALSE(button->toolTip().isEmpty()) << button->objectName().toStdString();
        EXPECT_NE(button->focusPolicy() & Qt::TabFocus, 0) << button->objectName().toStdString();
    }
    const struct {
        QKeySequence key;
        std::function<bool()> done;
    } cases[] = {
        {QKeySequence(Qt::ALT | Qt::Key_H), [&] { return s_.HoursMode == 1; }},
        {QKeySequence(Qt::Key_PageUp), [&] { return s_.ScaleFactor > 280; }},
        {QKeySequence(Qt::Key_PageDown), [&] { return s_.ScaleFactor < 201; }},
        {QKeySequence(Qt::Key_Plus), [&] { return s_.PatternSize > 0.7f; }},
        {QKeySequence(Qt::Key_Minus), [&] { return s_.PatternSize == 0.5f; }},
        {QKeySequence(Qt::ALT | Qt::Key_C), [&] { return s_.CompassOn == 1; }},
        {QKeySequence(Qt::ALT | Qt::Key_N), [&] { return w.MomentViewOn(); }},
    };
    for (const auto& c : cases) {
        QTest::keySequence(&w, c.key);
        EXPECT_TRUE(c.done()) << c.key.toString().toStdString();
    }
}

TEST_F(PlotWindowTest, HoursStepsThroughTheClassesAndBackToAll) {
    Open();
    const struct {
        int16_t mode;
        std::string header;
        bool dayDrawn, nightDrawn;
    } presses[] = {{1, kDayHeader, true, false}, {2, kNightHeader, false, true}, {0, "", true, true}};
    for (const auto& p : presses) {
        auto ops = Press("cmdHours");
        EXPECT_EQ(s_.HoursMode, p.mode);
        ASSERT_FALSE(ops.empty());
        EXPECT_EQ(ops.front().name, "clear");
        EXPECT_EQ(Printed(ops, kDayHeader), p.header == kDayHeader) << p.mode;
        EXPECT_EQ(Printed(ops, kNightHeader), p.header == kNightHeader) << p.mode;
        // The 620 kHz file holds one daytime and one nighttime record of KSIX.
        const auto texts = testing::Printed(ops);
        const size_t calls = std::count(texts.begin(), texts.end(), "KSIX");
        EXPECT_EQ(calls, static_cast<size_t>(p.dayDrawn) + static_cast<size_t>(p.nightDrawn)) << p.mode;
    }
}

TEST_F(PlotWindowTest, InAndOutHoldTheScaleAndSwitchEachOtherOn) {
    s_.ScaleFactor = 200;
    frmPlot& w = Open();
    const float doubled[] = {400, 800, 1600, 3200, 6400};
    for (float expected : doubled) {
        Press("cmdIn");
        Press("cmdIn");
        EXPECT_EQ(s_.ScaleFactor, expected);
        EXPECT_TRUE(Button(w, "cmdIn")->isEnabled());
    }
    Press("cmdIn");
    EXPECT_FLOAT_EQ(s_.ScaleFactor, static_cast<float>(6400 * std::sqrt(2.0)));
    auto ops = Press("cmdIn");
    EXPECT_EQ(s_.ScaleFactor, 10000);
    EXPECT_FALSE(Button(w, "cmdIn")->isEnabled());
    EXPECT_TRUE(Button(w, "cmdOut")->isEnabled());
    EXPECT_TRUE(Printed(ops, "Map: 64"));

    Press("cmdOut");
    EXPECT_FLOAT_EQ(s_.ScaleFactor, static_cast<float>(10000 / std::sqrt(2.0)));
    EXPECT_TRUE(Button(w, "cmdIn")->isEnabled());

    s_.ScaleFactor = 70;
    Press("cmdOut");
    EXPECT_EQ(s_.ScaleFactor, 50);
    EXPECT_FALSE(Button(w, "cmdOut")->isEnabled());
    Press("cmdIn");
    EXPECT_TRUE(Button(w, "cmdOut")->isEnabled());
}

TEST_F(PlotWindowTest, PatternSizeStepsBySquareRootOfTwoWithinItsLimits) {
    Open();
    const struct {
        const char* button;
        float start;
        float after[3];
        const char* legend;  // the pattern line after the last press
    } cases[] = {
        {"cmdLarger", 1.0f, {1.414214f, 2.0f, 2.0f}, "Pattern: 8"},
        // 0.02 as a float lies just below 0.02, and the legend cuts.
        {"cmdSmaller", 0.03f, {0.02121320f, 0.02f, 0.02f}, "Pattern: .079"},
    };
    for (const auto& c : cases) {
        s_.PatternSize = c.start;
        std::vector<Operation> ops;
        for (float expected : c.after) {
            ops = Press(c.button);
            EXPECT_FLOAT_EQ(s_.PatternSize, expected) << c.button;
        }
        EXPECT_EQ(s_.PatternSize, c.after[2]) << c.button;  // exactly the limit
        EXPECT_TRUE(Printed(ops, c.legend)) << c.button;
    }
}

TEST_F(PlotWindowTest, SizeCommandsDrawTheCompassBeforeTheAdjacentChannels) {
    s_.PlotAdjacents = 1;
    s_.CompassOn = 1;
    Open();
    const struct {
        const char* button;
        bool compassFirst;
    } cases[] = {{"cmdHours", false}, {"cmdIn", false}, {"cmdOut", false}, {"cmdLarger", true}, {"cmdSmaller", true}};
    for (const auto& c : cases) {
        auto ops = Press(c.button);
        const long compass = FirstIndex(ops, IsCompassLine);
        const long adjacent = FirstIndex(ops, [](const Operation& op) { return op.text == "KLOW"; });
        ASSERT_GE(compass, 0) << c.button;
        ASSERT_GE(adjacent, 0) << c.button;
        EXPECT_EQ(compass < adjacent, c.compassFirst) << c.button;
        EXPECT_TRUE(Printed(ops, "KHIG")) << c.button;
    }
}

TEST_F(PlotWindowTest, CompassOnDrawsOverThePictureAndOffRedrawsWithoutAdjacents) {
    s_.PlotAdjacents = 1;
    Open();
    auto on = Press("cmdCompass");
    EXPECT_EQ(s_.CompassOn, 1);
    EXPECT_TRUE(Select(on, "clear").empty());
    EXPECT_EQ(Select(on, "line", kCompassColour).size(), 36u);
    EXPECT_TRUE(Select(on, "line", kRegionColour).empty());

    auto off = Press("cmdCompass");
    EXPECT_EQ(s_.CompassOn, 0);
    ASSERT_FALSE(off.empty());
    EXPECT_EQ(off.front().name, "clear");
    EXPECT_FALSE(Select(off, "line", kRegionColour).empty());
    EXPECT_TRUE(Printed(off, "KSIX"));
    EXPECT_FALSE(Printed(off, "KLOW"));
    EXPECT_FALSE(Printed(off, "KHIG"));
    EXPECT_TRUE(Select(off, "line", kCompassColour).empty());
}

TEST_F(PlotWindowTest, DistanceAndHetsOpenTheirDialogsModallyAndDoNotReplot) {
    Open();
    const struct {
        const char* command;
        const char* title;
    } cases[] = {{"cmdDistance", "Corvex - Get distance"}, {"cmdHets", "Corvex - Show heterodynes"}};
    for (const auto& c : cases) {
        QString title;
        // The dialog runs its own event loop; this closes it from there.
        QTimer::singleShot(0, [&title] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                title = modal->windowTitle();
                modal->close();
            }
        });
        EXPECT_TRUE(Press(c.command).empty()) << c.command;
        EXPECT_EQ(title, c.title);
    }
}

TEST_F(PlotWindowTest, StopEndsTheAllStationsDisplayAfterTheChannelBeingRead) {
    frmPlot& w = Open();
    bool stopShown = false, allOffMeanwhile = false;
    platform_.onProcessEvents = [&] {
        if (platform_.eventPasses != 1) return;
        stopShown = Button(w, "cmdStop")->isVisible();
        allOffMeanwhile = !Button(w, "cmdAll")->isEnabled();
        Click(w, "cmdAll");  // ignored: no display inside the display
        Click(w, "cmdStop");
    };
    auto ops = Press("cmdAll");

    EXPECT_TRUE(stopShown);
    EXPECT_TRUE(allOffMeanwhile);
    EXPECT_EQ(Select(ops, "clear").size(), 1u);
    EXPECT_TRUE(Printed(ops, " 530 "));
    EXPECT_FALSE(Printed(ops, " 540 "));
    EXPECT_EQ(platform_.eventPasses, 1);
    EXPECT_EQ(platform_.beeps, 1);
    EXPECT_TRUE(platform_.messages.empty());
    EXPECT_EQ(s_.StopRequested, -1);
    EXPECT_FALSE(Button(w, "cmdStop")->isVisible());
    EXPECT_TRUE(Button(w, "cmdAll")->isEnabled());
}

TEST_F(PlotWindowTest, ExitAndClosingTheFrameSaveTheSessionAndShowTheNotice) {
    for (bool byFrame : {false, true}) {
        std::filesystem::remove(kSessionFileName);
        platform_.eventPasses = 0;
        frmPlot& w = Open();
        s_.PatternSize = 2.0f;  // written as 1.0
        s_.ScaleFactor = 400;
        auto* notice = w.findChild<QLabel*>("Label1");
        ASSERT_NE(notice, nullptr);
        bool noticeShown = false;
        platform_.onProcessEvents = [&] {
            noticeShown = notice->isVisible() && notice->text() == "Session data has been saved";
            EXPECT_TRUE(std::filesystem::exists(kSessionFileName));  // written before the notice
        };
        if (byFrame) {
            w.close();
        } else {
            Click(w, "cmdExit");
        }

        EXPECT_TRUE(noticeShown) << byFrame;
        EXPECT_EQ(platform_.eventPasses, 1) << byFrame;
        EXPECT_FALSE(notice->isVisible()) << byFrame;
        EXPECT_FALSE(w.isVisible()) << byFrame;
        EXPECT_EQ(notice->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        EXPECT_TRUE(notice->font().bold());
        Session saved;
        ReadSessionFile(saved);
        EXPECT_EQ(saved.PatternSize, 1.0f) << byFrame;
        EXPECT_EQ(saved.ScaleFactor, 400) << byFrame;
        EXPECT_TRUE(platform_.messages.empty());

        // Ending the program sends every window a close event again; that is
        // no second exit.
        std::filesystem::remove(kSessionFileName);
        QCloseEvent again;
        QCoreApplication::sendEvent(&w, &again);
        EXPECT_FALSE(std::filesystem::exists(kSessionFileName));
        EXPECT_EQ(platform_.eventPasses, 1);
    }
}

TEST_F(PlotWindowTest, AFailedSaveIsNotFollowedByTheSavedNotice) {
    frmPlot& w = Open();
    // A file size limit fails the write as a full disk does.
    FileSizeLimit limit(64);
    auto* notice = w.findChild<QLabel*>("Label1");
    ASSERT_NE(notice, nullptr);
    bool noticeShown = false;
    platform_.onProcessEvents = [&] { noticeShown = noticeShown || notice->isVisible(); };
    Click(w, "cmdExit");

    EXPECT_FALSE(noticeShown);
    EXPECT_EQ(platform_.messages, std::vector<std::string>{"The Corvex last-session file was not written correctly."});
    EXPECT_FALSE(w.isVisible());
}

TEST_F(PlotWindowTest, TheAllStationsDisplayHandlesEventsAtMostEvery50Milliseconds) {
    // Every channel has a file (the ones the fixtures lack are empty).
    for (int f = 530; f <= 1700; f += 10) {
        const std::string name = std::to_string(f) + "x.dat";
        if (!std::filesystem::exists(name)) std::ofstream{name};
    }
    frmPlot& w = Open();
    // Every reading of the clock a hundredth of a second later.
    platform_.clock = [t = 0.0]() mutable { return t += 0.01; };
    platform_.eventPasses = 0;
    auto ops = Press("cmdAll");
    EXPECT_TRUE(Printed(ops, " 1490 "));  // the display ran to its end
    EXPECT_TRUE(platform_.messages.empty());
    EXPECT_GE(platform_.eventPasses, 10);
    EXPECT_LE(platform_.eventPasses, 30);  // not after each of the 118 channels
    EXPECT_TRUE(Button(w, "cmdAll")->isEnabled());
}

TEST_F(PlotWindowTest, AReplotDuringTheAllStationsDisplayEndsItFirst) {
    frmPlot& w = Open();
    platform_.onProcessEvents = [&] {
        if (platform_.eventPasses == 1) Click(w, "cmdHours");
    };
    auto ops = Press("cmdAll");
    // The first channel's crosses, then the new map; no channel after it.
    const long replot = FirstIndex(ops, [](const Operation& op) { return op.text == "KSIX"; });
    ASSERT_GE(replot, 0);
    EXPECT_TRUE(Printed(ops, " 530 "));
    EXPECT_FALSE(Printed(ops, " 540 "));
    EXPECT_EQ(s_.HoursMode, 1);
    EXPECT_FALSE(Button(w, "cmdStop")->isVisible());
    // The picture is the new map, so a resize draws it again at the new size.
    w.resize(700, 500);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Map().ImageFitsWidget(); }, 2000));
}

TEST_F(PlotWindowTest, ExitDuringTheAllStationsDisplayEndsItAfterTheChannelBeingRead) {
    frmPlot& w = Open();
    platform_.onProcessEvents = [&] {
        if (platform_.eventPasses == 1) Click(w, "cmdExit");
    };
    auto ops = Press("cmdAll");
    EXPECT_TRUE(std::filesystem::exists(kSessionFileName));
    EXPECT_TRUE(Printed(ops, " 530 "));
    EXPECT_FALSE(Printed(ops, " 540 "));
    EXPECT_FALSE(w.isVisible());
}

TEST_F(PlotWindowTest, ResizedWindowRedrawsAtItsNewSizeWithoutRepeatingMessages) {
    std::filesystem::remove("STATES.dat");
    frmPlot& w = Open();
    w.resize(800, 600);
    QTest::qWait(50);
    Drawn();
    ASSERT_EQ(platform_.messages.size(), 1u);

    w.resize(900, 700);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Map().ImageFitsWidget(); }, 2000));
    EXPECT_EQ(w.Map().Image().size(), QSize(900, 700));
    auto ops = Drawn();
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.front().name, "clear");
    EXPECT_TRUE(Printed(ops, "KSIX"));
    EXPECT_EQ(platform_.messages.size(), 1u);

    // The all-stations picture is kept, scaled, rather than read again.
    platform_.onProcessEvents = [&] { Click(w, "cmdStop"); };
    Press("cmdAll");
    w.resize(1000, 750);
    QTest::qWait(300);
    EXPECT_TRUE(Drawn().empty());
    EXPECT_FALSE(w.Map().ImageFitsWidget());
}

// The colour of the pattern drawn for `call` (its curve comes just before
// its labels), or -1 when it is not drawn; the last one drawn counts.
double PatternColourOf(const std::vector<Operation>& ops, const std::string& call) {
    double colour = -1;
    for (size_t i = 0; i < ops.size(); ++i) {
        if (ops[i].name != "print" || ops[i].text != call) continue;
        for (size_t j = i; j-- > 0;) {
            if (ops[j].name == "line") {
                colour = ops[j].numbers.back();
                break;
            }
        }
    }
    return colour;
}

TEST_F(PlotWindowTest, AResizeDrawsAgainEveryChannelOnThePicture) {
    frmPlot& w = Open();
    w.resize(800, 600);
    QTest::qWait(300);
    // The frequency dialog's buttons, one run of it each.
    auto frequencyDialog = [&](const char* button, const char* frequency) {
        WhenDialogOpens([=](QDialog& dialog) {
            if (frequency) dialog.findChild<QLineEdit*>(QStringLiteral("txtGetFrequency"))->setText(frequency);
            Click(dialog, button);
        });
        Click(w, "cmdFreq");
    };
    auto resize = [&](QSize size) {
        Drawn();
        w.resize(size);
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.Map().ImageFitsWidget(); }, 2000));
        QTest::qWait(50);
        return Drawn();
    };
    // 620 kHz with the channels beside it, then two channels added over it
    // ("Add plot" is cmdExit): every one comes back at the new size, in the
    // order drawn and in the colours drawn.
    frequencyDialog("cmdAdd1st", nullptr);
    frequencyDialog("cmdExit", "530");
    frequencyDialog("cmdExit", "540");
    auto ops = resize(QSize(900, 700));
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.front().name, "clear");
    const auto texts = testing::Printed(ops);
    std::vector<std::string> calls;
    for (const std::string& text : texts) {
        if (text.size() == 4 && text[0] == 'K') calls.push_back(text);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"KSIX", "KSIX", "KLOW", "KHIG", "KFIV", "KFOR"}));
    EXPECT_EQ(PatternColourOf(ops, "KLOW"), s_.AdjacentColor);
    EXPECT_EQ(PatternColourOf(ops, "KHIG"), s_.AdjacentColor);
    EXPECT_EQ(PatternColourOf(ops, "KFIV"), s_.UnlimitedColor);
    EXPECT_EQ(PatternColourOf(ops, "KFOR"), s_.UnlimitedColor);
    EXPECT_EQ(s_.CurrentFrequency, 540);

    // Twice over: the picture is still all of them.
    EXPECT_EQ(testing::Printed(resize(QSize(1000, 750))), texts);

    // "Erase and plot" starts a new picture, which a resize keeps as it is.
    frequencyDialog("cmdErasePlot", "630");
    ops = resize(QSize(900, 700));
    EXPECT_TRUE(Printed(ops, "KHIG"));
    for (const char* gone : {"KSIX", "KLOW", "KFIV", "KFOR"}) EXPECT_FALSE(Printed(ops, gone)) << gone;
}

// An evening at home (Plano's sunset is at 01:39 UTC), so the day/night
// line crosses the map.
const double kEvening = *ParseMoment("2024-06-22T01:30Z");

class MomentViewTest : public PlotWindowTest {
protected:
    void SetUp() override {
        PlotWindowTest::SetUp();
        platform_.utcSeconds = kEvening + 20;
    }

    // The moment view's legend line at `moment`.
    std::string Legend(double moment) const { return "    " + MomentLegendText(s_, moment); }

    bool IsMomentView(const std::vector<Operation>& ops, double moment) const {
        return Printed(ops, Legend(moment)) && !Select(ops, "line", kTerminatorColour).empty();
    }

    static size_t Calls(const std::vector<Operation>& ops, const std::string& call) {
        const auto texts = testing::Printed(ops);
        return static_cast<size_t>(std::count(texts.begin(), texts.end(), call));
    }
};

TEST_F(MomentViewTest, NowDrawsTheStationsOnTheAirAndPressedAgainTheHoursModes) {
    frmPlot& w = Open();
    auto on = Press("cmdNow");
    EXPECT_TRUE(w.MomentViewOn());
    EXPECT_TRUE(Button(w, "cmdNow")->isChecked());
    ASSERT_FALSE(on.empty());
    EXPECT_EQ(on.front().name, "clear");
    // The legend shows the minute, not the seconds into it.
    EXPECT_TRUE(IsMomentView(on, kEvening));
    // Still day at KSIX: its daytime record only, not the nighttime one.
    EXPECT_EQ(Calls(on, "KSIX"), 1u);
    EXPECT_EQ(s_.HoursMode, 0);

    auto off = Press("cmdNow");
    EXPECT_FALSE(w.MomentViewOn());
    EXPECT_FALSE(Button(w, "cmdNow")->isChecked());
    EXPECT_FALSE(w.MinuteTimer().isActive());
    ASSERT_FALSE(off.empty());
    EXPECT_EQ(off.front().name, "clear");
    EXPECT_FALSE(Printed(off, Legend(kEvening)));
    EXPECT_TRUE(Select(off, "line", kTerminatorColour).empty());
    EXPECT_EQ(Calls(off, "KSIX"), 2u);
}

TEST_F(MomentViewTest, TheViewFollowsTheClockAtEachNewMinute) {
    frmPlot& w = Open();
    platform_.utcSeconds = kEvening + 59.95;
    Press("cmdNow");
    ASSERT_TRUE(w.MinuteTimer().isActive());
    EXPECT_EQ(w.MinuteTimer().interval(), 50);

    // Four hours on, KSIX is on its nighttime record.
    const double night = kEvening + 4 * 3600;
    platform_.utcSeconds = night;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorded_.operations.empty(); }, 2000));
    auto next = Drawn();
    EXPECT_TRUE(Printed(next, Legend(night)));
    EXPECT_EQ(Calls(next, "KSIX"), 1u);
    EXPECT_TRUE(w.MinuteTimer().isActive());
    EXPECT_EQ(w.MinuteTimer().interval(), 60000);
}

TEST_F(MomentViewTest, CommandsThatReplotKeepTheMomentViewWhileItIsOn) {
    frmPlot& w = Open();
    Press("cmdNow");
    // The frequency and home dialogs replot once they close.
    auto closeDialog = [] {
        QTimer::singleShot(0, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
    };
    const struct {
        const char* command;
        bool dialog;
    } cases[] = {{"cmdIn", false},      {"cmdOut", false},     {"cmdLarger", false},
                 {"cmdSmaller", false}, {"cmdCompass", false}, {"cmdCompass", false},
                 {"cmdFreq", true},     {"cmdHome", true},     {"cmdOptions", false}};
    for (const auto& c : cases) {
        if (c.dialog) closeDialog();
        auto ops = Press(c.command);
        if (s_.CompassOn == 1) {
            EXPECT_TRUE(Select(ops, "clear").empty());  // the rose over the moment view
            continue;
        }
        EXPECT_TRUE(IsMomentView(ops, kEvening)) << c.command;
        EXPECT_EQ(Calls(ops, "KSIX"), 1u) << c.command;
    }

    // The aspect window's steps.
    auto options = w.findChildren<frmOptions*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(options.size(), 1u);
    Click(*options[0], "cmdAspect");
    auto aspect = w.findChild<frmAspect*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(aspect, nullptr);
    Drawn();
    Click(*aspect, "cmdWide");
    EXPECT_TRUE(IsMomentView(Drawn(), kEvening));
    aspect->close();

    // The redraw at a new size.
    Drawn();
    w.resize(900, 700);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Map().ImageFitsWidget(); }, 2000));
    EXPECT_TRUE(IsMomentView(Drawn(), kEvening));

    // Hours goes back to the hours modes and steps on.
    auto hours = Press("cmdHours");
    EXPECT_FALSE(w.MomentViewOn());
    EXPECT_FALSE(Button(w, "cmdNow")->isChecked());
    EXPECT_EQ(s_.HoursMode, 1);
    EXPECT_FALSE(Printed(hours, Legend(kEvening)));
    EXPECT_TRUE(Printed(hours, kDayHeader));
}

// Following the receiver: the map plots the channel the radio reaches, and
// the legend's foot shows the radio's frequency and whether the link is up.
class FollowReceiverTest : public PlotWindowTest {
protected:
    void SetUp() override {
        PlotWindowTest::SetUp();
        s_.FollowReceiver = 1;
        s_.ReceiverPlace = radio_.Place();
    }
    // Waits until the map has plotted `channel`; the operations since the last call.
    std::vector<Operation> WaitForChannel(float channel) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return s_.CurrentFrequency == channel; }, 3000)) << channel;
        QTest::qWait(20);
        return Drawn();
    }
    QLabel* Status() { return window_->findChild<QLabel*>("lblReceiverStatus"); }

    FakeReceiver radio_{610000};
};

TEST_F(FollowReceiverTest, TheMapPlotsTheChannelTheRadioReachesAsEraseAndPlotDoes) {
    Open();
    auto ops = WaitForChannel(610);
    EXPECT_TRUE(Printed(ops, "KLOW"));
    EXPECT_TRUE(Printed(ops, "Receiver: 610 kHz, linked"));

    radio_.SetHz(1234900);  // the nearest channel: 1230
    ops = WaitForChannel(1230);
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(Select(ops, "clear").size(), 1u);
    EXPECT_TRUE(Printed(ops, "K12300"));
    EXPECT_FALSE(Printed(ops, "KLOW"));
    EXPECT_TRUE(Printed(ops, "Frequency:  1230 kHz"));
    EXPECT_TRUE(Printed(ops, "Receiver: 1234.9 kHz, linked"));
    // The next labels are written in the legend's last colour, not the marker's.
    const auto colours = Select(ops, "textcolor");
    ASSERT_FALSE(colours.empty());
    EXPECT_EQ(colours.back().numbers.at(0), s_.NightColor);

    // Off the band: the map stays, the marker shows the radio.
    radio_.SetHz(1705000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Printed(Drawn(), "Receiver: 1705 kHz, linked"); }, 3000));
    EXPECT_EQ(s_.CurrentFrequency, 1230);
    EXPECT_FALSE(Status()->isVisible());
    EXPECT_TRUE(platform_.messages.empty());
}

TEST_F(FollowReceiverTest, AMoveOfTheRadioWaitsUntilTheFrequencyDialogCloses) {
    frmPlot& w = Open();
    WaitForChannel(610);
    WhenDialogOpens([&](QDialog& dialog) {
        radio_.SetHz(630000);
        QTest::qWait(1200);  // two reads and more
        EXPECT_EQ(s_.CurrentFrequency, 610);
        dialog.reject();
    });
    Click(w, "cmdFreq");
    EXPECT_TRUE(Printed(WaitForChannel(630), "KHIG"));
}

TEST_F(FollowReceiverTest, ALostLinkIsSaidOnceInTheStatusLineAndComesBack) {
    radio_.SetMode(FakeReceiver::Mode::Drop);
    frmPlot& w = Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Status()->isVisible(); }, 3000));
    const std::string said = Status()->text().toStdString();
    EXPECT_EQ(said.rfind("Receiver at " + radio_.Place() + ": ", 0), 0u) << said;
    EXPECT_NE(said.find("trying again every 5 s"), std::string::npos) << said;
    EXPECT_TRUE(Printed(Drawn(), "Receiver: no link to " + radio_.Place()));
    EXPECT_FALSE(w.ReceiverLinked());
    EXPECT_TRUE(platform_.messages.empty());  // no message box

    // Quiet until the retry: the radio sees one attempt in the first seconds.
    QTest::qWait(1500);
    EXPECT_EQ(radio_.Connections(), 1);
    radio_.SetMode(FakeReceiver::Mode::Answer);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.ReceiverLinked(); }, 6000));
    EXPECT_FALSE(Status()->isVisible());
    EXPECT_EQ(WaitForChannel(610).empty(), false);
}

TEST_F(FollowReceiverTest, TurningFollowingOffStopsReadingAndTakesTheMarkerAway) {
    frmPlot& w = Open();
    WaitForChannel(610);
    s_.FollowReceiver = 0;
    QTest::qWait(600);
    const size_t reads = radio_.Commands().size();
    QTest::qWait(1100);
    EXPECT_EQ(radio_.Commands().size(), reads);
    EXPECT_FALSE(w.ReceiverLinked());
    // The replots of a map that no longer follows have no marker.
    auto ops = Press("cmdIn");
    EXPECT_TRUE(Printed(ops, "KLOW"));
    for (const std::string& text : testing::Printed(ops)) EXPECT_EQ(text.rfind("Receiver", 0), std::string::npos);
}

}  // namespace
}  // namespace corvex
