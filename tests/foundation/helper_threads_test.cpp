#include "foundation/HelperThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace corvex {
namespace {

using namespace std::chrono_literals;

// Pieces numbered from 0, each counting how often it was done.
class CountedPieces final : public SharedWork {
public:
    explicit CountedPieces(size_t count) : done_(count) {}
    bool DoNextPiece() override {
        const size_t piece = next_.fetch_add(1);
        if (piece >= done_.size()) return false;
        if (piece % 16 == 0) std::this_thread::sleep_for(100us);  // time for the helpers to join in
        done_[piece].fetch_add(1);
        return true;
    }
    size_t DoneOtherThanOnce() const {
        size_t wrong = 0;
        for (const auto& d : done_) wrong += d.load() != 1 ? 1 : 0;
        return wrong;
    }

private:
    std::vector<std::atomic<int>> done_;
    std::atomic<size_t> next_{0};
};

// Several works shared at once, from several threads, as two maps drawn at
// the same time would: each piece of each is done once, by whichever
// thread, by the time its owner has taken it back.
TEST(HelperThreads, EveryPieceOfEveryWorkIsDoneOnce) {
    auto own = [](size_t pieces) {
        CountedPieces work(pieces);
        ShareWithHelpers(work);
        while (work.DoNextPiece()) {
        }
        TakeBackFromHelpers(work);
        return work.DoneOtherThanOnce();
    };
    for (int round = 0; round < 20; ++round) {
        auto other = std::async(std::launch::async, own, 300);
        EXPECT_EQ(own(1000), 0u);
        EXPECT_EQ(other.get(), 0u);
    }
}

// A single piece that a helper takes and holds until it is let go.
class HeldPiece final : public SharedWork {
public:
    bool DoNextPiece() override {
        if (taken.exchange(true)) return false;
        while (!letGo.load()) std::this_thread::sleep_for(1ms);
        finished.store(true);
        return true;
    }
    std::atomic<bool> taken{false}, letGo{false}, finished{false};
};

// Taking work back waits for the piece a helper is still doing: the work
// may go as soon as it is taken back.
TEST(HelperThreads, TakingWorkBackWaitsForTheHelperDoingAPiece) {
    if (HelperThreadCount() == 0) GTEST_SKIP() << "one core: no helper to wait for";
    HeldPiece work;
    ShareWithHelpers(work);
    for (int waited = 0; !work.taken.load() && waited < 10000; ++waited) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(work.taken.load()) << "no helper took the piece";
    auto takingBack = std::async(std::launch::async, [&] { TakeBackFromHelpers(work); });
    EXPECT_EQ(takingBack.wait_for(50ms), std::future_status::timeout);
    work.letGo.store(true);
    takingBack.get();
    EXPECT_TRUE(work.finished.load());
}

}  // namespace
}  // namespace corvex
