#include "mapdisplay/OutlineCacheFile.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <new>
#include <set>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "computations/GreatCircle.h"
#include "datafiles/FileLookup.h"
#include "datafiles/OutlineFile.h"
#include "datafiles/UserFolder.h"
#include "datafiles/WholeFile.h"
#include "foundation/HugePages.h"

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
    AppendWholeFileChecksum(bytes);
    return bytes;
}

std::optional<CachedOutline> ReadOutlineCacheBytes(std::string_view bytes, const std::string& stamp,
                                                   const std::string& path) {
    const std::optional<std::string_view> summed = BytesBeforeChecksum(bytes);
    if (!summed) return std::nullopt;

    Taker taker(*summed);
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
    // Megabytes of fresh memory filled at once: on huge pages, a few
    // faults instead of thousands.
    ReserveOnHugePages(cached.terms->unit, 3 * count);
    ReserveOnHugePages(cached.points->items, count);
    ReserveOnHugePages(cached.terms->ends, count);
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

namespace {

// Writes the cache file `path` (WriteCacheFile), making its folder first.
void WriteCacheFileAndFolder(const std::string& path, std::string_view bytes) {
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    if (!error) (void)WriteCacheFile(path, bytes);
}

// The cache files being written, each on a thread of its own so that the
// map they were read or computed for is not kept waiting; waited for at the
// program's end (a static's destruction) so that none is cut off. A write
// cut off all the same leaves the file as it was (WriteCacheFile).
class CacheWrites {
public:
    ~CacheWrites() { Finish(); }
    void Start(std::function<void()> write) {
        const std::lock_guard lock(mutex_);
        StartLocked(std::move(write));
    }
    // The same for the points of the outline file at `path` of `stamp`,
    // once a run: a window that waited for another thread's parse of the
    // file reaches its writing too.
    void StartPoints(const std::string& path, const std::string& stamp, std::function<void()> write) {
        const std::lock_guard lock(mutex_);
        if (!pointsStarted_.insert(path + '\n' + stamp).second) return;
        StartLocked(std::move(write));
    }
    void Finish() {
        std::vector<std::thread> writes;
        {
            const std::lock_guard lock(mutex_);
            writes.swap(writes_);
        }
        for (std::thread& write : writes) write.join();
    }

private:
    void StartLocked(std::function<void()> write) {
        try {
            writes_.emplace_back(std::move(write));
        } catch (const std::system_error&) {
            // No thread to spare: the next start parses or computes again.
        }
    }

    std::mutex mutex_;
    std::vector<std::thread> writes_;
    std::set<std::string> pointsStarted_;
};

CacheWrites& Writes() {
    static CacheWrites writes;
    return writes;
}

}  // namespace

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
    std::shared_ptr<const OutlinePointTerms> terms = PointTermsOf(points);
    // Written on a thread of its own: the map that needed the parse does
    // not wait for the 10 MB the next start reads instead.
    Writes().StartPoints(cachePath, stamp, [points, terms = std::move(terms), stamp, cachePath] {
        try {
            // A cache that cannot be written costs the next start a parse,
            // nothing more.
            WriteCacheFileAndFolder(cachePath, OutlineCacheBytes(stamp, *points, *terms));
        } catch (const std::bad_alloc&) {
        }
    });
    return points;
}

std::string OutlineCacheFolder() { return UserCacheFolder(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME")); }

namespace {

// The course file: its magic text, the layout's version, the byte-order
// number, the stamp's length and bytes, what the view was made from (its
// centre first), the point count, a byte for each point telling whether its
// course follows, those courses in the order of the points, and a checksum
// of everything before it.
constexpr char kCourseMagic[16] = {'c', 'o', 'r', 'v', 'e', 'x', ' ', 'c', 'o', 'u', 'r', 's', 'e', 's', '\n', '\0'};

struct StoredView {
    float centreLat = 0, centreLonWest = 0, scaleFactor = 0, centreX = 0, centreY = 0;
    float jump = 0, clampLimit = 0;
    std::uint32_t hasShown = 0;
    double shown[4] = {};  // left, top, right, bottom
};

// The courses a table holds, as stored: their bytes alone.
struct StoredCourse {
    float bearing = 0, distance = 0;
    double sinBearing = 0, cosBearing = 0;
};

StoredView StoredViewOf(const FarPoints::Made& made) {
    StoredView stored;
    stored.centreLat = made.view.CentreLat;
    stored.centreLonWest = made.view.CentreLonWest;
    stored.scaleFactor = made.view.ScaleFactor;
    stored.centreX = made.view.CentreX;
    stored.centreY = made.view.CentreY;
    stored.jump = made.jump;
    stored.clampLimit = made.clampLimit;
    if (made.shown) {
        stored.hasShown = 1;
        stored.shown[0] = made.shown->Left;
        stored.shown[1] = made.shown->Top;
        stored.shown[2] = made.shown->Right;
        stored.shown[3] = made.shown->Bottom;
    }
    return stored;
}

FarPoints::Made MadeOf(const StoredView& stored) {
    FarPoints::Made made;
    made.view.CentreLat = stored.centreLat;
    made.view.CentreLonWest = stored.centreLonWest;
    made.view.ScaleFactor = stored.scaleFactor;
    made.view.Clamp = false;
    made.view.CentreX = stored.centreX;
    made.view.CentreY = stored.centreY;
    made.jump = stored.jump;
    made.clampLimit = stored.clampLimit;
    if (stored.hasShown) made.shown = UnitArea{stored.shown[0], stored.shown[1], stored.shown[2], stored.shown[3]};
    return made;
}

// Whether two floats are the same number bit for bit: the courses are of
// exactly this centre.
bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

}  // namespace

std::string CourseCacheBytes(const std::string& stamp, const FarPoints& computedFor,
                             const OutlineCourses::Table& table) {
    const size_t count = table.known.size();
    size_t known = 0;
    for (const std::uint8_t k : table.known) known += k != 0 ? 1 : 0;
    std::string bytes;
    bytes.reserve(sizeof kCourseMagic + 32 + stamp.size() + sizeof(StoredView) + count + known * sizeof(StoredCourse));
    bytes.append(kCourseMagic, sizeof kCourseMagic);
    Append(bytes, kCourseCacheVersion);
    Append(bytes, kByteOrder);
    Append(bytes, static_cast<std::uint64_t>(stamp.size()));
    bytes += stamp;
    Append(bytes, StoredViewOf(computedFor.MadeFrom()));
    Append(bytes, static_cast<std::uint64_t>(count));
    for (const std::uint8_t k : table.known) bytes.push_back(k != 0 ? '\1' : '\0');
    for (size_t i = 0; i < count; ++i) {
        if (!table.known[i]) continue;
        const CourseTerms& course = table.courses[i];
        Append(bytes, StoredCourse{course.Bearing, course.Distance, course.SinBearing, course.CosBearing});
    }
    AppendWholeFileChecksum(bytes);
    return bytes;
}

std::optional<CachedCourses> ReadCourseCacheBytes(std::string_view bytes, const std::string& stamp, const MapView& view,
                                                  size_t pointCount) {
    const std::optional<std::string_view> summed = BytesBeforeChecksum(bytes);
    if (!summed) return std::nullopt;

    Taker taker(*summed);
    std::string_view magic, keptStamp, known;
    std::uint32_t version = 0, byteOrder = 0;
    std::uint64_t stampLength = 0, count = 0;
    StoredView stored;
    if (!taker.TakeText(magic, sizeof kCourseMagic) || magic != std::string_view(kCourseMagic, sizeof kCourseMagic)) {
        return std::nullopt;
    }
    if (!taker.Take(version) || version != kCourseCacheVersion) return std::nullopt;
    if (!taker.Take(byteOrder) || byteOrder != kByteOrder) return std::nullopt;
    if (!taker.Take(stampLength) || stampLength > kLongestStamp) return std::nullopt;
    if (!taker.TakeText(keptStamp, stampLength) || keptStamp != stamp) return std::nullopt;
    if (!taker.Take(stored) || !SameBits(stored.centreLat, view.CentreLat) ||
        !SameBits(stored.centreLonWest, view.CentreLonWest)) {
        return std::nullopt;
    }
    if (!taker.Take(count) || count != pointCount || !taker.TakeText(known, count)) return std::nullopt;
    size_t knownCount = 0;
    for (const char k : known) {
        if (k != 0 && k != 1) return std::nullopt;
        knownCount += static_cast<size_t>(k);
    }
    if (taker.Left() != knownCount * sizeof(StoredCourse)) return std::nullopt;

    auto table = std::make_shared<OutlineCourses::Table>();
    table->known.assign(known.begin(), known.end());
    ReserveOnHugePages(table->courses, count);  // as the points' columns above
    table->courses.resize(count);
    for (size_t i = 0; i < count; ++i) {
        if (!table->known[i]) continue;
        StoredCourse course;
        taker.Take(course);
        table->courses[i] = CourseTerms{course.bearing, course.distance, course.sinBearing, course.cosBearing};
    }
    return CachedCourses{FarPoints(MadeOf(stored)), std::move(table)};
}

std::string CourseCachePath(const std::string& cacheFolder, const std::string& path) {
    return (fs::path(cacheFolder) / (fs::path(path).filename().string() + ".courses")).string();
}

namespace {

// The stamp of the outline file `points` were read from, empty unless they
// are the points kept for it as it is now.
std::string StampOfKept(const OutlinePoints& points, const std::shared_ptr<const OutlinePoints>& kept) {
    std::string stamp = FileStamp(points.path);
    return !stamp.empty() && KeptOutlinePoints(stamp) == kept ? stamp : std::string();
}

}  // namespace

bool LoadCoursesThroughCache(const std::shared_ptr<const OutlinePoints>& points, const MapView& view,
                             const std::string& cacheFolder) {
    if (!points || cacheFolder.empty()) return false;
    const std::string stamp = StampOfKept(*points, points);
    if (stamp.empty()) return false;
    try {
        const auto bytes = ReadWholeFile(CourseCachePath(cacheFolder, points->path));
        if (!bytes) return false;
        auto cached = ReadCourseCacheBytes(bytes->View(), stamp, view, points->items.size());
        if (!cached) return false;
        KeepCourses(points, cached->computedFor, std::move(cached->table));
        return true;
    } catch (const std::bad_alloc&) {
        // Too large to hold in memory now: computed as if there were no cache.
        return false;
    }
}

void WriteCourseCache(const std::shared_ptr<const OutlinePoints>& points, const OutlineCourses& courses,
                      const std::string& cacheFolder) {
    if (!points || !points->complete || !courses.Courses() || cacheFolder.empty()) return;
    const std::string stamp = StampOfKept(*points, points);
    if (stamp.empty()) return;
    Writes().Start([stamp, far = courses.ComputedFor(), table = courses.Courses(),
                    path = CourseCachePath(cacheFolder, points->path)] {
        try {
            // A cache that cannot be written costs the next start the
            // computation, nothing more.
            WriteCacheFileAndFolder(path, CourseCacheBytes(stamp, far, *table));
        } catch (const std::bad_alloc&) {
        }
    });
}

void WriteCacheFileLater(std::string path, std::string bytes) {
    Writes().Start([path = std::move(path), bytes = std::move(bytes)] { WriteCacheFileAndFolder(path, bytes); });
}

void FinishCacheWrites() { Writes().Finish(); }

}  // namespace corvex
