// Feeds the readers very large files and reports, for each case, the time
// it took and the peak memory of the process that ran it. Each case runs in
// a child process of its own, so one case's memory does not hide another's.
//
//   large_inputs            every case
//   large_inputs CASE...    only those (see the table it prints)
//
// Build it without sanitizers for figures that mean something: configure a
// build directory with GCC and -DCORVEX_FUZZ=ON, then build large_inputs.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "computations/Pattern.h"
#include "datafiles/ChannelFile.h"
#include "datafiles/LineReader.h"
#if __has_include("datafiles/Lists.h")
#include "datafiles/Lists.h"
// Guards the list makers and the list cases further down, so the program still builds where the
// header is absent; those cases then simply do not exist.
#define CORVEX_HAVE_LISTS 1
#endif
#include "datafiles/OutlineFile.h"
#include "datafiles/SessionFile.h"
#include "foundation/Session.h"
#include "mapdisplay/OutlineDrawing.h"
#include "platform/ScriptedPlatform.h"

using namespace corvex;

namespace {

// The makers derive the file name from this value and the readers are called with it, so both
// sides have to keep using the same constant.
constexpr float kChannel = 620;
// A decimal megabyte: 100 * kMegabyte is 100,000,000 bytes. The memory figures RunCase prints are
// divided by 1024 and so use a slightly larger unit.
constexpr size_t kMegabyte = 1000 * 1000;

// Writes a file a piece at a time, so that making it takes no memory.
class Writer {
public:
    // The other members use file_ without a check, so it has to be non-null from here on.
    explicit Writer(const std::string& name) : file_(std::fopen(name.c_str(), "wb")) {
        if (!file_) corvex::fuzz::Fail("cannot write " + name);
    }
    // Closing flushes the last buffered bytes. A maker's Writer therefore has to be destroyed
    // before the child process opens the file, which holds because it is local to the maker.
    ~Writer() { std::fclose(file_); }
    void Put(const std::string& text) {
        std::fwrite(text.data(), 1, text.size(), file_);
        written_ += text.size();
    }
    // One 64 KiB block is written again and again, so a 10 MB run never sits in memory: 10,000,000
    // bytes are 152 full blocks and a last piece of 38,528. This matters because a forked child
    // starts out with the parent's memory.
    void Repeat(char c, size_t count) {
        const std::string block(64 * 1024, c);
        while (count > 0) {
            const size_t n = count < block.size() ? count : block.size();
            std::fwrite(block.data(), 1, n, file_);
            written_ += n;
            count -= n;
        }
    }
    size_t Written() const { return written_; }

private:
    std::FILE* file_;
    size_t written_ = 0;
};

// A channel file of real-looking records with directional arrays, at least
// `bytes` long.
void MakeChannelFile(size_t bytes) {
    Writer out(ChannelFileName(kChannel));
    // The size is tested only between records, so the last record is completed with all its tower
    // lines and the file ends up to one record past `bytes`.
    for (long n = 0; out.Written() < bytes; ++n) {
        // Cycles through 1 to 6: n = 5 gives 6 towers and n = 6 starts again at 1. The header's
        // last field has to equal the number of tower lines written after it.
        const int towers = 1 + static_cast<int>(n % 6);
        char line[160];
        // Calls repeat every 1000 records. For n = 7 the line is "100007,K007,CITY
        // 7,TX,USA,U,25.0700,80.0700,7.5,X,Y,2", and two tower lines follow.
        std::snprintf(line, sizeof line, "%ld,K%03ld,CITY %ld,TX,USA,%c,%.4f,%.4f,%g,X,Y,%d\r\n", 100000 + n, n % 1000,
                      n % 5000, "DNCU"[n % 4], 25 + (n % 2000) * 0.01, 80 + (n % 3000) * 0.01,
                      0.5 + static_cast<double>(n % 50), towers);
        out.Put(line);
        for (int t = 1; t <= towers; ++t) {
            // The first field turns to 1 from the third tower on. For t = 2 the line is
            // "0,0.70,120.5,-60.0,90.0,90.0".
            std::snprintf(line, sizeof line, "%d,%.2f,120.5,%.1f,%.1f,%.1f\r\n", t > 2 ? 1 : 0, 0.5 + 0.1 * t,
                          -30.0 * t, 90.0 * (t - 1), 45.0 * t);
            out.Put(line);
        }
    }
}

void MakeOutlineFile(const char* name, long points) {
    Writer out(name);
    char line[64];
    for (long n = 0; n < points; ++n) {
        // The separator goes before every 500th point but not before the first, so the file does
        // not open with one. Five million points give 9,999 separators and 10,000 runs.
        if (n > 0 && n % 500 == 0) out.Put("-100 -100\r\n");
        // Values run from 10 to 69.99 and from 230 to 299.99. The two cycles differ in length, so
        // a pair comes back only after 42,000 points.
        std::snprintf(line, sizeof line, "%.4f %.4f\r\n", 10 + (n % 6000) * 0.01, 230 + (n % 7000) * 0.01);
        out.Put(line);
    }
    out.Put("-2000\r\n");
}

// One line of `bytes` after `start`, without a line end.
void MakeLongLine(const std::string& name, const std::string& start, char filler, size_t bytes) {
    Writer out(name);
    out.Put(start);
    out.Repeat(filler, bytes);
}

#ifdef CORVEX_HAVE_LISTS
void MakeCityList(long lines) {
    Writer out(kCityListFile);
    char line[96];
    for (long n = 0; n < lines; ++n) {
        // Fixed widths keep the coordinates in the same columns on each line: the number is padded
        // to 7 places, and the longest longitude, -109.9900, just fills its 9. West is negative
        // here, whereas the call list has it positive.
        std::snprintf(line, sizeof line, "US TX      Place %-7ld TX USA          %9.4f %9.4f\r\n", n,
                      25 + (n % 2000) * 0.01, -(80 + (n % 3000) * 0.01));
        out.Put(line);
    }
}

void MakeCallList(long lines) {
    Writer out(kCallListFile);
    char line[96];
    for (long n = 0; n < lines; ++n) {
        // The empty string printed with %27s yields 27 blanks, which put the coordinates in their
        // columns.
        std::snprintf(line, sizeof line, "K%03ld          Place %-7ld TX%27s%9.4f %9.4f\r\n", n % 1000, n, "",
                      25 + (n % 2000) * 0.01, 80 + (n % 3000) * 0.01);
        out.Put(line);
    }
}
#endif

Session MapSession() {
    Session s;
    // Comes first so that the home, scale and sizes assigned below stand, whatever the constants
    // fill in.
    SetStartupConstants(s);
    s.HomeLat = 33.24278f;
    s.HomeLon = 96.54139f;
    s.ScaleFactor = 200;
    s.PatternSize = 0.5f;
    s.AspectRatio = 0.75f;
    return s;
}

// Runs the readers one after another in one process, so the peak reported is that of the
// hungriest. The result adds up what each of them delivered, so a record seen by several readers
// counts several times.
long ReadAllFourChannelReaders() {
    long records = 0;
    HorizontalPattern pattern{};
    ReadChannelRecords(kChannel, [&](StationRecord& r) {
        ++records;
        ComputePattern(r, pattern);
    });
    StationRecord found;
    int count = 0;
    LookupStation(kChannel, StationKey{"K007", "N", 2}, found, count);
    ListStations(kChannel, "K007", [&](const StationRecord&, const RecordFields&) {
        ++records;
        return true;
    });
    ScanStationPositions(kChannel, [&](const StationRecord&) { ++records; });
    return records + count;
}

// A case without `make` depends on its place in the list: it has to follow the case that makes its
// files, with no other maker in between.
struct Case {
    const char* name;
    const char* what;
    std::function<void()> make;  // in the parent; none: the files of the case before
    std::function<long()> run;   // in the child; returns a count to print
};

// All cases share one directory, and a maker overwrites files of the same name. The first five
// read one channel file, which long-line-channel later replaces, so moving a case can change what
// it measures.
std::vector<Case> Cases() {
    std::vector<Case> cases;
    cases.push_back({"channel-main", "100 MB channel file, main-map reader", [] { MakeChannelFile(100 * kMegabyte); },
                     [] {
                         long n = 0;
                         ReadChannelRecords(kChannel, [&](StationRecord&) { ++n; });
                         return n;
                     }});
    // Adds 1 for each record whose pattern could be computed, so a count below that of
    // channel-main shows how many failed.
    cases.push_back({"channel-patterns", "100 MB channel file, main-map reader + ComputePattern", nullptr, [] {
                         long n = 0;
                         HorizontalPattern pattern{};
                         ReadChannelRecords(kChannel, [&](StationRecord& r) { n += ComputePattern(r, pattern); });
                         return n;
                     }});
    cases.push_back({"channel-lookup", "100 MB channel file, station lookup", nullptr, [] {
                         StationRecord found;
                         int count = 0;
                         LookupStation(kChannel, StationKey{"K007", "N", 2}, found, count);
                         return static_cast<long>(count);
                     }});
    cases.push_back({"channel-list", "100 MB channel file, station listing", nullptr, [] {
                         long n = 0;
                         ListStations(kChannel, "K007", [&](const StationRecord&, const RecordFields&) {
                             ++n;
                             return true;
                         });
                         return n;
                     }});
    cases.push_back({"channel-scan", "100 MB channel file, position scan", nullptr, [] {
                         long n = 0;
                         ScanStationPositions(kChannel, [&](const StationRecord&) { ++n; });
                         return n;
                     }});
    cases.push_back({"outline-read", "outline of 5 million points, reader",
                     [] {
                         MakeOutlineFile(kRegionOutlineFile, 5000000);
                         // The reader case does not touch this file; it is made here for
                         // outline-draw, which has no maker of its own.
                         MakeOutlineFile(kStateBordersFile, 5000000);
                     },
                     [] {
                         long n = 0;
                         ReadOutlineFile(kRegionOutlineFile, [&](const OutlineItem&) { ++n; });
                         return n;
                     }});
    cases.push_back({"outline-draw", "outline of 5 million points, borders + Region 2 drawn", nullptr, [] {
                         const Session s = MapSession();
                         corvex::fuzz::NullSurface surface;
                         ScriptedPlatform platform;
                         DrawStateBorders(s, surface, platform);
                         DrawRegionOutline(s, surface, platform);
                         // Counts operations on the surface, not points, so it is not comparable
                         // with the count of outline-read.
                         return surface.operations;
                     }});
    // The filler is a digit that continues the number at the end of the start text, so the excess
    // length falls inside a numeric field. The outline and session cases below do the same.
    cases.push_back({"long-line-channel", "10 MB line without line end, all four channel readers",
                     [] { MakeLongLine(ChannelFileName(kChannel), "100001,KLNG,X,TX,USA,U,3", '3', 10 * kMegabyte); },
                     [] { return ReadAllFourChannelReaders(); }});
    cases.push_back({"long-line-outline", "10 MB line without line end, outline reader",
                     [] { MakeLongLine(kRegionOutlineFile, "33.", '1', 10 * kMegabyte); },
                     [] {
                         long n = 0;
                         ReadOutlineFile(kRegionOutlineFile, [&](const OutlineItem&) { ++n; });
                         return n;
                     }});
    cases.push_back({"long-line-session", "10 MB line without line end, last-session reader",
                     [] { MakeLongLine(kSessionFileName, "Frequency displayed: 6", '2', 10 * kMegabyte); },
                     [] {
                         Session s;
                         ReadSessionFile(s);
                         // The number printed as the count is the frequency that was read.
                         return static_cast<long>(s.CurrentFrequency);
                     }});
    cases.push_back({"long-lines-channel", "100 MB channel file of 10 MB lines, main-map reader",
                     [] {
                         Writer out(ChannelFileName(kChannel));
                         for (int i = 0; i < 10; ++i) {
                             out.Put("100001,KLNG,X,TX,USA,U,3");
                             // The blanks stand between the latitude and its comma, so the rest of
                             // each record lies 10 MB into the line. The tower count of 0 means
                             // that the next line is a header again.
                             out.Repeat(' ', 10 * kMegabyte);
                             out.Put(",96,1,X,Y,0\r\n");
                         }
                     },
                     [] {
                         long n = 0;
                         ReadChannelRecords(kChannel, [&](StationRecord&) { ++n; });
                         return n;
                     }});
#ifdef CORVEX_HAVE_LISTS
    cases.push_back({"lists-million-cities", "city list of a million lines, LoadLists",
                     [] {
                         MakeCityList(1000000);
                         // LoadLists fills both lists, so a single call line leaves the figures to
                         // the cities.
                         MakeCallList(1);
                     },
                     [] {
                         Session s;
                         LoadLists(s, ".");
                         return static_cast<long>(s.CityCount);
                     }});
    cases.push_back({"lists-million-calls", "call list of a million lines, LoadLists",
                     [] {
                         // Replaces the million-line city list of the case before, so that the
                         // calls dominate here.
                         MakeCityList(3000);
                         MakeCallList(1000000);
                     },
                     [] {
                         Session s;
                         LoadLists(s, ".");
                         return static_cast<long>(s.CallCount);
                     }});
    // Parses line by line and keeps nothing. The latitudes made run from 25 to 44.99, so a count
    // of one million means that each line gave a latitude above 0.
    cases.push_back({"city-lines-parse", "a million city lines, LineReader + ParseCityLine",
                     [] { MakeCityList(1000000); },
                     [] {
                         LineReader reader(kCityListFile);
                         std::string line;
                         long n = 0;
                         while (reader.Next(line)) n += ParseCityLine(line).Lat > 0;
                         return n;
                     }});
    cases.push_back({"long-line-lists", "10 MB line without line end, city and call lists",
                     [] {
                         MakeLongLine(kCityListFile, "US TX      Plano TX                   33.0", '1', 10 * kMegabyte);
                         MakeLongLine(kCallListFile, "KRLD          Dallas TX", ' ', 10 * kMegabyte);
                     },
                     [] {
                         Session s;
                         LoadLists(s, ".");
                         long n = s.CityCount + s.CallCount;
                         // Loading alone does not parse the coordinates here, so the kept lines
                         // also go through ParseCityLine, starting at index 1.
                         for (int i = 1; i < static_cast<int>(s.CityLines.size()); ++i) {
                             n += ParseCityLine(s.CityLines[static_cast<size_t>(i)]).Lat > 0;
                         }
                         return n;
                     }});
#endif
    return cases;
}

// Runs `c` in a child; prints its time and peak resident memory.
bool RunCase(const Case& c) {
    // Started before the fork, so the time includes creating the child and its exit, but not
    // making the files.
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        const long count = c.run();
        std::printf("%-20s %-58s count %ld\n", c.name, c.what, count);
        // _exit does not flush stdio, so without this the child's line would be lost when the
        // output is a pipe or a file.
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child. getrusage with RUSAGE_CHILDREN would give the
    // largest peak of all children so far, hiding the smaller cases.
    if (wait4(child, &status, 0, &usage) != child) return false;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A child killed by a signal, for instance when memory runs out, has not exited normally and
    // counts as failed, as does a non-zero exit code.
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // Linux gives ru_maxrss in units of 1024 bytes: 204800 prints as 200.0.
    std::printf("%-20s %8.2f s   peak %8.1f MB%s\n", c.name, seconds, usage.ru_maxrss / 1024.0, ok ? "" : "   FAILED");
    // Has to happen before the next fork, or the next child would inherit the buffered text and
    // print it a second time.
    std::fflush(stdout);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // The makers write to bare file names, so this has to precede them.
    corvex::fuzz::EnterPrivateDirectory();
    std::vector<std::string> wanted(argv + 1, argv + argc);
    bool ok = true;
    std::function<void()> files;
    bool made = false;
    for (const Case& c : Cases()) {
        // Remembers the maker even when its case is not wanted. With only channel-list asked for,
        // channel-main leaves its maker here, the cases between are skipped, and channel-list then
        // calls it. Files are thus made only for a case that runs, and once for all cases sharing
        // them.
        if (c.make) {
            files = c.make;
            made = false;
        }
        bool run = wanted.empty();
        for (const auto& w : wanted) run = run || w == c.name;
        if (!run) continue;
        if (!made) files();
        made = true;
        // RunCase stands on the left of && so that the remaining cases still run after one has
        // failed.
        ok = RunCase(c) && ok;
    }
    return ok ? 0 : 1;
}
