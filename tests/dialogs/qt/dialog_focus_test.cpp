// After each dialog of the main window closes, however it closes, the main
// window is active again with the keyboard on the button that opened it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "datafiles/SessionFile.h"
#include "dialogs/qt/DialogTestSupport.h"
#include "dialogs/qt/frmPlotStates.h"
#include "foundation/Session.h"
#include "mapdisplay/qt/QtMapWidget.h"
#include "platform/ScriptedPlatform.h"
#include "shell/qt/frmPlot.h"

namespace corvex {
namespace {

using namespace corvex::testing;

const std::string kDallas = "US TX      Dallas TX                  32.78306  96.80667";

// Finds a text box by its object name and gives null when the window has none by that name.
QLineEdit* Box(QWidget& w, const char* name) { return w.findChild<QLineEdit*>(QString::fromLatin1(name)); }

class DialogFocusTest : public ::testing::Test {
protected:
    // The session file is read before the city list is replaced, so the single Dallas line is what
    // the window finds. The platform needs its screen size before the main window is built with
    // it.
    void SetUp() override {
        SetStartupConstants(s_);
        ReadSessionFile(s_);
        s_.CityLines = {"", kDallas};
        s_.CityCount = 1;
        platform_.screenTwips = {1366 * 15.0, 768 * 15.0};
        main_ = std::make_unique<frmPlot>(s_, platform_);
        ShowWithFirstMap(*main_);
    }

    // Members are destroyed in reverse order, so the main window goes before the platform and
    // session it was given, and the working folder goes last.
    DialogFolder folder_;
    Session s_;
    ScriptedPlatform platform_;
    std::unique_ptr<frmPlot> main_;
};

TEST_F(DialogFocusTest, TheMainWindowHasTheKeyboardAgainOnTheButtonThatOpenedTheDialog) {
    // Each close function runs while the dialog is open and has to end with it closed, because the
    // opening click does not return until then.
    const struct {
        const char* what;
        const char* button;
        std::function<void(QDialog&)> close;
        Qt::Key altKey = Qt::Key_unknown;  // opened by Alt and this key, else by a click
    } cases[] = {
        {"home accepted", "cmdHome", [](QDialog& d) { Click(d, "cmdExit"); }},
        {"home by Escape", "cmdHome", [](QDialog& d) { QTest::keyClick(Box(d, "txtLatitude"), Qt::Key_Escape); }},
        {"home by a city", "cmdHome",
         [](QDialog& d) {
             QLineEdit* search = Box(d, "txtCitySearch");
             QTest::keyClicks(search, QStringLiteral("dal"));
             QTest::keyClick(search, Qt::Key_Return);
         }},
        {"map pick closing the home dialog too", "cmdHome",
         [](QDialog& d) {
             // The inner action is queued before the click on cmdGetMap, since that click blocks
             // while the map dialog is open.
             WhenDialogOpens([](QDialog& dialog) {
                 auto& map = static_cast<frmPlotStates&>(dialog);
                 QTest::mouseClick(&map.Map(), Qt::LeftButton, {}, map.Map().UnitsToPixels(6000, 4500, 0, 0).topLeft());
             });
             Click(d, "cmdGetMap");
         }},
        {"map returned from, then home closed", "cmdHome",
         [](QDialog& d) {
             WhenDialogOpens([](QDialog& map) { Click(map, "cmdExit"); });
             Click(d, "cmdGetMap");
             // Closing the map without a pick returns to the home dialog, which must have its own
             // focus back before it is closed in turn.
             EXPECT_EQ(QApplication::activeWindow(), &d);
             EXPECT_EQ(QApplication::focusWidget(), Button(d, "cmdGetMap"));
             Click(d, "cmdQuickExit");
         }},
        {"frequency after a message", "cmdFreq",
         [](QDialog& d) {
             QLineEdit* box = Box(d, "txtGetFrequency");
             // 1710 is above the band, so accepting it raises a message before the dialog closes.
             box->setText(QStringLiteral("1710"));
             QTest::keyClick(box, Qt::Key_Return);
         }},
        {"distance closed", "cmdDistance", [](QDialog& d) { Click(d, "cmdExit"); }},
        {"distance by the frame", "cmdDistance", [](QDialog& d) { d.close(); }},
        {"heterodynes closed", "cmdHets", [](QDialog& d) { Click(d, "cmdExit"); }},
        {"home opened by its key", "cmdHome", [](QDialog& d) { Click(d, "cmdExit"); }, Qt::Key_M},
    };
    for (const auto& c : cases) {
        // Another button has the keyboard first, as after a zoom.
        QPushButton* zoom = Button(*main_, "cmdIn");
        // Moves the keyboard away from the button under test, so a focus left over from the
        // previous case cannot satisfy the final check.
        zoom->setFocus();
        WhenDialogOpens(c.close);
        if (c.altKey == Qt::Key_unknown) {
            Click(*main_, c.button);
        } else {
            QTest::keyClick(main_.get(), c.altKey, Qt::AltModifier);
        }
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.what;
        // The desktop makes a window active after it is asked to.
        EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == main_.get(); }, 1000)) << c.what;
        // A click moves the focus to the button clicked, and that is where it must return. The Alt
        // key opens the dialog without moving the focus, so in that case it returns to the zoom
        // button.
        EXPECT_EQ(QApplication::focusWidget(), c.altKey == Qt::Key_unknown ? Button(*main_, c.button) : zoom) << c.what;
    }
}

}  // namespace
}  // namespace corvex
