#include "mapdisplay/qt/PngEncoding.h"

#include <zlib.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace corvex {

namespace {

// The picture's rows are packed in this many bands at once, each by a
// deflate stream of its own; the streams are joined into the one zlib
// stream a PNG holds. A fixed number, so that a picture always gives the
// same file, whatever the machine.
constexpr int kBands = 4;
// Below this many rows a band is not worth a thread.
constexpr int kLeastBandRows = 64;

void AppendBigEndian(QByteArray& bytes, std::uint32_t value) {
    const char be[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
                        static_cast<char>(value)};
    bytes.append(be, 4);
}

std::string_view BytesOf(const unsigned char* bytes, size_t length) {
    return {reinterpret_cast<const char*>(bytes), length};
}

// A chunk: its length, type and data (in pieces, joined), and the CRC of its
// type and data.
void AppendChunk(QByteArray& file, const char* type, const std::vector<std::string_view>& pieces) {
    size_t length = 0;
    for (const std::string_view piece : pieces) length += piece.size();
    AppendBigEndian(file, static_cast<std::uint32_t>(length));
    file.append(type, 4);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    for (const std::string_view piece : pieces) {
        file.append(piece.data(), static_cast<qsizetype>(piece.size()));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(piece.data()), static_cast<uInt>(piece.size()));
    }
    AppendBigEndian(file, static_cast<std::uint32_t>(crc));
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

// One band of rows, packed as raw deflate data that ends on a byte
// boundary (or ends the whole stream, for the last band), with the
// Adler-32 and the length of the filtered bytes it packs.
struct Band {
    int firstRow = 0, endRow = 0;
    bool last = false;
    std::unique_ptr<unsigned char[]> packed;
    size_t packedBytes = 0;
    uLong adler = 0;
    uLong filteredBytes = 0;
    bool failed = true;
};

void PackBand(const QImage& image, bool alpha, Band& band) {
    const int width = image.width();
    z_stream stream{};
    // Raw deflate (no zlib header of its own): the bands are joined under one.
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_RLE) != Z_OK) return;
    std::vector<unsigned char> row(1 + static_cast<size_t>(width) * (alpha ? 4 : 3));
    const uLong filtered = static_cast<uLong>(row.size()) * static_cast<uLong>(band.endRow - band.firstRow);
    // Room for the whole band (and the flush's few bytes), so that each row
    // packs in one call; left as it is allocated, so that the pages the
    // packing never reaches are never touched.
    const size_t room = deflateBound(&stream, filtered) + 64;
    band.packed = std::make_unique_for_overwrite<unsigned char[]>(room);
    stream.next_out = band.packed.get();
    stream.avail_out = static_cast<uInt>(std::min<size_t>(room, UINT32_MAX));
    uLong adler = adler32(0, nullptr, 0);
    bool failed = false;
    for (int y = band.firstRow; y < band.endRow && !failed; ++y) {
        FilterRow(reinterpret_cast<const QRgb*>(image.constScanLine(y)), width, alpha, row);
        adler = adler32(adler, row.data(), static_cast<uInt>(row.size()));
        stream.next_in = row.data();
        stream.avail_in = static_cast<uInt>(row.size());
        // A band before the last ends with a full flush: its data ends on a
        // byte boundary and the next band's stream can follow it directly.
        const int flush = y + 1 < band.endRow ? Z_NO_FLUSH : (band.last ? Z_FINISH : Z_FULL_FLUSH);
        const int result = deflate(&stream, flush);
        const bool done = flush == Z_FINISH ? result == Z_STREAM_END : result == Z_OK;
        failed = !done || stream.avail_in != 0;
    }
    band.packedBytes = static_cast<size_t>(stream.next_out - band.packed.get());
    deflateEnd(&stream);
    band.adler = adler;
    band.filteredBytes = filtered;
    band.failed = failed;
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

    // Deflate is most of the time a picture takes; its bands pack on
    // threads of their own, and the calling thread packs the first.
    const int bands = std::clamp(height / kLeastBandRows, 1, kBands);
    std::array<Band, kBands> band;
    for (int i = 0; i < bands; ++i) {
        band[i].firstRow = static_cast<int>(static_cast<long long>(height) * i / bands);
        band[i].endRow = static_cast<int>(static_cast<long long>(height) * (i + 1) / bands);
        band[i].last = i + 1 == bands;
    }
    std::vector<std::thread> helpers;
    for (int i = 1; i < bands; ++i) {
        try {
            helpers.emplace_back([&image, alpha, &b = band[i]] { PackBand(image, alpha, b); });
        } catch (const std::system_error&) {
            PackBand(image, alpha, band[i]);  // no thread to be had: packed here instead
        }
    }
    PackBand(image, alpha, band[0]);
    for (std::thread& helper : helpers) helper.join();

    // The zlib stream: its header (deflate, a 32 K window, the fastest
    // level), the bands' data, and the Adler-32 of every filtered byte.
    const std::array<unsigned char, 2> zlibHeader = {0x78, 0x01};
    uLong adler = band[0].adler;
    for (int i = 0; i < bands; ++i) {
        if (band[i].failed) return {};
        if (i > 0) adler = adler32_combine(adler, band[i].adler, static_cast<z_off_t>(band[i].filteredBytes));
    }
    const std::array<unsigned char, 4> adlerBytes = {
        static_cast<unsigned char>(adler >> 24), static_cast<unsigned char>(adler >> 16),
        static_cast<unsigned char>(adler >> 8), static_cast<unsigned char>(adler)};
    std::vector<std::string_view> idat = {BytesOf(zlibHeader.data(), zlibHeader.size())};
    size_t idatBytes = zlibHeader.size() + adlerBytes.size();
    for (int i = 0; i < bands; ++i) {
        idat.push_back(BytesOf(band[i].packed.get(), band[i].packedBytes));
        idatBytes += band[i].packedBytes;
    }
    idat.push_back(BytesOf(adlerBytes.data(), adlerBytes.size()));

    // Signature, then each chunk's 12 bytes around its data.
    QByteArray file;
    file.reserve(static_cast<qsizetype>(8 + 12 + header.size() + 12 + idatBytes + 12));
    file.append("\x89PNG\r\n\x1a\n", 8);
    AppendChunk(file, "IHDR", {std::string_view(header.constData(), static_cast<size_t>(header.size()))});
    AppendChunk(file, "IDAT", idat);
    AppendChunk(file, "IEND", {});
    return file;
}

}  // namespace corvex
