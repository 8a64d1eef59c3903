/*
 * Opens the options and aspect windows as real Qt widgets, works them with clicks and keys, and
 * checks what reaches the session, the drawing and the user's messages. The windows work on the
 * fixture's session, so a test sets its fields before opening a window and reads them back after
 * an action. Drawing lands in a recorded log that is parsed and emptied between steps, so what is
 * found there belongs to the latest action. A scripted platform supplies the screen size, the
 * colour picker's answers and the list of messages. Tests of the main map open the plot window
 * first and reach the others through its buttons.
 */
#include "options/qt/frmOptions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <algorithm>

#include "datafiles/SessionFile.h"
#include "datafiles/SettingsFile.h"
#include "foundation/NumberForms.h"
#include "foundation/Session.h"
#include "mapdisplay/RecordingSurface.h"
#include "options/qt/frmAspect.h"
#include "platform/ScriptedPlatform.h"
#include "platform/qt/QtText.h"
#include "shell/qt/WindowTestSupport.h"
#include "shell/qt/frmPlot.h"
#include "support/Operations.h"

namespace corvex {
namespace {

using namespace corvex::testing;

// The colour that picks the compass lines out of the other recorded lines, so a replot can be
// checked for the compass without knowing its coordinates.
constexpr double kCompassSpoke = 16746632;

// The members' order matters: they are destroyed from the last to the first, so the plot window
// and the owner widget go before the surface, platform and session that the windows refer to.
class OptionsWindowTest : public ::testing::Test {
protected:
    // Startup constants come first and the session file is read over them, the same order the
    // restart test uses. The aspect ratio is set last, so the reading cannot replace it.
    void SetUp() override {
        SetStartupConstants(s_);
        ReadSessionFile(s_);  // none there: the factory settings
        s_.AspectRatio = 0.75f;
        // A screen of 1366 x 768 pixels at 15 twips a pixel.
        platform_.screenTwips = {1366 * 15.0, 768 * 15.0};
    }

    // The options window on its own, over a recording surface.
    frmOptions& OpenOptions() {
        // The window gets owner_ as its Qt parent, which deletes it at the end of the test. That
        // is why a raw new is enough and a test may simply drop the reference.
        auto* window = new frmOptions(s_, platform_, recorded_, &owner_);
        window->show();
        return *window;
    }

    frmPlot& OpenPlot() {
        // A second call would replace the first plot window, so a test must not keep the old
        // reference across it. The surface is passed by address and must outlive the window.
        plot_ = std::make_unique<frmPlot>(s_, platform_, &recorded_);
        ShowWithFirstMap(*plot_);
        return *plot_;
    }

    // The operations recorded since the last call.
    std::vector<Operation> Drawn() {
        // Parsing has to come before the clearing. Tests also call this just to throw away earlier
        // drawing, since without that a check after a click could be met by operations from before
        // it.
        auto ops = ParseOperations(recorded_.operations);
        recorded_.operations.clear();
        return ops;
    }

    // Lists the visible windows of one type that belong directly to the owner. A closed window can
    // still exist as a hidden child, so visibility, not existence, decides whether it counts as
    // open.
    template <typename Window>
    static std::vector<Window*> Shown(QWidget& owner) {
        std::vector<Window*> shown;
        for (Window* w : owner.findChildren<Window*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (w->isVisible()) shown.push_back(w);
        }
        return shown;
    }

    // Reads the colour from the label's own palette rather than from pixels, so the result does
    // not depend on fonts or the display. The label must exist in the window.
    static QColor TextColour(QWidget& window, const char* label) {
        return window.findChild<QLabel*>(label)->palette().color(QPalette::WindowText);
    }

    // True only for a whole printed text, not for a part of one. The call inside needs its
    // namespace, because this member hides the free function of the same name.
    static bool Printed(const std::vector<Operation>& ops, const std::string& text) {
        auto texts = testing::Printed(ops);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    WorkingFolder folder_;
    Session s_;
    ScriptedPlatform platform_;
    RecordingSurface recorded_;
    QWidget owner_;
    std::unique_ptr<frmPlot> plot_;
};

// Sizes are fractions of the scripted screen in twips, turned into pixels. The expected numbers
// hold for 1366 x 768 and must be worked out again if the fixture's screen changes.
TEST_F(OptionsWindowTest, ControlsAreLaidOutFromTheScreenSize) {
    frmOptions& w = OpenOptions();
    // At 96 dots an inch a pixel is 1440 / 96 = 15 twips, the factor behind the numbers below. At
    // another resolution they would mean nothing, so the test stops here.
    ASSERT_EQ(w.logicalDpiX(), 96);
    EXPECT_EQ(w.windowTitle(), "Corvex - Options");
    // 0.45 x 1366 is 614.7 and rounds up to 615, while 0.8 x 768 is 614.4 and rounds down to 614.
    EXPECT_EQ(w.size(), QSize(615, 614));  // 0.45 SW x 0.8 SH
    const struct {
        const char* name;
        const char* caption;
        QRect geometry;
    } cases[] = {
        {"lblColors", "Plot colors", {0, 15, 615, 20}},
        {"cmdDay", "Day", {68, 46, 171, 31}},
        {"lblDay", "Daytime color", {273, 54, 273, 19}},
        {"cmdNight", "Night", {68, 84, 171, 31}},
        {"lblNight", "Nighttime color", {273, 92, 273, 19}},
        {"cmdUnlimited", "Unlimited", {68, 123, 171, 31}},
        {"lblUnlimited", "Unlimited color", {273, 131, 273, 19}},
        {"cmdCritical", "Critical", {68, 161, 171, 31}},
        {"lblCritical", "Critical-hours color", {273, 169, 273, 19}},
        {"cmd1st", "Adjacents", {68, 200, 171, 30}},
        {"lbl1st", "First adjacent color", {273, 207, 273, 20}},
        {"cmdDefaults", "Defaults", {68, 238, 171, 31}},
        {"cmdAspect", "Aspect", {68, 307, 171, 31}},
        {"cmdExit", "Close", {205, 522, 171, 31}},
    };
    // The name's first letter chooses the cast: c for a push button, anything else for a label.
    // The cast is unchecked, so a new row must keep to these prefixes. The font comes from the
    // screen height too: 0.0008 x 11520 twips gives 9.216 points.
    for (const auto& c : cases) {
        QWidget* control = w.findChild<QWidget*>(c.name);
        ASSERT_NE(control, nullptr) << c.name;
        const QString text =
            c.name[0] == 'c' ? static_cast<QPushButton*>(control)->text() : static_cast<QLabel*>(control)->text();
        EXPECT_EQ(text, c.caption) << c.name;
        EXPECT_EQ(control->geometry(), c.geometry) << c.name;
        EXPECT_NEAR(control->font().pointSizeF(), 0.0008 * 768 * 15, 0.01) << c.name;
    }
    // The policy is a set of bits, so the tab bit is masked out first. A button that also takes
    // focus by click passes as well.
    for (const char* button : {"cmdDay", "cmdDefaults", "cmdAspect", "cmdExit"}) {
        EXPECT_EQ(Button(w, button)->focusPolicy() & Qt::TabFocus, Qt::TabFocus) << button;
    }

    // The language buttons sit 120 twips in and 0.03 SH apart inside the
    // frame, whose caption alone says what they choose.
    auto* frame = w.findChild<QGroupBox*>("frmLanguage");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->title(), "Google Maps language");
    for (const QLabel* label : w.findChildren<QLabel*>()) {
        EXPECT_FALSE(label->text().contains(QStringLiteral("language"))) << label->objectName().toStdString();
    }
    EXPECT_EQ(frame->geometry().topLeft(), QPoint(55, 422));
    EXPECT_EQ(frame->width(), 177);
    // -1 marks the first button, which has none above it to measure from. After that the distance
    // is 0.03 x 768 = 23.04, so 23 pixels, equal to a button's height: the buttons touch without
    // overlapping. Their left edge is 120 / 15 = 8 pixels.
    int previousTop = -1;
    for (const char* name : {"optFrench", "optEnglish", "optSpanish"}) {
        auto* option = frame->findChild<QRadioButton*>(name);
        ASSERT_NE(option, nullptr) << name;
        EXPECT_EQ(option->geometry().left(), 8) << name;
        EXPECT_EQ(option->geometry().size(), QSize(150, 23)) << name;
        EXPECT_TRUE(frame->rect().contains(option->geometry())) << name;
        if (previousTop >= 0) {
            EXPECT_EQ(option->geometry().top() - previousTop, 23) << name;
        }
        previousTop = option->geometry().top();
    }
    // Nothing of the frame reaches the Close button.
    EXPECT_LT(frame->geometry().bottom(), Button(w, "cmdExit")->geometry().top());
}

// Opening the window is enough to change the session: an empty or unknown code is replaced by "en"
// at once, before anything is clicked.
TEST_F(OptionsWindowTest, OpeningSelectsTheLanguageAndAnUnknownOneBecomesEnglish) {
    const struct {
        const char* held;
        const char* selected;
        const char* after;
    } cases[] = {
        {"", "optEnglish", "en"}, {"es", "optSpanish", "es"}, {"fr", "optFrench", "fr"}, {"xx", "optEnglish", "en"}};
    for (const auto& c : cases) {
        s_.MapsLanguage = c.held;
        frmOptions& w = OpenOptions();
        EXPECT_EQ(s_.MapsLanguage, c.after) << c.held;
        // All three buttons are looked at, so a second one left checked fails as surely as the
        // right one left unchecked.
        for (const char* name : {"optEnglish", "optFrench", "optSpanish"}) {
            EXPECT_EQ(w.findChild<QRadioButton*>(name)->isChecked(), std::string(name) == c.selected) << c.held;
        }
        w.close();
    }

    // The last row above left "en" in the session, so English is selected here. Clicking French,
    // Spanish and then English makes each click a real change; starting with English would prove
    // nothing.
    frmOptions& w = OpenOptions();
    const struct {
        const char* name;
        const char* code;
    } clicks[] = {{"optFrench", "fr"}, {"optSpanish", "es"}, {"optEnglish", "en"}};
    for (const auto& c : clicks) {
        auto* option = w.findChild<QRadioButton*>(c.name);
        // On its round mark: the button takes clicks on its mark and caption only.
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
        EXPECT_EQ(s_.MapsLanguage, c.code) << c.name;
    }
}

TEST_F(OptionsWindowTest, ColourButtonsGoThroughThePickerAndCancellingKeepsTheColour) {
    // Zero counts as no colour for the adjacents and is replaced when the window opens. Colours
    // are packed with red in the lowest byte, so 16711680 = 255 x 65536 is pure blue.
    s_.AdjacentColor = 0;
    frmOptions& w = OpenOptions();
    EXPECT_EQ(s_.AdjacentColor, 16711680);  // replaced at opening
    EXPECT_EQ(TextColour(w, "lbl1st"), QColor(0, 0, 255));
    EXPECT_EQ(TextColour(w, "lblCritical"), QColor(0, 255, 255));
    // Light colours are shown on a dark background, so they stay readable.
    EXPECT_EQ(w.findChild<QLabel*>("lblCritical")->palette().color(QPalette::Window), QColor(64, 64, 64));
    EXPECT_EQ(w.findChild<QLabel*>("lblUnlimited")->palette().color(QPalette::Window), QColor(255, 255, 255));

    // The picker now answers as if cancelled. The day colour has to stay 65280 = 255 x 256, pure
    // green, in the session and on its label.
    platform_.colourPickerAnswers = false;
    Click(w, "cmdDay");
    EXPECT_EQ(s_.DayColor, 65280);
    EXPECT_EQ(TextColour(w, "lblDay"), QColor(0, 255, 0));

    platform_.colourPickerAnswers = true;
    platform_.colourPickerColour = 128 * 65536 + 255;  // red 255, blue 128
    Click(w, "cmdNight");
    EXPECT_EQ(s_.NightColor, 8388863);
    EXPECT_EQ(TextColour(w, "lblNight"), QColor(255, 0, 128));

    // A cancelled picker counts as an opening too, hence two. Each was offered the colour held at
    // that moment: the green kept by the cancel, and the night colour's 0 from before it was
    // picked.
    ASSERT_EQ(platform_.colourPickerOpenings.size(), 2u);
    EXPECT_EQ(platform_.colourPickerOpenings[0], std::make_pair(std::string("Get Day pattern color"), 65280));
    EXPECT_EQ(platform_.colourPickerOpenings[1], std::make_pair(std::string("Get Night pattern color"), 0));

    // Set just before the defaults are restored, to show that the button resets the colours and
    // leaves the language alone.
    s_.MapsLanguage = "fr";
    Click(w, "cmdDefaults");
    // This table copies the session's colours, so it has to be built after the click. Each row
    // then compares both the label and the stored value with one expected colour; 33023 = 128 x
    // 256 + 255, for example, is red 255, green 128, blue 0.
    const struct {
        Colour field;
        const char* label;
        QColor shown;
    } defaults[] = {
        {s_.DayColor, "lblDay", QColor(0, 255, 0)},
        {s_.NightColor, "lblNight", QColor(15, 15, 15)},
        {s_.UnlimitedColor, "lblUnlimited", QColor(255, 0, 0)},
        {s_.CriticalColor, "lblCritical", QColor(0, 255, 255)},
        {s_.AdjacentColor, "lbl1st", QColor(255, 128, 0)},
    };
    for (const auto& d : defaults) {
        EXPECT_EQ(TextColour(w, d.label), d.shown) << d.label;
        EXPECT_EQ(ToQColor(d.field), d.shown) << d.label;
    }
    EXPECT_EQ(s_.NightColor, 986895);
    EXPECT_EQ(s_.AdjacentColor, 33023);
    EXPECT_EQ(s_.MapsLanguage, "fr");

    // Nothing is redrawn from here, and Close only closes.
    Click(w, "cmdExit");
    EXPECT_FALSE(w.isVisible());
    // The log has not been emptied in this test, so this covers the opening, both pickers, the
    // defaults and the close.
    EXPECT_TRUE(recorded_.operations.empty());
    EXPECT_TRUE(Shown<frmAspect>(owner_).empty());
}

TEST_F(OptionsWindowTest, TheMainWindowsOptionsOpensOneWindowWithoutBlockingAndReplotsWithoutAdjacents) {
    // Adjacents are switched on so that their absence from the replot below comes from the options
    // button and not from the setting.
    s_.PlotAdjacents = 1;
    s_.CompassOn = 1;
    s_.AdjacentColor = 0;
    frmPlot& plot = OpenPlot();
    // Drops the drawing made when the main window opened, which would otherwise satisfy the checks
    // on the replot.
    Drawn();
    Click(plot, "cmdOptions");
    auto shown = Shown<frmOptions>(plot);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown[0]->isModal());
    // Beside the command column, not over it.
    const QRect options = shown[0]->frameGeometry();
    int columnRight = 0;
    // Button positions are relative to the main window, so they are mapped to the screen before
    // being compared with the options window's frame. Hidden buttons take no room and are skipped.
    // The rightmost edge found is where the options window must begin, with a gap of less than 20
    // pixels.
    for (QPushButton* button : plot.findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (button->isHidden()) continue;
        const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
        EXPECT_FALSE(options.intersects(onScreen)) << button->objectName().toStdString();
        columnRight = std::max(columnRight, onScreen.right());
    }
    EXPECT_GT(options.left(), columnRight);
    EXPECT_LT(options.left(), columnRight + 20);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(s_.AdjacentColor, 16711680);  // the window opened before the replot

    auto ops = Drawn();
    ASSERT_FALSE(ops.empty());
    // A leading clear shows that the whole map was drawn afresh, not added to. The current
    // channel's station and the compass come back, the two adjacent channels' stations do not.
    EXPECT_EQ(ops.front().name, "clear");
    EXPECT_TRUE(Printed(ops, "KSIX"));
    EXPECT_FALSE(Printed(ops, "KLOW"));
    EXPECT_FALSE(Printed(ops, "KHIG"));
    EXPECT_FALSE(Select(ops, "line", kCompassSpoke).empty());

    // Pressed again: the same window, raised, and the map drawn again.
    Click(plot, "cmdOptions");
    // The lists hold pointers, so equality means the very same window object and not merely one
    // window again.
    EXPECT_EQ(Shown<frmOptions>(plot), shown);
    EXPECT_TRUE(Printed(Drawn(), "KSIX"));

    // Escape closes it; the next press opens a new one.
    QTest::keyClick(Button(*shown[0], "cmdDay"), Qt::Key_Escape);
    EXPECT_TRUE(Shown<frmOptions>(plot).empty());
    Click(plot, "cmdOptions");
    EXPECT_EQ(Shown<frmOptions>(plot).size(), 1u);
}

TEST_F(OptionsWindowTest, AspectStepsRedrawTheMainMapAndReturnClosesBothWindows) {
    s_.PlotAdjacents = 1;
    frmPlot& plot = OpenPlot();
    Click(plot, "cmdOptions");
    Click(*Shown<frmOptions>(plot).at(0), "cmdAspect");
    // Opening the aspect window closes the options window, so the two are not both open at this
    // point.
    EXPECT_TRUE(Shown<frmOptions>(plot).empty());
    auto aspects = Shown<frmAspect>(plot);
    ASSERT_EQ(aspects.size(), 1u);
    frmAspect& aspect = *aspects[0];

    EXPECT_EQ(aspect.windowTitle(), "Corvex - Aspect adjustment");
    // 0.2 SW x 0.23 SH, but wide enough for the title (bold, as many
    // window managers draw it) and the title bar's buttons.
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(aspect.windowTitle());
    // The lower bound is 0.2 x 1366 = 273 pixels or the title plus four title bar heights,
    // whichever is larger. It depends on the system's font and style, so no exact width can be
    // expected.
    EXPECT_GE(aspect.width(), std::max(273, titleWidth + 4 * aspect.style()->pixelMetric(QStyle::PM_TitleBarHeight)));
    EXPECT_EQ(aspect.height(), 176);
    EXPECT_EQ(aspect.pos(), QPoint(137, 538));     // 0.1 SW, 0.7 SH
    // Half of whatever the window has beyond 273 pixels. A window 293 wide, for instance, moves
    // its buttons 10 to the right, and the table below can keep the positions of the narrow
    // layout.
    const int shift = (aspect.width() - 273) / 2;  // the controls stay in the middle
    const struct {
        const char* name;
        const char* caption;
        QRect geometry;
    } buttons[] = {{"cmdNarrow", "<narrower", {27, 15, 103, 23}},
                   {"cmdWide", "wider>", {137, 15, 95, 23}},
                   {"cmdExit", "Return to Corvex", {27, 92, 205, 23}}};
    for (const auto& b : buttons) {
        QPushButton* button = Button(aspect, b.name);
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->text(), b.caption);
        EXPECT_EQ(button->geometry(), b.geometry.translated(shift, 0)) << b.name;
        EXPECT_NEAR(button->font().pointSizeF(), 0.0008 * 768 * 15, 0.01) << b.name;
    }
    auto* label = aspect.findChild<QLabel*>("Label1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "0.75");  // the ratio from the start
    EXPECT_EQ(label->geometry(), QRect(shift, 46, 273, 23));

    // Wider multiplies by 1.01 and narrower divides by it, so the two undo each other: 0.75
    // becomes 0.7575 and then 0.75 again, where multiplying by 0.99 would give 0.749925. One more
    // step gives 0.75 / 1.01 = 0.7425743. The rows build on each other and must stay in this
    // order.
    const struct {
        const char* button;
        const char* ratio;
    } steps[] = {{"cmdWide", "0.7575"}, {"cmdNarrow", "0.75"}, {"cmdNarrow", "0.7425743"}};
    for (const auto& step : steps) {
        // Emptied before each click, so every step has to produce its own full replot. Unlike the
        // replot from the options button, this one includes the adjacent channels.
        Drawn();
        Click(aspect, step.button);
        EXPECT_EQ(label->text(), step.ratio) << step.button;
        auto ops = Drawn();
        ASSERT_FALSE(ops.empty()) << step.button;
        EXPECT_EQ(ops.front().name, "clear");
        EXPECT_TRUE(Printed(ops, "KSIX")) << step.button;
        EXPECT_TRUE(Printed(ops, "KLOW")) << step.button;
        EXPECT_TRUE(Printed(ops, "KHIG")) << step.button;
    }

    // An options window opened again meanwhile closes with the return.
    Click(plot, "cmdOptions");
    ASSERT_EQ(Shown<frmOptions>(plot).size(), 1u);
    // Pressing the options button replotted the map, so that drawing is dropped before the return
    // is tested for a replot of its own.
    Drawn();
    Click(aspect, "cmdExit");
    auto ops = Drawn();
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.front().name, "clear");
    EXPECT_TRUE(Printed(ops, "KLOW"));
    EXPECT_TRUE(Shown<frmAspect>(plot).empty());
    EXPECT_TRUE(Shown<frmOptions>(plot).empty());
    EXPECT_TRUE(plot.isVisible());
}

// The ground as the user picks it, in the options' combo box.
void Choose(QComboBox& box, int index) {
    // Setting the index from code does not emit activated, which Qt keeps for a user's choice. It
    // is emitted by hand below, with the new index already in place for the handler to see.
    box.setCurrentIndex(index);
    emit box.activated(index);
}

// Types key by key and ends with Return, which hands the entry in. The box must be enabled, so the
// typed entry of the list has to be chosen first. An empty text means Return on a cleared box.
void TypeGround(QLineEdit& box, const char* text) {
    box.clear();
    QTest::keyClicks(&box, QString::fromLatin1(text));
    QTest::keyClick(&box, Qt::Key_Return);
}

// Follows the settings through their whole life: control, session, replot, file, a fresh session
// and a new window.
TEST_F(OptionsWindowTest, GroundAndDayReachReachTheSessionReplotAndSurviveARestart) {
    frmOptions& w = OpenOptions();
    auto* ground = w.findChild<QComboBox*>("cboGround");
    auto* typed = w.findChild<QLineEdit*>("txtGround");
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(typed, nullptr);
    // The factory ground, average land; the typed box shows it and waits.
    EXPECT_EQ(ground->currentText(), "Average, 8 mS/m");
    EXPECT_FALSE(typed->isEnabled());
    // Entries 0 to 4 are the named grounds, in the order of kGroundChoices. Entry 5 has no value
    // of its own and unlocks the typed box.
    for (int i = 0; i < 5; ++i) {
        Drawn();
        Choose(*ground, i);
        EXPECT_EQ(s_.GroundConductivity, kGroundChoices[i]) << i;
        EXPECT_EQ(typed->text().toStdString(), GeneralNumber(kGroundChoices[i])) << i;
        const auto ops = Drawn();
        ASSERT_FALSE(ops.empty()) << i;
        EXPECT_EQ(ops.front().name, "clear") << "the map replots, " << i;
    }
    Choose(*ground, 5);  // "Typed value"
    ASSERT_TRUE(typed->isEnabled());
    // The unit may be typed along with the number. It is dropped when the box is written back,
    // which leaves "12.5".
    TypeGround(*typed, "12.5 mS/m");
    EXPECT_EQ(s_.GroundConductivity, 12.5f);
    EXPECT_EQ(typed->text(), "12.5");

    auto* reach = w.findChild<QCheckBox*>("chkDayReach");
    auto* level = w.findChild<QComboBox*>("cboReachLevel");
    EXPECT_FALSE(reach->isChecked());
    EXPECT_FALSE(level->isEnabled());
    Drawn();
    reach->click();
    EXPECT_EQ(s_.DayReachOn, 1);
    EXPECT_FALSE(Drawn().empty());
    Choose(*level, 2);
    // The f matters: 0.1 has no exact binary form, so the stored float would differ from the
    // double 0.1. The value 12.5 is exact either way.
    EXPECT_EQ(s_.ReachLevel, 0.1f);
    EXPECT_FALSE(Drawn().empty());
    EXPECT_TRUE(platform_.messages.empty());

    // Written on exit and read at the next start.
    ASSERT_TRUE(WriteSessionFile(s_, platform_));
    // An untouched session prepared as at program start, so the values checked below can only have
    // come from the file.
    Session next;
    SetStartupConstants(next);
    ReadSessionFile(next);
    EXPECT_EQ(next.GroundConductivity, 12.5f);
    EXPECT_EQ(next.DayReachOn, 1);
    EXPECT_EQ(next.ReachLevel, 0.1f);
    s_ = next;
    w.close();
    frmOptions& again = OpenOptions();
    // 12.5 is none of the named grounds, so the list falls back to its typed entry and the box
    // shows the number.
    EXPECT_EQ(again.findChild<QComboBox*>("cboGround")->currentText(), "Typed value");
    EXPECT_EQ(again.findChild<QLineEdit*>("txtGround")->text(), "12.5");
    EXPECT_TRUE(again.findChild<QCheckBox*>("chkDayReach")->isChecked());
    EXPECT_EQ(again.findChild<QComboBox*>("cboReachLevel")->currentText(), "0.1 mV/m");
}

TEST_F(OptionsWindowTest, ABadTypedGroundGivesAMessageAndKeepsTheGround) {
    // Set before the window opens, so the list starts at the matching named ground and a refused
    // entry has a known value to return to.
    s_.GroundConductivity = 2;
    frmOptions& w = OpenOptions();
    auto* ground = w.findChild<QComboBox*>("cboGround");
    auto* typed = w.findChild<QLineEdit*>("txtGround");
    // Covers text that is no number, zero, a negative, both sides of the range 0.1 to 10000, a
    // wrong unit, the words a number parser may accept, an unfinished exponent and nothing at all.
    for (const char* text : {"abc", "0", "-2", "0.05", "20000", "5 kS/m", "nan", "inf", "1e", ""}) {
        platform_.messages.clear();
        // A refused entry puts the list back to the named ground, so each round has to choose the
        // typed entry again.
        Choose(*ground, 5);
        TypeGround(*typed, text);
        ASSERT_EQ(platform_.messages.size(), 1u) << text;
        EXPECT_EQ(platform_.messages[0], "The ground needs a conductivity from 0.1 to 10000 mS/m, not \"" +
                                             std::string(text) + "\". The ground stays 2 mS/m.");
        EXPECT_EQ(s_.GroundConductivity, 2.0f) << text;
        EXPECT_EQ(typed->text(), "2") << text;
        EXPECT_EQ(ground->currentText(), "Poor, 2 mS/m") << text;
    }
    // Typed, a named value is that choice.
    platform_.messages.clear();
    Choose(*ground, 5);
    // A typed number equal to a named ground moves the list to that name and locks the box again,
    // without a message.
    TypeGround(*typed, "30");
    EXPECT_EQ(s_.GroundConductivity, 30.0f);
    EXPECT_EQ(ground->currentText(), "Good, 30 mS/m");
    EXPECT_FALSE(typed->isEnabled());
    EXPECT_TRUE(platform_.messages.empty());
}

TEST_F(OptionsWindowTest, TheReceiverGroupKeepsAPlaceOnlyWhenItIsOneAndTurnsFollowingOnAndOff) {
    frmOptions& w = OpenOptions();
    auto* group = w.findChild<QGroupBox*>("frmReceiver");
    auto* place = w.findChild<QLineEdit*>("txtReceiverPlace");
    auto* follow = w.findChild<QCheckBox*>("chkFollowReceiver");
    ASSERT_TRUE(group && place && follow);
    EXPECT_EQ(group->title(), "Receiver");
    EXPECT_EQ(place->text(), "127.0.0.1:4532");
    EXPECT_EQ(follow->text(), "&Follow the receiver");
    EXPECT_FALSE(follow->isChecked());
    // Inside the window and the group, below the group's caption.
    EXPECT_TRUE(w.rect().contains(group->geometry()));
    EXPECT_TRUE(group->rect().contains(follow->geometry()));
    EXPECT_GT(place->y(), group->fontMetrics().height());

    // The rows share one session: the second stores [::1]:7356, and the two refused ones after it
    // must leave that in place. Blanks around a place are dropped, an IPv6 address needs its
    // brackets to set it apart from the port, and 99999 is above the highest port, 65535.
    const struct {
        const char* typed;
        const char* stored;
        bool said;
    } cases[] = {
        {"radio.local:4575", "radio.local:4575", false},
        {"  [::1]:7356 ", "[::1]:7356", false},
        {"::1:4532", "[::1]:7356", true},
        {"host:99999", "[::1]:7356", true},
    };
    for (const auto& c : cases) {
        platform_.messages.clear();
        place->setFocus();
        // The old place is selected so that the first key replaces it; otherwise the new text
        // would be added to it.
        place->selectAll();
        QTest::keyClicks(place, c.typed);
        QTest::keyClick(place, Qt::Key_Return);
        EXPECT_EQ(s_.ReceiverPlace, c.stored) << c.typed;
        EXPECT_EQ(platform_.messages.size(), c.said ? 1u : 0u) << c.typed;
        if (c.said) {
            EXPECT_EQ(place->text().toStdString(), c.stored) << c.typed;
            // Searching backwards from position 0 can match only at the start, so this checks the
            // message's beginning and leaves the reason after it open.
            EXPECT_EQ(platform_.messages[0].rfind("The receiver's place stays [::1]:7356: ", 0), 0u)
                << platform_.messages[0];
        }
    }

    w.activateWindow();
    // Shortcut keys work only in the active window, and activation arrives from the window system
    // after a delay.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F, Qt::AltModifier);  // the box's key clicks it
    EXPECT_TRUE(follow->hasFocus());
    // A shortcut presses a Qt button with a short animation and the click follows later, so the
    // session is polled for up to a second. The space key below toggles the box at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return s_.FollowReceiver == 1; }, 1000));
    QTest::keyClick(follow, Qt::Key_Space);
    EXPECT_EQ(s_.FollowReceiver, 0);
}

// No Return is pressed here: closing the window has to take over the text still standing in the
// box.
TEST_F(OptionsWindowTest, APlaceTypedWhenTheWindowClosesIsKept) {
    frmOptions& w = OpenOptions();
    auto* place = w.findChild<QLineEdit*>("txtReceiverPlace");
    place->setFocus();
    place->selectAll();
    QTest::keyClicks(place, "shack:4533");
    w.close();
    EXPECT_EQ(s_.ReceiverPlace, "shack:4533");
}

}  // namespace
}  // namespace corvex
