/*
 * Runs the command-line program and checks how a point on the home-picking map turns into a home
 * position, and what that map draws. A test joins a fixture folder and arguments into a command,
 * then compares the exit code, the output and the error text. Two folders are used, one with
 * outline files and one without, because the map has to appear in both cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunCommand.h"

namespace corvex {
namespace {

using testing::RunCommand;

const std::string kCli = CORVEX_CLI;
// Outlines and no session file: the factory home, 33.24278 N 96.54139 W.
const std::string kWithOutlines = std::string(CORVEX_FIXTURES) + "/window";
// No outline files at all.
const std::string kWithoutOutlines = std::string(CORVEX_FIXTURES) + "/lists";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The homes follow a linear scale from 57.5 N 133 W at 0 0: 160 units to a degree of longitude,
// 200 to a degree of latitude. So 6000 4500 gives 133 - 37.5 = 95.5 and 57.5 - 22.5 = 35. Latitude
// is held between 0 and 80: a Y of 12000 would be -2.5 and prints as 0.
TEST(CliPick, PrintsTheHomeALeftClickGives) {
    const struct {
        const char* at;
        const char* home;
    } cases[] = {
        {"6000 4500", "35 95.5\n"},   {"0 0", "57.5 133\n"},          {"12000 12000", "0 58\n"},
        {"6000 11000", "2.5 95.5\n"}, {"-50 -99999", "80 133.312\n"},
    };
    for (const auto& c : cases) {
        auto r = RunCommand(kCli + " --data " + kWithOutlines + " pick " + c.at);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, c.home) << c.at;
    }
    for (const char* bad : {"6000", "6000 x", "1 2 3"}) {
        auto r = RunCommand(kCli + " pick " + bad);
        EXPECT_EQ(r.exitCode, 1) << bad;
        EXPECT_NE(r.err.find("pick"), std::string::npos) << bad;
    }
}

TEST(CliPickMap, DrawsTheMapThenTheReadoutForThePointer) {
    auto map = RunCommand(kCli + " --data " + kWithOutlines + " pick-map --ops");
    ASSERT_EQ(map.exitCode, 0) << map.err;
    EXPECT_EQ(map.err, "");
    auto lines = Lines(map.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "width 1");
    EXPECT_EQ(lines[1], "line -1100 0 -1100 9000 14540253");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "width 2"), lines.end());

    auto pointed = RunCommand(kCli + " --data " + kWithOutlines + " pick-map --pointer 6000,11000 --ops");
    ASSERT_EQ(pointed.exitCode, 0) << pointed.err;
    auto more = Lines(pointed.out);
    // A mismatch has to end the test here, because the checks below index past the plain map's
    // line count.
    ASSERT_EQ(more.size(), lines.size() + 9);
    EXPECT_TRUE(std::equal(lines.begin(), lines.end(), more.begin()));
    EXPECT_EQ(more[lines.size()], "box 1 7600 11999 7999 15724527 fill");
    // The readout stops at 10 for this Y, while pick gives 2.5 for the same point.
    EXPECT_EQ(more[lines.size() + 2], "print \"Mouse latitude: 10\"");
    EXPECT_EQ(more.back(), "print \"Longitude: 96.541\"");
}

TEST(CliPickMap, MissingOutlinesAreReportedAndTheGridIsStillDrawn) {
    auto r = RunCommand(kCli + " --data " + kWithoutOutlines + " pick-map --ops");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "We could not read Region2.dat and States.dat; the map is drawn without them\n");
    EXPECT_EQ(Lines(r.out).size(), 1u + 142u + 12u + 2u);  // widths, minor and major grid lines

    for (const char* bad : {"pick-map", "pick-map --ops --pointer 5", "pick-map --ops --frequency 620"}) {
        auto wrong = RunCommand(kCli + " " + bad);
        EXPECT_EQ(wrong.exitCode, 1) << bad;
    }
}

}  // namespace
}  // namespace corvex
