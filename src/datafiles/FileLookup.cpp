/*
 * Finds a data file whatever the letter case of its name, and condenses a file's status into a
 * text by which a change can be noticed.
 */
#include "datafiles/FileLookup.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace corvex {

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        // Only A to Z change: 'D' (68) becomes 68 - 65 + 97 = 100, 'd'. Bytes above 127, as in
        // UTF-8 names, pass through unchanged.
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
    });
    return text;
}

}  // namespace

std::optional<std::string> FindFileIgnoringCase(const std::string& name, const std::string& directory) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path exact = fs::path(directory) / name;
    if (fs::is_regular_file(exact, error)) return exact.string();

    const std::string wanted = Lower(name);
    // With several matches the first in directory order, which is unspecified, wins. A directory
    // that cannot be opened sets `error`, so the loop ends before its first turn.
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        if (Lower(it->path().filename().string()) == wanted && it->is_regular_file(error)) {
            return it->path().string();
        }
    }
    return std::nullopt;
}

std::string FileStamp(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return {};
    std::error_code error;
    const std::string absolute = std::filesystem::absolute(path, error).string();
    return absolute + "|" + std::to_string(status.st_dev) + "|" + std::to_string(status.st_ino) + "|" +
           std::to_string(status.st_size) + "|" + std::to_string(status.st_mtim.tv_sec) + "." +
           std::to_string(status.st_mtim.tv_nsec);
}

}  // namespace corvex
