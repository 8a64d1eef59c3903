#pragma once
// Placing a window's controls over its map: positions are given in the
// map's user units, font sizes in points from the screen height.

#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <utility>

class QLabel;
class QPushButton;
class QWidget;

namespace corvex {

class Platform;
class QtMapWidget;
struct StationRecord;

// Logs `record` of the channel `frequency` as heard, asking over `parent`
// for the note and the moment. The main window hands it to the windows that
// offer "Log", so that they need not know the log's own windows.
using StationLogger = std::function<void(float frequency, const StationRecord& record, QWidget* parent)>;

struct ControlPlace {
    double left, top, width, height;
    // The font size: this factor times the screen height in twips, or, when
    // the factor is 0, `fixedPoints`.
    double screenHeightFactor;
    double fixedPoints = 0;
};

// A push button or label of `parent` showing `text`, named `name` (the
// name the tests and the layout tables find it by; its accessible name is
// its text).
QPushButton* AddNamedButton(QWidget& parent, const char* name, const QString& text);
QLabel* AddNamedLabel(QWidget& parent, const char* name, const QString& text);

// How much smaller the map shows its units than it would on the whole
// screen (1 at full size). Control fonts shrink by it, so that text stays
// inside its control in a smaller window.
double FontShrink(const QtMapWidget& map, Platform& platform);

// The pixels of a rectangle measured in twips, at `widget`'s dots per inch
// (15 twips a pixel at 96 dpi): the windows laid out from the screen size.
QRect TwipsToPixels(const QWidget& widget, double left, double top, double width, double height);

// A measure given as fractions of the screen: left and width of its width,
// top and height of its height (a window's layout table).
struct ScreenFraction {
    double left, top, width, height;
};
QRect ScreenFractionToPixels(const QWidget& widget, std::pair<double, double> screenTwips, const ScreenFraction& share);

// The same for a window drawn in twips: 1 while one unit is one twip of the
// screen, less when the window had to be made smaller.
double TwipsFontShrink(const QtMapWidget& map);

// The size in pixels of `wide` x `high` twips on the screen of `widget`.
QSize TwipsToPixels(const QWidget& widget, double wide, double high);

// Puts `control` over `map` at `place`, with its font sized there.
void PlaceControl(QWidget& control, const QtMapWidget& map, const ControlPlace& place, double screenHeightTwips,
                  double shrink);

// Pixels per user unit of a map filling the whole screen: the scale of a
// dialog laid out in the main window's units.
double FullScreenPixelsPerUnit(const QWidget& widget, Platform& platform);

// Puts `control` at `place` in its parent, `pixelsPerUnit` pixels a unit,
// with its font sized from the screen height.
void PlaceControl(QWidget& control, double pixelsPerUnit, const ControlPlace& place, double screenHeightTwips,
                  double shrink = 1);
// Pixels per twip on the screen `widget` is on.
double PixelsPerTwip(const QWidget& widget);

}  // namespace corvex
