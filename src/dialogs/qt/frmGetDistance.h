#pragma once
// The distance dialog: great-circle distance and initial bearing from home
// to a city of the list or a typed point, in kilometres or miles. Modal; it
// changes nothing on the map.

#include <QDialog>
#include <cstdint>

class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace corvex {

struct Session;
class Platform;
struct DistanceTexts;

class frmGetDistance : public QDialog {
    Q_OBJECT

public:
    frmGetDistance(Session& session, Platform& platform, QWidget* parent = nullptr);

private:
    void PlaceControls(Platform& platform);
    void OnCityPicked(int row);
    void OnGetDistance();
    void OnUnits(int16_t units);
    void SetResultsVisible(bool visible);
    void ShowResults(const DistanceTexts& texts);

    Session& session_;
    QLabel* lblInstructions_ = nullptr;
    QLineEdit* txtLatitude_ = nullptr;
    QLineEdit* txtLongitude_ = nullptr;
    QRadioButton* option11_ = nullptr;
    QRadioButton* option12_ = nullptr;
    QLabel* lblTargetBearing_ = nullptr;
    QLineEdit* txtTargetBearing_ = nullptr;
    QLabel* lblTargetDistance_ = nullptr;
    QLineEdit* txtTargetDistance_ = nullptr;
    QListWidget* lstTarget_ = nullptr;
};

}  // namespace corvex
