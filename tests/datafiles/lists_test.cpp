/*
 * Checks the loading of the city and call lists into a Session and the cutting of their lines into
 * fields by column. LoadLists reads the city list first and goes on to the call list only if that
 * succeeded; on failure it returns false but leaves what it has read in the session. ParseCityLine
 * and ParseCallLine each take one line, which may end early: the first gives coordinates as
 * numbers, the second as trimmed text.
 */
#include "datafiles/Lists.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/Session.h"
#include "support/InDirectory.h"

namespace corvex {
namespace {

using corvex::testing::MakeTemporaryDirectory;

const std::string kListFixtures = std::string(CORVEX_FIXTURES) + "/lists";

TEST(LoadListsTest, StoresNonEmptyLinesFromEntryOneAsRead) {
    Session s;
    ASSERT_TRUE(LoadLists(s, kListFixtures));

    EXPECT_EQ(s.CityListPath, kListFixtures + "/Corvo.lst");
    EXPECT_EQ(s.CallListPath, kListFixtures + "/StationsCall.DAT");
    // Empty lines (at the start too) are skipped; a line of blanks is an
    // entry; the last line has no line end and still counts.
    ASSERT_EQ(s.CityCount, 4);
    // Entry 0 is an empty placeholder, so the table has one element more than CityCount and the
    // entries run from 1 to CityCount.
    ASSERT_EQ(s.CityLines.size(), 5u);
    EXPECT_EQ(s.CityLines[0], "");
    EXPECT_EQ(s.CityLines[1].substr(0, 19), "US TX      Plano TX");
    EXPECT_EQ(s.CityLines[3], "          ");
    EXPECT_EQ(s.CityLines[4].substr(11, 10), "Toronto ON");
    ASSERT_EQ(s.CallCount, 2);
    EXPECT_EQ(s.CallLines[2].substr(0, 4), "WBAP");
    // Stored exactly as read: no line end, no trimming.
    EXPECT_EQ(s.CallLines[1].size(), 72u);
}

class ListLimitsTest : public ::testing::Test {
protected:
    void SetUp() override { directory_ = MakeTemporaryDirectory("corvex-lists"); }
    void TearDown() override { std::filesystem::remove_all(directory_); }
    // Counts from 1 so that entry n holds "line n"; the text of the last entry then shows where
    // loading stopped.
    void WriteLines(const char* name, int count) {
        std::ofstream out(directory_ / name, std::ios::binary);
        for (int i = 1; i <= count; ++i) out << "line " << i << "\r\n";
    }
    std::filesystem::path directory_;
};

// A list that exactly fills its table, 3400 cities or 9000 calls, loads. One line more makes the
// result false, with the entries that fit kept.
TEST_F(ListLimitsTest, MoreEntriesThanTheTableHoldsIsAReadingErrorWithTheTableFull) {
    const struct {
        int cities, calls;
        bool ok;
        int16_t cityCount, callCount;
    } cases[] = {
        {3400, 9000, true, 3400, 9000},
        {3401, 5, false, 3400, 0},  // the call list is not read after the city list failed
        {5, 9001, false, 5, 9000},
    };
    for (const auto& c : cases) {
        WriteLines(kCityListFile, c.cities);
        WriteLines(kCallListFile, c.calls);
        Session s;
        EXPECT_EQ(LoadLists(s, directory_.string()), c.ok) << c.cities << " " << c.calls;
        EXPECT_EQ(s.CityCount, c.cityCount);
        EXPECT_EQ(s.CityLines.size(), static_cast<size_t>(c.cityCount) + 1);
        EXPECT_EQ(s.CityLines.back(), "line " + std::to_string(c.cityCount));
        EXPECT_EQ(s.CallCount, c.callCount);
    }
}

TEST_F(ListLimitsTest, AMissingListIsAReadingError) {
    WriteLines(kCallListFile, 3);
    Session s;
    EXPECT_FALSE(LoadLists(s, directory_.string()));
    EXPECT_EQ(s.CityCount, 0);
    EXPECT_EQ(s.CallCount, 0);
    // The call list exists here but is not reached once the city list is missing, so even its path
    // stays unset.
    EXPECT_TRUE(s.CallListPath.empty());

    std::filesystem::remove(directory_ / kCallListFile);
    WriteLines(kCityListFile, 3);
    // Now the call list is the missing one: the result is false, yet the three cities stay loaded.
    EXPECT_FALSE(LoadLists(s, directory_.string()));
    EXPECT_EQ(s.CityCount, 3);
    EXPECT_EQ(s.CallCount, 0);
}

// The line is put together by columns, 8 + 6 + 25 + 14 + 9 + 1 + 9 = 72 characters. The name keeps
// its padding blanks and the longitude text keeps its minus sign.
TEST(ParseCallLineTest, TakesTheNameUnchangedAndTheCoordinateTextsTrimmed) {
    const std::string line = std::string("KRLD    ") + "xxxxxx" + "Dallas TX" + std::string(16, ' ') +
                             std::string(14, 'x') + "    32.75" + " " + "    -96.5";
    CallLineFields f = ParseCallLine(line);
    EXPECT_EQ(f.HomeName, "Dallas TX" + std::string(16, ' '));
    EXPECT_EQ(f.LatText, "32.75");
    EXPECT_EQ(f.LonText, "-96.5");

    // A line that ends inside the name gives the part that is there, unpadded, and empty
    // coordinate texts.
    CallLineFields shortLine = ParseCallLine("KRLD    xxxxxxDallas");
    EXPECT_EQ(shortLine.HomeName, "Dallas");
    EXPECT_EQ(shortLine.LatText, "");
    EXPECT_EQ(shortLine.LonText, "");
}

// After the name come 9 columns of latitude, one column whose character does not matter, and 9
// columns of longitude. A decimal comma counts as a point, so "33,25" is 33.25. The longitude
// loses its sign, so "-96.5" and "96.5" both give 96.5, and blank or absent coordinates give 0.
TEST(ParseCityLineTest, ReadsTheNameAndCoordinatesByColumn) {
    const std::string prefix = "US TX      ";               // columns 1 to 11
    const std::string name = "Plano TX                  ";  // columns 12 to 37
    const struct {
        std::string line;
        std::string name;
        float lat, lon;
    } cases[] = {
        {prefix + name + "    33.25" + "|" + "     96.5", name, 33.25f, 96.5f},
        {prefix + name + "    33.25" + " " + "    -96.5", name, 33.25f, 96.5f},
        {prefix + name + "33,25    " + " " + "-96,5    ", name, 33.25f, 96.5f},
        {prefix + name + "         " + " " + "         ", name, 0, 0},
        {prefix + "Plano", "Plano", 0, 0},
    };
    for (const auto& c : cases) {
        CityLineFields f = ParseCityLine(c.line);
        EXPECT_EQ(f.Name, c.name) << c.line;
        EXPECT_FLOAT_EQ(f.Lat, c.lat) << c.line;
        EXPECT_FLOAT_EQ(f.Lon, c.lon) << c.line;
    }
}

}  // namespace
}  // namespace corvex
