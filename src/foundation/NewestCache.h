#pragma once
// What the program keeps for a while to save reading or computing it again:
// the newest few values, by key, shared by every thread.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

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
        PutLocked(std::move(key), std::move(value));
    }

    // The value kept under `key`, or else the one `make()` gives, kept when
    // `keep(value)` is true. While one thread makes the value of a key,
    // another asking for it waits for that value rather than making it a
    // second time (a file read ahead on a thread of its own and the window
    // that needs it); when the value was not kept, the waiter makes its own.
    template <typename Make, typename Keep>
    Value FindOrMake(const Key& key, const Make& make, const Keep& keep) {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            for (const auto& entry : entries_) {
                if (entry.first == key) return entry.second;
            }
            if (std::find(making_.begin(), making_.end(), key) == making_.end()) break;
            made_.wait(lock);
        }
        making_.push_back(key);
        lock.unlock();
        auto doneMaking = [&] {
            making_.erase(std::find(making_.begin(), making_.end(), key));
            made_.notify_all();
        };
        std::optional<Value> value;
        try {
            value.emplace(make());
        } catch (...) {
            lock.lock();
            doneMaking();
            throw;
        }
        lock.lock();
        if (keep(*value)) PutLocked(key, *value);
        doneMaking();
        return std::move(*value);
    }

private:
    void PutLocked(Key key, Value value) {
        entries_.erase(
            std::remove_if(entries_.begin(), entries_.end(), [&](const auto& entry) { return entry.first == key; }),
            entries_.end());
        if (entries_.size() >= limit_) entries_.pop_front();
        entries_.emplace_back(std::move(key), std::move(value));
    }

    const std::size_t limit_;
    mutable std::mutex mutex_;
    std::deque<std::pair<Key, Value>> entries_;  // the oldest first
    std::vector<Key> making_;                    // values being made by FindOrMake
    std::condition_variable made_;               // one of them was made
};

}  // namespace corvex
