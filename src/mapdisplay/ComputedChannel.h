#pragma once
// A channel's records as the map draws them: each as read and as computed,
// with its pattern. A pattern depends only on its record, so a channel file
// of ordinary size is read and computed once and kept while the file stays
// as it was; a larger one is read and computed anew as it is drawn, in
// memory that does not grow with the file.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "computations/Pattern.h"
#include "datafiles/ChannelFile.h"

namespace corvex {

struct ComputedStation {
    StationRecord read;      // as the file gives it (what a filter sees)
    StationRecord computed;  // after the pattern computation
    bool patternOk = false;
    HorizontalPattern pattern{};
};

// A channel file larger than this is not kept: the FCC's busiest channel is
// a few hundred kilobytes, and a kept record takes several times its line's
// bytes.
inline constexpr std::uintmax_t kLargestKeptChannelBytes = 8u << 20;

// Hands every record of the channel `frequency` to `use`, computed, in file
// order, on the calling thread, and returns how the reading ended (a failed
// one after the records before the failure; running out of memory is a
// failed reading of the file). A file of ordinary size comes from the kept
// channels when it has not changed; a larger one is read and computed on a
// helper thread while `use` goes on.
ChannelReadResult ForEachComputedStation(float frequency, const std::function<void(const ComputedStation&)>& use);

// Where a station of the all-stations display stands (degrees, + west).
struct StationPosition {
    float latitude = 0, longitude = 0;
};

// Hands the position of every record of the channel `frequency` that
// ScanStationPositions finds to `use`, in file order, and returns how the
// reading ended. The positions of a file of ordinary size are kept while
// the file stays as it was.
ChannelReadResult ForEachStationPosition(float frequency, const std::function<void(StationPosition)>& use);

}  // namespace corvex
