#pragma once
// What the station data windows share: their buttons and the layout of the
// windows drawn in twips of the screen.

#include <QString>

class QDialog;
class QPushButton;
class QWidget;

namespace corvex {

class QtMapWidget;
struct ControlPlace;

// A button named `name` showing `caption`, in the controls' font.
QPushButton* AddStationButton(QWidget& window, const char* name, const char* caption);

// Sizes `window` to the screen's available area with its frame inside it:
// it opens maximized (the window manager fits the frame in), and its size
// when restored is the area less the frame.
void FillAvailableArea(QWidget& window);

// Sizes `window` to `wideTwips` x `highTwips` of the screen (less where the
// screen is smaller) and lets `map` fill it, one unit a twip.
void SizeTwipsWindow(QDialog& window, QtMapWidget& map, double wideTwips, double highTwips);

// Places `control` at `place` (in twips) over a map sized by SizeTwipsWindow.
void PlaceTwipsControl(QWidget& control, const QtMapWidget& map, const ControlPlace& place, double screenHighTwips);

}  // namespace corvex
