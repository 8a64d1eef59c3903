/*
 * Tests the import of FCC station tables into a data folder, from the field parsers up to the
 * command-line program. Most tests copy or build input tables in a temporary folder, run
 * ImportFccData on them and check the result, the progress text and the exact entries left beside
 * the output folder. Tests of failures and cancels compare a snapshot of the data folder from
 * before the run with one from after it. The CDBS fixture set is imported once and shared by the
 * tests that just read its output; tests that alter tables work on their own copies.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "datafiles/ChannelFile.h"
#include "datafiles/FccImport.h"
#include "datafiles/FccProgress.h"
#include "datafiles/FccTables.h"
#include "datafiles/LineReader.h"
#include "datafiles/Lists.h"
#include "foundation/Session.h"
#include "support/InDirectory.h"
#include "support/MakeZip.h"

// Handed to posix_spawn in RunCli, so that the child program gets the environment of this process.
extern char** environ;

namespace corvex {
namespace {

namespace fs = std::filesystem;
using corvex::testing::MakeZip;
using corvex::testing::TableEntries;

// The two fixture sets. CDBS tables have no header line and their fields are found by position;
// the gis_ tables of the LMS set name their columns in a first line. Tests that need other
// contents copy the set first, as both folders are shared by the whole run.
const fs::path kCdbs = fs::path(CORVEX_FIXTURES) / "fcc" / "cdbs";
const fs::path kLms = fs::path(CORVEX_FIXTURES) / "fcc" / "lms";

// A folder of the test's own, removed afterwards.
class TempFolder {
public:
    // mkdtemp writes the unique name over the X characters of the buffer it is given, so it needs
    // a writable string, and path_ takes its copy before the string goes away.
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "corvex-fcc-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    // remove_all deletes symbolic links without following them, so a link that a test made to some
    // other folder does not lead the clean-up there.
    ~TempFolder() { fs::remove_all(path_); }
    const fs::path& Path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

// A file that cannot be opened gives an empty string, just as an empty file does. Tests for which
// the difference matters ask fs::exists or Entries() instead.
std::string ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Replaces a file that exists already. Binary mode matters here, as line ends are part of what the
// tests write and compare.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    file << bytes;
}

// The lines of a file written with CR LF; a line end of any other kind fails the test.
std::vector<std::string> CrLfLines(const fs::path& path) {
    // An empty file gives no lines and no failure. For "a\r\nb\r\n" the first end is at 1, the
    // next start at 3, and the result is "a" and "b".
    const std::string bytes = ReadBytes(path);
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find("\r\n", start);
        // Text after the last CR LF is reported and left out of the result, and leaving the loop
        // is what keeps it from searching the same rest forever.
        if (end == std::string::npos) {
            ADD_FAILURE() << path << " does not end in CR LF";
            break;
        }
        std::string line = bytes.substr(start, end - start);
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "a bare CR or LF in " << path;
        lines.push_back(line);
        start = end + 2;
    }
    return lines;
}

// Names of the folder's direct entries, files and folders alike. A set makes the comparison
// independent of the order in which the directory lists them, and one unexpected entry is enough
// to make it fail.
std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

struct ImportRun {
    FccImportResult result;
    std::string progress;
};

// Goes through the overload that takes two path strings and no options. The progress text is kept
// when the import fails too, so a test can look at both.
ImportRun Import(const fs::path& from, const fs::path& out) {
    std::ostringstream progress;
    ImportRun run;
    run.result = ImportFccData(from.string(), out.string(), progress);
    run.progress = progress.str();
    return run;
}

// The CDBS fixture set imported once for the tests that only read its output.
class CdbsImport : public ::testing::Test {
protected:
    // gtest builds a new CdbsImport object for each test, so what they share has to be static. The
    // folder must exist before the import runs into its "out" entry, which the import itself
    // creates.
    static void SetUpTestSuite() {
        folder_ = new TempFolder;
        run_ = new ImportRun(Import(kCdbs, *folder_ / "out"));
    }
    // Deleting the TempFolder also removes the imported files, so this can run only after the last
    // test of the suite.
    static void TearDownTestSuite() {
        delete run_;
        delete folder_;
    }
    // A fatal failure in SetUp makes gtest skip the test body. A failed import is then reported
    // with its own error text instead of a string of unreadable output files.
    void SetUp() override { ASSERT_TRUE(run_->result.ok) << run_->result.error; }
    static fs::path Out(const std::string& name) { return *folder_ / "out" / name; }

    static TempFolder* folder_;
    static ImportRun* run_;
};
TempFolder* CdbsImport::folder_ = nullptr;
ImportRun* CdbsImport::run_ = nullptr;

TEST_F(CdbsImport, WritesAUsStationsDayAndNightRecordsWithTheirTowers) {
    // A record is a line of 12 fields, the last one its tower count, followed by that many tower
    // lines of 6 fields. Record 3002 ends in 3, so three tower lines follow it; the leading 1 on
    // the third says that this tower is placed from the one before it.
    const std::vector<std::string> expected = {
        // Day: non-directional, its one tower row has no field ratio.
        "3001,KAAA,DALLAS,TX,USA,D,33.2428,96.5414,1,1001,2001,1",
        "0,1,90,0,0,0",
        // Night: three towers, stored out of order, the third placed from the second.
        "3002,KAAA,DALLAS,TX,USA,N,33.2428,96.5414,0.5,1001,2001,3",
        "0,1,90,0,0,0",
        "0,0.8,90,105.5,90,45",
        "1,0.5,90,-110,90,45",
        // Two sites of one station; the older record at the first site is gone.
        "3042,KBBB,SPRINGFIELD,IL,USA,N,40.0028,100,5,1004,2042,1",
        "0,1,90,0,0,0",
        "3043,KBBB,SPRINGFIELD,IL,USA,N,41,100,2,1004,2043,1",
        "0,1,90,0,0,0",
    };
    // Compares the whole file, so the order of the records counts as much as their contents.
    EXPECT_EQ(CrLfLines(Out("1230x.dat")), expected);
}

TEST_F(CdbsImport, WritesForeignStationsWithCountryNamesAndCanadianRestrictedHoursAsC) {
    // The literal is split after \xC9 because a hex escape takes in every hex digit that follows
    // it: the A of "AL" would become part of the number.
    const std::pair<const char*, std::vector<std::string>> channels[] = {
        {"690x.dat",
         {"3004,CJAA,MONTR\xC9"
          "AL,QU,CANADA,C,45.5,73.5667,50,1002,2002,1",
          "0,1,120,0,0,0"}},
        // The comma in the city name would split the field.
        {"540x.dat",
         {"3005,XEAA,TIJUANA B.C.,BN,MEXICO,N,32.5,117,10,1003,2003,2", "0,1,90,0,0,0", "0,1,90,90,90,180"}},
        // South and east are negative.
        {"1000x.dat", {"3007,ZYAA,SAO PAULO,SP,BRAZIL,U,-23.5475,-46.6361,100,1007,2007,1", "0,1,180,0,0,0"}},
        // No frequency on the application: the facility's; no tower row: one tower.
        {"1600x.dat", {"3160,KNDA,WICHITA,KS,USA,U,39.1,94.1,0.25,1016,2160,1", "0,1,0,0,0,0"}},
    };
    for (const auto& [file, lines] : channels) EXPECT_EQ(CrLfLines(Out(file)), lines) << file;
    // The exact set of entries also shows that a station left out makes no channel file of its
    // own: the one on 1710 kHz leaves no 1710x.dat.
    EXPECT_EQ(Entries(*folder_ / "out"), (std::set<std::string>{"1230x.dat", "690x.dat", "540x.dat", "1000x.dat",
                                                                "1600x.dat", "StationsCall.DAT", "DATA-SOURCE.txt"}));
}

// The 13 records listed here are the ones the summary accounts for: 6 not selected, 6 left out and
// 1 duplicate. With the 8 records written they make up the 21 antenna systems read.
TEST_F(CdbsImport, LeavesOutWhatIsNotSelectedOrCannotBeDrawn) {
    const std::pair<const char*, const char*> absent[] = {
        {"3003", "pre-sunrise hours"},
        {"3041", "older application at the same site as 3042"},
        {"3051", "archive record"},
        {"3052", "construction permit"},
        {"3053", "US record without domestic status"},
        {"3061", "1710 kHz"},
        {"3099", "no application row"},
        {"3100", "directional, no tower rows"},
        {"3110", "13 towers"},
        {"3120", "every field ratio 0"},
        {"3130", "no coordinates"},
        {"3140", "3 towers stated, 2 rows"},
        {"3150", "no power"},
    };
    std::string all;
    // The line feed put before each file lets the search below for "\n3003," also find a record on
    // the very first line of a file.
    for (const auto& entry : fs::directory_iterator(*folder_ / "out")) all += "\n" + ReadBytes(entry.path());
    for (const auto& [marker, why] : absent) {
        EXPECT_EQ(all.find(std::string("\n") + marker + ","), std::string::npos) << marker << ": " << why;
    }
    EXPECT_EQ(all.find("KFMX"), std::string::npos) << "an FM application";
}

// The counts have to add up. Of 21 systems read, 1 + 2 + 1 + 1 + 1 = 6 are not selected, which
// leaves 15; 6 of those are left out and 1 is a duplicate, which leaves the 8 records. A change to
// the fixture tables has to keep these sums in step.
TEST_F(CdbsImport, SummarySaysHowManyAndWhy) {
    const char* lines[] = {
        "antenna systems: 21 read, 15 selected\n",
        // One summary line in two pieces.
        ("not selected: 1 not current, 2 not licensed, 1 with an hours code other than U, D, N, C or R, "
         "1 outside 530-1700 kHz, 1 without their application or facility row\n"),
        "left out, no coordinates: 1\n",
        "left out, no towers: 1\n",
        "left out, fewer tower rows than its tower count: 1\n",
        "left out, more than 12 towers: 1\n",
        "left out, every field ratio 0: 1\n",
        "left out, no power: 1\n",
        "duplicates dropped (same facility, hours and site; the latest application kept): 1\n",
        "stations: 6 (USA 3, BRAZIL 1, CANADA 1, MEXICO 1)\n",
        "records: 8\n",
        "channels: 5\n",
    };
    for (const char* line : lines) EXPECT_NE(run_->progress.find(line), std::string::npos) << line << run_->progress;
    for (const char* table : {"am_ant_sys.dat", "application.dat", "facility.dat", "am_towers.dat"}) {
        EXPECT_NE(run_->progress.find(std::string(table) + " ... "), std::string::npos) << table;
    }
    // Both texts are warnings that appear just when there is something to warn of, so an ordinary
    // import must be without them.
    EXPECT_EQ(run_->progress.find("check:"), std::string::npos) << "the switch column holds only blank, 0 and 1";
    EXPECT_EQ(run_->progress.find("lines left out"), std::string::npos) << "the call list is short";
}

// The 72 columns are 8 for the call, 6 blank, 25 for city and state, 14 blank, 9 for the latitude,
// 1 blank and 9 for the longitude. The 8 records give 7 lines: KAAA's day and night records share
// one site, while KBBB has two sites and keeps two lines.
TEST_F(CdbsImport, CallListHasOneLinePerCallAndSiteInFixedColumns) {
    const std::vector<std::string> lines = CrLfLines(Out("StationsCall.DAT"));
    const std::vector<std::string> calls = {"CJAA", "KAAA", "KBBB", "KBBB", "KNDA", "XEAA", "ZYAA"};
    ASSERT_EQ(lines.size(), calls.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].size(), 72u) << lines[i];
        EXPECT_EQ(lines[i].substr(0, 8), (calls[i] + "        ").substr(0, 8)) << lines[i];
        EXPECT_EQ(lines[i].substr(8, 6), std::string(6, ' ')) << lines[i];
        EXPECT_EQ(lines[i].substr(39, 14), std::string(14, ' ')) << lines[i];
        EXPECT_EQ(lines[i][62], ' ') << lines[i];
    }
    const std::string& kaaa = lines[1];
    EXPECT_EQ(kaaa.substr(14, 25), "DALLAS TX                ");
    EXPECT_EQ(kaaa.substr(53, 9), "  33.2428");
    EXPECT_EQ(kaaa.substr(63, 9), "  96.5414");
    EXPECT_EQ(lines[2].substr(63, 9), " 100.0000");
    EXPECT_EQ(lines[6].substr(53), " -23.5475  -46.6361");
}

// CKLM's city has 24 characters once it is in Windows-1252, so with the space after it the 25
// columns for city and state are full and the QU falls away. Counted in UTF-8 bytes the name would
// have 25 and the cut would come one place earlier.
TEST(FccImport, ReadsTheLmsCopiesByTheirHeaderNames) {
    TempFolder folder;
    ImportRun run = Import(kLms, folder / "out");
    ASSERT_TRUE(run.result.ok) << run.result.error;
    EXPECT_EQ(CrLfLines(folder / "out" / "1010x.dat"),
              (std::vector<std::string>{"7001,WLMS,NEW YORK,NY,USA,U,40.75,73.9833,5,5001,6001,2", "0,1,85.5,0,0,0",
                                        "0,0.7,85.5,-90,95,270"}));
    // UTF-8 in, Windows-1252 out.
    EXPECT_EQ(CrLfLines(folder / "out" / "1450x.dat"),
              (std::vector<std::string>{
                  "7002,CKLM,SAINTE-ANNE-DE-LA-P\xC9RADE,QU,CANADA,C,46.3417,72.55,10,5002,6002,1", "0,1,100,0,0,0"}));
    // City and state cut at 25 characters.
    EXPECT_EQ(CrLfLines(folder / "out" / "StationsCall.DAT")[0], "CKLM    " + std::string(6, ' ') +
                                                                     "SAINTE-ANNE-DE-LA-P\xC9RADE " +
                                                                     std::string(14, ' ') + "  46.3417   72.5500");
    // The three rows are WLMS's two towers and CKLM's one; the header line is not counted as a
    // record.
    EXPECT_NE(run.progress.find("gis_am_towers.dat ... 3 records"), std::string::npos) << run.progress;
}

// A CDBS line of `count` fields, blank but for `values` (by position).
std::string CdbsLine(size_t count, const std::map<size_t, std::string>& values) {
    // Positions count from 0, and a value placed at or beyond `count` is silently dropped.
    // CdbsLine(3, {{1, "7"}}) gives "|7||^|" and a CR LF: three fields, each closed by its pipe,
    // then the end mark.
    std::string line;
    for (size_t i = 0; i < count; ++i) {
        auto value = values.find(i);
        line += (value == values.end() ? "" : value->second) + "|";
    }
    return line + "^|\r\n";
}

// A CDBS am_towers line: ant_sys_id, height, field ratio, bearing, phase, spacing, tower number, switch.
std::string CdbsTower(int antSys, int number, const std::string& refSwitch, const std::string& ratio = "1") {
    // The switch sits at position 19, the column that the import's check names in its message.
    // Just the system, the tower number, the switch and the ratio can vary; the other values are
    // the same on each row.
    return CdbsLine(25, {{0, std::to_string(antSys)},
                         {2, "90"},
                         {3, ratio},
                         {8, "45"},
                         {9, "10"},
                         {11, "90"},
                         {17, std::to_string(number)},
                         {19, refSwitch}});
}

// CDBS tables of `count` licensed non-directional US stations, K10000, K10001, ...
void WriteManyStations(const fs::path& in, int count) {
    // Each system points to an application and each application to a facility, so a station needs
    // one row in all three tables with matching numbers. The streams close when the function
    // returns, so the tables are complete before an import reads them.
    std::ofstream systems(in / "am_ant_sys.dat", std::ios::binary), applications(in / "application.dat"),
        facilities(in / "facility.dat");
    for (int i = 0; i < count; ++i) {
        // The three kinds of id start at different hundred thousands and so cannot be mixed up.
        // The calls have five digits from K10000 on, which makes call-sign order the same as
        // number order. The frequency runs from 530 (i = 0) to 1690 (i = 116) and then starts
        // again at 530, inside the 530-1700 kHz the import takes.
        const std::string system = std::to_string(100000 + i), application = std::to_string(200000 + i),
                          facility = std::to_string(300000 + i), call = "K" + std::to_string(10000 + i),
                          frequency = std::to_string(530 + 10 * (i % 117));
        // Position 27 holds C for a current record, where the archive record further down has A,
        // and position 31 holds L for a licensed one. Without these two the import would not
        // select the system. Positions 12 to 17 place it at 35 N, 90 W.
        systems << CdbsLine(39, {{0, "ND1"},
                                 {1, system},
                                 {2, application},
                                 {11, "U"},
                                 {12, "35"},
                                 {13, "N"},
                                 {16, "90"},
                                 {17, "W"},
                                 {22, "1"},
                                 {26, "1"},
                                 {27, "C"},
                                 {31, "L"},
                                 {34, "N"}});
        applications << CdbsLine(25, {{2, application}, {3, facility}, {5, "MEMPHIS"}, {6, "TN"}, {7, frequency}});
        facilities << CdbsLine(29, {{5, call}, {8, "US"}, {9, frequency}, {14, facility}});
    }
    // One row is enough: a non-directional system without tower rows is taken to have one tower,
    // but a tower table without any record makes the import fail.
    WriteBytes(in / "am_towers.dat", CdbsTower(100000, 1, "0"));
}

TEST(FccImport, CallListHoldsNoMoreLinesThanTheProgramReads) {
    TempFolder folder;
    fs::create_directory(folder / "in");
    // Three stations more than the list may hold, so the calls K19000 to K19002 have to drop out
    // and K18999 is the last one kept.
    WriteManyStations(folder / "in", kMaxCallEntries + 3);
    ImportRun run = Import(folder / "in", folder / "out");
    ASSERT_TRUE(run.result.ok) << run.result.error;
    EXPECT_NE(run.progress.find("StationsCall.DAT: 3 lines left out, as the program reads at most 9000; it holds the "
                                "first 9000 in call-sign order\n"),
              std::string::npos)
        << run.progress;

    const std::vector<std::string> lines = CrLfLines(folder / "out" / "StationsCall.DAT");
    ASSERT_EQ(lines.size(), static_cast<size_t>(kMaxCallEntries));
    EXPECT_EQ(lines.front().substr(0, 8), "K10000  ");
    EXPECT_EQ(lines.back().substr(0, 8), "K18999  ");
    // The import writes no Corvo.lst, so the test supplies one before LoadLists reads the folder.
    WriteBytes(folder / "out" / "Corvo.lst", "a city line\r\n");
    Session session;
    EXPECT_TRUE(LoadLists(session, (folder / "out").string()));
    // The program's own reader takes the list to its last line, so the limit the import applies
    // and the one the reader applies agree.
    EXPECT_EQ(session.CallCount, kMaxCallEntries);
}

// The switch tells whether a tower is placed from the previous one, so 1 on tower 1 makes no
// sense, and neither does a value other than blank, 0 or 1. Such values are reported in the
// progress text but do not stop the import.
TEST(FccImport, ChecksThatTheSwitchColumnHoldsOnlySwitches) {
    struct Case {
        fs::path set;
        const char* file;
        std::string towers;
        const char* label;
    };
    const std::string lmsHeader =
        "ant_sys_id|elec_hgt_deg|field_ratio|orientation_deg|phasing_deg|spacing_deg|tower_num|tower_ref_switch|^|\n";
    // Each case rewrites the towers of one two-tower station: row 1 has the switch at 1 and row 2
    // has it at 2. Each of the two checks therefore counts exactly 1 row.
    const Case cases[] = {
        {kCdbs, "am_towers.dat", CdbsTower(3005, 1, "1") + CdbsTower(3005, 2, "2"),
         "am_towers.dat column 19 (tower_ref_switch)"},
        {kLms, "gis_am_towers.dat", lmsHeader + "7001|90|1|0|0|0|1|1|^|\n7001|90|1|45|10|90|2|2|^|\n",
         "gis_am_towers.dat column tower_ref_switch"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        fs::copy(c.set, folder / "in");
        // This replaces the whole tower table, so the other stations of the set lose their tower
        // rows. That does not make the import fail, as one station with its towers is enough.
        WriteBytes(folder / "in" / c.file, c.towers);
        ImportRun run = Import(folder / "in", folder / "out");
        ASSERT_TRUE(run.result.ok) << run.result.error;
        const std::string label = c.label;
        EXPECT_NE(run.progress.find("check: " + label + " holds values other than blank, 0 or 1 in 1 rows"),
                  std::string::npos)
            << run.progress;
        EXPECT_NE(run.progress.find("check: " + label + " holds 1 on tower 1 in 1 rows"), std::string::npos)
            << run.progress;
        // Neither value is taken as "from the previous tower".
        const std::string channel = ReadBytes(folder / "out" / (c.set == kCdbs ? "540x.dat" : "1010x.dat"));
        // A tower line placed from the previous tower would begin with "1,". A record line cannot
        // match, as the ids here are 3005 and 7001.
        EXPECT_EQ(channel.find("\r\n1,"), std::string::npos) << channel;
    }
}

// No output folder exists before these runs, so the entry "in" standing alone afterwards shows
// that neither a new data folder nor a half-written one was left.
TEST(FccImport, FailsNamingTheFileAndLeavesNothingBehind) {
    struct Case {
        const char* what;
        fs::path set;
        std::function<void(const fs::path&)> damage;
        std::string message;
    };
    auto cutField = [](const fs::path& file, int line) {
        std::string bytes = ReadBytes(file);
        size_t start = 0;
        for (int i = 1; i < line; ++i) start = bytes.find('\n', start) + 1;
        bytes.erase(bytes.find('|', start), 1);
        WriteBytes(file, bytes);
    };
    // The messages also pin down how the import decides. A single gis_ table is enough to have the
    // folder read as an LMS set, so the error then names an absent LMS table although the CDBS set
    // is complete. A wrong field count is measured against the file's other lines, or against the
    // known layout when the first line is the one that is off.
    const Case cases[] = {
        {"missing table", kCdbs, [](const fs::path& in) { fs::remove(in / "am_towers.dat"); },
         "am_towers.dat is missing"},
        {"a per-table zip that is no zip", kCdbs,
         [](const fs::path& in) { fs::rename(in / "am_towers.dat", in / "am_towers.zip"); },
         "am_towers.zip cannot be read as a zip archive; it may be damaged or cut short"},
        {"no tables at all", kCdbs,
         [](const fs::path& in) {
             for (auto& e : fs::directory_iterator(in)) fs::remove(e);
         },
         "no FCC tables in"},
        {"one LMS table beside the CDBS ones", kCdbs,
         [](const fs::path& in) { fs::copy_file(kLms / "gis_facility.dat", in / "gis_facility.dat"); },
         "gis_am_ant_sys.dat is missing"},
        {"a line short of a field", kCdbs, [&](const fs::path& in) { cutField(in / "application.dat", 3); },
         "application.dat, line 3: 24 fields where the file's other lines have 25"},
        {"a layout the importer does not know", kCdbs, [&](const fs::path& in) { cutField(in / "am_ant_sys.dat", 1); },
         "am_ant_sys.dat, line 1: 38 fields where am_ant_sys has 39"},
        {"LMS record short of a field", kLms, [&](const fs::path& in) { cutField(in / "gis_am_towers.dat", 3); },
         "gis_am_towers.dat, line 3: 24 fields where the file's other lines have 25"},
        {"LMS header without a column", kLms,
         [](const fs::path& in) {
             std::string bytes = ReadBytes(in / "gis_am_towers.dat");
             // The new name is as long as the old one, 16 characters, so the header keeps its
             // shape and just the lookup by name can fail.
             bytes.replace(bytes.find("tower_ref_switch"), 16, "tower_ref_swatch");
             WriteBytes(in / "gis_am_towers.dat", bytes);
         },
         "gis_am_towers.dat, line 1: has no column tower_ref_switch in its header line"},
        {"a long line without line end", kCdbs,
         [](const fs::path& in) { WriteBytes(in / "facility.dat", std::string(3 << 20, 'x')); },
         "facility.dat, line 1: a line longer than"},
    };
    // The copy is made anew for each case, so the damage of one case does not reach the next.
    for (const auto& c : cases) {
        TempFolder folder;
        fs::copy(c.set, folder / "in");
        c.damage(folder / "in");
        ImportRun run = Import(folder / "in", folder / "out");
        EXPECT_FALSE(run.result.ok) << c.what;
        EXPECT_NE(run.result.error.find(c.message), std::string::npos) << c.what << ": " << run.result.error;
        EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"in"}) << c.what;
    }
}

// Every file below `folder` with its bytes, and every folder, by relative path.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    // The iterator does not go into linked folders, while is_directory() looks through a link. A
    // link to a folder therefore shows up as "(folder)" without its contents, and an empty folder
    // shows up too.
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        contents[name] = entry.is_directory() ? "(folder)" : ReadBytes(entry.path());
    }
    return contents;
}

// A data folder as an earlier import and the program leave it.
void MakeDataFolder(const fs::path& folder) {
    // The parent must exist already. The old channel and call files hold text that no import would
    // write, so a test can tell whether they were replaced, and Corvo.CFG stands for the files an
    // import has to carry over.
    fs::create_directory(folder);
    WriteBytes(folder / "1230x.dat", "old\r\n");
    WriteBytes(folder / "StationsCall.DAT", "KOLD\r\n");
    WriteBytes(folder / "Corvo.CFG", "settings\r\n");
}

// The data folder exists before each run here, and it has to come out with the same files and the
// same bytes as it went in.
TEST(FccImport, EmptyTablesAndImportsWithoutStationsFailAndKeepTheDataFolder) {
    struct Case {
        fs::path set;
        const char* file;
        std::string bytes;
        std::string message;
    };
    // Takes the first line with its line feed, which makes a table that has column names but no
    // records.
    auto header = [](const char* file) {
        const std::string bytes = ReadBytes(kLms / file);
        return bytes.substr(0, bytes.find('\n') + 1);
    };
    // Position 27 holds A where a current record has C. As the sole row of am_ant_sys.dat it is
    // read without complaint but not selected, so the import ends with no station.
    const std::string archiveOnly =
        "ND1|3051|2051|0||||||||U|35|N|0|0|90|W|0|0|||1||||1|A||||L|||N||||01/15/2020|^|\r\n";
    const Case cases[] = {
        {kCdbs, "am_ant_sys.dat", "", "am_ant_sys.dat is empty"},
        {kCdbs, "am_towers.dat", "", "am_towers.dat is empty"},
        {kCdbs, "application.dat", "\r\n\r\n", "application.dat is empty"},
        {kCdbs, "facility.dat", "", "facility.dat is empty"},
        {kLms, "gis_am_ant_sys.dat", header("gis_am_ant_sys.dat"),
         "gis_am_ant_sys.dat holds its header line but no records"},
        {kLms, "gis_am_towers.dat", header("gis_am_towers.dat"),
         "gis_am_towers.dat holds its header line but no records"},
        {kLms, "gis_application.dat", header("gis_application.dat"),
         "gis_application.dat holds its header line but no records"},
        {kLms, "gis_facility.dat", header("gis_facility.dat"), "gis_facility.dat holds its header line but no records"},
        // Without even the header it is an empty file, not a header that lacks columns.
        {kLms, "gis_am_towers.dat", "", "gis_am_towers.dat: is empty"},
        // Every table has records, but none of them makes a station.
        {kCdbs, "am_ant_sys.dat", archiveOnly, "yield no station"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        fs::copy(c.set, folder / "in");
        WriteBytes(folder / "in" / c.file, c.bytes);
        MakeDataFolder(folder / "out");
        const auto before = Snapshot(folder / "out");
        ImportRun run = Import(folder / "in", folder / "out");
        EXPECT_FALSE(run.result.ok) << c.message;
        EXPECT_NE(run.result.error.find(c.message), std::string::npos) << c.message << ": " << run.result.error;
        // An empty LMS table could also be reported as a header without the needed columns. That
        // message would mislead the user, so it must not appear in any of these cases.
        EXPECT_EQ(run.result.error.find("has no column"), std::string::npos) << run.result.error;
        EXPECT_EQ(Snapshot(folder / "out"), before) << c.message;
        EXPECT_EQ(Entries(folder.Path()), (std::set<std::string>{"in", "out"})) << c.message;
    }
}

// Every record line has its 12 fields, none empty, and its towers follow.
void ExpectWellFormedChannel(const fs::path& path) {
    // Walks the file as the reader has to, using the tower count of each record to find the next
    // one. A wrong count therefore shows up at the line after it. The ASSERT checks end just this
    // function, and the calling test goes on.
    const std::vector<std::string> lines = CrLfLines(path);
    ASSERT_FALSE(lines.empty()) << path;
    auto fields = [](const std::string& line) {
        std::vector<std::string> result;
        std::stringstream text(line);
        for (std::string field; std::getline(text, field, ',');) result.push_back(field);
        // getline gives no last field when the line ends in a comma: "a,b," would count as two.
        // The empty field is added by hand so that it is counted and then found to be empty.
        if (!line.empty() && line.back() == ',') result.push_back("");
        return result;
    };
    for (size_t i = 0; i < lines.size();) {
        const auto record = fields(lines[i]);
        ASSERT_EQ(record.size(), 12u) << path << ": " << lines[i];
        ASSERT_TRUE(lines[i][0] >= '1' && lines[i][0] <= '9') << lines[i];
        for (const auto& f : record) EXPECT_TRUE(!f.empty() && f.front() != ' ' && f.back() != ' ') << lines[i];
        const int towers = std::stoi(record[11]);
        // The bound on i + towers also protects the loop below, which reads that many lines
        // without checking again. With 2 lines and a record at 0, a count of 1 passes (1 < 2) and
        // a count of 2 does not.
        ASSERT_TRUE(towers >= 1 && towers <= 12 && i + static_cast<size_t>(towers) < lines.size()) << lines[i];
        for (int t = 1; t <= towers; ++t) {
            const std::string& tower = lines[i + static_cast<size_t>(t)];
            EXPECT_EQ(fields(tower).size(), 6u) << tower;
            EXPECT_TRUE(tower[0] == '0' || tower[0] == '1') << tower;
        }
        // Steps over the record and its towers: in 1230x.dat the record at 2 has 3 towers, so the
        // next record is at 6.
        i += 1 + static_cast<size_t>(towers);
    }
}

// Damage may go unnoticed or may stop the import, and both are accepted. What the test demands is
// that a successful run writes well-formed channel files, and that a failed one names the damaged
// table and leaves no output.
TEST(FccImport, SurvivesDamagedTables) {
    // A fixed seed gives the same damage on each run, as the sequence of mt19937 is laid down by
    // the C++ standard. A failure can thus be repeated.
    std::mt19937 random(1230);
    const char* tables[] = {"am_ant_sys.dat", "am_towers.dat", "application.dat", "facility.dat"};
    for (int round = 0; round < 40; ++round) {
        // The 40 rounds go through the four tables in turn, so each one is damaged in 10 of them.
        const char* table = tables[round % 4];
        TempFolder folder;
        fs::copy(kCdbs, folder / "in");
        // Read afresh from the fixture, so damage does not add up over the rounds. The loop below
        // changes 1 byte in rounds 0 to 3, 2 bytes in rounds 4 to 7, and so on up to 10 in the
        // last four.
        std::string bytes = ReadBytes(kCdbs / table);
        // A few bytes anywhere become anything: NUL, CR, LF, pipes, high bytes.
        for (int k = 0; k <= round / 4; ++k) bytes[random() % bytes.size()] = static_cast<char>(random() % 256);
        WriteBytes(folder / "in" / table, bytes);
        ImportRun run = Import(folder / "in", folder / "out");
        if (run.result.ok) {
            for (const auto& entry : fs::directory_iterator(folder / "out")) {
                const std::string name = entry.path().filename();
                // The call list and the source file have layouts of their own, so the check for
                // channel files would reject them.
                if (name != "StationsCall.DAT" && name != "DATA-SOURCE.txt") ExpectWellFormedChannel(entry.path());
            }
        } else {
            EXPECT_NE(run.result.error.find(table), std::string::npos) << run.result.error;
            EXPECT_FALSE(fs::exists(folder / "out"));
        }
    }
}

TEST(FccImport, ReplacesTheOutFolderOnlyOnSuccessAndKeepsOtherFiles) {
    TempFolder folder;
    fs::copy(kCdbs, folder / "in");
    fs::create_directory(folder / "out");
    WriteBytes(folder / "out" / "1230x.dat", "old\r\n");
    // The upper-case name checks that old channel files are recognised in any letter case. Left in
    // place, this one would offer a channel that the new data no longer has.
    WriteBytes(folder / "out" / "1710X.DAT", "a channel no longer imported\r\n");
    WriteBytes(folder / "out" / "Corvo.CFG", "settings\r\n");
    WriteBytes(folder / "out" / "DEMO-DATA.txt", "demo stations\r\n");
    fs::create_directory(folder / "out" / "maps");
    WriteBytes(folder / "out" / "maps" / "coast.dat", "coast\r\n");

    // The first run lacks a table and has to fail. It comes before the good run, so that the
    // folder is still in its original state when the test checks that nothing was touched.
    fs::remove(folder / "in" / "facility.dat");
    ImportRun failed = Import(folder / "in", folder / "out");
    ASSERT_FALSE(failed.result.ok);
    EXPECT_EQ(ReadBytes(folder / "out" / "1230x.dat"), "old\r\n");
    EXPECT_EQ(Entries(folder / "out"),
              (std::set<std::string>{"1230x.dat", "1710X.DAT", "Corvo.CFG", "DEMO-DATA.txt", "maps"}));
    EXPECT_EQ(Entries(folder.Path()), (std::set<std::string>{"in", "out"}));

    fs::copy_file(kCdbs / "facility.dat", folder / "in" / "facility.dat");
    // The trailing slash is deliberate: the path still means the folder "out", and the check of
    // the entries below shows that no stray folder comes from it.
    ImportRun done = Import(folder / "in", folder / "out/");
    ASSERT_TRUE(done.result.ok) << done.result.error;
    // rfind with start position 0 can match just at the beginning of the text, so a result of 0
    // means "starts with". The same form is used throughout these tests.
    EXPECT_EQ(ReadBytes(folder / "out" / "1230x.dat").rfind("3001,KAAA,", 0), 0u);
    EXPECT_FALSE(fs::exists(folder / "out" / "1710X.DAT"));
    EXPECT_FALSE(fs::exists(folder / "out" / "DEMO-DATA.txt"));  // real stations now
    EXPECT_EQ(ReadBytes(folder / "out" / "Corvo.CFG"), "settings\r\n");
    EXPECT_EQ(ReadBytes(folder / "out" / "maps" / "coast.dat"), "coast\r\n");
    EXPECT_EQ(Entries(folder.Path()), (std::set<std::string>{"in", "out"}));
}

TEST(FccImport, CutsLongNamesSoThatEveryLineReadsBackWhole) {
    TempFolder folder;
    fs::copy(kCdbs, folder / "in");
    // Far longer than a real name, so that a record line holding it whole would pass the length
    // limit of the reader. The day and night records of KAAA share this application, so both get
    // the long city.
    const std::string city(5000, 'D');
    std::string applications = ReadBytes(kCdbs / "application.dat");
    applications.replace(applications.find("|DALLAS|"), 8, "|" + city + "|");
    WriteBytes(folder / "in" / "application.dat", applications);
    ImportRun run = Import(folder / "in", folder / "out");
    ASSERT_TRUE(run.result.ok) << run.result.error;

    for (const std::string& line : CrLfLines(folder / "out" / "1230x.dat")) {
        // The 2 stands for the CR LF that CrLfLines has taken off, as the limit is compared with
        // the line as it is in the file.
        EXPECT_LT(line.size() + 2, LineReader::kMaxLineLength);
    }
    // ReadChannelRecords is given a frequency but no folder, so the output folder has to be the
    // current directory while it runs.
    testing::InDirectory here(folder / "out");
    std::vector<std::string> records;
    std::string dallas;
    const ChannelReadResult read = ReadChannelRecords(1230, [&](StationRecord& r) {
        // Cut short, so that a phantom record made of a long name stays readable in a failure.
        records.push_back(r.CallSign.substr(0, 8) + " " + r.HoursCode.substr(0, 2) + " " +
                          std::to_string(r.TowerCount));
        if (r.CallSign == "KAAA") dallas = r.City;
    });
    EXPECT_TRUE(read.ok);
    // A line cut in two by the reader would show up here as an additional record or as a wrong
    // tower count.
    EXPECT_EQ(records, (std::vector<std::string>{"KAAA D 1", "KAAA N 3", "KBBB N 1", "KBBB N 1"}));
    // The city must be shortened and not thrown away, so a good part of it has to be there and has
    // to match the start of the original.
    EXPECT_GT(dallas.size(), 100u);
    EXPECT_EQ(city.rfind(dallas, 0), 0u) << "the city keeps its beginning";
}

TEST(FccImport, FirstPutsBackADataFolderThatAnInterruptedImportLeftAside) {
    // The second pass gives the import a link instead of the folder. At that moment the link
    // points to nothing, as "real" does not exist, and the import still has to find
    // "real.import-old" beside the link's target and not beside the link.
    for (bool throughLink : {false, true}) {
        TempFolder folder;
        // Stopped between its renames, an import leaves DATA.import-old and no DATA.
        MakeDataFolder(folder / "real.import-old");
        if (throughLink) fs::create_directory_symlink(folder / "real", folder / "link");
        const fs::path out = folder / (throughLink ? "link" : "real");

        ImportRun run = Import(kCdbs, out);
        ASSERT_TRUE(run.result.ok) << run.result.error;
        EXPECT_NE(run.progress.find("moved " + (folder / "real.import-old").string() +
                                    ", left by an interrupted import, back to " + (folder / "real").string() + "\n"),
                  std::string::npos)
            << run.progress;
        // Just the folder that was set aside held this file. Finding it here shows that the old
        // folder was put back first and then replaced in the ordinary way, with its other files
        // carried over.
        EXPECT_EQ(ReadBytes(folder / "real" / "Corvo.CFG"), "settings\r\n");
        EXPECT_EQ(ReadBytes(folder / "real" / "1230x.dat").rfind("3001,KAAA,", 0), 0u);
        // The link has to survive as an entry of its own, and no folder with the ending
        // .import-old may remain.
        const std::set<std::string> left =
            throughLink ? std::set<std::string>{"link", "real"} : std::set<std::string>{"real"};
        EXPECT_EQ(Entries(folder.Path()), left);
    }
}

// A replaced data folder is deleted after the swap. If that clean-up followed a link, it would
// empty a folder that is not part of the data, so links are placed both at the top and one level
// down.
TEST(FccImport, RemovesLinksInThePreviousFolderAsLinksAndKeepsTheirTargets) {
    TempFolder folder;
    MakeDataFolder(folder / "out");
    fs::create_directory(folder / "outside");
    WriteBytes(folder / "outside" / "keep.txt", "kept\r\n");
    fs::create_directory_symlink(folder / "outside", folder / "out" / "linked folder");
    fs::create_symlink(folder / "outside" / "keep.txt", folder / "out" / "linked file");
    fs::create_directory(folder / "out" / "maps");
    fs::create_directory_symlink(folder / "outside", folder / "out" / "maps" / "deeper");

    ImportRun run = Import(kCdbs, folder / "out");
    ASSERT_TRUE(run.result.ok) << run.result.error;
    // Compares names and bytes, so a file emptied through a link would be noticed as well as a
    // deleted one.
    EXPECT_EQ(Snapshot(folder / "outside"), (std::map<std::string, std::string>{{"keep.txt", "kept\r\n"}}));
    EXPECT_EQ(Entries(folder.Path()), (std::set<std::string>{"out", "outside"})) << run.progress;
    // The new folder has the links, still links.
    EXPECT_EQ(fs::read_symlink(folder / "out" / "linked folder"), folder / "outside");
    EXPECT_EQ(fs::read_symlink(folder / "out" / "maps" / "deeper"), folder / "outside");
}

// A file system mounted for the test, unmounted at the end wherever the
// import has moved it: it is reached through a folder held open at its top.
class TestMount {
public:
    // Mounts a small memory file system at `where`, or the folder `source` there.
    explicit TestMount(const fs::path& where, const fs::path& source = {}) {
        // With no source this mounts a new, empty tmpfs limited to 1 MB. With a source it makes a
        // bind mount, which shows an existing folder at a second place.
        const int mounted = source.empty() ? mount("tmpfs", where.c_str(), "tmpfs", 0, "size=1m")
                                           : mount(source.c_str(), where.c_str(), nullptr, MS_BIND, nullptr);
        if (mounted != 0) {
            // errno is kept at once, before another call can change it. The test reads it to tell
            // a lack of permission from a real failure.
            error_ = errno;
            return;
        }
        // Opened after the mount, the descriptor refers to the top of the mounted file system and
        // not to the folder it covers. It goes on doing so when the folders above are renamed.
        top_ = open(where.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    ~TestMount() {
        // After a failed mount no folder was opened, so there is nothing to unmount or close.
        if (top_ < 0) return;
        // The link under /proc/self/fd leads to wherever the mount is now. The open descriptor
        // itself keeps the mount busy, so an ordinary unmount would be refused; MNT_DETACH takes
        // it out of the tree at once and lets it end when the descriptor is closed on the next
        // line.
        umount2(("/proc/self/fd/" + std::to_string(top_)).c_str(), MNT_DETACH);
        close(top_);
    }
    // A copy would unmount and close the same descriptor a second time.
    TestMount(const TestMount&) = delete;
    TestMount& operator=(const TestMount&) = delete;

    int Error() const { return error_; }
    // The bytes of the file `name` at the mount's top; empty when it is gone.
    std::string Read(const char* name) const {
        // Opens the name relative to the held folder, so the path by which the mount can be
        // reached at the moment does not matter. At most 64 bytes are returned, enough for the
        // short marker file of the test.
        const int fd = openat(top_, name, O_RDONLY | O_CLOEXEC);
        if (fd < 0) return "";
        char bytes[64];
        const ssize_t n = read(fd, bytes, sizeof bytes);
        close(fd);
        return n > 0 ? std::string(bytes, static_cast<size_t>(n)) : "";
    }

private:
    int top_ = -1;
    int error_ = 0;
};

// The two passes differ in how the mount can be noticed. A tmpfs has a device number of its own,
// but a bind mount of a folder on the same file system shares the number of its surroundings, so
// comparing device numbers would not reveal it.
TEST(FccImport, LeavesAFileSystemMountedInThePreviousFolderInPlace) {
    for (bool bind : {false, true}) {
        TempFolder folder;
        MakeDataFolder(folder / "out");
        fs::create_directory(folder / "out" / "mounted");
        fs::create_directory(folder / "disk");  // the bind mount's source: the same file system as the folder
        // Declared after the TempFolder and so destroyed before it: the file system is unmounted
        // first, and remove_all then finds an ordinary folder.
        TestMount mounted(folder / "out" / "mounted", bind ? folder / "disk" : fs::path());
        // Mounting needs a privilege that an ordinary test run lacks, so EPERM skips the test
        // while any other error fails it.
        if (mounted.Error() == EPERM) GTEST_SKIP() << "this process may not mount";
        ASSERT_EQ(mounted.Error(), 0) << std::strerror(mounted.Error());
        WriteBytes(folder / "out" / "mounted" / "keep.txt", "kept\r\n");

        ImportRun run = Import(kCdbs, folder / "out");
        ASSERT_TRUE(run.result.ok) << run.result.error;
        const char* what = bind ? "bind mount" : "tmpfs";
        EXPECT_EQ(mounted.Read("keep.txt"), "kept\r\n") << what;
        // The progress says where the mount is now.
        const std::string left = "left in place, as another file system is mounted there: ";
        const size_t at = run.progress.find(left);
        ASSERT_NE(at, std::string::npos) << what << ": " << run.progress;
        const size_t start = at + left.size();
        // Takes the text from behind the message up to the end of its line. The path has to be
        // read from there because the import may have moved the folder that contains the mount.
        const fs::path reported = run.progress.substr(start, run.progress.find('\n', start) - start);
        EXPECT_EQ(reported.filename(), "mounted") << what;
        EXPECT_EQ(ReadBytes(reported / "keep.txt"), "kept\r\n") << what;
        EXPECT_EQ(ReadBytes(folder / "out" / "1230x.dat").rfind("3001,KAAA,", 0), 0u) << what;
    }
}

// The file must come through unharmed: the refusal has to happen before anything is moved or
// written at that path.
TEST(FccImport, RefusesAnOutPathThatIsAFile) {
    TempFolder folder;
    WriteBytes(folder / "out", "not a folder");
    ImportRun run = Import(kCdbs, folder / "out");
    EXPECT_FALSE(run.result.ok);
    EXPECT_NE(run.result.error.find("is no folder"), std::string::npos) << run.result.error;
    EXPECT_EQ(ReadBytes(folder / "out"), "not a folder");
}

TEST(FccTables, TextFieldsBecomeWindows1252) {
    using namespace std::string_literals;
    // Input may come in either encoding. Bytes that form valid UTF-8 are converted, so C3 89
    // becomes C9; any others are taken as Windows-1252 already. Commas go because they separate
    // the fields of the output. The s suffix on the case with a NUL gives the literal its full
    // length, as a plain C string would end there.
    const std::pair<std::string, std::string> cases[] = {
        {"MONTR\xC9"
         "AL",
         "MONTR\xC9"
         "AL"},  // already single-byte
        {"MONTR\xC3\x89"
         "AL",
         "MONTR\xC9"
         "AL"},                                // UTF-8
        {"L\xE2\x80\x99ISLET", "L\x92ISLET"},  // a UTF-8 quote that Windows-1252 has
        {"\xC5\x81"
         "ODZ",
         "ODZ"},  // a letter it has not
        {"TIJUANA, B.C.", "TIJUANA B.C."},
        {"  SAN \t  JUAN ", "SAN JUAN"},
        {"A\x81"
         "B\0C\rD"s,
         "ABCD"},                  // undefined byte, NUL, CR
        {"\xC0\xAF", "\xC0\xAF"},  // not UTF-8 (overlong): taken as bytes
        {"\xE2\x80", "\xE2\x80"},  // cut UTF-8: bytes, 0x80 the euro sign
        {"", ""},
    };
    for (const auto& [field, expected] : cases) EXPECT_EQ(FccText(field), expected) << field;
}

TEST(FccTables, NumbersAndIdsAreReadWhole) {
    // A field counts as a number only when all of it is one, apart from blanks around it. "12abc"
    // is therefore no number and not 12, and "1e999" is refused because it is too large for a
    // double.
    const std::pair<const char*, std::optional<double>> numbers[] = {
        {" 12.5 ", 12.5},        {"+7", 7},
        {"-110", -110},          {".5", 0.5},
        {"", std::nullopt},      {"  ", std::nullopt},
        {"12abc", std::nullopt}, {"inf", std::nullopt},
        {"1e999", std::nullopt},
    };
    for (const auto& [text, value] : numbers) EXPECT_EQ(FccNumber(text), value) << "'" << text << "'";
    // An id has to be a positive whole number. The last case is above 9223372036854775807, the
    // largest value of int64_t, and must be refused and not wrap round to some other id.
    const std::pair<const char*, std::optional<int64_t>> ids[] = {
        {"3001", 3001},
        {" 42 ", 42},
        {"0", std::nullopt},
        {"-5", std::nullopt},
        {"12a", std::nullopt},
        {"", std::nullopt},
        {"9999999999999999999", std::nullopt},
    };
    for (const auto& [text, value] : ids) EXPECT_EQ(FccId(text), value) << "'" << text << "'";
}

// A blank code means a US station, letter case does not matter, and an unknown code is passed
// through so that the record still has a country. BF is the Bahamas here, although ISO 3166 gives
// that code to another country.
TEST(FccImport, CountryCodesBecomeNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"US", "USA"}, {"", "USA"}, {"CA", "CANADA"}, {"mx", "MEXICO"}, {"BF", "BAHAMAS"}, {"QQ", "QQ"},
    };
    for (const auto& [code, name] : cases) EXPECT_EQ(FccCountryName(code), name) << code;
}

// ---- Tables in zips ----

// The channel files and StationsCall.DAT of a data folder: DATA-SOURCE.txt
// names where and when they were read.
std::map<std::string, std::string> ChannelData(const fs::path& folder) {
    // Taking the source file out allows a byte-for-byte comparison of imports made from different
    // paths. The check on erase also makes sure that the import wrote the file at all.
    auto contents = Snapshot(folder);
    EXPECT_EQ(contents.erase("DATA-SOURCE.txt"), 1u) << folder;
    return contents;
}

// The CDBS tables as the FCC serves them: one zip per table, in `folder`.
void MakePerTableZips(const fs::path& folder, const fs::path& tables = kCdbs) {
    fs::create_directories(folder);
    for (const auto& [name, from] : TableEntries(tables)) {
        // Cutting the 4 characters of ".dat" turns am_towers.dat into am_towers.zip, with the
        // table inside under its full name.
        MakeZip(folder / (name.substr(0, name.size() - 4) + ".zip"), {{name, from}});
    }
}

// all-cdbs-files.zip: the per-table zips in one.
void MakeAllCdbsFiles(const fs::path& zip, const fs::path& work) {
    // The inner zips are first made as files in `work`, as MakeZip takes its entries from files on
    // disk.
    MakePerTableZips(work);
    MakeZip(zip, TableEntries(work));
}

TEST(FccZipImport, EveryFormOfThePathGivesTheFolderImportsFilesByteForByte) {
    // The two folder imports are made once and serve as the expected result for each case, so this
    // test holds no station data of its own.
    TempFolder reference;
    ASSERT_TRUE(Import(kCdbs, reference / "cdbs").result.ok);
    ASSERT_TRUE(Import(kLms, reference / "lms").result.ok);
    // Cases that do not set a limit get 32 MiB, far above the size of the fixture zips. The case
    // with limit 0 makes any inner zip too large for memory, which forces it through a temporary
    // file.
    struct Case {
        const char* what;
        const char* expected;                                // the folder import it must equal
        std::function<fs::path(const fs::path& work)> make;  // makes the input in `work`, returns its path
        uint64_t inMemoryLimit = 32u << 20;
    };
    const Case cases[] = {
        {"the LMS dump, its tables in a folder of the archive", "lms",
         [](const fs::path& work) {
             MakeZip(work / "Current_LMS_Dump.zip", TableEntries(kLms, "dump/"));
             return work / "Current_LMS_Dump.zip";
         }},
        {"the LMS dump in zip64 form", "lms",
         [](const fs::path& work) {
             MakeZip(work / "dump64.zip", TableEntries(kLms), true);
             return work / "dump64.zip";
         }},
        {"a folder of the per-table CDBS zips", "cdbs",
         [](const fs::path& work) {
             MakePerTableZips(work / "zips");
             return work / "zips";
         }},
        {"all-cdbs-files.zip, its per-table zips read from memory", "cdbs",
         [](const fs::path& work) {
             MakeAllCdbsFiles(work / "all-cdbs-files.zip", work / "zips");
             return work / "all-cdbs-files.zip";
         }},
        {"all-cdbs-files.zip, its per-table zips through a temporary file", "cdbs",
         [](const fs::path& work) {
             MakeAllCdbsFiles(work / "all-cdbs-files.zip", work / "zips");
             return work / "all-cdbs-files.zip";
         },
         0},
        {"one zip of the CDBS .dat files", "cdbs",
         [](const fs::path& work) {
             MakeZip(work / "cdbs.zip", TableEntries(kCdbs));
             return work / "cdbs.zip";
         }},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        // Inputs are built in a folder of their own, so that a temporary file the import leaves
        // beside "out" stands out in the entries checked below.
        fs::create_directory(folder / "work");
        const fs::path from = c.make(folder / "work");
        FccImportOptions options;
        options.from = {from.string()};
        options.out = (folder / "out").string();
        options.zipInMemoryLimit = c.inMemoryLimit;
        std::ostringstream progress;
        const FccImportResult result = ImportFccData(options, progress);
        ASSERT_TRUE(result.ok) << c.what << ": " << result.error;
        EXPECT_EQ(ChannelData(folder / "out"), ChannelData(reference / c.expected)) << c.what;
        // Nothing unpacked, and no temporary file left beside the data folder.
        EXPECT_EQ(Entries(folder.Path()), (std::set<std::string>{"work", "out"})) << c.what;
        EXPECT_NE(progress.str().find("reading " + from.string()), std::string::npos) << progress.str();
    }
}

TEST(FccZipImport, DamagedOrIncompleteArchivesFailNamingArchiveAndTableAndKeepTheDataFolder) {
    // The LMS dump made from `entries` (file names in kLms, or replacements).
    auto dump = [](const fs::path& work, const std::vector<std::pair<std::string, fs::path>>& entries) {
        // Gives the archive back as the one path to import from; a case may add more paths to the
        // list.
        MakeZip(work / "dump.zip", entries);
        return std::vector<fs::path>{work / "dump.zip"};
    };
    auto lms = [](const char* name) { return std::pair<std::string, fs::path>{name, kLms / name}; };
    struct Case {
        const char* what;
        std::function<std::vector<fs::path>(const fs::path& work)> make;
        std::string message;  // after the work folder's path
    };
    // The damage goes from the archive as a whole down to a single table inside a zip inside a
    // zip, and each message has to name the place at that depth. The tower table has two different
    // messages: with the dump as the sole path the user is told what to add, with several paths
    // the error says that none of them has it.
    const Case cases[] = {
        {"cut in the middle",
         [&](const fs::path& work) {
             auto from = dump(work, TableEntries(kLms));
             const std::string bytes = ReadBytes(from[0]);
             // The directory of a zip stands at the end of the file, so the first half alone
             // cannot be read as an archive.
             WriteBytes(from[0], bytes.substr(0, bytes.size() / 2));
             return from;
         },
         "/dump.zip cannot be read as a zip archive; it may be damaged or cut short"},
        {"a table's data damaged",
         [&](const fs::path& work) {
             auto from = dump(work, TableEntries(kLms));
             // The name of the first entry has 18 characters, which with the 30 fixed bytes of a
             // local header makes 48, so byte 80 lies well behind it. Inverting changes each of
             // the 40 bytes for certain, while the directory at the end stays whole: the archive
             // opens and just this table fails.
             std::string bytes = ReadBytes(from[0]);
             // Into the compressed bytes of the first entry, past its local header.
             for (size_t i = 80; i < 120; ++i) bytes[i] = static_cast<char>(~bytes[i]);
             WriteBytes(from[0], bytes);
             return from;
         },
         "/dump.zip: gis_am_ant_sys.dat cannot be read; the archive may be damaged or cut short"},
        {"the dump without its tower table",
         [&](const fs::path& work) {
             return dump(work, {lms("gis_am_ant_sys.dat"), lms("gis_application.dat"), lms("gis_facility.dat")});
         },
         "/dump.zip holds no gis_am_towers.dat; the LMS dump may come without its tower table: give the CDBS "
         "am_towers.zip"},
        {"a table with its header only",
         [&](const fs::path& work) {
             const std::string bytes = ReadBytes(kLms / "gis_facility.dat");
             WriteBytes(work / "gis_facility.dat", bytes.substr(0, bytes.find('\n') + 1));
             return dump(work, {lms("gis_am_ant_sys.dat"),
                                lms("gis_am_towers.dat"),
                                lms("gis_application.dat"),
                                {"gis_facility.dat", work / "gis_facility.dat"}});
         },
         "/dump.zip: gis_facility.dat holds its header line but no records"},
        {"a per-table zip inside without its table",
         [](const fs::path& work) {
             MakePerTableZips(work / "zips");
             // Overwrites one good inner zip with one that has the right file name but another
             // entry inside, so the fault is found only when the inner zip is opened.
             MakeZip(work / "zips" / "am_towers.zip", {{"readme.txt", kCdbs / "am_towers.dat"}});
             MakeZip(work / "all-cdbs-files.zip", TableEntries(work / "zips"));
             return std::vector<fs::path>{work / "all-cdbs-files.zip"};
         },
         "/all-cdbs-files.zip: am_towers.zip holds no am_towers.dat"},
        {"a zip without any FCC table",
         [](const fs::path& work) {
             MakeZip(work / "other.zip", {{"readme.txt", kCdbs / "am_towers.dat"}});
             return std::vector<fs::path>{work / "other.zip"};
         },
         "no FCC tables in "},
        {"the dump's tower table missing from every path",
         [&](const fs::path& work) {
             // Two paths are given here, but the second brings a facility table and no towers, so
             // the tower table is in neither.
             auto from = dump(work, {lms("gis_am_ant_sys.dat"), lms("gis_application.dat"), lms("gis_facility.dat")});
             MakeZip(work / "facility.zip", {{"facility.dat", kCdbs / "facility.dat"}});
             from.push_back(work / "facility.zip");
             return from;
         },
         "gis_am_towers.dat is in none of "},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        fs::create_directory(folder / "work");
        MakeDataFolder(folder / "out");
        // Taken after the data folder is made and before the import runs, as it is the measure for
        // "nothing changed".
        const auto before = Snapshot(folder / "out");
        FccImportOptions options;
        for (const fs::path& from : c.make(folder / "work")) options.from.push_back(from.string());
        options.out = (folder / "out").string();
        std::ostringstream progress;
        const FccImportResult result = ImportFccData(options, progress);
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_NE(result.error.find(c.message), std::string::npos) << c.what << ": " << result.error;
        EXPECT_EQ(Snapshot(folder / "out"), before) << c.what;
        EXPECT_EQ(Entries(folder.Path()), (std::set<std::string>{"work", "out"})) << c.what;
    }
}

// Tables of the two sets can be combined: a tower table of the CDBS set completes the dump
// although the two have different names and layouts. The order of options.from decides which path
// wins when several have the same table.
TEST(FccZipImport, TakesEachTableFromTheFirstPathThatHasIt) {
    TempFolder folder;
    MakeZip(folder / "dump.zip", {{"gis_am_ant_sys.dat", kLms / "gis_am_ant_sys.dat"},
                                  {"gis_application.dat", kLms / "gis_application.dat"},
                                  {"gis_facility.dat", kLms / "gis_facility.dat"}});
    MakePerTableZips(folder / "cdbs");
    // The dump's own tables come first; the CDBS set adds only the towers.
    FccImportOptions options;
    options.from = {(folder / "dump.zip").string(), (folder / "cdbs").string()};
    options.out = (folder / "out").string();
    std::ostringstream progress;
    const FccImportResult result = ImportFccData(options, progress);
    ASSERT_TRUE(result.ok) << result.error;
    const std::string text = progress.str();
    EXPECT_NE(text.find("reading " + (folder / "dump.zip").string() + ": gis_application.dat ... "), std::string::npos)
        << text;
    EXPECT_NE(text.find("reading " + (folder / "cdbs" / "am_towers.zip").string() + ": am_towers.dat ... 35 records"),
              std::string::npos)
        << text;
    // The dump already has this table, so the CDBS zip of the same table must not even appear as
    // read.
    EXPECT_EQ(text.find("application.zip"), std::string::npos) << text;
}

// Sets the time of change of `file` to a local date and time.
void SetModified(const fs::path& file, int year, int month, int day, int hour, int minute) {
    // struct tm counts years from 1900 and months from 0, so 2024-01-15 becomes year 124 and month
    // 0. A daylight setting of -1 lets mktime work out whether summer time applies on that day, as
    // the import shows local times.
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_isdst = -1;
    // The first entry is the time of access and the second the time of change; both get the same
    // value.
    const timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

TEST(FccImport, DataSourceSaysWhereFromOfWhenAndWhat) {
    TempFolder folder;
    fs::copy(kCdbs, folder / "tables");
    SetModified(folder / "tables" / "am_ant_sys.dat", 2023, 12, 1, 10, 0);
    // Later than the other three, so this is the time that has to appear as the date of the data.
    // The seconds are 0, so the time also survives the two-second steps in which a zip entry
    // stores it.
    SetModified(folder / "tables" / "am_towers.dat", 2024, 1, 15, 2, 14);  // the newest
    SetModified(folder / "tables" / "application.dat", 2023, 6, 1, 8, 30);
    SetModified(folder / "tables" / "facility.dat", 2023, 6, 1, 8, 30);
    // Has to come after the times are set, as the zip entries are expected to show the same times
    // as the files.
    MakePerTableZips(folder / "zips", folder / "tables");
    for (const char* form : {"tables", "zips"}) {
        const fs::path out = folder / (std::string("out-") + form);
        MakeDataFolder(out);
        // A data folder from an earlier import has this file already, and its old text has to be
        // replaced and not carried over like a settings file.
        WriteBytes(out / "DATA-SOURCE.txt", "an earlier import\r\n");
        WriteBytes(out / "DEMO-DATA.txt", "demo\r\n");
        ASSERT_TRUE(Import(folder / form, out).result.ok) << form;
        EXPECT_FALSE(fs::exists(out / "DEMO-DATA.txt")) << form;
        const std::vector<std::string> lines = CrLfLines(out / "DATA-SOURCE.txt");
        ASSERT_GE(lines.size(), 9u) << form;
        EXPECT_EQ(lines[1], "source: CDBS");
        EXPECT_EQ(lines[2], "FCC data of: 2024-01-15 02:14 (the newest of the tables read)");
        // The time of the import is not known beforehand, so just the century and the length are
        // checked: 10 characters of "imported: " and 16 of date and time make 26.
        EXPECT_TRUE(lines[3].rfind("imported: 20", 0) == 0 && lines[3].size() == 26) << lines[3];
        // A table in a zip is named by archive, colon and entry, a table in a folder by its plain
        // path.
        const std::string where = (folder / form).string() + (std::string(form) == "zips" ? "/am_towers.zip: " : "/");
        EXPECT_EQ(lines[8], "  " + where + "am_towers.dat, of 2024-01-15 02:14, 35 records") << form;
        const std::string text = ReadBytes(out / "DATA-SOURCE.txt");
        for (const char* line :
             {"\r\nstations: 6 (USA 3, BRAZIL 1, CANADA 1, MEXICO 1)\r\n", "\r\nrecords: 8\r\n", "\r\nchannels: 5\r\n",
              "\r\nleft out, no towers: 1\r\n", "\r\nnot selected: 1 not current, 2 not licensed,"}) {
            EXPECT_NE(text.find(line), std::string::npos) << form << ": " << line << text;
        }
    }
}

// Runs corvex-cli with `args`; its output goes to files in `folder`.
int RunCli(const std::vector<std::string>& args, const TempFolder& folder, std::string& out, std::string& err) {
    std::vector<std::string> words = {CORVEX_CLI};
    words.insert(words.end(), args.begin(), args.end());
    // The pointers lead into the strings of `words`, so that vector must not change after this.
    // The program name comes first and a null pointer ends the list, as posix_spawn requires.
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const std::string outPath = (folder / "stdout").string(), errPath = (folder / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child opens the two files as its own descriptors 1 and 2, so the output of the test
    // process is not touched. O_TRUNC lets a test call RunCli several times with the same folder.
    // The folder gains the entries "stdout" and "stderr".
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, CORVEX_CLI, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number when it fails, and then there is no child to wait for.
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    out = ReadBytes(outPath);
    err = ReadBytes(errPath);
    // A program ended by a signal gives -1, which no exit code can equal, so a crash is not taken
    // for an ordinary failure with code 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The output folder is named with characters that a shell would act on. posix_spawn passes the
// name on without a shell, so a file "pwned" could come just from the program handing its path to
// one.
TEST(FccImportCli, ImportsAFixtureSetEndToEnd) {
    TempFolder folder;
    // Taken as a path, never as shell words.
    const fs::path out = folder / "data $(touch pwned); x";
    std::string stdoutText, stderrText;
    ASSERT_EQ(RunCli({"import", "--from", kCdbs.string(), "--out", out.string()}, folder, stdoutText, stderrText), 0)
        << stderrText;
    EXPECT_EQ(stderrText, "");
    EXPECT_NE(stdoutText.find("reading " + (kCdbs / "am_towers.dat").string() + " ... 35 records\n"), std::string::npos)
        << stdoutText;
    EXPECT_NE(stdoutText.find("channels: 5\n"), std::string::npos) << stdoutText;
    EXPECT_TRUE(fs::exists(out / "StationsCall.DAT"));
    // The program's own reader takes the records with all their towers.
    ASSERT_EQ(RunCli({"--data", out.string(), "stations", "--frequency", "1230"}, folder, stdoutText, stderrText), 0)
        << stderrText;
    EXPECT_NE(stdoutText.find("KAAA     N  DALLAS"), std::string::npos) << stdoutText;
    EXPECT_NE(stdoutText.find("0.5 kW  3 towers"), std::string::npos) << stdoutText;
    // Looked for in the current directory, which the child shares with this process, and in the
    // test's folder.
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists(folder / "pwned"));
}

// Runs corvex-cli with `args` on a pseudo-terminal; what it wrote there.
std::string RunCliOnTerminal(const std::vector<std::string>& args) {
    std::vector<std::string> words = {CORVEX_CLI};
    words.insert(words.end(), args.begin(), args.end());
    // Prepared before the fork, so that the child has nothing left to do but start the program.
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    int terminal = -1;
    // The child gets the new terminal as its standard input, output and error; the parent reads
    // what is written there through `terminal`.
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid == 0) {
        execv(CORVEX_CLI, argv.data());
        // Reached only when the program could not be started. _exit leaves out the exit handlers
        // and buffers copied from the test process, and the code 127 makes the check at the end
        // fail.
        _exit(127);
    }
    std::string text;
    char chunk[4096];
    // Everything has to be read before waitpid: a terminal holds a limited amount of text, and a
    // program waiting for room would never end.
    for (;;) {
        const ssize_t n = read(terminal, chunk, sizeof chunk);
        if (n <= 0) break;  // EIO once the program has ended
        text.append(chunk, static_cast<size_t>(n));
    }
    close(terminal);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
    return text;
}

// The terminal turns each line feed into CR LF, which is why the texts expected from it end in
// \r\n while those from a pipe or file end in \n.
TEST(FccImportCli, TheProgressLineUpdatesInPlaceOnATerminalOnly) {
    TempFolder folder;
    MakeZip(folder / "dump.zip", TableEntries(kLms));
    const std::string dump = (folder / "dump.zip").string();
    const std::string terminal = RunCliOnTerminal({"import", "--from", dump, "--out", (folder / "out").string()});
    // The line is drawn while the table is read, then overwritten by its result.
    const std::string size = std::to_string(fs::file_size(kLms / "gis_am_towers.dat"));
    // CR goes back to the start of the line and ESC [K clears it, so each drawing replaces the one
    // before. The size is expected in plain bytes, which holds as long as the fixture stays too
    // small to be shown in kB.
    EXPECT_NE(terminal.find("\r\x1b[Kgis_am_towers.dat  0 B of " + size + " B  0%"), std::string::npos) << terminal;
    EXPECT_NE(terminal.find("\r\x1b[Kreading " + dump + ": gis_am_towers.dat ... 3 records\r\n"), std::string::npos)
        << terminal;
    EXPECT_NE(terminal.find("channels: 2\r\n"), std::string::npos) << terminal;

    std::string piped, errors;
    ASSERT_EQ(RunCli({"import", "--from", dump, "--out", (folder / "out").string()}, folder, piped, errors), 0)
        << errors;
    // Output that goes to a file must be plain text, so neither a carriage return nor an escape
    // may be in it, and the reading line appears once with its result.
    EXPECT_EQ(piped.find_first_of("\r\x1b"), std::string::npos) << piped;
    EXPECT_NE(piped.find("\nreading " + dump + ": gis_am_towers.dat ... 3 records\n"), std::string::npos) << piped;

    // Quiet: the summary alone, on a terminal too.
    const std::string quiet =
        RunCliOnTerminal({"import", "--quiet", "--from", dump, "--out", (folder / "out").string()});
    // Position 0 matters here: nothing at all may be written before the summary, not even a
    // control sequence.
    EXPECT_EQ(quiet.rfind("antenna systems: 2 read, 2 selected\r\n", 0), 0u) << quiet;
    EXPECT_EQ(quiet.find("reading"), std::string::npos) << quiet;
    EXPECT_NE(quiet.find("channels: 2\r\n"), std::string::npos) << quiet;
}

TEST(FccProgress, TheReadingLineSaysHowFarHowFastAndHowLong) {
    struct Case {
        uint64_t bytes, total;
        double seconds;
        const char* line;
    };
    // In the second case 250 MB in 5 s make 50 MB/s, and the other 750 MB need 15 s. In the third,
    // 4,999,000,000 bytes at 500,000 per second need 9998 s, which is 2:46:38, and the share of
    // 0.02 percent is cut to 0. With no time passed or no bytes read there is no speed to show,
    // and an empty table counts as fully read.
    const Case cases[] = {
        {0, 682, 0, "gis_am_towers.dat  0 B of 682 B  0%"},
        {250'000'000, 1'000'000'000, 5, "gis_am_towers.dat  250.0 MB of 1.0 GB  25%  50.0 MB/s  0:15 left"},
        {1'000'000, 5'000'000'000, 2, "gis_am_towers.dat  1.0 MB of 5.0 GB  0%  500.0 kB/s  2:46:38 left"},
        {700, 682, 1, "gis_am_towers.dat  700 B of 700 B  100%  700 B/s  0:00 left"},  // more than the entry said
        {0, 0, 1, "gis_am_towers.dat  0 B of 0 B  100%"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadingLine("gis_am_towers.dat", c.bytes, c.total, c.seconds), c.line);
}

// The counts in the closing text have to be those of a real import of the same tables: 5 channel
// files and a call list of 7 lines. The folder already there is mentioned as what would be
// replaced.
TEST(FccImport, ADryRunReadsAndChecksEverythingAndWritesNothing) {
    TempFolder folder;
    MakeDataFolder(folder / "out");
    const auto before = Snapshot(folder / "out");
    FccImportOptions options;
    options.from = {kCdbs.string()};
    options.out = (folder / "out").string();
    options.dryRun = true;
    std::ostringstream progress;
    FccImportResult result = ImportFccData(options, progress);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_NE(progress.str().find("channels: 5\ndry run, nothing written; the import would write 5 channel files "
                                  "(540x.dat to 1600x.dat), StationsCall.DAT (7 lines) and DATA-SOURCE.txt into " +
                                  (folder / "out").string() + ", in place of"),
              std::string::npos)
        << progress.str();
    EXPECT_EQ(progress.str().find("written to"), std::string::npos) << progress.str();
    EXPECT_EQ(Snapshot(folder / "out"), before);
    EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"out"});

    // It fails as the import would, on a table that cannot be used.
    fs::copy(kCdbs, folder / "in");
    WriteBytes(folder / "in" / "am_towers.dat", "");
    options.from = {(folder / "in").string()};
    options.out = (folder / "new").string();
    // Writes into the same progress stream as the first run, so from here on just the result and
    // the folder are looked at.
    result = ImportFccData(options, progress);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("am_towers.dat is empty"), std::string::npos) << result.error;
    EXPECT_EQ(Entries(folder.Path()), (std::set<std::string>{"in", "out"}));
}

TEST(FccImport, ACancelAtAnyPointBeforeTheSwapChangesNothing) {
    // A window's Cancel: while a table is read, after the last table, and at
    // the last word before the new folder takes the data folder's place.
    const struct {
        const char* when;
        int cancelAtTable;  // `cancelled` answers true once this table is read; -1 for never
    } cases[] = {
        {"while the first table is read", 0},
        {"while the last table is read", kFccImportTables - 1},
        {"at the last word", -1},
    };
    // The first two cases stop the import through `cancelled`, the third through `mayReplace`. All
    // three must report a cancel and not just a failure, and leave the data folder as it was.
    for (const auto& c : cases) {
        TempFolder folder;
        MakeDataFolder(folder / "out");
        const auto before = Snapshot(folder / "out");
        FccImportOptions options;
        options.from = {kCdbs.string()};
        options.out = (folder / "out").string();
        // Holds the index of the table last reported as being read. It starts at -1, so
        // `cancelled` answers false until the first report has come.
        int reading = -1;
        options.onRead = [&](const std::string&, int index, uint64_t, uint64_t) { reading = index; };
        options.cancelled = [&] { return c.cancelAtTable >= 0 && reading >= c.cancelAtTable; };
        bool asked = false;
        // Answering false refuses the swap. Recording the question shows whether the import got
        // that far, which it may do just in the case that was not cancelled earlier.
        options.mayReplace = [&] {
            asked = true;
            return false;
        };
        std::ostringstream progress;
        const FccImportResult result = ImportFccData(options, progress);
        EXPECT_FALSE(result.ok) << c.when;
        EXPECT_TRUE(result.cancelled) << c.when;
        EXPECT_NE(result.error.find("cancelled"), std::string::npos) << c.when << ": " << result.error;
        // Reading must stop in the table where the cancel came, with no later one begun. In the
        // last case the final table, at kFccImportTables - 1, has been reached.
        EXPECT_EQ(reading, c.cancelAtTable >= 0 ? c.cancelAtTable : kFccImportTables - 1) << c.when;
        EXPECT_EQ(asked, c.cancelAtTable < 0) << c.when;
        EXPECT_EQ(Snapshot(folder / "out"), before) << c.when;
        EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"out"}) << c.when;
    }

    // Hooks that never stop it see every table read to its end.
    TempFolder folder;
    FccImportOptions options;
    options.from = {kCdbs.string()};
    options.out = (folder / "out").string();
    std::map<std::string, std::pair<uint64_t, uint64_t>> lastSeen;
    // Each report overwrites the one before, so the last report of each table remains. It has to
    // show the whole file size both as read and as total, or a progress bar would stop short of
    // its end.
    options.onRead = [&](const std::string& table, int, uint64_t bytes, uint64_t total) {
        lastSeen[table] = {bytes, total};
    };
    options.cancelled = [] { return false; };
    options.mayReplace = [] { return true; };
    std::ostringstream progress;
    const FccImportResult result = ImportFccData(options, progress);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_FALSE(result.cancelled);
    ASSERT_EQ(lastSeen.size(), 4u);
    for (const auto& [table, seen] : lastSeen) {
        EXPECT_EQ(seen.first, fs::file_size(kCdbs / table)) << table;
        EXPECT_EQ(seen.second, seen.first) << table;
    }
}

TEST(FccImportCli, ReportsFailuresOnStandardErrorWithExitCode1) {
    TempFolder folder;
    fs::copy(kCdbs, folder / "cut");
    WriteBytes(folder / "cut" / "am_towers.dat", "");
    // The first two cases fail in the import itself, the last two in the reading of the arguments.
    // All of them print the program name first and end with exit code 1.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"import", "--from", (folder / "cut").string(), "--out", (folder / "out").string()},
         "corvex-cli: import failed: " + (folder / "cut" / "am_towers.dat").string() + " is empty"},
        {{"import", "--from", (folder / "nowhere").string(), "--out", (folder / "out").string()},
         "corvex-cli: import failed: the folder " + (folder / "nowhere").string() + " does not exist\n"},
        {{"import", "--from", kCdbs.string()}, "corvex-cli: import needs --from DIR"},
        {{"import", "--from", kCdbs.string(), "--out", (folder / "out").string(), "--fast"},
         "corvex-cli: import: unexpected \"--fast\""},
    };
    for (const auto& [args, message] : cases) {
        std::string stdoutText, stderrText;
        EXPECT_EQ(RunCli(args, folder, stdoutText, stderrText), 1) << message;
        // Compared from the start of the text, so nothing may be printed before the message, while
        // more may follow it.
        EXPECT_EQ(stderrText.rfind(message, 0), 0u) << stderrText;
        EXPECT_FALSE(fs::exists(folder / "out"));
    }
}

TEST(FccImportCli, StationsSourcePrintsWhereTheDataCameFrom) {
    TempFolder folder;
    std::string out, err;
    ASSERT_EQ(RunCli({"import", "--from", kCdbs.string(), "--out", (folder / "data").string()}, folder, out, err), 0)
        << err;
    ASSERT_EQ(RunCli({"--data", (folder / "data").string(), "stations", "--source"}, folder, out, err), 0) << err;
    // The file is passed through unchanged, CR LF included, so a single comparison of bytes covers
    // its whole content.
    EXPECT_EQ(out, ReadBytes(folder / "data" / "DATA-SOURCE.txt"));

    // Data the import did not make has no such file.
    const std::pair<const char*, std::string> cases[] = {
        {"DEMO-DATA.txt", "corvex-cli: the demo stations are in use (DEMO-DATA.txt), not data imported from the FCC\n"},
        {"1230x.dat", "corvex-cli: no DATA-SOURCE.txt in "},
    };
    // The two folders tell apart demo data, which the message names as such, and data of unknown
    // origin, for which it can just say that the source file is not there.
    for (const auto& [file, message] : cases) {
        const fs::path data = folder / (std::string("other-") + file);
        fs::create_directory(data);
        WriteBytes(data / file, "\r\n");
        EXPECT_EQ(RunCli({"--data", data.string(), "stations", "--source"}, folder, out, err), 1) << file;
        EXPECT_EQ(err.rfind(message, 0), 0u) << err;
    }
}

}  // namespace
}  // namespace corvex
