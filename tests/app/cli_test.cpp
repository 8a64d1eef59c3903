/*
 * Tests the command line program as a user meets it: small commands first, then maps, their PNG,
 * PDF and cache files, and printed pages. The tests build shell commands, run them and check exit
 * codes, output, messages and the files left on disk. The early tests read the shared channels
 * fixture, while each CliMap test gets a new folder with one channel file and two tiny outlines
 * and may write there freely. Drawings are checked as text through --ops, where the order of lines
 * is the order of drawing, and PDF files through their bytes or pdfinfo.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "support/Operations.h"
#include "support/RunCommand.h"

namespace corvex {
namespace {

using testing::RunCommand;

const std::string kCli = CORVEX_CLI;
const std::string kChannels = std::string(CORVEX_FIXTURES) + "/channels";

// getline gives no extra empty line for a newline at the end, so the sizes checked below are the
// numbers of printed lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(Cli, DistancePrintsBearingAndDistance) {
    // Latitude and longitude of the start, then of the goal, with longitude counted westward: from
    // 96.5 to 74.0 is a way east, hence a bearing of about 61 degrees.
    auto r = RunCommand(kCli + " distance 33.24278 96.54139 40.7 74.0");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "60.93414 2164.275\n");
}

TEST(Cli, VersionAndAMissingDataFolder) {
    auto r = RunCommand(kCli + " --version");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The version is pinned here and has to move with the program's own.
    EXPECT_EQ(r.out, "corvex-cli 3.06\n");

    r = RunCommand(kCli + " --data /no/such/folder stations --frequency 620");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "corvex-cli: cannot use the data folder /no/such/folder: No such file or directory\n");
}

TEST(Cli, PatternOfTheCardioid) {
    auto map = RunCommand(kCli + " --data " + kChannels + " pattern --frequency 620 --call kcrd");
    ASSERT_EQ(map.exitCode, 0) << map.err;
    auto lines = Lines(map.out);
    // One heading line and a value for each degree from 0 to 360 make 1 + 361, so degree d stands
    // at index d + 1: 90 at 91, 180 at 181.
    ASSERT_EQ(lines.size(), 362u);
    EXPECT_EQ(lines[0], "KCRD U 2");
    EXPECT_EQ(lines[1], "0 2.856711");
    EXPECT_EQ(lines[91], "90 2.02");
    EXPECT_EQ(lines[271], "270 2.02");
    EXPECT_EQ(lines[181].substr(0, 4), "180 ");
    // The null is a computed value that need not come out as exactly 0, so it gets a bound instead
    // of a fixed text.
    EXPECT_LT(std::stod(lines[181].substr(4)), 1e-5);

    auto single = RunCommand(kCli + " --data " + kChannels + " pattern --frequency 620 --call KCRD --single");
    ASSERT_EQ(single.exitCode, 0) << single.err;
    lines = Lines(single.out);
    ASSERT_EQ(lines.size(), 362u);
    // The same shape on another scale: 1.41386 / 0.9997502 and 2.856711 / 2.02 both give about
    // 1.4142.
    EXPECT_EQ(lines[1], "0 1.41386");
    EXPECT_EQ(lines[91], "90 0.9997502");
}

TEST(Cli, TypedEntriesAndReadouts) {
    // The comma works as a decimal point and k as a factor of 1000, so 1,5k is 1500. The text is
    // echoed without its outer blanks.
    auto r = RunCommand(kCli + " parse-entry '  1,5k '");
    EXPECT_EQ(r.out, "1500 \"1,5k\"\n");
    r = RunCommand(kCli + " parse-entry -1E20");
    // The value is held at -1e10, while the text stays as typed.
    EXPECT_EQ(r.out, "-1e+10 \"-1E20\"\n");
    // 33.0625 is exact in binary and lies midway between two results of three decimals. Rounding
    // to even would give 33.062, so this pins the half going up.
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
    // The last two are an unknown command and none at all. A message of some kind is asked for,
    // not its wording.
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
    // There is no channel file for 1000 kHz in this folder, and the message must name the one that
    // was looked for.
    auto missing = RunCommand(kCli + " --data " + kChannels + " pattern --frequency 1000 --call KCRD");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("1000x.dat"), std::string::npos);
    auto unknownCall = RunCommand(kCli + " --data " + kChannels + " pattern --frequency 620 --call NOPE");
    EXPECT_EQ(unknownCall.exitCode, 1);
    EXPECT_NE(unknownCall.err.find("NOPE"), std::string::npos);
}

// A working folder with a tiny outline pair and the 620 kHz fixture.
class CliMap : public ::testing::Test {
protected:
    // Each ofstream is a temporary that is flushed and closed at the end of its statement, so the
    // files are complete before the program starts. Binary mode keeps the CR LF endings as
    // written. No Corvo.CFG is put there, so a test starts from the program's defaults unless it
    // writes one.
    void SetUp() override {
        folder_ = testing::MakeTemporaryDirectory("corvex-cli-map");
        std::filesystem::copy_file(kChannels + "/620x.dat", folder_ / "620x.dat");
        std::ofstream(folder_ / "STATES.dat", std::ios::binary) << "33 263\r\n34 263\r\n-2000\r\n";
        std::ofstream(folder_ / "REGION2.dat", std::ios::binary) << "30 260\r\n31 261\r\n";
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    // Points the program at the test's own folder; words reaches the shell unquoted.
    std::string Cli(const std::string& words) { return kCli + " --data " + folder_.string() + " " + words; }

    // Set in SetUp and removed with all its content in TearDown, so pictures, PDFs and cache files
    // written below it need no cleaning up in the tests.
    std::filesystem::path folder_;
};

TEST_F(CliMap, OpsShowTheWholeReplot) {
    auto r = RunCommand(Cli("map --ops --compass"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto lines = Lines(r.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "clear");
    EXPECT_EQ(lines[1], "width 1");
    // Finds a whole line anywhere, for operations whose place in the order is not at issue.
    auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(has("circle 6000 4500 50 255"));
    EXPECT_TRUE(has("print \"KCRD\""));
    EXPECT_TRUE(has("print \"Frequency:  620 kHz\""));
    EXPECT_TRUE(has("print \"Map: 1.28\""));
    EXPECT_TRUE(has("print \" 350 \""));  // the compass comes last
    EXPECT_EQ(lines.back(), "print \" 350 \"");
}

TEST_F(CliMap, AFirstRunDrawsRoundButAFileKeepsItsAspect) {
    // The compass spoke at 90 degrees ends at 6000 + aspect x 4000.
    const struct {
        const char* file;  // Corvo.CFG of the folder; none when null
        const char* eastSpoke;
    } cases[] = {
        {nullptr, "line 6000 4500 10000 4500 "},
        {"620\r\nPlano TX\r\n33.24278\r\n96.54139\r\n0.5\r\n200\r\n0\r\n65280\r\n0\r\n255\r\n"
         "16776960\r\n208931\r\nen\r\nAspect ratio: 0\r\n",
         "line 6000 4500 9000 4500 "},
        {"620\r\nPlano TX\r\n33.24278\r\n96.54139\r\n0.5\r\n200\r\n0\r\n65280\r\n0\r\n255\r\n"
         "16776960\r\n208931\r\nen\r\nAspect ratio: 1.2\r\n",
         "line 6000 4500 10800 4500 "},
    };
    // No file gives 6000 + 1 x 4000 = 10000. In a file, 0 works as 0.75 and gives 9000, and 1.2
    // gives 10800.
    for (const auto& c : cases) {
        // Takes away the file of the round before, so that a case depends only on its own.
        std::filesystem::remove(folder_ / "Corvo.CFG");
        if (c.file) std::ofstream(folder_ / "Corvo.CFG", std::ios::binary) << c.file;
        auto r = RunCommand(Cli("map --ops --compass"));
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // The searched text ends in a blank, so 4500 must be the whole number, and the colour
        // after it is left open.
        EXPECT_NE(r.out.find(c.eastSpoke), std::string::npos) << (c.file ? "with a file" : "without a file");
    }
}

TEST_F(CliMap, OptionsChangeTheMapAndMessagesGoToStandardError) {
    auto r = RunCommand(Cli("map --ops --frequency 1000 --home 40,80 --scale 400 --hours 2"));
    // A missing channel file does not stop the map: the exit code is 0 and the rest is drawn.
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "We had a problem plotting 1000x.dat\n");
    EXPECT_NE(r.out.find("print \"Home Lat: 40    Home Lon: 80\""), std::string::npos);
    // Twice the 1.28 that the map shows without --scale.
    EXPECT_NE(r.out.find("print \"Map: 2.56\""), std::string::npos);
    EXPECT_NE(r.out.find("Night, critical & unlimited only"), std::string::npos);
}

TEST_F(CliMap, OutWritesAPngImage) {
    auto png = folder_ / "map.png";
    auto r = RunCommand(Cli("map --size 400x300 --out " + png.string()));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string bytes = testing::ReadWholeFile(png);
    // The PNG signature alone is 8 bytes long, with the letters PNG from its second byte on. The
    // check also keeps the substr below within the data.
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
}

TEST_F(CliMap, AMapRunLeavesItsCacheFilesWholeForTheNextToRead) {
    // The run ends at once after its picture, but only once the cache files
    // it writes on threads of their own are whole.
    const auto cache = folder_ / "cache";
    // The shell sets the variable for this one command, so the cache goes into the test's folder
    // and not into the user's own.
    const std::string run = "XDG_CACHE_HOME=" + cache.string() + " " + Cli("map --size 400x300 --out ");
    ASSERT_EQ(RunCommand(run + (folder_ / "first.png").string()).exitCode, 0);
    std::map<std::string, std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(cache / "corvex")) {
        written[entry.path().filename().string()] = testing::ReadWholeFile(entry.path());
    }
    for (const char* outline : {"REGION2.dat", "STATES.dat"}) {
        for (const char* kind : {".points", ".courses"}) {
            const std::string name = outline + std::string(kind);
            // count is asked first because written[name] would add an empty entry for a missing
            // name and upset the size check below.
            ASSERT_TRUE(written.count(name)) << name;
            EXPECT_FALSE(written[name].empty()) << name;
        }
    }
    // Two outlines with two kinds of file make four; a temporary file left behind would be a
    // fifth.
    EXPECT_EQ(written.size(), 4u) << "nothing but the cache files is left";
    // A second run finds them whole and leaves them as they are.
    ASSERT_EQ(RunCommand(run + (folder_ / "second.png").string()).exitCode, 0);
    for (const auto& [name, bytes] : written) EXPECT_EQ(testing::ReadWholeFile(cache / "corvex" / name), bytes) << name;
}

TEST_F(CliMap, AnAntennaIsDrawnAroundHomeUnderTheStationsWithItsAzimuthInTheLegend) {
    const std::string compassColour = "16746632";
    // The same map without the antenna, which the remaining lines of both cases must match at the
    // end.
    const auto plain = Lines(RunCommand(Cli("map --ops")).out);
    const struct {
        const char* antenna;
        size_t nullLines;
        double nullEndX, nullEndY;  // of the first null line
        const char* legend;
    } cases[] = {
        // A figure eight, its two nulls east and west to the edges.
        {"loop:90", 2, 12000, 4500, "print \"Loop null: 90\xB0\""},
        // A cardioid toward north, its one null south to the picture's foot.
        {"cardioid:0:20", 1, 6000, 9450, "print \"Cardioid toward: 0\xB0\""},
    };
    for (const auto& c : cases) {
        auto r = RunCommand(Cli("map --ops --antenna " + std::string(c.antenna)));
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto lines = Lines(r.out);
        std::vector<std::string> antenna, rest;
        for (const std::string& line : lines) {
            // The last word of a line operation is its colour. The antenna shares the compass
            // colour, and as --compass is not given here, such lines can be counted as the
            // antenna's.
            const bool drawn = line.rfind("line ", 0) == 0 && line.substr(line.rfind(' ') + 1) == compassColour;
            (drawn ? antenna : rest).push_back(line);
        }
        // The curve every 2 degrees and its closing line, then the nulls.
        ASSERT_EQ(antenna.size(), 181 + c.nullLines) << c.antenna;
        // Either has its full gain north, 3200 units out.
        const auto north = testing::ParseOperation(antenna[0]);
        EXPECT_NEAR(north.numbers[0], 6000, 1e-3) << c.antenna;
        // y grows downward, so north is the smaller number: 4500 - 3200 = 1300.
        EXPECT_NEAR(north.numbers[1], 4500 - 3200, 1e-3) << c.antenna;
        // Indexes 0 to 180 hold the curve, so the nulls begin at 181. They start from home, at
        // 6000 4500.
        const auto firstNull = testing::ParseOperation(antenna[181]);
        EXPECT_NEAR(firstNull.numbers[0], 6000, 1e-9);
        EXPECT_NEAR(firstNull.numbers[1], 4500, 1e-9);
        EXPECT_NEAR(firstNull.numbers[2], c.nullEndX, 1e-6) << c.antenna;
        EXPECT_NEAR(firstNull.numbers[3], c.nullEndY, 1e-6) << c.antenna;
        // Drawn before the stations, which come over it.
        const auto firstStation = std::find(lines.begin(), lines.end(), "print \"KCRD\"");
        // Iterators into lines compare by position, so less means drawn earlier.
        EXPECT_LT(std::find(lines.begin(), lines.end(), antenna.back()), firstStation) << c.antenna;
        // Everything else as without the antenna, and its legend line.
        auto legend = std::find(rest.begin(), rest.end(), c.legend);
        ASSERT_NE(legend, rest.end()) << c.antenna;
        rest.erase(legend - 1, legend + 1);  // the line and the move to it
        // Equal line for line and in the same order, which shows that the antenna moves or
        // recolours nothing else.
        EXPECT_EQ(rest, plain) << c.antenna;
    }
}

TEST_F(CliMap, BadArguments) {
    // Among these are values just past a limit, such as latitude 91 and longitude -181, and
    // options that are valid alone but not together, such as --all with --antenna or an antenna on
    // a printed page.
    const char* commands[] = {
        "map",
        "map --ops --out x.png",
        "map --ops --hours 3",
        "map --ops --home 40",
        "map --ops --home 91,0",
        "map --ops --home 0,-181",
        "map --out x.jpg",
        "map --out x.png --size 10",
        "map --ops --scale big",
        "map --ops --bogus",
        "map --ops --antenna loop:best",
        "map --ops --antenna dipole:90",
        "map --ops --antenna loop:400",
        "map --ops --all --antenna loop:90",
        "map --out x.pdf --antenna loop:90",
        "print-map --ops --antenna loop:90",
    };
    for (const char* c : commands) {
        auto r = RunCommand(Cli(c));
        EXPECT_EQ(r.exitCode, 1) << c;
        EXPECT_NE(r.err.find("corvex-cli:"), std::string::npos) << c;
    }
}

TEST_F(CliMap, AnOutputThatCannotBeWrittenSaysWhyAndLeavesNoFile) {
    // Each kind of file corvex-cli writes (the output option comes last),
    // and how its failure begins; a printed page fails as a printout does.
    const char* cannotWrite = "corvex-cli: cannot write ";
    const char* pageNotWritten = "Printer Error: The page could not be written to ";
    const struct {
        const char* words;
        const char* name;
        const char* says;
    } outputs[] = {
        {"map --size 400x300 --out", "map.png", cannotWrite},
        {"station --frequency 620 --call KCRD --out", "station.png", cannotWrite},
        {"export --frequency 620 --kml", "sites.kml", cannotWrite},
        {"export --frequency 620 --geojson", "sites.json", cannotWrite},
        {"map --out", "map.pdf", pageNotWritten},
        {"print-map --out", "page.pdf", pageNotWritten},
        {"print-station --frequency 620 --call KCRD --out", "station.pdf", pageNotWritten},
    };
    // Where each cannot go: below a plain file there is no folder; on a full
    // disk (8 blocks of 512 bytes, less than any of the files) the write
    // fails part way.
    std::ofstream(folder_ / "plain") << "a plain file\n";
    // The shell text goes in front of the program. ulimit -f 8 allows 8 x 512 = 4096 bytes to a
    // file. Writing past that normally ends the process with SIGXFSZ; with the signal ignored the
    // write fails instead, and the program can report it. The limit and the ignored signal both
    // carry over through exec.
    const struct {
        const char* place;
        const char* shell;
        std::filesystem::path folder;
        const char* reason;
    } places[] = {
        {"below a plain file", "", folder_ / "plain", "Not a directory"},
        {"on a full disk", "trap '' XFSZ; ulimit -f 8; exec ", folder_, "File too large"},
    };
    for (const auto& place : places) {
        for (const auto& output : outputs) {
            const std::string what = std::string(output.words) + " " + place.place;
            // A file of the name was there before and stays as it was.
            std::ofstream(folder_ / output.name) << "before\n";
            // Taken after the old file is written, so the listing includes it and a temporary file
            // left behind would show as a difference.
            const auto before = testing::FolderListing(folder_);
            const std::string path = (place.folder / output.name).string();
            auto r = RunCommand(place.shell + Cli(std::string(output.words) + " " + path));
            EXPECT_EQ(r.exitCode, 1) << what;
            EXPECT_NE(r.err.find(output.says + path + ": " + place.reason + "\n"), std::string::npos)
                << what << ": " << r.err;
            // On the full disk this is the very path being written, so the old content survives
            // only if the target is not cut short before the new data is complete.
            EXPECT_TRUE(testing::ReadWholeFile(folder_ / output.name) == "before\n") << what;
            EXPECT_EQ(testing::FolderListing(folder_), before) << what;  // nothing cut left beside it
        }
    }
}

TEST_F(CliMap, AnOutputNameThatIsNotUtf8IsKeptAsGiven) {
    for (const char* words : {"map --size 400x300 --out", "export --frequency 620 --kml", "print-map --out"}) {
        // kml is looked for first, then print, and what remains is the PNG map. The ending has to
        // fit, since map and print-map refuse a name with a wrong one.
        const std::string kind = std::string(words).find("kml") != std::string::npos     ? ".kml"
                                 : std::string(words).find("print") != std::string::npos ? ".pdf"
                                                                                         : ".png";
        // E9 followed by a blank or an s is not valid UTF-8, so a conversion on the way would
        // change or refuse the name. The quotes in the command keep the blank inside one argument.
        const std::string name = "caf\xe9 r\xe9sum\xe9" + kind;  // Latin-1 bytes
        auto r = RunCommand(Cli(std::string(words) + " '" + (folder_ / name).string() + "'"));
        EXPECT_EQ(r.exitCode, 0) << words << ": " << r.err;
        EXPECT_TRUE(std::filesystem::exists(folder_ / name)) << words;
    }
}

// The page size written in a PDF's first MediaBox: width and height in points.
std::pair<double, double> MediaBox(const std::string& pdf) {
    // Without a MediaBox the result is 0 by 0, which fails the landscape check. A box of 0 0 842
    // 595 gives 842 and 595; the first corner is subtracted because it need not be at 0.
    size_t at = pdf.find("/MediaBox");
    if (at == std::string::npos) return {0, 0};
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::sscanf(pdf.c_str() + pdf.find('[', at) + 1, "%lf %lf %lf %lf", &x0, &y0, &x1, &y1);
    return {x1 - x0, y1 - y0};
}

TEST_F(CliMap, PrintedPagesAsOperationsAndAsLandscapePdf) {
    auto map = RunCommand(Cli("print-map --ops --aspect 2"));
    ASSERT_EQ(map.exitCode, 0) << map.err;
    auto lines = Lines(map.out);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "font 8");
    EXPECT_EQ(lines[1], "width 10");
    auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    // On paper home lies at 7000 5500, not at 6000 4500 as on the screen.
    EXPECT_TRUE(has("circle 7000 5500 50 255"));
    EXPECT_TRUE(has("print \"KCRD\""));
    EXPECT_TRUE(has("print \"Frequency: 620 kHz\""));

    // The moment view on paper: its records under its heading.
    auto moment = RunCommand(Cli("print-map --ops --at 2026-12-18T22:00Z"));
    ASSERT_EQ(moment.exitCode, 0) << moment.err;
    EXPECT_NE(moment.out.find("print \"On the air 2026-12-18 22:00 UTC\""), std::string::npos);
    // The heading for a moment takes the place of this one, so the two must not appear together.
    EXPECT_EQ(moment.out.find("print \"All patterns printed\""), std::string::npos);

    auto station = RunCommand(Cli("print-station --frequency 620 --call kabc --hours N --ops"));
    ASSERT_EQ(station.exitCode, 0) << station.err;
    EXPECT_NE(station.out.find("print \"KABC   FORT WORTH   TX   USA\""), std::string::npos);
    EXPECT_NE(station.out.find("print \"620 kHz   5 kW   Night \""), std::string::npos);

    // map with a .pdf name makes a printed page too, so it stands among the print commands.
    for (const std::string words :
         {"print-map --out ", "map --out ", "print-station --frequency 620 --call KCRD --out "}) {
        auto pdf = folder_ / "page.pdf";
        // Without this, a run that wrote nothing could pass on the file of the round before.
        std::filesystem::remove(pdf);
        auto r = RunCommand(Cli(words + pdf.string()));
        ASSERT_EQ(r.exitCode, 0) << words << r.err;
        std::string bytes = testing::ReadWholeFile(pdf);
        EXPECT_EQ(bytes.substr(0, 5), "%PDF-") << words;
        auto [width, height] = MediaBox(bytes);
        EXPECT_GT(width, height) << words;  // landscape
    }
}

// A field of pdfinfo's report on a PDF file ("Title", "Page size").
std::string PdfInfo(const std::filesystem::path& pdf, const std::string& field) {
    // Needs pdfinfo on the search path. If it cannot run, no line matches and the text in brackets
    // comes back, which then shows in the failed comparison.
    auto r = RunCommand("pdfinfo -enc UTF-8 '" + pdf.string() + "'");
    for (const auto& line : Lines(r.out)) {
        if (line.rfind(field + ":", 0) != 0) continue;
        // field.size() + 1 is the place after the colon; from there the blanks that pad the column
        // are skipped.
        const size_t value = line.find_first_not_of(' ', field.size() + 1);
        return value == std::string::npos ? "" : line.substr(value);
    }
    return "(no " + field + ")";
}

TEST_F(CliMap, APdfHasItsPageHeadingAsTitleAndTheProgramAsCreator) {
    const struct {
        const char* words;
        const char* title;
    } pages[] = {
        {"print-map --out ", "Frequency: 620 kHz   All patterns printed"},
        {"map --out ", "Frequency: 620 kHz   All patterns printed"},
        {"print-map --at 2026-12-18T22:00Z --out ", "Frequency: 620 kHz   On the air 2026-12-18 22:00 UTC"},
        {"print-station --frequency 620 --call KCRD --out ", "KCRD   DALLAS   TX   USA"},
    };
    const auto pdf = folder_ / "page.pdf";
    for (const auto& page : pages) {
        auto r = RunCommand(Cli(page.words + pdf.string()));
        ASSERT_EQ(r.exitCode, 0) << page.words << r.err;
        EXPECT_EQ(PdfInfo(pdf, "Title"), page.title) << page.words;
        // The digits after 3. are left open, so a new minor version does not break this check.
        EXPECT_EQ(PdfInfo(pdf, "Creator").rfind("Corvex 3.", 0), 0u) << page.words << PdfInfo(pdf, "Creator");
    }
}

TEST_F(CliMap, ThePdfPaperIsTheLocalesOrAsGiven) {
    const char* letter = "792 x 612 pts (letter)";
    const char* a4 = "842 x 595 pts (A4)";
    // LC_ALL outranks LC_PAPER, which outranks LANG: LC_ALL=C gives A4 although LANG is en_US, and
    // fr_CA as LC_PAPER gives letter although LANG is de_DE. A --paper option outranks them all.
    const struct {
        const char* locale;
        const char* words;
        const char* size;
    } cases[] = {
        {"LC_ALL=en_US.UTF-8", "print-map", letter},
        {"LC_ALL=es_MX.UTF-8", "map", letter},
        {"LC_ALL=de_DE.UTF-8", "print-map", a4},
        {"LC_ALL= LC_PAPER=fr_CA.UTF-8 LANG=de_DE.UTF-8", "print-map", letter},
        {"LC_ALL=C LANG=en_US.UTF-8", "print-station --frequency 620 --call KCRD", a4},
        {"LC_ALL=en_US.UTF-8", "print-map --paper a4", a4},
        {"LC_ALL=de_DE.UTF-8", "map --paper letter", letter},
        {"LC_ALL=de_DE.UTF-8", "print-station --frequency 620 --call KCRD --paper letter", letter},
    };
    const auto pdf = folder_ / "page.pdf";
    for (const auto& c : cases) {
        const std::string what = std::string(c.locale) + " " + c.words;
        auto r =
            RunCommand(std::string("env ") + c.locale + " " + Cli(std::string(c.words) + " --out " + pdf.string()));
        ASSERT_EQ(r.exitCode, 0) << what << ": " << r.err;
        // pdfinfo reports points, 72 to the inch: letter on its side is 11 x 72 = 792 by 8.5 x 72
        // = 612.
        EXPECT_EQ(PdfInfo(pdf, "Page size"), c.size) << what;
    }
    // A paper of another name, or for an output that is not a PDF.
    for (const char* words :
         {"print-map --paper legal --out x.pdf", "print-map --paper Letter --out x.pdf", "map --paper a4 --out x.png",
          "print-map --paper a4 --ops", "print-station --frequency 620 --call KCRD --paper a4 --ops"}) {
        // Paper names are matched by case, so Letter fails where letter works. With --ops or a PNG
        // the option is an error and not quietly ignored.
        auto r = RunCommand(Cli(words));
        EXPECT_EQ(r.exitCode, 1) << words;
        EXPECT_NE(r.err.find("corvex-cli: --paper"), std::string::npos) << words << ": " << r.err;
    }
}

// A time zone in which it is now the evening (18:00, give or take the
// turn of an hour), so that a 12-hour clock cannot pass for a 24-hour one.
std::string EveningTimeZone() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // At 03 UTC this gives 15, then 15 - 24 = -9: nine hours west, where it is 18:00. At 10 UTC it
    // gives 8. Adding 24 keeps the left side of % from going negative after 18 UTC, and the
    // results run from -11 to 12.
    int hoursEast = (18 - utc.tm_hour + 24) % 24;
    if (hoursEast > 12) hoursEast -= 24;
    // POSIX counts the offset westward.
    return "CVX" + std::to_string(-hoursEast);
}

TEST_F(CliMap, ThePrintedFooterHasTheDateAndTimeOfTheLocale) {
    const struct {
        const char* locale;
        const char* dateAndTime;
    } locales[] = {
        {"de_DE.UTF-8", R"( on \d\d\.\d\d\.\d\d (1[3-9]|2[0-3]):\d\d:\d\d )"},
        {"en_US.UTF-8", R"( on \d\d?/\d\d?/\d\d \d\d?:\d\d:\d\d PM )"},
    };
    const std::string zone = EveningTimeZone();
    for (const auto& l : locales) {
        // Settings in front of the command hold for that run only, so the test program keeps its
        // own locale and zone.
        const std::string env = std::string("LC_ALL=") + l.locale + " LANG=" + l.locale + " TZ=" + zone + " ";
        auto r = RunCommand(env + Cli("print-map --ops"));
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const size_t footer = r.out.find("print \"Printed by Corvex ");
        ASSERT_NE(footer, std::string::npos) << l.locale;
        // Cuts out the footer line alone, so that the pattern cannot match text elsewhere in the
        // output.
        const std::string line = r.out.substr(footer, r.out.find('\n', footer) - footer);
        // Near 18:00 a 12-hour clock in the German footer would show 06, and a 24-hour clock in
        // the English one would lack PM; both would fail here.
        EXPECT_TRUE(std::regex_search(line, std::regex(l.dateAndTime))) << l.locale << ", " << zone << ": " << line;
    }
}

TEST_F(CliMap, PrintCommandFailures) {
    // A wrong file ending, --all on paper, a moment together with --terminator, and print-station
    // without its call or without an output.
    const char* usage[] = {"print-map --out x.png",
                           "print-map --ops --all",
                           "map --all --out x.pdf",
                           "print-map --ops --at 2026-12-18T22:00Z --terminator",
                           "print-station --frequency 620 --ops",
                           "print-station --frequency 620 --call KCRD"};
    for (const char* c : usage) {
        auto r = RunCommand(Cli(c));
        EXPECT_EQ(r.exitCode, 1) << c;
        EXPECT_NE(r.err.find("corvex-cli:"), std::string::npos) << c;
    }
    // No such station; a PDF that cannot be written.
    auto r = RunCommand(Cli("print-station --frequency 620 --call KCRD --towers 3 --ops"));
    // The arguments are well formed, but no record of KCRD has three towers.
    EXPECT_EQ(r.exitCode, 1);
    r = RunCommand(Cli("print-map --out " + (folder_ / "missing" / "page.pdf").string()));
    EXPECT_EQ(r.exitCode, 1);
    // The parent folder does not exist, and the failure is worded as that of a printout.
    EXPECT_NE(r.err.find("Printer Error: "), std::string::npos) << r.err;
}

}  // namespace
}  // namespace corvex
