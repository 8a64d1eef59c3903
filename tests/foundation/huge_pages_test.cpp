/*
 * Checks the arithmetic that finds the whole huge pages inside a buffer, and the calls that
 * allocate or advise memory for them. The span cases work on plain numbers and touch no memory, so
 * their addresses can lie anywhere. The later tests use real buffers and look at alignment and
 * contents, not at whether the system really used huge pages.
 */
#include "foundation/HugePages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace corvex {
namespace {

constexpr std::uintptr_t kMB = std::uintptr_t{1} << 20;

TEST(HugePages, WholeHugePagesInsideABuffer) {
    struct Case {
        const char* what;
        std::uintptr_t address;
        std::size_t bytes;
        HugePageSpan expected;
    };
    // From 4 MB + 16, 8 MB long: the next 2 MB boundary is 6 MB, 2 MB - 16 further on, and the
    // last one before the end is 12 MB, which leaves 6 MB. With no whole page both numbers are 0.
    const Case cases[] = {
        {"starting at a huge page, two and a half of them", 4 * kMB, 5 * kMB, {0, 4 * kMB}},
        {"starting inside one: from the next", 4 * kMB + 16, 8 * kMB, {2 * kMB - 16, 6 * kMB}},
        {"exactly one", 2 * kMB, 2 * kMB, {0, 2 * kMB}},
        {"one byte short of one", 2 * kMB, 2 * kMB - 1, {0, 0}},
        {"across a boundary without a whole one", 3 * kMB, 2 * kMB, {0, 0}},
        {"empty", 2 * kMB, 0, {0, 0}},
        {"at the top of the address space", std::numeric_limits<std::uintptr_t>::max() - kMB, 4 * kMB, {0, 0}},
    };
    for (const Case& c : cases) {
        const HugePageSpan span = HugePagesWithin(c.address, c.bytes);
        EXPECT_EQ(span.offset, c.expected.offset) << c.what;
        EXPECT_EQ(span.bytes, c.expected.bytes) << c.what;
    }
}

TEST(HugePages, AllocatedBufferStartsAtAHugePageAndHoldsWhatWasAsked) {
    for (const std::size_t bytes : {std::size_t{1}, std::size_t{8294400}, kHugePageBytes}) {
        auto* buffer = static_cast<unsigned char*>(AllocateOnHugePages(bytes));
        ASSERT_NE(buffer, nullptr) << bytes;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer) % kHugePageBytes, 0u) << bytes;
        std::memset(buffer, 0xab, bytes);
        EXPECT_EQ(buffer[bytes - 1], 0xab) << bytes;
        std::free(buffer);
    }
    // Rounding this size up to whole pages would overflow, so the answer must be null and not a
    // small buffer.
    EXPECT_EQ(AllocateOnHugePages(std::numeric_limits<std::size_t>::max()), nullptr);
}

// The advice goes to memory already in use (a vector's room follows the
// allocator's own bytes): what the buffer and its neighbours hold stays.
TEST(HugePages, AdviceKeepsWhatTheMemoryHolds) {
    std::vector<unsigned char> bytes(3 * kHugePageBytes + 12345);
    // The factor 7 is odd, so the pattern runs through all 256 byte values and a zeroed page would
    // show.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 1);
    const std::vector<unsigned char> before = bytes;
    AdviseHugePages(bytes.data() + 3, bytes.size() - 100);
    MakePagesAtOnce(bytes.data() + 5, bytes.size() - 200);
    EXPECT_EQ(bytes, before);
}

}  // namespace
}  // namespace corvex
