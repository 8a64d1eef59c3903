#include <gtest/gtest.h>

#include <string>

#include "support/RunCommand.h"

namespace corvex {
namespace {

using testing::RunCommand;

const std::string kCli = CORVEX_CLI;
const std::string kChannels = std::string(CORVEX_FIXTURES) + "/channels";

TEST(CliSun, PrintsTheFourLines) {
    auto r = RunCommand(kCli + " sun --at 33.0198,96.6989 --date 2024-06-21");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "sunrise 11:19\nsunset 01:39\ncritical 11:19-13:19 23:39-01:39\ndaylight 14.33\n");
    r = RunCommand(kCli + " sun --at 70,0 --date 2024-12-21");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "sunrise polar night\nsunset polar night\ncritical polar night\ndaylight 0.00\n");
    r = RunCommand(kCli + " sun --at 70,0 --date 2024-06-21");
    EXPECT_EQ(r.out, "sunrise polar day\nsunset polar day\ncritical polar day\ndaylight 24.00\n");
    // Without a date: today, in the same form.
    r = RunCommand(kCli + " sun --at 33,96");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.rfind("sunrise ", 0), 0u);
}

TEST(CliSun, BadArguments) {
    for (const char* args : {" sun", " sun --at 33", " sun --at 33,x", " sun --at 33,96 --date 2024-02-30",
                             " sun --at 33,96 --date today", " sun --at 33,96 extra"}) {
        auto r = RunCommand(kCli + args);
        EXPECT_EQ(r.exitCode, 1) << args;
        EXPECT_NE(r.err.find("usage"), std::string::npos) << args;
        EXPECT_TRUE(r.out.empty()) << args;
    }
}

}  // namespace
}  // namespace corvex
