#pragma once
// Runs a test inside a folder: the program opens its data files by bare name
// in the working directory.

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace corvex::testing {

class InDirectory {
public:
    explicit InDirectory(const std::filesystem::path& directory) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(directory);
    }
    ~InDirectory() { std::filesystem::current_path(previous_); }
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;

private:
    std::filesystem::path previous_;
};

// A fresh empty folder below the system's temporary folder.
inline std::filesystem::path MakeTemporaryDirectory(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    char* made = mkdtemp(pattern.data());
    return made ? std::filesystem::path(made) : std::filesystem::path();
}

// The names in a folder, sorted: a file left beside another shows here.
inline std::vector<std::string> FolderListing(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs a test inside a fresh temporary folder, removed afterwards.
class InTemporaryDirectory {
public:
    explicit InTemporaryDirectory(const std::string& prefix)
        : path_(MakeTemporaryDirectory(prefix)), here_(std::make_unique<InDirectory>(path_)) {}
    ~InTemporaryDirectory() {
        here_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    InTemporaryDirectory(const InTemporaryDirectory&) = delete;
    InTemporaryDirectory& operator=(const InTemporaryDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    std::unique_ptr<InDirectory> here_;
};

}  // namespace corvex::testing
