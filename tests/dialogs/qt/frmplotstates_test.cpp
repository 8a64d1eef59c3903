/*
 * Opens the map window in which a click picks the home position, and checks what it draws, what it
 * leaves in the session and how it closes. The tests name places in the map's own units, turn them
 * into widget pixels, and then click there or read the colour back from the map's image. In these
 * units x grows eastward and y southward: (0, 0) is 57.5 N 133 W and (6000, 4500) is 35 N 95.5 W.
 * Window and test share one session, so a pick is read from HomeLat and HomeLon.
 */
#include "dialogs/qt/frmPlotStates.h"

#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>

#include "dialogs/qt/DialogTestSupport.h"
#include "foundation/Session.h"
#include "mapdisplay/qt/QtMapWidget.h"
#include "platform/ScriptedPlatform.h"

namespace corvex {
namespace {

using namespace corvex::testing;

class PickWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        s_.HomeLat = 33.24278f;
        s_.HomeLon = 96.54139f;
    }

    // The pixel of the map at user units (x, y).
    static QPoint At(frmPlotStates& w, double x, double y) { return w.Map().UnitsToPixels(x, y, 0, 0).topLeft(); }

    static QColor PixelAt(frmPlotStates& w, double x, double y) { return w.Map().Image().pixelColor(At(w, x, y)); }

    // A vertical line of `colour` drawn at x, within a pixel either side.
    static bool MeridianAt(frmPlotStates& w, double x, double y, QColor colour) {
        const QPoint p = At(w, x, y);
        // Rounding can put the line a pixel away: 90 W lies at x = (133 - 90) / 0.00625 = 6880,
        // while the tests look at 6900.
        for (int dx = -1; dx <= 1; ++dx) {
            if (w.Map().Image().pixelColor(p + QPoint(dx, 0)) == colour) return true;
        }
        return false;
    }

    // One pixel of the map in degrees, for clicks that land on whole pixels.
    static double PixelInDegrees(frmPlotStates& w) { return 0.00625 / w.Map().PixelsPerUnit(); }

    DialogFolder folder_;
    Session s_;
    ScriptedPlatform platform_;
};

TEST_F(PickWindowTest, MapIsDrawnOnceAtOpeningWithReturnAndTheStripVisible) {
    frmPlotStates w(s_, platform_);
    w.show();
    EXPECT_EQ(w.windowTitle(), "Corvex - States");
    QPushButton* back = Button(w, "cmdExit");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->text(), "Return");
    EXPECT_TRUE(back->isVisible());
    EXPECT_EQ(back->geometry().topLeft(), At(w, 300, 7100));
    EXPECT_TRUE(w.rect().contains(back->geometry()));
    EXPECT_GE(w.Map().height(), w.Map().UnitsToPixels(0, 0, 12000, 8000).height());
    // A major meridian (270 E) in grey, between two parallels.
    EXPECT_TRUE(MeridianAt(w, 6900, 450, QColor(0x88, 0x88, 0x88)));
    EXPECT_TRUE(platform_.messages.empty());
}

TEST_F(PickWindowTest, PointerMovesFillTheReadoutStrip) {
    frmPlotStates w(s_, platform_);
    w.show();
    // The strip turns grey with the first pointer move, so the same pixel is read before and after
    // it.
    EXPECT_NE(PixelAt(w, 11000, 7650), QColor(0xEF, 0xEF, 0xEF));
    QTest::mouseMove(&w.Map(), At(w, 6000, 4500));
    EXPECT_EQ(PixelAt(w, 11000, 7650), QColor(0xEF, 0xEF, 0xEF));
    EXPECT_TRUE(w.isVisible());
}

TEST_F(PickWindowTest, LeftOrRightClickPicksTheHomeAndAccepts) {
    // A pick closes the window, so each button gets a new one.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        frmPlotStates w(s_, platform_);
        w.show();
        QTest::mouseClick(&w.Map(), button, {}, At(w, 6000, 4500));
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_FALSE(w.isVisible());
        EXPECT_NEAR(s_.HomeLat, 35, PixelInDegrees(w));
        EXPECT_NEAR(s_.HomeLon, 95.5, PixelInDegrees(w));
    }
}

TEST_F(PickWindowTest, MiddleButtonDoesNothingAndReturnRejects) {
    frmPlotStates w(s_, platform_);
    w.show();
    QTest::mouseClick(&w.Map(), Qt::MiddleButton, {}, At(w, 6000, 4500));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(s_.HomeLat, 33.24278f);
    Click(w, "cmdExit");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_EQ(s_.HomeLat, 33.24278f);
    EXPECT_EQ(s_.HomeLon, 96.54139f);
}

TEST_F(PickWindowTest, WithoutTheOutlinesTheGridAndThePickStillWork) {
    // The file has to go before the window is built, which then reports the loss.
    std::filesystem::remove(folder_.Path() / "REGION2.dat");
    frmPlotStates w(s_, platform_);
    w.show();
    EXPECT_EQ(platform_.messages,
              std::vector<std::string>{"We could not read Region2.dat; the map is drawn without it"});
    EXPECT_TRUE(MeridianAt(w, 6900, 450, QColor(0x88, 0x88, 0x88)));
    // The top left pixel but one (a null position would mean the middle).
    QTest::mouseClick(&w.Map(), Qt::LeftButton, {}, QPoint(0, 1));
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // The click is one pixel below the corner; a pixel of latitude is 0.005 / 0.00625 = 0.8 of the
    // tolerance.
    EXPECT_NEAR(s_.HomeLat, 57.5, PixelInDegrees(w));
    EXPECT_NEAR(s_.HomeLon, 133, PixelInDegrees(w));
    EXPECT_EQ(platform_.messages.size(), 1u);
}

}  // namespace
}  // namespace corvex
