#pragma once
// Map outline files (REGION2.dat, STATES.dat): polylines of latitude and
// east longitude (0 to 360) points, "-100 -100" between polylines, "-2000"
// at the end.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace corvex {

inline constexpr const char* kRegionOutlineFile = "REGION2.dat";
inline constexpr const char* kStateBordersFile = "STATES.dat";

struct OutlineItem {
    bool Separator = false;  // lifts the pen; no point
    float Lat = 0;
    float Lon = 0;  // as in the file: east, 0 to 360
};

// A file larger than this is never kept: each drawing reads it anew as it
// streams (the bundled files are a few megabytes; a kept point takes many
// times its line's bytes).
inline constexpr std::uintmax_t kLargestKeptOutlineBytes = 32u << 20;
bool IsLargeOutlineFile(const std::string& fileName);

// Streams the file's separators and points to `use`, up to the end marker or
// the end of the file. With `skipUnnumbered` (the map pick's reading), a
// line whose leading number is 0 (a comment, or anything that does not start
// with a number) is skipped instead of read as the point 0, 0. False when the
// file cannot be opened or read.
bool ReadOutlineFile(const std::string& fileName, const std::function<void(const OutlineItem&)>& use,
                     bool skipUnnumbered = false);

// The separators and points of an outline file as ReadOutlineFile streams
// them. Every map draws the same two files again and again, so a file is
// parsed once and kept while it stays as it was: a file whose size or time
// of change differs is read again. Null when the file cannot be opened; a
// file that fails while it is read gives what was read before the failure
// and is not kept; so does one too large to hold in memory, with nothing
// read. Null too for a large file (IsLargeOutlineFile): ReadOutlineFile
// streams it.
struct OutlinePoints {
    std::string path;  // the file the points came from
    std::vector<OutlineItem> items;
    bool complete = true;  // false: reading failed after `items`
};
std::shared_ptr<const OutlinePoints> LoadOutlineFile(const std::string& fileName, bool skipUnnumbered = false);

// The points LoadOutlineFile keeps for the file of `stamp` (FileStamp), in
// the plain reading, or null when it keeps none; and how points read from
// elsewhere (a cache of an earlier parse) are kept as the file's.
std::shared_ptr<const OutlinePoints> KeptOutlinePoints(const std::string& stamp);
void KeepOutlinePoints(const std::string& stamp, std::shared_ptr<const OutlinePoints> points);

// A text that changes whenever what LoadOutlineFile would give for the file
// changes (which file, its size, its time of change); empty when there is no
// such file.
std::string OutlineFileStamp(const std::string& fileName);

// Brings an east longitude into -180 to 180 (260 becomes -100).
float NormaliseLongitude(float lonEast);

}  // namespace corvex
