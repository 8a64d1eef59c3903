#pragma once
// The options window: the five pattern colours, their defaults, the web
// map's language, the way to the aspect adjustment and the rings of the
// stations heard. It does not block the main window; changed colours show at
// the main window's next replot, the rings at once.

#include <QWidget>

#include "options/Options.h"

class QLabel;

namespace corvex {

class Surface;
class Platform;

class frmOptions : public QWidget {
    Q_OBJECT

public:
    // `plotMap` is the main window's surface, which the aspect window
    // redraws with `replot`; `parent` the main window, which outlives both.
    frmOptions(Session& session, Platform& platform, Surface& plotMap, QWidget* parent = nullptr,
               MapReplot replot = PlainReplot);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PlaceControls();
    void ShowColour(PlotColour which);
    void ShowColours();
    void OnColour(PlotColour which);
    void OnDefaults();
    void OnAspect();
    void OnHeard(bool on);

    Session& session_;
    Platform& platform_;
    Surface& plotMap_;
    MapReplot replot_;
};

}  // namespace corvex
