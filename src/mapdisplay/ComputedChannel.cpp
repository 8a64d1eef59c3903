#include "mapdisplay/ComputedChannel.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "datafiles/FileLookup.h"
#include "foundation/NewestCache.h"
#include "foundation/Session.h"

namespace corvex {

namespace {

struct KeptChannel {
    std::vector<ComputedStation> stations;
    ChannelReadResult result;
};

// Reads and computes every record of the channel, handing each to `use`
// (on the thread that reads).
ChannelReadResult ReadComputed(float frequency, const std::function<void(ComputedStation&&)>& use) {
    return ReadChannelRecords(frequency, [&](StationRecord& station) {
        ComputedStation entry;
        entry.read = station;
        entry.patternOk = ComputeDrawnPattern(station, entry.pattern);
        entry.computed = std::move(station);
        use(std::move(entry));
    });
}

// The channel of `frequency` from its file at `path` (none when there is no
// file), from the kept ones when its stamp is theirs. A channel read to its
// end is kept; a missing file or a failed read is read again the next time.
std::shared_ptr<const KeptChannel> KeptChannelOf(float frequency, const std::optional<std::string>& path) {
    struct Key {
        std::string stamp;
        float frequency;
        bool operator==(const Key&) const = default;
    };
    constexpr size_t kKept = 6;  // a channel, its adjacent channels, and a few more
    static NewestCache<Key, std::shared_ptr<const KeptChannel>> kept(kKept);

    const std::string stamp = path ? FileStamp(*path) : std::string();
    if (!stamp.empty()) {
        if (auto channel = kept.Find({stamp, frequency})) return *channel;
    }
    auto channel = std::make_shared<KeptChannel>();
    channel->result =
        ReadComputed(frequency, [&](ComputedStation&& station) { channel->stations.push_back(std::move(station)); });
    // A file changed while it was read is not kept: its stamp may not
    // describe what was read.
    if (channel->result.ok && !stamp.empty() && FileStamp(*path) == stamp) kept.Put({stamp, frequency}, channel);
    return channel;
}

// Batches of computed records on their way from the reading thread to the
// drawing one; a few at a time, so that memory stays as it is.
class BatchQueue {
public:
    static constexpr size_t kBatch = 256;
    static constexpr size_t kWaiting = 4;
    using Batch = std::vector<ComputedStation>;

    // On the reading thread: waits while the queue is full; false once the
    // drawing side has stopped taking.
    bool Put(Batch&& batch) {
        std::unique_lock<std::mutex> lock(mutex_);
        roomOrStop_.wait(lock, [&] { return batches_.size() < kWaiting || stopped_; });
        if (stopped_) return false;
        batches_.push_back(std::move(batch));
        batchOrEnd_.notify_one();
        return true;
    }
    void End(ChannelReadResult&& result) {
        std::lock_guard<std::mutex> lock(mutex_);
        result_ = std::move(result);
        ended_ = true;
        batchOrEnd_.notify_one();
    }
    // On the drawing thread: the next batch; false at the end.
    bool Take(Batch& batch) {
        std::unique_lock<std::mutex> lock(mutex_);
        batchOrEnd_.wait(lock, [&] { return !batches_.empty() || ended_; });
        if (batches_.empty()) return false;
        batch = std::move(batches_.front());
        batches_.pop_front();
        roomOrStop_.notify_one();
        return true;
    }
    void Stop() {
        std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
        roomOrStop_.notify_one();
    }
    ChannelReadResult Result() {
        std::lock_guard<std::mutex> lock(mutex_);
        return result_;
    }

private:
    std::mutex mutex_;
    std::condition_variable roomOrStop_, batchOrEnd_;
    std::deque<Batch> batches_;
    bool ended_ = false, stopped_ = false;
    ChannelReadResult result_;
};

// A large file: read and computed on a helper thread while `use` draws
// what is done; on the calling thread alone where the system gives no
// thread.
ChannelReadResult StreamComputed(float frequency, const std::function<void(const ComputedStation&)>& use) {
    if (std::thread::hardware_concurrency() < 2) {
        return ReadComputed(frequency, [&](ComputedStation&& station) { use(station); });
    }
    BatchQueue queue;
    std::thread reader;
    try {
        reader = std::thread([&queue, frequency] {
            // The drawing side waits for the end, which must come whatever happens here.
            ChannelReadResult result;
            result.ok = false;
            try {
                BatchQueue::Batch batch;
                bool taking = true;
                result = ReadComputed(frequency, [&](ComputedStation&& station) {
                    if (!taking) return;
                    batch.push_back(std::move(station));
                    if (batch.size() < BatchQueue::kBatch) return;
                    taking = queue.Put(std::move(batch));
                    batch = {};
                });
                if (taking && !batch.empty()) queue.Put(std::move(batch));
            } catch (...) {
                result.ok = false;
            }
            queue.End(std::move(result));
        });
    } catch (const std::system_error&) {
        return ReadComputed(frequency, [&](ComputedStation&& station) { use(station); });
    }
    BatchQueue::Batch batch;
    try {
        while (queue.Take(batch)) {
            for (const ComputedStation& station : batch) use(station);
        }
    } catch (...) {
        queue.Stop();
        reader.join();
        throw;
    }
    reader.join();
    return queue.Result();
}

struct KeptPositions {
    std::vector<StationPosition> positions;
    ChannelReadResult result;
};

// The positions of the channel's file at `path`, from the kept ones when
// its stamp is theirs; kept as KeptChannelOf keeps a channel.
std::shared_ptr<const KeptPositions> KeptPositionsOf(float frequency, const std::optional<std::string>& path) {
    struct Key {
        std::string stamp;
        float frequency;
        bool operator==(const Key&) const = default;
    };
    // Every channel of the band, for the all-stations display.
    constexpr auto kKept = static_cast<size_t>((kHighestFrequency - kLowestFrequency) / kChannelStep) + 1;
    static NewestCache<Key, std::shared_ptr<const KeptPositions>> kept(kKept);

    const std::string stamp = path ? FileStamp(*path) : std::string();
    if (!stamp.empty()) {
        if (auto positions = kept.Find({stamp, frequency})) return *positions;
    }
    auto positions = std::make_shared<KeptPositions>();
    positions->result = ScanStationPositions(frequency, [&](const StationRecord& station) {
        positions->positions.push_back({station.Latitude, station.Longitude});
    });
    if (positions->result.ok && !stamp.empty() && FileStamp(*path) == stamp) kept.Put({stamp, frequency}, positions);
    return positions;
}

}  // namespace

ChannelReadResult ForEachStationPosition(float frequency, const std::function<void(StationPosition)>& use) {
    const auto path = FindFileIgnoringCase(ChannelFileName(frequency));
    std::error_code error;
    if (path && std::filesystem::file_size(*path, error) > kLargestKeptChannelBytes && !error) {
        return ScanStationPositions(frequency, [&](const StationRecord& station) {
            use({station.Latitude, station.Longitude});
        });
    }
    const auto positions = KeptPositionsOf(frequency, path);
    for (const StationPosition& position : positions->positions) use(position);
    return positions->result;
}

ChannelReadResult ForEachComputedStation(float frequency, const std::function<void(const ComputedStation&)>& use) {
    const auto path = FindFileIgnoringCase(ChannelFileName(frequency));
    std::error_code error;
    if (path && std::filesystem::file_size(*path, error) > kLargestKeptChannelBytes && !error) {
        return StreamComputed(frequency, use);
    }
    const auto channel = KeptChannelOf(frequency, path);
    for (const ComputedStation& station : channel->stations) use(station);
    return channel->result;
}

}  // namespace corvex
