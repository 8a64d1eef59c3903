#pragma once
// A picture's pixel work (thin lines, filled rectangles, letters laid over
// the pixels) set in the order it is asked for, on a helper thread while
// the drawing thread goes on placing what comes next. Setting a map's pixels
// waits mostly on memory, placing them mostly on arithmetic: on two cores
// the two overlap instead of adding up.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "mapdisplay/PixelLine.h"

namespace corvex {

// Premultiplied pixels to lay over a picture: row by row, the columns from
// the first pixel set to the last (first and end, none when equal).
struct PixelLayer {
    const std::uint32_t* pixels = nullptr;
    std::ptrdiff_t stride = 0;  // in pixels
    int width = 0, height = 0;
    const std::pair<int, int>* inkedColumns = nullptr;  // one for each row
};

// Lays `count` premultiplied pixels over the pixels at `to`, as a painter
// draws a premultiplied picture.
void BlendPixelRun(const std::uint32_t* from, std::uint32_t* to, int count);

class PixelQueue {
public:
    // With `helped`, the work is done on a helper thread (started with the
    // first work, where the system has a second core); without, at once.
    explicit PixelQueue(bool helped);
    ~PixelQueue();
    PixelQueue(const PixelQueue&) = delete;
    PixelQueue& operator=(const PixelQueue&) = delete;

    // DrawPixelLineBetween's pixels.
    void Line(const PixelRows& rows, int column1, int row1, int column2, int row2, std::uint32_t value) {
        if (atOnce_) {
            DrawPixelLineBetween(rows, column1, row1, column2, row2, value);
            return;
        }
        Next(rows) = Op{column1, row1, column2, row2, value, Kind::kLine};
    }
    // The pixels from (left, top) up to but not including (right, bottom),
    // all within the rows.
    void Fill(const PixelRows& rows, int left, int top, int right, int bottom, std::uint32_t value) {
        if (atOnce_) {
            FillNow(rows, left, top, right, bottom, value);
            return;
        }
        Next(rows) = Op{left, top, right, bottom, value, Kind::kFill};
    }
    // `layer` laid over the pixels with its top left at (x, y), where it
    // falls within the rows; the layer must last until the work is done.
    void Blend(const PixelRows& rows, const PixelLayer& layer, int x, int y) {
        if (atOnce_) {
            BlendNow(rows, layer, x, y);
            return;
        }
        Op& op = Next(rows);
        op = Op{x, y, 0, 0, static_cast<std::uint32_t>(current_->layers.size()), Kind::kBlend};
        current_->layers.push_back(&layer);
    }
    // Work in `parts` parts that may be done in any order, in this place of
    // the order: this thread does parts until none is left and returns
    // (the helper may still be doing one); the work before it is done first.
    void Share(int parts, std::function<void(int part)> work);

    // Waits until all the work asked for is done: the pixels are the
    // picture's from here on.
    void Settle();

    // While `alone`, the work is done on this thread, as it comes: for
    // drawing while other threads keep the other cores busy.
    void Alone(bool alone) {
        Settle();
        alone_ = alone;
        atOnce_ = alone || !helped_;
    }

private:
    enum class Kind : std::uint8_t { kLine, kFill, kBlend, kShared };
    // Small, as the helper's core must fetch each from the drawing one's.
    struct Op {
        std::int32_t a = 0, b = 0, c = 0, d = 0;
        std::uint32_t value = 0;  // a pixel, or a blend's place in its chunk's layers
        Kind kind = Kind::kLine;
    };
    // A cache line of its own each: the drawing thread fills one while the
    // helper reads another.
    struct alignas(64) Chunk {
        std::vector<Op> ops;
        size_t count = 0;
        PixelRows rows;
        std::vector<const PixelLayer*> layers;
    };
    static constexpr size_t kChunkOps = 512;
    static constexpr std::uint32_t kChunks = 8;

    Op& Next(const PixelRows& rows) {
        Chunk& chunk = *current_;
        if (chunk.count == 0) {
            chunk.rows = rows;
            chunk.layers.clear();
        } else if (chunk.count == kChunkOps || chunk.rows.pixels != rows.pixels) {
            return NextChunk(rows);
        }
        return chunk.ops[chunk.count++];
    }
    Op& NextChunk(const PixelRows& rows);
    // Hands the chunk being filled to the helper (or does its work).
    void Submit();
    static void Do(const Op& op, const Chunk& chunk);
    static void FillNow(const PixelRows& rows, int left, int top, int right, int bottom, std::uint32_t value);
    static void BlendNow(const PixelRows& rows, const PixelLayer& layer, int x, int y);
    // Takes the oldest chunk handed over that neither thread has taken, and
    // does its work; false when there is none.
    bool RunNextChunk();
    void RunChunk(std::uint32_t n);
    void DoSharedParts();
    void Help();

    const bool helped_;
    bool alone_ = false;
    bool atOnce_;  // the work is done as it comes: alone, or without a helper
    std::vector<Chunk> chunks_;
    std::uint32_t filling_ = 0;                    // the chunk being filled, counted from the first
    Chunk* current_ = nullptr;                     // that chunk
    std::atomic<std::uint32_t> submitted_;         // chunks handed over
    std::atomic<std::uint32_t> taken_{0};          // chunks taken by either thread
    alignas(64) std::atomic<std::uint32_t> done_;  // chunks done
    std::atomic<bool> stop_{false};
    std::function<void(int)> shared_;
    int sharedParts_ = 0;
    std::atomic<int> nextSharedPart_{0};
    std::thread helper_;
};

}  // namespace corvex
