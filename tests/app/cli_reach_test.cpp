/*
 * Runs the built command line program on the listening fixture and checks what --reach and
 * --ground do to a map, an export and a refused command. The map test runs the program with and
 * without the reach options and takes the extra drawing operations as the reach curves, which it
 * counts and measures. The export test hands the written file to a Python checker. The last test
 * pins exit code, message and the absence of output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/RunCommand.h"

namespace corvex {
namespace {

using testing::RunCommand;

const std::string kCli = CORVEX_CLI;
const std::string kListening = std::string(CORVEX_FIXTURES) + "/listening";

// A newline at the very end adds no empty line. In a last piece without one, end is npos, and the
// oversized count makes substr take the rest.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// The lines the map with `reach` draws beyond the same map without it,
// which must be one block of them and otherwise the same drawing.
std::vector<std::string> ReachLines(const std::string& map, const std::string& reach) {
    // EXPECT and not ASSERT, since ASSERT returns without a value and does not compile in a
    // function that returns one.
    const auto off = RunCommand(kCli + " --data " + kListening + " map " + map + " --ops");
    const auto on = RunCommand(kCli + " --data " + kListening + " map " + map + " " + reach + " --ops");
    EXPECT_EQ(off.exitCode, 0) << off.err;
    EXPECT_EQ(on.exitCode, 0) << on.err;
    const auto a = Lines(off.out), b = Lines(on.out);
    size_t first = 0;
    while (first < a.size() && a[first] == b[first]) ++first;
    // With 10 lines off, 14 on and the first difference at index 6, extra is 4: a from 6 on must
    // equal b from 10 on, and b[6] to b[9] are the block.
    const size_t extra = b.size() - a.size();
    EXPECT_TRUE(
        std::equal(a.begin() + static_cast<long>(first), a.end(), b.begin() + static_cast<long>(first + extra)));
    std::vector<std::string> lines;
    for (size_t i = first; i < first + extra; ++i) {
        if (b[i].rfind("line ", 0) == 0) {
            lines.push_back(b[i]);
        } else {
            // Besides lines the block may hold only this width setting; another operation fails
            // the test.
            EXPECT_EQ(b[i], "width 1");
        }
    }
    return lines;
}

// How far the lines spread from north to south, map units.
double Height(const std::vector<std::string>& lines) {
    // The start values lie far outside the drawing, so the first line replaces both. Lines with y
    // from 10 to 40 and from 25 to 60 give 50.
    double top = 1e9, bottom = -1e9;
    for (const auto& line : lines) {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        EXPECT_EQ(std::sscanf(line.c_str(), "line %lf %lf %lf %lf", &x1, &y1, &x2, &y2), 4) << line;
        top = std::min({top, y1, y2});
        bottom = std::max({bottom, y1, y2});
    }
    return bottom - top;
}

TEST(CliReach, TheMapDrawsTheReachOfTheDayRecordsShownOrOnTheAir) {
    // Every record of 1500 kHz is 1 kW on one tower at one site: each reach
    // curve is drawn alike. By day six records (D and U), at night on the
    // air the two unlimited ones, by hours filter 2 the two unlimited ones.
    const auto day = ReachLines("--frequency 1500", "--reach 0.5");
    ASSERT_FALSE(day.empty());
    EXPECT_EQ(day.size() % 6, 0u);
    // With n lines to a curve, six records draw 6n and two draw 2n, and 3 x 2n = 6n.
    EXPECT_EQ(3 * ReachLines("--frequency 1500 --at 2024-12-22T04:00Z", "--reach 0.5").size(), day.size());
    EXPECT_EQ(3 * ReachLines("--frequency 1500 --hours 2", "--reach 0.5").size(), day.size());
    // A poorer ground or a higher level reaches less far.
    EXPECT_LT(Height(ReachLines("--frequency 1500", "--reach 0.5 --ground 2")), 0.7 * Height(day));
    // The factor asks for at least 30 percent less height, where a plain less-than would accept a
    // tiny change.
    EXPECT_LT(Height(ReachLines("--frequency 1500", "--reach 2")), 0.7 * Height(day));
}

TEST(CliReach, TheExportAddsOnePolygonPerDayRecord) {
    testing::InTemporaryDirectory temporary("corvex-reach-export");
    const std::string script = std::string(CORVEX_TESTS) + "/app/check_reach_export.py";
    // The kind serves as file ending, option name and the checker's first argument, so a new one
    // must be valid in all three.
    for (const char* kind : {"geojson", "kml"}) {
        const std::string file = (temporary.Path() / (std::string("out.") + kind)).string();
        auto r = RunCommand(kCli + " --data " + kListening + " export --frequency 1510 --reach 0.5 --ground 8 --" +
                            kind + " '" + file + "'");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto check = RunCommand("python3 '" + script + "' " + kind + " '" + file + "'");
        EXPECT_EQ(check.out, "ok\n") << kind << ": " << check.err;
    }
}

TEST(CliReach, BadValuesAreRefusedWithTheReason) {
    testing::InTemporaryDirectory temporary("corvex-reach-bad");
    const std::string file = (temporary.Path() / "out.kml").string();
    // reason is looked for as a part of stderr, so a short one only asks that the message name the
    // option. nan compares false with 0 both ways, so a check for values at or below 0 alone would
    // let it through.
    const struct {
        std::string args, reason;
    } cases[] = {
        {"map --frequency 1500 --reach 0 --ops", "--reach needs a field above 0 mV/m, not \"0\""},
        {"map --frequency 1500 --reach -2 --ops", "--reach needs a field above 0 mV/m"},
        {"map --frequency 1500 --reach half --ops", "--reach"},
        {"map --frequency 1500 --reach nan --ops", "--reach"},
        {"map --frequency 1500 --reach 0.5 --ground 0 --ops", "--ground needs a conductivity above 0 mS/m, not \"0\""},
        {"map --frequency 1500 --reach 0.5 --ground -8 --ops", "--ground needs a conductivity above 0 mS/m"},
        {"map --frequency 1500 --ground 8 --ops", "--ground goes with --reach LEVEL"},
        {"map --frequency 1500 --reach 0.5 --out '" + file + ".pdf'", "not on a printed page"},
        {"print-map --frequency 1500 --reach 0.5 --ops", "not on a printed page"},
        {"export --frequency 1510 --reach 0 --kml '" + file + "'", "--reach needs a field above 0 mV/m"},
        {"export --frequency 1510 --reach 0.5 --ground x --kml '" + file + "'", "--ground"},
    };
    for (const auto& c : cases) {
        auto r = RunCommand(kCli + " --data " + kListening + " " + c.args);
        EXPECT_EQ(r.exitCode, 1) << c.args;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.args << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
    // Refused commands named these two paths, so neither file may exist, not even empty.
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(file + ".pdf"));
}

}  // namespace
}  // namespace corvex
