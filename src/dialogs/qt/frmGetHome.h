#pragma once
// The home dialog: typed coordinates, a city or a station's site picked from
// the lists (taking effect at once), or a point picked on a map.

#include <QDialog>

class QLineEdit;
class QListWidget;

namespace corvex {

struct Session;
struct HomeBoxes;
struct PickedPlace;
class Platform;

class frmGetHome : public QDialog {
    Q_OBJECT

public:
    // `place` is remembered for the whole run: the last city picked, whose
    // name "Accept and return" gives to the home while it is that place.
    frmGetHome(Session& session, PickedPlace& place, Platform& platform, QWidget* parent = nullptr);

private:
    void PlaceControls();
    void OnCityRow(int row);
    void OnCallRow(int row);
    void OnAccept();
    void OnUseMap();
    void ShowBoxes(const HomeBoxes& boxes);

    Session& session_;
    PickedPlace& place_;
    Platform& platform_;
    QLineEdit* txtLatitude_;
    QLineEdit* txtLongitude_;
    QListWidget* lstCities_;
    QListWidget* lstCalls_;
};

}  // namespace corvex
