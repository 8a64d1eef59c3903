/*
 * Gives the station windows their button font, their size and their scale in twips.
 * SizeTwipsWindow has to run before PlaceTwipsControl, which places controls by the map's size and
 * units.
 */
#include "stationdata/qt/QtStationWindows.h"

#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "mapdisplay/qt/QtMapWidget.h"
#include "platform/qt/QtText.h"
#include "widgets/QtControls.h"

namespace corvex {

QPushButton* AddStationButton(QWidget& window, const char* name, const char* caption) {
    QPushButton* button = AddNamedButton(window, name, QString::fromLatin1(caption));
    button->setFont(ControlFont(kControlFamily, 8));
    return button;
}

void FillAvailableArea(QWidget& window) {
    QScreen* screen = window.screen();
    if (!screen) return;
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    // The frame's width on each side, taken as the distance between the outer and the inner
    // rectangle.
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    window.setWindowFlag(Qt::WindowMaximizeButtonHint);
    // Set before maximizing, so that this becomes the size the window is restored to.
    window.setGeometry(screen->availableGeometry().marginsRemoved(frame));
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void SizeTwipsWindow(QDialog& window, QtMapWidget& map, double wideTwips, double highTwips) {
    QSize size = TwipsToPixels(window, wideTwips, highTwips);
    if (QScreen* screen = window.screen()) size = size.boundedTo(screen->availableGeometry().size());
    // At least 16 pixels each way, however small the request.
    window.setFixedSize(size.expandedTo(QSize(16, 16)));
    map.setGeometry(window.rect());
    map.SetUnitExtent({wideTwips, highTwips});
}

void PlaceTwipsControl(QWidget& control, const QtMapWidget& map, const ControlPlace& place, double screenHighTwips) {
    PlaceControl(control, map, place, screenHighTwips, TwipsFontShrink(map));
    // The map fills the window and would otherwise cover the control.
    control.raise();
}

}  // namespace corvex
