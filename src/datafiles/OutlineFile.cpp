#include "datafiles/OutlineFile.h"

#include <deque>
#include <mutex>
#include <optional>

#include "datafiles/FileLookup.h"
#include "datafiles/LineReader.h"
#include "foundation/Text.h"

namespace corvex {

namespace {

// Parses the open file; false when reading failed on the way.
bool ParseOutlineFile(LineReader& reader, bool skipUnnumbered, std::vector<OutlineItem>& items) {
    // Views of the line read: a file holds hundreds of thousands of lines.
    std::string read;
    std::string_view token;
    while (reader.Next(read)) {
        std::string_view line = TrimBlanks(std::string_view(read));
        if (line.empty()) continue;
        // Only a line with a minus sign can read as -2000; most lines have none.
        if (line.find('-') != std::string_view::npos && LeadingNumber(line) == -2000) break;
        if (skipUnnumbered && LeadingNumber(line) == 0) continue;
        // A line with one token leaves it in place for the second value.
        NextSpaceField(line, token);
        OutlineItem item;
        item.Lat = LeadingFloat(token);
        NextSpaceField(line, token);
        item.Lon = LeadingFloat(token);
        item.Separator = item.Lat == -100 && item.Lon == -100;
        items.push_back(item);
    }
    return !reader.Failed();
}

struct CachedOutline {
    std::string stamp;
    bool skipUnnumbered;
    std::shared_ptr<const OutlinePoints> points;
};

// The two outline files in both readings fit; the oldest entry goes first.
constexpr size_t kCachedOutlines = 4;

}  // namespace

std::shared_ptr<const OutlinePoints> LoadOutlineFile(const std::string& fileName, bool skipUnnumbered) {
    static std::mutex mutex;
    static std::deque<CachedOutline> cache;

    auto path = FindFileIgnoringCase(fileName);
    if (!path) return nullptr;
    const std::string stamp = FileStamp(*path);
    if (!stamp.empty()) {
        std::lock_guard<std::mutex> lock(mutex);
        for (const CachedOutline& entry : cache) {
            if (entry.stamp == stamp && entry.skipUnnumbered == skipUnnumbered) return entry.points;
        }
    }
    LineReader reader(*path);
    if (!reader.IsOpen()) return nullptr;
    auto points = std::make_shared<OutlinePoints>();
    points->path = *path;
    points->complete = ParseOutlineFile(reader, skipUnnumbered, points->items);
    // A file changed while it was read is not kept: its stamp may not
    // describe what was read.
    if (points->complete && !stamp.empty() && FileStamp(*path) == stamp) {
        std::lock_guard<std::mutex> lock(mutex);
        if (cache.size() >= kCachedOutlines) cache.pop_front();
        cache.push_back({stamp, skipUnnumbered, points});
    }
    return points;
}

std::string OutlineFileStamp(const std::string& fileName) {
    auto path = FindFileIgnoringCase(fileName);
    return path ? FileStamp(*path) : std::string();
}

bool ReadOutlineFile(const std::string& fileName, const std::function<void(const OutlineItem&)>& use,
                     bool skipUnnumbered) {
    const auto points = LoadOutlineFile(fileName, skipUnnumbered);
    if (!points) return false;
    for (const OutlineItem& item : points->items) use(item);
    return points->complete;
}

float NormaliseLongitude(float lon) {
    if (lon > 180) {
        lon -= 360;
        if (lon > 180) lon -= 360;
    }
    if (lon < -180) lon += 360;
    return lon;
}

}  // namespace corvex
