#pragma once
// The drawing surface of a window: every operation paints into a retained
// image, which the widget repaints from. The image keeps its size until the
// next Clear, which adopts the widget's present size; until then a resized
// widget shows the old picture scaled.

#include <QRect>
#include <QWidget>
#include <memory>
#include <span>

#include "mapdisplay/qt/ImageSurface.h"

namespace corvex {

class QtMapWidget : public QWidget, public Surface {
public:
    // `observer`, when given, sees every operation too (tests record with it).
    explicit QtMapWidget(Colour background, Surface* observer = nullptr, QWidget* parent = nullptr);

    const QImage& Image() const { return image_->Image(); }
    bool ImageFitsWidget() const { return image_->Image().size() == size(); }
    // A fresh empty image at the widget's size; the drawing state carries over.
    void FitImageToWidget();
    // The user units the widget shows (a map's by default); takes effect
    // with a fresh image.
    void SetUnitExtent(ImageSurface::UnitExtent extent);

    // The pixels of a rectangle given in user units, mapped as the image maps
    // them when it fits the widget.
    QRect UnitsToPixels(double left, double top, double width, double height) const;
    // A position in the widget (a mouse position) in user units.
    QPointF PixelsToUnits(QPointF pixels) const;
    // Pixels per user unit at the widget's present size.
    double PixelsPerUnit() const;
    // How many times the picture has been cleared: a window that lends the
    // widget to another one tells by it whether that one began a new picture.
    int ClearCount() const { return clearCount_; }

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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void AskRepaint();

    Colour background_;
    Surface* observer_;
    ImageSurface::UnitExtent extent_ = ImageSurface::kMapExtent;
    std::unique_ptr<ImageSurface> image_;
    // The drawing state, so that a new image starts where the old one was.
    int lineWidth_ = 1;
    double fontPoints_ = 7.2;
    Colour textColour_ = 0;
    bool repaintAsked_ = false;  // asked since the last repaint
    int clearCount_ = 0;
};

}  // namespace corvex
