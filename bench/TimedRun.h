#pragma once
// A whole program run as a benchmark's iterations: each one starts the
// program with `words`, times it, and reports its peak memory as peak_MB.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

extern char** environ;  // the program inherits this process's environment

namespace corvex::bench {

// How the runs are started beyond their words: `environment` (NAME=VALUE
// entries) replaces this process's when not empty, and `beforeEach` runs
// before each run, outside its time.
struct RunSetting {
    std::vector<std::string> environment;
    std::function<void()> beforeEach;
};

// `what` names the run in the error that ends the benchmark when it fails;
// its standard output goes to /dev/null when `quiet`.
inline void TimeWholeRuns(benchmark::State& state, std::vector<std::string> words, const char* what, bool quiet,
                          RunSetting setting = {}) {
    std::vector<char*> envp;
    for (std::string& entry : setting.environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    char** const childEnvironment = setting.environment.empty() ? environ : envp.data();
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's loop variable
        if (setting.beforeEach) setting.beforeEach();
        const auto start = std::chrono::steady_clock::now();
        pid_t child = 0;
        if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), childEnvironment) != 0) {
            state.SkipWithError((std::string(what) + ": the program could not be started").c_str());
            break;
        }
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError((std::string(what) + " failed").c_str());
            break;
        }
        state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
    posix_spawn_file_actions_destroy(&actions);
}

}  // namespace corvex::bench
