#pragma once
// Zip archives written for a test by python's zipfile, as the FCC's
// downloads are: deflated entries with their files' times of change.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace corvex::testing {

// Writes the zip `zip`, deflated: each entry `name` holds the file at
// `from`, with its time of change. `zip64` writes every entry in zip64 form,
// as archives over 4 GB have them.
inline void MakeZip(const std::filesystem::path& zip,
                    const std::vector<std::pair<std::string, std::filesystem::path>>& entries, bool zip64 = false) {
    const char* script =
        "import sys, zipfile\n"
        "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
        "    for i in range(3, len(sys.argv), 2):\n"
        "        info = zipfile.ZipInfo.from_file(sys.argv[i + 1], sys.argv[i])\n"
        "        info.compress_type = zipfile.ZIP_DEFLATED\n"
        "        with open(sys.argv[i + 1], 'rb') as f, z.open(info, 'w', force_zip64=sys.argv[2] == '1') as e:\n"
        "            e.write(f.read())\n";
    std::vector<std::string> words = {"python3", "-c", script, zip.string(), zip64 ? "1" : "0"};
    for (const auto& [name, from] : entries) {
        words.push_back(name);
        words.push_back(from.string());
    }
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawnp(&pid, "python3", nullptr, nullptr, argv.data(), environ), 0);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "python3 could not write " << zip;
}

// The files of the folder `set` (the four tables of a fixture set), as
// entries named `prefix` + their file names.
inline std::vector<std::pair<std::string, std::filesystem::path>> TableEntries(const std::filesystem::path& set,
                                                                               const std::string& prefix = "") {
    std::vector<std::pair<std::string, std::filesystem::path>> entries;
    for (const auto& entry : std::filesystem::directory_iterator(set)) {
        entries.emplace_back(prefix + entry.path().filename().string(), entry.path());
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

}  // namespace corvex::testing
