#pragma once
// The start-up window: it prepares the session while it loads, shows an
// overview map with the stations of six local channels, and offers Start
// (the main window) and Exit.

#include <QWidget>
#include <memory>
#include <string>

#include "shell/OpeningSequence.h"

class QLabel;

namespace corvex {

struct Session;
class Surface;
class Platform;
class QtMapWidget;
class frmPlot;

class frmOpening : public QWidget {
    Q_OBJECT

public:
    // `observer`, when given, sees every drawing operation (tests).
    frmOpening(Session& session, Platform& platform, const std::string& programDirectory, Surface* observer = nullptr,
               QWidget* parent = nullptr);
    ~frmOpening() override;

    // The main window once Start has opened it.
    frmPlot* PlotWindow() const { return plot_.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* AddLabel(const char* name, const QString& text, const QString& family);
    void PlaceControls();
    void FillControls();
    void OnStart();

    Session& session_;
    Platform& platform_;
    QtMapWidget* map_;
    QLabel* lblVersion_ = nullptr;
    std::unique_ptr<frmPlot> plot_;
};

}  // namespace corvex
