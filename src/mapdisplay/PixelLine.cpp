#include "mapdisplay/PixelLine.h"

#include <algorithm>
#include <cmath>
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

}  // namespace

void DrawPixelLine(const PixelRows& rows, double x1, double y1, double x2, double y2, std::uint32_t value) {
    if (!std::isfinite(x2 - x1) || !std::isfinite(y2 - y1)) return;
    const double column1 = std::floor(x1), row1 = std::floor(y1);
    const double column2 = std::floor(x2), row2 = std::floor(y2);
    auto set = [&](std::ptrdiff_t column, std::ptrdiff_t row) { rows.pixels[row * rows.stride + column] = value; };
    if (std::fabs(column2 - column1) >= std::fabs(row2 - row1)) {
        Walk(column1, row1, column2, row2, rows.width, rows.height, [&](int column, int row) { set(column, row); });
    } else {
        Walk(row1, column1, row2, column2, rows.height, rows.width, [&](int row, int column) { set(column, row); });
    }
}

}  // namespace corvex
