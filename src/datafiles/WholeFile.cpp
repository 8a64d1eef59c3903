#include "datafiles/WholeFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace corvex {

namespace fs = std::filesystem;

namespace {

// Links are followed this many times at most, as the system does.
constexpr int kMostLinks = 40;

std::string Reason(int error) { return std::strerror(error); }

// The file a chain of symbolic links ends at (which need not exist yet);
// `path` itself when it is no link.
bool FinalTarget(fs::path path, fs::path& target, std::string& reason) {
    for (int i = 0; i < kMostLinks; ++i) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error))) {
            target = path;
            return true;
        }
        const fs::path next = fs::read_symlink(path, error);
        if (error) {
            reason = error.message();
            return false;
        }
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    reason = Reason(ELOOP);
    return false;
}

mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool WriteAll(int fd, std::string_view bytes, std::string& reason) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            reason = Reason(errno);
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// The folder's own entry reaches the disk, so that the rename survives a
// crash; a file system that cannot do this is no reason to fail.
void SyncFolder(const fs::path& folder) {
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// The write of WriteWholeFile; `untilOnDisk` waits for the bytes and the
// rename to reach the disk.
std::string WriteInPlace(const std::string& path, std::string_view bytes, bool untilOnDisk) {
    std::string reason;
    fs::path target;
    if (!FinalTarget(path, target, reason)) return reason;
    const fs::path folder = target.parent_path();

    struct stat existing {};
    const bool exists = stat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) return Reason(S_ISDIR(existing.st_mode) ? EISDIR : EINVAL);

    // mkstemp creates the file exclusively: a name that exists, a link
    // included, is never opened but passed over for another.
    std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return Reason(errno);

    // mkstemp's owner-only permissions would not be what the user had; a
    // file system without permissions refuses this, which does no harm.
    fchmod(fd, exists ? (existing.st_mode & 07777) : NewFileMode());
    bool ok = WriteAll(fd, bytes, reason);
    if (ok && untilOnDisk && fsync(fd) != 0) {
        reason = Reason(errno);
        ok = false;
    }
    if (close(fd) != 0 && ok) {
        reason = Reason(errno);
        ok = false;
    }
    if (ok && rename(temporary.c_str(), target.c_str()) != 0) {
        reason = Reason(errno);
        ok = false;
    }
    if (!ok) {
        unlink(temporary.c_str());
        return reason;
    }
    if (untilOnDisk) SyncFolder(folder);
    return {};
}

}  // namespace

std::string WriteWholeFile(const std::string& path, std::string_view bytes) { return WriteInPlace(path, bytes, true); }

std::string WriteCacheFile(const std::string& path, std::string_view bytes) { return WriteInPlace(path, bytes, false); }

WholeFileBytes::WholeFileBytes(WholeFileBytes&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

WholeFileBytes& WholeFileBytes::operator=(WholeFileBytes&& other) noexcept {
    if (this != &other) {
        WholeFileBytes old(std::move(*this));
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

WholeFileBytes::~WholeFileBytes() {
    // munmap takes the address mmap gave, which this class only reads through.
    if (data_) munmap(const_cast<char*>(data_), size_);
}

std::optional<WholeFileBytes> ReadWholeFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat status {};
    std::optional<WholeFileBytes> bytes;
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        const auto size = static_cast<size_t>(status.st_size);
        if (size == 0) {
            bytes = WholeFileBytes(nullptr, 0);
        } else {
            // Populated at once: the reader goes through every page anyway,
            // and one call beats a fault a page.
            void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
            if (mapped != MAP_FAILED) bytes = WholeFileBytes(static_cast<const char*>(mapped), size);
        }
    }
    close(fd);
    return bytes;
}

std::uint64_t WholeFileChecksum(std::string_view bytes) {
    // Each step is a bijection of the sum, so that a changed word always
    // changes the result; four sums over every fourth word keep four
    // multiplications going at once instead of each waiting for the last,
    // and are folded in order at the end.
    auto mix = [](std::uint64_t& sum, std::uint64_t word) {
        sum = (sum ^ word) * 0x100000001B3ULL;
        sum ^= sum >> 29;
    };
    std::uint64_t lanes[4] = {0x9E3779B97F4A7C15ULL ^ bytes.size(), 0xC2B2AE3D27D4EB4FULL, 0x165667B19E3779F9ULL,
                              0x27D4EB2F165667C5ULL};
    size_t i = 0;
    for (; i + sizeof lanes <= bytes.size(); i += sizeof lanes) {
        std::uint64_t words[4];
        std::memcpy(words, bytes.data() + i, sizeof words);
        for (int lane = 0; lane < 4; ++lane) mix(lanes[lane], words[lane]);
    }
    std::uint64_t sum = lanes[0];
    for (int lane = 1; lane < 4; ++lane) mix(sum, lanes[lane]);
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + i, 8);
        mix(sum, word);
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, bytes.data() + i, bytes.size() - i);
    mix(sum, tail);
    return sum;
}

void AppendWholeFileChecksum(std::string& bytes) {
    const std::uint64_t sum = WholeFileChecksum(bytes);
    bytes.append(reinterpret_cast<const char*>(&sum), sizeof sum);
}

std::optional<std::string_view> BytesBeforeChecksum(std::string_view bytes) {
    std::uint64_t sum = 0;
    if (bytes.size() < sizeof sum) return std::nullopt;
    std::memcpy(&sum, bytes.data() + bytes.size() - sizeof sum, sizeof sum);
    const std::string_view summed = bytes.substr(0, bytes.size() - sizeof sum);
    if (WholeFileChecksum(summed) != sum) return std::nullopt;
    return summed;
}

}  // namespace corvex
