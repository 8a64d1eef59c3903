#pragma once
// The start-up window: it prepares the session while it loads, shows an
// overview map with the stations of six local channels, and offers Start
// (the main window), Exit and "Import FCC data..." (into the data folder it
// works in, after which it works with the new data).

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
class frmImport;

class frmOpening : public QWidget {
    Q_OBJECT

public:
    // `observer`, when given, sees every drawing operation (tests).
    frmOpening(Session& session, Platform& platform, const std::string& programDirectory, Surface* observer = nullptr,
               QWidget* parent = nullptr);
    ~frmOpening() override;

    // The main window once Start has opened it.
    frmPlot* PlotWindow() const { return plot_.get(); }
    // The import window once "Import FCC data..." has opened it.
    frmImport* ImportWindow() const { return import_.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* AddLabel(const char* name, const QString& text, const QString& family);
    void PlaceControls();
    void FillControls();
    void OnStart();
    void OnImport();
    void OnImported();
    void ShowDataLine();

    // First, so that the outlines are read while the window loads.
    HomeOutlinesPreload outlines_;
    Session& session_;
    Platform& platform_;
    QtMapWidget* map_;
    QLabel* lblVersion_ = nullptr;
    QLabel* lblVisit_ = nullptr;
    const std::string programDirectory_;
    std::string dataFolder_;  // where the import window imports into: the working directory
    std::unique_ptr<frmPlot> plot_;
    std::unique_ptr<frmImport> import_;
};

}  // namespace corvex
