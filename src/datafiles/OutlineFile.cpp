#include "datafiles/OutlineFile.h"

#include <cstdint>
#include <filesystem>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>

#include "datafiles/FileLookup.h"
#include "datafiles/LineReader.h"
#include "foundation/NewestCache.h"
#include "foundation/Text.h"

namespace corvex {

namespace {

// The usual line, "lat lon" as two plain decimals with one blank between,
// read in one pass each: the very values the general reading below gives
// them (PlainDecimal; no plain decimal is beyond a float's range). False for
// any other line.
bool ReadPlainPoint(std::string_view line, OutlineItem& item) {
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos) return false;
    const std::optional<double> lat = PlainDecimal(line.substr(0, blank));
    const std::optional<double> lon = PlainDecimal(line.substr(blank + 1));
    if (!lat || !lon) return false;
    item.Lat = static_cast<float>(*lat);
    item.Lon = static_cast<float>(*lon);
    return true;
}

// Parses the open file, handing each item to `use`; false when reading
// failed on the way. A template rather than a std::function: the call for
// each of a file's hundreds of thousands of items is inlined.
template <typename Use>
bool ParseOutlineFile(LineReader& reader, bool skipUnnumbered, const Use& use) {
    // Views of the line read: a file holds hundreds of thousands of lines.
    std::string_view read;
    std::string_view token;
    while (reader.NextView(read)) {
        std::string_view line = TrimBlanks(read);
        if (line.empty()) continue;
        // Only a line with a minus sign can read as -2000; most lines have none.
        if (line.find('-') != std::string_view::npos && LeadingNumber(line) == -2000) break;
        if (skipUnnumbered && LeadingNumber(line) == 0) continue;
        OutlineItem item;
        if (!ReadPlainPoint(line, item)) {
            // A line with one token leaves it in place for the second value.
            NextSpaceField(line, token);
            item.Lat = LeadingFloat(token);
            NextSpaceField(line, token);
            item.Lon = LeadingFloat(token);
        }
        item.Separator = item.Lat == -100 && item.Lon == -100;
        use(item);
    }
    return !reader.Failed();
}

std::optional<std::uintmax_t> FileSize(const std::string& fileName) {
    auto path = FindFileIgnoringCase(fileName);
    if (!path) return std::nullopt;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(*path, error);
    if (error) return std::nullopt;
    return size;
}

struct OutlineKey {
    std::string stamp;
    bool skipUnnumbered;
    bool operator==(const OutlineKey&) const = default;
};

// The bytes of a point's line in the bundled files and those like them
// ("12.3456 123.4567" and its line end), about the least a line with a
// point's four decimals takes.
constexpr std::uintmax_t kShortestPointLine = 16;

// The two outline files in both readings fit; the oldest entry goes first.
constexpr size_t kCachedOutlines = 4;

NewestCache<OutlineKey, std::shared_ptr<const OutlinePoints>>& KeptOutlines() {
    static NewestCache<OutlineKey, std::shared_ptr<const OutlinePoints>> cache(kCachedOutlines);
    return cache;
}

}  // namespace

std::shared_ptr<const OutlinePoints> KeptOutlinePoints(const std::string& stamp) {
    if (stamp.empty()) return nullptr;
    auto points = KeptOutlines().Find({stamp, false});
    return points ? *points : nullptr;
}

void KeepOutlinePoints(const std::string& stamp, std::shared_ptr<const OutlinePoints> points) {
    if (!stamp.empty() && points && points->complete) KeptOutlines().Put({stamp, false}, std::move(points));
}

bool IsLargeOutlineFile(const std::string& fileName) {
    const auto size = FileSize(fileName);
    return size && *size > kLargestKeptOutlineBytes;
}

namespace {

// The file at `path` parsed; null when it cannot be opened.
std::shared_ptr<const OutlinePoints> ParseOutlinePath(const std::string& path, bool skipUnnumbered) {
    LineReader reader(path);
    if (!reader.IsOpen()) return nullptr;
    auto points = std::make_shared<OutlinePoints>();
    points->path = path;
    try {
        // Room for every point at once: growing the list copies it again
        // and again.
        if (const auto size = FileSize(path)) points->items.reserve(*size / kShortestPointLine);
        points->complete =
            ParseOutlineFile(reader, skipUnnumbered, [&](const OutlineItem& item) { points->items.push_back(item); });
    } catch (const std::bad_alloc&) {
        // Reported as the file's failure, with nothing of it to draw.
        points->items = {};
        points->complete = false;
    }
    return points;
}

}  // namespace

std::shared_ptr<const OutlinePoints> LoadOutlineFile(const std::string& fileName, bool skipUnnumbered) {
    auto path = FindFileIgnoringCase(fileName);
    if (!path || IsLargeOutlineFile(fileName)) return nullptr;
    const std::string stamp = FileStamp(*path);
    if (stamp.empty()) return ParseOutlinePath(*path, skipUnnumbered);
    // A file another thread is parsing (the start-up window's reading
    // ahead) is waited for rather than parsed a second time.
    return KeptOutlines().FindOrMake(
        {stamp, skipUnnumbered}, [&] { return ParseOutlinePath(*path, skipUnnumbered); },
        [&](const std::shared_ptr<const OutlinePoints>& points) {
            // A file changed while it was read is not kept: its stamp may
            // not describe what was read.
            return points && points->complete && FileStamp(*path) == stamp;
        });
}

std::string OutlineFileStamp(const std::string& fileName) {
    auto path = FindFileIgnoringCase(fileName);
    return path ? FileStamp(*path) : std::string();
}

bool ReadOutlineFile(const std::string& fileName, const std::function<void(const OutlineItem&)>& use,
                     bool skipUnnumbered) {
    if (IsLargeOutlineFile(fileName)) {
        const auto path = FindFileIgnoringCase(fileName);
        if (!path) return false;
        LineReader reader(*path);
        return reader.IsOpen() && ParseOutlineFile(reader, skipUnnumbered, use);
    }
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
