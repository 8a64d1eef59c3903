#include "datafiles/OutlineFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/InDirectory.h"

namespace corvex {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

float FirstLatitude(const std::string& name = kRegionOutlineFile) {
    auto points = LoadOutlineFile(name);
    return points && !points->items.empty() ? points->items.front().Lat : -1;
}

TEST(OutlineFileCache, AChangedFileIsReadAgain) {
    testing::InTemporaryDirectory here("corvex-outline-cache");
    Write(kRegionOutlineFile, "10 260\r\n-2000\r\n");
    EXPECT_EQ(FirstLatitude(), 10);
    EXPECT_EQ(LoadOutlineFile(kRegionOutlineFile), LoadOutlineFile(kRegionOutlineFile));  // kept

    // Another size.
    Write(kRegionOutlineFile, "11.5 260\r\n-2000\r\n");
    EXPECT_EQ(FirstLatitude(), 11.5f);

    // The same size, written at another time.
    const auto changed = fs::last_write_time(kRegionOutlineFile);
    Write(kRegionOutlineFile, "12.5 260\r\n-2000\r\n");
    fs::last_write_time(kRegionOutlineFile, changed + std::chrono::seconds(5));
    EXPECT_EQ(FirstLatitude(), 12.5f);

    // Another file put in its place, with the same size and time.
    Write("other.dat", "13.5 260\r\n-2000\r\n");
    fs::last_write_time("other.dat", fs::last_write_time(kRegionOutlineFile));
    fs::rename("other.dat", kRegionOutlineFile);
    EXPECT_EQ(FirstLatitude(), 13.5f);

    fs::remove(kRegionOutlineFile);
    EXPECT_EQ(LoadOutlineFile(kRegionOutlineFile), nullptr);
}

TEST(OutlineFileCache, PointsAreNeverTakenFromAnotherFolder) {
    testing::InTemporaryDirectory here("corvex-outline-cache");
    fs::create_directories("a");
    fs::create_directories("b");
    Write("a/STATES.dat", "20 260\r\n-2000\r\n");
    Write("b/STATES.dat", "30 260\r\n-2000\r\n");
    const auto changed = fs::last_write_time("a/STATES.dat");
    fs::last_write_time("b/STATES.dat", changed);
    {
        testing::InDirectory inA(fs::absolute("a"));
        EXPECT_EQ(FirstLatitude(kStateBordersFile), 20);
    }
    testing::InDirectory inB(fs::absolute("b"));
    EXPECT_EQ(FirstLatitude(kStateBordersFile), 30);
}

}  // namespace
}  // namespace corvex
