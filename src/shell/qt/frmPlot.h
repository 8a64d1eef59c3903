#pragma once
// The main plot window: the map with a column of commands along its left
// edge. Leaving it saves the session and ends the program.

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

#include "dialogs/HomeDialog.h"
#include "mapdisplay/MapPlot.h"
#include "mapdisplay/PatternPlot.h"
#include "mapdisplay/Projection.h"
#include "receiver/ReceiverFollow.h"
#include "shell/PlotCommands.h"
#include "stationdata/BrowserState.h"
#include "widgets/QtControls.h"

class QLabel;
class QPushButton;

namespace corvex {

struct Session;
class Surface;
class Platform;
class QtMapWidget;
class frmOptions;
class frmTonight;
class ReceiverLink;
struct ReceiverAnswer;

class frmPlot : public QWidget {
    Q_OBJECT

public:
    // `observer`, when given, sees every drawing operation (tests).
    frmPlot(Session& session, Platform& platform, Surface* observer = nullptr, QWidget* parent = nullptr);
    ~frmPlot() override;

    QtMapWidget& Map() { return *map_; }
    // The first map is drawn once the shown window's size has settled.
    bool FirstMapDrawn() const { return firstMapDrawn_; }
    // The moment view is on: the map follows the clock.
    bool MomentViewOn() const { return momentView_; }
    const QTimer& MinuteTimer() const { return minuteTimer_; }
    // While the map follows the receiver: the link is up (false before the
    // first answer and after a failure).
    bool ReceiverLinked() const { return receiverMarker_.linked; }
    // What the station data browser keeps from one opening to the next.
    StationBrowserState& BrowserState() { return browserState_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* AddButton(const char* name, const char* caption, bool available);
    void AddKeys(const char* name, const char* keys, const char* tip);
    void DrawFirstMapOnce();
    // Every command that draws a map of its own starts with this.
    void BeginCommand();
    void PlaceControls();
    // Moves a window of its own just right of the command column.
    void PlaceBesideCommands(QWidget& window) const;
    // Every replot of the window and of the windows it opens: the moment
    // view's while that is on.
    void ReplotMap(Session& session, Surface& surface, Platform& platform, const ReplotSteps& steps);
    void SetMomentView(bool on);
    void OnMinute();
    void RedrawForNewSize();
    void SetZoomButtons(const ZoomStep& step);
    // Following the receiver (Options, "Follow the receiver"): each tick
    // reads the radio unless a read is on its way, or, after a failure,
    // until the retry is due.
    void OnReceiverTick();
    void OnReceiverAnswer(const ReceiverAnswer& answer);
    void StopFollowing();
    void SayReceiverLost(const std::string& problem);
    void OnHours();
    void OnFreq();
    void OnHome();
    void OnIn();
    void OnOut();
    void OnLarger();
    void OnSmaller();
    void OnCompass();
    void OnAll();
    void OnStop();
    void OnHets();
    void OnDistance();
    void OnOptions();
    void OnPrint();
    void OnData();
    void OnLog();
    void OnNow();
    void OnTonight();
    // The "Who can be heard" window, when open, takes the map's frequency,
    // home and moment view.
    void FollowInTonight();
    // A channel chosen in a window of its own or reached by the radio,
    // plotted as "Erase and plot" plots it.
    void PlotChannel(float frequency);
    // "Log" of the station browser and the Tonight window: the log's dialog.
    StationLogger StationLogDialog();
    // After the frequency dialog or a channel chosen elsewhere: the redraw,
    // the picture's channels started anew where the map was cleared.
    void RedrawAfterFrequencyChoice(int clearsBefore);
    void OnExit();
    void ExitProgram();
    void ShowExitNotice(bool shown);

    Session& session_;
    Platform& platform_;
    QtMapWidget* map_;
    QPushButton* cmdIn_ = nullptr;
    QPushButton* cmdOut_ = nullptr;
    QPushButton* cmdAll_ = nullptr;
    QPushButton* cmdStop_ = nullptr;
    QPushButton* cmdNow_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* receiverStatus_ = nullptr;  // the status line of a lost receiver link
    QPointer<frmOptions> options_;
    QPointer<frmTonight> tonight_;
    QTimer resizeTimer_;
    QTimer minuteTimer_;  // the moment view's next minute
    MapReplot replot_;    // ReplotMap, for the commands and the windows that replot
    StationBrowserState browserState_;
    // The channels on the map's picture in drawing order, so that a resize
    // draws them all again ("Add plot" puts more than one there).
    std::vector<PictureChannel> pictureChannels_;
    PickedPlace homePlace_;          // the home dialog's last city picked in this run
    bool allStationsShown_ = false;  // the picture is the all-stations display
    bool allStationsRunning_ = false;
    bool replottedDuringDisplay_ = false;  // a command drew over the running display
    bool firstMapDrawn_ = false;
    // Each command's keys and its button.
    std::vector<std::pair<QKeyCombination, QPushButton*>> commandKeys_;
    bool momentView_ = false;
    bool exiting_ = false;
    QTimer receiverTimer_;
    std::unique_ptr<ReceiverLink> receiverLink_;
    std::string receiverPlace_;  // the place the link was made for
    ReceiverFollow receiverFollow_;
    ReceiverMarker receiverMarker_;
    bool receiverMarkerShown_ = false;  // the marker on the map is receiverMarker_
    bool receiverLost_ = false;         // said once; retried every kReceiverRetryMs
    QElapsedTimer sinceReceiverLost_;
};

}  // namespace corvex
