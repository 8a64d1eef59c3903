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

double FontShrink(const QtMapWidget& map, Platform& platform) {
    auto [twipsWide, twipsHigh] = platform.ScreenSizeTwips();
    const double screenWide = twipsWide * map.logicalDpiX() / kTwipsPerInch;
    const double screenHigh = twipsHigh * map.logicalDpiY() / kTwipsPerInch;
    const double fullScreen = std::min(screenWide / ImageSurface::kUnitsWide, screenHigh / ImageSurface::kUnitsHigh);
    if (fullScreen <= 0) return 1;
    return std::min(1.0, map.PixelsPerUnit() / fullScreen);
}

QRect TwipsToPixels(const QWidget& widget, double left, double top, double width, double height) {
    const double perTwipX = widget.logicalDpiX() / kTwipsPerInch;
    const double perTwipY = widget.logicalDpiY() / kTwipsPerInch;
    auto pixels = [](double twips, double perTwip) { return static_cast<int>(std::lround(twips * perTwip)); };
    return QRect(pixels(left, perTwipX), pixels(top, perTwipY), pixels(width, perTwipX), pixels(height, perTwipY));
}

QRect ScreenPartToPixels(const QWidget& widget, std::pair<double, double> screenTwips, const ScreenPart& part) {
    const auto [wide, high] = screenTwips;
    return TwipsToPixels(widget, part.left * wide, part.top * high, part.width * wide, part.height * high);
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
