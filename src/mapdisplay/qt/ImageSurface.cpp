#include "mapdisplay/qt/ImageSurface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPen>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "datafiles/WholeFile.h"
#include "foundation/HelperThreads.h"
#include "mapdisplay/OutlineCacheFile.h"
#include "mapdisplay/PixelLine.h"
#include "mapdisplay/PixelQueue.h"
#include "mapdisplay/qt/PictureOnHugePages.h"
#include "platform/qt/QtText.h"

namespace corvex {

namespace {

// One point is 20 user units: the map's units are twips of a screen on
// which the map fills 12000 x 9000.
constexpr double kUnitsPerPoint = 20;

}  // namespace

std::uint32_t PixelValue(Colour colour) { return qRgb(colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff); }

ImageSurface::ImageSurface(int widthPixels, int heightPixels, Colour background, UnitExtent extent)
    : image_(PictureOnHugePages(std::max(widthPixels, 1), std::max(heightPixels, 1), QImage::Format_RGB32)),
      background_(background) {
    mapping_ = MappingFor(image_.width(), image_.height(), extent);
    image_.fill(ToQColor(background_));
    while ((std::int64_t{kDrawnBlocksPerRow} << drawnBlockShift_) < image_.width()) ++drawnBlockShift_;
    drawnWide_ = image_.width();
    drawnHigh_ = image_.height();
    drawnBlocks_.assign(static_cast<size_t>(image_.height()) * kDrawnWordsPerRow, 0);
    restoredBlocks_ = drawnBlocks_;
    queue_ = std::make_unique<PixelQueue>(Helped());
}

ImageSurface::~ImageSurface() = default;

bool ImageSurface::Helped() const {
    // A helper sharing the one core this process may run on would only take
    // turns with the drawing.
    return !plain_ && UsableCores() >= 2;
}

void ImageSurface::DrawEachOperation(bool plain) {
    queue_->Settle();
    plain_ = plain;
    // Nothing drawn plainly is marked as drawn over the kept layer.
    if (plain) keptShown_ = false;
    queue_ = std::make_unique<PixelQueue>(Helped());
}

const QImage& ImageSurface::Image() const {
    // The picture may be shared from here on: the next pixel set takes the
    // pixels afresh, which leaves the shared copy as it is.
    rows_ = {};
    const_cast<ImageSurface*>(this)->FillIfPending();
    const_cast<ImageSurface*>(this)->FlushLines();
    painter_.reset();
    queue_->Settle();
    return image_;
}

void ImageSurface::FillIfPending() {
    if (!fillPending_) return;
    fillPending_ = false;
    rows_ = {};
    keptShown_ = false;
    // In stripes on both cores, as the drawing's first work (what waited is
    // done first: taking the pixels may copy them).
    queue_->Settle();
    auto* pixels = reinterpret_cast<std::uint32_t*>(image_.bits());
    const std::ptrdiff_t stride = image_.bytesPerLine() / 4;
    const int wide = image_.width(), high = image_.height();
    const std::uint32_t value = PixelValue(background_);
    queue_->Share(Stripes(), [=](int stripe) {
        for (int y = stripe * kStripeRows; y < std::min(high, (stripe + 1) * kStripeRows); ++y) {
            std::fill_n(pixels + y * stride, wide, value);
        }
    });
}

QPainter& ImageSurface::OpenPainter() {
    FillIfPending();
    queue_->Settle();
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(&image_);
        painter_->setRenderHint(QPainter::Antialiasing, false);
        painter_->setRenderHint(QPainter::TextAntialiasing);
    }
    return *painter_;
}

QPainter& ImageSurface::Painter() {
    FlushLines();
    cleared_ = false;
    return OpenPainter();
}

void ImageSurface::FlushLines() {
    if (pendingLines_.empty()) return;
    QPainter& painter = OpenPainter();
    painter.setPen(QPen(ToQColor(pendingColour_), PenPixels(pendingWidth_), Qt::SolidLine, Qt::SquareCap));
    painter.drawLines(pendingLines_.data(), static_cast<int>(pendingLines_.size()));
    pendingLines_.clear();
}

ImageSurface::UnitMapping ImageSurface::MappingFor(int widthPixels, int heightPixels, UnitExtent extent) {
    UnitMapping mapping;
    mapping.pixelsPerUnit = std::min(widthPixels / extent.wide, heightPixels / extent.high);
    mapping.offsetX = (widthPixels - extent.wide * mapping.pixelsPerUnit) / 2;
    return mapping;
}

void ImageSurface::Clear() {
    cleared_ = true;
    pendingLines_.clear();
    painter_.reset();
    // Filled when something is drawn: a kept layer restored first covers
    // the whole picture anyway.
    fillPending_ = true;
    textX_ = textY_ = 0;
}

void ImageSurface::Line(double x1, double y1, double x2, double y2, Colour colour) {
    lastX_ = x2;
    lastY_ = y2;
    if (PenPixels() == 1) {
        // Set straight into the pixels (wider lines waiting come first).
        const QPointF from = mapping_.ToPixels(x1, y1);
        const QPointF to = mapping_.ToPixels(x2, y2);
        // Both ends beyond one edge: no pixel to walk (the patterns of a
        // busy channel's distant stations).
        if (BeyondOneEdge(from, to)) {
            cleared_ = false;
            return;
        }
        const PixelRows& rows = Pixels();
        MarkLineDrawn(from, to, 0);
        SetPixelLine(rows, from, to, PixelOf(colour));
        return;
    }
    WideLine(x1, y1, x2, y2, colour);
}

void ImageSurface::Polyline(std::span<const CurvePoint> points, Colour colour) {
    if (plain_ || PenPixels() != 1 || points.size() < 2) {
        // The plain drawing, the reference, draws a line at a time.
        Surface::Polyline(points, colour);
        return;
    }
    // The thin lines of Line, each point converted and put on its pixel
    // once for the two lines it ends and starts: a busy channel's patterns
    // are some 85 000 lines, most of a replot's drawing.
    const std::uint32_t value = PixelOf(colour);
    QPointF from = mapping_.ToPixels(points[0].x, points[0].y);
    PixelEnd fromPixel = PixelEndOf(from);
    for (size_t i = 1; i < points.size(); ++i) {
        const QPointF to = mapping_.ToPixels(points[i].x, points[i].y);
        const PixelEnd toPixel = PixelEndOf(to);
        if (!BeyondOneEdge(from, to)) {
            const PixelRows& rows = Pixels();
            MarkLineDrawn(from, to, 0);
            SetPixelLine(rows, from, fromPixel, to, toPixel, value);
        }
        from = to;
        fromPixel = toPixel;
    }
    lastX_ = points.back().x;
    lastY_ = points.back().y;
    cleared_ = false;
}

void ImageSurface::SetFarPixelLine(const PixelRows& rows, QPointF from, QPointF to, std::uint32_t value) {
    queue_->Settle();
    DrawPixelLine(rows, from.x(), from.y(), to.x(), to.y(), value);
}

void ImageSurface::WideLine(double x1, double y1, double x2, double y2, Colour colour) {
    if (x1 == x2 && y1 == y2) {
        const double size = PenPixels();
        QPointF centre = mapping_.ToPixels(x1, y1);
        const QRectF dot(centre.x() - size / 2, centre.y() - size / 2, size, size);
        if (plain_) {
            Painter().fillRect(dot, ToQColor(colour));
        } else {
            FillPixels(dot, colour);
        }
        return;
    }
    const QPointF from = mapping_.ToPixels(x1, y1);
    const QPointF to = mapping_.ToPixels(x2, y2);
    if (PenPixels() == 2) {
        TwoPixelLine(from, to, colour);
        return;
    }
    if (plain_) {
        QPainter& painter = Painter();
        painter.setPen(QPen(ToQColor(colour), PenPixels(), Qt::SolidLine, Qt::SquareCap));
        painter.drawLine(from, to);
        return;
    }
    // A line wholly outside the image sets no pixel: most of an outline
    // around a near home lies beyond the map.
    const double margin = CullMarginPixels();
    if (std::max(from.x(), to.x()) < -margin || std::min(from.x(), to.x()) > image_.width() + margin ||
        std::max(from.y(), to.y()) < -margin || std::min(from.y(), to.y()) > image_.height() + margin) {
        return;
    }
    if (from.x() == to.x() || from.y() == to.y()) {
        // Across or down: the rectangle the square-capped line covers.
        const double half = PenPixels() / 2;
        FillPixels(QRectF(QPointF(std::min(from.x(), to.x()) - half, std::min(from.y(), to.y()) - half),
                          QPointF(std::max(from.x(), to.x()) + half, std::max(from.y(), to.y()) + half)),
                   colour);
        return;
    }
    if (!pendingLines_.empty() && (colour != pendingColour_ || lineWidth_ != pendingWidth_)) FlushLines();
    pendingColour_ = colour;
    pendingWidth_ = lineWidth_;
    pendingLines_.emplace_back(from, to);
    MarkLineDrawn(from, to, CullMarginPixels());
    cleared_ = false;
}

void ImageSurface::TwoPixelLine(QPointF from, QPointF to, Colour colour) {
    // The start-up window's outline is some 300 000 short lines two pixels
    // wide, 60 ms through the painter and a few set straight. Two lines
    // the walker sets one pixel wide, half a pixel to either side of this
    // one across its run (down when it runs more across than down, right
    // otherwise): their ends are the rows (or columns) the pen's width
    // covers there, and they lie exactly a pixel apart, as both ends of one
    // round down to those of the other less one.
    // An end that is no finite number sets nothing, as for a thin line.
    if (!std::isfinite(from.x() + from.y() + to.x() + to.y())) {
        cleared_ = false;
        return;
    }
    const bool across =
        std::fabs(std::floor(to.x()) - std::floor(from.x())) >= std::fabs(std::floor(to.y()) - std::floor(from.y()));
    const double right = across ? 0 : 0.5, down = across ? 0.5 : 0;
    // Both ends beyond one edge, by more than the pen: nothing to set.
    if ((from.x() < -1 && to.x() < -1) || (from.y() < -1 && to.y() < -1) ||
        (from.x() >= drawnWide_ + 1 && to.x() >= drawnWide_ + 1) ||
        (from.y() >= drawnHigh_ + 1 && to.y() >= drawnHigh_ + 1)) {
        cleared_ = false;
        return;
    }
    const PixelRows& rows = Pixels();
    MarkLineDrawn(from, to, 2);
    const std::uint32_t value = PixelOf(colour);
    // Both in their place in the order of the pixel work, as a thin line.
    SetPixelLine(rows, QPointF(from.x() - right, from.y() - down), QPointF(to.x() - right, to.y() - down), value);
    SetPixelLine(rows, QPointF(from.x() + right, from.y() + down), QPointF(to.x() + right, to.y() + down), value);
    // Square ends, as the pen's caps: the pixels whose centres lie within a
    // pixel of the end both ways, as a dot of this width fills them, so
    // that the dot a polyline starts with is always under its first line.
    // Filled here without FillPixels' clipping: there are two for each line.
    for (const QPointF end : {from, to}) {
        const QRectF square(end.x() - 1, end.y() - 1, 2, 2);
        // Its edges rounded as FillPixels rounds them; near the picture's
        // edges (or far beyond them) FillPixels clips it.
        if (!(square.left() >= 0 && square.top() >= 0 && square.right() < rows.width - 1 &&
              square.bottom() < rows.height - 1)) {
            FillPixels(square, colour);
            continue;
        }
        const int left = qRound(square.left()), top = qRound(square.top());
        queue_->Fill(rows, left, top, left + 2, top + 2, value);
    }
}

std::optional<UnitArea> ImageSurface::ShownArea() const {
    if (plain_) return std::nullopt;
    const double margin = CullMarginPixels();
    const QPointF topLeft = mapping_.ToUnits(QPointF(-margin, -margin));
    const QPointF bottomRight = mapping_.ToUnits(QPointF(image_.width() + margin, image_.height() + margin));
    return UnitArea{topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y()};
}

std::optional<long> ImageSurface::PixelRowAcross(double y) const {
    // A line one pixel wide sets the row its height falls in (DrawPixelLine).
    const double row = std::floor(mapping_.ToPixels(0, y).y());
    if (plain_ || PenPixels() != 1 || !std::isfinite(row)) return std::nullopt;
    return static_cast<long>(row);
}

UnitArea ImageSurface::PictureArea() const {
    const QPointF topLeft = mapping_.ToUnits(QPointF(0, 0));
    const QPointF bottomRight = mapping_.ToUnits(QPointF(image_.width(), image_.height()));
    return UnitArea{topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y()};
}

void ImageSurface::DrawKeptLayer(const std::string& key, const std::function<bool(Surface&)>& draw) {
    const bool keepable = keepsLayers_ && !plain_ && cleared_ && !key.empty();
    if (keepable && kept_.key == key) {
        // Copied into the picture's own pixels: sharing the kept image would
        // copy it again at the first pixel drawn.
        painter_.reset();
        queue_->Settle();
        fillPending_ = false;
        if (keptShown_) {
            RestoreDrawnOver();
        } else {
            CopyPixels(kept_.image, image_);
            std::fill(drawnBlocks_.begin(), drawnBlocks_.end(), 0);
            keptShown_ = true;
        }
        lineWidth_ = kept_.lineWidth;
        lastX_ = kept_.lastX;
        lastY_ = kept_.lastY;
        textX_ = kept_.textX;
        textY_ = kept_.textY;
        cleared_ = false;
        return;
    }
    // The outlines' courses are computed on the other cores meanwhile: the
    // layer's pixels are set on this thread, unless a core is left over for
    // them beside the course helpers.
    queue_->Alone(UsableCores() < HelperThreadCount() + 3);
    const bool good = draw(*this);
    queue_->Alone(false);
    if (!keepable || !good) return;
    FlushLines();
    painter_.reset();
    FillIfPending();
    // Into the kept picture's own pixels when they have the picture's
    // layout: a new picture each time would cost the system's fresh pages as
    // much again as the copy.
    if (kept_.image.size() == image_.size() && kept_.image.format() == image_.format() &&
        kept_.image.bytesPerLine() == image_.bytesPerLine()) {
        CopyPixels(image_, kept_.image);
    } else {
        queue_->Settle();
        kept_.image = image_.copy();
    }
    kept_.key = key;
    kept_.lineWidth = lineWidth_;
    kept_.lastX = lastX_;
    kept_.lastY = lastY_;
    kept_.textX = textX_;
    kept_.textY = textY_;
    std::fill(drawnBlocks_.begin(), drawnBlocks_.end(), 0);
    keptShown_ = true;
}

// Inline: every line marks its pixels, and a call's stores of its own would
// wait behind the line's pixels on their way to memory.
inline void ImageSurface::MarkDrawn(double left, double top, double right, double bottom) {
    if (!keptShown_) return;
    if (std::isnan(left + top + right + bottom)) {
        // Where the painter puts such a thing is not worth guessing.
        keptShown_ = false;
        return;
    }
    if (right < 0 || bottom < 0 || left >= drawnWide_ || top >= drawnHigh_) return;
    // Clamped into the picture, so that truncating rounds down.
    const int firstRow = static_cast<int>(std::max(top, 0.0));
    const int lastRow = static_cast<int>(std::min(bottom, drawnHigh_ - 1));
    const int firstBlock = static_cast<int>(std::max(left, 0.0)) >> drawnBlockShift_;
    const int lastBlock = static_cast<int>(std::min(right, drawnWide_ - 1)) >> drawnBlockShift_;
    std::uint64_t* rowBlocks = drawnBlocks_.data() + static_cast<std::ptrdiff_t>(firstRow) * kDrawnWordsPerRow;
    for (int word = firstBlock / 64; word <= lastBlock / 64; ++word) {
        // The bits from firstBlock up to lastBlock within this word.
        const int first = std::max(firstBlock - word * 64, 0), last = std::min(lastBlock - word * 64, 63);
        const std::uint64_t blocks = (~std::uint64_t{0} >> (63 - last)) & (~std::uint64_t{0} << first);
        for (int y = 0; y <= lastRow - firstRow; ++y) rowBlocks[y * kDrawnWordsPerRow + word] |= blocks;
    }
}

inline void ImageSurface::MarkLineDrawn(QPointF from, QPointF to, double halfWidth) {
    MarkDrawn(std::min(from.x(), to.x()) - halfWidth, std::min(from.y(), to.y()) - halfWidth,
              std::max(from.x(), to.x()) + halfWidth, std::max(from.y(), to.y()) + halfWidth);
}

void ImageSurface::RestoreDrawnOver() {
    rows_ = {};
    // The blocks marked so far are put back while the next drawing marks
    // its own: restoredBlocks_ is cleared as it is put back.
    queue_->Settle();
    std::swap(drawnBlocks_, restoredBlocks_);
    auto* pixels = reinterpret_cast<std::uint32_t*>(image_.bits());
    const auto* kept = reinterpret_cast<const std::uint32_t*>(kept_.image.constBits());
    const std::ptrdiff_t stride = image_.bytesPerLine() / 4, keptStride = kept_.image.bytesPerLine() / 4;
    const int wide = image_.width(), high = image_.height(), shift = drawnBlockShift_;
    std::uint64_t* blocks = restoredBlocks_.data();
    queue_->Share(Stripes(), [=](int stripe) {
        for (int y = stripe * kStripeRows; y < std::min(high, (stripe + 1) * kStripeRows); ++y) {
            std::uint64_t* rowBlocks = blocks + static_cast<std::ptrdiff_t>(y) * kDrawnWordsPerRow;
            for (int word = 0; word < kDrawnWordsPerRow; ++word) {
                std::uint64_t marked = rowBlocks[word];
                rowBlocks[word] = 0;
                while (marked != 0) {
                    // A run of neighbouring blocks in one copy.
                    const int first = std::countr_zero(marked);
                    const int count = std::countr_one(marked >> first);
                    const int left = (word * 64 + first) << shift;
                    const int right = std::min(wide, (word * 64 + first + count) << shift);
                    std::memcpy(pixels + y * stride + left, kept + y * keptStride + left,
                                static_cast<size_t>(right - left) * sizeof(std::uint32_t));
                    marked = count + first >= 64 ? 0 : marked & ~((std::uint64_t{1} << (first + count)) - 1);
                }
            }
        }
    });
}

void ImageSurface::CopyPixels(const QImage& from, QImage& to) {
    queue_->Settle();
    auto* target = to.bits();
    const uchar* source = from.constBits();
    const auto rowBytes = static_cast<size_t>(to.bytesPerLine());
    const int high = to.height();
    queue_->Share(Stripes(), [=](int stripe) {
        const int top = stripe * kStripeRows, bottom = std::min(high, (stripe + 1) * kStripeRows);
        std::memcpy(target + top * rowBytes, source + top * rowBytes, (bottom - top) * rowBytes);
    });
}

namespace {

// A stored picture's file: the magic text, the layout's version, the key's
// length and bytes, the picture's width, height and format, the line width,
// the end of the last line and the text position, the rows of pixels, and a
// checksum of everything before it.
constexpr char kPictureMagic[16] = {'c', 'o', 'r', 'v', 'e', 'x', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e', '\n', '\0'};
constexpr std::uint32_t kPictureVersion = 2;

struct PictureState {
    std::int32_t width = 0, height = 0, format = 0, lineWidth = 1;
    double lastX = 0, lastY = 0, textX = 0, textY = 0;
};
static_assert(std::is_trivially_copyable_v<PictureState> && sizeof(PictureState) == 48);

std::string StoredPictureHeader(const std::string& key, const PictureState& state) {
    std::string bytes(kPictureMagic, sizeof kPictureMagic);
    bytes.append(reinterpret_cast<const char*>(&kPictureVersion), sizeof kPictureVersion);
    const std::uint64_t keyLength = key.size();
    bytes.append(reinterpret_cast<const char*>(&keyLength), sizeof keyLength);
    bytes += key;
    bytes.append(reinterpret_cast<const char*>(&state), sizeof state);
    return bytes;
}

}  // namespace

void ImageSurface::DrawStoredLayer(const std::string& file, const std::string& key,
                                   const std::function<bool(Surface&)>& draw) {
    if (plain_ || key.empty() || file.empty()) {
        draw(*this);
        return;
    }
    FlushLines();
    painter_.reset();
    queue_->Settle();
    const std::string path = file + "-" + std::to_string(image_.width()) + "x" + std::to_string(image_.height());
    const size_t rowBytes = static_cast<size_t>(image_.width()) * 4;
    const size_t pixelBytes = rowBytes * static_cast<size_t>(image_.height());
    PictureState now{image_.width(), image_.height(), static_cast<std::int32_t>(image_.format())};
    // The header as a file of this picture begins; the state after `draw`
    // is in it, so it is compared up to the state's drawing part.
    const std::string expected = StoredPictureHeader(key, now);
    const size_t stateAt = expected.size() - sizeof(PictureState);
    if (const auto stored = ReadWholeFile(path)) {
        const std::string_view bytes = stored->View();
        if (bytes.size() == expected.size() + pixelBytes + sizeof(std::uint64_t) &&
            bytes.substr(0, stateAt + 3 * sizeof(std::int32_t)) ==
                std::string_view(expected).substr(0, stateAt + 3 * sizeof(std::int32_t))) {
            if (BytesBeforeChecksum(bytes)) {
                PictureState state;
                std::memcpy(&state, bytes.data() + stateAt, sizeof state);
                const char* pixels = bytes.data() + expected.size();
                for (int y = 0; y < image_.height(); ++y) {
                    std::memcpy(image_.scanLine(y), pixels + static_cast<size_t>(y) * rowBytes, rowBytes);
                }
                lineWidth_ = state.lineWidth;
                lastX_ = state.lastX;
                lastY_ = state.lastY;
                textX_ = state.textX;
                textY_ = state.textY;
                cleared_ = false;
                fillPending_ = false;  // every pixel is the stored picture's
                keptShown_ = false;
                return;
            }
        }
    }
    if (!draw(*this)) return;
    FlushLines();
    painter_.reset();
    FillIfPending();
    queue_->Settle();
    now.lineWidth = lineWidth_;
    now.lastX = lastX_;
    now.lastY = lastY_;
    now.textX = textX_;
    now.textY = textY_;
    std::string bytes = StoredPictureHeader(key, now);
    bytes.reserve(bytes.size() + pixelBytes + 8);
    for (int y = 0; y < image_.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(image_.constScanLine(y)), rowBytes);
    AppendWholeFileChecksum(bytes);
    // Written on a thread of its own, so that a first start's window does not
    // wait for the 4 MB; a picture that cannot be stored is drawn again next
    // time, nothing more.
    WriteCacheFileLater(path, std::move(bytes));
}

void ImageSurface::LineTo(double x, double y, Colour colour) { Line(lastX_, lastY_, x, y, colour); }

void ImageSurface::Box(double x1, double y1, double x2, double y2, Colour colour, bool filled) {
    QRectF rect(mapping_.ToPixels(std::min(x1, x2), std::min(y1, y2)),
                mapping_.ToPixels(std::max(x1, x2), std::max(y1, y2)));
    lastX_ = x2;
    lastY_ = y2;
    if (filled && !plain_) {
        // The painter's pixels without opening a painter (the legend's
        // boxes, at every replot).
        FillPixels(rect, colour);
        return;
    }
    QPainter& painter = Painter();
    const double reach = PenPixels() + 1;
    MarkDrawn(rect.left() - reach, rect.top() - reach, rect.right() + reach, rect.bottom() + reach);
    if (filled) {
        painter.fillRect(rect, ToQColor(colour));
    } else {
        painter.setPen(QPen(ToQColor(colour), PenPixels()));
        painter.drawRect(rect);
    }
}

void ImageSurface::Circle(double x, double y, double radius, Colour colour) {
    QPainter& painter = Painter();
    painter.setPen(QPen(ToQColor(colour), PenPixels()));
    const double r = radius * mapping_.pixelsPerUnit;
    const QPointF centre = mapping_.ToPixels(x, y);
    const double reach = std::fabs(r) + PenPixels() + 1;
    MarkDrawn(centre.x() - reach, centre.y() - reach, centre.x() + reach, centre.y() + reach);
    painter.drawEllipse(centre, r, r);
    lastX_ = x;
    lastY_ = y;
}

bool ImageSurface::OutsideImage(double left, double top, double right, double bottom) const {
    if (plain_) return false;
    const double margin = CullMarginPixels();
    return right < -margin || left > image_.width() + margin || bottom < -margin || top > image_.height() + margin;
}

void ImageSurface::Point(double x, double y, Colour colour) {
    const double size = PenPixels();
    QPointF centre = mapping_.ToPixels(x, y);
    textX_ = x;
    textY_ = y;
    // Text positions far off the map (a busy channel's distant stations)
    // set no pixel.
    if (OutsideImage(centre.x() - size, centre.y() - size, centre.x() + size, centre.y() + size)) {
        cleared_ = false;
        return;
    }
    const QRectF dot(centre.x() - size / 2, centre.y() - size / 2, size, size);
    if (plain_) {
        Painter().fillRect(dot, ToQColor(colour));
    } else {
        FillPixels(dot, colour);
    }
}

const PixelRows& ImageSurface::TakePixels() {
    if (!pendingLines_.empty()) FlushLines();
    if (fillPending_) FillIfPending();
    if (!rows_.pixels) {
        rows_ = {reinterpret_cast<std::uint32_t*>(image_.bits()), image_.width(), image_.height(),
                 image_.bytesPerLine() / 4};
    }
    return rows_;
}

// The pixels a painter fills for the rectangle: its edges rounded to the
// nearest pixel boundary.
void ImageSurface::FillPixels(const QRectF& rect, Colour colour) {
    const PixelRows rows = Pixels();
    if (std::isnan(rect.left() + rect.top() + rect.right() + rect.bottom())) return;
    // Held just beyond the picture before rounding, so that any size rounds.
    auto edge = [](double at, int limit) { return qRound(std::clamp(at, -1.0, limit + 1.0)); };
    const int left = std::max(edge(rect.left(), rows.width), 0);
    const int right = std::min(edge(rect.right(), rows.width), rows.width);
    const int top = std::max(edge(rect.top(), rows.height), 0);
    const int bottom = std::min(edge(rect.bottom(), rows.height), rows.height);
    if (left >= right || top >= bottom) return;
    MarkDrawn(left, top, right - 1, bottom - 1);
    queue_->Fill(rows, left, top, right, bottom, PixelOf(colour));
}

// Lays the label layer's letters over the pixels from `at`, as the painter
// draws a premultiplied picture: each pixel becomes the layer's plus the
// pixel's times what the layer leaves through (all of it where the layer
// is clear, none where it is opaque, which the rounding keeps exact).
void ImageSurface::BlendPixels(const LabelLayer& layer, QPoint at) {
    const PixelRows& rows = Pixels();
    MarkDrawn(at.x(), at.y(), at.x() + layer.image.width() - 1, at.y() + layer.image.height() - 1);
    queue_->Blend(rows, layer.pixels, at.x(), at.y());
}

void ImageSurface::Print(const std::string& text) {
    const int pixels =
        std::max(1, static_cast<int>(std::lround(fontPoints_ * kUnitsPerPoint * mapping_.pixelsPerUnit)));
    if (pixels != fontPixels_) {
        // The window font the layout was made for, or a face with its metrics.
        font_ = ControlFont(kControlFamily, fontPoints_);
        font_.setPixelSize(pixels);
        const QFontMetricsF metrics(font_);
        fontAscent_ = metrics.ascent();
        fontHeight_ = metrics.height();
        fontPixels_ = pixels;
    }
    const QPointF topLeft = mapping_.ToPixels(textX_, textY_);
    textX_ = 0;
    textY_ += fontHeight_ / mapping_.pixelsPerUnit;
    // No letter is wider than two of the font's sizes, nor reaches beyond
    // twice its line's height.
    const double widest = 2.0 * pixels * static_cast<double>(text.size());
    if (OutsideImage(topLeft.x(), topLeft.y() - fontHeight_, topLeft.x() + widest, topLeft.y() + 2 * fontHeight_)) {
        cleared_ = false;
        return;
    }
    // The baseline on whole pixels: a label drawn from its kept picture
    // then has the very pixels of one drawn anew.
    const QPoint baseline(qRound(topLeft.x()), qRound(topLeft.y() + fontAscent_));
    if (plain_) {
        QPainter& painter = Painter();
        painter.setFont(font_);
        painter.setPen(ToQColor(textColour_));
        painter.drawText(baseline, FromFileText(text));
        return;
    }
    for (const LabelLayer& layer : Label(text).layers) BlendPixels(layer, baseline + layer.offset);
}

const ImageSurface::RenderedLabel& ImageSurface::Label(const std::string& text) {
    std::string key = text;
    key += '\0';
    key.append(reinterpret_cast<const char*>(&fontPixels_), sizeof fontPixels_);
    key.append(reinterpret_cast<const char*>(&fontPoints_), sizeof fontPoints_);
    key.append(reinterpret_cast<const char*>(&textColour_), sizeof textColour_);
    if (const auto found = labels_.find(key); found != labels_.end()) return found->second;
    // A map shows a few hundred different labels; a surface drawing an
    // endless variety of them starts its collection afresh.
    if (labels_.size() >= kKeptLabels) {
        queue_->Settle();  // the letters waiting to be laid go with them
        labels_.clear();
    }
    RenderedLabel& label = labels_[key];

    // The letters as drawing the text places them, each drawn alone on a
    // clear ground first.
    QTextLayout layout(FromFileText(text), font_);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid()) return label;
    const QPointF toBaseline(0, -line.ascent());
    // Room for the shading around a letter beyond its outline.
    const int margin = 2 + fontPixels_ / 4;
    struct Letter {
        QImage image;
        QRect inked;  // where `image` sets pixels, from the baseline's start
    };
    std::vector<Letter> letters;
    for (const QGlyphRun& run : line.glyphRuns()) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const QPointF at = positions[i] + toBaseline;
            const QRect box =
                font.boundingRect(glyphs[i]).translated(at).toAlignedRect().adjusted(-margin, -margin, margin, margin);
            if (box.isEmpty()) continue;
            QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QGlyphRun one;
            one.setRawFont(font);
            one.setGlyphIndexes({glyphs[i]});
            one.setPositions({at});
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter.setPen(ToQColor(textColour_));
            painter.drawGlyphRun(QPointF(-box.left(), -box.top()), one);
            painter.end();
            // Only the pixels the letter sets.
            QRect inked;
            for (int y = 0; y < image.height(); ++y) {
                const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    if (row[x] != 0) inked |= QRect(x, y, 1, 1);
                }
            }
            if (inked.isEmpty()) continue;
            letters.push_back({image.copy(inked), inked.translated(box.topLeft())});
        }
    }
    // Letters that share no pixel with another of their layer go in one
    // picture; a letter over an earlier one of the layer starts another, so
    // that overlapping letters are laid over one another in their order, as
    // drawing the text does.
    std::vector<std::vector<const Letter*>> layers;
    for (const Letter& letter : letters) {
        const bool overlaps =
            !layers.empty() && std::any_of(layers.back().begin(), layers.back().end(),
                                           [&](const Letter* other) { return other->inked.intersects(letter.inked); });
        if (layers.empty() || overlaps) layers.emplace_back();
        layers.back().push_back(&letter);
    }
    for (const auto& layer : layers) {
        QRect area;
        for (const Letter* letter : layer) area |= letter->inked;
        QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const Letter* letter : layer) painter.drawImage(letter->inked.topLeft() - area.topLeft(), letter->image);
        painter.end();
        // The columns from the first pixel set to the last, row by row.
        std::vector<std::pair<int, int>> inkedColumns(static_cast<size_t>(image.height()), {0, 0});
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
            int first = image.width(), end = 0;
            for (int x = 0; x < image.width(); ++x) {
                if (row[x] == 0) continue;
                first = std::min(first, x);
                end = x + 1;
            }
            if (end > 0) inkedColumns[static_cast<size_t>(y)] = {first, end};
        }
        label.layers.push_back({std::move(image), area.topLeft(), std::move(inkedColumns), {}});
    }
    // The letters' pixels as the pixel work reads them, once the layers
    // stay where they are.
    for (LabelLayer& layer : label.layers) {
        layer.pixels = {reinterpret_cast<const std::uint32_t*>(layer.image.constBits()), layer.image.bytesPerLine() / 4,
                        layer.image.width(), layer.image.height(), layer.inkedColumns.data()};
    }
    return label;
}

void ImageSurface::SetLineWidth(int width) { lineWidth_ = width; }
void ImageSurface::SetFontSize(double points) { fontPoints_ = points; }
void ImageSurface::SetTextColour(Colour colour) { textColour_ = colour; }

}  // namespace corvex
