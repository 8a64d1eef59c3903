#pragma once
// The map pick window: a plain map of North America drawn once; the strip
// near the bottom follows the pointer, and a left or right click makes the
// point under it the home and closes the window as accepted. "Return"
// closes it as rejected.

#include <QDialog>

class QPushButton;

namespace corvex {

struct Session;
class Platform;
class QtMapWidget;

class frmPlotStates : public QDialog {
    Q_OBJECT

public:
    frmPlotStates(Session& session, Platform& platform, QWidget* parent = nullptr);

    QtMapWidget& Map() { return *map_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Session& session_;
    Platform& platform_;
    QtMapWidget* map_;
    QPushButton* cmdExit_;
};

}  // namespace corvex
