/*
 * Checks how the programs choose their data folder and fill it at the start. UserDataFolder picks
 * the path from two environment values, CopyBundledData adds the bundled files a folder lacks, and
 * EnterDataFolder puts these steps together and changes the working folder. The tests take the
 * first two alone and then the whole entry, with the environment pointed below a temporary
 * directory so that the real home folder stays out of it. Success is reported as an empty problem
 * text.
 */
#include "datafiles/UserFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/InDirectory.h"
#include "support/RunCommand.h"
#include "support/ScopedVariable.h"

namespace corvex {
namespace {

namespace fs = std::filesystem;

using testing::FolderListing;
using testing::InTemporaryDirectory;
using testing::ScopedVariable;

// The parent folder must exist: a stream creates no folders, and a failed open passes without a
// word here.
void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A bundled folder as the package installs it: the data, and beside it the
// files that are not data.
const std::map<std::string, std::string> kBundled = {
    {"REGION2.dat", "region\r\n"},          {"STATES.dat", "states\r\n"},   {"Corvo.lst", "cities\r\n"},
    {"StationsCall.DAT", "demo calls\r\n"}, {"DEMO-DATA.txt", "demo\r\n"},  {"620x.dat", "demo 620\r\n"},
    {"1230x.dat", "demo 1230\r\n"},         {"README-data.md", "readme\n"}, {"LICENSE-LGPL-3.0.txt", "lgpl\n"},
};
// Compared directly with FolderListing, so the names must stay in byte order: digits, then
// capitals. The readme and the licence are left out because they are bundled but not copied.
const std::vector<std::string> kEveryDataFile = {"1230x.dat",   "620x.dat",   "Corvo.lst",       "DEMO-DATA.txt",
                                                 "REGION2.dat", "STATES.dat", "StationsCall.DAT"};

// Makes missing parents too, and hands the path back so a test can build and name the folder in
// one line.
fs::path MakeBundled(const fs::path& folder) {
    fs::create_directories(folder);
    for (const auto& [name, text] : kBundled) WriteText(folder / name, text);
    return folder;
}

TEST(UserFolderTest, TheFolderComesFromXdgDataHomeOrHome) {
    const struct {
        const char* xdgDataHome;
        const char* home;
        const char* folder;
    } cases[] = {
        {"/data", "/home/ann", "/data/corvex"},
        {nullptr, "/home/ann", "/home/ann/.local/share/corvex"},
        {"", "/home/ann", "/home/ann/.local/share/corvex"},
        {"relative/data", "/home/ann", "/home/ann/.local/share/corvex"},
        {"/data", nullptr, "/data/corvex"},
        {nullptr, nullptr, ""},
        {nullptr, "relative", ""},
    };
    // An absolute XDG_DATA_HOME wins, even with no HOME. Unset, empty or relative, it gives way to
    // HOME with /.local/share added. If HOME is missing or relative as well, the result is the
    // empty string, meaning no folder.
    for (const auto& c : cases) {
        // A null char pointer must not be streamed, so the failure text replaces it with a word.
        EXPECT_EQ(UserDataFolder(c.xdgDataHome, c.home), c.folder)
            << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

TEST(UserFolderTest, AFirstStartCopiesEveryBundledDataFileIntoANewFolder) {
    InTemporaryDirectory here("corvex-user");
    const fs::path bundled = MakeBundled(here.Path() / "bundled");
    // Neither "xdg" nor "deeper" exists yet, so the copy has to make the whole chain of folders.
    const fs::path folder = here.Path() / "xdg" / "deeper" / "corvex";
    const BundledDataCopy copy = CopyBundledData(bundled.string(), folder.string());
    EXPECT_EQ(copy.problem, "");
    // Compares just the count, which leaves the order of the copied names open; the listing below
    // settles which files arrived.
    EXPECT_EQ(copy.copied.size(), kEveryDataFile.size());
    // Only the data: no licence or readme, and no copy left under another name.
    ASSERT_EQ(FolderListing(folder), kEveryDataFile);
    // The listing proves the names alone, so the bytes are compared here.
    for (const std::string& name : kEveryDataFile) {
        EXPECT_EQ(testing::ReadWholeFile(folder / name), kBundled.at(name)) << name;
    }
    // A second start finds everything there.
    const BundledDataCopy again = CopyBundledData(bundled.string(), folder.string());
    EXPECT_EQ(again.problem, "");
    EXPECT_TRUE(again.copied.empty());
}

TEST(UserFolderTest, AFileThereIsNeverReplacedAndImportedStationsGetNoDemoFiles) {
    const struct {
        const char* what;
        std::map<std::string, std::string> there;  // the folder's own files before the start
        std::vector<std::string> copied;           // the bundled files it gets
    } cases[] = {
        {"an own outline file and session",
         {{"REGION2.dat", "my region\r\n"}, {"Corvo.CFG", "my session\r\n"}},
         {"1230x.dat", "620x.dat", "Corvo.lst", "DEMO-DATA.txt", "STATES.dat", "StationsCall.DAT"}},
        {"an outline file in another letter case",
         {{"region2.DAT", "my region\r\n"}},
         {"1230x.dat", "620x.dat", "Corvo.lst", "DEMO-DATA.txt", "STATES.dat", "StationsCall.DAT"}},
        {"imported station data",
         {{"1000x.dat", "real 1000\r\n"}, {"StationsCall.DAT", "real calls\r\n"}},
         {"Corvo.lst", "REGION2.dat", "STATES.dat"}},
        {"imported channel files whose call list is gone",
         {{"1000X.DAT", "real 1000\r\n"}},
         {"Corvo.lst", "REGION2.dat", "STATES.dat"}},
        {"one demo channel file left", {{"620x.dat", "edited 620\r\n"}}, {"Corvo.lst", "REGION2.dat", "STATES.dat"}},
    };
    // Two rules decide each case. A bundled file is held back if its name is there in any letter
    // case: region2.DAT stops REGION2.dat. A channel file already there also holds back the demo
    // channel files, StationsCall.DAT and DEMO-DATA.txt together: with just 620x.dat present, the
    // nine bundled files come down to Corvo.lst, REGION2.dat and STATES.dat.
    for (const auto& c : cases) {
        // A new directory for each case, so files copied for one cannot count as already there for
        // the next.
        InTemporaryDirectory here("corvex-user");
        const fs::path bundled = MakeBundled(here.Path() / "bundled");
        const fs::path folder = here.Path() / "corvex";
        // Has to come before the case's own files are written, as WriteText makes no folders.
        fs::create_directory(folder);
        for (const auto& [name, text] : c.there) WriteText(folder / name, text);

        const BundledDataCopy copy = CopyBundledData(bundled.string(), folder.string());
        EXPECT_EQ(copy.problem, "") << c.what;
        // Sorted first because the order of copying is not being checked; the expected lists must
        // therefore be kept in byte order.
        std::vector<std::string> copied = copy.copied;
        std::sort(copied.begin(), copied.end());
        EXPECT_EQ(copied, c.copied) << c.what;
        for (const auto& [name, text] : c.there) {
            EXPECT_EQ(testing::ReadWholeFile(folder / name), text) << c.what << ": " << name;
        }
        for (const std::string& name : c.copied) {
            EXPECT_EQ(testing::ReadWholeFile(folder / name), kBundled.at(name)) << c.what << ": " << name;
        }
        // Catches strays that the name checks miss. For region2.DAT it is 1 + 6 = 7 entries; a
        // second outline file or a leftover temporary would make it 8.
        EXPECT_EQ(FolderListing(folder).size(), c.there.size() + c.copied.size()) << c.what;
    }
}

TEST(UserFolderTest, ALinkInPlaceOfAFileStaysALink) {
    InTemporaryDirectory here("corvex-user");
    const fs::path bundled = MakeBundled(here.Path() / "bundled");
    const fs::path folder = here.Path() / "corvex";
    fs::create_directory(folder);
    // The link points at nothing, so a plain existence check, which follows links, would call the
    // name free. The copy has to notice the link itself.
    fs::create_symlink(here.Path() / "nowhere" / "Corvo.lst", folder / "Corvo.lst");
    EXPECT_EQ(CopyBundledData(bundled.string(), folder.string()).problem, "");
    EXPECT_TRUE(fs::is_symlink(folder / "Corvo.lst"));
    // Had the copy written through the link, it would have had to make this folder.
    EXPECT_FALSE(fs::exists(here.Path() / "nowhere"));
}

TEST(UserFolderTest, AFolderThatCannotBeMadeOrBundledDataThatCannotBeReadIsSaid) {
    InTemporaryDirectory here("corvex-user");
    const fs::path bundled = MakeBundled(here.Path() / "bundled");
    // A plain file where a parent folder should be makes creating the folder fail for every user.
    WriteText(here.Path() / "plain-file", "not a folder\n");

    const BundledDataCopy blocked = CopyBundledData(bundled.string(), (here.Path() / "plain-file" / "corvex").string());
    // Compares the start alone and leaves the system's reason open. With position 0, rfind can
    // match nowhere but at the beginning, so 0 means the text starts as expected.
    EXPECT_EQ(
        blocked.problem.rfind("cannot create the folder " + (here.Path() / "plain-file" / "corvex").string() + ": ", 0),
        0u)
        << blocked.problem;

    const fs::path folder = here.Path() / "corvex";
    const BundledDataCopy missing = CopyBundledData((here.Path() / "not-installed").string(), folder.string());
    EXPECT_EQ(missing.problem, "cannot read the bundled data in " + (here.Path() / "not-installed").string() +
                                   ": No such file or directory");
    EXPECT_TRUE(missing.copied.empty());
}

TEST(UserFolderTest, TheDataOptionOverridesTheUserFolder) {
    InTemporaryDirectory here("corvex-user");
    const fs::path bundled = MakeBundled(here.Path() / "bundled");
    const fs::path xdg = here.Path() / "xdg";
    const fs::path mine = here.Path() / "mine";
    fs::create_directory(mine);
    // Would lead to xdg/corvex if the option were ignored, so the absence of xdg later shows that
    // the option was obeyed.
    ScopedVariable xdgDataHome("XDG_DATA_HOME", xdg.c_str());

    // Passes true for the installed build, the one that would otherwise work in the user's folder.
    const DataFolderEntry entry = EnterDataFolder(mine.string(), true, bundled.string());
    EXPECT_TRUE(entry.entered);
    EXPECT_EQ(entry.problem, "");
    EXPECT_EQ(entry.folder, mine.string());
    // Entering changes the working folder of the whole process, so relative file names resolve
    // there from now on.
    EXPECT_EQ(fs::current_path(), mine);
    // Nothing is copied into the folder given, and the user's folder is not made.
    EXPECT_TRUE(FolderListing(mine).empty());
    EXPECT_FALSE(fs::exists(xdg));

    const DataFolderEntry missing = EnterDataFolder((here.Path() / "gone").string(), true, bundled.string());
    EXPECT_FALSE(missing.entered);
    EXPECT_EQ(missing.problem,
              "cannot use the data folder " + (here.Path() / "gone").string() + ": No such file or directory");
    // A data folder that cannot be used is an error; there is no falling back to the user's
    // folder.
    EXPECT_FALSE(fs::exists(xdg));
}

TEST(UserFolderTest, TheInstalledBuildWorksInTheUserFolderAndTheOtherWhereItStarted) {
    const struct {
        bool installed;
        const char* xdgDataHome;    // below the test's folder; nullptr: unset
        const char* workingFolder;  // where the programs then work, below the test's folder; nullptr: where started
    } cases[] = {
        {true, "xdg", "xdg/corvex"},
        {true, nullptr, "home/.local/share/corvex"},
        {false, "xdg", nullptr},
    };
    for (const auto& c : cases) {
        InTemporaryDirectory here("corvex-user");
        const fs::path bundled = MakeBundled(here.Path() / "bundled");
        // A named string, so the pointer from c_str stays valid for as long as the variable below
        // is set.
        const std::string xdg = c.xdgDataHome ? (here.Path() / c.xdgDataHome).string() : std::string();
        // With nullptr the variable is unset for the case, so a value from the tester's own
        // environment cannot decide the result.
        ScopedVariable xdgDataHome("XDG_DATA_HOME", c.xdgDataHome ? xdg.c_str() : nullptr);
        // Set in every case, so falling back to HOME stays inside the temporary directory.
        ScopedVariable home("HOME", (here.Path() / "home").c_str());
        const std::string what = c.workingFolder ? c.workingFolder : "(where started)";

        const DataFolderEntry entry = EnterDataFolder(std::nullopt, c.installed, bundled.string());
        EXPECT_TRUE(entry.entered) << what;
        EXPECT_EQ(entry.problem, "") << what;
        // Where no folder is entered, the working folder must still be the temporary directory the
        // case began in.
        const fs::path expected = c.workingFolder ? here.Path() / c.workingFolder : here.Path();
        EXPECT_EQ(fs::current_path(), expected) << what;
        EXPECT_EQ(entry.folder, c.workingFolder ? expected.string() : "") << what;
        if (c.workingFolder) {
            EXPECT_EQ(FolderListing(expected), kEveryDataFile) << what;
        }
        // True for the first case alone: the second has no XDG_DATA_HOME, and in the third the
        // build is not installed and makes no folder.
        EXPECT_EQ(fs::exists(here.Path() / "xdg"), c.workingFolder && c.xdgDataHome) << what;
    }
}

TEST(UserFolderTest, FilesAnInterruptedImportLeftAsideComeBackBeforeAnythingIsCopied) {
    InTemporaryDirectory here("corvex-user");
    const fs::path bundled = MakeBundled(here.Path() / "bundled");
    const fs::path xdg = here.Path() / "xdg";
    // The folder of files set aside lies beside the user's folder, which does not exist yet, as if
    // the import had stopped between moving the old files out and putting the new ones in.
    fs::create_directories(xdg / "corvex.import-old");
    WriteText(xdg / "corvex.import-old" / "1000x.dat", "real 1000\r\n");
    WriteText(xdg / "corvex.import-old" / "Corvo.CFG", "my session\r\n");
    ScopedVariable xdgDataHome("XDG_DATA_HOME", xdg.c_str());

    const DataFolderEntry entry = EnterDataFolder(std::nullopt, true, bundled.string());
    EXPECT_TRUE(entry.entered);
    EXPECT_EQ(entry.problem, "");
    EXPECT_FALSE(fs::exists(xdg / "corvex.import-old"));
    EXPECT_EQ(testing::ReadWholeFile(xdg / "corvex" / "Corvo.CFG"), "my session\r\n");
    // The order shows in the result. 1000x.dat is back before the copy looks, so the demo stations
    // are held back: two files restored and three copied make five. Copying first would have
    // brought in the demo channel files and call list.
    EXPECT_EQ(FolderListing(xdg / "corvex"),
              (std::vector<std::string>{"1000x.dat", "Corvo.CFG", "Corvo.lst", "REGION2.dat", "STATES.dat"}));
}

}  // namespace
}  // namespace corvex
