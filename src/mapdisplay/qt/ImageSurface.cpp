#include "mapdisplay/qt/ImageSurface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "datafiles/WholeFile.h"
#include "mapdisplay/PixelLine.h"
#include "platform/qt/QtText.h"

namespace corvex {

namespace {

// One point is 20 user units: the map's units are twips of a screen on
// which the map fills 12000 x 9000.
constexpr double kUnitsPerPoint = 20;

}  // namespace

std::uint32_t PixelValue(Colour colour) { return qRgb(colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff); }

ImageSurface::ImageSurface(int widthPixels, int heightPixels, Colour background, UnitExtent extent)
    : image_(std::max(widthPixels, 1), std::max(heightPixels, 1), QImage::Format_RGB32), background_(background) {
    mapping_ = MappingFor(image_.width(), image_.height(), extent);
    image_.fill(ToQColor(background_));
}

const QImage& ImageSurface::Image() const {
    const_cast<ImageSurface*>(this)->FlushLines();
    painter_.reset();
    return image_;
}

QPainter& ImageSurface::OpenPainter() {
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

// A line width counts pixels of the screen, whatever the size of the map,
// as desktop drawing counts them.
double ImageSurface::PenPixels(int width) { return std::max(1, width); }

void ImageSurface::Clear() {
    cleared_ = true;
    pendingLines_.clear();
    painter_.reset();
    image_.fill(ToQColor(background_));
    textX_ = textY_ = 0;
}

void ImageSurface::Line(double x1, double y1, double x2, double y2, Colour colour) {
    lastX_ = x2;
    lastY_ = y2;
    if (PenPixels() == 1) {
        // Wider lines waiting to be drawn come first.
        FlushLines();
        const QPointF from = mapping_.ToPixels(x1, y1);
        const QPointF to = mapping_.ToPixels(x2, y2);
        const PixelRows rows{reinterpret_cast<std::uint32_t*>(image_.bits()), image_.width(), image_.height(),
                             image_.bytesPerLine() / 4};
        DrawPixelLine(rows, from.x(), from.y(), to.x(), to.y(), PixelValue(colour));
        cleared_ = false;
        return;
    }
    if (x1 == x2 && y1 == y2) {
        const double size = PenPixels();
        QPointF centre = mapping_.ToPixels(x1, y1);
        Painter().fillRect(QRectF(centre.x() - size / 2, centre.y() - size / 2, size, size), ToQColor(colour));
        return;
    }
    const QPointF from = mapping_.ToPixels(x1, y1);
    const QPointF to = mapping_.ToPixels(x2, y2);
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
    if (!pendingLines_.empty() && (colour != pendingColour_ || lineWidth_ != pendingWidth_)) FlushLines();
    pendingColour_ = colour;
    pendingWidth_ = lineWidth_;
    pendingLines_.emplace_back(from, to);
    cleared_ = false;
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
    const bool keepable = !plain_ && cleared_ && !key.empty();
    if (keepable && kept_.key == key) {
        painter_.reset();
        image_ = kept_.image;
        lineWidth_ = kept_.lineWidth;
        lastX_ = kept_.lastX;
        lastY_ = kept_.lastY;
        textX_ = kept_.textX;
        textY_ = kept_.textY;
        cleared_ = false;
        return;
    }
    const bool good = draw(*this);
    if (!keepable || !good) return;
    FlushLines();
    painter_.reset();
    kept_ = KeptLayer{key, image_, lineWidth_, lastX_, lastY_, textX_, textY_};
}

namespace {

// A stored picture's file: the magic text, the layout's version, the key's
// length and bytes, the picture's width, height and format, the line width,
// the end of the last line and the text position, the rows of pixels, and a
// checksum of everything before it.
constexpr char kPictureMagic[16] = {'c', 'o', 'r', 'v', 'e', 'x', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e', '\n', '\0'};
constexpr std::uint32_t kPictureVersion = 1;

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
        std::uint64_t sum = 0;
        if (bytes.size() == expected.size() + pixelBytes + sizeof sum &&
            bytes.substr(0, stateAt + 3 * sizeof(std::int32_t)) ==
                std::string_view(expected).substr(0, stateAt + 3 * sizeof(std::int32_t))) {
            std::memcpy(&sum, bytes.data() + bytes.size() - sizeof sum, sizeof sum);
            if (WholeFileChecksum(bytes.substr(0, bytes.size() - sizeof sum)) == sum) {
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
                return;
            }
        }
    }
    if (!draw(*this)) return;
    FlushLines();
    painter_.reset();
    now.lineWidth = lineWidth_;
    now.lastX = lastX_;
    now.lastY = lastY_;
    now.textX = textX_;
    now.textY = textY_;
    std::string bytes = StoredPictureHeader(key, now);
    bytes.reserve(bytes.size() + pixelBytes + 8);
    for (int y = 0; y < image_.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(image_.constScanLine(y)), rowBytes);
    const std::uint64_t sum = WholeFileChecksum(bytes);
    bytes.append(reinterpret_cast<const char*>(&sum), sizeof sum);
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    // A picture that cannot be stored is drawn again next time, nothing more.
    if (!error) (void)WriteWholeFile(path, bytes);
}

void ImageSurface::LineTo(double x, double y, Colour colour) { Line(lastX_, lastY_, x, y, colour); }

void ImageSurface::Box(double x1, double y1, double x2, double y2, Colour colour, bool filled) {
    QPainter& painter = Painter();
    QRectF rect(mapping_.ToPixels(std::min(x1, x2), std::min(y1, y2)),
                mapping_.ToPixels(std::max(x1, x2), std::max(y1, y2)));
    if (filled) {
        painter.fillRect(rect, ToQColor(colour));
    } else {
        painter.setPen(QPen(ToQColor(colour), PenPixels()));
        painter.drawRect(rect);
    }
    lastX_ = x2;
    lastY_ = y2;
}

void ImageSurface::Circle(double x, double y, double radius, Colour colour) {
    QPainter& painter = Painter();
    painter.setPen(QPen(ToQColor(colour), PenPixels()));
    const double r = radius * mapping_.pixelsPerUnit;
    painter.drawEllipse(mapping_.ToPixels(x, y), r, r);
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
    QPainter& painter = Painter();
    painter.fillRect(QRectF(centre.x() - size / 2, centre.y() - size / 2, size, size), ToQColor(colour));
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
    QPainter& painter = Painter();
    painter.setFont(font_);
    painter.setPen(ToQColor(textColour_));
    painter.drawText(QPointF(topLeft.x(), topLeft.y() + fontAscent_), FromFileText(text));
}

void ImageSurface::SetLineWidth(int width) { lineWidth_ = width; }
void ImageSurface::SetFontSize(double points) { fontPoints_ = points; }
void ImageSurface::SetTextColour(Colour colour) { textColour_ = colour; }

}  // namespace corvex
