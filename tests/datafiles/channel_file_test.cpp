#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafiles/ChannelFile.h"
#include "support/InDirectory.h"

namespace corvex {
namespace {

using testing::InDirectory;

class ChannelFiles : public ::testing::Test {
protected:
    InDirectory here_{CORVEX_FIXTURES "/channels"};
};

TEST(ChannelFileName, IsTheWholeFrequencyFollowedByTheSuffix) {
    EXPECT_EQ(ChannelFileName(1230), "1230x.dat");
    EXPECT_EQ(ChannelFileName(530), "530x.dat");
    EXPECT_EQ(ChannelFileName(1235.5f), "1235.5x.dat");
}

TEST_F(ChannelFiles, MainMapReaderReadsEveryRecordWithItsTowers) {
    std::vector<StationRecord> records;
    auto result = ReadChannelRecords(620, [&](StationRecord& r) { records.push_back(r); });
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.fileName, "620x.dat");
    ASSERT_EQ(records.size(), 5u);

    const StationRecord& cardioid = records[0];
    EXPECT_EQ(cardioid.CallSign, "KCRD");
    EXPECT_EQ(cardioid.City, "DALLAS");
    EXPECT_EQ(cardioid.State, "TX");
    EXPECT_EQ(cardioid.Country, "USA");
    EXPECT_EQ(cardioid.HoursCode, "U");
    EXPECT_FLOAT_EQ(cardioid.Latitude, 32.78f);
    EXPECT_FLOAT_EQ(cardioid.Longitude, 96.8f);
    EXPECT_FLOAT_EQ(cardioid.Power, 1);
    EXPECT_EQ(cardioid.TowerCount, 2);
    EXPECT_EQ(cardioid.Towers[2].Switch, "0");
    EXPECT_FLOAT_EQ(cardioid.Towers[2].FieldRatio, 1);
    EXPECT_FLOAT_EQ(cardioid.Towers[2].Height, 60);
    EXPECT_FLOAT_EQ(cardioid.Towers[2].Phase, -90);
    EXPECT_FLOAT_EQ(cardioid.Towers[2].Spacing, 90);
    EXPECT_FLOAT_EQ(cardioid.Towers[2].Bearing, 0);
    // Element 0 is the reference point and is never written.
    EXPECT_EQ(cardioid.Towers[0].Switch, "");
    EXPECT_EQ(cardioid.Towers[0].Spacing, 0);

    EXPECT_EQ(records[1].CallSign, "kabc");  // trimmed, case kept
    EXPECT_EQ(records[3].CallSign, "WZRO");  // a zero field ratio is still drawn by the map
    EXPECT_EQ(records[4].TowerCount, 12);    // twelve towers read completely
    EXPECT_FLOAT_EQ(records[4].Towers[12].Spacing, 330);
}

TEST_F(ChannelFiles, FileNamesMatchWhateverTheLetterCase) {
    int count = 0;
    auto result = ReadChannelRecords(1230, [&](StationRecord& r) {
        EXPECT_EQ(r.CallSign, "WONE");
        ++count;
    });
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(count, 1);
}

TEST_F(ChannelFiles, MainMapReaderErrors) {
    std::vector<std::string> calls;
    auto collect = [&](StationRecord& r) { calls.push_back(r.CallSign); };

    auto missing = ReadChannelRecords(1000, collect);
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.fileName, "1000x.dat");

    auto offRaster = ReadChannelRecords(1235.5f, collect);
    EXPECT_FALSE(offRaster.ok);

    // Thirteen towers would overrun the table: the records before it stay read.
    auto thirteen = ReadChannelRecords(1240, collect);
    EXPECT_FALSE(thirteen.ok);
    EXPECT_EQ(calls, std::vector<std::string>{"KBIG"});
}

TEST_F(ChannelFiles, MainMapReaderStopsAtARecordCutShort) {
    std::vector<std::string> calls;
    auto result = ReadChannelRecords(1250, [&](StationRecord& r) { calls.push_back(r.CallSign); });
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(calls, std::vector<std::string>{"KLF"});
}

TEST_F(ChannelFiles, LookupTellsRecordsApartByCallHoursAndTowerCount) {
    struct Case {
        StationKey key;
        int found;
        float firstSpacing;  // of tower 2 where the record has one
    } cases[] = {
        {{"KABC", "D", 1}, 1, -1},  {{"kabc", "N", 3}, 1, 90}, {{"KABC", "N", 1}, 0, -1},
        {{"KCRD", "U", 2}, 1, 90},  {{"WZRO", "N", 2}, 0, -1},  // its second tower has no field
        {{"XETW", "U", 12}, 1, 30}, {{"NONE", "U", 1}, 0, -1},
    };
    for (const auto& c : cases) {
        StationRecord record;
        int found = -1;
        auto result = LookupStation(620, c.key, record, found);
        EXPECT_TRUE(result.ok) << c.key.CallSign;
        EXPECT_EQ(found, c.found) << c.key.CallSign << " " << c.key.HoursCode;
        if (c.found > 0) {
            EXPECT_EQ(record.HoursCode, c.key.HoursCode);
            EXPECT_EQ(record.TowerCount, c.key.TowerCount);
            if (c.firstSpacing >= 0) {
                EXPECT_FLOAT_EQ(record.Towers[2].Spacing, c.firstSpacing);
            }
        }
    }
}

TEST_F(ChannelFiles, LookupErrors) {
    StationRecord record;
    int found = 0;
    EXPECT_FALSE(LookupStation(1000, {"KABC", "D", 1}, record, found).ok);
    EXPECT_FALSE(LookupStation(1240, {"KBAD", "N", 13}, record, found).ok);
}

TEST_F(ChannelFiles, ListingFindsEveryRecordOfACallSign) {
    std::vector<std::string> hours;
    auto result = ListStations(620, "KABC", [&](const StationRecord& r, const RecordFields&) {
        hours.push_back(r.HoursCode);
        return true;
    });
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(hours, std::vector<std::string>{"N"});  // " kabc " is not upper case

    hours.clear();
    ListStations(620, "KCRD", [&](const StationRecord& r, const RecordFields&) {
        hours.push_back(r.HoursCode + std::to_string(r.TowerCount));
        return true;
    });
    EXPECT_EQ(hours, std::vector<std::string>{"U2"});

    EXPECT_FALSE(ListStations(1000, "KABC", [](const StationRecord&, const RecordFields&) { return true; }).ok);
}

// Tower lines are passed over, also those whose switch "1" makes them start
// with a digit like a record line.
TEST_F(ChannelFiles, PositionScanTakesRecordLinesButNeverTheLastLine) {
    std::vector<std::string> calls;
    auto result = ScanStationPositions(620, [&](const StationRecord& r) { calls.push_back(r.CallSign); });
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(calls, (std::vector<std::string>{"KCRD", "kabc", "KABC", "WZRO", "XETW"}));

    // A file whose last line is a record line: that line is not examined.
    calls.clear();
    ScanStationPositions(1250, [&](const StationRecord& r) { calls.push_back(r.CallSign); });
    EXPECT_EQ(calls, (std::vector<std::string>{"KLF", "KCUT"}));

    EXPECT_FALSE(ScanStationPositions(1000, [](const StationRecord&) {}).ok);
}

// damaged/700x.dat: a power of 1e38, a spacing of 1e30, a latitude of 1e308,
// a longitude of 400, a good record, one at the largest values a record may
// have, and one cut off by the end of the file.
TEST(DamagedChannelFile, RecordsNoStationCanHaveArePassedOverOrAreReadErrors) {
    InDirectory here(CORVEX_FIXTURES "/damaged");
    std::vector<std::string> calls;
    EXPECT_TRUE(ReadChannelRecords(700, [&](StationRecord& r) { calls.push_back(r.CallSign); }).ok);
    EXPECT_EQ(calls, (std::vector<std::string>{"QGOOD", "QLIMIT"}));

    // The scan reads no towers: only the record lines' values count.
    calls.clear();
    EXPECT_TRUE(ScanStationPositions(700, [&](const StationRecord& r) { calls.push_back(r.CallSign); }).ok);
    EXPECT_EQ(calls, (std::vector<std::string>{"QSPACE", "QGOOD", "QLIMIT", "QCUT"}));

    const struct {
        StationKey key;
        bool ok;
        int found;
    } lookups[] = {
        {{"QGOOD", "D", 1}, true, 1},   {{"QLIMIT", "U", 12}, true, 1}, {{"QSPACE", "N", 2}, false, 0},
        {{"QPOWER", "U", 1}, false, 0}, {{"QCOORD", "D", 1}, false, 0}, {{"QLON", "D", 1}, false, 0},
        {{"QCUT", "N", 3}, false, 0},
    };
    for (const auto& c : lookups) {
        StationRecord record;
        int found = -1;
        EXPECT_EQ(LookupStation(700, c.key, record, found).ok, c.ok) << c.key.CallSign;
        EXPECT_EQ(found, c.found) << c.key.CallSign;
    }
}

TEST(ChannelRecordLine, ShortLinesRepeatTheLastFieldAndNumbersReadLeadingDigits) {
    StationRecord r;
    ParseRecordLine("1,KSHT,TOWN", r);
    EXPECT_EQ(r.CallSign, "KSHT");
    EXPECT_EQ(r.State, "TOWN");
    EXPECT_EQ(r.HoursCode, "TOWN");
    EXPECT_EQ(r.TowerCount, 0);

    ParseRecordLine("1,KNUM,A,B,C,N, 3 2.5N,abc,1 0,x,y,2.5", r);
    EXPECT_FLOAT_EQ(r.Latitude, 32.5f);
    EXPECT_FLOAT_EQ(r.Longitude, 0);
    EXPECT_FLOAT_EQ(r.Power, 10);
    EXPECT_EQ(r.TowerCount, 2);  // halves go to the even neighbour

    TowerEntry t;
    ParseTowerLine("1,0.5,100,-45.5,90,270", t);
    EXPECT_EQ(t.Switch, "1");
    EXPECT_FLOAT_EQ(t.FieldRatio, 0.5f);
    EXPECT_FLOAT_EQ(t.Phase, -45.5f);
    EXPECT_FLOAT_EQ(t.Bearing, 270);
}

}  // namespace
}  // namespace corvex
