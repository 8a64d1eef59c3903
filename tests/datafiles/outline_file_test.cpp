/*
 * Checks LoadOutlineFile, which turns a text file of latitude and longitude pairs into a list of
 * points and keeps that list for later calls. The cache tests change or swap files behind the kept
 * points and look at the first latitude to see whose content came back. The parse tests compare
 * the bundled files with the simple PlainReading, and small files of odd lines with tables of
 * expected points, in both the plain and the pick reading. Their floats are compared by bits.
 */
#include "datafiles/OutlineFile.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "datafiles/LineReader.h"
#include "support/InDirectory.h"

namespace corvex {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Gives -1 when the file cannot be loaded or has no points. None of the cache tests' files starts
// with that latitude, so a failed load cannot pass for a good one.
float FirstLatitude(const std::string& name = kRegionOutlineFile) {
    auto points = LoadOutlineFile(name);
    return points && !points->items.empty() ? points->items.front().Lat : -1;
}

TEST(OutlineFileCache, AChangedFileIsReadAgain) {
    testing::InTemporaryDirectory here("corvex-outline-cache");
    Write(kRegionOutlineFile, "10 260\r\n-2000\r\n");
    EXPECT_EQ(FirstLatitude(), 10);
    // Compares the two pointers, not the points: an unchanged file must yield the very same list.
    EXPECT_EQ(LoadOutlineFile(kRegionOutlineFile), LoadOutlineFile(kRegionOutlineFile));  // kept

    // Another size.
    Write(kRegionOutlineFile, "11.5 260\r\n-2000\r\n");
    EXPECT_EQ(FirstLatitude(), 11.5f);

    // The same size, written at another time.
    const auto changed = fs::last_write_time(kRegionOutlineFile);
    Write(kRegionOutlineFile, "12.5 260\r\n-2000\r\n");
    // Sets the time apart by 5 seconds, since two quick writes may get the same time on a coarse
    // file clock. "11.5" and "12.5" are equally long, so the size gives no hint of the change.
    fs::last_write_time(kRegionOutlineFile, changed + std::chrono::seconds(5));
    EXPECT_EQ(FirstLatitude(), 12.5f);

    // Another file put in its place, with the same size and time.
    Write("other.dat", "13.5 260\r\n-2000\r\n");
    // A rename keeps the size and the time, so after the next line neither differs from what was
    // seen before. Only the identity of the file tells that its content is new.
    fs::last_write_time("other.dat", fs::last_write_time(kRegionOutlineFile));
    fs::rename("other.dat", kRegionOutlineFile);
    EXPECT_EQ(FirstLatitude(), 13.5f);

    fs::remove(kRegionOutlineFile);
    // Points kept from before must not stand in for a file that is gone.
    EXPECT_EQ(LoadOutlineFile(kRegionOutlineFile), nullptr);
}

TEST(OutlineFileCache, PointsAreNeverTakenFromAnotherFolder) {
    testing::InTemporaryDirectory here("corvex-outline-cache");
    fs::create_directories("a");
    fs::create_directories("b");
    Write("a/STATES.dat", "20 260\r\n-2000\r\n");
    Write("b/STATES.dat", "30 260\r\n-2000\r\n");
    const auto changed = fs::last_write_time("a/STATES.dat");
    // Seen from inside its folder, each file now has the same name, size and time, which leaves
    // the folder as the difference.
    fs::last_write_time("b/STATES.dat", changed);
    {
        // The block ends this stay in folder a before b is entered: fs::absolute("b") is resolved
        // against the current folder, which must be the temporary one again.
        testing::InDirectory inA(fs::absolute("a"));
        EXPECT_EQ(FirstLatitude(kStateBordersFile), 20);
    }
    testing::InDirectory inB(fs::absolute("b"));
    EXPECT_EQ(FirstLatitude(kStateBordersFile), 30);
}

// The bundled files as a plain reading of their lines gives them: two
// numbers a line, each rounded once from its decimal to the nearest double
// (strtod) and then to a float, "-100 -100" between the polylines, "-2000"
// at the end. The parse must give these very bits.
std::vector<OutlineItem> PlainReading(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<OutlineItem> items;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "-2000") break;
        char* end = nullptr;
        OutlineItem item;
        // strtod leaves end just after the latitude, where the longitude is read from. Going
        // through double is part of the expected result, as rounding straight to float can differ
        // in the last bit.
        item.Lat = static_cast<float>(std::strtod(line.c_str(), &end));
        item.Lon = static_cast<float>(std::strtod(end, nullptr));
        item.Separator = item.Lat == -100 && item.Lon == -100;
        items.push_back(item);
    }
    return items;
}

// With == on floats, 0 and -0 would pass as equal; their bits differ.
std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

TEST(OutlineFileParse, TheBundledFilesGiveEveryPointBitForBit) {
    for (const char* name : {kRegionOutlineFile, kStateBordersFile}) {
        const fs::path path = fs::path(CORVEX_DATA) / name;
        const auto points = LoadOutlineFile(path.string());
        ASSERT_TRUE(points) << name;
        EXPECT_TRUE(points->complete) << name;
        const std::vector<OutlineItem> expected = PlainReading(path);
        ASSERT_EQ(points->items.size(), expected.size()) << name;
        // Guards against an empty success, since two readings that both stopped early would agree
        // with each other.
        ASSERT_GT(expected.size(), 50000u) << name;
        size_t differing = 0;
        for (size_t i = 0; i < expected.size(); ++i) {
            const OutlineItem& got = points->items[i];
            if (Bits(got.Lat) != Bits(expected[i].Lat) || Bits(got.Lon) != Bits(expected[i].Lon) ||
                got.Separator != expected[i].Separator) {
                // Reports the first five differences only, because one parsing slip could touch
                // tens of thousands of points; the full number is checked after the loop.
                if (++differing <= 5) ADD_FAILURE() << name << ", item " << i;
            }
        }
        EXPECT_EQ(differing, 0u) << name;
    }
}

// Lines a broken or hand-made file may hold, read as they always were: in
// the plain reading (the maps') and in the map pick's, which skips a line
// whose leading number, read over its blanks, is 0.
TEST(OutlineFileParse, UnusualLinesKeepTheirReading) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Point {
        float lat, lon;
    };
    // Rounded to a double first, then to a float, as the reading rounds.
    const float manyDigits = static_cast<float>(12345678901234567890.0);
    const float manyDecimals = static_cast<float>(1.234567890123456789);
    // In "beyond a float", 1e400 overflows even a double, -1e39 only a float, and -1e-400 must
    // give plus zero because bits are compared; the pick drops that line, its leading number
    // having become 0. In the line over the cap, kCap - 2 blanks, the "1" and one more blank fill
    // the cap. The 2 is lost, and the one number left is taken twice, giving {1, 1}.
    const struct {
        const char* what;
        std::string bytes;
        std::vector<Point> plain, pick;
    } cases[] = {
        {"line ends and blanks",
         "1 2\r\n\n   \r\n  3.5 4.25  \n5 6",
         {{1, 2}, {3.5f, 4.25f}, {5, 6}},
         {{1, 2}, {3.5f, 4.25f}, {5, 6}}},
        {"one number, taken twice", "7\r\n", {{7, 7}}, {{7, 7}}},
        {"a third number is left", "1 2 3\r\n", {{1, 2}}, {{1, 2}}},
        {"blanks between", "1   2\r\n", {{1, 2}}, {{1, 2}}},
        {"a tab is part of a number", "3\t4 5\r\n", {{34, 5}}, {{34, 5}}},
        {"other forms",
         "+5 .5\r\n5. 1e3\r\n2.5E-1 -0.125\r\n",
         {{5, 0.5f}, {5, 1000}, {0.25f, -0.125f}},
         {{5, 0.5f}, {5, 1000}, {0.25f, -0.125f}}},
        {"many digits",
         "12345678901234567890 1.234567890123456789\r\n",
         {{manyDigits, manyDecimals}},
         {{manyDigits, manyDecimals}}},
        {"beyond a float", "1e400 -1e39\r\n1e-400 -1e-400\r\n", {{inf, -inf}, {0, 0}}, {{inf, -inf}}},
        {"text", "# a comment\r\nabc 12\r\n0 0\r\n", {{0, 0}, {0, 12}, {0, 0}}, {}},
        {"a separator", "1 2\r\n-100 -100\r\n3 4\r\n", {{1, 2}, {-100, -100}, {3, 4}}, {{1, 2}, {-100, -100}, {3, 4}}},
        {"the end marker", "1 2\r\n-2000\r\n3 4\r\n", {{1, 2}}, {{1, 2}}},
        {"the end marker in another form", "1 2\r\n -2e3 \r\n3 4\r\n", {{1, 2}}, {{1, 2}}},
        {"the end marker split by a blank", "1 2\r\n-200 0\r\n3 4\r\n", {{1, 2}}, {{1, 2}}},
        {"no end marker", "-2000 5\r\n-2000.5 1\r\n", {{-2000, 5}, {-2000.5f, 1}}, {{-2000, 5}, {-2000.5f, 1}}},
        {"a line longer than the cap keeps its start",
         std::string(LineReader::kMaxLineLength - 2, ' ') + "1 2\r\n3 4",
         {{1, 1}, {3, 4}},
         {{1, 1}, {3, 4}}},
    };
    testing::InTemporaryDirectory here("corvex-outline-lines");
    for (const auto& c : cases) {
        Write("lines.dat", c.bytes);
        // Both readings load the same unchanged file in turn, so the pick must not be handed the
        // list kept for the plain one. For "text" the plain reading has three items and the pick
        // none.
        for (const bool pick : {false, true}) {
            const auto points = LoadOutlineFile("lines.dat", pick);
            ASSERT_TRUE(points) << c.what;
            // Holds for the cases without an end marker too: reaching the end of the file is
            // enough.
            EXPECT_TRUE(points->complete) << c.what;
            const std::vector<Point>& expected = pick ? c.pick : c.plain;
            ASSERT_EQ(points->items.size(), expected.size()) << c.what << (pick ? ", pick" : "");
            for (size_t i = 0; i < expected.size(); ++i) {
                const OutlineItem& item = points->items[i];
                EXPECT_EQ(Bits(item.Lat), Bits(expected[i].lat)) << c.what << ", item " << i;
                EXPECT_EQ(Bits(item.Lon), Bits(expected[i].lon)) << c.what << ", item " << i;
                EXPECT_EQ(item.Separator, item.Lat == -100 && item.Lon == -100) << c.what << ", item " << i;
            }
        }
        fs::remove("lines.dat");
    }
}

}  // namespace
}  // namespace corvex
