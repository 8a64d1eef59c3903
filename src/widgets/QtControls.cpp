/*
 * Creates named buttons and labels, and turns layouts given in map units, twips or shares of the
 * screen into pixel rectangles and font sizes. Both PlaceControl forms set the geometry and then
 * share one font routine; they differ in whether the map or a plain scale supplies the pixels.
 * FontShrink and TwipsFontShrink give factors that suit their shrink argument. Nothing is
 * remembered between calls, so a resized window needs its controls placed again.
 */
#include "widgets/QtControls.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "mapdisplay/qt/QtMapWidget.h"
#include "platform/Platform.h"

namespace corvex {

namespace {

constexpr double kTwipsPerInch = 1440;

}  // namespace

QPushButton* AddNamedButton(QWidget& parent, const char* name, const QString& text) {
    auto* button = new QPushButton(text, &parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QLabel* AddNamedLabel(QWidget& parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, &parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// The smaller of the two ratios wins, so the whole drawing fits the screen in both directions.
double FullScreenPixelsPerUnit(const QWidget& widget, Platform& platform) {
    auto [twipsWide, twipsHigh] = platform.ScreenSizeTwips();
    const double screenWide = twipsWide * widget.logicalDpiX() / kTwipsPerInch;
    const double screenHigh = twipsHigh * widget.logicalDpiY() / kTwipsPerInch;
    return std::min(screenWide / ImageSurface::kUnitsWide, screenHigh / ImageSurface::kUnitsHigh);
}

double PixelsPerTwip(const QWidget& widget) { return widget.logicalDpiY() / kTwipsPerInch; }

double FontShrink(const QtMapWidget& map, Platform& platform) {
    const double fullScreen = FullScreenPixelsPerUnit(map, platform);
    if (fullScreen <= 0) return 1;
    return std::min(1.0, map.PixelsPerUnit() / fullScreen);
}

// At 96 dpi a twip is 96 / 1440 = 0.0667 pixels; a map showing 0.05 pixels a unit gives 0.75.
// Larger maps stay at 1, so fonts never grow.
double TwipsFontShrink(const QtMapWidget& map) {
    const double fullSize = map.logicalDpiY() / kTwipsPerInch;
    if (fullSize <= 0) return 1;
    return std::min(1.0, map.PixelsPerUnit() / fullSize);
}

QSize TwipsToPixels(const QWidget& widget, double wide, double high) {
    return TwipsToPixels(widget, 0, 0, wide, high).size();
}

namespace {

// A factor of 0.0008 on a screen 16200 twips high gives 12.96 points, and a shrink of 0.5 makes
// that 6.48. The floor of 1 point is there because Qt accepts only sizes above zero.
void SetFontSize(QWidget& control, const ControlPlace& place, double screenHeightTwips, double shrink) {
    const double points =
        place.screenHeightFactor > 0 ? place.screenHeightFactor * screenHeightTwips : place.fixedPoints;
    QFont font = control.font();
    font.setPointSizeF(std::max(1.0, points * shrink));
    control.setFont(font);
}

}  // namespace

void PlaceControl(QWidget& control, const QtMapWidget& map, const ControlPlace& place, double screenHeightTwips,
                  double shrink) {
    control.setGeometry(map.UnitsToPixels(place.left, place.top, place.width, place.height));
    SetFontSize(control, place, screenHeightTwips, shrink);
}

void PlaceControl(QWidget& control, double pixelsPerUnit, const ControlPlace& place, double screenHeightTwips,
                  double shrink) {
    // Edges are rounded, not the width, so controls sharing an edge in units also meet in pixels.
    // At 0.5 pixels a unit, left 3 and width 3 give edges 2 and 3; a neighbour starting at 6
    // begins at pixel 3.
    const int left = static_cast<int>(std::lround(place.left * pixelsPerUnit));
    const int top = static_cast<int>(std::lround(place.top * pixelsPerUnit));
    const int right = static_cast<int>(std::lround((place.left + place.width) * pixelsPerUnit));
    const int bottom = static_cast<int>(std::lround((place.top + place.height) * pixelsPerUnit));
    control.setGeometry(left, top, right - left, bottom - top);
    SetFontSize(control, place, screenHeightTwips, shrink);
}

QRect TwipsToPixels(const QWidget& widget, double left, double top, double width, double height) {
    const double xScale = widget.logicalDpiX() / kTwipsPerInch;
    const double yScale = widget.logicalDpiY() / kTwipsPerInch;
    const auto x = [xScale](double twips) { return static_cast<int>(std::lround(twips * xScale)); };
    const auto y = [yScale](double twips) { return static_cast<int>(std::lround(twips * yScale)); };
    // QRect's second point is the last pixel inside, hence the minus one: at 96 dpi, 1500 twips
    // from 0 cover pixels 0 to 99, a width of 100.
    return QRect(QPoint(x(left), y(top)), QPoint(x(left + width) - 1, y(top + height) - 1));
}

QRect ScreenFractionToPixels(const QWidget& widget, std::pair<double, double> screenTwips,
                             const ScreenFraction& share) {
    const auto [wide, high] = screenTwips;
    return TwipsToPixels(widget, share.left * wide, share.top * high, share.width * wide, share.height * high);
}

}  // namespace corvex
