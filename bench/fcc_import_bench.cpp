// corvex-cli import of a generated CDBS table set of 200 MB, once from its
// folder of .dat files and once from one zip of the same files: the goals
// are that the zip costs at most 1.5 times the folder, and that neither
// holds more than 100 MB (the process's own figures: wall time, most memory
// resident). The tables are shaped as the real ones are: the application
// and facility tables are the large ones, and most of their rows belong to
// FM and TV stations, which the import passes over; as in the real antenna
// system table, most of its rows are archived records, a quarter current.

#include <benchmark/benchmark.h>
#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "TimedRun.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFolder = fs::temp_directory_path() / "corvex-bench-fcc";

// A CDBS line of `count` fields, `values` at their positions, a filler in the others.
std::string Line(int count, const std::vector<std::pair<int, std::string>>& values) {
    std::vector<std::string> fields(static_cast<size_t>(count), "");
    for (int i = 0; i < count; i += 3) fields[static_cast<size_t>(i)] = "N";
    for (const auto& [at, value] : values) fields[static_cast<size_t>(at)] = value;
    std::string line;
    for (const std::string& field : fields) line += field + "|";
    return line + "^|\r\n";
}

void WriteTables(const fs::path& folder) {
    fs::create_directories(folder);
    constexpr int kSystems = 120'000, kApplications = 1'300'000, kFacilities = 550'000;
    std::ofstream systems(folder / "am_ant_sys.dat", std::ios::binary);
    std::ofstream towers(folder / "am_towers.dat", std::ios::binary);
    for (int n = 1; n <= kSystems; ++n) {
        const int count = n % 5 == 0 ? 3 : 1;
        systems << Line(39, {{0, count > 1 ? "DA1" : "ND1"},
                             {1, std::to_string(n)},
                             {2, std::to_string(n * 7)},
                             {11, std::string(1, "UDN"[n % 3])},
                             {12, std::to_string(20 + n % 40)},
                             {13, "N"},
                             {14, std::to_string(n % 60)},
                             {15, "12.5"},
                             {16, std::to_string(70 + n % 50)},
                             {17, "W"},
                             {18, std::to_string(n % 60)},
                             {19, "30"},
                             {22, std::to_string(1 + n % 50)},
                             {26, std::to_string(count)},
                             {27, n % 4 == 0 ? "C" : "A"},
                             {31, "L"},
                             {34, count > 1 ? "Y" : "N"},
                             {38, "01/15/2024"}});
        for (int t = 1; t <= count; ++t) {
            towers << Line(25, {{0, std::to_string(n)},
                                {2, "90"},
                                {3, t == 1 ? "1" : "0.8"},
                                {8, std::to_string(30 * (t - 1))},
                                {9, std::to_string(-90 * (t - 1))},
                                {11, t == 1 ? "0" : "90"},
                                {17, std::to_string(t)},
                                {19, "0"},
                                {24, "01/15/2024"}});
        }
    }
    std::ofstream applications(folder / "application.dat", std::ios::binary);
    for (int n = 1; n <= kApplications; ++n) {
        const bool am = n % 7 == 0 && n / 7 <= kSystems;
        applications << Line(25, {{0, "BL-20240115AAA"},
                                  {1, am ? "AM" : "FM"},
                                  {2, std::to_string(n)},
                                  {3, std::to_string(1 + n % kFacilities)},
                                  {5, "SPRINGFIELD"},
                                  {6, "IL"},
                                  {7, std::to_string(am ? 530 + 10 * (n % 118) : 88 + n % 20)},
                                  {9, "K" + std::to_string(n % 100000)},
                                  {24, "01/15/2024"}});
    }
    std::ofstream facilities(folder / "facility.dat", std::ios::binary);
    for (int n = 1; n <= kFacilities; ++n) {
        facilities << Line(29, {{0, "SPRINGFIELD"},
                                {1, "IL"},
                                {3, "1 MAIN STREET"},
                                {5, "K" + std::to_string(n)},
                                {8, n % 10 == 0 ? "CA" : "US"},
                                {9, "1230"},
                                {10, "AM"},
                                {14, std::to_string(n)},
                                {16, "LICEN"},
                                {28, "01/15/2024"}});
    }
}

// The table set once a run, as a folder and as one zip of its files; gone at the end.
void MakeTableSet() {
    static struct Removal {
        ~Removal() {
            std::error_code error;
            fs::remove_all(kFolder, error);
        }
    } removal;
    static bool made = false;
    if (made) return;
    made = true;
    const fs::path tables = kFolder / "tables";
    fs::remove_all(kFolder);
    WriteTables(tables);
    int error = 0;
    zip_t* zip = zip_open((kFolder / "tables.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const char* name : {"am_ant_sys.dat", "am_towers.dat", "application.dat", "facility.dat"}) {
        zip_source_t* source = zip_source_file(zip, (tables / name).c_str(), 0, -1);
        zip_file_add(zip, name, source, ZIP_FL_OVERWRITE);
    }
    zip_close(zip);
}

void RunImport(benchmark::State& state, const fs::path& from) {
    MakeTableSet();
    std::vector<std::string> words = {
        CORVEX_CLI, "import", "--quiet", "--from", from.string(), "--out", (kFolder / "out").string()};
    corvex::bench::TimeWholeRuns(state, std::move(words), "corvex-cli import", true);
    std::uintmax_t tables = 0;
    for (const auto& entry : fs::directory_iterator(kFolder / "tables")) tables += entry.file_size();
    state.counters["tables_MB"] = static_cast<double>(tables) / 1e6;
}

void BM_FccImportFromFolder(benchmark::State& state) { RunImport(state, kFolder / "tables"); }
void BM_FccImportFromZip(benchmark::State& state) { RunImport(state, kFolder / "tables.zip"); }

BENCHMARK(BM_FccImportFromFolder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FccImportFromZip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
