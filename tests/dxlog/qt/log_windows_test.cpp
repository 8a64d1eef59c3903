/*
 * Drives the windows around the log as a user would, with keys, clicks and edits, and then reads
 * the log file back to see what was kept. Stations enter the log through the entry dialog, which
 * the station browser opens for the record it shows; the log window lists, searches, edits and
 * deletes the entries, and the main window and the options window lead to the log from their side.
 * Messages and questions land in the scripted platform, which also supplies the clock and the
 * answers. Log reads the file anew at every call, so it sees what a window stored, not what it
 * displays.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>

#include "datafiles/LogDatabase.h"
#include "datafiles/SessionFile.h"
#include "dialogs/qt/DialogTestSupport.h"
#include "dxlog/qt/frmLog.h"
#include "dxlog/qt/frmLogEntry.h"
#include "foundation/Session.h"
#include "listening/SunTimes.h"
#include "mapdisplay/MapPlot.h"
#include "mapdisplay/RecordingSurface.h"
#include "options/qt/frmOptions.h"
#include "platform/ScriptedPlatform.h"
#include "shell/qt/WindowTestSupport.h"
#include "shell/qt/frmPlot.h"
#include "stationdata/qt/frmGetStationData.h"
#include "support/InDirectory.h"
#include "support/RunCommand.h"

namespace corvex {
namespace {

using namespace corvex::testing;

// The channels and home of tests/fixtures/dxlog in a folder of their own.
class LogWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& file : std::filesystem::directory_iterator(std::string(CORVEX_FIXTURES) + "/dxlog"))
            std::filesystem::copy(file.path(), folder_.Path() / file.path().filename());
        SetStartupConstants(session_);
        ReadSessionFile(session_);
        // The 30 seconds show whether the dialog cuts the present moment to the minute.
        platform_.utcSeconds = *ParseMoment("2026-12-18T03:00Z") + 30;
    }
    // Also usable before anything is logged: reading must then succeed and give an empty list.
    static std::vector<LogEntry> Log() {
        std::vector<LogEntry> entries;
        EXPECT_TRUE(ReadLog(entries).ok);
        return entries;
    }
    // The ASSERT macros of gtest need a void function, so a missing control is reported with
    // EXPECT and the null pointer still goes back to the caller.
    template <typename T>
    static T* Find(QWidget& window, const char* name) {
        T* control = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    InTemporaryDirectory folder_{"corvex-log-windows"};
    Session session_;
    ScriptedPlatform platform_;
};

// A station as the browser hands it over. The call and the hours match a record that the copied
// channel 1000 holds, so an entry can be made from it.
StationRecord Ktow() {
    StationRecord r;
    r.CallSign = "KTOW";
    r.City = "ARDMORE";
    r.State = "OK";
    r.Country = "USA";
    r.HoursCode = "N";
    return r;
}

TEST_F(LogWindowsTest, TheLogDialogLogsOnEnterAndKeepsABadMomentOpen) {
    frmLogEntry dialog(session_, platform_, 1000, Ktow());
    dialog.show();
    EXPECT_EQ(Find<QLabel>(dialog, "lblStation")->text(), "KTOW  ARDMORE OK USA   1000 kHz, hours N");
    auto* moment = Find<QLineEdit>(dialog, "txtMoment");
    EXPECT_EQ(moment->text(), "2026-12-18T03:00Z");  // now, to the minute
    auto* note = Find<QLineEdit>(dialog, "txtNote");
    EXPECT_EQ(dialog.focusWidget(), note);

    // A blank in place of the T and no Z at the end: the message must name the expected form, and
    // the dialog stays open with the note still in it.
    moment->setText("2026-12-18 03:00");
    note->insert(QString::fromUtf8("Jos\xC3\xA9, fading"));
    QTest::keyClick(note, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(platform_.messages.size(), 1U);
    EXPECT_NE(platform_.messages[0].find("YYYY-MM-DDTHH:MMZ"), std::string::npos);
    EXPECT_TRUE(Log().empty());

    // An earlier moment than the clock's, to show that the edited text is what gets logged.
    moment->setText("2026-12-18T02:15Z");
    QTest::keyClick(note, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(dialog.Outcome().ok);
    const auto entries = Log();
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].Call, "KTOW");
    EXPECT_EQ(entries[0].Hours, "N");
    EXPECT_EQ(LogMomentText(entries[0].Utc), "2026-12-18T02:15Z");
    EXPECT_EQ(entries[0].Note, "Jos\xC3\xA9, fading");
    // The N record is on the air at this hour, so a prediction comes with the entry.
    EXPECT_TRUE(entries[0].E50);
}

TEST_F(LogWindowsTest, TheBrowsersLogButtonAndAltLLogTheShownStation) {
    session_.CurrentFrequency = 1000;
    StationBrowserState state;
    // The browser does not log by itself: it calls this function with the frequency and the record
    // shown, and the function opens the entry dialog.
    frmGetStationData browser(session_, state, platform_, nullptr, nullptr,
                              [this](float frequency, const StationRecord& record, QWidget* parent) {
                                  LogStationHeard(session_, platform_, frequency, record, parent);
                              });
    browser.show();
    auto* log = Find<QPushButton>(browser, "cmdLog");
    EXPECT_FALSE(log->isVisible());  // until a station is shown
    auto* call = Find<QLineEdit>(browser, "txtGetData");
    call->setText("KTOW");
    QTest::keyClick(call, Qt::Key_Return);
    auto* list = Find<QListWidget>(browser, "lstGetData");
    // KTOW has a day and a night record on this channel.
    ASSERT_EQ(list->count(), 2);
    list->setCurrentRow(1);
    ASSERT_TRUE(log->isVisible());
    EXPECT_EQ(log->text(), "Log");

    browser.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&browser));  // the shortcut works in the active window
    // Set up before the key press, because the dialog has opened and closed again by the time
    // keyClick returns.
    WhenDialogOpens([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Corvex - Log");
        auto* note = dialog.findChild<QLineEdit*>(QStringLiteral("txtNote"));
        QTest::keyClicks(note, QStringLiteral("first night"));
        QTest::keyClick(note, Qt::Key_Enter);
    });
    QTest::keyClick(&browser, Qt::Key_L, Qt::AltModifier);
    auto entries = Log();
    ASSERT_EQ(entries.size(), 1U);
    // Compared with the browser's own selection, so the test does not depend on which record
    // stands in which row.
    EXPECT_EQ(entries[0].Hours, state.Selected.HoursCode);
    EXPECT_EQ(entries[0].Note, "first night");

    // The same minute again: said, not added.
    WhenDialogOpens([](QDialog& dialog) { dialog.accept(); });
    // The scripted clock has not moved, so the new dialog offers 03:00 again and accepting it
    // unchanged meets the entry made above.
    QTest::mouseClick(log, Qt::LeftButton);
    EXPECT_EQ(Log().size(), 1U);
    // Calling back() on an empty vector is undefined, so the test has to stop here if no message
    // came.
    ASSERT_FALSE(platform_.messages.empty());
    EXPECT_EQ(platform_.messages.back(), "KTOW on 1000 kHz at 2026-12-18T03:00Z is in the log already.");
}

LogEntry Entry(const char* call, float frequency, const char* state, const char* country, double km, int64_t utc) {
    LogEntry e;
    e.Call = call;
    e.FrequencyKhz = frequency;
    e.City = call;
    e.State = state;
    e.Country = country;
    e.DistanceKm = km;
    e.Utc = utc;
    return e;
}

TEST_F(LogWindowsTest, TheLogWindowSortsSearchesEditsAndDeletes) {
    // The moments of 600, 60 and 120 seconds are out of order on purpose: sorted by time the calls
    // are KTOW, CFAR, KNEAR.
    std::vector<LogEntry> entries = {Entry("KNEAR", 1000, "TX", "USA", 20, 600),
                                     Entry("KTOW", 1000, "OK", "USA", 220.2, 60),
                                     Entry("CFAR", 1000, "ON", "CANADA", 1912.8, 120)};
    LogAddCounts counts;
    ASSERT_TRUE(AddToLog(entries, counts).ok);
    session_.CityLines = {"", "US TX      Plano TX USA                33.0198   96.6989",
                          "US NY      New York City NY USA        40.7143   74.0060"};
    // Index 0 is an unused line, so two cities make three lines. TX is logged below, which leaves
    // NY as the missing state.
    session_.CityCount = 2;

    frmLog window(session_, platform_);
    window.show();
    auto* table = Find<QTableWidget>(window, "tblLog");
    // Reads one column from top to bottom as displayed, so it shows both the sorting and which
    // rows the search leaves.
    auto column = [&](int c) {
        QStringList texts;
        for (int row = 0; row < table->rowCount(); ++row) texts << table->item(row, c)->text();
        return texts;
    };
    EXPECT_EQ(column(2), (QStringList{"KTOW", "CFAR", "KNEAR"}));  // by UTC
    table->sortByColumn(7, Qt::DescendingOrder);                   // by distance, as numbers
    // Sorted as text, the order would be 220.2, 20.0, 1912.8.
    EXPECT_EQ(column(7), (QStringList{"1912.8", "220.2", "20.0"}));
    EXPECT_EQ(Find<QLabel>(window, "lblTotals")->text(),
              "Stations 3    Channels 1    States and provinces 3    Countries 2    Farthest CFAR, 1912.8 km");
    EXPECT_EQ(Find<QLabel>(window, "lblMissing")->text(), "Not in the log yet (1): NY");

    auto* search = Find<QLineEdit>(window, "txtSearch");
    // Typed in lower case, yet it finds the country CANADA of the CFAR entry.
    QTest::keyClicks(search, QStringLiteral("canada"));
    EXPECT_EQ(column(2), (QStringList{"CFAR"}));

    // The note and the QSL mark are kept as they change.
    table->item(0, 11)->setText(QStringLiteral("card asked for"));
    // The search has left CFAR alone in the table, so row 0 is its row for both edits.
    table->item(0, 10)->setCheckState(Qt::Checked);
    // Lets work that is still queued run before the file is read.
    QApplication::processEvents();
    auto log = Log();
    // The file is read by time, so CFAR at 120 seconds comes second whatever the table shows.
    EXPECT_EQ(log[1].Call, "CFAR");
    EXPECT_EQ(log[1].Note, "card asked for");
    EXPECT_TRUE(log[1].Qsl);
    EXPECT_TRUE(window.LogChanged());

    // Deleting asks first; No keeps the entry.
    search->clear();
    table->selectRow(0);
    // Taken from the table, because which entry stands first depends on the sorting chosen above.
    const std::string call = table->item(0, 2)->text().toStdString();
    Click(window, "cmdDelete");
    ASSERT_EQ(platform_.questions.size(), 1U);
    EXPECT_NE(platform_.questions[0].find("Delete " + call + " on 1000 kHz at "), std::string::npos);
    EXPECT_EQ(Log().size(), 3U);
    // Until now the platform answered no; from here on it agrees to the deletion.
    platform_.confirmAnswer = true;
    table->selectRow(0);
    Click(window, "cmdDelete");
    log = Log();
    ASSERT_EQ(log.size(), 2U);
    for (const LogEntry& e : log) EXPECT_NE(e.Call, call);
    EXPECT_EQ(table->rowCount(), 2);
}

TEST_F(LogWindowsTest, ADamagedLogIsSaidAndLeftAlone) {
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before the window reads it.
    std::ofstream(kLogFileName, std::ios::binary) << "not a log";
    frmLog window(session_, platform_);
    // The window was never shown: building it already reads the log and reports the failure.
    ASSERT_EQ(platform_.messages.size(), 1U);
    EXPECT_NE(platform_.messages[0].find("file is not a database"), std::string::npos);
    EXPECT_FALSE(Find<QTableWidget>(window, "tblLog")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(window, "cmdDelete")->isEnabled());

    platform_.messages.clear();
    frmLogEntry dialog(session_, platform_, 1000, Ktow());
    dialog.show();
    QTest::keyClick(Find<QLineEdit>(dialog, "txtNote"), Qt::Key_Return);
    EXPECT_FALSE(dialog.Outcome().ok);
    // Neither the window nor the attempt to log may replace the unreadable file, which has to stay
    // as it was byte for byte.
    EXPECT_EQ(ReadWholeFile(kLogFileName), "not a log");
}

TEST_F(LogWindowsTest, TheMainWindowsLogCommandOpensTheLog) {
    frmPlot main(session_, platform_);
    ShowWithFirstMap(main);
    EXPECT_EQ(Button(main, "cmdLog")->text(), "Log");
    EXPECT_TRUE(Button(main, "cmdLog")->toolTip().startsWith("Log (Alt+L)"));
    bool opened = false;
    WhenDialogOpens([&](QDialog& dialog) {
        // The entry dialog bears the same title, so the table is what tells the log window from
        // it.
        opened = dialog.windowTitle() == "Corvex - Log" && dialog.findChild<QTableWidget*>("tblLog");
        // Without this the key press below would not return, since the window has to close first.
        dialog.close();
    });
    QTest::keyClick(&main, Qt::Key_L, Qt::AltModifier);
    EXPECT_TRUE(opened);
}

TEST_F(LogWindowsTest, TheHeardOptionRingsAtOnceAndSaysWhenTheLogCannotBeRead) {
    RecordingSurface map;
    int replots = 0;
    // Stands in for the drawing and counts the calls, so the test sees that a click on Heard
    // replots at once.
    frmOptions options(session_, platform_, map, nullptr,
                       [&](Session&, Surface&, Platform&, const ReplotSteps&) { ++replots; });
    auto* heard = Find<QCheckBox>(options, "chkHeard");
    EXPECT_EQ(heard->text(), "Heard");
    EXPECT_FALSE(heard->isChecked());
    heard->click();
    EXPECT_EQ(session_.HeardMarksOn, 1);
    EXPECT_EQ(replots, 1);
    EXPECT_TRUE(platform_.messages.empty());  // no log yet: nothing to ring, nothing wrong
    heard->click();
    EXPECT_EQ(session_.HeardMarksOn, 0);
    EXPECT_EQ(replots, 2);

    std::ofstream(kLogFileName, std::ios::binary) << "not a log";
    // This click turns the option on again, which is when the log is read; the damaged file brings
    // one message and is not written to.
    heard->click();
    ASSERT_EQ(platform_.messages.size(), 1U);
    EXPECT_NE(platform_.messages[0].find("file is not a database"), std::string::npos);
    EXPECT_EQ(ReadWholeFile(kLogFileName), "not a log");

    // The all-stations display's choice beside it, kept in the session.
    auto* allHeardOnly = Find<QCheckBox>(options, "chkAllHeardOnly");
    EXPECT_EQ(allHeardOnly->text(), "All: heard only");
    allHeardOnly->click();
    EXPECT_EQ(session_.AllHeardOnly, 1);
    allHeardOnly->click();
    EXPECT_EQ(session_.AllHeardOnly, 0);
}

}  // namespace
}  // namespace corvex
