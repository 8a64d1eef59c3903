/*
 * Paints drawing operations into a retained image and passes them on to the observer when there is
 * one; paintEvent later copies that image to the window. The operations only ask for a repaint, so
 * Qt's event loop must run before the user sees them. Line width, font size and text colour are
 * held here as well as in the image, because a change of size or extent replaces the image. Layers
 * are drawn back through the widget itself, so their single operations take the same path as
 * direct calls.
 */
#include "mapdisplay/qt/QtMapWidget.h"
#include "platform/qt/QtText.h"

#include <QPainter>
#include <algorithm>

namespace corvex {

QtMapWidget::QtMapWidget(Colour background, Surface* observer, QWidget* parent)
    : QWidget(parent), background_(background), observer_(observer) {
    // Qt no longer erases the widget before paintEvent, so paintEvent has to cover every pixel
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    FitImageToWidget();
}

void QtMapWidget::FitImageToWidget() {
    // The old image and its picture are gone after this. Its replacement knows none of the earlier
    // settings, so they are set again before anything is drawn.
    image_ = std::make_unique<ImageSurface>(width(), height(), background_, extent_);
    image_->SetLineWidth(lineWidth_);
    image_->SetFontSize(fontPoints_);
    image_->SetTextColour(textColour_);
    AskRepaint();
}

void QtMapWidget::SetUnitExtent(ImageSurface::UnitExtent extent) {
    extent_ = extent;
    FitImageToWidget();
}

double QtMapWidget::PixelsPerUnit() const { return ImageSurface::MappingFor(width(), height(), extent_).pixelsPerUnit; }

QPointF QtMapWidget::PixelsToUnits(QPointF pixels) const {
    return ImageSurface::MappingFor(width(), height()).ToUnits(pixels);
}

QRect QtMapWidget::UnitsToPixels(double left, double top, double width, double height) const {
    const auto mapping = ImageSurface::MappingFor(this->width(), this->height(), extent_);
    // Both corners are rounded and the size is their difference, so rectangles that share an edge
    // in units share it in pixels. Edges at 10.4 and 20.6 become 10 and 21, a width of 11, where
    // rounding the width 10.2 alone would give 10.
    const QPoint topLeft = mapping.ToPixels(left, top).toPoint();
    const QPoint bottomRight = mapping.ToPixels(left + width, top + height).toPoint();
    return QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
}

void QtMapWidget::AskRepaint() {
    // One request until the repaint: a map is hundreds of thousands of
    // operations, and each request costs more than the line it follows.
    if (repaintAsked_) return;
    repaintAsked_ = true;
    update();
}

void QtMapWidget::paintEvent(QPaintEvent*) {
    // Reset first, so that drawing after this repaint can ask for the next one.
    repaintAsked_ = false;
    QPainter painter(this);
    const QImage& image = image_->Image();
    if (image.size() == size()) {
        painter.drawImage(0, 0, image);
        return;
    }
    // The scaled picture keeps its proportions and may leave a strip free: an 800x600 image in a
    // 1000x600 widget stays 800 wide, and the 200 pixels at its right show this fill.
    painter.fillRect(rect(), ToQColor(background_));
    QSize shown = image.size().scaled(size(), Qt::KeepAspectRatio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), shown), image);
}

void QtMapWidget::Clear() {
    ++clearCount_;
    // An image that still fits is reused and only emptied below. FitImageToWidget alone does not
    // raise the clear count.
    if (!ImageFitsWidget()) FitImageToWidget();
    image_->Clear();
    if (observer_) observer_->Clear();
    AskRepaint();
}

void QtMapWidget::Line(double x1, double y1, double x2, double y2, Colour colour) {
    image_->Line(x1, y1, x2, y2, colour);
    if (observer_) observer_->Line(x1, y1, x2, y2, colour);
    AskRepaint();
}

void QtMapWidget::Polyline(std::span<const CurvePoint> points, Colour colour) {
    image_->Polyline(points, colour);
    if (observer_) observer_->Polyline(points, colour);
    AskRepaint();
}

void QtMapWidget::LineTo(double x, double y, Colour colour) {
    image_->LineTo(x, y, colour);
    if (observer_) observer_->LineTo(x, y, colour);
    AskRepaint();
}

void QtMapWidget::Box(double x1, double y1, double x2, double y2, Colour colour, bool filled) {
    image_->Box(x1, y1, x2, y2, colour, filled);
    if (observer_) observer_->Box(x1, y1, x2, y2, colour, filled);
    AskRepaint();
}

void QtMapWidget::Circle(double x, double y, double radius, Colour colour) {
    image_->Circle(x, y, radius, colour);
    if (observer_) observer_->Circle(x, y, radius, colour);
    AskRepaint();
}

void QtMapWidget::Point(double x, double y, Colour colour) {
    image_->Point(x, y, colour);
    if (observer_) observer_->Point(x, y, colour);
    AskRepaint();
}

void QtMapWidget::Print(const std::string& text) {
    image_->Print(text);
    if (observer_) observer_->Print(text);
    AskRepaint();
}

void QtMapWidget::DrawKeptLayer(const std::string& key, const std::function<bool(Surface&)>& draw) {
    // An observer must see every operation, so nothing is kept while one looks.
    if (observer_) {
        draw(*this);
        return;
    }
    // The surface handed to the callback is ignored: drawing through the widget also keeps
    // lineWidth_ and the other held settings in step.
    image_->DrawKeptLayer(key, [&](Surface&) { return draw(*this); });
    // The image may end with another line width than the one held here, so it is read back;
    // otherwise the next new image would start with an outdated width.
    lineWidth_ = image_->LineWidth();
    AskRepaint();
}

void QtMapWidget::DrawStoredLayer(const std::string& file, const std::string& key,
                                  const std::function<bool(Surface&)>& draw) {
    if (observer_) {
        draw(*this);
        return;
    }
    image_->DrawStoredLayer(file, key, [&](Surface&) { return draw(*this); });
    lineWidth_ = image_->LineWidth();
    AskRepaint();
}

// An observer must see every operation, so nothing is left out while one looks.
std::optional<UnitArea> QtMapWidget::ShownArea() const { return observer_ ? std::nullopt : image_->ShownArea(); }

std::optional<long> QtMapWidget::PixelRowAcross(double y) const {
    return observer_ ? std::nullopt : image_->PixelRowAcross(y);
}

// What the widget's image spans, which the observer sees drawn as well.
UnitArea QtMapWidget::PictureArea() const { return image_->PictureArea(); }

void QtMapWidget::SetLineWidth(int width) {
    // Kept for the next FitImageToWidget. No repaint is asked, since a setting changes only what
    // is drawn later.
    lineWidth_ = width;
    image_->SetLineWidth(width);
    if (observer_) observer_->SetLineWidth(width);
}

void QtMapWidget::SetFontSize(double points) {
    fontPoints_ = points;
    image_->SetFontSize(points);
    if (observer_) observer_->SetFontSize(points);
}

void QtMapWidget::SetTextColour(Colour colour) {
    textColour_ = colour;
    image_->SetTextColour(colour);
    if (observer_) observer_->SetTextColour(colour);
}

}  // namespace corvex
