/*
 * Runs the lookup, station, towers and context commands on the stationdata fixture and compares
 * text, drawing operations and exit codes, then checks four listings on the accents fixture. Cli
 * builds the shell command with the data folder in front, and Count tallies operations by a piece
 * of their text. The expected numbers follow from the fixture's records and change with them.
 * Which stream a message goes to is tested too: a lookup that finds nothing still exits with 0 and
 * writes only to stderr.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "support/InDirectory.h"
#include "support/RunCommand.h"

namespace corvex {
namespace {

using testing::RunCommand;

const std::string kCli = CORVEX_CLI;
const std::string kStations = std::string(CORVEX_FIXTURES) + "/stationdata";

// words goes to the shell as it stands, so an argument with blanks needs its own quotes, as in
// --call ' kday '.
std::string Cli(const std::string& words) { return kCli + " --data " + kStations + " " + words; }

// Steps on by one character, so overlapping matches count too: aa is found twice in aaa.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(CliStation, LookupPrintsTheListLinesWithTheirBlanks) {
    // The outer blanks and small letters check that the call is trimmed and matched without regard
    // to case.
    auto r = RunCommand(Cli("lookup --frequency 1000 --call ' kday '"));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "\"KDAY    SPRINGFIELD          IL   USA               D   39.8        89.65       1      1\"\n"
              "\"KDAY    SPRINGFIELD          IL   USA               N   39.8        89.65       5      2\"\n");
    auto none = RunCommand(Cli("lookup --frequency 1000 --call KNONE"));
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "We did not find a station with callsign 'KNONE' on any channel.\n");

    // A call of another channel: its channels.
    auto elsewhere = RunCommand(Cli("lookup --frequency 1010 --call kday"));
    EXPECT_EQ(elsewhere.exitCode, 0);
    EXPECT_EQ(elsewhere.out, "");
    EXPECT_EQ(elsewhere.err, "KDAY is not on 1010 kHz; it is on 1000 kHz.\n");
    // For station the same message is not enough: there is nothing to draw, so a second line
    // follows and the exit code is 1.
    auto station = RunCommand(Cli("station --frequency 1010 --call KDAY --ops"));
    EXPECT_EQ(station.exitCode, 1);
    EXPECT_EQ(station.err, "KDAY is not on 1010 kHz; it is on 1000 kHz.\ncorvex-cli: no listed record of KDAY\n");
}

TEST(CliStation, StationAndTowersSelectByHoursAndTowerCount) {
    // KDAY has a D and an N record on this channel; two towers picks the N one.
    auto night = RunCommand(Cli("station --frequency 1000 --call KDAY --towers 2 --ops"));
    ASSERT_EQ(night.exitCode, 0) << night.err;
    EXPECT_EQ(night.out.substr(0, 6), "clear\n");
    // The blank before 0 and the newline after it keep numbers such as 10 out, so only lines whose
    // last word is 0 count.
    EXPECT_GE(Count(night.out, " 0\n"), 180u);
    EXPECT_EQ(Count(night.out, " 16711680\n"), 5u);  // the two towers, the first filled

    auto day = RunCommand(Cli("station --frequency 1000 --call KDAY --hours d --ops"));
    ASSERT_EQ(day.exitCode, 0) << day.err;
    EXPECT_EQ(Count(day.out, " 1153297\n"), 182u);  // the curve's start, its 180 lines, the legend's colour

    auto towers = RunCommand(Cli("towers --frequency 1000 --call XTWL --ops"));
    ASSERT_EQ(towers.exitCode, 0) << towers.err;
    EXPECT_EQ(Count(towers.out, "print "), 6u + 12 * 6);

    auto none = RunCommand(Cli("station --frequency 1000 --call KDAY --hours C --ops"));
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.err, "corvex-cli: no listed record of KDAY with hours C\n");
}

TEST(CliStation, ContextAddressAndMap) {
    auto url = RunCommand(Cli("context --frequency 1000 --call KDAY --url"));
    ASSERT_EQ(url.exitCode, 0) << url.err;
    // No session file there, so no language chosen yet: English.
    EXPECT_EQ(url.out, "https://www.google.com/maps?hl=en&q=39.8,+-89.65+%28KDAY%20-%20SPRINGFIELD%29\n");

    // Without outline files: the messages, and nothing drawn after them.
    auto map = RunCommand(Cli("context --frequency 1000 --call KDAY --zoom 2 --ops"));
    // A missing outline is no failure: the exit code stays 0 and the message goes to stderr.
    ASSERT_EQ(map.exitCode, 0) << map.err;
    EXPECT_EQ(map.out, "clear\nbox 500 500 7500 5500 16777215 fill\nwidth 1\n");
    EXPECT_EQ(map.err, "We had a problem printing the map of Region 2\n");
}

TEST(CliStation, BadArguments) {
    // These are wrong in form, for example no output option, two of them, or a fraction of a
    // tower, and so bring the usage text, unlike a call that is not found.
    const char* cases[] = {
        "station --frequency 1000 --call KDAY",
        "station --frequency 1000 --call KDAY --ops --out x.png",
        "station --frequency 1000 --call KDAY --out x.pdf",
        "towers --frequency 1000 --call KDAY",
        "context --frequency 1000 --call KDAY --ops --zoom 16",
        "context --frequency 1000 --call KDAY",
        "lookup --frequency 1000",
        "station --frequency 1000 --call KDAY --towers 1.5 --ops",
    };
    for (const char* c : cases) {
        auto r = RunCommand(Cli(c));
        EXPECT_EQ(r.exitCode, 1) << c;
        EXPECT_NE(r.err.find("usage:"), std::string::npos) << c;
    }
}

TEST(CliStation, StationPictureIsWritten) {
    testing::InTemporaryDirectory folder("corvex-cli-station");
    auto r =
        RunCommand(Cli("station --frequency 1000 --call KDAY --hours N --out " + (folder.Path() / "s.png").string()));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // file_size throws when the file is missing, which fails the test as well; the bound rules out
    // an empty picture file.
    EXPECT_GT(std::filesystem::file_size(folder.Path() / "s.png"), 1000u);
}

TEST(CliText, ListingsShowTheFilesLettersInUtf8) {
    // accents/1490x.dat holds MONTRÉAL in the files' own single bytes.
    const std::string data = std::string(CORVEX_FIXTURES) + "/accents";
    for (const char* command : {"stations --frequency 1490", "stations --frequency 1490 --at 2026-12-21T12:00Z",
                                "lookup --frequency 1490 --call QMTL", "toward-home --frequency 1490"}) {
        auto r = RunCommand(kCli + " --data " + data + " " + command);
        ASSERT_EQ(r.exitCode, 0) << command << ": " << r.err;
        // The literal is split because a hex escape takes in every hex digit that follows, and the
        // A of AL is one. The letter is C9 in Latin-1, and its bits spread over two UTF-8 bytes
        // give C3 89.
        EXPECT_NE(r.out.find("MONTR\xc3\x89"
                             "AL "),
                  std::string::npos)
            << command << ": " << r.out;
        EXPECT_EQ(r.out.find('\xc9'), std::string::npos) << command;
    }
}

}  // namespace
}  // namespace corvex
