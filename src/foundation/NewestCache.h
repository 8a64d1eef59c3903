#pragma once
// What the program keeps for a while to save reading or computing it again:
// the newest few values, by key, shared by every thread.

#include <algorithm>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace corvex {

// Keeps the `limit` newest values by key. A value put under a key already
// kept takes the place of the older one; past the limit the oldest goes.
// Whether a value may be kept, and when it no longer fits what it was made
// from, is for the user to decide (with a file's stamp in its key, say).
template <typename Key, typename Value>
class NewestCache {
public:
    explicit NewestCache(std::size_t limit) : limit_(limit) {}

    // The value kept under `key`, if any.
    std::optional<Value> Find(const Key& key) const {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& entry : entries_) {
            if (entry.first == key) return entry.second;
        }
        return std::nullopt;
    }

    void Put(Key key, Value value) {
        std::lock_guard<std::mutex> lock(mutex_);
        entries_.erase(
            std::remove_if(entries_.begin(), entries_.end(), [&](const auto& entry) { return entry.first == key; }),
            entries_.end());
        if (entries_.size() >= limit_) entries_.pop_front();
        entries_.emplace_back(std::move(key), std::move(value));
    }

private:
    const std::size_t limit_;
    mutable std::mutex mutex_;
    std::deque<std::pair<Key, Value>> entries_;  // the oldest first
};

}  // namespace corvex
