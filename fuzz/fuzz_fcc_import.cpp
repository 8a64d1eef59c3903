// The FCC import on any tables. The input holds up to four tables in the
// order antenna systems, towers, applications, facilities, separated by a
// line "=====". When its first line is "LMS" the tables are the LMS copies
// (gis_ names, header lines); otherwise they are CDBS tables. An input that
// begins as a zip archive does ("PK\3\4", or "PK\5\6" for one without
// entries) is imported as a zip instead: the LMS dump, all-cdbs-files.zip or
// a per-table zip, read by the import's own zip reader, with inner zips over
// a few hundred bytes going through its temporary file. What the import writes
// must read back with the program's own channel readers.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "datafiles/ChannelFile.h"
#include "datafiles/DataFolder.h"
#include "datafiles/FccImport.h"
#include "datafiles/FccTables.h"
#include "datafiles/LineReader.h"

using namespace corvex;
using corvex::fuzz::Fail;
namespace fs = std::filesystem;

namespace {

const FccTable* const kTables[] = {&kFccAntennaSystems, &kFccTowers, &kFccApplications, &kFccFacilities};

std::vector<std::string> SplitTables(std::string bytes, FccSource& source) {
    source = FccSource::Cdbs;
    if (bytes.rfind("LMS\n", 0) == 0 || bytes.rfind("LMS\r\n", 0) == 0) {
        source = FccSource::Lms;
        bytes.erase(0, bytes.find('\n') + 1);
    }
    std::vector<std::string> tables;
    const std::string separator = "\n=====\n";
    size_t start = 0;
    while (tables.size() < 3) {
        const size_t at = bytes.find(separator, start);
        if (at == std::string::npos) break;
        tables.push_back(bytes.substr(start, at + 1 - start));
        start = at + separator.size();
    }
    tables.push_back(bytes.substr(start));
    return tables;
}

bool LooksLikeAZip(const uint8_t* data, size_t size) {
    return size >= 4 && data[0] == 'P' && data[1] == 'K' &&
           ((data[2] == 3 && data[3] == 4) || (data[2] == 5 && data[3] == 6));
}

// Inner zips larger than this are read through a temporary file beside the
// out folder, so that the fuzzer reaches that path with small inputs.
constexpr uint64_t kInMemoryLimit = 400;

long CountLines(const fs::path& path) {
    LineReader reader(path.string());
    std::string line;
    long n = 0;
    while (reader.Next(line)) ++n;
    return n;
}

// Every channel file reads completely: each record with its 1 to 12 towers
// and no line left over.
void CheckChannelFiles(const fs::path& out) {
    const fs::path back = fs::current_path();
    fs::current_path(out);
    for (const auto& entry : fs::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        if (name == "StationsCall.DAT" || name == kDataSourceFile) continue;
        if (name.empty() || name[0] < '1' || name[0] > '9') Fail("an import product with an unexpected name: " + name);
        const float frequency = static_cast<float>(std::stoi(name));
        if (ChannelFileName(frequency) != name) Fail("an import product with an unexpected name: " + name);
        long lines = 0;
        const ChannelReadResult result = ReadChannelRecords(frequency, [&](StationRecord& record) {
            if (record.TowerCount < 1 || record.TowerCount > kMaxTowers)
                Fail(name + ": a record with no or too many towers");
            lines += 1 + record.TowerCount;
        });
        if (!result.ok) Fail(name + ": the import wrote a channel file the map cannot read");
        if (lines != CountLines(name)) Fail(name + ": the records do not account for every line");
    }
    fs::current_path(back);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    corvex::fuzz::EnterPrivateDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::error_code error;
    fs::remove_all("in", error);
    fs::remove_all("out", error);
    fs::remove("in.zip", error);

    FccImportOptions options;
    options.out = "out";
    options.zipInMemoryLimit = kInMemoryLimit;
    if (LooksLikeAZip(data, size)) {
        corvex::fuzz::WriteWorkFile("in.zip", data, size);
        options.from = {"in.zip"};
    } else {
        fs::create_directory("in");
        FccSource source;
        const std::vector<std::string> tables =
            SplitTables(std::string(reinterpret_cast<const char*>(data), size), source);
        for (size_t i = 0; i < tables.size(); ++i) {
            corvex::fuzz::WriteWorkFile("in/" + FccFileName(*kTables[i], source), tables[i]);
        }
        options.from = {"in"};
    }

    std::ostringstream progress;
    const FccImportResult result = ImportFccData(options, progress);
    // For looking at one input: what the import said.
    static const bool verbose = std::getenv("CORVEX_FUZZ_VERBOSE") != nullptr;
    if (verbose) std::fprintf(stderr, "%s%s\n", progress.str().c_str(), result.error.c_str());
    if (result.ok) {
        CheckChannelFiles("out");
    } else {
        if (result.error.empty()) Fail("a failed import without a message");
        if (fs::exists("out")) Fail("a failed import left an out folder behind");
    }
    // Nothing but the input and the out folder stays in the work folder.
    for (const auto& entry : fs::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        if (name != "in" && name != "in.zip" && name != "out") Fail("the import left " + name + " behind");
    }
    return 0;
}
