#include <gtest/gtest.h>

#include <sstream>

#include "support/RunCommand.h"

namespace corvex {
namespace {

using testing::RunCommand;

const std::string kCli = CORVEX_CLI;
const std::string kChannels = std::string(CORVEX_FIXTURES) + "/channels";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(Cli, DistancePrintsBearingAndDistance) {
    auto r = RunCommand(kCli + " distance 33.24278 96.54139 40.7 74.0");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "60.93414 2164.275\n");
}

TEST(Cli, PatternOfTheCardioid) {
    auto map = RunCommand(kCli + " --data " + kChannels + " pattern --frequency 620 --call kcrd");
    ASSERT_EQ(map.exitCode, 0) << map.err;
    auto lines = Lines(map.out);
    ASSERT_EQ(lines.size(), 362u);
    EXPECT_EQ(lines[0], "KCRD U 2");
    EXPECT_EQ(lines[1], "0 2.856711");
    EXPECT_EQ(lines[91], "90 2.02");
    EXPECT_EQ(lines[271], "270 2.02");
    EXPECT_EQ(lines[181].substr(0, 4), "180 ");
    EXPECT_LT(std::stod(lines[181].substr(4)), 1e-5);

    auto single = RunCommand(kCli + " --data " + kChannels + " pattern --frequency 620 --call KCRD --single");
    ASSERT_EQ(single.exitCode, 0) << single.err;
    lines = Lines(single.out);
    ASSERT_EQ(lines.size(), 362u);
    EXPECT_EQ(lines[1], "0 1.41386");
    EXPECT_EQ(lines[91], "90 0.9997502");
}

TEST(Cli, TypedEntriesAndReadouts) {
    auto r = RunCommand(kCli + " parse-entry '  1,5k '");
    EXPECT_EQ(r.out, "1500 \"1,5k\"\n");
    r = RunCommand(kCli + " parse-entry -1E20");
    EXPECT_EQ(r.out, "-1e+10 \"-1E20\"\n");
    r = RunCommand(kCli + " format-readout 33.0625");
    EXPECT_EQ(r.out, "33.063\n");
}

TEST(Cli, StationsListsEveryRecordWithDistanceFromHome) {
    auto r = RunCommand(kCli + " --data " + kChannels + " stations --frequency 1230");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("WONE"), std::string::npos);
    EXPECT_NE(lines[0].find("AUSTIN"), std::string::npos);
    // Austin from the factory home (Plano, TX): about 318 km south-south-west.
    EXPECT_NE(lines[0].find(" km "), std::string::npos);
}

TEST(Cli, ErrorsGoToStandardErrorWithExitCodeOne) {
    const char* commands[] = {
        " --data /nonexistent-folder stations --frequency 620",
        " stations",
        " stations --frequency abc",
        " pattern --frequency 620",
        " distance 1 2 3",
        " frobnicate",
        "",
    };
    for (const char* c : commands) {
        auto r = RunCommand(kCli + c);
        EXPECT_EQ(r.exitCode, 1) << c;
        EXPECT_FALSE(r.err.empty()) << c;
    }
    auto missing = RunCommand(kCli + " --data " + kChannels + " pattern --frequency 1000 --call KCRD");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("1000x.dat"), std::string::npos);
    auto unknownCall = RunCommand(kCli + " --data " + kChannels + " pattern --frequency 620 --call NOPE");
    EXPECT_EQ(unknownCall.exitCode, 1);
    EXPECT_NE(unknownCall.err.find("NOPE"), std::string::npos);
}

}  // namespace
}  // namespace corvex
