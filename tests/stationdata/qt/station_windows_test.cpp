/*
 * Drives the station browser and the windows it opens with real Qt key and mouse events, then
 * checks widgets, shared state and recorded drawing. The fixture puts station and outline files in
 * a temporary directory, and Open builds a browser on the shared session, browser state, scripted
 * platform and recording surface. A typical test searches for a call, clicks a list line and reads
 * the pattern back through Drawn, which empties the recording. Messages, opened addresses,
 * clipboard and printing are read from the platform. Widgets are looked up through the open
 * browser, so Open has to come first.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "datafiles/SessionFile.h"
#include "foundation/Session.h"
#include "mapdisplay/RecordingSurface.h"
#include "mapdisplay/qt/QtMapWidget.h"
#include "platform/ScriptedPlatform.h"
#include "shell/qt/WindowTestSupport.h"
#include "shell/qt/frmPlot.h"
#include "stationdata/StationBrowser.h"
#include "stationdata/qt/frmGetStationData.h"
#include "stationdata/qt/frmShowContext.h"
#include "stationdata/qt/frmShowTowers.h"
#include "support/FakeReceiver.h"
#include "support/Operations.h"
#include "support/RunCommand.h"

namespace corvex {
namespace {

using namespace corvex::testing;

// The curve colours for the hours codes D and N. KDAY has one record of each, so counting lineto
// operations by colour tells which of the two was drawn.
constexpr double kDayColour = 1153297;
constexpr double kNightColour = 0;
// The buttons that the tower window disables while it is open and that must come back when it
// closes.
const char* const kFiveButtons[] = {"cmdExit", "cmdGetData", "cmdContext", "cmdTowers", "cmdPrint"};

class StationWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        fs::copy(fs::path(CORVEX_FIXTURES) / "stationdata" / "1000x.dat", "1000x.dat");
        for (const char* outline : {"REGION2.dat", "STATES.dat"}) fs::copy(kWindowFixtures / outline, outline);
        SetStartupConstants(session_);
        ReadSessionFile(session_);
        // Set after ReadSessionFile, so that nothing read from the session file can replace the
        // frequency and language the tests count on. The language reappears as hl=es in the web
        // map address.
        session_.CurrentFrequency = 1000;
        session_.MapsLanguage = "es";
    }

    // May be called again in a test to reopen the browser. The new window is built before the old
    // one is destroyed, and state_ lives outside both, which is how the last call searched passes
    // from one to the next.
    frmGetStationData& Open() {
        browser_ = std::make_unique<frmGetStationData>(session_, state_, platform_, &recorded_);
        browser_->show();
        return *browser_;
    }
    // Gives nullptr when no child has that name and type, and needs a browser made by Open.
    // Callers that use the result directly rely on the name being right.
    template <typename T>
    T* Find(const char* name) {
        return browser_->findChild<T*>(QString::fromLatin1(name));
    }
    QLineEdit* CallBox() { return Find<QLineEdit>("txtGetData"); }
    QListWidget* List() { return Find<QListWidget>("lstGetData"); }
    // isVisible is also false while the window itself is hidden, so this says something about the
    // widget only between Open and close.
    bool Shown(const char* name) { return Find<QWidget>(name)->isVisible(); }

    void Search(const QString& typed) {
        CallBox()->setText(typed);
        QTest::keyClick(CallBox(), Qt::Key_Return);
    }
    // Empties the recording first, so the result holds what this click drew and nothing from
    // opening or searching.
    std::vector<Operation> ClickLine(int row) {
        recorded_.operations.clear();
        QListWidget* list = List();
        // A list widget receives mouse events on its viewport, and visualItemRect is in viewport
        // coordinates, so both must refer to the viewport.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        return Drawn();
    }
    // Hands over the operations recorded since the last call and forgets them, so a second call in
    // a row returns nothing new. Tests also call it just to discard earlier drawing.
    std::vector<Operation> Drawn() {
        auto ops = ParseOperations(recorded_.operations);
        recorded_.operations.clear();
        return ops;
    }

    InTemporaryDirectory folder_{"corvex-station-windows"};
    Session session_;
    StationBrowserState state_;
    ScriptedPlatform platform_;
    RecordingSurface recorded_;
    // Declared last so that it is destroyed first, while the session, state, platform and surface
    // given to its constructor still exist.
    std::unique_ptr<frmGetStationData> browser_;
};

TEST_F(StationWindowsTest, BrowserOpensWithItsControls) {
    frmGetStationData& w = Open();
    EXPECT_EQ(w.windowTitle(), "Corvex - Get data");
    const std::pair<const char*, const char*> texts[] = {
        {"Label1", "Look for"},     {"Label2", "in the  1000 kHz list"},
        {"cmdGetData", "Get data"}, {"cmdExit", "Close"},
        {"cmdContext", "Maps"},     {"cmdTowers", "Tower data"},
        {"cmdPrint", "Print"},      {"Label4", "Click on a line in the list to see that station's pattern "},
    };
    for (auto [name, text] : texts) {
        auto* widget = Find<QWidget>(name);
        ASSERT_NE(widget, nullptr) << name;
        // Labels and buttons have no common class with a text() method, but both have a "text"
        // property, so one table can cover them.
        QString shown = widget->property("text").toString();
        EXPECT_EQ(shown, QString::fromLatin1(text)) << name;
    }
    // These belong to a station or to a search; Label4 already has its text but stays hidden until
    // a search is made.
    for (const char* hidden : {"Label4", "Label5", "cmdContext", "cmdTowers", "cmdPrint"}) {
        EXPECT_FALSE(Shown(hidden)) << hidden;
    }
    EXPECT_TRUE(Shown("cmdExit"));
    EXPECT_TRUE(CallBox()->text().isEmpty());
    // Columns line up: every character as wide as any other.
    for (QWidget* fixed : {static_cast<QWidget*>(List()), Find<QWidget>("Label3")}) {
        QFontMetrics metrics(fixed->font());
        EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("WWWW")), metrics.horizontalAdvance(QStringLiteral("i. 1")));
    }
}

TEST_F(StationWindowsTest, TheBrowserAndItsFrameFillTheAvailableArea) {
    frmGetStationData& w = Open();
    // The frame's size is known only once the window system has shown the window, so the geometry
    // may not be compared before this wait succeeds.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QRect area = w.screen()->availableGeometry();
    // frameGeometry includes the title bar and borders and must equal the available area, while
    // geometry is the inside alone and must lie within it. The map is a child, so its geometry is
    // in the window's own coordinates and compares with rect().
    EXPECT_EQ(w.frameGeometry(), area);
    EXPECT_TRUE(area.contains(w.geometry()));
    EXPECT_EQ(w.Map().geometry(), w.rect());
}

TEST_F(StationWindowsTest, EnterInAnEmptyCallBoxAsksForACallSign) {
    Open();
    Search("");
    EXPECT_EQ(platform_.messages, std::vector<std::string>{"We need a station callsign entry"});
    EXPECT_TRUE(Shown("Label4"));
}

TEST_F(StationWindowsTest, ACallWithCharactersNoStationFileHoldsStaysAsTyped) {
    Open();
    // A successful search first, so that the refused one has something to disturb: the last call
    // and the two listed lines must both survive it.
    Search("KDAY");
    const QString typed = QString::fromUtf8("\xCE\xA9\xCE\xBB\xE6\x97\xA5\xE6\x9C\xAC");  // Omega lambda, two CJK
    Search(typed);
    EXPECT_EQ(CallBox()->text(), typed);
    EXPECT_EQ(platform_.messages, std::vector<std::string>{kCallSignCharactersMessage});
    EXPECT_EQ(state_.LastSearchCall, "KDAY");
    EXPECT_EQ(List()->count(), 2);

    // Windows-1252 letters beyond ASCII are file text: searched as usual.
    platform_.messages.clear();
    Search(QString::fromUtf8("K\xC3\x89T\xC3\x89"));
    EXPECT_EQ(CallBox()->text(), QString::fromUtf8("K\xC3\x89T\xC3\x89"));
    // One message is still expected, but not the one about characters: the letters exist in
    // Windows-1252, so the call gets past that check.
    ASSERT_EQ(platform_.messages.size(), 1u);
    EXPECT_NE(platform_.messages[0], kCallSignCharactersMessage);
}

TEST_F(StationWindowsTest, ALowerCaseCallIsListedAndEachLineDrawsItsRecord) {
    frmGetStationData& w = Open();
    Search("  kday ");
    // Blanks around the call are removed and the letters made capital before the search, and the
    // box shows the result.
    EXPECT_EQ(CallBox()->text(), "KDAY");
    ASSERT_EQ(List()->count(), 2);
    EXPECT_EQ(List()->item(0)->text().toStdString(), w.ListedLines()[0].Line);
    // The list's height follows the number of lines found. Its place is given in map units and
    // converted to pixels, so it scales with the window.
    EXPECT_EQ(List()->geometry(), w.Map().UnitsToPixels(0, 2400, 11900, ListHeight(2)));

    auto day = ClickLine(0);
    // A main curve is 179 lines and the closing line, 180 in all. Together with no line in the
    // other colour, this shows that one record was drawn and no second one with it.
    EXPECT_EQ(Select(day, "lineto", kDayColour).size(), 180u);
    EXPECT_TRUE(Select(day, "lineto", kNightColour).empty());
    EXPECT_EQ(state_.Selected.HoursCode, "D");

    // The arrow keys select as clicks do.
    QTest::keyClick(List(), Qt::Key_Down);
    auto night = Drawn();
    EXPECT_EQ(Select(night, "lineto", kNightColour).size(), 180u);
    EXPECT_TRUE(Select(night, "lineto", kDayColour).empty());
    EXPECT_EQ(state_.Selected.HoursCode, "N");

    for (const char* shown : {"cmdExit", "cmdContext", "cmdTowers", "cmdPrint", "Label5"}) EXPECT_TRUE(Shown(shown));
    EXPECT_TRUE(Find<QWidget>("cmdPrint")->isEnabled());
    EXPECT_EQ(Find<QWidget>("Label5")->geometry().top(), w.Map().UnitsToPixels(0, 7700, 1, 1).top());
}

TEST_F(StationWindowsTest, ACallOfAnotherChannelIsOfferedThereAndChoosingItShowsTheStation) {
    // By Enter on the channel, and by a click on it.
    for (bool byKey : {true, false}) {
        // Choosing a channel writes 1000 to both frequencies, so they are set back to 1010 for the
        // second pass.
        session_.CurrentFrequency = 1010;  // no file of its own
        session_.SavedFrequency = 1010;
        platform_.messages.clear();
        Open();
        Search("kday");
        EXPECT_TRUE(platform_.messages.empty());
        auto* channels = Find<QListWidget>("lstChannels");
        ASSERT_TRUE(channels->isVisible());
        EXPECT_FALSE(Shown("Label4"));
        EXPECT_EQ(Find<QLabel>("lblChannels")->text(),
                  "KDAY is not on 1010 kHz; it is on 1000 kHz. Choose one to show the station there:");
        ASSERT_EQ(channels->count(), 1);
        EXPECT_EQ(channels->item(0)->text(), "1000 kHz");
        // The focus must already be on the channel list, so that Enter chooses a channel without a
        // click.
        EXPECT_EQ(browser_->focusWidget(), channels);

        // Drops what the search drew, so that the count of 180 below comes from the choice alone.
        recorded_.operations.clear();
        if (byKey) {
            QTest::keyClick(channels, Qt::Key_Return);
        } else {
            QTest::mouseClick(channels->viewport(), Qt::LeftButton, {},
                              channels->visualItemRect(channels->item(0)).center());
        }
        // The choice changes the session itself and not only the window: both frequencies move to
        // the chosen channel. The list is then filled, its first line selected and that station
        // drawn, with no further search by the user.
        EXPECT_EQ(session_.CurrentFrequency, 1000);
        EXPECT_EQ(session_.SavedFrequency, 1000);
        EXPECT_FALSE(channels->isVisible());
        EXPECT_EQ(Find<QLabel>("Label2")->text(), "in the  1000 kHz list");
        ASSERT_EQ(List()->count(), 2);
        EXPECT_EQ(List()->currentRow(), 0);
        EXPECT_EQ(browser_->focusWidget(), List());
        EXPECT_EQ(Select(Drawn(), "lineto", kDayColour).size(), 180u) << byKey;
        EXPECT_EQ(state_.Selected.HoursCode, "D");
        EXPECT_TRUE(Shown("cmdTowers"));
        EXPECT_TRUE(platform_.messages.empty());
        browser_->close();
    }
}

TEST_F(StationWindowsTest, AResizedBrowserDrawsTheStationAgainAtItsNewSize) {
    frmGetStationData& w = Open();
    Search("KDAY");
    ClickLine(0);
    w.resize(w.width() / 2, w.height() / 2);
    // The redrawing follows the resize with a delay, so the test lets events run until the image
    // fits, for at most five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Map().ImageFitsWidget(); }, 5000));
    const auto redrawn = Drawn();
    // Exactly 180 lines, not 360: the station is drawn once at the new size. ClickLine had already
    // emptied the recording, so the first drawing is not counted.
    EXPECT_EQ(Select(redrawn, "lineto", kDayColour).size(), 180u);
    EXPECT_EQ(state_.Selected.HoursCode, "D");
    EXPECT_TRUE(platform_.messages.empty());
}

TEST_F(StationWindowsTest, PrintPrintsTheSelectedStationsPage) {
    Open();
    Search("KDAY");
    ClickLine(1);
    // A cancelled printer dialog is reported with a titled message.
    platform_.printerDialogCancels = true;
    Click(*browser_, "cmdPrint");
    ASSERT_EQ(platform_.titledMessages.size(), 1u);
    EXPECT_EQ(platform_.titledMessages[0].title, "Printer Error");

    platform_.printerDialogCancels = false;
    platform_.printerPdfFile = "station.pdf";
    Click(*browser_, "cmdPrint");
    // Still one titled message, the one from the cancelled attempt, so the second print went
    // through without a report.
    EXPECT_EQ(platform_.titledMessages.size(), 1u);
    // A PDF file starts with the five characters %PDF-, which is enough to show that a document
    // was written.
    EXPECT_EQ(ReadWholeFile("station.pdf").substr(0, 5), "%PDF-");
}

TEST_F(StationWindowsTest, TowerWindowTakesTheButtonsUntilItCloses) {
    Open();
    Search("KDAY");
    ClickLine(1);
    // Click returns while the tower window is still open, although the window is modal. The checks
    // below depend on this; a dialog that ran its own event loop would block here until closed.
    Click(*browser_, "cmdTowers");
    auto* towers = browser_->findChild<frmShowTowers*>();
    ASSERT_NE(towers, nullptr);
    EXPECT_EQ(towers->windowTitle(), "Corvex - Tower data");
    EXPECT_TRUE(towers->isModal());
    for (const char* name : kFiveButtons) EXPECT_FALSE(Find<QWidget>(name)->isEnabled()) << name;
    auto printed = Printed(Drawn());
    // Three rows of six columns. Index 15 is 2 * 6 + 3, the fourth column of the third row. The
    // count works because ClickLine has already taken away the bearing numbers printed with the
    // pattern.
    ASSERT_EQ(printed.size(), 18u);  // headings and two rows
    EXPECT_EQ(printed[15], " 90 ");  // tower 2's spacing

    Click(*towers, "cmdExit");
    // Lets the events that follow the closing run before the buttons and the focus are checked.
    QApplication::processEvents();
    for (const char* name : kFiveButtons) EXPECT_TRUE(Find<QWidget>(name)->isEnabled()) << name;
    EXPECT_EQ(browser_->focusWidget(), Find<QWidget>("cmdTowers"));
}

TEST_F(StationWindowsTest, ContextMapZoomsToItsLimitsAndOpensTheWebMap) {
    Open();
    Search("KDAY");
    ClickLine(0);
    Click(*browser_, "cmdContext");
    auto* context = browser_->findChild<frmShowContext*>();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->windowTitle(), "Corvex - Context map");
    auto* more = Button(*context, "cmdMore");
    auto* less = Button(*context, "cmdLess");
    struct Step {
        const char* button;
        float zoom;
        bool moreEnabled, lessEnabled;
    } steps[] = {
        {"cmdMore", 2, true, true},      {"cmdMore", 4, true, true},    {"cmdMore", 8, true, true},
        {"cmdMore", 8, false, true},     {"cmdLess", 4, true, true},    {"cmdLess", 2, true, true},
        {"cmdLess", 1, true, true},      {"cmdLess", 0.5f, true, true}, {"cmdLess", 0.25f, true, true},
        {"cmdLess", 0.25f, true, false},
    };
    for (const auto& step : steps) {
        // Discards the previous step's drawing, so that ops[0] is the first operation of this one.
        // It must be "clear" even when the zoom stays at its limit.
        Drawn();
        Click(*context, step.button);
        EXPECT_EQ(context->Zoom(), step.zoom);
        EXPECT_EQ(more->isEnabled(), step.moreEnabled) << step.zoom;
        EXPECT_EQ(less->isEnabled(), step.lessEnabled) << step.zoom;
        auto ops = Drawn();
        ASSERT_GE(ops.size(), 2u);
        EXPECT_EQ(ops[0].name, "clear");
    }
    Click(*context, "cmdMap");
    ASSERT_EQ(platform_.openedUrls.size(), 1u);
    const std::string address = "https://www.google.com/maps?hl=es&q=39.8,+-89.65+%28KDAY%20-%20SPRINGFIELD%29";
    EXPECT_EQ(platform_.openedUrls[0], address);
    EXPECT_TRUE(platform_.messages.empty());
    // Without a web browser: the address in a message and on the clipboard.
    platform_.openUrlFails = true;
    Click(*context, "cmdMap");
    ASSERT_EQ(platform_.messages.size(), 1u);
    // Looks for the address inside the message, since other words surround it; the clipboard must
    // hold the address and nothing else.
    EXPECT_NE(platform_.messages[0].find(address), std::string::npos);
    EXPECT_EQ(platform_.clipboard, address);
    Click(*context, "cmdClose");
    QApplication::processEvents();
    EXPECT_TRUE(Find<QWidget>("cmdContext")->isEnabled());
    EXPECT_EQ(browser_->focusWidget(), Find<QWidget>("cmdContext"));
}

TEST_F(StationWindowsTest, AReopenedBrowserShowsTheLastCallSearched) {
    Open();
    Search("kday");
    browser_->close();
    Open();
    // The call comes back in the capital form it was searched in, but it is only shown: the list
    // stays empty until a new search.
    EXPECT_EQ(CallBox()->text(), "KDAY");
    EXPECT_EQ(List()->count(), 0);

    // Texts the frequency dialog prepared serve one opening.
    browser_->close();
    // With Prepared set, the window takes its texts from the state, even an empty call box
    // although a last call is known. Closing clears the flag, so the next opening goes back to the
    // last call.
    state_.Prepared = true;
    state_.CallBoxText = "";
    state_.ListLabel = "in the 1010 kHz list";
    Open();
    EXPECT_EQ(Find<QLabel>("Label2")->text(), "in the 1010 kHz list");
    EXPECT_TRUE(CallBox()->text().isEmpty());
    browser_->close();
    EXPECT_FALSE(state_.Prepared);
}

TEST_F(StationWindowsTest, MainWindowsStationDataOpensTheBrowserModally) {
    platform_.screenTwips = {1200 * 15.0, 945 * 15.0};
    frmPlot plot(session_, platform_);
    ShowWithFirstMap(plot);
    // Two different calls in two state objects: the main window must use its own browser state, so
    // KDAY is expected and KZZZ from the fixture's state must not appear.
    state_.LastSearchCall = "KZZZ";
    plot.BrowserState().LastSearchCall = "KDAY";
    QString seenCall;
    bool modal = false;
    // Queued before the click because the click does not return while the modal browser is open.
    // The timer fires inside that modal loop, takes its readings and presses cmdExit, which lets
    // the click return. The readings go into outer variables, since the browser may be gone by
    // then.
    QTimer::singleShot(0, [&] {
        auto* browser = qobject_cast<frmGetStationData*>(QApplication::activeModalWidget());
        if (!browser) return;
        modal = browser->isModal();
        seenCall = browser->findChild<QLineEdit*>(QStringLiteral("txtGetData"))->text();
        Click(*browser, "cmdExit");
    });
    Click(plot, "cmdData");
    EXPECT_TRUE(modal);
    EXPECT_EQ(seenCall, "KDAY");
}

TEST_F(StationWindowsTest, AChannelChosenInTheBrowserIsTheMainMapsOnceItCloses) {
    platform_.screenTwips = {1200 * 15.0, 945 * 15.0};
    session_.CurrentFrequency = 1010;
    frmPlot plot(session_, platform_);
    ShowWithFirstMap(plot);
    // Acts as the user inside the modal browser: search by button, choose the channel, close. KDAY
    // is not on 1010, so the search leads to the channel list, and Enter takes its only entry.
    QTimer::singleShot(0, [&] {
        auto* browser = qobject_cast<frmGetStationData*>(QApplication::activeModalWidget());
        if (!browser) return;
        browser->findChild<QLineEdit*>(QStringLiteral("txtGetData"))->setText(QStringLiteral("KDAY"));
        Click(*browser, "cmdGetData");
        QTest::keyClick(browser->findChild<QListWidget*>(QStringLiteral("lstChannels")), Qt::Key_Return);
        Click(*browser, "cmdExit");
    });
    Click(plot, "cmdData");
    EXPECT_EQ(session_.CurrentFrequency, 1000);
    // PlottedFrequency shows that the main map was plotted for the new channel, not merely that
    // the session's setting changed.
    EXPECT_EQ(session_.PlottedFrequency, 1000);
}

TEST_F(StationWindowsTest, TuneSetsTheReceiverToTheShownStationsChannelOrSaysWhyNot) {
    FakeReceiver radio(600000);
    // The receiver's place is put in the session before the browser opens. It starts at 600 kHz,
    // so reaching 1000 kHz can only come from a command.
    session_.ReceiverPlace = radio.Place();
    frmGetStationData& w = Open();
    EXPECT_FALSE(Shown("cmdTune"));  // no station shown yet
    Search("KDAY");
    ClickLine(0);
    ASSERT_TRUE(Shown("cmdTune"));
    EXPECT_EQ(Find<QPushButton>("cmdTune")->text(), "Tune");

    Click(w, "cmdTune");
    // The receiver answers outside the click, so the test waits for its frequency. The station's
    // 1000 kHz is sent as 1000000 Hz, in a single command.
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio.Hz() == 1000000; }, 3000));
    EXPECT_EQ(radio.Commands(), (std::vector<std::string>{"F 1000000"}));

    // Alt+R, as everywhere Tune appears.
    radio.SetHz(600000);
    w.activateWindow();
    // Qt delivers keyboard shortcuts only in an active window, so the key must wait for this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_R, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio.Hz() == 1000000; }, 3000));
    EXPECT_TRUE(platform_.messages.empty());

    // A refusing receiver, and none set up.
    radio.SetMode(FakeReceiver::Mode::Refuse);
    Click(w, "cmdTune");
    // A refusal arrives later, like the tuning itself, so the message has to be waited for. With
    // no receiver set up, nothing is sent and the message is there as soon as the click returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return platform_.messages.size() == 1; }, 3000));
    EXPECT_EQ(platform_.messages[0], "Could not tune to 1000 kHz: receiver at " + radio.Place() +
                                         ": the receiver refused the command (RPRT -9)");
    session_.ReceiverPlace.clear();
    Click(w, "cmdTune");
    ASSERT_EQ(platform_.messages.size(), 2u);
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with these words.
    EXPECT_EQ(platform_.messages[1].rfind("No receiver is set up", 0), 0u) << platform_.messages[1];
}

}  // namespace
}  // namespace corvex
