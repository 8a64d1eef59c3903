#pragma once
// The station data browser: looks a call sign up on the current channel,
// lists its records, and draws the one clicked with its tower layout. A call
// of other channels gets them offered; the one chosen becomes the current
// channel. From a drawn station it opens the tower table and the context map.

#include <QDialog>
#include <QTimer>
#include <vector>

#include "stationdata/StationBrowser.h"
#include "widgets/QtControls.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace corvex {

struct Session;
class Surface;
class Platform;
class QtMapWidget;

class frmGetStationData : public QDialog {
    Q_OBJECT

public:
    // `state` outlives the window (the main window keeps it); `observer`,
    // when given, sees every drawing operation (tests). Choosing an offered
    // channel changes `session.CurrentFrequency`.
    // "Log" is offered when `logStation` is given.
    frmGetStationData(Session& session, StationBrowserState& state, Platform& platform, Surface* observer = nullptr,
                      QWidget* parent = nullptr, StationLogger logStation = {});

    QtMapWidget& Map() { return *map_; }
    const std::vector<ListedStation>& ListedLines() const { return lines_; }

    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* AddLabel(const char* name, const QString& text);
    void PlaceControls();
    void OnGetData();
    void OnSelectionChanged();
    // The channels that list the call searched for, in place of Label4.
    void OfferChannels(const StationSearch& search);
    void HideChannelOffer();
    // An offered channel chosen: it becomes the current one, and its first
    // listed record of the call is drawn.
    void ChooseChannel(const QListWidgetItem* item);
    // The drawn station again, at the picture's new size.
    void RedrawForNewSize();
    void OnTowers();
    void OnContext();
    void OnPrint();
    // "Tune": the receiver to the shown station's channel.
    void OnTune();
    // The drawn station logged as heard now, after the log dialog.
    void OnLog();
    // The seven buttons a tower or context window takes while it is open.
    void SetCommandsEnabled(bool enabled);
    // Shows `window`; when it closes, the buttons come back and `opener` has
    // the focus again.
    void OpenChildWindow(QDialog* window, QWidget* opener);

    Session& session_;
    StationBrowserState& state_;
    Platform& platform_;
    Surface* observer_;
    QtMapWidget* map_;
    QLineEdit* txtGetData_;
    QListWidget* lstGetData_;
    QLabel* label4_;
    QLabel* label5_;
    QLabel* lblChannels_;
    QListWidget* lstChannels_;
    std::string offeredCall_;
    QPushButton* cmdGetData_;
    QPushButton* cmdExit_;
    QPushButton* cmdContext_;
    QPushButton* cmdTowers_;
    QPushButton* cmdPrint_;
    QPushButton* cmdTune_;
    QPushButton* cmdLog_;
    StationLogger logStation_;
    std::vector<ListedStation> lines_;
    double listHeight_ = 200;
    int drawnRow_ = -1;
    QTimer resizeTimer_;  // a window resized by dragging redraws once the size has settled
    bool label5Moved_ = false;
};

}  // namespace corvex
