/*
 * Takes log entries out to ADIF text and back, and checks that nothing is lost, that foreign files
 * are understood and that broken ones change nothing. WriteAdif turns entries into text, ReadAdif
 * turns text into entries and counts the records it leaves out, and ImportAdif adds what was read
 * to a log file after setting a copy of the old log aside. Frequencies are MHz in the text and kHz
 * in the entries, and longitudes count positive to the west. The tests use bare file names, so the
 * temporary directory has to be set up first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "datafiles/LogDatabase.h"
#include "datafiles/SessionFile.h"
#include "dxlog/Adif.h"
#include "dxlog/DxLog.h"
#include "foundation/Session.h"
#include "listening/SunTimes.h"
#include "support/InDirectory.h"
#include "support/RunCommand.h"

namespace corvex {
namespace {

using testing::InTemporaryDirectory;
using testing::ReadWholeFile;

// Works on a copy, so the caller's list keeps its ids. An id belongs to a row of one log file and
// need not be the same in another.
std::vector<LogEntry> WithoutIds(std::vector<LogEntry> entries) {
    for (LogEntry& e : entries) e.Id = 0;
    return entries;
}

TEST(Adif, ALogExportedAndImportedIntoAnEmptyLogIsTheSame) {
    InTemporaryDirectory here("corvex-adif");
    for (const auto& file : std::filesystem::directory_iterator(std::string(CORVEX_FIXTURES) + "/dxlog"))
        std::filesystem::copy(file.path(), here.Path() / file.path().filename());
    {
        Session session;
        SetStartupConstants(session);
        ReadSessionFile(session);
        const struct {
            float frequency;
            const char* call;
            const char* at;
            const char* note;
        } heard[] = {
            {1000, "KTOW", "2026-12-18T03:00Z", "S9, \"deep\" fades <EOR> in the note"},
            {1000, "KTOW", "2026-12-18T18:05Z", ""},
            {1000, "CFAR", "2026-12-18T04:07Z", "two lines:\nsports, then news"},
            {1010, "KNEAR", "2026-12-18T05:00Z", "Jos\xC3\xA9's show"},
        };
        for (const auto& h : heard) {
            ASSERT_TRUE(LogStation(session, {h.frequency, h.call, "", *ParseMoment(h.at), h.note}).ok);
        }
        std::vector<LogEntry> entries;
        ASSERT_TRUE(ReadLog(entries).ok);
        // ReadLog gives the entries by time, not in the order they were logged, so this is CFAR at
        // 04:07, the second earliest.
        LogEntry replied = entries[1];
        replied.Qsl = true;
        ASSERT_TRUE(UpdateLogEntry(replied).ok);
    }
    // A restart: the log as read anew.
    std::vector<LogEntry> written;
    ASSERT_TRUE(ReadLog(written).ok);
    ASSERT_EQ(written.size(), 4U);
    EXPECT_TRUE(written[1].Qsl);

    const std::string adif = WriteAdif(written, 1800000000);
    // 1000 kHz becomes 1.0000 MHz. The note with a line break goes into NOTES, while the one-line
    // note checked below goes into COMMENT. The QSL mark is the one set on this entry above.
    EXPECT_NE(adif.find("<CALL:4>CFAR <FREQ:6>1.0000 <MODE:2>AM <SWL:1>Y <QSO_DATE:8>20261218 <TIME_ON:4>0407 "
                        "<QTH:7>TORONTO <STATE:2>ON <COUNTRY:6>CANADA <DISTANCE:6>1912.8 <ANT_AZ:4>46.6 "
                        "<MY_GRIDSQUARE:6>EM13pa <NOTES:28>two lines:\nsports, then news <QSL_RCVD:1>Y "),
              std::string::npos)
        << adif;
    // The e with its accent takes two bytes, so 11 characters count as 12.
    EXPECT_NE(adif.find("<COMMENT:12>Jos\xC3\xA9's show "), std::string::npos);  // the length in bytes

    // A log file of its own, so all four entries are new to it although the default log holds
    // them.
    const AdifImport import = ImportAdif(adif, 0, 0, "empty.sqlite", "empty-before.sqlite");
    ASSERT_TRUE(import.result.ok) << import.result.problem;
    EXPECT_EQ(import.Summary(), "added 4, already there 0, left out 0");
    std::vector<LogEntry> imported;
    ASSERT_TRUE(ReadLog(imported, "empty.sqlite").ok);
    // This covers the exact home as well, which a six-character locator could not carry.
    EXPECT_EQ(WithoutIds(imported), WithoutIds(written));
}

TEST(Adif, ReadsWhatOtherProgramsWrite) {
    InTemporaryDirectory here("corvex-adif");
    // Lower-case names and markers, any order, a field this log has no place
    // for, a 14 MHz record, one without a date, seconds in TIME_ON.
    const std::string text =
        "exported by another logger\n<adif_ver:5>3.1.0 <programid:5>Other <eoh>\n"
        "<freq:5>1.070 <call:4>cfrb <qso_date:8>20261201 <time_on:6>041530 <qth:7>Toronto <ve_prov:2>ON "
        "<country:6>Canada <rig:9>Sony 2010 <notes:6>strong <qsl_rcvd:1>V <my_gridsquare:4>EM13 <eor>\n"
        "<CALL:4>W1AW <FREQ:6>14.070 <QSO_DATE:8>20261201 <TIME_ON:4>0500 <EOR>\n"
        "<CALL:4>KTOW <FREQ:5>1.000 <TIME_ON:4>0500 <EOR>\n"
        "<Call:4>WABC <Freq:5>0.770 <Qso_Date:8>20261202 <Time_On:4>0100 <Comment:3>NYC <Distance:6>2213.5 "
        "<Eor>\n";
    AdifReading reading = ReadAdif(text, 40, 80);
    ASSERT_TRUE(reading.ok) << reading.problem;
    // W1AW at 14.070 MHz is counted here and the KTOW record without a date below; neither stops
    // the reading of the records around it.
    EXPECT_EQ(reading.outsideBand, 1);
    EXPECT_EQ(reading.incomplete, 1);
    ASSERT_EQ(reading.entries.size(), 2U);
    const LogEntry& cfrb = reading.entries[0];
    EXPECT_EQ(cfrb.Call, "CFRB");
    EXPECT_EQ(cfrb.FrequencyKhz, 1070);
    // Of the time 041530 the seconds are dropped.
    EXPECT_EQ(LogMomentText(cfrb.Utc), "2026-12-01T04:15Z");
    EXPECT_EQ(cfrb.City, "Toronto");
    EXPECT_EQ(cfrb.State, "ON");
    EXPECT_EQ(cfrb.Country, "Canada");
    EXPECT_EQ(cfrb.Note, "strong");
    // V in qsl_rcvd counts as a received card, just as Y does.
    EXPECT_TRUE(cfrb.Qsl);
    // E is 4 x 20 - 180 = -100 and the 1 adds 2, so the square runs from 98 to 96 W with its
    // middle at 97. M is 12 x 10 - 90 = 30 and the 3 adds 3, so it runs from 33 to 34 N.
    EXPECT_DOUBLE_EQ(cfrb.HomeLat, 33.5);  // the middle of EM13
    EXPECT_DOUBLE_EQ(cfrb.HomeLon, 97);
    EXPECT_FALSE(cfrb.E50);
    const LogEntry& wabc = reading.entries[1];
    EXPECT_EQ(wabc.Note, "NYC");
    EXPECT_DOUBLE_EQ(wabc.DistanceKm, 2213.5);
    EXPECT_DOUBLE_EQ(wabc.HomeLat, 40);  // no home in the record: the one given
    EXPECT_FALSE(wabc.Qsl);

    // Imported twice: the second time both are there already. The log is
    // copied aside before each import.
    AdifImport first = ImportAdif(text, 40, 80);
    ASSERT_TRUE(first.result.ok) << first.result.problem;
    EXPECT_EQ(first.Summary(),
              "added 2, already there 0, left out 2 (1 outside 530 to 1700 kHz, 1 without a call, frequency, date "
              "or time)");
    // Read before the second import, whose copy of the old log must match it byte for byte.
    const std::string afterFirst = ReadWholeFile(kLogFileName);
    AdifImport second = ImportAdif(text, 40, 80);
    EXPECT_EQ(second.added, 0);
    EXPECT_EQ(second.alreadyThere, 2);
    EXPECT_EQ(ReadWholeFile(kLogBeforeImportFileName), afterFirst);
}

TEST(Adif, TextThatIsNotAdifAddsNothing) {
    InTemporaryDirectory here("corvex-adif");
    // In turn: a tag cut off by the end of the text, a length that is no number, a length too
    // large, and a length that runs past the end. The first case has a complete record before the
    // broken tag, and even that one must not be added.
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"<CALL:4>KTOW <FREQ:5>1.000 <QSO_DATE:8>20261201 <TIME_ON:4>0500 <EOR> <CALL:4", "never closed"},
        {"<CALL:x>KTOW <EOR>", "\"<CALL:x>\" is not an ADIF field"},
        {"<CALL:99999999999>KTOW <EOR>", "is not an ADIF field"},
        {"<CALL:40>KTOW <EOR>", "the text ends inside the field CALL"},
    };
    for (const auto& c : cases) {
        const AdifImport import = ImportAdif(c.text, 0, 0);
        EXPECT_FALSE(import.result.ok) << c.text;
        EXPECT_NE(import.result.problem.find(c.problem), std::string::npos) << import.result.problem;
    }
    // Neither a log nor a copy of one was made, so a text has to be read to its end before any
    // file is touched.
    EXPECT_TRUE(testing::FolderListing(here.Path()).empty());
}

TEST(Adif, NumbersOfAnyLengthReadBackAsTheyWere) {
    // A distance, aim and home from a careless logger, hundreds of digits
    // long when written with their decimals.
    const std::string text =
        "<CALL:4>KTOW <FREQ:5>1.000 <QSO_DATE:8>20261201 <TIME_ON:4>0500 <DISTANCE:5>1e300 <ANT_AZ:6>-1e200 "
        "<APP_CORVEX_HOME_LAT:6>1e-300 <APP_CORVEX_HOME_LON:5>7e250 <APP_CORVEX_E50:6>-2e150 <EOR>";
    const AdifReading first = ReadAdif(text, 0, 0);
    ASSERT_EQ(first.entries.size(), 1U) << first.problem;
    const std::string exported = WriteAdif(first.entries, 0);
    const AdifReading again = ReadAdif(exported, 0, 0);
    ASSERT_EQ(again.entries.size(), 1U) << again.problem;
    const LogEntry& a = first.entries[0];
    const LogEntry& b = again.entries[0];
    // Exact equality, because the number is written out with all its digits; 1e300 has 301 of them
    // before the point.
    EXPECT_EQ(b.DistanceKm, a.DistanceKm);
    EXPECT_EQ(b.AimDeg, a.AimDeg);
    EXPECT_EQ(b.HomeLat, 0);  // six decimals
    EXPECT_EQ(b.HomeLon, a.HomeLon);
    EXPECT_EQ(b.E50, a.E50);
    // The home latitude of 1e-300 is written as zero both times, so the loss happens once and a
    // second export no longer changes the text.
    EXPECT_EQ(WriteAdif(again.entries, 0), exported);
}

// For the first case the longitude is 180 - 96.6989 = 83.3011: 4 x 20 gives E, 1 x 2 gives 1, and
// the remaining 1.3011 x 12 = 15.6 gives p. The latitude is 123.0198: 12 x 10 gives M, then 3, and
// 0.0198 x 24 = 0.48 gives a. The last two cases are the corners of the grid.
TEST(Adif, MaidenheadLocators) {
    const struct {
        double lat, lonWest;
        const char* locator;
    } cases[] = {
        {33.0198, 96.6989, "EM13pa"},  {51.5, 0.1, "IO91wm"},      {0, 0, "JJ00aa"},
        {-34.6131, 58.3772, "GF05tj"}, {89.99, -179.99, "RR99xx"}, {-90, 180, "AA00aa"},
    };
    for (const auto& c : cases) EXPECT_EQ(MaidenheadLocator(c.lat, c.lonWest), c.locator) << c.lat << " " << c.lonWest;
}

}  // namespace
}  // namespace corvex
