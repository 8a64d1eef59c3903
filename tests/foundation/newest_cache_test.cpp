#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/NewestCache.h"

namespace corvex {
namespace {

struct CacheCase {
    const char* what;
    std::vector<std::pair<int, std::string>> puts;  // in turn, into a cache of three
    std::vector<std::pair<int, std::optional<std::string>>> found;
};

TEST(NewestCache, KeepsTheNewestThreeByKey) {
    const CacheCase cases[] = {
        {"under the limit every value stays", {{1, "a"}, {2, "b"}}, {{1, "a"}, {2, "b"}, {3, std::nullopt}}},
        {"past the limit the oldest goes",
         {{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}},
         {{1, std::nullopt}, {2, "b"}, {3, "c"}, {4, "d"}}},
        {"a key put again takes one place, with its new value",
         {{1, "a"}, {2, "b"}, {2, "c"}, {3, "d"}},
         {{1, "a"}, {2, "c"}, {3, "d"}}},
        {"a key put again counts as the newest",
         {{1, "a"}, {2, "b"}, {1, "c"}, {3, "d"}, {4, "e"}},
         {{1, "c"}, {2, std::nullopt}, {3, "d"}, {4, "e"}}},
    };
    for (const auto& c : cases) {
        NewestCache<int, std::string> cache(3);
        for (const auto& [key, value] : c.puts) cache.Put(key, value);
        for (const auto& [key, value] : c.found) EXPECT_EQ(cache.Find(key), value) << c.what << ", key " << key;
    }
}

// Threads asking at once for a value nobody keeps yet: one makes it, the
// others wait for it; a value not kept is made again by the next who asks.
TEST(NewestCache, AValueBeingMadeIsWaitedForNotMadeTwice) {
    NewestCache<int, std::string> cache(3);
    std::atomic<int> made{0};
    std::atomic<bool> release{false};
    auto make = [&] {
        ++made;
        while (!release) std::this_thread::yield();
        return std::string("value");
    };
    auto always = [](const std::string&) { return true; };
    std::vector<std::string> got(4);
    std::vector<std::thread> threads;
    threads.reserve(got.size());
    for (std::string& value : got) threads.emplace_back([&] { value = cache.FindOrMake(1, make, always); });
    // Every thread has asked before the value is there; one of them makes it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    release = true;
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(made, 1);
    for (const std::string& value : got) EXPECT_EQ(value, "value");
    EXPECT_EQ(cache.Find(1), "value");

    auto never = [](const std::string&) { return false; };
    EXPECT_EQ(cache.FindOrMake(2, make, never), "value");
    EXPECT_EQ(cache.FindOrMake(2, make, never), "value");
    EXPECT_EQ(made, 3);
    EXPECT_EQ(cache.Find(2), std::nullopt);
}

}  // namespace
}  // namespace corvex
