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

// Home in Plano. antenna/1000x.dat: QPEST, strong, due east; two records of
// QWANT, a weak one due south (first in the file) and a stronger one due
// north; QOFF without power.
const std::string kAntennaPredict = std::string(CORVEX_CLI) + " --data " + CORVEX_FIXTURES +
                                    "/antenna predict --home 33.0198,96.6989 --frequency 1000 --csv";

TEST(CliPredict, AnAntennaWeighsTheListAndAddsItsGainColumn) {
    const std::string header =
        "call,city,state,country,hours,power_kw,distance_km,bearing_deg,aim_deg,departure_deg,field_1km_mv_m,"
        "ground_dbu,sky50_dbu,sky10_dbu,e50_dbu,e10_dbu,margin_db,wave,status,antenna_db\n";
    // The loop's null on the pest: the received waves as before, the totals
    // 30 dB down, and the list in the order of the weighted totals.
    const std::string nulled =
        "\"QWANT\",\"ARDMORE\",\"OK\",\"USA\",\"N\",5,164.6,180.0,0.0,50.0,630.57,43.04,54.68,61.43,54.97,61.49,"
        "12.02,both,heard,0.00\n"
        "\"QWANT\",\"WACO\",\"TX\",\"USA\",\"N\",0.25,169.0,0.0,180.0,49.2,141.00,29.40,41.94,48.39,42.17,48.44,"
        "-12.84,both,heard,0.00\n"
        "\"QPEST\",\"TYLER\",\"TX\",\"USA\",\"N\",50,139.7,270.4,89.6,54.5,1994.04,56.85,64.40,71.02,35.10,41.18,"
        "-20.09,both,heard,-30.00\n"
        "\"QOFF\",\"DALLAS\",\"TX\",\"USA\",\"N\",0,26.2,21.1,201.1,,,,,,,,,,none,\n";
    auto r = RunCommand(kAntennaPredict + " --antenna loop:90");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, header + nulled);

    // The search finds that null for the first QWANT of the list (Ardmore,
    // not Waco, the first in the file), the call typed in any case.
    r = RunCommand(kAntennaPredict + " --antenna loop:best --for qwant");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "# antenna loop 90 margin 12.02\n" + header + nulled);

    // A cardioid of 20 dB: its null behind it on the pest, its maximum as
    // near north as that null allows.
    r = RunCommand(kAntennaPredict + " --antenna cardioid:best:20 --for QWANT");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1), "# antenna cardioid 306 margin 7.77\n");
    EXPECT_NE(r.out.find(",-7.87,both,heard,-20.00\n"), std::string::npos) << r.out;

    // Read as a table, the search says what it found.
    r = RunCommand(kAntennaPredict.substr(0, kAntennaPredict.size() - 6) + " --antenna loop:best --for QWANT");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1),
              "Best loop null for QWANT: 90 degrees, margin 12.02 dB (-10.16 dB without the antenna)\n");
}

TEST(CliPredict, BadAntennaArguments) {
    for (const char* args :
         {" --antenna dipole:90", " --antenna Loop:90", " --antenna loop", " --antenna loop:90:30:1",
          " --antenna loop:", " --antenna loop:x", " --antenna loop:-1", " --antenna loop:360.5", " --antenna loop:nan",
          " --antenna loop:90:0", " --antenna loop:90:-5", " --antenna loop:90:deep", " --antenna loop:90:101",
          " --antenna loop:90:inf", " --antenna loop:best", " --antenna cardioid:best:20", " --for QWANT",
          " --antenna loop:90 --for QWANT", " --antenna"}) {
        auto r = RunCommand(kAntennaPredict + args);
        EXPECT_EQ(r.exitCode, 1) << args;
        EXPECT_NE(r.err.find("usage"), std::string::npos) << args;
        EXPECT_TRUE(r.out.empty()) << args;
    }
    // The band has no list to weigh.
    auto r = RunCommand(kPredict + " --band --antenna loop:90");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("--antenna weighs one channel's list"), std::string::npos) << r.err;

    // A station the search cannot help: not on the list, without a
    // prediction, or alone on its channel.
    const struct {
        std::string command, err;
    } cases[] = {
        {kAntennaPredict + " --antenna loop:best --for QNONE", "corvex-cli: QNONE is not on the list of 1000 kHz\n"},
        {kAntennaPredict + " --antenna loop:best --for QOFF",
         "corvex-cli: QOFF has no prediction, so no null can let it through\n"},
        {kPredict + " --frequency 1020 --antenna cardioid:best --for KFAR",
         "corvex-cli: KFAR is the only station with a prediction; no null can raise its margin\n"},
    };
    for (const auto& c : cases) {
        r = RunCommand(c.command);
        EXPECT_EQ(r.exitCode, 1) << c.command;
        EXPECT_EQ(r.err, c.err);
        EXPECT_TRUE(r.out.empty()) << c.command;
    }
}

}  // namespace
}  // namespace corvex
