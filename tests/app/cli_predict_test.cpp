#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RunCommand.h"

namespace corvex {
namespace {

using testing::RunCommand;

const std::string kPredict =
    std::string(CORVEX_CLI) + " --data " + CORVEX_FIXTURES + "/propagation predict --home 33.0198,96.6989";

TEST(CliPredict, CsvOfAChannelAndOfTheBand) {
    auto r = RunCommand(kPredict + " --frequency 1000 --csv");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(
        r.out,
        "call,city,state,country,hours,power_kw,distance_km,bearing_deg,aim_deg,departure_deg,field_1km_mv_m,"
        "ground_dbu,sky50_dbu,sky10_dbu,e50_dbu,e10_dbu,margin_db,wave,status\n"
        "\"KHOME\",\"PLANO\",\"TX\",\"USA\",\"N\",1,0.0,0.0,0.0,,282.00,108.51,,,108.51,108.51,31.59,ground,clear\n"
        "\"KNEAR\",\"ALLEN\",\"TX\",\"USA\",\"U\",1,20.0,180.0,0.0,,282.00,76.87,,,76.87,76.87,-31.64,ground,heard\n"
        "\"KTOW\",\"ARDMORE\",\"OK\",\"USA\",\"N\",5,220.2,180.0,0.0,41.5,891.76,38.83,57.50,64.30,57.56,64.31,"
        "-50.95,both,heard\n"
        // Aimed away: a null on the ground toward home, the sky wave alone.
        "\"KAWY\",\"ARDMORE\",\"OK\",\"USA\",\"N\",5,220.2,180.0,0.0,41.5,0.00,,43.53,50.33,43.53,50.33,"
        "-64.98,both,heard\n"
        "\"KOFF\",\"DALLAS\",\"TX\",\"USA\",\"N\",0,26.2,21.1,201.1,,,,,,,,,,none\n");

    // The file's Windows-1252 text as UTF-8, a quote inside doubled; a
    // channel without a runner-up has empty fields.
    r = RunCommand(kPredict + " --band --day --csv");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "frequency_khz,call,city,state,country,e50_dbu,margin_db,runner_up_call,runner_up_e50_dbu\n"
              "1000,\"KDAY\",\"ALLEN\",\"TX\",\"USA\",76.87,0.00,\"KNEAR\",76.87\n"
              "1010,\"KAAA\",\"SAN JOS\xC3\x89 \"\"EL PUEBLO\"\"\",\"OK\",\"USA\",24.42,0.00,\"KBBB\",24.42\n"
              "1020,\"KFAR\",\"DENVER\",\"CO\",\"USA\",-31.72,,,\n");
}

TEST(CliPredict, TableLinesUpItsColumns) {
    auto r = RunCommand(kPredict + " --frequency 1010");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(
        r.out,
        "call  city                  state  country  hours  power_kw  distance_km  bearing_deg  aim_deg  "
        "departure_deg  field_1km_mv_m  ground_dbu  sky50_dbu  sky10_dbu  e50_dbu  e10_dbu  margin_db  wave  "
        "status\n"
        "KAAA  SAN JOS\xC3\x89 \"EL PUEBLO\"  OK     USA      U            10        354.0        190.8     10.4  "
        "         28.5          891.76       24.42      55.66      62.58    55.67    62.58       0.00  both  "
        "heard\n"
        "KBBB  TULSA                 OK     USA      U            10        354.0        190.8     10.4  "
        "         28.5          891.76       24.42      55.66      62.58    55.67    62.58       0.00  both  "
        "heard\n");
}

TEST(CliPredict, BadArguments) {
    for (const char* args : {"", " --frequency 1000 --band", " --frequency x", " --frequency 1000 --home 91,0",
                             " --frequency 1000 --home 0,180.5", " --frequency 1000 --at 2024-13-01T00:00Z",
                             " --frequency 1000 --at 2024-06-01T00:00",
                             " --frequency 1000 --day --at 2024-06-01T00:00Z", " --frequency 1000 --ground 0",
                             " --frequency 1000 --ground -8", " --band --ground x", " --frequency 1000 --night"}) {
        auto r = RunCommand(kPredict + args);
        EXPECT_EQ(r.exitCode, 1) << args;
        EXPECT_NE(r.err.find("usage"), std::string::npos) << args;
        EXPECT_TRUE(r.out.empty()) << args;
    }
    // A frequency without a channel file.
    auto r = RunCommand(kPredict + " --frequency 1090");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "corvex-cli: cannot read the channel file 1090x.dat\n");
    EXPECT_TRUE(r.out.empty());
}

}  // namespace
}  // namespace corvex
