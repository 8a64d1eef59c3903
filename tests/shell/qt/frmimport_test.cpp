#include "shell/qt/frmImport.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "datafiles/SessionFile.h"
#include "datafiles/SettingsFile.h"
#include "foundation/Session.h"
#include "mapdisplay/RecordingSurface.h"
#include "platform/ScriptedPlatform.h"
#include "shell/qt/WindowTestSupport.h"
#include "shell/qt/frmOpening.h"
#include "shell/qt/frmPlot.h"
#include "support/MakeZip.h"
#include "support/Operations.h"
#include "support/RunCommand.h"

namespace corvex {
namespace {

namespace fs = std::filesystem;
using namespace corvex::testing;

const fs::path kCdbs = fs::path(CORVEX_FIXTURES) / "fcc" / "cdbs";

// Every file below `folder` with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        contents[name] = entry.is_directory() ? "(folder)" : ReadWholeFile(entry.path());
    }
    return contents;
}

// The start-up window over a data folder of its own (the window fixtures,
// the lists and the user's last session), as `corvex --data DIR` runs.
class ImportWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(kListFixtures + "/Corvo.lst", folder_.Path());
        fs::copy(kListFixtures + "/StationsCall.DAT", folder_.Path());
        Session before;
        ReadSessionFile(before);
        before.CurrentFrequency = 540;  // a channel the imported tables have
        before.HomeCity = "Tulsa OK";
        before.ScaleFactor = 400;
        std::ofstream(kSessionFileName, std::ios::binary) << SessionFileText(before, "12/18/2026 4:00:00 PM");
        zips_ = MakeTemporaryDirectory("corvex-zips");
        MakeZip(zips_ / "all-cdbs-tables.zip", TableEntries(kCdbs));
        platform_.dateTimeText = "12/19/2026 7:00:00 AM";
    }
    void TearDown() override { fs::remove_all(zips_); }

    // The start-up window, and its import window opened.
    frmImport& OpenImport() {
        opening_ = std::make_unique<frmOpening>(s_, platform_, folder_.Path().string(), &recorded_);
        opening_->show();
        Click(*opening_, "cmdImport");
        frmImport* import = opening_->ImportWindow();
        EXPECT_NE(import, nullptr);
        EXPECT_TRUE(import->isVisible());
        return *import;
    }

    // Adds `zip` through the file chooser and starts the import.
    void StartImport(frmImport& import, const fs::path& zip) {
        platform_.chooserAnswers = {zip.string()};
        Click(import, "cmdAddZip");
        ASSERT_EQ(import.findChild<QListWidget*>("lstSources")->count(), 1);
        Button(import, "cmdStartImport")->click();
    }

    static void WaitForTheEnd(frmImport& import) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !import.Running(); }, 10000));
    }

    QString Text(QWidget& window, const char* name) const {
        if (auto* label = window.findChild<QLabel*>(QString::fromLatin1(name))) return label->text();
        if (auto* box = window.findChild<QPlainTextEdit*>(QString::fromLatin1(name))) return box->toPlainText();
        return QStringLiteral("(missing)");
    }

    // What an import leaves beside the data folder while it runs.
    bool NothingBesideTheDataFolder() const {
        for (const char* tag : {".import-new", ".import-old"}) {
            if (fs::exists(folder_.Path().string() + tag)) return false;
        }
        return true;
    }

    WorkingFolder folder_;
    fs::path zips_;
    Session s_;
    ScriptedPlatform platform_;
    RecordingSurface recorded_;
    std::unique_ptr<frmOpening> opening_;
};

TEST_F(ImportWindowTest, AnImportEntersTheNewFolderAndExitSavesTheSessionThere) {
    frmImport& import = OpenImport();
    EXPECT_EQ(s_.CallCount, 2);
    const QString demoLine = Text(*opening_, "lblVisit");
    // The user's files that the import does not write.
    std::map<std::string, std::string> kept;
    for (const char* name : {"Corvo.CFG", "Corvo.lst", "REGION2.dat", "STATES.dat"}) kept[name] = ReadWholeFile(name);
    StartImport(import, zips_ / "all-cdbs-tables.zip");
    WaitForTheEnd(import);

    EXPECT_TRUE(Text(import, "lblTable").startsWith("Imported into ")) << Text(import, "lblTable").toStdString();
    EXPECT_TRUE(Text(import, "txtSummary").contains("channels: 5\n")) << Text(import, "txtSummary").toStdString();
    // The program works in the new folder at the old path, with its lists
    // read again: the imported call list has 7 lines.
    EXPECT_EQ(fs::current_path(), folder_.Path());
    EXPECT_TRUE(fs::exists("DATA-SOURCE.txt"));
    EXPECT_TRUE(fs::exists("Corvo.lst"));
    EXPECT_NE(ReadWholeFile("1230x.dat"), ReadWholeFile(kWindowFixtures / "1230x.dat"));
    EXPECT_TRUE(NothingBesideTheDataFolder());
    for (const auto& [name, bytes] : kept) EXPECT_EQ(ReadWholeFile(name), bytes) << name;
    EXPECT_EQ(s_.CallCount, 7);
    EXPECT_NE(Text(*opening_, "lblVisit"), demoLine);
    EXPECT_TRUE(Text(*opening_, "lblVisit").startsWith("FCC CDBS data of "))
        << Text(*opening_, "lblVisit").toStdString();
    // The overview is drawn anew from the new channel files: the fixtures'
    // tables have 1230 kHz, but not 1240 kHz.
    EXPECT_EQ(platform_.messages, std::vector<std::string>{"We had a problem plotting 1240x.dat"});
    platform_.messages.clear();

    // Start, then Exit: the user's session is saved in the new folder.
    import.close();
    Click(*opening_, "cmdEnter");
    frmPlot* plot = opening_->PlotWindow();
    ASSERT_NE(plot, nullptr);
    ShowWithFirstMap(*plot);
    EXPECT_EQ(s_.CurrentFrequency, 540);
    fs::remove(folder_.Path() / kSessionFileName);
    Click(*plot, "cmdExit");
    EXPECT_TRUE(platform_.messages.empty());
    Session saved;
    ReadSessionFile(saved);
    EXPECT_EQ(ReadWholeFile(folder_.Path() / kSessionFileName), SessionFileText(s_, "12/19/2026 7:00:00 AM"));
    EXPECT_EQ(saved.HomeCity, "Tulsa OK");
    EXPECT_EQ(saved.ScaleFactor, 400);
    EXPECT_TRUE(fs::exists(folder_.Path() / kSettingsFileName));
    EXPECT_TRUE(fs::exists(folder_.Path() / "DATA-SOURCE.txt"));
}

TEST_F(ImportWindowTest, CancelOrAFailureLeavesTheDataFolderAsItWas) {
    // A zip cut in the middle, as a broken download leaves it.
    const std::string whole = ReadWholeFile(zips_ / "all-cdbs-tables.zip");
    std::ofstream(zips_ / "cut.zip", std::ios::binary) << whole.substr(0, whole.size() / 2);
    const struct {
        const char* why;
        const char* zip;
        bool cancel;
        const char* outcome;  // the window's line at the end
        const char* message;  // a part of the message shown; none for a cancel
    } cases[] = {
        {"Cancel", "all-cdbs-tables.zip", true, "Cancelled: the data folder is unchanged.", nullptr},
        {"a damaged zip", "cut.zip", false, "The import failed: the data folder is unchanged.", "cut.zip"},
    };
    for (const auto& c : cases) {
        const auto before = Snapshot(folder_.Path());
        platform_.messages.clear();
        recorded_.operations.clear();
        frmImport& import = OpenImport();
        const QString dataLine = Text(*opening_, "lblVisit");
        recorded_.operations.clear();
        StartImport(import, zips_ / c.zip);
        ASSERT_TRUE(import.Running()) << c.why;
        // Pressed before the window has handled anything of the import: it
        // always comes before the new folder would take the old one's place.
        if (c.cancel) Button(import, "cmdCancelImport")->click();
        WaitForTheEnd(import);

        EXPECT_EQ(Text(import, "lblTable").toStdString(), c.outcome) << c.why;
        EXPECT_EQ(Snapshot(folder_.Path()), before) << c.why;
        EXPECT_TRUE(NothingBesideTheDataFolder()) << c.why;
        EXPECT_EQ(fs::current_path(), folder_.Path()) << c.why;
        EXPECT_EQ(Text(*opening_, "lblVisit"), dataLine) << c.why;
        EXPECT_TRUE(recorded_.operations.empty()) << c.why;  // the overview stays as it was
        if (c.message) {
            ASSERT_EQ(platform_.messages.size(), 1u) << c.why;
            EXPECT_EQ(platform_.messages[0].rfind("The import failed: ", 0), 0u) << platform_.messages[0];
            EXPECT_NE(platform_.messages[0].find(c.message), std::string::npos) << platform_.messages[0];
            EXPECT_TRUE(Text(import, "txtSummary").contains(QString::fromLatin1(c.message))) << c.why;
        } else {
            EXPECT_TRUE(platform_.messages.empty()) << c.why;
            EXPECT_TRUE(Text(import, "txtSummary").contains("cancelled")) << c.why;
        }
        // The window may be closed again and the import tried anew.
        EXPECT_EQ(Button(import, "cmdCancelImport")->text(), "Close") << c.why;
        EXPECT_TRUE(Button(import, "cmdStartImport")->isEnabled()) << c.why;
    }
}

TEST_F(ImportWindowTest, SourcesAreChosenInOrderAndEveryButtonIsNamedByItsCaption) {
    frmImport& import = OpenImport();
    auto* sources = import.findChild<QListWidget*>("lstSources");
    EXPECT_FALSE(Button(import, "cmdStartImport")->isEnabled());
    // The accessibility interface names every button by its caption.
    for (QWidget* window : {static_cast<QWidget*>(opening_.get()), static_cast<QWidget*>(&import)}) {
        for (QPushButton* button : window->findChildren<QPushButton*>()) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
            ASSERT_NE(face, nullptr);
            EXPECT_EQ(face->text(QAccessible::Name), button->text()) << button->objectName().toStdString();
        }
    }
    EXPECT_EQ(Button(*opening_, "cmdImport")->text(), "Import FCC data...");

    // A cancelled chooser adds nothing; the same source twice is one.
    platform_.chooserAnswers = {};
    Click(import, "cmdAddZip");
    EXPECT_EQ(sources->count(), 0);
    platform_.chooserAnswers = {(zips_ / "dump.zip").string(), (zips_ / "dump.zip").string()};
    Click(import, "cmdAddZip");
    Click(import, "cmdAddZip");
    platform_.chooserAnswers = {zips_.string()};
    Click(import, "cmdAddFolder");
    ASSERT_EQ(sources->count(), 2);
    EXPECT_EQ(sources->item(0)->text().toStdString(), (zips_ / "dump.zip").string());
    EXPECT_EQ(sources->item(1)->text().toStdString(), zips_.string());
    EXPECT_EQ(platform_.chooserTitles.size(), 4u);
    EXPECT_TRUE(Button(import, "cmdStartImport")->isEnabled());

    sources->setCurrentRow(0);
    Click(import, "cmdRemoveSource");
    ASSERT_EQ(sources->count(), 1);
    EXPECT_EQ(sources->item(0)->text().toStdString(), zips_.string());

    // Close closes the window while nothing runs.
    Click(import, "cmdCancelImport");
    EXPECT_FALSE(import.isVisible());
}

}  // namespace
}  // namespace corvex
