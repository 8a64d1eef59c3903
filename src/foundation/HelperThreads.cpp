#include "foundation/HelperThreads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace corvex {

std::size_t UsableCores() {
#ifdef __linux__
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0) return std::max(CPU_COUNT(&cores), 1);
#endif
    return std::max(std::thread::hardware_concurrency(), 1U);
}

std::size_t HelperThreadCount() {
    constexpr std::size_t kMostCores = 4;  // the helpers and the thread they help
    return std::min(UsableCores(), kMostCores) - 1;
}

class HelperPool {
public:
    static HelperPool& Shared() {
        static HelperPool pool;
        return pool;
    }

    void Share(SharedWork& work) {
        const std::lock_guard lock(mutex_);
        StartThreadsLocked();
        if (threads_.empty()) return;
        waiting_.push_back(&work);
        shares_.fetch_add(1, std::memory_order_relaxed);
        wake_.notify_all();
    }

    void TakeBack(SharedWork& work) {
        std::unique_lock lock(mutex_);
        std::erase(waiting_, &work);
        left_.wait(lock, [&] { return work.helpersIn_ == 0; });
    }

    ~HelperPool() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
            wake_.notify_all();
        }
        for (std::thread& thread : threads_) thread.join();
    }
    HelperPool(const HelperPool&) = delete;
    HelperPool& operator=(const HelperPool&) = delete;

private:
    HelperPool() = default;

    // Started at the first work rather than at the start of the program,
    // which may need none.
    void StartThreadsLocked() {
        if (started_) return;
        started_ = true;
        const std::size_t count = HelperThreadCount();
        threads_.reserve(count);
        for (std::size_t t = 0; t < count; ++t) {
            try {
                threads_.emplace_back([this] { Help(); });
            } catch (const std::system_error&) {
                break;  // the threads started so far share the work
            }
        }
    }

    void Help() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
            if (stopping_) return;
            SharedWork* work = waiting_.back();
            const unsigned seen = shares_.load(std::memory_order_relaxed);
            ++work->helpersIn_;
            lock.unlock();
            // Until it is done, or newer work is handed over, which comes first.
            bool more = true;
            while (shares_.load(std::memory_order_relaxed) == seen && (more = work->DoNextPiece())) {
            }
            lock.lock();
            // No piece left: nobody needs to take it up again.
            if (!more) std::erase(waiting_, work);
            if (--work->helpersIn_ == 0) left_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, left_;
    std::vector<SharedWork*> waiting_;  // the newest last
    std::atomic<unsigned> shares_{0};   // counts the works handed over
    std::vector<std::thread> threads_;
    bool started_ = false;
    bool stopping_ = false;
};

void ShareWithHelpers(SharedWork& work) { HelperPool::Shared().Share(work); }

void TakeBackFromHelpers(SharedWork& work) { HelperPool::Shared().TakeBack(work); }

}  // namespace corvex
