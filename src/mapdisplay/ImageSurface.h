#pragma once
// A surface painted into a retained QImage. The user units (12000 wide, and
// down to the legend's foot at 9400) are scaled to fit the image, keeping
// their proportions.

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <memory>

#include "mapdisplay/Surface.h"

namespace corvex {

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
    static constexpr UnitExtent kMapExtent{12000, 9450};
    static UnitMapping MappingFor(int widthPixels, int heightPixels, UnitExtent extent = kMapExtent);

    ImageSurface(int widthPixels, int heightPixels, Colour background = kWhite, UnitExtent extent = kMapExtent);

    // The picture so far (painting resumes with the next operation).
    const QImage& Image() const;
    bool Save(const QString& path) const { return Image().save(path); }

    void Clear() override;
    void Line(double x1, double y1, double x2, double y2, Colour colour) override;
    void LineTo(double x, double y, Colour colour) override;
    void Box(double x1, double y1, double x2, double y2, Colour colour, bool filled) override;
    void Circle(double x, double y, double radius, Colour colour) override;
    void Point(double x, double y, Colour colour) override;
    void Print(const std::string& text) override;
    void SetLineWidth(int width) override;
    void SetFontSize(double points) override;
    void SetTextColor(Colour colour) override;

    static constexpr double kUnitsWide = kMapExtent.wide;
    static constexpr double kUnitsHigh = kMapExtent.high;

private:
    QPainter& Painter();
    double PenPixels() const;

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
};

// A colour reference (blue * 65536 + green * 256 + red) as a QColor.
QColor ToQColor(Colour colour);

}  // namespace corvex
