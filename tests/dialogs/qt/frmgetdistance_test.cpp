/*
 * Operates the distance dialog through its real controls and checks what the user would see. Typed
 * coordinates or a city picked from the list fill the two boxes, and the button, Enter in a box or
 * a change of unit computes bearing and distance from the session's home. The chosen unit is
 * written to the Session, while the results appear only in the dialog. Controls are looked up by
 * object name, so renaming one breaks these tests. The dialog is shown without blocking, so each
 * test drives it in sequence.
 */
#include "dialogs/qt/frmGetDistance.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <memory>

#include "datafiles/Lists.h"
#include "foundation/Session.h"
#include "platform/ScriptedPlatform.h"
#include "shell/qt/WindowTestSupport.h"

namespace corvex {
namespace {

using namespace corvex::testing;

class DistanceDialogTest : public ::testing::Test {
protected:
    // The lists must load before the dialog is built, and the assertion ends the test if they do
    // not. The three blanks in the city name let the heading test show that they are kept.
    void SetUp() override {
        SetStartupConstants(s_);
        ASSERT_TRUE(LoadLists(s_, kListFixtures));
        s_.HomeCity = "Plano   TX";
        s_.HomeLat = 33.24278f;
        s_.HomeLon = 96.54139f;
        // A screen of 1200 x 945 pixels: 0.1 pixel a unit.
        platform_.screenTwips = {1200 * 15.0, 945 * 15.0};
    }

    // A second call replaces the dialog, so a reference from an earlier call must not be used
    // after it.
    frmGetDistance& Open() {
        dialog_ = std::make_unique<frmGetDistance>(s_, platform_);
        dialog_->show();
        return *dialog_;
    }

    // A missing control is reported by name, but null is still returned, and callers that use the
    // result at once would crash.
    template <typename Control>
    Control* Find(const char* name) {
        auto* control = dialog_->findChild<Control*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    QString Text(const char* name) { return Find<QLineEdit>(name)->text(); }

    // Clears the box and then sends key presses, so the dialog receives the same editing events as
    // from a user.
    void Type(const char* name, const char* text) {
        QLineEdit* box = Find<QLineEdit>(name);
        box->clear();
        QTest::keyClicks(box, QString::fromLatin1(text));
    }

    // On its indicator: a click beyond the caption misses an option button.
    void ChooseOption(const char* name) {
        auto* option = Find<QRadioButton>(name);
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
    }

    // True when both labels and both boxes are visible. A false result means at least one is
    // hidden, so the opening test checks the four one by one.
    bool ResultsShown() {
        return Find<QLabel>("lblTargetBearing")->isVisible() && Find<QLineEdit>("txtTargetBearing")->isVisible() &&
               Find<QLabel>("lblTargetDistance")->isVisible() && Find<QLineEdit>("txtTargetDistance")->isVisible();
    }

    Session s_;
    ScriptedPlatform platform_;
    std::unique_ptr<frmGetDistance> dialog_;
};

TEST_F(DistanceDialogTest, OpensWithTheLayoutKilometresTheCityListAndFocusInTheFirstBox) {
    s_.DistanceUnits = 1;  // not read: every opening starts in kilometres
    frmGetDistance& d = Open();
    EXPECT_EQ(d.windowTitle(), "Corvex - Get distance");

    // Positions are pixels relative to the control's parent, which for the two option buttons is
    // Frame6 and not the window.
    const struct {
        const char* name;
        QRect geometry;
    } places[] = {
        {"lblTargetLatitude", {100, 78, 160, 33}},
        {"txtLatitude", {270, 78, 170, 33}},
        {"lblTargetLongitude", {430, 78, 180, 33}},
        {"txtLongitude", {620, 78, 170, 33}},
        {"Frame6", {828, 78, 326, 74}},
        {"Option11", {36, 36, 158, 24}},
        {"Option12", {192, 36, 122, 24}},
        {"txtTargetDistance", {620, 120, 170, 33}},
        {"Label1", {150, 192, 190, 33}},
        {"txtCitySearch", {350, 189, 500, 33}},
        {"lstTarget", {150, 226, 700, 294}},
        {"cmdGetDistance", {150, 550, 180, 30}},
        {"cmdExit", {150, 600, 180, 30}},
    };
    for (const auto& p : places) {
        auto* control = Find<QWidget>(p.name);
        EXPECT_EQ(control->geometry(), p.geometry) << p.name;
        // The font size is 0.0008 of the screen height in twips: 945 * 15 * 0.0008 is 11.34
        // points.
        EXPECT_NEAR(control->font().pointSizeF(), 0.0008 * 945 * 15, 0.01) << p.name;
        // Inside the window, so that it can be seen.
        EXPECT_TRUE(control->parentWidget()->rect().contains(control->geometry())) << p.name;
    }
    auto* heading = Find<QLabel>("lblInstructions");
    EXPECT_EQ(heading->text(), "Get distance from Plano   TX to:");
    // The heading contains the city name, so its measured width is checked against the window
    // instead of a fixed size.
    EXPECT_LT(heading->x() + heading->fontMetrics().horizontalAdvance(heading->text()), d.width());

    EXPECT_EQ(Find<QLabel>("lblTargetLatitude")->text(), "Target latitude: ");
    EXPECT_EQ(Find<QLabel>("lblTargetLongitude")->text(), "Target longitude: ");
    EXPECT_EQ(Find<QLabel>("Label1")->text(), "Select a city:");
    EXPECT_EQ(Find<QGroupBox>("Frame6")->title(), "Distance units");
    EXPECT_EQ(Button(d, "cmdGetDistance")->text(), "Get distance");
    EXPECT_EQ(Button(d, "cmdExit")->text(), "Close");
    EXPECT_TRUE(Find<QRadioButton>("Option11")->isChecked());
    EXPECT_FALSE(Find<QRadioButton>("Option12")->isChecked());
    EXPECT_EQ(Text("txtLatitude"), "");
    EXPECT_EQ(Text("txtLongitude"), "");
    EXPECT_FALSE(Find<QLabel>("lblTargetBearing")->isVisible());
    EXPECT_FALSE(Find<QLineEdit>("txtTargetBearing")->isVisible());
    EXPECT_FALSE(Find<QLabel>("lblTargetDistance")->isVisible());
    EXPECT_FALSE(Find<QLineEdit>("txtTargetDistance")->isVisible());

    auto* list = Find<QListWidget>("lstTarget");
    ASSERT_EQ(list->count(), s_.CityCount);
    for (int row = 0; row < list->count(); ++row) {
        // Row r shows CityLines[r + 1], because element 0 of that list is not a city.
        EXPECT_EQ(list->item(row)->text().toStdString(), s_.CityLines[static_cast<size_t>(row) + 1]);
    }
    // Fixed pitch, so that the columns line up.
    const QFontMetricsF metrics(list->font());
    // Four narrow characters and four mostly wide ones have equal widths only in a fixed pitch
    // font.
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("iiii")), metrics.horizontalAdvance(QStringLiteral("WW. ")));
    EXPECT_EQ(d.focusWidget(), Find<QLineEdit>("txtLatitude"));
}

TEST_F(DistanceDialogTest, GetDistanceToHomeThenMilesRecomputesAtOnce) {
    frmGetDistance& d = Open();
    Click(d, "cmdGetDistance");  // both boxes empty: nothing
    EXPECT_FALSE(ResultsShown());

    // The target is the home itself, which gives a distance of 0 and a bearing of 90 degrees. The
    // blank after the unit is part of the text.
    Type("txtLatitude", "33.24278");
    Type("txtLongitude", "96.54139");
    Click(d, "cmdGetDistance");
    EXPECT_TRUE(ResultsShown());
    EXPECT_EQ(Text("txtTargetBearing"), "90 deg");
    EXPECT_EQ(Text("txtTargetDistance"), "0 km ");
    EXPECT_EQ(s_.DistanceUnits, 0);

    Type("txtLatitude", "40.7");
    Type("txtLongitude", "-74");
    // The boxes hold a new target and the button is not pressed again, so the new figures can come
    // only from the change of unit. 2164.2 km and 1344.8 mi are the same distance.
    ChooseOption("Option12");
    EXPECT_EQ(s_.DistanceUnits, 1);
    EXPECT_EQ(Text("txtTargetBearing"), "60.9 deg");
    EXPECT_EQ(Text("txtTargetDistance"), "1344.8 mi ");

    ChooseOption("Option11");
    EXPECT_EQ(s_.DistanceUnits, 0);
    EXPECT_EQ(Text("txtTargetDistance"), "2164.2 km ");
}

TEST_F(DistanceDialogTest, EnterInABoxComputes) {
    Open();
    Type("txtLatitude", "41.84");
    Type("txtLongitude", "83.89");
    // Return is sent to the box and not to the button, so this covers the keyboard route to the
    // computation.
    QTest::keyClick(Find<QLineEdit>("txtLongitude"), Qt::Key_Return);
    EXPECT_TRUE(ResultsShown());
    EXPECT_EQ(Text("txtTargetBearing"), "45.6 deg");
}

TEST_F(DistanceDialogTest, MilesWithAnEmptyBoxOnlyChangesTheUnit) {
    Open();
    Type("txtLatitude", "40.7");
    ChooseOption("Option12");
    // The unit is stored even though the missing longitude prevents a computation, so the results
    // stay hidden.
    EXPECT_EQ(s_.DistanceUnits, 1);
    EXPECT_FALSE(ResultsShown());
}

TEST_F(DistanceDialogTest, PickingACityFillsTheBoxesAndEmptiesTheResults) {
    frmGetDistance& d = Open();
    Type("txtLatitude", "40.7");
    // Typed without a sign, 74 gives the same 2164.2 km as -74 does elsewhere, since both are read
    // as west.
    Type("txtLongitude", "74");
    Click(d, "cmdGetDistance");
    // Stops here if there is no result, because the emptied boxes checked after the pick would
    // then prove nothing.
    ASSERT_EQ(Text("txtTargetDistance"), "2164.2 km ");

    auto* list = Find<QListWidget>("lstTarget");
    // Item views take mouse events on their viewport, so the click goes there, at the centre of
    // the first row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(Text("txtLatitude"), "33.01984");
    EXPECT_EQ(Text("txtLongitude"), "96.69889");  // given as -96.69889
    EXPECT_EQ(Text("txtTargetBearing"), "");
    EXPECT_EQ(Text("txtTargetDistance"), "");

    // An arrow key moves in the list; Enter picks the row it moved to.
    list->setFocus();
    // Moving the current row leaves the boxes alone, so a user can travel through the list without
    // picking.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(Text("txtLatitude"), "33.01984");
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(Text("txtLatitude"), "32.78306");
    EXPECT_EQ(Text("txtLongitude"), "96.80667");
    EXPECT_EQ(Text("txtTargetDistance"), "");  // Enter in the list is not "Get distance"

    Click(d, "cmdGetDistance");
    EXPECT_NE(Text("txtTargetDistance"), "");
}

TEST_F(DistanceDialogTest, TheSearchBoxFindsACityWithoutPickingAndEnterPicksIt) {
    Open();
    auto* search = Find<QLineEdit>("txtCitySearch");
    EXPECT_EQ(search->accessibleName(), "Find a city");
    auto* list = Find<QListWidget>("lstTarget");
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("TOR"));
    // Row 3 is the only match for the typed letters. The others are hidden and not removed, so row
    // numbers still match the city list.
    for (int row = 0; row < list->count(); ++row) EXPECT_EQ(list->isRowHidden(row), row != 3) << row;
    EXPECT_EQ(list->currentRow(), 3);
    // The search has made row 3 current, yet the boxes stay empty until Enter picks it.
    EXPECT_EQ(Text("txtLatitude"), "");
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(Text("txtLatitude"), "43.70011");
    EXPECT_EQ(Text("txtLongitude"), "79.4163");
    EXPECT_FALSE(ResultsShown());
}

TEST_F(DistanceDialogTest, TheUnitsRecomputeHoweverTheirButtonIsChecked) {
    const struct {
        const char* what;
        std::function<void(QRadioButton*)> check;
    } ways[] = {
        {"mouse", [](QRadioButton* option) { QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, 12)); }},
        {"Space", [](QRadioButton* option) { QTest::keyClick(option, Qt::Key_Space); }},
        {"accessibility toggle",
         [](QRadioButton* option) {
             // The accessibility action checks the button without a mouse or key event, so a
             // recomputation tied to clicks would fail here.
             QAccessibleInterface* button = QAccessible::queryAccessibleInterface(option);
             ASSERT_NE(button, nullptr);
             EXPECT_EQ(button->text(QAccessible::Name), option->text());
             ASSERT_NE(button->actionInterface(), nullptr);
             button->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
         }},
    };
    for (const auto& way : ways) {
        // Each way gets a new dialog, so no result from the previous one can satisfy the checks.
        frmGetDistance& d = Open();
        Type("txtLatitude", "40.7");
        Type("txtLongitude", "-74");
        Click(d, "cmdGetDistance");
        way.check(Find<QRadioButton>("Option12"));
        EXPECT_TRUE(Find<QRadioButton>("Option12")->isChecked()) << way.what;
        EXPECT_EQ(s_.DistanceUnits, 1) << way.what;
        EXPECT_EQ(Text("txtTargetDistance"), "1344.8 mi ") << way.what;
        // Switching back covers the other button too, and leaves the session in kilometres for the
        // next way.
        way.check(Find<QRadioButton>("Option11"));
        EXPECT_EQ(s_.DistanceUnits, 0) << way.what;
        EXPECT_EQ(Text("txtTargetDistance"), "2164.2 km ") << way.what;
    }
}

TEST_F(DistanceDialogTest, EscapeAndCloseLeaveTheDialog) {
    for (const bool escape : {true, false}) {
        // A dialog that was closed is not reused, so each way of leaving starts from a visible
        // one.
        frmGetDistance& d = Open();
        ASSERT_TRUE(d.isVisible());
        if (escape) {
            QTest::keyClick(Find<QLineEdit>("txtLatitude"), Qt::Key_Escape);
        } else {
            Click(d, "cmdExit");
        }
        EXPECT_FALSE(d.isVisible()) << escape;
    }
}

}  // namespace
}  // namespace corvex
