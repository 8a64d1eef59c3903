#pragma once
// The context map window: a local map around the selected station's site,
// zoomed by two buttons, and the site in a web map. Opened modally by the
// station browser, which takes its buttons back when this window finishes.

#include <QDialog>

class QPushButton;

namespace corvex {

struct Session;
struct SelectedStation;
class Surface;
class Platform;
class QtMapWidget;

class frmShowContext : public QDialog {
    Q_OBJECT

public:
    // `observer`, when given, sees every drawing operation (tests).
    frmShowContext(const Session& session, const SelectedStation& station, Platform& platform,
                   Surface* observer = nullptr, QWidget* parent = nullptr);

    QtMapWidget& Map() { return *map_; }
    float Zoom() const { return zoom_; }

private:
    void OnMore();
    void OnLess();
    void OnMap();
    void Redraw();

    const Session& session_;
    const SelectedStation& station_;
    Platform& platform_;
    QtMapWidget* map_;
    QPushButton* cmdMore_;
    QPushButton* cmdLess_;
    double screenWide_, screenHigh_;
    float zoom_ = 1;
};

}  // namespace corvex
