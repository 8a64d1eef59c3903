/*
 * Drives the listening log through the command line: adding, listing, totals, CSV and ADIF
 * exchange, and the marks that logged stations get on maps. Each test works in its own temporary
 * copy of the fixture folder, because the commands write the log beside the channel files. State
 * passes from one command to the next through that log alone, so the order of the commands within
 * a test matters. Tests that damage the log do so last, after the checks that need a working one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/InDirectory.h"
#include "support/RunCommand.h"

namespace corvex {
namespace {

using testing::RunCommand;

// corvex-cli log on a copy of tests/fixtures/dxlog, whose log it writes.
class CliLog : public ::testing::Test {
protected:
    // The folder already exists here, since member initializers run before the constructor's body.
    CliLog() {
        for (const auto& file : std::filesystem::directory_iterator(std::string(CORVEX_FIXTURES) + "/dxlog"))
            std::filesystem::copy(file.path(), folder_ / file.path().filename());
    }
    ~CliLog() override {
        // The overload with an error code does not throw on a failed removal, which would end the
        // program if it left a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string Log(const std::string& args) const {
        return std::string(CORVEX_CLI) + " --data '" + folder_.string() + "' log " + args;
    }

    std::filesystem::path folder_ = testing::MakeTemporaryDirectory("corvex-cli-log");
};

TEST_F(CliLog, AddListAndTotals) {
    for (const char* add : {"add --frequency 1000 --call knear --at 2026-12-18T03:00Z --note 'fine, then \"gone\"'",
                            "add --frequency 1000 --call KTOW --at 2026-12-18T18:00Z",
                            "add --frequency 1000 --call CFAR --hours U --at 2026-12-18T04:07Z",
                            "add --frequency 1010 --call KNEAR --at 2026-12-18T05:00Z"}) {
        auto r = RunCommand(Log(add));
        ASSERT_EQ(r.exitCode, 0) << add << "\n" << r.err;
    }
    auto r = RunCommand(Log("add --frequency 1000 --call KNEAR --at 2026-12-18T03:00Z"));
    EXPECT_EQ(r.exitCode, 0);
    // A repeat is not an error: the command succeeds and says the entry is there, although this
    // call leaves out the note.
    EXPECT_EQ(r.out, "already in the log: KNEAR U on 1000 kHz at 2026-12-18T03:00Z\n");

    r = RunCommand(Log("list --csv"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Rows are in order of time, not of entry: KTOW was added second but comes last. The call
    // typed as knear is stored in capitals, and quotes inside the note are doubled, as CSV
    // requires.
    EXPECT_EQ(r.out,
              "utc,frequency_khz,call,city,state,country,hours,distance_km,aim_deg,e50_dbu,note,qsl\n"
              "2026-12-18T03:00Z,1000,\"KNEAR\",\"ALLEN\",\"TX\",\"USA\",\"U\",20.0,0.0,76.87,"
              "\"fine, then \"\"gone\"\"\",N\n"
              "2026-12-18T04:07Z,1000,\"CFAR\",\"TORONTO\",\"ON\",\"CANADA\",\"U\",1912.8,46.6,39.77,\"\",N\n"
              "2026-12-18T05:00Z,1010,\"KNEAR\",\"ALLEN\",\"TX\",\"USA\",\"U\",20.0,0.0,76.76,\"\",N\n"
              "2026-12-18T18:00Z,1000,\"KTOW\",\"ARDMORE\",\"OK\",\"USA\",\"D\",220.2,0.0,35.82,\"\",N\n");

    r = RunCommand(Log("list"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1),
              "utc                frequency_khz  call   city     state  country  hours  distance_km  aim_deg  "
              "e50_dbu  note               qsl\n");

    r = RunCommand(Log("totals"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Four entries make three stations, because KNEAR was heard on two channels and counts once.
    // The states are TX, ON and OK.
    EXPECT_EQ(r.out, "stations 3\nchannels 2\nstates 3\ncountries 2\nfarthest CFAR 1912.8\n");

    const auto csv = folder_ / "log.csv";
    r = RunCommand(Log("export --csv '" + csv.string() + "'"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The exported file has to match the listing byte for byte, so the expected text above covers
    // both.
    EXPECT_EQ(testing::ReadWholeFile(csv), RunCommand(Log("list --csv")).out);
}

TEST_F(CliLog, ErrorsSayWhyAndExitOne) {
    const struct {
        const char* args;
        const char* reason;
    } cases[] = {
        {"add --frequency 1010 --call KTOW", "no station KTOW on 1010 kHz (1010x.dat)"},
        {"add --frequency 1000 --call KTOW --at 2026-12-18T3:00Z", "--at needs a moment in UTC, YYYY-MM-DDTHH:MMZ"},
        {"add --frequency 1000", "missing --call"},
        {"export", "log export needs --adif FILE or --csv FILE"},
        {"frobnicate", "unknown log command frobnicate"},
    };
    for (const auto& c : cases) {
        auto r = RunCommand(Log(c.args));
        EXPECT_EQ(r.exitCode, 1) << c.args;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.args << "\n" << r.err;
    }

    // A damaged log: every command says so and leaves it alone.
    std::ofstream(folder_ / "Corvex-log.sqlite", std::ios::binary) << "not a log at all";
    for (const char* args : {"list", "totals", "add --frequency 1000 --call KTOW"}) {
        auto r = RunCommand(Log(args));
        EXPECT_EQ(r.exitCode, 1) << args;
        EXPECT_NE(r.err.find("Corvex-log.sqlite cannot be used as the log (file is not a database)"), std::string::npos)
            << r.err;
    }
    // Proves that none of the commands, add included, replaced or repaired the file.
    EXPECT_EQ(testing::ReadWholeFile(folder_ / "Corvex-log.sqlite"), "not a log at all");
}

TEST_F(CliLog, AdifOutAndIn) {
    ASSERT_EQ(RunCommand(Log("add --frequency 1000 --call KTOW --at 2026-12-18T18:00Z --note fading")).exitCode, 0);
    const auto adif = folder_ / "log.adi";
    auto r = RunCommand(Log("export --adif '" + adif.string() + "'"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // ADIF gives frequencies in MHz, so 1.00 is 1000 kHz and is accepted, while 14.070 is far
    // above the band. The KTOW entry exported before these two is the one already there.
    std::ofstream(adif, std::ios::app) << "<call:4>W1AW <freq:6>14.070 <qso_date:8>20261201 <time_on:4>0500 <eor>\n"
                                       << "<call:4>CFAR <freq:4>1.00 <qso_date:8>20261201 <time_on:4>0500 <eor>\n";
    r = RunCommand(Log("import --adif '" + adif.string() + "'"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "added 1, already there 1, left out 1 (1 outside 530 to 1700 kHz)\n");
    EXPECT_TRUE(std::filesystem::exists(folder_ / "Corvex-log-before-import.sqlite"));
    r = RunCommand(Log("totals"));
    // The imported CFAR counts as a station but brings no state, country or distance. Otherwise it
    // would be the farthest, at 1912.8 km.
    EXPECT_EQ(r.out, "stations 2\nchannels 1\nstates 1\ncountries 1\nfarthest KTOW 220.2\n");

    std::ofstream(folder_ / "broken.adi") << "<CALL:4>KTOW <FREQ:";
    r = RunCommand(Log("import --adif '" + (folder_ / "broken.adi").string() + "'"));
    EXPECT_EQ(r.exitCode, 1);
    // Bytes are counted from 1: the first field and its value take 12, a space is the 13th, and
    // the unclosed bracket is the 14th.
    EXPECT_NE(r.err.find("broken.adi: not ADIF: a field name opened at byte 14 is never closed"), std::string::npos)
        << r.err;
    r = RunCommand(Log("import --adif '" + (folder_ / "missing.adi").string() + "'"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cannot read"), std::string::npos) << r.err;
}

// The circles of a map's operations other than home's.
std::vector<std::string> Rings(const std::string& ops) {
    std::vector<std::string> rings;
    std::istringstream lines(ops);
    for (std::string line; std::getline(lines, line);) {
        // The third number of a circle is its radius, and 140 is what tells a ring from home's
        // circle.
        if (line.rfind("circle ", 0) == 0 && line.find(" 140 ") != std::string::npos) rings.push_back(line);
    }
    return rings;
}

TEST_F(CliLog, HeardStationsAreRingedOnTheMap) {
    const std::string map = std::string(CORVEX_CLI) + " --data '" + folder_.string() + "' map --frequency 1000 --ops";
    const std::string plain = RunCommand(map).out;
    ASSERT_TRUE(Rings(plain).empty());
    EXPECT_EQ(RunCommand(map + " --heard").out, plain);  // an empty log rings nothing

    // KTOW by day and by night (two records at one site), CFAR once; KNEAR
    // was heard on 1010 only.
    for (const char* add : {"add --frequency 1000 --call KTOW --at 2026-12-18T03:00Z",
                            "add --frequency 1000 --call KTOW --at 2026-12-18T18:00Z",
                            "add --frequency 1000 --call CFAR --at 2026-12-18T04:00Z",
                            "add --frequency 1010 --call KNEAR --at 2026-12-18T04:00Z"}) {
        ASSERT_EQ(RunCommand(Log(add)).exitCode, 0) << add;
    }
    EXPECT_EQ(RunCommand(map).out, plain);  // off: as before
    const std::string heard = RunCommand(map + " --heard").out;
    const auto rings = Rings(heard);
    ASSERT_EQ(rings.size(), 2U) << heard;
    for (const std::string& ring : rings) EXPECT_NE(ring.find(" 140 33023"), std::string::npos) << ring;
    // Each ring is drawn at its site, right after the site's cross (whose
    // upright line starts with the same X), and nothing else changes.
    std::string without = heard;
    for (const std::string& ring : rings) {
        // The pen is widened for the ring and set back to 1, so the operations after it draw as
        // they did without the ring.
        const std::string block = "width 3\n" + ring + "\nwidth 1\n";
        const size_t at = without.find(block);
        ASSERT_NE(at, std::string::npos) << ring;
        // Searches backward from before the block for the last line operation; adding 1 steps over
        // the newline that was matched.
        const size_t crossLine = without.rfind("\nline ", at - 10) + 1;
        const std::string x = ring.substr(7, ring.find(' ', 7) - 7);
        // The space after X keeps a longer number from matching. For a ring at X 5200, the 10
        // characters compared are the word line, a space, 5200 and a space.
        EXPECT_EQ(without.compare(crossLine, 5 + x.size() + 1, "line " + x + " "), 0) << ring;
        // Taking each block out again leaves text that can be compared whole with the plain map.
        without.erase(at, block.size());
    }
    EXPECT_EQ(without, plain);  // nothing else changes

    // A damaged log rings nothing and the map still draws.
    std::ofstream(folder_ / "Corvex-log.sqlite", std::ios::binary | std::ios::trunc) << "damaged";
    auto r = RunCommand(map + " --heard");
    EXPECT_EQ(r.exitCode, 0);
    // Unlike the log commands, which exit with 1 on a damaged log, the map treats it as an empty
    // one.
    EXPECT_EQ(r.out, plain);
}

// The labels the all-stations display printed, one per marked record.
std::vector<std::string> AllStationsLabels(const std::string& ops) {
    std::vector<std::string> labels;
    std::istringstream lines(ops);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("print ", 0) == 0) labels.push_back(line);
    }
    return labels;
}

TEST_F(CliLog, TheAllStationsDisplayCanMarkTheHeardStationsAlone) {
    const std::string all = std::string(CORVEX_CLI) + " --data '" + folder_.string() + "' map --all --heard-only --ops";
    auto r = RunCommand(all);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(AllStationsLabels(r.out).empty()) << "an empty log marks nothing";
    for (const char* add : {"add --frequency 1000 --call KTOW --at 2026-12-18T03:00Z",
                            "add --frequency 1010 --call KNEAR --at 2026-12-18T04:00Z"}) {
        ASSERT_EQ(RunCommand(Log(add)).exitCode, 0) << add;
    }
    r = RunCommand(all);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // KTOW's two records (day and night) and KNEAR's one; CFAR and the
    // others of the channels are left out.
    EXPECT_EQ(AllStationsLabels(r.out),
              (std::vector<std::string>{"print \" 1000 \"", "print \" 1000 \"", "print \" 1010 \""}));

    // Without --all the option is refused rather than ignored.
    r = RunCommand(std::string(CORVEX_CLI) + " --data '" + folder_.string() + "' map --heard-only --ops");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("--heard-only goes with --all"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace corvex
