#pragma once
// Placing a window's controls over its map: positions are given in the
// map's user units, font sizes in points from the screen height.

#include <QFont>
#include <QSize>
#include <QString>

class QWidget;

namespace corvex {

class Platform;
class QtMapWidget;

struct ControlPlace {
    double left, top, width, height;
    // The font size: this factor times the screen height in twips, or, when
    // the factor is 0, `fixedPoints`.
    double screenHeightFactor;
    double fixedPoints = 0;
};

// A font of `family`, falling back to a metric-compatible face where the
// named one is not installed.
QFont ControlFont(const QString& family, double points, bool bold = false);

// How much smaller the map shows its units than it would on the whole
// screen (1 at full size). Control fonts shrink by it, so that text stays
// inside its control in a smaller window.
double FontShrink(const QtMapWidget& map, Platform& platform);

// The same for a window drawn in twips: 1 while one unit is one twip of the
// screen, less when the window had to be made smaller.
double TwipsFontShrink(const QtMapWidget& map);

// The size in pixels of `wide` x `high` twips on the screen of `widget`.
QSize TwipsToPixels(const QWidget& widget, double wide, double high);

// Puts `control` over `map` at `place`, with its font sized there.
void PlaceControl(QWidget& control, const QtMapWidget& map, const ControlPlace& place, double screenHeightTwips,
                  double shrink);

}  // namespace corvex
