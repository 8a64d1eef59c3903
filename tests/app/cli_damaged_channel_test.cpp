#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/InDirectory.h"
#include "support/RunCommand.h"

namespace corvex {
namespace {

using testing::RunCommand;

// 700x.dat: records with a power of 1e38, a spacing of 1e30, a latitude of
// 1e308 and a longitude of 400, a good record, one with the largest values a
// record may have, and one whose tower lines the end of the file cuts off.
const std::string kDamaged = std::string(CORVEX_FIXTURES) + "/damaged";

std::string Cli(const std::string& words) { return std::string(CORVEX_CLI) + " --data " + kDamaged + " " + words; }

// The first value of the output that is no finite number within the
// drawing range: a coordinate or size of a drawing operation, or a word of a
// text line that names no number. Empty when there is none.
std::string FirstOutOfRange(const std::string& text) {
    // How many of an operation's numbers are coordinates and sizes (its
    // colour follows them).
    const std::map<std::string, int> kMeasures = {{"line", 4},  {"lineto", 2}, {"box", 4},  {"circle", 3},
                                                  {"point", 2}, {"font", 1},   {"width", 1}};
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        auto measures = kMeasures.find(name);
        if (measures == kMeasures.end()) {
            for (const char* none : {"nan", "inf", "NaN", "Infinity"}) {
                if (line.find(none) != std::string::npos) return line;
            }
            continue;
        }
        for (int i = 0; i < measures->second; ++i) {
            std::string word;
            words >> word;
            char* end = nullptr;
            const double value = std::strtod(word.c_str(), &end);
            if (end == word.c_str() || *end != '\0' || !(std::fabs(value) <= 1e7)) return line;
        }
    }
    return {};
}

TEST(CliDamagedChannel, ValuesNoStationCanHaveNeverReachADrawingAPageOrAnAddress) {
    const struct {
        const char* command;
        int exitCode;
        const char* error;  // standard error holds this
    } cases[] = {
        {"map --frequency 700 --scale 10000 --pattern-size 1 --ops", 0, ""},
        {"print-map --frequency 700 --scale 10000 --pattern-size 1 --ops", 0, ""},
        {"stations --frequency 700", 0, ""},
        {"toward-home --frequency 700", 0, ""},
        {"station --frequency 700 --call QLIMIT --ops", 0, ""},
        {"print-station --frequency 700 --call QLIMIT --ops", 0, ""},
        {"station --frequency 700 --call QSPACE --ops", 0, "We had a problem plotting 700x.DAT"},
        {"print-station --frequency 700 --call QSPACE --ops", 0,
         "Printer Error: Cannot read the channel file 700x.DAT."},
        {"context --frequency 700 --call QSPACE --url", 0, ""},
        {"context --frequency 700 --call QCOORD --url", 1, "no listed record of QCOORD"},
        {"context --frequency 700 --call QPOWER --ops", 1, "no listed record of QPOWER"},
        {"context --frequency 700 --call QLON --ops", 1, "no listed record of QLON"},
    };
    for (const auto& c : cases) {
        auto r = RunCommand(Cli(c.command));
        EXPECT_EQ(r.exitCode, c.exitCode) << c.command << ": " << r.err;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << c.command << ": " << r.err;
        if (*c.error == '\0') {
            EXPECT_EQ(r.err, "") << c.command;
        }
        EXPECT_EQ(FirstOutOfRange(r.out), "") << c.command;
        for (const char* absurd : {"QPOWER", "QSPACE", "QCOORD", "QLON"}) {
            if (std::string(c.command).find(absurd) == std::string::npos) {
                EXPECT_EQ(r.out.find(absurd), std::string::npos) << c.command << " shows " << absurd;
            }
        }
    }
    // The good records are all there.
    auto listed = RunCommand(Cli("stations --frequency 700"));
    EXPECT_NE(listed.out.find("QGOOD"), std::string::npos);
    EXPECT_NE(listed.out.find("QLIMIT"), std::string::npos);
}

TEST(CliDamagedChannel, ARecordCutOffByTheEndOfTheFileIsADamagedFile) {
    auto drawn = RunCommand(Cli("station --frequency 700 --call QCUT --ops"));
    EXPECT_EQ(drawn.err, "We had a problem plotting 700x.DAT\n");
    auto printed = RunCommand(Cli("print-station --frequency 700 --call QCUT --ops"));
    EXPECT_EQ(printed.err, "Printer Error: Cannot read the channel file 700x.DAT.\n");
    // The map draws what comes before it and says nothing.
    auto map = RunCommand(Cli("map --frequency 700 --ops"));
    EXPECT_EQ(map.err, "");
    EXPECT_NE(map.out.find("\"QGOOD\""), std::string::npos);
    EXPECT_EQ(map.out.find("\"QCUT\""), std::string::npos);
}

TEST(CliDamagedChannel, AnExportHoldsOnlyRecordsOfStations) {
    testing::InTemporaryDirectory temporary("corvex-damaged");
    for (const char* kind : {"geojson", "kml"}) {
        const std::string file = (temporary.Path() / (std::string("out.") + kind)).string();
        auto r = RunCommand(Cli(std::string("export --frequency 700 --") + kind + " '" + file + "'"));
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string text = testing::ReadWholeFile(file);
        EXPECT_NE(text.find("QGOOD"), std::string::npos) << kind;
        for (const char* absurd : {"QPOWER", "QSPACE", "QCOORD", "QLON", "nan", "inf"}) {
            EXPECT_EQ(text.find(absurd), std::string::npos) << kind << " holds " << absurd;
        }
    }
}

// The address space corvex-cli needs to start and answer, rounded up to 16 MB
// steps, in kilobytes for the shell's ulimit -v; 0 when it never starts.
long StartingAddressSpaceKb() {
    for (long kb = 32 * 1024; kb <= 4096 * 1024; kb += 16 * 1024) {
        auto r = RunCommand("ulimit -v " + std::to_string(kb) + "; exec " + std::string(CORVEX_CLI) + " parse-entry 1");
        if (r.exitCode == 0) return kb;
    }
    return 0;
}

TEST(CliMemory, RunningOutOfMemoryWhileReadingIsAMessageNamingTheFile) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than any limit leaves";
#else
    testing::InTemporaryDirectory folder("corvex-memory");
    {
        std::ofstream channel(folder.Path() / "620x.dat", std::ios::binary);
        for (int n = 0; n < 150000; ++n) {
            channel << 100000 + n << ",QM" << n << ",TOWN,TX,USA,U," << 20 + n % 40 << ".5," << 70 + n % 50
                    << ".5,1,A,B,1\r\n0,1,100,0,0,0\r\n";
        }
    }
    const long starting = StartingAddressSpaceKb();
    ASSERT_GT(starting, 0);
    // Each record these commands keep takes kilobytes: far more than this.
    const std::string limit = "ulimit -v " + std::to_string(starting + 64 * 1024) + "; exec ";
    const std::string data = " --data '" + folder.Path().string() + "' ";
    const std::string exported = "'" + (folder.Path() / "out.json").string() + "'";
    for (const std::string& command :
         {"export --frequency 620 --geojson " + exported, std::string("toward-home --frequency 620 --home 33,96")}) {
        auto r = RunCommand(limit + std::string(CORVEX_CLI) + data + command + " >/dev/null");
        EXPECT_EQ(r.exitCode, 1) << command;
        EXPECT_EQ(r.err, "corvex-cli: cannot read the channel file 620x.dat: out of memory\n") << command;
    }
#endif
}

}  // namespace
}  // namespace corvex
