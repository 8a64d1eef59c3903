/*
 * Places and sizes the controls laid over the map, and those of dialogs that share its layout
 * units. PlaceControl asks the map widget for the pixel rectangle, while PlaceControlAt works it
 * out from a given scale; both then size the font through SizeFont. The caller passes in the
 * shrink, which FontShrink derives from the map's present scale against its full-screen one.
 */
#include "mapdisplay/QtControls.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

#include "mapdisplay/QtMapWidget.h"
#include "platform/Platform.h"

namespace corvex {

namespace {

constexpr double kTwipsPerInch = 1440;

}  // namespace

QFont ControlFont(const QString& family, double points, bool bold) {
    QFont font;
    if (family == QLatin1String("Times New Roman")) {
        font.setFamilies({family, QStringLiteral("Liberation Serif"), QStringLiteral("Nimbus Roman"),
                          QStringLiteral("DejaVu Serif")});
    } else {
        font.setFamilies({family, QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"),
                          QStringLiteral("DejaVu Sans")});
    }
    font.setPointSizeF(std::max(1.0, points));
    font.setBold(bold);
    return font;
}

double FullScreenPixelsPerUnit(const QWidget& widget, Platform& platform) {
    auto [twipsWide, twipsHigh] = platform.ScreenSizeTwips();
    const double screenWide = twipsWide * widget.logicalDpiX() / kTwipsPerInch;
    const double screenHigh = twipsHigh * widget.logicalDpiY() / kTwipsPerInch;
    // The smaller ratio wins, so that the whole layout fits the screen both ways.
    return std::min(screenWide / ImageSurface::kUnitsWide, screenHigh / ImageSurface::kUnitsHigh);
}

double PixelsPerTwip(const QWidget& widget) { return widget.logicalDpiY() / kTwipsPerInch; }

double FontShrink(const QtMapWidget& map, Platform& platform) {
    const double fullScreen = FullScreenPixelsPerUnit(map, platform);
    if (fullScreen <= 0) return 1;
    return std::min(1.0, map.PixelsPerUnit() / fullScreen);
}

namespace {

void SizeFont(QWidget& control, const ControlPlace& place, double screenHeightTwips, double shrink) {
    // A factor of 0.0008 on a screen 16200 twips high gives 12.96 points, which a shrink of 0.5
    // makes 6.48.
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
    SizeFont(control, place, screenHeightTwips, shrink);
}

void PlaceControlAt(QWidget& control, const ControlPlace& place, double pixelsPerUnit, double screenHeightTwips,
                    double shrink) {
    const int left = static_cast<int>(std::lround(place.left * pixelsPerUnit));
    const int top = static_cast<int>(std::lround(place.top * pixelsPerUnit));
    // The far edges are rounded, not the width and height, so that neighbours meet without a gap
    // or overlap. At 0.5 pixels a unit, left 645 and width 645 give edges 323 and 645, a width of
    // 322; rounding the width by itself would give 323 and reach 646.
    const int right = static_cast<int>(std::lround((place.left + place.width) * pixelsPerUnit));
    const int bottom = static_cast<int>(std::lround((place.top + place.height) * pixelsPerUnit));
    control.setGeometry(left, top, right - left, bottom - top);
    SizeFont(control, place, screenHeightTwips, shrink);
}

}  // namespace corvex
