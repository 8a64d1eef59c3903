#pragma once
// Runs a command line and collects its standard output, standard error and
// exit code.

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "support/InDirectory.h"

namespace corvex::testing {

struct CommandResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// `command` is run by the shell; tests pass only fixed words and paths of
// their own.
inline CommandResult RunCommand(const std::string& command) {
    auto directory = MakeTemporaryDirectory("corvex-run");
    auto errPath = directory / "stderr";
    CommandResult result;
    std::string full = command + " 2>'" + errPath.string() + "'";
    if (std::FILE* pipe = popen(full.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
        int status = pclose(pipe);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    result.err = ReadWholeFile(errPath);
    std::filesystem::remove_all(directory);
    return result;
}

}  // namespace corvex::testing
