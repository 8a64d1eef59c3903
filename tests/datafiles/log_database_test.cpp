/*
 * Checks that log entries survive being added, changed, deleted and copied, and that a file which
 * is not a usable log is refused and left unchanged. Each test works in a temporary folder, where
 * the log functions find the file under its default name; the tests hold no connection, so what
 * one call stores the next must find there. AddToLog puts ids into the entries it is given, and
 * the later update and delete use those ids.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "datafiles/LogDatabase.h"
#include "support/InDirectory.h"
#include "support/RunCommand.h"

namespace corvex {
namespace {

using testing::FolderListing;
using testing::InTemporaryDirectory;
using testing::ReadWholeFile;

// Fills an entry with values that a careless round trip would spoil: a two-byte UTF-8 letter,
// double quotes inside the note, and decimals without an exact binary form. The parameters are the
// three values by which AddToLog recognises an entry it already has.
LogEntry Entry(const char* call, float frequency, int64_t utc) {
    LogEntry e;
    e.Call = call;
    e.FrequencyKhz = frequency;
    e.Utc = utc;
    e.City = "SAN JOS\xC3\x89";
    e.State = "TX";
    e.Country = "USA";
    e.Hours = "N";
    e.DistanceKm = 220.2;
    e.AimDeg = 12.5;
    e.HomeLat = 33.0198;
    e.HomeLon = 96.6989;
    e.E50 = 47.73;
    e.Note = "fading \"deep\"";
    return e;
}

TEST(LogDatabase, EntriesStayAsWrittenAcrossOpeningsAndChanges) {
    InTemporaryDirectory here("corvex-log");
    std::vector<LogEntry> none;
    ASSERT_TRUE(ReadLog(none).ok);  // no file yet: an empty log, and no file made
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(FolderListing(here.Path()).empty());

    std::vector<LogEntry> written = {Entry("KTOW", 1000, 1800000000), Entry("KNEAR", 1010, 1700000040)};
    // E50 can be absent, and must then come back absent, not as 0.
    written[1].E50.reset();
    written[1].Qsl = true;
    LogAddCounts counts;
    ASSERT_TRUE(AddToLog(written, counts).ok);
    EXPECT_EQ(counts.added, 2);
    EXPECT_NE(written[0].Id, written[1].Id);

    std::vector<LogEntry> read;
    ASSERT_TRUE(ReadLog(read).ok);
    EXPECT_EQ(read, (std::vector<LogEntry>{written[1], written[0]}));  // oldest first

    // The same call, channel and minute is there already; another minute is not.
    std::vector<LogEntry> again = {Entry("KTOW", 1000, 1800000000), Entry("KTOW", 1000, 1800000060)};
    // The second entry is 60 seconds later, so it falls in the next minute and is added. The
    // counts are those of this call alone: added is 1, not 3.
    ASSERT_TRUE(AddToLog(again, counts).ok);
    EXPECT_EQ(counts.added, 1);
    EXPECT_EQ(counts.alreadyThere, 1);

    std::set<std::string> calls;
    // KTOW is in the log twice on 1000 but is one call; KNEAR is on 1010 and stays out.
    ASSERT_TRUE(HeardCalls(1000, calls).ok);
    EXPECT_EQ(calls, (std::set<std::string>{"KTOW"}));

    LogEntry changed = written[0];
    changed.Note = "QSL card asked for";
    changed.Qsl = true;
    ASSERT_TRUE(UpdateLogEntry(changed).ok);
    ASSERT_TRUE(DeleteLogEntry(written[1].Id).ok);
    ASSERT_TRUE(ReadLog(read).ok);
    // Three entries were stored and KNEAR's was deleted, which leaves the changed KTOW entry and
    // the one a minute after it.
    ASSERT_EQ(read.size(), 2U);
    EXPECT_EQ(read[0], changed);
    EXPECT_EQ(read[1].Utc, 1800000060);
}

// Builds the file through SQLite directly, so that the log's own code has no part in it. ASSERT_EQ
// needs a function returning void, and its failure leaves this helper only, not the calling test.
void MakeSqliteFile(const char* path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path, &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

TEST(LogDatabase, ADamagedOrForeignFileIsReportedAndLeftByteForByte) {
    const struct {
        const char* what;
        std::string bytes;  // written as the log file; empty: made by `sql`
        std::string sql;
        const char* reason;
    } cases[] = {
        {"text", "KTOW 1000 2026-12-18\n", "", "file is not a database"},
        {"an empty file", "", "", "it is not a Corvex log"},
        {"another program's database", "", "CREATE TABLE contacts (name TEXT); INSERT INTO contacts VALUES ('x');",
         "it is not a Corvex log"},
        {"a newer log", "",
         "PRAGMA application_id = 1131574904; PRAGMA user_version = 7; CREATE TABLE entries (id INTEGER);",
         "schema version 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InTemporaryDirectory here("corvex-log");
        // The empty sql decides, so the case with both texts empty makes a file of zero length.
        // SQLite takes such a file for an empty database, which is why the reason expected there
        // is the log's own and not SQLite's.
        if (c.sql.empty()) {
            std::ofstream(kLogFileName, std::ios::binary) << c.bytes;
        } else {
            MakeSqliteFile(kLogFileName, c.sql);
        }
        const std::string before = ReadWholeFile(kLogFileName);
        // The listing is kept as well as the bytes, so that a journal file or an aside.sqlite left
        // behind would show.
        const auto listing = FolderListing(here.Path());

        std::vector<LogEntry> entries = {Entry("KTOW", 1000, 1800000000)};
        LogAddCounts counts;
        std::set<std::string> calls;
        // A braced list runs its calls from left to right. The failed ReadLog has to leave the
        // element in entries, because UpdateLogEntry takes entries[0] after it.
        const LogResult results[] = {ReadLog(entries),  AddToLog(entries, counts), UpdateLogEntry(entries[0]),
                                     DeleteLogEntry(1), HeardCalls(1000, calls),   CopyLogAside("aside.sqlite")};
        for (const LogResult& r : results) {
            EXPECT_FALSE(r.ok);
            EXPECT_NE(r.problem.find(kLogFileName), std::string::npos) << r.problem;
            EXPECT_NE(r.problem.find(c.reason), std::string::npos) << r.problem;
            EXPECT_NE(r.problem.find("left as it is"), std::string::npos) << r.problem;
        }
        EXPECT_EQ(ReadWholeFile(kLogFileName), before);
        EXPECT_EQ(FolderListing(here.Path()), listing);
    }
}

TEST(LogDatabase, ACopyAsideIsTheLogByteForByte) {
    InTemporaryDirectory here("corvex-log");
    ASSERT_TRUE(CopyLogAside("aside.sqlite").ok);  // no log: nothing to copy
    EXPECT_TRUE(FolderListing(here.Path()).empty());
    std::vector<LogEntry> entries = {Entry("KTOW", 1000, 1800000000)};
    LogAddCounts counts;
    ASSERT_TRUE(AddToLog(entries, counts).ok);
    ASSERT_TRUE(CopyLogAside("aside.sqlite").ok);
    EXPECT_EQ(ReadWholeFile("aside.sqlite"), ReadWholeFile(kLogFileName));
    std::vector<LogEntry> copied;
    // Opens the copy as a log in its own right. The entries compared include the ids that AddToLog
    // filled in, so the copy must hold the same ones.
    ASSERT_TRUE(ReadLog(copied, "aside.sqlite").ok);
    EXPECT_EQ(copied, entries);
}

}  // namespace
}  // namespace corvex
