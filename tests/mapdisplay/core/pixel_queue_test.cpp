#include "mapdisplay/PixelQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace corvex {
namespace {

constexpr int kWide = 301, kHigh = 203;

struct Picture {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(size_t{kWide} * kHigh, 0xffffffff);
    PixelRows Rows() { return {pixels.data(), kWide, kHigh, kWide}; }
};

// Letters' pixels: a half-clear premultiplied grey ring around opaque red,
// with clear pixels among them.
struct Layer {
    Layer() {
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const bool middle = x > 2 && x < kSize - 3 && y > 2 && y < kSize - 3;
                const bool clear = (x + 2 * y) % 7 < 2;
                pixels[static_cast<size_t>(y) * kSize + x] = clear ? 0 : middle ? 0xffff0000 : 0x80404040;
            }
            inked.emplace_back(y % 3, kSize - y % 2);
        }
        layer = {pixels.data(), kSize, kSize, kSize, inked.data()};
    }
    static constexpr int kSize = 12;
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(size_t{kSize} * kSize);
    std::vector<std::pair<int, int>> inked;
    PixelLayer layer;
};

// What the queue is asked to do, and the same done at once, in order.
struct Work {
    enum Kind { kLine, kFill, kBlend, kClearAll } kind;
    int a, b, c, d;
    std::uint32_t value;
};

void DoAtOnce(const Work& w, const PixelRows& rows, const PixelLayer& layer) {
    switch (w.kind) {
        case Work::kLine:
            DrawPixelLineBetween(rows, w.a, w.b, w.c, w.d, w.value);
            break;
        case Work::kFill:
            for (int y = w.b; y < w.d; ++y)
                std::fill(&rows.pixels[y * rows.stride + w.a], &rows.pixels[y * rows.stride + w.c], w.value);
            break;
        case Work::kBlend:
            for (int y = std::max(w.b, 0); y < std::min(w.b + layer.height, rows.height); ++y) {
                const auto [first, end] = layer.inkedColumns[y - w.b];
                const int left = std::max(w.a + first, 0), right = std::min(w.a + end, rows.width);
                if (left < right) {
                    BlendPixelRun(layer.pixels + (y - w.b) * layer.stride + (left - w.a),
                                  rows.pixels + y * rows.stride + left, right - left);
                }
            }
            break;
        case Work::kClearAll:
            std::fill(rows.pixels, rows.pixels + rows.height * rows.stride, w.value);
            break;
    }
}

void Queue(PixelQueue& queue, const Work& w, const PixelRows& rows, const PixelLayer& layer) {
    switch (w.kind) {
        case Work::kLine:
            queue.Line(rows, w.a, w.b, w.c, w.d, w.value);
            break;
        case Work::kFill:
            queue.Fill(rows, w.a, w.b, w.c, w.d, w.value);
            break;
        case Work::kBlend:
            queue.Blend(rows, layer, w.a, w.b);
            break;
        case Work::kClearAll:
            // Shared out in stripes of 10 rows.
            queue.Share((rows.height + 9) / 10, [rows, value = w.value](int stripe) {
                for (int y = stripe * 10; y < std::min(rows.height, stripe * 10 + 10); ++y) {
                    std::fill(rows.pixels + y * rows.stride, rows.pixels + y * rows.stride + rows.width, value);
                }
            });
            break;
    }
}

// Many overlapping lines, boxes and letters of many colours, with the whole
// picture cleared twice in between, work for a second picture among them
// and a stretch done alone: only work done in the order asked gives the same
// pixels, on a helper thread or not, past the end of the queue's room many
// times.
TEST(PixelQueue, WorkIsDoneInTheOrderAsked) {
    std::mt19937 random(20261219);
    std::uniform_int_distribution<int> column(-20, kWide + 20), row(-20, kHigh + 20), step(-8, 8), pick(0, 99);
    std::vector<std::pair<int, Work>> work;  // on picture 0 or 1
    for (int n = 0; n < 30000; ++n) {
        const auto value = static_cast<std::uint32_t>(0xff000000 | (n * 2654435761u >> 8));
        const int x = column(random), y = row(random), kind = pick(random);
        const int picture = n % 1000 < 20 ? 1 : 0;
        if (n == 9500 || n == 21500) {
            work.push_back({picture, {Work::kClearAll, 0, 0, 0, 0, value}});
        } else if (kind < 85) {
            work.push_back({picture, {Work::kLine, x, y, x + step(random) * 3, y + step(random) * 3, value}});
        } else if (kind < 92) {
            const int left = std::clamp(x, 0, kWide), top = std::clamp(y, 0, kHigh);
            work.push_back(
                {picture,
                 {Work::kFill, left, top, std::clamp(left + 9, 0, kWide), std::clamp(top + 7, 0, kHigh), value}});
        } else {
            work.push_back({picture, {Work::kBlend, x, y, 0, 0, 0}});
        }
    }
    const Layer layer;
    Picture expected[2];
    for (const auto& [picture, w] : work) DoAtOnce(w, expected[picture].Rows(), layer.layer);

    for (const bool helped : {true, false}) {
        Picture pictures[2];
        {
            PixelQueue queue(helped);
            for (size_t i = 0; i < work.size(); ++i) {
                // A stretch done on this thread alone, as it comes.
                if (i == 15000 || i == 18000) queue.Alone(i == 15000);
                Queue(queue, work[i].second, pictures[work[i].first].Rows(), layer.layer);
            }
            queue.Settle();
            EXPECT_TRUE(pictures[0].pixels == expected[0].pixels) << (helped ? "helped" : "alone");
            EXPECT_TRUE(pictures[1].pixels == expected[1].pixels) << (helped ? "helped" : "alone");
            // Work left waiting is done before the queue goes.
            queue.Line(pictures[0].Rows(), 0, 0, kWide - 1, kHigh - 1, 0xff123456);
        }
        EXPECT_EQ(pictures[0].pixels[size_t{kHigh - 1} * kWide + kWide - 1], 0xff123456u);
    }
}

}  // namespace
}  // namespace corvex
