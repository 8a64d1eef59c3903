#pragma once
// Large buffers a start fills at once (the outline points and their terms,
// the map's picture) asked of the system in pages of 2 MB instead of 4 kB:
// each fresh page costs the program a fault and the system a cleared page,
// and a start touches thousands of them. Only a hint: where the system
// gives no such pages, the buffer is made of ordinary ones, just as fast
// to use.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace corvex {

inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// The whole huge pages inside the `bytes` bytes from `address`: how far in
// the first one starts and how many bytes they span (0 when none fits).
struct HugePageSpan {
    std::size_t offset = 0;
    std::size_t bytes = 0;
};
HugePageSpan HugePagesWithin(std::uintptr_t address, std::size_t bytes);

// Asks for huge pages for the whole huge pages inside the buffer, which
// must not have been touched yet to get them.
void AdviseHugePages(void* data, std::size_t bytes);

// Makes the pages of a buffer about to be filled whole at once, in one
// call instead of a fault a page (half the cost of each of them).
void MakePagesAtOnce(void* data, std::size_t bytes);

// Room for `count` values in `values`, still empty, about to be filled
// whole (resize, assign): on huge pages where the room spans them, and its
// pages made at once. The allocator's own bytes in front of the room have
// touched its first page, so the huge pages start at the next boundary.
template <typename T, typename Allocator>
void ReserveOnHugePages(std::vector<T, Allocator>& values, std::size_t count) {
    values.reserve(count);
    AdviseHugePages(values.data(), values.capacity() * sizeof(T));
    MakePagesAtOnce(values.data(), count * sizeof(T));
}

// A buffer of at least `bytes`, about to be filled whole, starting at a huge
// page and spanning whole ones, advised and made as above; freed with
// std::free. Null when there is no memory.
void* AllocateOnHugePages(std::size_t bytes);

}  // namespace corvex
