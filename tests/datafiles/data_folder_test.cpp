/*
 * Checks how a data folder is recognised and described: which file names count as channel files,
 * what the notice about absent station data mentions, and how DATA-SOURCE.txt is condensed into
 * one start-up line. The first and last tests give each case a temporary directory of its own and
 * call the functions without a path, so the current directory is examined.
 */
#include "datafiles/DataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/InDirectory.h"

namespace corvex {
namespace {

// A number has to stand before the x and .dat has to end the name, so "x.dat" and "620x.dat.bak"
// do not count.
TEST(DataFolderTest, ChannelFilesAreFoundWhateverTheirLetterCase) {
    const struct {
        const char* file;  // the one file in the folder, or none
        bool found;
    } cases[] = {
        {nullptr, false},       {"620x.dat", true}, {"1230X.DAT", true},     {"1000.5x.dat", true},
        {"REGION2.dat", false}, {"x.dat", false},   {"620x.dat.bak", false}, {"Corvo.CFG", false},
    };
    for (const auto& c : cases) {
        testing::InTemporaryDirectory here("corvex-folder");
        if (c.file) std::ofstream(c.file) << "1,KAAA\n";
        EXPECT_EQ(FolderHasChannelFiles(), c.found) << (c.file ? c.file : "(empty)");
    }
    EXPECT_FALSE(FolderHasChannelFiles("/no/such/folder"));
}

TEST(DataFolderTest, TheNoticeSaysWhereItLookedAndWhatTheFolderNeeds) {
    const std::string notice = MissingStationDataNotice("/home/user/Downloads");
    EXPECT_NE(notice.find("/home/user/Downloads"), std::string::npos);
    EXPECT_NE(notice.find("620x.dat"), std::string::npos);
    EXPECT_NE(notice.find("REGION2.dat and STATES.dat"), std::string::npos);
}

TEST(DataFolderTest, TheDataSourceFileGivesTheStartUpLine) {
    const struct {
        const char* text;  // DATA-SOURCE.txt, or none
        const char* line;  // the start-up line, or "" for none
    } cases[] = {
        {nullptr, ""},
        {"source: CDBS\r\nFCC data of: 2026-12-15 10:00 (the newest)\r\nstations: 6 (USA 3)\r\n",
         "FCC CDBS data of 2026-12-15: 6 stations"},
        {"source: LMS (its gis_ copies)\nFCC data of: 2026-01-02 08:00\nstations: 1234567\n",
         "FCC LMS data of 2026-01-02: 1,234,567 stations"},
        {"source: LMS\r\nFCC data of: 2026-01-02\r\nstations: 1\r\n", "FCC LMS data of 2026-01-02: 1 station"},
        {"source: CDBS\r\nstations: 6\r\n", ""},  // no date: the file says nothing to show
        {"", ""},
    };
    for (const auto& c : cases) {
        testing::InTemporaryDirectory here("corvex-source");
        // The name differs in letter case from DATA-SOURCE.txt, so the lookup has to ignore case.
        // Binary mode keeps the line ends of each case as given.
        if (c.text) std::ofstream("data-source.TXT", std::ios::binary) << c.text;
        const auto facts = ReadDataSource();
        EXPECT_EQ(facts ? DataSourceLine(*facts) : "", c.line) << (c.text ? c.text : "(no file)");
    }
}

}  // namespace
}  // namespace corvex
