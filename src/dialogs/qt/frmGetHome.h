#pragma once
// The home dialog: typed coordinates, a city or a station's site picked from
// the lists (taking effect at once), or a point picked on a map.

#include <QDialog>
#include <string>

class QLineEdit;
class QListWidget;

namespace corvex {

struct Session;
struct HomeBoxes;
class Platform;

class frmGetHome : public QDialog {
    Q_OBJECT

public:
    // `placeName` is the place name remembered for the whole run: the last
    // city picked, which "Accept and return" gives to the home.
    frmGetHome(Session& session, std::string& placeName, Platform& platform, QWidget* parent = nullptr);

private:
    void PlaceControls();
    void FillLists();
    void OnCityRow(int row);
    void OnCallRow(int row);
    void OnAccept();
    void OnUseMap();
    void ShowBoxes(const HomeBoxes& boxes);

    Session& session_;
    std::string& placeName_;
    Platform& platform_;
    QLineEdit* txtLatitude_;
    QLineEdit* txtLongitude_;
    QListWidget* lstCities_;
    QListWidget* lstCalls_;
};

}  // namespace corvex
