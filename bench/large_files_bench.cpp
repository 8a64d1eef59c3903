// A channel file far larger than any real one (100 MB, 1.2 million records)
// drawn by `corvex-cli map --out`: the goals are 60 s and a peak of 300 MB,
// the process's own figures (wall time, most memory resident).

#include <benchmark/benchmark.h>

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

// The bundled outlines and a 620 kHz file of `bytes`: one record in five an
// array of three towers, the others a tower each, spread over the Americas.
fs::path LargeChannelFolder(std::uintmax_t bytes) {
    fs::path folder = fs::temp_directory_path() / "corvex-bench-large";
    fs::create_directories(folder);
    for (const char* name : {"REGION2.dat", "STATES.dat"}) {
        fs::copy_file(fs::path(CORVEX_DATA) / name, folder / name, fs::copy_options::overwrite_existing);
    }
    std::ofstream channel(folder / "620x.dat", std::ios::binary);
    std::uint32_t random = 12345;
    auto next = [&random](int range) {
        random = random * 1664525u + 1013904223u;
        return static_cast<int>((random >> 8) % static_cast<std::uint32_t>(range));
    };
    std::uintmax_t written = 0;
    for (int n = 0; written < bytes; ++n) {
        const int towers = n % 5 == 0 ? 3 : 1;
        char line[160];
        std::snprintf(line, sizeof line, "%d,QB%d,TOWN,TX,USA,%c,%d.%04d,%d.%04d,%d,A,B,%d\r\n0,1,100,0,0,0\r\n",
                      100000 + n, n % 100000, "DNCU"[n % 4], 10 + next(50), next(10000), 60 + next(70), next(10000),
                      n % 10 + 1, towers);
        std::string record = line;
        for (int t = 1; t < towers; ++t) {
            std::snprintf(line, sizeof line, "1,1,100,%d,90,%d\r\n", -90 * t, 30 * t);
            record += line;
        }
        channel << record;
        written += record.size();
    }
    return folder;
}

void BM_MapOfA100MbChannelFile(benchmark::State& state) {
    const fs::path folder = LargeChannelFolder(100'000'000);
    const std::string out = (folder / "map.png").string();
    std::vector<std::string> words = {CORVEX_CLI, "--data", folder.string(), "map", "--out", out};
    corvex::bench::TimeWholeRuns(state, std::move(words), "corvex-cli map", false);
    fs::remove_all(folder);
}
BENCHMARK(BM_MapOfA100MbChannelFile)->UseManualTime()->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);

}  // namespace
