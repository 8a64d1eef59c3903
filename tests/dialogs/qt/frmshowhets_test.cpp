/*
 * Checks the small window that lists beat notes near the current frequency: its layout, its texts
 * and the ways to close it. The frequency travels through the session, which Open fills before it
 * builds the window; the screen size comes from the scripted platform. Label then looks up
 * controls by name in the window opened last, so Open has to come first.
 */
#include "dialogs/qt/frmShowHets.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <memory>

#include "foundation/Session.h"
#include "platform/ScriptedPlatform.h"
#include "shell/qt/WindowTestSupport.h"

namespace corvex {
namespace {

using namespace corvex::testing;

class HetsWindowTest : public ::testing::Test {
protected:
    // A pixel at 96 dpi is 1440 / 96 = 15 twips.
    void SetUp() override {
        // 1400 x 1000 pixels at 96 dpi.
        platform_.screenTwips = {1400 * 15.0, 1000 * 15.0};
    }

    // A further call replaces the window, which ends the life of the one an earlier reference
    // points to.
    frmShowHets& Open(float frequency) {
        s_.CurrentFrequency = frequency;
        window_ = std::make_unique<frmShowHets>(s_, platform_);
        window_->show();
        return *window_;
    }

    QLabel* Label(const char* name) {
        auto* label = window_->findChild<QLabel*>(QString::fromLatin1(name));
        EXPECT_NE(label, nullptr) << name;
        return label;
    }

    Session s_;
    ScriptedPlatform platform_;
    // Declared last, so that it is destroyed before the session and the platform it was built
    // with.
    std::unique_ptr<frmShowHets> window_;
};

TEST_F(HetsWindowTest, LayoutAndColoursFromTheScreenSize) {
    frmShowHets& w = Open(1000);
    EXPECT_EQ(w.windowTitle(), "Corvex - Show heterodynes");
    // 490 is 0.35 of the screen's 1400 pixels and 270 is 0.27 of its 1000.
    EXPECT_EQ(w.size(), QSize(490, 270));
    EXPECT_EQ(w.palette().color(QPalette::Window), QColor(0xF8, 0xFF, 0xFF));

    const struct {
        const char* name;
        QRect geometry;
        QColor background;
    } labels[] = {
        {"lblCurrentFrequency", {0, 10, 490, 25}, QColor(0xC0, 0xFF, 0xC0)},
        {"Label1", {0, 60, 490, 25}, QColor(0xFF, 0xFF, 0xC0)},
        {"Label2", {0, 90, 490, 25}, QColor(0xC0, 0xFF, 0xFF)},
    };
    for (const auto& l : labels) {
        QLabel* label = Label(l.name);
        EXPECT_EQ(label->geometry(), l.geometry) << l.name;
        EXPECT_EQ(label->palette().color(QPalette::Window), l.background) << l.name;
        // The palette colour alone is not enough: a child label paints its background only with
        // this set.
        EXPECT_TRUE(label->autoFillBackground()) << l.name;
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0x11, 0x11, 0x22)) << l.name;
        EXPECT_EQ(label->alignment(), Qt::AlignCenter) << l.name;
        // The height of 1000 pixels is 15000 twips, which gives 12 points.
        EXPECT_NEAR(label->font().pointSizeF(), 0.0008 * 15000, 0.01) << l.name;
        // The text fits across the window.
        EXPECT_LT(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << l.name;
    }
    QPushButton* close = Button(w, "cmdExit");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), "Close");
    EXPECT_EQ(close->geometry(), QRect(168, 150, 140, 35));
    EXPECT_EQ(w.focusWidget(), close);
}

TEST_F(HetsWindowTest, ShowsTheBeatNotesOfTheCurrentFrequency) {
    // 1000 lies between 999 = 111 x 9 and 1008 = 112 x 9, hence beats of 1 and 8 kHz. 540 is 60 x
    // 9, so the next multiples, 531 and 549, are 9 kHz off and beyond the limit of 8; the upper
    // label says so and the lower one stays empty.
    const struct {
        float frequency;
        const char* current;
        const char* below;
        const char* above;
    } cases[] = {
        {1000, "Current frequency: 1000 kHz", "1 kHz beat note from station on 999 kHz",
         "8 kHz beat note from station on 1008 kHz"},
        {540, "Current frequency: 540 kHz", "", "No heterodynes of 8 kHz or lower"},
        {1700, "Current frequency: 1700 kHz", "", ""},
    };
    for (const auto& c : cases) {
        Open(c.frequency);
        EXPECT_EQ(Label("lblCurrentFrequency")->text(), c.current);
        EXPECT_EQ(Label("Label1")->text(), c.below) << c.frequency;
        EXPECT_EQ(Label("Label2")->text(), c.above) << c.frequency;
    }
}

TEST_F(HetsWindowTest, CloseAndEscapeLeaveTheWindow) {
    for (const bool escape : {true, false}) {
        frmShowHets& w = Open(1000);
        if (escape) {
            QTest::keyClick(&w, Qt::Key_Escape);
        } else {
            Click(w, "cmdExit");
        }
        EXPECT_FALSE(w.isVisible()) << escape;
    }
}

}  // namespace
}  // namespace corvex
