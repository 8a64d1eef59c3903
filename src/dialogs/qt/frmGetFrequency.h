#pragma once
// The frequency dialog: a new frequency on a cleared map, a further one over
// the present picture, the adjacent channels, or a step of one channel. It
// changes the session and closes; the main window draws afterwards.

#include <QDialog>

class QLineEdit;

namespace corvex {

struct Session;
struct StationBrowserState;
class Surface;
class Platform;

class frmGetFrequency : public QDialog {
    Q_OBJECT

public:
    // `mainMap` is the main window's surface, which some buttons clear;
    // `browser` what the station browser shows when it opens next.
    frmGetFrequency(Session& session, StationBrowserState& browser, Surface& mainMap, Platform& platform,
                    QWidget* parent = nullptr);

private:
    void PlaceControls();
    void OnErasePlot();
    void OnAddPlot();
    void OnUpOne();
    void OnDownOne();
    void OnAddAdjacents();
    std::string BoxText() const;

    Session& session_;
    StationBrowserState& browser_;
    Surface& mainMap_;
    Platform& platform_;
    QLineEdit* txtGetFrequency_;
};

}  // namespace corvex
