#pragma once
// The aspect adjustment: each step stretches or squeezes the map's
// horizontal distances by 1 % and redraws the main map beside it, so the
// user judges the map itself.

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
    // `plotMap` is the main window's surface, redrawn with `replot`; `parent`
    // the main window.
    frmAspect(Session& session, Platform& platform, Surface& plotMap, QWidget* parent = nullptr,
              MapReplot replot = PlainReplot);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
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
