/*
 * Checks the text that hets prints for a frequency, and that a missing, malformed or extra
 * argument gives the usage text and no output.
 */
#include <gtest/gtest.h>

#include "support/RunCommand.h"

namespace corvex {
namespace {

using testing::RunCommand;

const std::string kCli = CORVEX_CLI;

TEST(CliHets, PrintsTheWindowsTextsThatAreNotEmpty) {
    auto r = RunCommand(kCli + " hets 1000");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "Current frequency: 1000 kHz\n"
              "1 kHz beat note from station on 999 kHz\n"
              "8 kHz beat note from station on 1008 kHz\n");
    // 540 is a multiple of 9, as are 999 and 1008 above, so its nearest neighbours are 9 kHz away,
    // just past the limit of 8.
    r = RunCommand(kCli + " hets 540");
    EXPECT_EQ(r.out, "Current frequency: 540 kHz\nNo heterodynes of 8 kHz or lower\n");
    r = RunCommand(kCli + " hets 1700");
    EXPECT_EQ(r.out, "Current frequency: 1700 kHz\n");
}

TEST(CliHets, NeedsOneNumber) {
    for (const char* args : {" hets", " hets abc", " hets 1000 1010"}) {
        auto r = RunCommand(kCli + args);
        EXPECT_EQ(r.exitCode, 1) << args;
        EXPECT_EQ(r.out, "") << args;
        EXPECT_NE(r.err.find("usage:"), std::string::npos) << args;
    }
}

}  // namespace
}  // namespace corvex
