#include <gtest/gtest.h>

#include <optional>
#include <string>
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

}  // namespace
}  // namespace corvex
