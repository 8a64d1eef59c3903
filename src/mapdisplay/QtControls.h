#pragma once
// Placing a window's controls over its map: positions are given in the
// map's user units, font sizes in points from the screen height.

#include <QFont>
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

// Puts `control` over `map` at `place`, with its font sized there.
void PlaceControl(QWidget& control, const QtMapWidget& map, const ControlPlace& place, double screenHeightTwips,
                  double shrink);

// Pixels per unit of the map's layout (12000 across, 9450 down) when it
// fills the screen `widget` is on: the scale of the dialogs laid out in
// those units.
double FullScreenPixelsPerUnit(const QWidget& widget, Platform& platform);

// Pixels per twip on the screen `widget` is on.
double PixelsPerTwip(const QWidget& widget);

// Puts `control` at `place`, in units of `pixelsPerUnit` pixels from the top
// left of its window; the font is sized from the screen height and shrunk
// by `shrink`.
void PlaceControlAt(QWidget& control, const ControlPlace& place, double pixelsPerUnit, double screenHeightTwips,
                    double shrink = 1);

}  // namespace corvex
