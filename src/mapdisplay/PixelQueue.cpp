#include "mapdisplay/PixelQueue.h"

#include <algorithm>
#include <system_error>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace corvex {

namespace {

// A premultiplied pixel's four bytes times alpha / 255, rounded as the
// painter's own blending rounds them.
std::uint32_t ByteMultiply(std::uint32_t x, std::uint32_t alpha) {
    std::uint32_t t = (x & 0xff00ff) * alpha;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * alpha;
    x = x + ((x >> 8) & 0xff00ff) + 0x800080;
    x &= 0xff00ff00;
    return x | t;
}

}  // namespace

void BlendPixelRun(const std::uint32_t* from, std::uint32_t* to, int count) {
    int i = 0;
#ifdef __SSE2__
    // Four pixels at a time, each byte in a 16-bit lane: the same sums as
    // ByteMultiply, none of which outgrows its lane.
    const __m128i evenBytes = _mm_set1_epi32(0x00ff00ff);
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i opaque = _mm_set1_epi32(255);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xff000000));
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        // Most of a letter's pixels are clear, which leaves the picture's as
        // they are, or opaque, which replace them: neither needs the sums
        // (nor, when clear, the picture's pixels at all).
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, _mm_setzero_si128())) == 0xffff) continue;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alpha), alpha)) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
        __m128i through = _mm_sub_epi32(opaque, _mm_srli_epi32(s, 24));
        through = _mm_shufflehi_epi16(_mm_shufflelo_epi16(through, _MM_SHUFFLE(2, 2, 0, 0)), _MM_SHUFFLE(2, 2, 0, 0));
        __m128i low = _mm_mullo_epi16(_mm_and_si128(d, evenBytes), through);
        __m128i high = _mm_mullo_epi16(_mm_and_si128(_mm_srli_epi16(d, 8), evenBytes), through);
        low = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(low, _mm_srli_epi16(low, 8)), half), 8);
        high = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(high, _mm_srli_epi16(high, 8)), half), 8);
        const __m128i blended = _mm_or_si128(low, _mm_slli_epi16(high, 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_add_epi32(s, blended));
    }
#endif
    for (; i < count; ++i) to[i] = from[i] + ByteMultiply(to[i], (~from[i]) >> 24);
}

PixelQueue::PixelQueue(bool helped)
    : helped_(helped), atOnce_(!helped), chunks_(helped ? kChunks : 1), submitted_(0), done_(0) {
    for (Chunk& chunk : chunks_) chunk.ops.resize(kChunkOps);
    current_ = chunks_.data();
}

PixelQueue::~PixelQueue() {
    Settle();
    if (helper_.joinable()) {
        stop_.store(true);
        submitted_.fetch_add(1, std::memory_order_release);
        submitted_.notify_one();
        helper_.join();
    }
}

PixelQueue::Op& PixelQueue::NextChunk(const PixelRows& rows) {
    Submit();
    current_->rows = rows;
    current_->layers.clear();
    return current_->ops[current_->count++];
}

void PixelQueue::Submit() {
    Chunk& chunk = *current_;
    if (chunk.count == 0) return;
    if (helped_ && !alone_ && !helper_.joinable()) {
        try {
            helper_ = std::thread(&PixelQueue::Help, this);
        } catch (const std::system_error&) {
            // No thread to be had: the work is done here, in its order.
        }
    }
    if (alone_ || !helper_.joinable()) {
        for (size_t i = 0; i < chunk.count; ++i) Do(chunk.ops[i], chunk);
        chunk.count = 0;
        return;
    }
    ++filling_;
    current_ = &chunks_[filling_ % chunks_.size()];
    submitted_.store(filling_, std::memory_order_release);
    submitted_.notify_one();
    // The next chunk to fill is free once its work is done; the work the
    // helper has not taken yet is done here meanwhile.
    for (std::uint32_t done = done_.load(std::memory_order_acquire); filling_ - done >= chunks_.size();
         done = done_.load(std::memory_order_acquire)) {
        if (!RunNextChunk()) done_.wait(done, std::memory_order_acquire);
    }
}

void PixelQueue::Settle() {
    Submit();
    if (!helper_.joinable()) return;
    // Rather than wait for a helper that is slow to wake (or has no core
    // free), this thread does what it has not taken.
    while (RunNextChunk()) {
    }
    for (std::uint32_t done = done_.load(std::memory_order_acquire); done != filling_;
         done = done_.load(std::memory_order_acquire)) {
        done_.wait(done, std::memory_order_acquire);
    }
}

bool PixelQueue::RunNextChunk() {
    std::uint32_t next = taken_.load();
    if (next == submitted_.load(std::memory_order_acquire)) return false;
    if (taken_.compare_exchange_strong(next, next + 1)) RunChunk(next);
    return true;
}

void PixelQueue::RunChunk(std::uint32_t n) {
    // The work of the chunk before, which the other thread may be doing,
    // comes first.
    for (std::uint32_t done = done_.load(std::memory_order_acquire); done != n;
         done = done_.load(std::memory_order_acquire)) {
        done_.wait(done, std::memory_order_acquire);
    }
    Chunk& chunk = chunks_[n % chunks_.size()];
    const Op* const ops = chunk.ops.data();
    const size_t count = chunk.count;
    for (size_t i = 0; i < count; ++i) {
        if (ops[i].kind == Kind::kShared) {
            DoSharedParts();
        } else {
            Do(ops[i], chunk);
        }
    }
    chunk.count = 0;
    done_.store(n + 1, std::memory_order_release);
    done_.notify_all();
}

void PixelQueue::Share(int parts, std::function<void(int part)> work) {
    Settle();
    shared_ = std::move(work);
    sharedParts_ = parts;
    nextSharedPart_.store(0);
    if (helped_ && !alone_) {
        current_->ops[current_->count++].kind = Kind::kShared;
        Submit();
    }
    DoSharedParts();
}

void PixelQueue::DoSharedParts() {
    for (int part = nextSharedPart_.fetch_add(1); part < sharedParts_; part = nextSharedPart_.fetch_add(1)) {
        shared_(part);
    }
}

void PixelQueue::Do(const Op& op, const Chunk& chunk) {
    const PixelRows& rows = chunk.rows;
    switch (op.kind) {
        case Kind::kLine:
            DrawPixelLineBetween(rows, op.a, op.b, op.c, op.d, op.value);
            break;
        case Kind::kFill:
            FillNow(rows, op.a, op.b, op.c, op.d, op.value);
            break;
        case Kind::kBlend:
            BlendNow(rows, *chunk.layers[op.value], op.a, op.b);
            break;
        case Kind::kShared:
            break;  // done by the helper, which knows where the parts are
    }
}

void PixelQueue::FillNow(const PixelRows& rows, int left, int top, int right, int bottom, std::uint32_t value) {
    for (int y = top; y < bottom; ++y) {
        std::fill(rows.pixels + y * rows.stride + left, rows.pixels + y * rows.stride + right, value);
    }
}

void PixelQueue::BlendNow(const PixelRows& rows, const PixelLayer& layer, int x, int y) {
    const int top = std::max(y, 0), bottom = std::min(y + layer.height, rows.height);
    for (int row = top; row < bottom; ++row) {
        const auto [first, end] = layer.inkedColumns[row - y];
        const int left = std::max(x + first, 0), right = std::min(x + end, rows.width);
        if (left >= right) continue;
        BlendPixelRun(layer.pixels + (row - y) * layer.stride + (left - x), rows.pixels + row * rows.stride + left,
                      right - left);
    }
}

void PixelQueue::Help() {
    for (;;) {
        const std::uint32_t submitted = submitted_.load(std::memory_order_acquire);
        if (stop_.load()) return;
        if (taken_.load() == submitted) {
            submitted_.wait(submitted, std::memory_order_acquire);
            continue;
        }
        RunNextChunk();
    }
}

}  // namespace corvex
