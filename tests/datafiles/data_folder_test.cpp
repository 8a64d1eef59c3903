#include "datafiles/DataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/InDirectory.h"

namespace corvex {
namespace {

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

}  // namespace
}  // namespace corvex
