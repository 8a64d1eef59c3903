/*
 * Keeps one temporary working folder for the process and writes inputs into it by relative name.
 * The folder's path sits in a function-local static, which EnterPrivateDirectory fills and the
 * exit handler reads. A broken property aborts, which skips that handler, so the folder then stays
 * on disk.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace corvex::fuzz {

namespace {

std::filesystem::path& PrivateDirectory() {
    static std::filesystem::path directory;
    return directory;
}

void RemovePrivateDirectory() {
    std::error_code error;
    std::filesystem::current_path(std::filesystem::temp_directory_path(error), error);
    std::filesystem::remove_all(PrivateDirectory(), error);
}

}  // namespace

void EnterPrivateDirectory() {
    if (!PrivateDirectory().empty()) return;
    std::string pattern = (std::filesystem::temp_directory_path() / "corvex-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) Fail("cannot make a temporary folder");
    PrivateDirectory() = pattern;
    std::filesystem::current_path(PrivateDirectory());
    // Registered after the path's static was first used, so the handler runs before that static is
    // destroyed.
    std::atexit(RemovePrivateDirectory);
}

void WriteWorkFile(const std::string& name, const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (!file) Fail("cannot write " + name);
    if (size > 0 && std::fwrite(data, 1, size, file) != size) Fail("cannot write " + name);
    // Buffered bytes may be written out only here, so a full disk can first show in this result.
    if (std::fclose(file) != 0) Fail("cannot write " + name);
}

void WriteWorkFile(const std::string& name, const std::string& bytes) {
    WriteWorkFile(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz property failed: %s\n", what.c_str());
    std::abort();
}

}  // namespace corvex::fuzz
