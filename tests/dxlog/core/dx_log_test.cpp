/*
 * Checks how a station heard becomes a log entry, and what is worked out from a list of entries.
 * LogStation takes a request of frequency, call, hours, moment and note, finds the station in the
 * channel file, and either stores an entry or says why it cannot. Those tests run on copied
 * channel files in a temporary directory, where the log is made as well. The totals, the list of
 * missing states and the text forms need no files and are tested on entries built in memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "datafiles/LogDatabase.h"
#include "datafiles/SessionFile.h"
#include "dxlog/DxLog.h"
#include "foundation/Session.h"
#include "listening/SunTimes.h"
#include "support/InDirectory.h"

namespace corvex {
namespace {

using testing::InTemporaryDirectory;

// The channels of tests/fixtures/dxlog (KNEAR 20 km north of home, KTOW by
// day and by night, CFAR in Ontario) and its Corvo.CFG (home at Plano TX).
class DxLogTest : public ::testing::Test {
protected:
    // The files have to be in place before the session is read, because ReadSessionFile is given
    // no path.
    DxLogTest() {
        for (const auto& file : std::filesystem::directory_iterator(std::string(CORVEX_FIXTURES) + "/dxlog"))
            std::filesystem::copy(file.path(), here_.Path() / file.path().filename());
        SetStartupConstants(session_);
        ReadSessionFile(session_);
    }
    static UtcTime At(const char* moment) { return *ParseMoment(moment); }

    InTemporaryDirectory here_{"corvex-dxlog"};
    Session session_;
};

TEST_F(DxLogTest, LoggingAStationTakesItsRecordOfThatMoment) {
    // Night at the site: the N record and its sky wave; by day the D record.
    const struct {
        const char* at;
        const char* hours;  // asked for; empty: the one on the air
        const char* logged;
        bool predicted;
    } cases[] = {
        {"2026-12-18T03:00Z", "", "N", true},
        {"2026-12-18T18:00Z", "", "D", true},
        {"2026-12-18T18:05Z", "N", "N", false},  // logged by day, off the air then
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        // The call is in lower case and the moment 42 seconds past the minute; the entry must hold
        // KTOW and the bare minute.
        const LogOutcome o = LogStation(session_, {1000, "ktow", c.hours, At(c.at) + 42, "fair"});
        ASSERT_TRUE(o.ok) << o.problem;
        EXPECT_FALSE(o.alreadyThere);
        EXPECT_EQ(o.entry.Hours, c.logged);
        EXPECT_EQ(o.entry.Utc, static_cast<int64_t>(At(c.at)));  // the minute, seconds left out
        EXPECT_EQ(o.entry.E50.has_value(), c.predicted);
        EXPECT_EQ(o.entry.Call, "KTOW");
        EXPECT_EQ(o.entry.City, "ARDMORE");
        EXPECT_DOUBLE_EQ(o.entry.DistanceKm, 220.2);
        EXPECT_DOUBLE_EQ(o.entry.AimDeg, 0.0);
        EXPECT_DOUBLE_EQ(o.entry.HomeLat, 33.0198);
        EXPECT_EQ(o.entry.Note, "fair");
    }
    // The first case was logged at 03:00:42 and cut to 03:00, so this request meets the same
    // minute. It is reported as already there and adds no fourth entry.
    EXPECT_TRUE(LogStation(session_, {1000, "KTOW", "", At("2026-12-18T03:00Z"), ""}).alreadyThere);
    std::vector<LogEntry> entries;
    ASSERT_TRUE(ReadLog(entries).ok);
    EXPECT_EQ(entries.size(), 3U);
}

TEST_F(DxLogTest, WhatCannotBeLoggedSaysWhy) {
    // The failures differ in how far the request gets: the channel file lacks the station, the
    // station lacks the hours, the file cannot be read, or the frequency is out of range.
    const struct {
        LogRequest request;
        const char* problem;
    } cases[] = {
        {{1010, "KTOW", "", 0, ""}, "no station KTOW on 1010 kHz (1010x.dat)"},
        {{1000, "KTOW", "C", 0, ""}, "KTOW on 1000 kHz has no record of hours C (it has D, N)"},
        {{1020, "KTOW", "", 0, ""}, "cannot read the channel file 1020x.dat"},
        {{14000, "KTOW", "", 0, ""}, "14000 kHz is not a medium-wave channel (530 to 1700 kHz)"},
    };
    for (const auto& c : cases) {
        const LogOutcome o = LogStation(session_, c.request);
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.problem, c.problem);
    }
    // A refused request does not even create an empty log.
    EXPECT_FALSE(std::filesystem::exists(kLogFileName));
}

// Leaves the moment at 0 and the hours, aim and E50 unset; the expected CSV line below relies on
// that.
LogEntry Heard(const char* call, float frequency, const char* state, const char* country, double km) {
    LogEntry e;
    e.Call = call;
    e.FrequencyKhz = frequency;
    e.State = state;
    e.Country = country;
    e.DistanceKm = km;
    return e;
}

TEST(DxLogTotals, CountStationsChannelsStatesCountriesAndTheFarthest) {
    // Two states, one province, one country beside the USA; KNEAR twice.
    const std::vector<LogEntry> entries = {
        Heard("KNEAR", 1000, "TX", "USA", 20),   Heard("KNEAR", 1010, "TX", "USA", 20),
        Heard("KTOW", 1000, "OK", "USA", 220.2), Heard("CFAR", 1000, "ON", "CANADA", 1912.8),
        Heard("KTOW", 1000, "OK", "USA", 220.2),
    };
    const LogTotals t = TotalsOf(entries);
    // Stations count by call, so KNEAR on two channels is one. TX, OK and ON make three states,
    // since a province counts as one.
    EXPECT_EQ(t.stations, 3);
    EXPECT_EQ(t.channels, 2);
    EXPECT_EQ(t.states, 3);
    EXPECT_EQ(t.countries, 2);
    ASSERT_TRUE(t.farthest);
    EXPECT_EQ(t.farthest->Call, "CFAR");
    EXPECT_FALSE(TotalsOf({}).farthest);

    Session session;
    // The cities start at index 1, so the count is 6 with seven lines. TX and ON are logged, the
    // Mexican line is passed over, and NY comes once in spite of its two cities.
    session.CityLines = {"",
                         "US TX      Plano TX USA                33.0198   96.6989",
                         "US NY      New York City NY USA        40.7143   74.0060",
                         "CA ON      Toronto ON CAN              43.7001   79.4163",
                         "CA QC      Montreal QC CAN             45.5088   73.5878",
                         "MX CMX     Mexico City CMX MEX         19.4285   99.1277",
                         "US NY      Buffalo NY USA              42.8864   78.8784"};
    session.CityCount = 6;
    EXPECT_EQ(StatesNotLogged(session, entries), (std::vector<std::string>{"NY", "QC"}));
}

TEST(DxLogText, MomentsAndCsvLines) {
    EXPECT_EQ(LogMomentText(0), "1970-01-01T00:00Z");
    // Seconds are cut off, not rounded: 59.9 of them must not carry the moment into the next day.
    EXPECT_EQ(LogMomentText(WholeMinute(*ParseMoment("2026-12-18T23:59Z") + 59.9)), "2026-12-18T23:59Z");
    LogEntry e = Heard("KTOW", 1000, "OK", "USA", 220.2);
    e.City = "SAN JOS\xC3\x89 \"EL PUEBLO\"";
    e.Note = "fading, then \"clear\"";
    e.Qsl = true;
    e.E50 = 47.7;
    // Quotes inside a text are doubled, and the accented letter passes through as its two bytes.
    // Distance and aim get one decimal, E50 two.
    EXPECT_EQ(LogCsvLine(e),
              "1970-01-01T00:00Z,1000,\"KTOW\",\"SAN JOS\xC3\x89 \"\"EL PUEBLO\"\"\",\"OK\",\"USA\",\"\","
              "220.2,0.0,47.70,\"fading, then \"\"clear\"\"\",Y\n");
}

}  // namespace
}  // namespace corvex
