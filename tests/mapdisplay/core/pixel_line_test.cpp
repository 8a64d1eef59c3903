#include "mapdisplay/PixelLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace corvex {
namespace {

constexpr std::uint32_t kInk = 0xff000001;
constexpr std::uint32_t kGuard = 0xff0000ee;

// A small picture inside a guard frame of 4 pixels, so that a write outside
// the picture shows.
class Picture {
public:
    Picture(int width, int height) : width_(width), height_(height), store_((width + 8) * (height + 8), kGuard) {
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column) At(column, row) = 0;
    }
    PixelRows Rows() { return {&At(0, 0), width_, height_, width_ + 8}; }
    std::uint32_t& At(int column, int row) { return store_[(row + 4) * (width_ + 8) + column + 4]; }
    std::set<std::pair<int, int>> Inked() {
        std::set<std::pair<int, int>> inked;
        for (int row = 0; row < height_; ++row)
            for (int column = 0; column < width_; ++column)
                if (At(column, row) == kInk) inked.insert({column, row});
        return inked;
    }
    bool GuardIntact() const {
        size_t guards = 0;
        for (std::uint32_t value : store_) guards += value == kGuard;
        return guards == store_.size() - static_cast<size_t>(width_ * height_);
    }

private:
    int width_, height_;
    std::vector<std::uint32_t> store_;
};

using Pixels = std::set<std::pair<int, int>>;

TEST(PixelLine, PixelsOfLinesInsideAndAcrossTheEdges) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        double x1, y1, x2, y2;
        Pixels pixels;
    } cases[] = {
        {"a dot sets the pixel it lies in", 2.9, 1.1, 2.9, 1.1, {{2, 1}}},
        {"across, both ends included", 1.5, 2.5, 4.5, 2.5, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        {"drawn either way", 4.5, 2.5, 1.5, 2.5, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        {"down, one pixel a row", 3.2, 0.5, 3.7, 3.5, {{3, 0}, {3, 1}, {3, 2}, {3, 3}}},
        {"diagonal", 0.5, 0.5, 3.5, 3.5, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"a shallow slope steps halfway", 0.5, 0.5, 4.5, 2.5, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {"ends beyond the picture", -100, 1.5, 100, 1.5, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}},
        {"ends far beyond it", -1e12, 0.5, 1e12, 0.5, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}},
        {"wholly outside", -5, -5, 20, -2, {}},
        {"past the right edge", 6.0, 1.5, 6.9, 1.5, {}},
        {"an infinite end", 0.5, 0.5, inf, 0.5, {}},
        {"a NaN end", 0.5, 0.5, 2.5, nan, {}},
        {"ends too far apart to subtract", -1.7e308, 0.5, 1.7e308, -1.7e308, {}},
    };
    for (const auto& c : cases) {
        Picture picture(6, 4);
        DrawPixelLine(picture.Rows(), c.x1, c.y1, c.x2, c.y2, kInk);
        EXPECT_EQ(picture.Inked(), c.pixels) << c.name;
        EXPECT_TRUE(picture.GuardIntact()) << c.name;
    }
}

// Any line: its ends' own pixels set, one pixel in each column (or row) from
// one to the other, each touching another.
TEST(PixelLine, RandomLinesAreUnbrokenFromEndToEnd) {
    std::mt19937 random(20261218);
    std::uniform_real_distribution<double> place(0.0, 39.999);
    for (int n = 0; n < 2000; ++n) {
        const double x1 = place(random), y1 = place(random), x2 = place(random), y2 = place(random);
        Picture picture(40, 40);
        DrawPixelLine(picture.Rows(), x1, y1, x2, y2, kInk);
        const Pixels inked = picture.Inked();
        const std::string line =
            std::to_string(x1) + "," + std::to_string(y1) + " " + std::to_string(x2) + "," + std::to_string(y2);
        const std::pair<int, int> from{static_cast<int>(x1), static_cast<int>(y1)};
        const std::pair<int, int> to{static_cast<int>(x2), static_cast<int>(y2)};
        ASSERT_TRUE(inked.count(from) && inked.count(to)) << line;
        Picture reversed(40, 40);
        DrawPixelLine(reversed.Rows(), x2, y2, x1, y1, kInk);
        ASSERT_EQ(reversed.Inked(), inked) << line;
        const bool across = std::abs(to.first - from.first) >= std::abs(to.second - from.second);
        const int span = across ? std::abs(to.first - from.first) : std::abs(to.second - from.second);
        ASSERT_EQ(inked.size(), static_cast<size_t>(span + 1)) << line;
        for (const auto& [column, row] : inked) {
            bool touches = inked.size() == 1;
            for (int dc = -1; dc <= 1; ++dc)
                for (int dr = -1; dr <= 1; ++dr)
                    if ((dc || dr) && inked.count({column + dc, row + dr})) touches = true;
            ASSERT_TRUE(touches) << line << ": " << column << "," << row;
        }
    }
}

// The line by its rule, one pixel of the picture at a time: the ends'
// pixels, and along the axis the line is longer on, at each whole column
// (or row) a between them, the other coordinate
// b1 + floor((a - a1) * slope + 0.5), counted from the end with the lower a.
Pixels ByTheRule(int width, int height, double x1, double y1, double x2, double y2) {
    Pixels pixels;
    if (!std::isfinite(x2 - x1) || !std::isfinite(y2 - y1)) return pixels;
    double c1 = std::floor(x1), r1 = std::floor(y1), c2 = std::floor(x2), r2 = std::floor(y2);
    const bool across = std::fabs(c2 - c1) >= std::fabs(r2 - r1);
    if (!across) {
        std::swap(c1, r1);
        std::swap(c2, r2);
        std::swap(width, height);
    }
    if (c1 > c2) {
        std::swap(c1, c2);
        std::swap(r1, r2);
    }
    const double slope = c2 > c1 ? (r2 - r1) / (c2 - c1) : 0.0;
    for (int a = 0; a < width; ++a) {
        if (a < c1 || a > c2) continue;
        const double b = r1 + std::floor((a - c1) * slope + 0.5);
        if (b < 0 || b >= height) continue;
        pixels.insert(across ? std::pair{a, static_cast<int>(b)} : std::pair{static_cast<int>(b), a});
    }
    return pixels;
}

// Lines of every kind against the rule: short and long, inside the picture,
// crossing its edges, on whole and fractional pixels, and far beyond it.
TEST(PixelLine, RandomLinesFollowTheRule) {
    constexpr int kWide = 37, kHigh = 23;
    std::mt19937 random(20261219);
    std::uniform_real_distribution<double> inside(0.0, 1.0), offset(-6.0, 6.0), huge(-1e9, 1e9);
    std::uniform_int_distribution<int> kind(0, 5);
    auto coordinate = [&](double limit, int form) {
        switch (form) {
            case 0:
                return inside(random) * limit;  // anywhere inside
            case 1:
                return std::floor(inside(random) * limit);  // a whole pixel
            case 2:
                return inside(random) * (limit + 8) - 4;  // about the edges
            case 3:
                return limit - inside(random) * 1e-9;  // just inside the far edge
            case 4:
                return huge(random);  // far away
            default:
                return std::floor(inside(random) * limit) - 1e-12;  // just below a whole pixel
        }
    };
    for (int n = 0; n < 20000; ++n) {
        const int form1 = kind(random), form2 = kind(random);
        const double x1 = coordinate(kWide, form1), y1 = coordinate(kHigh, form1);
        // Mostly short lines, as a curve's segments are.
        const bool near = n % 2 == 0;
        const double x2 = near ? x1 + offset(random) : coordinate(kWide, form2);
        const double y2 = near ? y1 + offset(random) : coordinate(kHigh, form2);
        Picture picture(kWide, kHigh);
        DrawPixelLine(picture.Rows(), x1, y1, x2, y2, kInk);
        std::ostringstream line;
        line << std::setprecision(17) << x1 << "," << y1 << " " << x2 << "," << y2;
        ASSERT_EQ(picture.Inked(), ByTheRule(kWide, kHigh, x1, y1, x2, y2)) << line.str();
        ASSERT_TRUE(picture.GuardIntact()) << line.str();
        // The pixels of the ends alone give the same line.
        Picture between(kWide, kHigh);
        DrawPixelLineBetween(between.Rows(), static_cast<int>(std::floor(x1)), static_cast<int>(std::floor(y1)),
                             static_cast<int>(std::floor(x2)), static_cast<int>(std::floor(y2)), kInk);
        ASSERT_EQ(between.Inked(), picture.Inked()) << line.str();
        ASSERT_TRUE(between.GuardIntact()) << line.str();
    }
}

}  // namespace
}  // namespace corvex
