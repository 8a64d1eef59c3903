#include "mapdisplay/qt/PngEncoding.h"

#include <zlib.h>

#include <QImage>
#include <cstdint>
#include <vector>

namespace corvex {

namespace {

void AppendBigEndian(QByteArray& bytes, std::uint32_t value) {
    const char be[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
                        static_cast<char>(value)};
    bytes.append(be, 4);
}

// A chunk: its length, type and data, and the CRC of its type and data.
void AppendChunk(QByteArray& file, const char* type, const QByteArray& data) {
    AppendBigEndian(file, static_cast<std::uint32_t>(data.size()));
    const qsizetype start = file.size();
    file.append(type, 4);
    file.append(data);
    const auto* typed = reinterpret_cast<const Bytef*>(file.constData() + start);
    AppendBigEndian(file, static_cast<std::uint32_t>(crc32(0, typed, static_cast<uInt>(file.size() - start))));
}

// Fills `row` with the filter type byte and the image row's channels, each
// less the same channel of the pixel to its left (PNG's Sub filter). One
// loop for each pixel size, so that each pixel is a few plain steps.
template <int kChannels>
void FilterRowOf(const QRgb* pixels, int width, unsigned char* out) {
    QRgb left = 0;
    for (int x = 0; x < width; ++x, out += kChannels) {
        const QRgb pixel = pixels[x];
        out[0] = static_cast<unsigned char>(qRed(pixel) - qRed(left));
        out[1] = static_cast<unsigned char>(qGreen(pixel) - qGreen(left));
        out[2] = static_cast<unsigned char>(qBlue(pixel) - qBlue(left));
        if constexpr (kChannels == 4) out[3] = static_cast<unsigned char>(qAlpha(pixel) - qAlpha(left));
        left = pixel;
    }
}

void FilterRow(const QRgb* pixels, int width, bool alpha, std::vector<unsigned char>& row) {
    row[0] = 1;  // Sub
    if (alpha) {
        FilterRowOf<4>(pixels, width, row.data() + 1);
    } else {
        FilterRowOf<3>(pixels, width, row.data() + 1);
    }
}

}  // namespace

QByteArray EncodePng(const QImage& source) {
    if (source.isNull()) return {};
    const bool alpha = source.hasAlphaChannel();
    const QImage image = source.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const int width = image.width(), height = image.height();

    QByteArray header;
    AppendBigEndian(header, static_cast<std::uint32_t>(width));
    AppendBigEndian(header, static_cast<std::uint32_t>(height));
    // 8 bits a channel; RGB or RGBA; deflate, adaptive filtering, no interlace.
    const char form[5] = {8, static_cast<char>(alpha ? 6 : 2), 0, 0, 0};
    header.append(form, 5);

    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK) return {};
    std::vector<unsigned char> row(1 + static_cast<size_t>(width) * (alpha ? 4 : 3));
    QByteArray packed;
    std::vector<unsigned char> out(1 << 16);
    bool failed = false;
    for (int y = 0; y < height && !failed; ++y) {
        FilterRow(reinterpret_cast<const QRgb*>(image.constScanLine(y)), width, alpha, row);
        stream.next_in = row.data();
        stream.avail_in = static_cast<uInt>(row.size());
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        int result = Z_OK;
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            result = deflate(&stream, flush);
            if (result == Z_STREAM_ERROR) {
                failed = true;
                break;
            }
            packed.append(reinterpret_cast<const char*>(out.data()),
                          static_cast<qsizetype>(out.size() - stream.avail_out));
        } while (stream.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    }
    deflateEnd(&stream);
    if (failed) return {};

    QByteArray file("\x89PNG\r\n\x1a\n", 8);
    AppendChunk(file, "IHDR", header);
    AppendChunk(file, "IDAT", packed);
    AppendChunk(file, "IEND", {});
    return file;
}

}  // namespace corvex
