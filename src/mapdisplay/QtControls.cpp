#include "mapdisplay/QtControls.h"

#include <QWidget>
#include <algorithm>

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

double FontShrink(const QtMapWidget& map, Platform& platform) {
    auto [twipsWide, twipsHigh] = platform.ScreenSizeTwips();
    const double screenWide = twipsWide * map.logicalDpiX() / kTwipsPerInch;
    const double screenHigh = twipsHigh * map.logicalDpiY() / kTwipsPerInch;
    const double fullScreen = std::min(screenWide / ImageSurface::kUnitsWide, screenHigh / ImageSurface::kUnitsHigh);
    if (fullScreen <= 0) return 1;
    return std::min(1.0, map.PixelsPerUnit() / fullScreen);
}

double TwipsFontShrink(const QtMapWidget& map) {
    const double fullSize = map.logicalDpiY() / kTwipsPerInch;
    if (fullSize <= 0) return 1;
    return std::min(1.0, map.PixelsPerUnit() / fullSize);
}

QSize TwipsToPixels(const QWidget& widget, double wide, double high) {
    return QSize(static_cast<int>(wide * widget.logicalDpiX() / kTwipsPerInch + 0.5),
                 static_cast<int>(high * widget.logicalDpiY() / kTwipsPerInch + 0.5));
}

void PlaceControl(QWidget& control, const QtMapWidget& map, const ControlPlace& place, double screenHeightTwips,
                  double shrink) {
    control.setGeometry(map.UnitsToPixels(place.left, place.top, place.width, place.height));
    const double points =
        place.screenHeightFactor > 0 ? place.screenHeightFactor * screenHeightTwips : place.fixedPoints;
    QFont font = control.font();
    font.setPointSizeF(std::max(1.0, points * shrink));
    control.setFont(font);
}

}  // namespace corvex
