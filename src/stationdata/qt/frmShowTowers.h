#pragma once
// The tower data window: the selected station's towers as the channel file
// gives them. Opened modally by the station browser, which takes its
// buttons back when this window finishes.

#include <QDialog>

namespace corvex {

struct Session;
struct SelectedStation;
class Surface;
class Platform;
class QtMapWidget;

class frmShowTowers : public QDialog {
    Q_OBJECT

public:
    // `observer`, when given, sees every drawing operation (tests).
    frmShowTowers(const Session& session, const SelectedStation& station, Platform& platform,
                  Surface* observer = nullptr, QWidget* parent = nullptr);

    QtMapWidget& Map() { return *map_; }

private:
    QtMapWidget* map_;
};

}  // namespace corvex
