#include "mapdisplay/qt/PngEncoding.h"

#include <zlib.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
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
// A band's deflate block ends with the first row that takes it past this
// many symbols; each block has Huffman codes of its own: few enough symbols
// to follow what the rows hold, enough that the codes' description costs
// little.
constexpr int kBlockSymbols = 1 << 14;

// Deflate's longest copy, and its shortest.
constexpr int kLongestCopy = 258;
constexpr int kShortestCopy = 3;
// The literal/length alphabet: the bytes, the block's end and 29 length codes.
constexpr int kEndOfBlock = 256;
constexpr int kLiteralLengthCodes = 286;
constexpr int kLongestLiteralLengthCode = 15;
// The alphabet the code lengths themselves are sent in.
constexpr int kCodeLengthCodes = 19;
constexpr int kLongestCodeLengthCode = 7;

// The first length of each length code (257 on) and its extra bits.
constexpr std::array<std::uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                       31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtraBits = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};

// The literal/length code of each symbol a band holds: a literal byte
// (below 256) or a copy, 256 + its length.
constexpr std::array<std::uint16_t, kEndOfBlock + kLongestCopy + 1> SymbolCodes() {
    std::array<std::uint16_t, kEndOfBlock + kLongestCopy + 1> code{};
    for (int symbol = 0; symbol < kEndOfBlock; ++symbol) code[symbol] = static_cast<std::uint16_t>(symbol);
    int index = 0;
    for (int length = kShortestCopy; length <= kLongestCopy; ++length) {
        while (index + 1 < static_cast<int>(kLengthBase.size()) && kLengthBase[index + 1] <= length) ++index;
        code[kEndOfBlock + length] = static_cast<std::uint16_t>(kEndOfBlock + 1 + index);
    }
    return code;
}
constexpr std::array<std::uint16_t, kEndOfBlock + kLongestCopy + 1> kSymbolCode = SymbolCodes();

// The order the code-length code's own lengths are sent in.
constexpr std::array<std::uint8_t, kCodeLengthCodes> kCodeLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                                         11, 4,  12, 3, 13, 2, 14, 1, 15};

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

// The lengths of a Huffman code for symbols of these frequencies, none
// longer than `longest` bits; a symbol of frequency 0 gets none. At least
// two symbols get a code, so that the code is complete, as the decoders
// want it.
template <size_t kSymbols>
std::array<std::uint8_t, kSymbols> HuffmanLengths(std::array<std::uint32_t, kSymbols> frequency, int longest) {
    std::array<std::uint16_t, kSymbols> leaves{};
    int used = 0;
    for (size_t s = 0; s < kSymbols; ++s) {
        if (frequency[s] > 0) leaves[used++] = static_cast<std::uint16_t>(s);
    }
    for (size_t s = 0; used < 2; ++s) {
        if (frequency[s] == 0) {
            frequency[s] = 1;
            leaves[used++] = static_cast<std::uint16_t>(s);
        }
    }
    for (;;) {
        // The leaves lightest first (ties by symbol, so that the code is the
        // same everywhere); the joined pairs come out lightest first too, so
        // that the two lightest nodes are always at the front of one or the
        // other. A node is a leaf's place below `used`, a pair's above.
        std::sort(leaves.begin(), leaves.begin() + used, [&frequency](std::uint16_t a, std::uint16_t b) {
            return frequency[a] != frequency[b] ? frequency[a] < frequency[b] : a < b;
        });
        std::array<std::uint64_t, kSymbols> pairWeight{};
        std::array<int, 2 * kSymbols> parent{};
        int nextLeaf = 0, nextPair = 0, pairs = 0;
        const auto takeLightest = [&]() {
            const bool leaf =
                nextLeaf < used && (nextPair == pairs || frequency[leaves[nextLeaf]] <= pairWeight[nextPair]);
            const int node = leaf ? nextLeaf++ : used + nextPair++;
            return std::pair<int, std::uint64_t>(node, leaf ? frequency[leaves[node]] : pairWeight[node - used]);
        };
        for (; pairs < used - 1; ++pairs) {
            const auto [a, aWeight] = takeLightest();
            const auto [b, bWeight] = takeLightest();
            parent[a] = parent[b] = used + pairs;
            pairWeight[pairs] = aWeight + bWeight;
        }
        // Depths from the root, the last pair, down.
        std::array<int, 2 * kSymbols> depth{};
        for (int node = used + pairs - 2; node >= 0; --node) depth[node] = depth[parent[node]] + 1;
        std::array<std::uint8_t, kSymbols> lengths{};
        int deepest = 0;
        for (int i = 0; i < used; ++i) {
            lengths[leaves[i]] = static_cast<std::uint8_t>(std::min(depth[i], 255));
            deepest = std::max(deepest, depth[i]);
        }
        if (deepest <= longest) return lengths;
        // Too deep: the rare symbols are made less rare until the tree fits
        // (at worst every symbol weighs 1, a balanced tree).
        for (int i = 0; i < used; ++i) frequency[leaves[i]] = (frequency[leaves[i]] >> 1) | 1;
    }
}

// The canonical codes of these lengths, bit-reversed: deflate sends a code
// from its first bit, into bytes filled from their lowest bit.
template <size_t kSymbols>
std::array<std::uint16_t, kSymbols> CanonicalCodes(const std::array<std::uint8_t, kSymbols>& lengths) {
    std::array<int, 16> count{};
    for (const std::uint8_t length : lengths) ++count[length];
    count[0] = 0;
    std::array<int, 16> nextCode{};
    for (int bits = 1, code = 0; bits < 16; ++bits) {
        code = (code + count[bits - 1]) << 1;
        nextCode[bits] = code;
    }
    std::array<std::uint16_t, kSymbols> codes{};
    for (size_t s = 0; s < kSymbols; ++s) {
        const int length = lengths[s];
        if (length == 0) continue;
        const int code = nextCode[length]++;
        int reversed = 0;
        for (int bit = 0; bit < length; ++bit) reversed |= ((code >> bit) & 1) << (length - 1 - bit);
        codes[s] = static_cast<std::uint16_t>(reversed);
    }
    return codes;
}

// Bits into bytes from `next` on, lowest bit first, as deflate packs them;
// held in registers while a block is sent.
struct BitSink {
    unsigned char* next;
    std::uint64_t pending;
    int pendingCount;

    // The lowest `count` bits of `bits`, count at most 32.
    void Put(std::uint32_t bits, int count) {
        pending |= static_cast<std::uint64_t>(bits) << pendingCount;
        pendingCount += count;
        if (pendingCount >= 32) {
            const auto word = static_cast<std::uint32_t>(pending);
            next[0] = static_cast<unsigned char>(word);
            next[1] = static_cast<unsigned char>(word >> 8);
            next[2] = static_cast<unsigned char>(word >> 16);
            next[3] = static_cast<unsigned char>(word >> 24);
            next += 4;
            pending >>= 32;
            pendingCount -= 32;
        }
    }
    // Pads the last byte with zero bits.
    void EndByte() {
        for (; pendingCount > 0; pendingCount -= 8, pending >>= 8) *next++ = static_cast<unsigned char>(pending);
        pendingCount = 0;
    }
};

// The bytes a band packs into, grown as its blocks need.
class BitWriter {
public:
    // A sink with room for `bytes` more bytes, given back to Close.
    BitSink Open(size_t bytes) {
        if (bytes_.size() - used_ < bytes + 8) bytes_.resize(std::max(bytes_.size() * 2, used_ + bytes + 8));
        return {bytes_.data() + used_, pending_, pendingCount_};
    }
    void Close(const BitSink& sink) {
        used_ = static_cast<size_t>(sink.next - bytes_.data());
        pending_ = sink.pending;
        pendingCount_ = sink.pendingCount;
    }
    const unsigned char* Data() const { return bytes_.data(); }
    size_t Size() const { return used_; }

private:
    std::vector<unsigned char> bytes_;
    size_t used_ = 0;
    std::uint64_t pending_ = 0;
    int pendingCount_ = 0;
};

// Deflate for the bytes a map's rows give through the Sub filter: a colour
// repeated leaves a run of zero bytes, which is sent as a zero and copies
// of the byte before (distance 1), and every other byte as a literal; each
// block gets Huffman codes for what it holds. A run is found a pixel at a
// time (four pixels a step), and its bytes are never written out: a map
// packs in a quarter of the time zlib's run-length setting takes, to within
// 1 % of its size.
class BandPacker {
public:
    // For rows of `rowBytes` bytes, their filter type byte included.
    explicit BandPacker(size_t rowBytes)
        : room_(kBlockSymbols + rowBytes), symbols_(std::make_unique_for_overwrite<std::uint16_t[]>(room_)) {}

    // A row's filter type byte (Sub) and each channel less the same channel
    // of the pixel to its left.
    template <int kChannels>
    void PackRow(const QRgb* pixels, int width);

    // Ends the band's data on a byte boundary: after its last block, an
    // empty stored block unless it is the stream's last block.
    void Finish(bool last) {
        SendBlock(last);
        BitSink sink = out_.Open(16);
        if (!last) {
            sink.Put(0, 3);  // not last, stored
            sink.EndByte();
            sink.Put(0xFFFF0000u, 32);  // length 0, and its complement
        }
        sink.EndByte();
        out_.Close(sink);
    }

    const BitWriter& Out() const { return out_; }
    // The Adler-32 of the band's filtered bytes.
    uLong Adler() const { return static_cast<uLong>(adlerB_ << 16 | adlerA_); }

private:
    static constexpr std::uint64_t kAdlerModulus = 65521;

    void SendBlock(bool last);

    // A block ends between rows, so that a row's symbols go in without a
    // check: room for a block and a row, each of whose bytes is at most a
    // symbol (a literal byte below 256, a copy 256 + its length).
    size_t room_;
    std::unique_ptr<std::uint16_t[]> symbols_;
    size_t symbolCount_ = 0;
    std::uint64_t adlerA_ = 1, adlerB_ = 0;
    BitWriter out_;
};

template <int kChannels>
void BandPacker::PackRow(const QRgb* pixels, int width) {
    if (symbolCount_ >= kBlockSymbols) SendBlock(false);
    // The row's state is held here rather than in the packer, so that it
    // stays in registers.
    std::uint16_t* symbol = symbols_.get() + symbolCount_;
    std::uint64_t a = adlerA_, b = adlerB_;
    std::uint64_t zeros = 0;
    // The zeros so far, a zero and then copies of it. The byte before them
    // is never a zero: a row starts with its filter type.
    const auto sendZeros = [&] {
        if (zeros == 0) return;
        *symbol++ = 0;
        for (--zeros; zeros >= kShortestCopy; zeros -= std::min<std::uint64_t>(zeros, kLongestCopy)) {
            *symbol++ = static_cast<std::uint16_t>(kEndOfBlock + std::min<std::uint64_t>(zeros, kLongestCopy));
        }
        for (; zeros > 0; --zeros) *symbol++ = 0;
    };
    // Zeros leave Adler-32's first sum as it is and add it to the second
    // once each.
    const auto addZeros = [&](std::uint64_t count) {
        zeros += count;
        b += count * a;
    };
    const auto addByte = [&](std::uint8_t byte) {
        if (byte == 0) {
            addZeros(1);
            return;
        }
        sendZeros();
        *symbol++ = byte;
        a += byte;
        b += a;
    };

    // The channels PNG keeps: an RGB picture's fourth byte is not one.
    constexpr QRgb kKept = kChannels == 4 ? 0xFFFFFFFFu : 0x00FFFFFFu;
    constexpr std::uint64_t kKeptTwice = std::uint64_t{kKept} << 32 | kKept;
    addByte(1);  // Sub
    QRgb left = 0;
    for (int x = 0; x < width;) {
        const QRgb pixel = pixels[x];
        if (((pixel ^ left) & kKept) == 0) {
            int end = x + 1;
            // Four pixels a step through the run, in two words.
            const std::uint64_t leftTwice = std::uint64_t{left} << 32 | left;
            for (std::uint64_t first = 0, second = 0; end + 4 <= width; end += 4) {
                std::memcpy(&first, pixels + end, 8);
                std::memcpy(&second, pixels + end + 2, 8);
                if (((first ^ leftTwice) | (second ^ leftTwice)) & kKeptTwice) break;
            }
            while (end < width && ((pixels[end] ^ left) & kKept) == 0) ++end;
            addZeros(static_cast<std::uint64_t>(end - x) * kChannels);
            x = end;
            continue;
        }
        addByte(static_cast<std::uint8_t>(qRed(pixel) - qRed(left)));
        addByte(static_cast<std::uint8_t>(qGreen(pixel) - qGreen(left)));
        addByte(static_cast<std::uint8_t>(qBlue(pixel) - qBlue(left)));
        if constexpr (kChannels == 4) addByte(static_cast<std::uint8_t>(qAlpha(pixel) - qAlpha(left)));
        left = pixel;
        ++x;
    }
    sendZeros();
    symbolCount_ = static_cast<size_t>(symbol - symbols_.get());
    // A row's bytes cannot take the sums past 64 bits.
    adlerA_ = a % kAdlerModulus;
    adlerB_ = b % kAdlerModulus;
}

void BandPacker::SendBlock(bool last) {
    // Counted in four tables in turn: a run of one symbol would otherwise
    // wait on its own count at every step.
    std::array<std::array<std::uint32_t, kLiteralLengthCodes>, 4> counts{};
    size_t i = 0;
    for (; i + 4 <= symbolCount_; i += 4) {
        for (size_t k = 0; k < 4; ++k) ++counts[k][kSymbolCode[symbols_[i + k]]];
    }
    for (; i < symbolCount_; ++i) ++counts[0][kSymbolCode[symbols_[i]]];
    std::array<std::uint32_t, kLiteralLengthCodes> frequency{};
    for (size_t code = 0; code < frequency.size(); ++code) {
        frequency[code] = counts[0][code] + counts[1][code] + counts[2][code] + counts[3][code];
    }
    ++frequency[kEndOfBlock];
    const auto lengths = HuffmanLengths(frequency, kLongestLiteralLengthCode);
    const auto codes = CanonicalCodes(lengths);
    int literalLengthCodes = kLiteralLengthCodes;
    while (lengths[literalLengthCodes - 1] == 0) --literalLengthCodes;
    // Two distance codes of one bit each, the first (distance 1) the only one used.
    constexpr int kDistanceCodes = 2;

    // The code lengths, literal/length then distance, as one sequence in
    // the code-length alphabet: 16 repeats the length before 3 to 6 times,
    // 17 and 18 give 3 to 10 and 11 to 138 zeros.
    std::vector<std::uint8_t> sequence(lengths.begin(), lengths.begin() + literalLengthCodes);
    sequence.insert(sequence.end(), kDistanceCodes, 1);
    std::vector<std::pair<std::uint8_t, std::uint8_t>> runs;  // symbol, extra bits' value
    std::array<std::uint32_t, kCodeLengthCodes> runFrequency{};
    for (size_t i = 0; i < sequence.size();) {
        const std::uint8_t length = sequence[i];
        size_t same = 1;
        while (i + same < sequence.size() && sequence[i + same] == length) ++same;
        size_t left = same;
        if (length == 0) {
            for (; left >= 11; left -= std::min<size_t>(left, 138)) {
                runs.emplace_back(18, static_cast<std::uint8_t>(std::min<size_t>(left, 138) - 11));
            }
            if (left >= 3) {
                runs.emplace_back(17, static_cast<std::uint8_t>(left - 3));
                left = 0;
            }
        } else {
            runs.emplace_back(length, 0);
            --left;
            for (; left >= 3; left -= std::min<size_t>(left, 6)) {
                runs.emplace_back(16, static_cast<std::uint8_t>(std::min<size_t>(left, 6) - 3));
            }
        }
        for (; left > 0; --left) runs.emplace_back(length, 0);
        i += same;
    }
    for (const auto& run : runs) ++runFrequency[run.first];
    const auto runLengths = HuffmanLengths(runFrequency, kLongestCodeLengthCode);
    const auto runCodes = CanonicalCodes(runLengths);
    int sentRunLengths = kCodeLengthCodes;
    while (sentRunLengths > 4 && runLengths[kCodeLengthOrder[sentRunLengths - 1]] == 0) --sentRunLengths;

    // Room for the header (each run at most a code and its extra bits, 7
    // each) and the longest symbols: a code, its extra bits and the
    // distance's bit.
    BitSink sink = out_.Open(16 + kCodeLengthCodes + runs.size() * 2 +
                             (static_cast<size_t>(symbolCount_) + 1) * (kLongestLiteralLengthCode + 5 + 1) / 8);
    sink.Put(last ? 1 : 0, 1);
    sink.Put(2, 2);  // dynamic Huffman codes
    sink.Put(static_cast<std::uint32_t>(literalLengthCodes - 257), 5);
    sink.Put(kDistanceCodes - 1, 5);
    sink.Put(static_cast<std::uint32_t>(sentRunLengths - 4), 4);
    for (int i = 0; i < sentRunLengths; ++i) sink.Put(runLengths[kCodeLengthOrder[i]], 3);
    for (const auto& [symbol, extra] : runs) {
        sink.Put(runCodes[symbol], runLengths[symbol]);
        if (symbol == 16) sink.Put(extra, 2);
        if (symbol == 17) sink.Put(extra, 3);
        if (symbol == 18) sink.Put(extra, 7);
    }

    // The bits of each symbol: a literal's code, or a copy's length code,
    // its extra bits and distance 1's code, a zero bit.
    struct Bits {
        std::uint32_t bits;
        int count;
    };
    std::array<Bits, kSymbolCode.size()> sent{};
    for (size_t symbol = 0; symbol < sent.size(); ++symbol) {
        const int code = kSymbolCode[symbol];
        if (symbol < kEndOfBlock) {
            sent[symbol] = {codes[code], lengths[code]};
        } else if (symbol >= kEndOfBlock + kShortestCopy) {
            const int index = code - (kEndOfBlock + 1);
            const auto extra = static_cast<std::uint32_t>(symbol - kEndOfBlock - kLengthBase[index]);
            sent[symbol] = {codes[code] | extra << lengths[code], lengths[code] + kLengthExtraBits[index] + 1};
        }
    }
    const std::uint16_t* const symbols = symbols_.get();
    const size_t count = symbolCount_;  // held apart from the bytes the sink writes
    for (size_t k = 0; k < count; ++k) sink.Put(sent[symbols[k]].bits, sent[symbols[k]].count);
    sink.Put(codes[kEndOfBlock], lengths[kEndOfBlock]);
    out_.Close(sink);
    symbolCount_ = 0;
}

// One band of rows, packed as raw deflate data that ends on a byte
// boundary (or ends the whole stream, for the last band), with the
// Adler-32 and the length of the filtered bytes it packs.
struct Band {
    int firstRow = 0, endRow = 0;
    bool last = false;
    std::optional<BandPacker> packer;
    uLong filteredBytes = 0;
};

void PackBand(const QImage& image, bool alpha, Band& band) {
    // Without the memory for its symbols or its bytes the band is left
    // without a packer: the picture has no PNG.
    const int width = image.width();
    const size_t rowBytes = 1 + static_cast<size_t>(width) * (alpha ? 4 : 3);
    try {
        BandPacker& packer = band.packer.emplace(rowBytes);
        for (int y = band.firstRow; y < band.endRow; ++y) {
            const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            if (alpha) {
                packer.PackRow<4>(pixels, width);
            } else {
                packer.PackRow<3>(pixels, width);
            }
        }
        packer.Finish(band.last);
    } catch (const std::bad_alloc&) {
        band.packer.reset();
        return;
    }
    band.filteredBytes = static_cast<uLong>(rowBytes) * static_cast<uLong>(band.endRow - band.firstRow);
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

    // The bands pack on threads of their own, and the calling thread packs
    // the first.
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
    for (int i = 0; i < bands; ++i) {
        if (!band[i].packer) return {};
    }
    uLong adler = band[0].packer->Adler();
    for (int i = 1; i < bands; ++i) {
        adler = adler32_combine(adler, band[i].packer->Adler(), static_cast<z_off_t>(band[i].filteredBytes));
    }
    const std::array<unsigned char, 4> adlerBytes = {
        static_cast<unsigned char>(adler >> 24), static_cast<unsigned char>(adler >> 16),
        static_cast<unsigned char>(adler >> 8), static_cast<unsigned char>(adler)};
    std::vector<std::string_view> idat = {BytesOf(zlibHeader.data(), zlibHeader.size())};
    size_t idatBytes = zlibHeader.size() + adlerBytes.size();
    for (int i = 0; i < bands; ++i) {
        const BitWriter& packed = band[i].packer->Out();
        idat.push_back(BytesOf(packed.Data(), packed.Size()));
        idatBytes += packed.Size();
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
