#include "foundation/HugePages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

namespace corvex {

HugePageSpan HugePagesWithin(std::uintptr_t address, std::size_t bytes) {
    const std::uintptr_t first = (address + kHugePageBytes - 1) & ~std::uintptr_t{kHugePageBytes - 1};
    const std::uintptr_t end = address + bytes;
    if (first < address || end < address || first >= end) return {};
    const std::size_t whole = (end - first) & ~(kHugePageBytes - 1);
    return whole == 0 ? HugePageSpan{} : HugePageSpan{first - address, whole};
}

void AdviseHugePages(void* data, std::size_t bytes) {
    const HugePageSpan span = HugePagesWithin(reinterpret_cast<std::uintptr_t>(data), bytes);
    // A refusal (no such pages on this system) leaves ordinary pages.
    if (span.bytes != 0) (void)madvise(static_cast<char*>(data) + span.offset, span.bytes, MADV_HUGEPAGE);
}

void MakePagesAtOnce(void* data, std::size_t bytes) {
    // The advice starts at a page: the page the buffer starts inside comes
    // as it is first touched.
    static const auto pageBytes = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::size_t toNextPage = (pageBytes - reinterpret_cast<std::uintptr_t>(data) % pageBytes) % pageBytes;
    // Refused by a system older than the advice: the pages come one fault at a time.
    if (toNextPage < bytes) {
        (void)madvise(static_cast<char*>(data) + toNextPage, bytes - toNextPage, MADV_POPULATE_WRITE);
    }
}

void* AllocateOnHugePages(std::size_t bytes) {
    const std::size_t whole = (bytes + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
    if (whole < bytes) return nullptr;
    void* buffer = std::aligned_alloc(kHugePageBytes, whole == 0 ? kHugePageBytes : whole);
    if (buffer) {
        AdviseHugePages(buffer, whole);
        MakePagesAtOnce(buffer, bytes);
    }
    return buffer;
}

}  // namespace corvex
