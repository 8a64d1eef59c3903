/*
 * Drives the frequency dialog with simulated input and checks the session's frequency fields, the
 * messages the scripted platform collected and the text drawn on a recording surface. The first
 * two tests build the dialog directly on a surface of their own; the rest open a main window,
 * press its cmdFreq button and work the dialog from a callback. That callback is queued before the
 * press, because the recording is parsed as soon as the press returns. The recording is emptied
 * around each press, so a check sees the drawing of one press alone.
 */
#include "dialogs/qt/frmGetFrequency.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <algorithm>

#include "datafiles/SessionFile.h"
#include "dialogs/qt/DialogTestSupport.h"
#include "foundation/Session.h"
#include "mapdisplay/RecordingSurface.h"
#include "platform/ScriptedPlatform.h"
#include "shell/qt/frmPlot.h"
#include "stationdata/BrowserState.h"
#include "support/Operations.h"

namespace corvex {
namespace {

using namespace corvex::testing;

QLineEdit* Box(QWidget& dialog) { return dialog.findChild<QLineEdit*>(QStringLiteral("txtGetFrequency")); }

// setText replaces the whole entry without sending key events. A failed ASSERT returns from this
// function only, so the calling test goes on.
void Type(QDialog& dialog, const char* text) {
    QLineEdit* box = Box(dialog);
    ASSERT_NE(box, nullptr);
    box->setText(QString::fromLatin1(text));
}

class FrequencyDialogTest : public ::testing::Test {
protected:
    // The screen size is given in twips, 15 to the pixel, so 18000 by 14175. It has to be set
    // before a window is built, since the expected positions and font size rest on it.
    void SetUp() override {
        SetStartupConstants(s_);
        ReadSessionFile(s_);  // none there: 620 kHz
        platform_.screenTwips = {1200 * 15.0, 945 * 15.0};
    }

    // Builds a new main window on the session as it stands, so a test sets its frequency fields
    // first. The first map's drawing is dropped here; messages are not, and a test that compares
    // them after an odd start clears them itself.
    frmPlot& OpenMain() {
        main_ = std::make_unique<frmPlot>(s_, platform_, &recorded_);
        ShowWithFirstMap(*main_);
        recorded_.operations.clear();
        return *main_;
    }

    // Presses "Frequency", lets `act` work the dialog, and gives what the
    // main map drew meanwhile and afterwards.
    std::vector<Operation> Frequency(std::function<void(QDialog&)> act) {
        recorded_.operations.clear();
        // Queued before the click, since the click is what opens the dialog.
        WhenDialogOpens(std::move(act));
        Click(*main_, "cmdFreq");
        auto ops = ParseOperations(recorded_.operations);
        recorded_.operations.clear();
        return ops;
    }

    // The channels whose station labels were drawn, in order.
    static std::vector<std::string> Channels(const std::vector<Operation>& ops) {
        // Keeps printed texts of two or more characters that begin with a capital K. The legend's
        // "Frequency:  1000 kHz" is therefore left out, and a label drawn twice is listed twice.
        std::vector<std::string> calls;
        for (const std::string& text : testing::Printed(ops)) {
            if (text.size() > 1 && text[0] == 'K') calls.push_back(text);
        }
        return calls;
    }

    // Compares whole texts, so the two blanks after "Frequency:" in the legend count.
    static bool Shows(const std::vector<Operation>& ops, const std::string& text) {
        auto texts = testing::Printed(ops);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    DialogFolder folder_;
    Session s_;
    ScriptedPlatform platform_;
    RecordingSurface recorded_;
    // Declared last and so destroyed first, while the session, platform and surface handed to it
    // still exist.
    std::unique_ptr<frmPlot> main_;
};

TEST_F(FrequencyDialogTest, ControlsByNameInTheScreenLayout) {
    StationBrowserState browser;
    RecordingSurface map;
    frmGetFrequency dialog(s_, browser, map, platform_);
    EXPECT_EQ(dialog.windowTitle(), "Corvex - Get frequency");
    // At 96 dpi a twip is 1/15 pixel: SW 1200 and SH 945 pixels.
    EXPECT_EQ(dialog.size(), QSize(540, 425));
    // In twips, 14175, so the font size expected below is 0.0008 * 14175 = 11.34 points.
    const double sh = 945 * 15.0;
    const struct {
        const char* name;
        const char* text;
        double left, top, width, height;  // pixels
    } controls[] = {
        {"lblGetChannel", "Plot which frequency (kHz): ", 36, 24, 240, 28.35},
        {"txtGetFrequency", "620", 300, 23.6, 84, 28.35},
        {"cmdErasePlot", "Erase and plot", 84, 94.5, 360, 37.8},
        {"cmdExit", "Add plot", 84, 141.75, 360, 37.8},
        {"cmdUpOne", "Up one channel and replot", 84, 189, 360, 37.8},
        {"cmdDownOne", "Down one channel and replot", 84, 236.25, 360, 37.8},
        {"cmdAdd1st", "Add adjacents", 84, 283.5, 360, 37.8},
    };
    for (const auto& c : controls) {
        auto* control = dialog.findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(control, nullptr) << c.name;
        // QWidget has no text of its own, so it is read by the control's real type. A control of
        // some other type leaves this empty and fails, as each expected text is non-empty.
        QString text;
        if (auto* label = qobject_cast<QLabel*>(control)) text = label->text();
        if (auto* box = qobject_cast<QLineEdit*>(control)) text = box->text();
        if (auto* button = qobject_cast<QPushButton*>(control)) text = button->text();
        EXPECT_EQ(text, c.text) << c.name;
        const QRect g = control->geometry();
        // Widgets sit on whole pixels while the expected values have fractions, such as 141.75,
        // hence the tolerance of one pixel.
        EXPECT_NEAR(g.x(), c.left, 1) << c.name;
        EXPECT_NEAR(g.y(), c.top, 1) << c.name;
        EXPECT_NEAR(g.width(), c.width, 1) << c.name;
        EXPECT_NEAR(g.height(), c.height, 1) << c.name;
        EXPECT_NEAR(control->font().pointSizeF(), 0.0008 * sh, 0.01) << c.name;
    }
    EXPECT_TRUE(dialog.findChild<QLabel*>("lblGetChannel")->alignment() & Qt::AlignRight);
    EXPECT_EQ(dialog.focusWidget(), Box(dialog));
}

TEST_F(FrequencyDialogTest, EnterInTheBoxIsEraseAndPlot) {
    StationBrowserState browser;
    RecordingSurface map;
    frmGetFrequency dialog(s_, browser, map, platform_);
    dialog.show();
    // The k stands for thousand, so this entry is read as 1000.
    Type(dialog, "1k");
    QTest::keyClick(Box(dialog), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(s_.CurrentFrequency, 1000);
    // The map given to the dialog receives a single clear and no station label.
    EXPECT_EQ(map.operations, std::vector<std::string>{"clear"});
}

TEST_F(FrequencyDialogTest, OverTheBandAndEraseAndPlotShowsTheTopChannelAlone) {
    OpenMain();
    auto ops = Frequency([](QDialog& d) {
        Type(d, "1710");
        Click(d, "cmdErasePlot");
    });
    EXPECT_EQ(platform_.messages, std::vector<std::string>{"Entry over 1700 reset to 1700"});
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.front().name, "clear");
    // One label only: the 620 kHz channel that was on the map before must not be drawn again with
    // the new one.
    EXPECT_EQ(Channels(ops), std::vector<std::string>{"K1700"});
    EXPECT_TRUE(Shows(ops, "Frequency:  1700 kHz"));
    EXPECT_EQ(s_.CurrentFrequency, 1700);
    EXPECT_EQ(s_.SavedFrequency, 1700);
}

TEST_F(FrequencyDialogTest, NoDigitsAndAddPlotDrawsTheSameChannelOverThePicture) {
    OpenMain();
    auto ops = Frequency([](QDialog& d) {
        Type(d, "abc");
        Click(d, "cmdExit");
    });
    EXPECT_EQ(platform_.messages, std::vector<std::string>{"Entry reset to 620"});
    EXPECT_TRUE(Select(ops, "clear").empty());
    EXPECT_EQ(Channels(ops), (std::vector<std::string>{"KSIX", "KSIX"}));  // its day and night records
    EXPECT_EQ(s_.CurrentFrequency, 620);
}

TEST_F(FrequencyDialogTest, StepsAtTheBandEdgesReplotOnAClearedMap) {
    // Each case starts at the edge it steps over. One step is 10 kHz, so going down from 530 would
    // give 520, and the entry is put back to 530.
    const struct {
        float from;
        const char* button;
        const char* message;
        std::string call;
    } cases[] = {{530, "cmdDownOne", "Frequency under 530 reset to 530", "KFIV"},
                 {1700, "cmdUpOne", "Frequency over 1700 reset to 1700", "K1700"}};
    for (const auto& c : cases) {
        s_.CurrentFrequency = c.from;
        OpenMain();
        // Drops whatever opening the window reported, so the comparison covers the button alone.
        platform_.messages.clear();
        auto ops = Frequency([&](QDialog& d) { Click(d, c.button); });
        EXPECT_EQ(platform_.messages, std::vector<std::string>{c.message});
        ASSERT_FALSE(ops.empty());
        EXPECT_EQ(ops.front().name, "clear");
        EXPECT_EQ(Channels(ops), std::vector<std::string>{c.call}) << c.button;
        EXPECT_EQ(s_.CurrentFrequency, c.from);
    }
}

TEST_F(FrequencyDialogTest, AdjacentsLastThroughAZoomUntilEraseAndPlot) {
    s_.CurrentFrequency = 1000;
    OpenMain();
    // The current channel is drawn first, then the ones 10 kHz below and above it: 1000, 990,
    // 1010.
    auto ops = Frequency([](QDialog& d) { Click(d, "cmdAdd1st"); });
    EXPECT_TRUE(Select(ops, "clear").empty());
    EXPECT_EQ(Channels(ops), (std::vector<std::string>{"K1000", "K990", "K1010"}));
    // The legend keeps the current frequency; the channels beside are adjacent.
    EXPECT_TRUE(Shows(ops, "Frequency:  1000 kHz"));
    EXPECT_EQ(s_.PlotAdjacents, 1);
    EXPECT_EQ(s_.CurrentFrequency, 1000);

    // The zoom button belongs to the main window and does not go through Frequency, so the
    // recording is emptied and parsed by hand.
    recorded_.operations.clear();
    Click(*main_, "cmdIn");
    ops = ParseOperations(recorded_.operations);
    EXPECT_EQ(ops.front().name, "clear");
    EXPECT_EQ(Channels(ops), (std::vector<std::string>{"K1000", "K990", "K1010"}));

    ops = Frequency([](QDialog& d) { Click(d, "cmdErasePlot"); });
    EXPECT_EQ(Channels(ops), std::vector<std::string>{"K1000"});
    EXPECT_EQ(s_.PlotAdjacents, 0);
}

TEST_F(FrequencyDialogTest, FromNoFrequencyAddPlotFallsBackTo1020) {
    // With both fields at 0 there is no earlier frequency to return to. An entry without digits
    // then ends at 1020, where a session at 620 gave 620.
    s_.CurrentFrequency = 0;
    s_.SavedFrequency = 0;
    OpenMain();
    platform_.messages.clear();  // the first map's word on a frequency outside the band
    auto ops = Frequency([](QDialog& d) {
        EXPECT_EQ(Box(d)->text(), "0");
        Type(d, "");
        Click(d, "cmdExit");
    });
    EXPECT_EQ(platform_.messages, std::vector<std::string>{"Entry reset to 1020"});
    EXPECT_EQ(Channels(ops), std::vector<std::string>{"K1020"});
    EXPECT_EQ(s_.CurrentFrequency, 1020);
}

TEST_F(FrequencyDialogTest, ClosingByTheFrameOrEscapeChangesNothingAndDrawsOverThePicture) {
    s_.PlotAdjacents = 1;
    s_.CurrentFrequency = 1000;
    OpenMain();
    s_.SavedFrequency = 990;  // what a stale value would put in the legend
    // Both closings leave a changed entry in the box, so an unchanged session shows that the text
    // was not taken.
    const std::function<void(QDialog&)> closings[] = {
        [](QDialog& d) {
            Type(d, "1k5");
            d.close();
        },
        [](QDialog& d) {
            Type(d, "1400");
            QTest::keyClick(Box(d), Qt::Key_Escape);
        },
    };
    for (const auto& close : closings) {
        // Reset for each closing, so that the Prepared check below speaks for this pass alone.
        main_->BrowserState() = StationBrowserState{};
        auto ops = Frequency(close);
        EXPECT_EQ(s_.CurrentFrequency, 1000);
        EXPECT_EQ(s_.PlotAdjacents, 1);
        EXPECT_FALSE(main_->BrowserState().Prepared);
        EXPECT_TRUE(platform_.messages.empty());
        EXPECT_TRUE(Select(ops, "clear").empty());
        EXPECT_FALSE(Select(ops, "line", 13404296).empty());  // the Region 2 outline
        // The adjacent channels are drawn again because PlotAdjacents is still 1.
        EXPECT_EQ(Channels(ops), (std::vector<std::string>{"K1000", "K990", "K1010"}));
        EXPECT_TRUE(Shows(ops, "Frequency:  1000 kHz"));
    }
}

TEST_F(FrequencyDialogTest, TheMainWindowsBrowserIsKeptInStep) {
    OpenMain();
    // KSIX is a 620 kHz station, so replotting 620 brings it into the call box, while the step to
    // 630 leaves that box empty.
    main_->BrowserState().LastSearchCall = "KSIX";
    Frequency([](QDialog& d) { Click(d, "cmdErasePlot"); });  // 620 again
    EXPECT_EQ(main_->BrowserState().CallBoxText, "KSIX");
    EXPECT_EQ(main_->BrowserState().ListLabel, "in the 620 kHz list");
    Frequency([](QDialog& d) { Click(d, "cmdUpOne"); });
    EXPECT_EQ(main_->BrowserState().CallBoxText, "");
    EXPECT_EQ(main_->BrowserState().ListLabel, "in the 630 kHz list");
}

}  // namespace
}  // namespace corvex
