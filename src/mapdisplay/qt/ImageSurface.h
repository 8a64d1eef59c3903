#pragma once
// A surface painted into a retained QImage. The user units (12000 wide, and
// down to the legend's foot at 9400) are scaled to fit the image, keeping
// their proportions.

#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "mapdisplay/PixelLine.h"
#include "mapdisplay/PixelQueue.h"
#include "surface/Surface.h"

namespace corvex {

// A colour reference (blue * 65536 + green * 256 + red) as a pixel of a
// 32-bit image (opaque, red in bits 16-23).
std::uint32_t PixelValue(Colour colour);

class ImageSurface : public Surface {
public:
    // How user units map onto an image (or a widget) of a given size.
    struct UnitMapping {
        double pixelsPerUnit = 1;
        double offsetX = 0;  // the units are centred across the width
        QPointF ToPixels(double x, double y) const { return QPointF(offsetX + x * pixelsPerUnit, y * pixelsPerUnit); }
        QPointF ToUnits(QPointF pixels) const {
            return QPointF((pixels.x() - offsetX) / pixelsPerUnit, pixels.y() / pixelsPerUnit);
        }
    };
    // The user units shown: the full width and down to this height. Maps
    // use 12000 x 9450; a window drawn in twips uses its own size.
    struct UnitExtent {
        double wide, high;
    };
    static constexpr UnitExtent kMapExtent{kMapUnitsWide, kMapUnitsHigh};
    static UnitMapping MappingFor(int widthPixels, int heightPixels, UnitExtent extent = kMapExtent);

    ImageSurface(int widthPixels, int heightPixels, Colour background = kWhite, UnitExtent extent = kMapExtent);
    ~ImageSurface() override;
    ImageSurface(const ImageSurface&) = delete;
    ImageSurface& operator=(const ImageSurface&) = delete;

    // The picture so far (painting resumes with the next operation).
    const QImage& Image() const;

    // Draws every operation at once, one by one, with nothing skipped or
    // kept: the reference the quicker drawing must match pixel for pixel.
    void DrawEachOperation(bool plain);

    // This surface draws one picture and no other: a layer meant for the next
    // pictures is drawn into this one alone, not kept as well (a copy of the
    // whole picture and its fresh memory saved).
    void DrawOnePictureOnly() { keepsLayers_ = false; }

    int LineWidth() const { return lineWidth_; }

    void Clear() override;
    void Line(double x1, double y1, double x2, double y2, Colour colour) override;
    void LineTo(double x, double y, Colour colour) override;
    void Polyline(std::span<const CurvePoint> points, Colour colour) override;
    void Box(double x1, double y1, double x2, double y2, Colour colour, bool filled) override;
    void Circle(double x, double y, double radius, Colour colour) override;
    void Point(double x, double y, Colour colour) override;
    void Print(const std::string& text) override;
    void DrawKeptLayer(const std::string& key, const std::function<bool(Surface&)>& draw) override;
    void DrawStoredLayer(const std::string& file, const std::string& key,
                         const std::function<bool(Surface&)>& draw) override;
    std::optional<UnitArea> ShownArea() const override;
    std::optional<long> PixelRowAcross(double y) const override;
    UnitArea PictureArea() const override;
    void SetLineWidth(int width) override;
    void SetFontSize(double points) override;
    void SetTextColour(Colour colour) override;

    static constexpr double kUnitsWide = kMapExtent.wide;
    static constexpr double kUnitsHigh = kMapExtent.high;

private:
    // The painter for any operation but a line: the lines waiting to be
    // drawn are drawn first, so that the order of operations is kept.
    QPainter& Painter();
    QPainter& OpenPainter();
    // Fills the picture with the background when a Clear left it to do.
    void FillIfPending();
    void FlushLines();
    // A line wider than a pixel. Apart from the thin line's path, so that a
    // thin line's call saves and restores only the few registers it needs:
    // its stores wait behind the line's pixels on their way to memory.
    [[gnu::noinline]] void WideLine(double x1, double y1, double x2, double y2, Colour colour);
    // A line two pixels wide with square ends, set straight by the pixel
    // walker, in the plain drawing too.
    void TwoPixelLine(QPointF from, QPointF to, Colour colour);
    // Both ends of a line beyond one edge of the picture: no pixel to set.
    bool BeyondOneEdge(QPointF from, QPointF to) const {
        return (from.x() < 0 && to.x() < 0) || (from.y() < 0 && to.y() < 0) ||
               (from.x() >= drawnWide_ && to.x() >= drawnWide_) || (from.y() >= drawnHigh_ && to.y() >= drawnHigh_);
    }
    // The pixel a line's end lies in, all DrawPixelLine's pixels depend on;
    // not Near() where it lies too far for a column or row (or is no number).
    // Two words, which come back in a register.
    struct PixelEnd {
        static constexpr int kFar = std::numeric_limits<int>::min();
        int column = kFar, row = 0;
        bool Near() const { return column != kFar; }
    };
    static PixelEnd PixelEndOf(QPointF at) {
        // Rounded down as std::floor rounds, where the pixel's column and row
        // lie within 2^30 of 0.
        constexpr double kLimit = 1 << 30;
        const double x = at.x(), y = at.y();
        if (!(x >= 1 - kLimit && x < kLimit && y >= 1 - kLimit && y < kLimit)) return {};
        int column = static_cast<int>(x), row = static_cast<int>(y);
        column -= x < column;
        row -= y < row;
        return {column, row};
    }
    // DrawPixelLine's pixels, in their place in the order of the pixel work.
    void SetPixelLine(const PixelRows& rows, QPointF from, QPointF to, std::uint32_t value) {
        if (plain_) {
            // The reference rounds the ends itself.
            DrawPixelLine(rows, from.x(), from.y(), to.x(), to.y(), value);
            return;
        }
        SetPixelLine(rows, from, PixelEndOf(from), to, PixelEndOf(to), value);
    }
    void SetPixelLine(const PixelRows& rows, QPointF from, PixelEnd fromPixel, QPointF to, PixelEnd toPixel,
                      std::uint32_t value) {
        if (fromPixel.Near() && toPixel.Near()) {
            queue_->Line(rows, fromPixel.column, fromPixel.row, toPixel.column, toPixel.row, value);
        } else {
            SetFarPixelLine(rows, from, to, value);
        }
    }
    // Ends beyond any picture, or not numbers: the rare line drawn at once.
    [[gnu::noinline]] void SetFarPixelLine(const PixelRows& rows, QPointF from, QPointF to, std::uint32_t value);
    double PenPixels() const { return PenPixels(lineWidth_); }
    // How far beyond the image a line's geometry may lie and still set a
    // pixel (its width and square caps, with room to spare).
    double CullMarginPixels() const { return PenPixels() + 2; }
    // Whether the pixel rectangle lies wholly beyond the image and its cull
    // margin (never in the plain drawing, which draws everything).
    bool OutsideImage(double left, double top, double right, double bottom) const;
    // A line width counts pixels of the screen, whatever the size of the
    // map, as desktop drawing counts them.
    static double PenPixels(int width) { return std::max(1, width); }
    // A label's letters in the current font and text colour, on a clear
    // ground, drawn once and kept: shaping and drawing the letters anew
    // costs many times setting their pixels. Drawn in turn, the layers lay
    // the letters one over another as drawing the text does.
    struct LabelLayer {
        QImage image;
        QPoint offset;  // of the image's top left from the baseline's start
        // Row by row, the columns from the first pixel set to the last
        // (first and end, none when equal).
        std::vector<std::pair<int, int>> inkedColumns;
        PixelLayer pixels;  // the two above, as the pixel work reads them
    };
    struct RenderedLabel {
        std::vector<LabelLayer> layers;
    };
    const RenderedLabel& Label(const std::string& text);
    static constexpr size_t kKeptLabels = 4096;
    // The picture's pixels, for setting them straight (what waits to be
    // drawn is drawn first). Asked for by every line: the usual answer is
    // the one taken before.
    const PixelRows& Pixels() {
        cleared_ = false;
        if (rows_.pixels && !fillPending_ && pendingLines_.empty()) return rows_;
        return TakePixels();
    }
    const PixelRows& TakePixels();
    // The pixel of a colour, converted once for a run of one colour.
    std::uint32_t PixelOf(Colour colour) {
        if (colour != convertedColour_) {
            convertedColour_ = colour;
            convertedPixel_ = PixelValue(colour);
        }
        return convertedPixel_;
    }
    void FillPixels(const QRectF& rect, Colour colour);
    void BlendPixels(const LabelLayer& layer, QPoint at);
    // Notes that pixels from (left, top) up to (right, bottom) may differ
    // from the kept layer's from here on.
    void MarkDrawn(double left, double top, double right, double bottom);
    void MarkLineDrawn(QPointF from, QPointF to, double halfWidth);
    // Puts the kept layer's pixels back where they were drawn over.
    void RestoreDrawnOver();
    // Copies the pixels of `from` into `to`, of the same layout.
    void CopyPixels(const QImage& from, QImage& to);
    // Whether the pixel work has a helper thread: not in the plain drawing,
    // which is the reference, nor where the system has one core.
    bool Helped() const;
    // The whole picture's work (a fill, a copy) is shared out in stripes of
    // rows between the cores.
    static constexpr int kStripeRows = 64;
    int Stripes() const { return (image_.height() + kStripeRows - 1) / kStripeRows; }

    QImage image_;
    // One painter for a run of operations; opening one per line would cost
    // more than the line.
    mutable std::unique_ptr<QPainter> painter_;
    Colour background_;
    UnitMapping mapping_;
    int lineWidth_ = 1;
    double fontPoints_ = 7.2;
    Colour textColour_ = 0;
    double lastX_ = 0, lastY_ = 0;  // end of the previous line
    double textX_ = 0, textY_ = 0;  // text position
    // Consecutive lines of one colour and width are drawn in one call.
    std::vector<QLineF> pendingLines_;
    Colour pendingColour_ = 0;
    int pendingWidth_ = 1;
    bool plain_ = false;
    bool keepsLayers_ = true;
    // The font of the last text, made again only for another size.
    QFont font_;
    int fontPixels_ = 0;
    double fontAscent_ = 0, fontHeight_ = 0;
    // Nothing drawn since the last Clear.
    bool cleared_ = true;
    // The last Clear's fill is not done yet.
    bool fillPending_ = false;
    // The kept layer: the picture and drawing state `draw` left.
    struct KeptLayer {
        std::string key;
        QImage image;
        int lineWidth = 1;
        double lastX = 0, lastY = 0, textX = 0, textY = 0;
    };
    KeptLayer kept_;
    // The picture is the kept layer's but for the blocks marked as drawn
    // over: a replot that keeps the view puts back those alone, a small
    // part of a map the stations leave mostly as it was.
    bool keptShown_ = false;
    // A bit for each block of 16 pixels (or twice, four times... as many,
    // so that a row has 128 at most) across each row, in two words a row:
    // 64 bytes, as wide as the memory brings in at once, so that a thin
    // curve's replot puts back little more than its pixels. A block's width
    // is a power of two, so that finding a column's block is a shift.
    static constexpr int kDrawnWordsPerRow = 2;
    static constexpr int kDrawnBlocksPerRow = 64 * kDrawnWordsPerRow;
    static constexpr int kDrawnBlockShift = 4;
    int drawnBlockShift_ = kDrawnBlockShift;
    double drawnWide_ = 1, drawnHigh_ = 1;  // the picture's size
    std::vector<std::uint64_t> drawnBlocks_;
    // The blocks being put back, while the next drawing marks drawnBlocks_.
    std::vector<std::uint64_t> restoredBlocks_;
    // The pixels of image_, when taken since the last Image().
    mutable PixelRows rows_;
    Colour convertedColour_ = 0;
    std::uint32_t convertedPixel_ = 0xff000000;  // the pixel of colour 0
    // By text, font size and colour.
    std::unordered_map<std::string, RenderedLabel> labels_;
    // The pixel work, done in its order on a helper thread. Last, so that
    // its work is done before the pixels and letters it uses go.
    std::unique_ptr<PixelQueue> queue_;
};

}  // namespace corvex
