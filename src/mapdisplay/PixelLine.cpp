#include "mapdisplay/PixelLine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace corvex {

namespace {

// The line between pixels (a1, b1) and (a2, b2) along its major axis `a`:
// at each whole `a`, the `b` of the line rounded. Only the `a` within 0 to
// aLimit - 1 are walked, however far the ends lie; `set(a, b)` receives
// those with `b` within 0 to bLimit - 1.
template <typename Set>
void Walk(double a1, double b1, double a2, double b2, int aLimit, int bLimit, const Set& set) {
    if (a1 > a2) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    const double slope = a2 > a1 ? (b2 - b1) / (a2 - a1) : 0.0;
    const double first = std::max(a1, 0.0);
    const double last = std::min(a2, aLimit - 1.0);
    if (!(first <= last)) return;
    for (int a = static_cast<int>(first); a <= static_cast<int>(last); ++a) {
        const double b = b1 + std::floor((a - a1) * slope + 0.5);
        if (b >= 0 && b < bLimit) set(a, static_cast<int>(b));
    }
}

// The same line as Walk for a line with both ends inside the picture, in
// whole pixels: no end to clamp and no pixel to test, and the choices of axis
// and direction made without a branch to mispredict (a curve's segments turn
// every way). Each pixel's `b` is Walk's own sum, so the pixels are the same.
void WalkInside(const PixelRows& rows, int column1, int row1, int column2, int row2, std::uint32_t value) {
    const bool across = std::abs(column2 - column1) >= std::abs(row2 - row1);
    const int a1 = across ? column1 : row1, a2 = across ? column2 : row2;
    const int b1 = across ? row1 : column1, b2 = across ? row2 : column2;
    // Walked from the end with the lower `a`, as Walk walks.
    const bool reversed = a1 > a2;
    const int fromA = reversed ? a2 : a1, fromB = reversed ? b2 : b1;
    const int count = reversed ? a1 - a2 : a2 - a1;
    const int rise = reversed ? b1 - b2 : b2 - b1;
    const double slope = count > 0 ? static_cast<double>(rise) / count : 0.0;
    const std::ptrdiff_t aStep = across ? 1 : rows.stride, bStep = across ? rows.stride : 1;
    std::uint32_t* const start = rows.pixels + fromA * aStep + fromB * bStep;
    for (int k = 0; k <= count; ++k) {
        const double b = k * slope + 0.5;
        int whole = static_cast<int>(b);
        whole -= b < whole;  // rounded down, as std::floor
        start[k * aStep + whole * bStep] = value;
    }
}

// The line between the pixels of its ends, given as whole numbers (doubles
// that may lie far beyond the rows).
void WalkBetween(const PixelRows& rows, double column1, double row1, double column2, double row2, std::uint32_t value) {
    auto set = [&](std::ptrdiff_t column, std::ptrdiff_t row) { rows.pixels[row * rows.stride + column] = value; };
    if (std::fabs(column2 - column1) >= std::fabs(row2 - row1)) {
        Walk(column1, row1, column2, row2, rows.width, rows.height, [&](int column, int row) { set(column, row); });
    } else {
        Walk(row1, column1, row2, column2, rows.height, rows.width, [&](int row, int column) { set(column, row); });
    }
}

}  // namespace

void DrawPixelLine(const PixelRows& rows, double x1, double y1, double x2, double y2, std::uint32_t value) {
    // Nearly every line of a map lies inside the picture (a NaN end fails
    // the test, so both ends are finite too).
    const bool inside = (x1 >= 0) & (x2 >= 0) & (y1 >= 0) & (y2 >= 0) & (x1 < rows.width) & (x2 < rows.width) &
                        (y1 < rows.height) & (y2 < rows.height);
    if (inside) {
        // Truncated, a coordinate of 0 or more is rounded down.
        WalkInside(rows, static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2), static_cast<int>(y2), value);
        return;
    }
    if (!std::isfinite(x2 - x1) || !std::isfinite(y2 - y1)) return;
    WalkBetween(rows, std::floor(x1), std::floor(y1), std::floor(x2), std::floor(y2), value);
}

void DrawPixelLineBetween(const PixelRows& rows, int column1, int row1, int column2, int row2, std::uint32_t value) {
    const bool inside = (column1 >= 0) & (column2 >= 0) & (row1 >= 0) & (row2 >= 0) & (column1 < rows.width) &
                        (column2 < rows.width) & (row1 < rows.height) & (row2 < rows.height);
    if (inside) {
        WalkInside(rows, column1, row1, column2, row2, value);
        return;
    }
    WalkBetween(rows, column1, row1, column2, row2, value);
}

}  // namespace corvex
