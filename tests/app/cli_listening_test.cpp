/*
 * Runs the program's listening commands and checks their printed results: sun times, the stations
 * on the air at a moment, the strength toward home, and exported files. Most checks compare exact
 * text against fixture channels, so a change in a column width or a rounding shows up here as well
 * as a wrong value. Moments are given in UTC and longitudes count positive to the west. Exports
 * are the exception: a Python script parses them back and reports the verdict.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RunCommand.h"

namespace corvex {
namespace {

using testing::RunCommand;

const std::string kCli = CORVEX_CLI;
const std::string kChannels = std::string(CORVEX_FIXTURES) + "/channels";

TEST(CliSun, PrintsTheFourLines) {
    auto r = RunCommand(kCli + " sun --at 33.0198,96.6989 --date 2024-06-21");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Times are UTC, so the sunset at 01:39 falls after midnight: 11:19 to 25:39 is 14 h 20 min,
    // or 14.33 hours. The critical periods are the two hours after sunrise and the two before
    // sunset.
    EXPECT_EQ(r.out, "sunrise 11:19\nsunset 01:39\ncritical 11:19-13:19 23:39-01:39\ndaylight 14.33\n");
    r = RunCommand(kCli + " sun --at 70,0 --date 2024-12-21");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "sunrise polar night\nsunset polar night\ncritical polar night\ndaylight 0.00\n");
    r = RunCommand(kCli + " sun --at 70,0 --date 2024-06-21");
    EXPECT_EQ(r.out, "sunrise polar day\nsunset polar day\ncritical polar day\ndaylight 24.00\n");
    // Without a date: today, in the same form.
    r = RunCommand(kCli + " sun --at 33,96");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The times depend on the day the test runs, so just the start of the output is checked.
    EXPECT_EQ(r.out.rfind("sunrise ", 0), 0u);
}

TEST(CliSun, BadArguments) {
    for (const char* args :
         {" sun", " sun --at 33", " sun --at 33,x", " sun --at 33,96 --date 2024-02-30", " sun --at 33,96 --date today",
          " sun --at 33,96 extra", " sun --at 33,1e20", " sun --at 100,0", " sun --at -90.5,0", " sun --at 0,180.5",
          " sun --at nan,0", " sun --at 0,inf"}) {
        auto r = RunCommand(kCli + args);
        EXPECT_EQ(r.exitCode, 1) << args;
        EXPECT_NE(r.err.find("usage"), std::string::npos) << args;
        EXPECT_TRUE(r.out.empty()) << args;
    }
}

const std::string kListening = std::string(CORVEX_FIXTURES) + "/listening";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        // The last piece may lack a newline: find then returns npos, substr takes the rest, and
        // moving to the end stops the loop. A final newline adds no empty line.
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

TEST(CliOnAir, StationsAtAMomentListTheRecordsOnTheAirWithTheirNextChange) {
    auto r = RunCommand(kCli + " --data " + kListening + " stations --frequency 1500 --at 2024-12-21T14:00Z");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 5u) << r.out;
    const char* expected[][3] = {{"KDN ", " D ", "  D until 23:24"},
                                 {"KDCN", " C ", "  C until 15:26"},
                                 {"KUUU", " U ", "  U"},
                                 {"KDAY", " D ", "  D until 23:24"},
                                 {"KDU ", " D ", "  D until 23:24"}};
    for (size_t i = 0; i < lines.size(); ++i) {
        // Three parts of a row are compared: the call at column 0, the hours letter at column 8,
        // and the ending, which is measured from the right because its length varies. A U record
        // has no next change, so its ending has no time.
        EXPECT_EQ(lines[i].substr(0, 4), expected[i][0]);
        EXPECT_EQ(lines[i].substr(8, 3), expected[i][1]);
        const std::string tail = expected[i][2];
        EXPECT_EQ(lines[i].substr(lines[i].size() - tail.size()), tail) << lines[i];
    }
}

TEST(CliOnAir, MapAtAMomentDrawsOnlyTheRecordsOnTheAir) {
    auto all = RunCommand(kCli + " --data " + kListening + " map --frequency 1500 --ops");
    auto night =
        RunCommand(kCli + " --data " + kListening + " map --frequency 1500 --hours 1 --at 2024-12-22T04:00Z --ops");
    ASSERT_EQ(night.exitCode, 0) << night.err;
    auto calls = [](const std::string& ops) {
        std::string printed;
        for (const auto& line : Lines(ops)) {
            // Strips the 7 characters before the call and the closing quote, 8 in all: an
            // 11-character line printing KDN yields its 3 letters.
            if (line.rfind("print \"K", 0) == 0) printed += line.substr(7, line.size() - 8) + " ";
        }
        return printed;
    };
    EXPECT_EQ(calls(all.out), "KDN KDN KDCN KDCN KDCN KUUU KDAY KDU KDU ");
    // At night, whatever the hours mode: the night records, and "U" where a
    // station has no night record; the daytimer is off.
    EXPECT_EQ(calls(night.out), "KDN KDCN KUUU KDU ");
    EXPECT_NE(night.out.find("print \"    On the air 2024-12-22 04:00 UTC    Home: sunrise "), std::string::npos);
    EXPECT_EQ(night.out.find("only\""), std::string::npos);  // no hours header

    auto line =
        RunCommand(kCli + " --data " + kListening + " map --frequency 1500 --at 2024-12-22T04:00Z --terminator --ops");
    ASSERT_EQ(line.exitCode, 0) << line.err;
    EXPECT_NE(line.out.find("width 2\n"), std::string::npos);
    // The terminator adds drawing operations but must not change which stations are shown.
    EXPECT_EQ(calls(line.out), calls(night.out));
}

TEST(CliTowardHome, SortedByTheValueTowardHome) {
    auto r = RunCommand(kCli + " --data " + kChannels + " toward-home --frequency 620 --home 25,96.8");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 5u) << r.out;
    // Home due south of the cardioid KCRD: in its null, so last.
    EXPECT_EQ(lines[4].substr(0, 12), "KCRD     U  ");
    EXPECT_NE(lines[4].find(" DALLAS "), std::string::npos);
    // A null has no finite level in decibels, so the zero field is shown as -99.0.
    EXPECT_NE(lines[4].find("    867 km   0.1 deg    0.0000  -99.0 dB"), std::string::npos) << lines[4];
    for (const auto& l : lines) EXPECT_EQ(l.size(), lines[0].size()) << l;
    // With home moved north of the station, the aim turns to 180 degrees and the same antenna is
    // at its maximum, 0.0 dB.
    r = RunCommand(kCli + " --data " + kChannels + " toward-home --frequency 620 --home 40,96.8");
    lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 5u);
    bool found = false;
    for (const auto& l : lines) {
        if (l.rfind("KCRD", 0) == 0) {
            found = true;
            // 29 is the length of the expected ending, which covers the last three columns.
            EXPECT_EQ(l.substr(l.size() - 29), "180.0 deg    2.8567    0.0 dB") << l;
        }
    }
    // Without this the test would pass even if the station were absent, as the check in the loop
    // would not run.
    EXPECT_TRUE(found);
}

TEST(CliExport, GeoJsonAndKmlParseBackWithTheRecordsAndTheirRings) {
    testing::InTemporaryDirectory temporary("corvex-export");
    const std::string script = std::string(CORVEX_TESTS) + "/app/check_export.py";
    for (const char* kind : {"geojson", "kml"}) {
        const std::string file = (temporary.Path() / (std::string("out.") + kind)).string();
        auto r = RunCommand(kCli + " --data " + kListening + " export --frequency 1510 --" + kind + " '" + file + "'");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto check = RunCommand("python3 '" + script + "' " + kind + " '" + file + "'");
        // The script's verdict is its output, so a crash that prints nothing also fails here, with
        // its error text in the message.
        EXPECT_EQ(check.out, "ok\n") << kind << ": " << check.err;
    }
}

TEST(CliListening, BadArguments) {
    // These cover a moment without a time, options that need or exclude one another, an unknown
    // option, and an export with no target or with two.
    for (std::string args :
         {" map --at 2024-12-22 --ops", " map --terminator --ops", " map --all --at 2024-12-22T04:00Z --ops",
          " stations --frequency 1500 --at now", " toward-home", " toward-home --frequency 1500 --bogus",
          " export --frequency 1500", " export --frequency 1500 --kml a.kml --geojson b.json"}) {
        auto r = RunCommand(kCli + " --data " + kListening + args);
        EXPECT_EQ(r.exitCode, 1) << args;
        EXPECT_NE(r.err.find("usage"), std::string::npos) << args;
    }
    // These arguments are well formed, so the failure to create the file has its own message in
    // place of the usage text.
    auto r = RunCommand(kCli + " --data " + kListening + " export --frequency 1510 --kml /nonexistent-folder/x.kml");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos);
}

}  // namespace
}  // namespace corvex
