#include "mapdisplay/qt/PictureOnHugePages.h"

#include <cstdlib>

#include "foundation/HugePages.h"

namespace corvex {

QImage PictureOnHugePages(int width, int height, QImage::Format format) {
    // The row length QImage gives a picture of its own: whole 32-bit words.
    const qsizetype bitsPerLine = qsizetype{width} * QImage::toPixelFormat(format).bitsPerPixel();
    const qsizetype bytesPerLine = (bitsPerLine + 31) / 32 * 4;
    // No pixels, or more bytes than any picture has (whose product could
    // overflow): QImage's own answer.
    if (width <= 0 || height <= 0 || bytesPerLine <= 0 || bytesPerLine > (qsizetype{1} << 40) / height) {
        return {width, height, format};
    }
    void* pixels = AllocateOnHugePages(static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(height));
    if (!pixels) return {width, height, format};
    QImage picture(
        static_cast<uchar*>(pixels), width, height, bytesPerLine, format, [](void* kept) { std::free(kept); }, pixels);
    if (picture.isNull()) std::free(pixels);
    return picture.isNull() ? QImage(width, height, format) : picture;
}

}  // namespace corvex
