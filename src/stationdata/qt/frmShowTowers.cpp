/*
 * Fills a dialog, sized at half the screen each way, with one station's tower table. All the work
 * happens in the constructor, which keeps neither the session nor the station.
 */
#include "stationdata/qt/frmShowTowers.h"

#include <QPushButton>

#include "mapdisplay/qt/QtMapWidget.h"
#include "platform/Platform.h"
#include "stationdata/TowerTable.h"
#include "stationdata/qt/QtStationWindows.h"
#include "widgets/QtControls.h"

namespace corvex {

frmShowTowers::frmShowTowers(const Session& session, const SelectedStation& station, Platform& platform,
                             Surface* observer, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Corvex - Tower data"));
    map_ = new QtMapWidget(kWhite, observer, this);
    auto [w, h] = platform.ScreenSizeTwips();
    SizeTwipsWindow(*this, *map_, 0.5 * w, 0.5 * h);
    QPushButton* close = AddStationButton(*this, "cmdExit", "Close");
    // Measured against the screen: the button's foot is at 0.4 + 0.05 = 0.45 of its height, within
    // the window's 0.5.
    PlaceTwipsControl(*close, *map_, {0.05 * w, 0.4 * h, 0.125 * w, 0.05 * h, 0.0008}, h);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    close->setFocus();
    LoadTowerTable(session, station, *map_, w, h);
}

}  // namespace corvex
