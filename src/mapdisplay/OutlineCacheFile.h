#pragma once
// The parsed outline files and their points' terms, kept on disk between
// runs: parsing the text of the region outline costs a start many times
// what reading its binary copy does. One file per outline file in the
// user's cache folder, made anew whenever it does not describe the outline
// file as it is now (its stamp), was written by another layout of this
// program, or is damaged or cut short.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "datafiles/OutlineFile.h"
#include "mapdisplay/OutlineCourses.h"

namespace corvex {

// The layout of the cache file; a file of another is made anew.
inline constexpr std::uint32_t kOutlineCacheVersion = 3;

struct CachedOutline {
    std::shared_ptr<OutlinePoints> points;
    std::shared_ptr<OutlinePointTerms> terms;
};

// The cache file's bytes for the points of the outline file of `stamp`
// (FileStamp), with their terms.
std::string OutlineCacheBytes(const std::string& stamp, const OutlinePoints& points, const OutlinePointTerms& terms);
// What `bytes` hold for the outline file of `stamp` at `path`; nothing when
// they are of another file or stamp, another layout, damaged or cut short.
std::optional<CachedOutline> ReadOutlineCacheBytes(std::string_view bytes, const std::string& stamp,
                                                   const std::string& path);

// The cache file of the outline file at `path` in `cacheFolder`.
std::string OutlineCachePath(const std::string& cacheFolder, const std::string& path);

// The points of outline file `fileName` as LoadOutlineFile gives them (the
// plain reading): kept ones at once; otherwise from its cache file in
// `cacheFolder` when that one is whole and of the file as it is; otherwise
// parsed, and the cache file written when the parse is complete (on a
// thread of its own; FinishCacheWrites waits for it). Both the points
// and their terms are then kept in memory. An empty `cacheFolder`
// reads and writes no cache file. Null as for LoadOutlineFile.
std::shared_ptr<const OutlinePoints> LoadOutlineThroughCache(const std::string& fileName,
                                                             const std::string& cacheFolder);

// The user's cache folder, from XDG_CACHE_HOME or else HOME (UserCacheFolder).
std::string OutlineCacheFolder();

// The courses of an outline's points around home, kept on disk too: a start
// and a map drawn by corvex-cli use the same home again and again, and
// computing the courses costs them many times what reading them does. One
// file per outline file, beside its points' file, holding the courses of the
// points a drawing of one view does not pass over, with what that view was
// (FarPoints::Made); made anew whenever it does not describe the outline
// file as it is now, was written by another layout, or is damaged or cut.
inline constexpr std::uint32_t kCourseCacheVersion = 2;  // 2: the quick sines and cosines

struct CachedCourses {
    FarPoints computedFor;
    std::shared_ptr<OutlineCourses::Table> table;
};

// The cache file's bytes for `table`, the courses of the points of the
// outline file of `stamp` that `computedFor` does not pass over.
std::string CourseCacheBytes(const std::string& stamp, const FarPoints& computedFor,
                             const OutlineCourses::Table& table);
// What `bytes` hold for the `pointCount` points of the outline file of
// `stamp` around the centre of `view`; nothing when they are of another
// file, stamp, centre or point count, another layout, damaged or cut short.
std::optional<CachedCourses> ReadCourseCacheBytes(std::string_view bytes, const std::string& stamp, const MapView& view,
                                                  size_t pointCount);
// The course cache file of the outline file at `path` in `cacheFolder`.
std::string CourseCachePath(const std::string& cacheFolder, const std::string& path);

// Keeps in memory the courses of `points` (kept by LoadOutlineThroughCache)
// around the centre of `view` that their cache file in `cacheFolder` holds,
// unless courses around that centre are kept already; false when the file
// holds none for them.
bool LoadCoursesThroughCache(const std::shared_ptr<const OutlinePoints>& points, const MapView& view,
                             const std::string& cacheFolder);
// Writes the cache file of `courses` (finished, computed for `points`) in
// `cacheFolder`, on a thread of its own so that the map it was drawn for
// is not kept waiting; the program waits for the write at its end.
void WriteCourseCache(const std::shared_ptr<const OutlinePoints>& points, const OutlineCourses& courses,
                      const std::string& cacheFolder);
// Writes `bytes` as the cache file `path` (WriteCacheFile), its folder made
// first, on a thread of its own as the outline caches are: the start-up
// window's stored picture. A file that cannot be written is made anew by
// the next start.
void WriteCacheFileLater(std::string path, std::string bytes);
// Waits for every cache file being written: the courses', the points' of a
// file parsed anew and those of WriteCacheFileLater.
void FinishCacheWrites();

}  // namespace corvex
