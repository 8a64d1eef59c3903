#pragma once
// "Who can be heard": the predicted fields at home of the current channel's
// stations and the band's strongest station on each channel, by night, by
// day or at the main map's moment. It does not block the main window and
// follows its frequency, home and moment view while it is open.

#include <QWidget>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "foundation/ListeningAntenna.h"
#include "mapdisplay/MapPlot.h"
#include "propagation/Prediction.h"
#include "widgets/QtControls.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;
class QTableWidget;

namespace corvex {

struct Session;
class Platform;
class Surface;

class frmTonight : public QWidget {
    Q_OBJECT

public:
    // `plotChannel` makes a channel the map's frequency and replots the map,
    // as the frequency dialog's "Erase and plot" does.
    // `plotMap` is the main window's map, which a change of the ground
    // replots with `replot`.
    // "Log" is offered when `logStation` is given.
    frmTonight(Session& session, Platform& platform, Surface& plotMap, MapReplot replot,
               std::function<void(float)> plotChannel, QWidget* parent = nullptr, StationLogger logStation = {});
    ~frmTonight() override;

    // The main window's state after a replot: the moment of its moment
    // view while that is on. What changed (frequency, home, ground, moment)
    // is computed again; a band still being computed for the old home
    // starts again at once. The window's antenna row is the session's
    // antenna: changing it weighs both tabs again and draws the antenna on
    // the map.
    void Follow(std::optional<UtcTime> momentView);

    bool BandComputing() const { return bandComputing_; }

signals:
    // A band's result has been put into the band table.
    void BandShown();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What a channel's list and the band's depend on; a change of any
    // computes them again.
    struct Inputs {
        float frequency = 0;
        PredictionSettings settings;
    };
    struct BandRun {
        std::atomic<bool> stop{false};
        std::atomic<bool> finished{false};
        std::thread thread;
    };

    void BuildControls();
    void BuildAntennaRow(QVBoxLayout& layout);
    void PlaceWindow();
    PredictionTime ChosenTime() const;
    // Omnidirectional (the default ListeningAntenna) or the row's loop or
    // cardioid.
    ListeningAntenna ChosenAntenna() const;
    void ShowAntenna(const ListeningAntenna& antenna);
    void OnAntennaChanged();
    // The antenna row's choice made the session's, both tabs weighed by it
    // and the map drawn again.
    void ApplyAntenna();
    void OnBestNull();
    void OnTune();
    // The selected station of the channel logged as heard now, after the
    // log's dialog.
    void OnLog();
    Inputs CurrentInputs() const;
    void Refresh();
    void PredictShownChannel();
    // The channel's list weighed by the shown antenna; the selected station
    // stays selected.
    void ShowChannel();
    void SelectChannelRecord(size_t fileOrder);
    std::optional<size_t> SelectedChannelRecord() const;
    void StartBand();
    void StopBands();
    void OnBandProgress(uint64_t generation, float frequency, int done, int channels);
    void OnBandDone(uint64_t generation, const std::vector<BandLine>& lines, int failures);
    void ShowBand();
    // The band's row of the map's channel becomes the current one.
    void SelectMapChannel();
    void OnGroundChosen(int index);
    void ShowGroundChoices();
    void PlotBandRow(int row);
    void OnCopy();
    void OnSaveCsv();
    QTableWidget* ShownTable() const;

    Session& session_;
    Platform& platform_;
    Surface& plotMap_;
    MapReplot replot_;
    std::function<void(float)> plotChannel_;
    StationLogger logStation_;
    std::optional<UtcTime> momentView_;

    QLabel* heading_ = nullptr;
    QRadioButton* optNight_ = nullptr;
    QRadioButton* optDay_ = nullptr;
    QRadioButton* optMoment_ = nullptr;
    QComboBox* ground_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QTableWidget* channelTable_ = nullptr;
    QTableWidget* bandTable_ = nullptr;
    QLabel* channelNote_ = nullptr;
    QLabel* bandProgress_ = nullptr;
    QComboBox* antennaKind_ = nullptr;
    QSpinBox* antennaAzimuth_ = nullptr;
    QDoubleSpinBox* antennaDepth_ = nullptr;
    QPushButton* bestNull_ = nullptr;
    QLabel* bestNullNote_ = nullptr;

    std::optional<Inputs> shownChannel_;            // what the channel table shows
    std::optional<PredictionSettings> shownBand_;   // what the band table shows or is computed for
    ListeningAntenna bandAntenna_;                  // the antenna the band is weighed by
    std::optional<ListeningAntenna> shownAntenna_;  // the antenna the channel table is weighed by
    std::vector<PredictedRecord> channelReceived_;  // as an omnidirectional antenna receives them
    std::vector<PredictedRecord> channelRecords_;   // weighed by shownAntenna_
    std::vector<BandLine> bandLines_;
    bool bandComputing_ = false;
    // Each start of the band's computation has its own number; a result or
    // progress of an earlier one is dropped, so that two never mix.
    uint64_t bandGeneration_ = 0;
    std::vector<std::unique_ptr<BandRun>> bandRuns_;
};

}  // namespace corvex
