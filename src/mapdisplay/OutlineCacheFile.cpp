#include "mapdisplay/OutlineCacheFile.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>
#include <vector>

#include "computations/GreatCircle.h"
#include "datafiles/FileLookup.h"
#include "datafiles/UserFolder.h"
#include "datafiles/WholeFile.h"

namespace corvex {

namespace {

namespace fs = std::filesystem;

// The file: the magic text, the layout's version, a number that reads
// differently in another byte order, the stamp's length and bytes, the
// point count, then the latitudes, the longitudes, the sines and cosines
// of the latitudes (the costly part of a course end: the rest is a division
// of the point's own numbers) and the unit vectors, as this program holds
// them in memory, and a checksum of everything before it.
constexpr char kMagic[16] = {'c', 'o', 'r', 'v', 'e', 'x', ' ', 'o', 'u', 't', 'l', 'i', 'n', 'e', 's', '\n'};
constexpr std::uint32_t kByteOrder = 0x01020304;
// A stamp is a path and a few numbers; anything longer is damage.
constexpr std::uint64_t kLongestStamp = 1 << 16;

constexpr size_t kBytesPerPoint = 2 * sizeof(float) + 2 * sizeof(double) + 3 * sizeof(float);

template <typename T>
void Append(std::string& bytes, const T& value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename T>
void AppendAll(std::string& bytes, const std::vector<T>& values) {
    bytes.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
}

// Takes values off the front of the bytes; false once they run out.
class Taker {
public:
    explicit Taker(std::string_view bytes) : bytes_(bytes) {}
    template <typename T>
    bool Take(T& value) {
        return TakeBytes(&value, sizeof value);
    }
    template <typename T>
    bool TakeAll(std::vector<T>& values, size_t count) {
        if (count > bytes_.size() / sizeof(T)) return false;
        values.resize(count);
        return TakeBytes(values.data(), count * sizeof(T));
    }
    bool TakeText(std::string_view& text, size_t length) {
        if (length > bytes_.size()) return false;
        text = bytes_.substr(0, length);
        bytes_.remove_prefix(length);
        return true;
    }
    size_t Left() const { return bytes_.size(); }

private:
    bool TakeBytes(void* to, size_t count) {
        if (count > bytes_.size()) return false;
        std::memcpy(to, bytes_.data(), count);
        bytes_.remove_prefix(count);
        return true;
    }
    std::string_view bytes_;
};

}  // namespace

std::string OutlineCacheBytes(const std::string& stamp, const OutlinePoints& points, const OutlinePointTerms& terms) {
    const size_t count = points.items.size();
    std::vector<float> lats(count), lons(count);
    std::vector<double> sinCos(2 * count);
    for (size_t i = 0; i < count; ++i) {
        lats[i] = points.items[i].Lat;
        lons[i] = points.items[i].Lon;
        sinCos[2 * i] = terms.ends[i].SinLat;
        sinCos[2 * i + 1] = terms.ends[i].CosLat;
    }
    std::string bytes;
    bytes.reserve(sizeof kMagic + 32 + stamp.size() + count * kBytesPerPoint);
    bytes.append(kMagic, sizeof kMagic);
    Append(bytes, kOutlineCacheVersion);
    Append(bytes, kByteOrder);
    Append(bytes, static_cast<std::uint64_t>(stamp.size()));
    bytes += stamp;
    Append(bytes, static_cast<std::uint64_t>(count));
    AppendAll(bytes, lats);
    AppendAll(bytes, lons);
    AppendAll(bytes, sinCos);
    AppendAll(bytes, terms.unit);
    Append(bytes, WholeFileChecksum(bytes));
    return bytes;
}

std::optional<CachedOutline> ReadOutlineCacheBytes(std::string_view bytes, const std::string& stamp,
                                                   const std::string& path) {
    std::uint64_t sum = 0;
    if (bytes.size() < sizeof sum) return std::nullopt;
    std::memcpy(&sum, bytes.data() + bytes.size() - sizeof sum, sizeof sum);
    const std::string_view summed = bytes.substr(0, bytes.size() - sizeof sum);
    if (WholeFileChecksum(summed) != sum) return std::nullopt;

    Taker taker(summed);
    std::string_view magic, keptStamp;
    std::uint32_t version = 0, byteOrder = 0;
    std::uint64_t stampLength = 0, count = 0;
    if (!taker.TakeText(magic, sizeof kMagic) || magic != std::string_view(kMagic, sizeof kMagic)) return std::nullopt;
    if (!taker.Take(version) || version != kOutlineCacheVersion) return std::nullopt;
    if (!taker.Take(byteOrder) || byteOrder != kByteOrder) return std::nullopt;
    if (!taker.Take(stampLength) || stampLength > kLongestStamp) return std::nullopt;
    if (!taker.TakeText(keptStamp, stampLength) || keptStamp != stamp) return std::nullopt;
    if (!taker.Take(count) || count > taker.Left() / kBytesPerPoint || taker.Left() != count * kBytesPerPoint) {
        return std::nullopt;
    }
    CachedOutline cached{std::make_shared<OutlinePoints>(), std::make_shared<OutlinePointTerms>()};
    // The columns are read where they lie in the file's bytes, not copied
    // into vectors of their own first.
    std::string_view lats, lons, sinCos;
    taker.TakeText(lats, count * sizeof(float));
    taker.TakeText(lons, count * sizeof(float));
    taker.TakeText(sinCos, count * 2 * sizeof(double));
    taker.TakeAll(cached.terms->unit, 3 * count);
    cached.points->path = path;
    cached.points->items.resize(count);
    cached.terms->ends.resize(count);
    for (size_t i = 0; i < count; ++i) {
        OutlineItem& item = cached.points->items[i];
        std::memcpy(&item.Lat, lats.data() + i * sizeof(float), sizeof(float));
        std::memcpy(&item.Lon, lons.data() + i * sizeof(float), sizeof(float));
        // As the parse marks them, and a separator's end as the terms leave it.
        item.Separator = item.Lat == -100 && item.Lon == -100;
        if (!item.Separator) {
            double sinCosLat[2];
            std::memcpy(sinCosLat, sinCos.data() + i * sizeof sinCosLat, sizeof sinCosLat);
            cached.terms->ends[i] = CourseEndB(item.Lat, NormaliseLongitude(item.Lon), sinCosLat[0], sinCosLat[1]);
        }
    }
    return cached;
}

std::string OutlineCachePath(const std::string& cacheFolder, const std::string& path) {
    return (fs::path(cacheFolder) / (fs::path(path).filename().string() + ".points")).string();
}

std::shared_ptr<const OutlinePoints> LoadOutlineThroughCache(const std::string& fileName,
                                                             const std::string& cacheFolder) {
    const auto path = FindFileIgnoringCase(fileName);
    if (!path || IsLargeOutlineFile(fileName)) return nullptr;
    const std::string stamp = FileStamp(*path);
    if (auto kept = KeptOutlinePoints(stamp)) return kept;
    const std::string cachePath = cacheFolder.empty() ? std::string() : OutlineCachePath(cacheFolder, *path);
    if (!cachePath.empty() && !stamp.empty()) {
        try {
            if (const auto bytes = ReadWholeFile(cachePath)) {
                if (auto cached = ReadOutlineCacheBytes(bytes->View(), stamp, *path)) {
                    std::shared_ptr<const OutlinePoints> points = std::move(cached->points);
                    KeepOutlinePoints(stamp, points);
                    KeepPointTerms(points, std::move(cached->terms));
                    return points;
                }
            }
        } catch (const std::bad_alloc&) {
            // Too large to hold in memory now: parsed as if there were no cache.
        }
    }
    auto points = LoadOutlineFile(fileName);
    // Only a complete parse of the file as it still is (the one kept in
    // memory) is written.
    if (!points || cachePath.empty() || KeptOutlinePoints(stamp) != points) return points;
    const auto terms = PointTermsOf(points);
    std::error_code error;
    fs::create_directories(cacheFolder, error);
    // A cache that cannot be written costs the next start a parse, nothing more.
    if (!error) (void)WriteCacheFile(cachePath, OutlineCacheBytes(stamp, *points, *terms));
    return points;
}

std::string OutlineCacheFolder() { return UserCacheFolder(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME")); }

}  // namespace corvex
