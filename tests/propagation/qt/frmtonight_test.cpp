/*
 * Drives the frmTonight window through its real widgets and compares what it shows with
 * PredictBand, the command line tool and fixed figures. The window works on a shared Session:
 * tests change its frequency, home or ground and call Follow, and the window's own controls write
 * back to it and ask for a replot. The channel's table is up to date when Follow returns, while
 * the band's table is computed in the background and must be waited for. Dialogs, clipboard and
 * messages go through ScriptedPlatform, and the map's drawing through RecordingSurface.
 */
#include "propagation/qt/frmTonight.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "datafiles/LogDatabase.h"
#include "datafiles/SessionFile.h"
#include "dialogs/qt/DialogTestSupport.h"
#include "dxlog/qt/frmLogEntry.h"
#include "foundation/Session.h"
#include "foundation/Text.h"
#include "mapdisplay/RecordingSurface.h"
#include "platform/ScriptedPlatform.h"
#include "platform/qt/QtText.h"
#include "propagation/Prediction.h"
#include "shell/qt/WindowTestSupport.h"
#include "shell/qt/frmPlot.h"
#include "support/FakeReceiver.h"
#include "support/InDirectory.h"
#include "support/Operations.h"
#include "support/RunCommand.h"

namespace corvex {
namespace {

using namespace corvex::testing;

const std::filesystem::path kPropagationFixtures = std::filesystem::path(CORVEX_FIXTURES) / "propagation";

// The copies go to the test's own folder, where TonightAntennaTest can replace 1000x.dat while the
// fixtures stay as they are.
void CopyChannels(const std::filesystem::path& into) {
    for (const char* name : {"1000x.dat", "1010x.dat", "1020x.dat"}) {
        std::filesystem::copy(kPropagationFixtures / name, into / name,
                              std::filesystem::copy_options::overwrite_existing);
    }
}

// Gives the cells from top to bottom in the order now shown, so it also tells how the table is
// sorted. Each cell needs an item, even an empty one, since item() returns null where none was
// set. The texts are in the files' encoding, in which the degree sign is the single byte B0.
std::vector<std::string> Column(const QTableWidget& table, int column) {
    std::vector<std::string> texts;
    texts.reserve(table.rowCount());
    for (int row = 0; row < table.rowCount(); ++row) texts.push_back(ToFileText(table.item(row, column)->text()));
    return texts;
}

// A number cell's value; an empty one sorts below every number.
double NumberOf(const std::string& text) {
    // A text that does not start with a number makes stod throw, which fails the test.
    return text.empty() ? -std::numeric_limits<double>::infinity() : std::stod(text);
}

// Clicks the middle of the section, away from its edges, where a press would start resizing the
// column. The click goes to the viewport because that is the widget of a header view that receives
// the mouse.
void ClickHeader(QTableWidget& table, int column) {
    QHeaderView* header = table.horizontalHeader();
    const QPoint middle(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
}

// Holds everything the window borrows: the session, the platform, the recording surface and the
// counters its callbacks write to. The window must therefore be gone before these members are.
class TonightWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        CopyChannels(folder_.Path());
        // Runs before the fields below are set, so the test's home and channel are what the window
        // finds.
        SetStartupConstants(s_);
        s_.HomeCity = "Plano   TX";
        s_.HomeLat = 33.0198f;
        s_.HomeLon = 96.6989f;
        s_.CurrentFrequency = 1000;
        // At 15 twips to the pixel this is a screen of 1366 by 768 pixels.
        platform_.screenTwips = {1366 * 15.0, 768 * 15.0};
    }
    // The pointer is null once the window has deleted itself, as after Escape, and deleting null
    // does nothing.
    void TearDown() override { delete window_.data(); }

    // The window, shown; `waitForBand` waits until the band's table is in.
    frmTonight& Open(bool waitForBand = true) {
        window_ = new frmTonight(
            s_, platform_, recorded_,
            [this](Session& s, Surface& surface, Platform& platform, const ReplotSteps& steps) {
                ++replots_;
                if (drawMap_) {
                    // Dropping the earlier drawing leaves just the latest map in recorded_, so
                    // Legend cannot find an antenna that an older replot drew.
                    recorded_.operations.clear();
                    PlainReplot(s, surface, platform, steps);
                }
            },
            [this](float frequency) { plotted_.push_back(frequency); }, nullptr,
            [this](float frequency, const StationRecord& record, QWidget* parent) {
                LogStationHeard(s_, platform_, frequency, record, parent);
            });
        // Connected before the event loop runs again, so a band finished in the background is
        // counted.
        QObject::connect(window_, &frmTonight::BandShown, [this] { ++bandsShown_; });
        window_->show();
        if (waitForBand) WaitForBand();
        return *window_;
    }
    // A function of its own because ASSERT_TRUE returns without a value, which Open, returning a
    // reference, could not do. The wait keeps the event loop running for up to 10 seconds. The
    // assertion ends this function but not the test that called it.
    void WaitForBand() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window_->BandComputing(); }, 10000));
    }

    // The name must be that of a table in the open window, as findChild gives null for any other
    // and the result is dereferenced.
    QTableWidget& Table(const char* name) { return *window_->findChild<QTableWidget*>(QString::fromLatin1(name)); }
    std::string Text(const char* label) {
        return ToFileText(window_->findChild<QLabel*>(QString::fromLatin1(label))->text());
    }

    // Declared first, so it is made before the other members and destroyed after them.
    InTemporaryDirectory folder_{"corvex-tonight"};
    Session s_;
    ScriptedPlatform platform_;
    RecordingSurface recorded_;
    QPointer<frmTonight> window_;
    int replots_ = 0;
    bool drawMap_ = false;  // the replots draw the map on recorded_
    // The number of BandShown signals since Open, by which a test can tell a dropped result from
    // one that was shown.
    int bandsShown_ = 0;
    std::vector<float> plotted_;
};

TEST_F(TonightWindowTest, TheChannelTableSortsByEachColumnNumbersAsNumbers) {
    Open();
    QTableWidget& table = Table("tblChannel");
    ASSERT_EQ(table.rowCount(), 5);
    // At first the list's own order, strongest first.
    EXPECT_EQ(Column(table, 0), (std::vector<std::string>{"KHOME", "KNEAR", "KTOW", "KAWY", "KOFF"}));
    // The columns from the distance to the margin. The call, city, state and status are compared
    // as text.
    const std::vector<int> numberColumns = {3, 4, 5, 6, 7, 8, 9};
    for (int column = 0; column < table.columnCount(); ++column) {
        if (table.isColumnHidden(column)) continue;  // the antenna's, while omnidirectional
        const bool number = std::find(numberColumns.begin(), numberColumns.end(), column) != numberColumns.end();
        // Two clicks on one header show both directions. The direction is read from the header's
        // indicator, so the test does not depend on which comes first.
        for (int click = 0; click < 2; ++click) {
            ClickHeader(table, column);
            const bool ascending = table.horizontalHeader()->sortIndicatorOrder() == Qt::AscendingOrder;
            const std::vector<std::string> texts = Column(table, column);
            auto less = [number](const std::string& a, const std::string& b) {
                return number ? NumberOf(a) < NumberOf(b) : UpperCase(a) < UpperCase(b);
            };
            const bool sorted = std::is_sorted(texts.begin(), texts.end(), [&](const auto& a, const auto& b) {
                // Descending order swaps the arguments instead of negating the result. Equal
                // neighbours, such as the two distances of 220.2, then still count as sorted.
                return ascending ? less(a, b) : less(b, a);
            });
            EXPECT_TRUE(sorted) << "column " << column << (ascending ? " ascending" : " descending");
        }
    }
    // By distance: 26.2 km before 220.2 km, which text would put first.
    table.sortByColumn(3, Qt::AscendingOrder);
    EXPECT_EQ(Column(table, 3), (std::vector<std::string>{"0.0", "20.0", "26.2", "220.2", "220.2"}));
}

TEST_F(TonightWindowTest, CopyPutsTheShownTableOnTheClipboardTabSeparated) {
    frmTonight& window = Open();
    Click(window, "cmdCopy");
    // The hidden antenna column is left out, and an empty cell still takes its tab. The margins
    // can be followed from the 50 % column: KHOME has 108.5 against KNEAR's 76.9, so 31.6 dB for
    // the one and -31.6 dB for the other. KOFF has no power, so it keeps its distance and aim but
    // no levels.
    EXPECT_EQ(platform_.clipboard,
              "Call\tCity\tState/ country\tDistance (km)\tAim (\xB0)\t50 % (dB\xB5V/m)\t10 % (dB\xB5V/m)\t"
              "Ground (dB\xB5V/m)\tSky 50 % (dB\xB5V/m)\tMargin (dB)\tStatus\n"
              "KHOME\tPLANO\tTX, USA\t0.0\t0.0\t108.5\t108.5\t108.5\t\t31.6\tclear\n"
              "KNEAR\tALLEN\tTX, USA\t20.0\t0.0\t76.9\t76.9\t76.9\t\t-31.6\theard\n"
              "KTOW\tARDMORE\tOK, USA\t220.2\t0.0\t57.6\t64.3\t38.8\t57.5\t-50.9\theard\n"
              "KAWY\tARDMORE\tOK, USA\t220.2\t0.0\t43.5\t50.3\t\t43.5\t-65.0\theard\n"
              "KOFF\tDALLAS\tTX, USA\t26.2\t201.1\t\t\t\t\t\tnone\n");
    // The band's tab, in its order.
    window.findChild<QTabWidget*>(QStringLiteral("tabWho"))->setCurrentIndex(1);
    Click(window, "cmdCopy");
    // Just the header line, up to and including its line break.
    EXPECT_EQ(platform_.clipboard.substr(0, platform_.clipboard.find('\n') + 1),
              "Channel (kHz)\tStrongest\tCity\tState/ country\t50 % (dB\xB5V/m)\tMargin (dB)\tRunner-up\t"
              "Runner-up 50 % (dB\xB5V/m)\n");
    // The line break in front ties 1020 to the start of a row.
    EXPECT_NE(platform_.clipboard.find("\n1020\tKFAR\tDENVER\tCO, USA\t"), std::string::npos) << platform_.clipboard;
}

TEST_F(TonightWindowTest, SaveCsvWritesWhatCorvexCliPredictPrints) {
    frmTonight& window = Open();
    // Home, ground and data folder are those of the window's session. Both sides then predict from
    // the same input and the files can be compared byte for byte.
    const std::string cli = std::string(CORVEX_CLI) + " --data '" + folder_.Path().string() +
                            "' predict --home 33.0198,96.6989 --ground 8 --csv";
    const std::filesystem::path saved = folder_.Path() / "saved.csv";
    platform_.fileToSave = saved.string();
    Click(window, "cmdSaveCsv");
    EXPECT_EQ(platform_.fileDialogSuggestions.back(), "predict-1000-night.csv");
    const auto channel = RunCommand(cli + " --frequency 1000");
    ASSERT_EQ(channel.exitCode, 0) << channel.err;
    EXPECT_EQ(ReadWholeFile(saved), channel.out);

    window.findChild<QRadioButton*>(QStringLiteral("optDay"))->click();
    // Choosing day starts the band again. Saving before it is in could not give the day's rows.
    WaitForBand();
    window.findChild<QTabWidget*>(QStringLiteral("tabWho"))->setCurrentIndex(1);
    Click(window, "cmdSaveCsv");
    EXPECT_EQ(platform_.fileDialogSuggestions.back(), "predict-band-day.csv");
    const auto band = RunCommand(cli + " --band --day");
    ASSERT_EQ(band.exitCode, 0) << band.err;
    EXPECT_EQ(ReadWholeFile(saved), band.out);

    // Cancelled: nothing written.
    std::filesystem::remove(saved);
    // An empty name is how the scripted platform answers for a cancelled file dialog.
    platform_.fileToSave.clear();
    Click(window, "cmdSaveCsv");
    EXPECT_FALSE(std::filesystem::exists(saved));
    // A file that cannot be written is named in a message.
    platform_.fileToSave = (folder_.Path() / "no such folder" / "x.csv").string();
    Click(window, "cmdSaveCsv");
    ASSERT_EQ(platform_.messages.size(), 1u);
    // Just the start is compared, since the reason after it comes from the system and its wording
    // varies.
    EXPECT_EQ(platform_.messages[0].rfind("The CSV file was not saved: ", 0), 0u) << platform_.messages[0];
}

TEST_F(TonightWindowTest, FollowsTheMapsFrequencyHomeAndMomentView) {
    frmTonight& window = Open();
    EXPECT_EQ(Text("lblHeading"), "Home: Plano   TX  33.0198 N  96.6989 W    Ground: Average, 8 mS/m    tonight");
    s_.CurrentFrequency = 1010;
    // Follow makes the window read the session again. Without a moment it shows the night or day
    // view.
    window.Follow(std::nullopt);
    EXPECT_EQ(Column(Table("tblChannel"), 0), (std::vector<std::string>{"KAAA", "KBBB"}));
    EXPECT_FALSE(window.BandComputing()) << "the band does not depend on the map's channel";

    // The moment view chooses its moment, and its end the night again.
    constexpr double kMoment = 1718992800;  // 2024-06-21 18:00 UTC, day at both ends
    window.Follow(kMoment);
    EXPECT_TRUE(window.findChild<QRadioButton*>(QStringLiteral("optMoment"))->isChecked());
    EXPECT_NE(Text("lblHeading").find("at 2024-06-21 18:00 UTC"), std::string::npos);
    // Column 8 is the sky wave's 50 % field, which is empty while the sun is up along the path.
    EXPECT_EQ(Column(Table("tblChannel"), 8), (std::vector<std::string>{"", ""})) << "no sky wave by day";
    window.Follow(std::nullopt);
    EXPECT_TRUE(window.findChild<QRadioButton*>(QStringLiteral("optNight"))->isChecked());
    EXPECT_FALSE(window.findChild<QRadioButton*>(QStringLiteral("optMoment"))->isEnabled());
    EXPECT_EQ(Column(Table("tblChannel"), 8), (std::vector<std::string>{"55.7", "55.7"}));

    QTest::keyClick(&window, Qt::Key_Escape);
    // A null pointer proves that the window was destroyed and not merely hidden.
    EXPECT_TRUE(QTest::qWaitFor([this] { return window_.isNull(); }, 2000)) << "Escape closes the window";
}

TEST_F(TonightWindowTest, ABandRestartedByANewHomeShowsTheNewHomesResultOnly) {
    // Returns while the first band may still be computing, which is the state this test needs.
    Open(false);
    // A home far to the west, before the first band is in.
    s_.HomeLat = 39.7392f;
    s_.HomeLon = 104.9903f;
    window_->Follow(std::nullopt);
    WaitForBand();
    QTest::qWait(100);  // any result of the first start would be in by now
    // One signal for two starts: the result for the first home was dropped. A second one would
    // mean that the old home's band had been shown for a while.
    EXPECT_EQ(bandsShown_, 1);

    PredictionSettings denver;
    denver.HomeLat = s_.HomeLat;
    denver.HomeLon = s_.HomeLon;
    std::vector<ChannelReadResult> failures;
    std::vector<std::string> expected;
    const std::vector<BandLine> lines = PredictBand(denver, failures);
    expected.reserve(lines.size());
    for (const BandLine& line : lines) {
        // Call and level are joined into one text with the level in whole tenths of a dB, so 43.5
        // becomes 435. The cell's text below is brought to the same form, which keeps rounding and
        // number format out of the comparison.
        expected.push_back(line.Best ? FromFileText(line.Best->Station.CallSign).trimmed().toStdString() + " " +
                                           std::to_string(std::lround(line.Best->E50 * 10))
                                     : "");
    }
    QTableWidget& band = Table("tblBand");
    std::vector<std::string> shown;
    shown.reserve(band.rowCount());
    for (int row = 0; row < band.rowCount(); ++row) {
        const std::string call = ToFileText(band.item(row, 1)->text());
        // Column 1 is the strongest station's call and column 4 its 50 % field. A channel without
        // a best station gives an empty text on both sides.
        shown.push_back(
            call.empty() ? "" : call + " " + std::to_string(std::lround(band.item(row, 4)->text().toDouble() * 10)));
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(Text("lblBandProgress").rfind("3 channels with a station file", 0), 0u) << Text("lblBandProgress");
}

TEST_F(TonightWindowTest, ChoosingAGroundSetsTheSessionAndReplotsTheMap) {
    frmTonight& window = Open();
    // KNEAR's ground wave, as row 1 is the second strongest station and column 7 the ground wave.
    const std::string before = Column(Table("tblChannel"), 7)[1];
    auto* ground = window.findChild<QComboBox*>(QStringLiteral("cboGround"));
    ASSERT_EQ(ground->count(), 5);
    ground->setCurrentIndex(0);
    // Setting the index from code does not send activated, which Qt keeps for a user's choice, so
    // the test sends it itself.
    emit ground->activated(0);
    EXPECT_EQ(s_.GroundConductivity, 5000.0f);
    EXPECT_EQ(replots_, 1);
    EXPECT_NE(Column(Table("tblChannel"), 7)[1], before) << "the ground wave over sea water is stronger";
    EXPECT_NE(Text("lblHeading").find("Ground: Sea water, 5000 mS/m"), std::string::npos);
    // A typed ground from Options shows as a choice of its own.
    s_.GroundConductivity = 12.5f;
    window.Follow(std::nullopt);
    // The typed value is added after the five named grounds, because none of them is 12.5.
    ASSERT_EQ(ground->count(), 6);
    EXPECT_EQ(ToFileText(ground->currentText()), "Typed, 12.5 mS/m");
}

TEST_F(TonightWindowTest, BestNullSaysWhyNoNullHelpsAStationWithoutAPredictionOrWithoutRivals) {
    const struct {
        float frequency;
        const char* call;
        const char* line;
    } cases[] = {
        {1000, "KOFF", "KOFF has no prediction at this time: no null can bring it in."},
        {1020, "KFAR", "KFAR is the only station predicted on this channel: no null can raise it."},
    };
    frmTonight& window = Open();
    for (const auto& c : cases) {
        s_.CurrentFrequency = c.frequency;
        window.Follow(std::nullopt);
        QTableWidget& table = Table("tblChannel");
        const std::vector<std::string> calls = Column(table, 0);
        const auto row = std::find(calls.begin(), calls.end(), c.call) - calls.begin();
        // A call that is not in the list gives a row equal to the size, which stops the test
        // before a row that does not exist is selected.
        ASSERT_LT(row, static_cast<long>(calls.size())) << c.call;
        table.setCurrentCell(static_cast<int>(row), 0);
        Click(window, "cmdBestNull");
        EXPECT_EQ(Text("lblBestNull"), c.line);
        EXPECT_EQ(s_.Antenna.Kind, AntennaKind::None) << c.call << ": the antenna stays as it was";
        EXPECT_TRUE(platform_.messages.empty());
    }
    // No station chosen.
    Table("tblChannel").clearSelection();
    Click(window, "cmdBestNull");
    EXPECT_EQ(Text("lblBestNull"), "Choose a station in the channel's list first.");
}

TEST_F(TonightWindowTest, LogLogsTheSelectedStationOfTheChannelAfterItsDialog) {
    frmTonight& window = Open();
    QTableWidget& table = Table("tblChannel");
    const std::vector<std::string> calls = Column(table, 0);
    ASSERT_FALSE(calls.empty());
    table.setCurrentCell(0, 0);
    // Must be set up before the click, which comes back after the dialog has closed. The steps
    // inside run while the dialog is open.
    WhenDialogOpens([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Corvex - Log");
        auto* note = dialog.findChild<QLineEdit*>(QStringLiteral("txtNote"));
        QTest::keyClicks(note, QStringLiteral("over the pest"));
        QTest::keyClick(note, Qt::Key_Enter);
    });
    Click(window, "cmdLog");
    std::vector<LogEntry> entries;
    ASSERT_TRUE(ReadLog(entries).ok);
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].Call, calls[0]);
    EXPECT_EQ(entries[0].FrequencyKhz, 1000);
    EXPECT_EQ(entries[0].Note, "over the pest");

    // Without a station of the channel chosen, nothing is logged and the
    // window says what to do.
    table.clearSelection();
    Click(window, "cmdLog");
    EXPECT_EQ(Text("lblBestNull"), "Choose a station in the channel's list to log it.");
    // The log is read into the same vector again. The count stays at one because reading replaces
    // the entries and no second one was logged.
    ASSERT_TRUE(ReadLog(entries).ok);
    EXPECT_EQ(entries.size(), 1U);
}

TEST_F(TonightWindowTest, TuneSetsTheReceiverToTheChannelOfTheShownTabOrSaysWhyNot) {
    // The receiver starts at 600 kHz, given in Hz, so that reaching 1000 kHz can come from the
    // command alone.
    FakeReceiver radio(600000);
    s_.ReceiverPlace = radio.Place();
    frmTonight& window = Open();
    EXPECT_EQ(Button(window, "cmdTune")->text(), QStringLiteral("Tune"));
    Click(window, "cmdTune");
    // The command travels to the receiver after the click returns, so its frequency has to be
    // waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio.Hz() == 1000000; }, 3000)) << "the channel tab's channel";

    // The band's selected row, by Alt+R.
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("tabWho"));
    tabs->setCurrentIndex(1);
    QTableWidget& band = Table("tblBand");
    const std::vector<std::string> channels = Column(band, 0);
    band.setCurrentCell(static_cast<int>(std::find(channels.begin(), channels.end(), "1020") - channels.begin()), 0);
    // Qt gives a shortcut to the active window, so Alt+R would be lost if the window were merely
    // visible.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_R, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio.Hz() == 1020000; }, 3000));
    // The whole list is compared, so a command sent twice would fail here even though the
    // frequency is right.
    EXPECT_EQ(radio.Commands(), (std::vector<std::string>{"F 1000000", "F 1020000"}));

    // The receiver now answers with an error, and the message must name the channel, the
    // receiver's place and the reply.
    radio.SetMode(FakeReceiver::Mode::Refuse);
    Click(window, "cmdTune");
    ASSERT_TRUE(QTest::qWaitFor([&] { return platform_.messages.size() == 1; }, 3000));
    EXPECT_EQ(platform_.messages[0], "Could not tune to 1020 kHz: receiver at " + radio.Place() +
                                         ": the receiver refused the command (RPRT -9)");
    s_.ReceiverPlace.clear();
    Click(window, "cmdTune");
    // With no receiver set up there is no answer to wait for, and the message is there when the
    // click returns.
    ASSERT_EQ(platform_.messages.size(), 2u);
    EXPECT_EQ(platform_.messages[1].rfind("No receiver is set up", 0), 0u) << platform_.messages[1];
}

// The bundled 1000 kHz channel around Plano, where a loop brings the
// stations behind the strongest one through.
class TonightAntennaTest : public TonightWindowTest {
protected:
    void SetUp() override {
        // The base class copies its own 1000x.dat first. The copy below replaces it, and needs
        // overwrite_existing to do so.
        TonightWindowTest::SetUp();
        std::filesystem::copy(std::filesystem::path(CORVEX_DATA) / "stations" / "1000x.dat",
                              folder_.Path() / "1000x.dat", std::filesystem::copy_options::overwrite_existing);
        // The same home is written out in Cli's arguments. The two must change together, or the
        // window and the tool would predict for different places.
        s_.HomeLat = 33.24278f;
        s_.HomeLon = 96.54139f;
    }
    std::string Cli(const std::string& arguments) {
        const auto run = RunCommand(std::string(CORVEX_CLI) + " --data '" + folder_.Path().string() +
                                    "' predict --frequency 1000 --home 33.24278,96.54139 --csv " + arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run.out;
    }
    QComboBox& Kind() { return *window_->findChild<QComboBox*>(QStringLiteral("cboAntenna")); }
    QSpinBox& Azimuth() { return *window_->findChild<QSpinBox*>(QStringLiteral("spnAntennaAzimuth")); }
    // Finds the antenna's lines among the texts of the last map drawn. It gives nothing unless
    // drawMap_ is set, since otherwise the replots are merely counted.
    std::vector<std::string> Legend() {
        std::vector<std::string> lines;
        for (const std::string& text : Printed(ParseOperations(recorded_.operations))) {
            if (text.find("Loop") != std::string::npos || text.find("Cardioid") != std::string::npos) {
                lines.push_back(text);
            }
        }
        return lines;
    }
};

TEST_F(TonightAntennaTest, TheAntennaRowWeighsBothTabsAndDrawsTheAntennaOnTheMap) {
    // Set before Open so that any replot the window asks for draws on recorded_.
    drawMap_ = true;
    frmTonight& window = Open();
    QTableWidget& table = Table("tblChannel");
    EXPECT_EQ(Column(table, 0).front(), "QKQYK");
    EXPECT_TRUE(table.isColumnHidden(11)) << "no antenna column while omnidirectional";

    Kind().setCurrentIndex(1);  // loop
    Azimuth().setValue(97);
    EXPECT_EQ(s_.Antenna, (ListeningAntenna{AntennaKind::Loop, 97, 30}));
    EXPECT_EQ(Legend(), (std::vector<std::string>{"Loop null: 97\xB0"}));
    // The list is the one corvex-cli prints for the same antenna, in the
    // weighted order.
    EXPECT_EQ(Column(table, 0), (std::vector<std::string>{"QWYUH", "QXEQK", "QKQYK", "QWCPS", "QKLKS", "QKJGS"}));
    EXPECT_FALSE(table.isColumnHidden(11));
    EXPECT_EQ(Column(table, 5)[0], "43.1") << "QWYUH's weighted 50 %";
    // The loop takes 2.8 dB from QWYUH, whose 43.1 above would be 45.9 without it.
    EXPECT_EQ(Column(table, 11)[0], "-2.8");
    platform_.fileToSave = (folder_.Path() / "loop.csv").string();
    Click(window, "cmdSaveCsv");
    EXPECT_EQ(ReadWholeFile(folder_.Path() / "loop.csv"), Cli("--antenna loop:97"));
    EXPECT_EQ(platform_.fileDialogSuggestions.back(), "predict-1000-loop-97-night.csv");
    // The band's channel is weighed alike.
    WaitForBand();
    QTableWidget& band = Table("tblBand");
    const std::vector<std::string> channels = Column(band, 0);
    const auto row = static_cast<int>(std::find(channels.begin(), channels.end(), "1000") - channels.begin());
    EXPECT_EQ(ToFileText(band.item(row, 1)->text()), "QWYUH");
    // Column 6 is the runner-up, which must match the second row of the channel's weighted list.
    EXPECT_EQ(ToFileText(band.item(row, 6)->text()), "QXEQK");

    // The arrow keys step one degree, round the compass; the map follows.
    Azimuth().setFocus();
    QTest::keyClick(&Azimuth(), Qt::Key_Up);
    EXPECT_EQ(s_.Antenna.Azimuth, 98);
    EXPECT_EQ(Legend(), (std::vector<std::string>{"Loop null: 98\xB0"}));
    Azimuth().setValue(359);
    // One step up from 359 goes round to 0 and does not stop at the end of the range.
    QTest::keyClick(&Azimuth(), Qt::Key_Up);
    EXPECT_EQ(s_.Antenna.Azimuth, 0);
    // A typed azimuth counts once it is complete, not at 1 and 12.
    const int replots = replots_;
    // Selecting the whole text first makes the typed digits replace the old azimuth.
    QTest::keyClick(&Azimuth(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&Azimuth(), "120");
    // Digits alone cause no replot. Return below completes the number and causes exactly one.
    EXPECT_EQ(replots_, replots);
    QTest::keyClick(&Azimuth(), Qt::Key_Return);
    EXPECT_EQ(s_.Antenna.Azimuth, 120);
    EXPECT_EQ(replots_, replots + 1);

    // Omnidirectional takes the antenna off the map and the weights off the lists.
    Kind().setCurrentIndex(0);
    EXPECT_EQ(s_.Antenna.Kind, AntennaKind::None);
    // The map was drawn again without the antenna, as the recording holds the latest drawing
    // alone.
    EXPECT_TRUE(Legend().empty());
    EXPECT_EQ(Column(table, 0).front(), "QKQYK");
    EXPECT_EQ(Column(table, 5).front(), "60.4");
    EXPECT_TRUE(table.isColumnHidden(11));
}

TEST_F(TonightAntennaTest, BestNullTurnsTheLoopToWhereTheCliFindsItAndSaysTheGain) {
    frmTonight& window = Open();
    const std::string cli = Cli("--antenna loop:best --for QWYUH");
    // The tool's margin of 6.67 dB appears in the window as 6.7. Its distance from -14.56 dB is
    // 21.23 dB, which the window gives as a gain of 21.2.
    ASSERT_EQ(cli.rfind("# antenna loop 97 margin 6.67\n", 0), 0u) << cli;
    QTableWidget& table = Table("tblChannel");
    table.setCurrentCell(1, 0);
    // Confirms that row 1 is QWYUH in the order without an antenna, on which the selection above
    // relies.
    ASSERT_EQ(ToFileText(table.item(1, 0)->text()), "QWYUH");
    Click(window, "cmdBestNull");
    EXPECT_EQ(s_.Antenna, (ListeningAntenna{AntennaKind::Loop, 97, 30})) << "a loop when omnidirectional was chosen";
    EXPECT_EQ(Azimuth().value(), 97);
    EXPECT_EQ(Kind().currentText(), QStringLiteral("Loop"));
    // The margin with the loop, and its gain over the -14.56 dB without.
    EXPECT_EQ(Text("lblBestNull"), "Loop null at 97\xB0: QWYUH 6.7 dB over the rest, 21.2 dB better than without");
    // The loop moves QWYUH from row 1 to row 0, so the window has to select the station again by
    // its call and not by its row.
    EXPECT_EQ(ToFileText(table.item(table.currentRow(), 0)->text()), "QWYUH") << "the station stays selected";
    EXPECT_EQ(Column(table, 9)[0], "6.7");
    // Turning the antenna by hand clears the line, which spoke of 97 degrees.
    QTest::keyClick(&Azimuth(), Qt::Key_Down);
    EXPECT_EQ(Text("lblBestNull"), "");
}

// The window opened from the main window's command column, and the band's
// rows making their channel the map's.
TEST(TonightFromThePlotWindow, TheBandsRowsPlotTheirChannel) {
    WorkingFolder folder;
    CopyChannels(folder.Path());
    Session s;
    SetStartupConstants(s);
    ReadSessionFile(s);  // the factory settings: Plano, 620 kHz
    ScriptedPlatform platform;
    platform.screenTwips = {1200 * 15.0, 945 * 15.0};
    RecordingSurface recorded;
    frmPlot plot(s, platform, &recorded);
    ShowWithFirstMap(plot);
    EXPECT_EQ(Button(plot, "cmdTonight")->toolTip().left(16), QStringLiteral("Tonight (Alt+W):"));
    QTest::keyClick(&plot, Qt::Key_W, Qt::AltModifier);
    auto* window = plot.findChild<frmTonight*>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->BandComputing(); }, 10000));
    auto* band = window->findChild<QTableWidget*>(QStringLiteral("tblBand"));
    // Rows are looked up by their channel's text, and -1 says that the channel is not listed.
    auto rowOf = [&](const char* frequency) {
        for (int row = 0; row < band->rowCount(); ++row) {
            if (band->item(row, 0)->text() == QLatin1String(frequency)) return row;
        }
        return -1;
    };
    // The band's tab must be in front and the window on screen before a cell has a place that can
    // be clicked.
    window->findChild<QTabWidget*>(QStringLiteral("tabWho"))->setCurrentIndex(1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    // With the first map's operations gone, the first one recorded below belongs to the new plot.
    recorded.operations.clear();
    const int row = rowOf("1000");
    ASSERT_GE(row, 0);
    const QRect cell = band->visualItemRect(band->item(row, 1));
    // A cell scrolled out of view would let the click miss, and the checks after it would fail for
    // the wrong reason.
    ASSERT_TRUE(band->viewport()->rect().contains(cell.center())) << cell.x() << "," << cell.y();
    // A double click as the desktop sends it: a click, then the second press.
    QTest::mouseClick(band->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(band->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(s.CurrentFrequency, 1000.0f);
    // CurrentFrequency is the channel chosen and PlottedFrequency the one drawn, so both together
    // show that the plot was carried out.
    EXPECT_EQ(s.PlottedFrequency, 1000.0f);
    ASSERT_FALSE(recorded.operations.empty());
    EXPECT_EQ(recorded.operations.front(), "clear") << "the map is erased and plotted";
    // The window follows the map to its new channel.
    auto* channel = window->findChild<QTableWidget*>(QStringLiteral("tblChannel"));
    auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("tabWho"));
    // The ampersand marks the letter of the tab's keyboard shortcut and is not shown as such.
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("This &channel, 1000 kHz"));
    EXPECT_EQ(channel->rowCount(), 5);

    // Enter on a row does the same.
    band->setCurrentCell(rowOf("1010"), 0);
    // The key is handled by the widget it is sent to, and the focus puts the table in the state a
    // user pressing Enter would have.
    band->setFocus();
    QTest::keyClick(band, Qt::Key_Return);
    EXPECT_EQ(s.CurrentFrequency, 1010.0f);
    EXPECT_EQ(s.PlottedFrequency, 1010.0f);
    EXPECT_EQ(Column(*channel, 0), (std::vector<std::string>{"KAAA", "KBBB"}));
}

}  // namespace
}  // namespace corvex
