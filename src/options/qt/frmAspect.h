#pragma once
// The small window that corrects a screen whose pixels are not square:
// "<narrower" and "wider>" change the map's width factor by 1 % a press and
// redraw the main window after each press, so a round pattern can be made
// to look round on this screen.

#include <QWidget>

#include "mapdisplay/MapPlot.h"

class QLabel;

namespace corvex {

struct Session;
class Surface;
class Platform;

class frmAspect : public QWidget {
    Q_OBJECT

public:
    // Draws on `plotMap`, the main window's map, with `replot` (which keeps
    // the main window's view); `parent` is the main window.
    frmAspect(Session& session, Platform& platform, Surface& plotMap, QWidget* parent = nullptr,
              MapReplot replot = PlainReplot);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The width the window's title and its title bar's buttons take.
    int TitleWidth() const;
    void PlaceControls();
    void OnNarrow();
    void OnWide();
    void OnReturn();

    Session& session_;
    Platform& platform_;
    Surface& plotMap_;
    MapReplot replot_;
    QLabel* label1_ = nullptr;
};

}  // namespace corvex
