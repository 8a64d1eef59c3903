#pragma once
// Writing a whole file so that nothing else is touched and nothing half
// written is left: the bytes go to a new file of their own beside the
// target, reach the disk, and only then take the target's place.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvex {

// Writes `bytes` as the whole of the file `path`. Afterwards the file is
// either exactly as it was or exactly `bytes`, also after a crash or on a
// full disk.
//
// - The new contents are written to a fresh file created in the target's
//   folder (created exclusively, so a file or link planted there is never
//   opened), flushed to the disk, then renamed over the target.
// - When `path` is a symbolic link, the file it points to is written, in
//   that file's own folder, and the link stays a link.
// - A file that exists keeps its permissions; a new one gets the usual
//   read-write permissions less the process's umask.
//
// Returns an empty text when written; otherwise the system's reason
// ("No space left on device"), and the target is as it was.
std::string WriteWholeFile(const std::string& path, std::string_view bytes);

// As WriteWholeFile, for a file the program checks whole when it reads it
// back and makes anew when it is not (its caches), without waiting for the
// disk: waiting was most of a first start. After a crash the file may be
// the old one, the new one or one cut short, which its reader refuses.
std::string WriteCacheFile(const std::string& path, std::string_view bytes);

// The whole of a file the program keeps for itself (they are megabytes),
// mapped read-only into memory instead of copied: its pages are the
// system's cache of the file, neither filled nor copied first. The program
// replaces such files by renaming a new one over them, which leaves a
// mapped one whole.
class WholeFileBytes {
public:
    WholeFileBytes(WholeFileBytes&& other) noexcept;
    WholeFileBytes& operator=(WholeFileBytes&& other) noexcept;
    WholeFileBytes(const WholeFileBytes&) = delete;
    WholeFileBytes& operator=(const WholeFileBytes&) = delete;
    ~WholeFileBytes();

    std::string_view View() const { return {data_, size_}; }

private:
    friend std::optional<WholeFileBytes> ReadWholeFile(const std::string& path);
    WholeFileBytes(const char* data, size_t size) : data_(data), size_(size) {}
    const char* data_ = nullptr;  // null for an empty file, which maps nothing
    size_t size_ = 0;
};
// Nothing when the file cannot be opened, is no plain file or cannot be
// mapped whole.
std::optional<WholeFileBytes> ReadWholeFile(const std::string& path);

// A sum of `bytes` for the files the program writes to read back later:
// eight bytes at a time into four interleaved sums folded at the end, each
// step depending on all before it, so that any changed, moved or missing
// byte changes it. A file summed by another form of it is refused as
// damaged, so its readers' layout versions change with it.
std::uint64_t WholeFileChecksum(std::string_view bytes);
// Ends `bytes` with their sum, as every file the program reads back ends.
void AppendWholeFileChecksum(std::string& bytes);
// The bytes before the sum that `bytes` end in; nothing when they are too
// short to end in one or do not end in their own.
std::optional<std::string_view> BytesBeforeChecksum(std::string_view bytes);

}  // namespace corvex
