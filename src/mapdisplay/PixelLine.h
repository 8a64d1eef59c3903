#pragma once
// Lines one pixel wide set straight into a 32-bit image, the width of
// nearly every line of a map. A general painter spends far more on each of
// a map's hundreds of thousands of short lines than setting their pixels
// costs.

#include <cstddef>
#include <cstdint>

namespace corvex {

// Rows of 32-bit pixels: pixel (column, row) is at
// pixels[row * stride + column].
struct PixelRows {
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    std::ptrdiff_t stride = 0;  // in pixels
};

// Sets to `value` the pixels of the line from (x1, y1) to (x2, y2), in
// pixel coordinates (pixel (i, j) covers i <= x < i + 1, j <= y < j + 1):
// the line between the pixels of its two ends, both included, with one
// pixel in each column when it is more across than down (one in each row
// otherwise), each touching the one before. The same pixels either way
// round. Pixels outside the rows are left out; a line with an end that is
// not a finite number, or with ends too far apart to subtract, sets nothing.
void DrawPixelLine(const PixelRows& rows, double x1, double y1, double x2, double y2, std::uint32_t value);

// The pixels DrawPixelLine sets for a line whose ends lie in pixels
// (column1, row1) and (column2, row2): they depend on these alone.
void DrawPixelLineBetween(const PixelRows& rows, int column1, int row1, int column2, int row2, std::uint32_t value);

}  // namespace corvex
