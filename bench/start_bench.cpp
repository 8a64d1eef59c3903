// What a user waits for from launch: the program started in a fresh process
// until its first map is drawn, with the outline cache already written
// (BM_ColdStart, goal 120 ms) and without one (BM_FirstStart, 250 ms);
// corvex-cli drawing a map into a PNG (BM_MapToPng, 100 ms) beside the
// cheapest process there is (BM_ProcessFloor, `true`); and the program's
// resident memory, idle after its first map at 1920 x 1080 (BM_IdleResident,
// 100 MB).

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "TimedRun.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own holding a copy of the bundled data, with the cache
// folder the runs are given beside it.
class StartFolder {
public:
    StartFolder() {
        std::string pattern = (fs::temp_directory_path() / "corvex-start-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        root_ = pattern;
        fs::create_directories(Data());
        const fs::path bundled = CORVEX_DATA;
        for (const char* name : {"REGION2.dat", "STATES.dat", "Corvo.lst", "StationsCall.DAT"}) {
            fs::copy_file(bundled / name, Data() / name);
        }
        for (const auto& entry : fs::directory_iterator(bundled / "stations")) {
            fs::copy_file(entry.path(), Data() / entry.path().filename());
        }
    }
    ~StartFolder() {
        std::error_code ignored;
        if (!root_.empty()) fs::remove_all(root_, ignored);
    }
    StartFolder(const StartFolder&) = delete;
    StartFolder& operator=(const StartFolder&) = delete;

    bool Made() const { return !root_.empty(); }
    fs::path Data() const { return root_ / "data"; }
    fs::path Cache() const { return root_ / "cache"; }
    void RemoveCache() const {
        std::error_code ignored;
        fs::remove_all(Cache(), ignored);
    }
    // This process's environment with the runs' cache folder in place of the user's.
    std::vector<std::string> Environment() const {
        std::vector<std::string> entries;
        for (char** entry = environ; *entry; ++entry) {
            if (std::strncmp(*entry, "XDG_CACHE_HOME=", 15) != 0) entries.emplace_back(*entry);
        }
        entries.push_back("XDG_CACHE_HOME=" + Cache().string());
        return entries;
    }

private:
    fs::path root_;
};

// Runs `words` once and gives what it wrote on its standard output; empty
// when it could not be started or failed.
std::string OutputOf(std::vector<std::string> words, std::vector<std::string> environment) {
    std::vector<char*> argv, envp;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    pid_t child = 0;
    const bool started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string output;
    char buffer[256];
    for (ssize_t got = 0; started && (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        output.append(buffer, static_cast<size_t>(got));
    }
    close(pipeEnds[0]);
    if (!started) return {};
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? output : std::string();
}

// The program's start, timed from launch to the first map; `keepCache`
// leaves the cache an earlier run wrote, otherwise each run starts without.
void TimeStarts(benchmark::State& state, bool keepCache) {
    const StartFolder folder;
    if (!folder.Made()) {
        state.SkipWithError("no folder for the data");
        return;
    }
    std::vector<std::string> words = {CORVEX_START_PROBE, folder.Data().string()};
    corvex::bench::RunSetting setting{.environment = folder.Environment(), .beforeEach = {}};
    if (keepCache) {
        // The first start writes the cache the timed ones read.
        if (OutputOf(words, setting.environment).empty() && !fs::exists(folder.Cache())) {
            state.SkipWithError("the first start wrote no cache");
            return;
        }
    } else {
        setting.beforeEach = [&folder] { folder.RemoveCache(); };
    }
    corvex::bench::TimeWholeRuns(state, std::move(words), "the program's start", true, std::move(setting));
}

void BM_ColdStart(benchmark::State& state) { TimeStarts(state, true); }
BENCHMARK(BM_ColdStart)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FirstStart(benchmark::State& state) { TimeStarts(state, false); }
BENCHMARK(BM_FirstStart)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_IdleResident(benchmark::State& state) {
    const StartFolder folder;
    if (!folder.Made()) {
        state.SkipWithError("no folder for the data");
        return;
    }
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's loop variable
        const std::string kilobytes =
            OutputOf({CORVEX_START_PROBE, folder.Data().string(), "--resident"}, folder.Environment());
        if (kilobytes.empty()) {
            state.SkipWithError("the program's start failed");
            break;
        }
        state.counters["resident_MB"] = std::strtod(kilobytes.c_str(), nullptr) / 1024.0;
    }
}
BENCHMARK(BM_IdleResident)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_MapToPng(benchmark::State& state) {
    const StartFolder folder;
    if (!folder.Made()) {
        state.SkipWithError("no folder for the data");
        return;
    }
    const std::string out = (folder.Data() / "map.png").string();
    std::vector<std::string> words = {CORVEX_CLI, "--data", folder.Data().string(), "map", "--out", out};
    corvex::bench::RunSetting setting{.environment = folder.Environment(), .beforeEach = {}};
    // The first map writes the outline cache, as any run after the first finds it.
    if (OutputOf(words, setting.environment).empty() && !fs::exists(out)) {
        state.SkipWithError("corvex-cli map failed");
        return;
    }
    corvex::bench::TimeWholeRuns(state, std::move(words), "corvex-cli map", true, std::move(setting));
}
BENCHMARK(BM_MapToPng)->UseManualTime()->Unit(benchmark::kMillisecond);

// The least a process costs from launch to its end, for BM_MapToPng's measure.
void BM_ProcessFloor(benchmark::State& state) { corvex::bench::TimeWholeRuns(state, {"/bin/true"}, "true", true); }
BENCHMARK(BM_ProcessFloor)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
