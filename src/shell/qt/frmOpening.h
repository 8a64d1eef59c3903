#pragma once
// The start-up window: it prepares the session while it loads, shows an
// overview map with the stations of six local channels, and offers Start
// (the main window) and Exit.

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

class QLabel;

namespace corvex {

struct Session;
class Surface;
class Platform;
class QtMapWidget;
class frmPlot;

inline constexpr const char* kListReadingError = "We have had a data-file reading error";

// Horizontal lines from (0, i) to (screen width, i) for i = 1 to the screen
// height in twips, darker blue at the top.
void DrawOpeningGradient(Surface& surface, double screenWidthTwips, double screenHeightTwips);

// A small circle at every station of 1230, 1240, 1340, 1400, 1450 and
// 1490 kHz; a channel file that cannot be read is reported and ends the
// marking.
void MarkLocalChannelStations(Surface& surface, Platform& platform);

// The load of the start-up window after it has been sized: gradient, fixed
// values, the lists from `programDirectory`, `fillControls`, the last
// session, the overview map. When the lists cannot be read the message is
// shown, the last session is read and the rest is skipped; false then.
bool RunStartupSequence(Session& session, Surface& surface, Platform& platform, const std::string& programDirectory,
                        const std::function<void()>& fillControls);

class frmOpening : public QWidget {
    Q_OBJECT

public:
    // `observer`, when given, sees every drawing operation (tests).
    frmOpening(Session& session, Platform& platform, const std::string& programDirectory, Surface* observer = nullptr,
               QWidget* parent = nullptr);
    ~frmOpening() override;

    // The main window once Start has opened it.
    frmPlot* PlotWindow() const { return plot_.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* AddLabel(const char* name, const QString& text, const QString& family);
    void PlaceControls();
    void FillControls();
    void OnStart();

    Session& session_;
    Platform& platform_;
    QtMapWidget* map_;
    QLabel* lblVersion_ = nullptr;
    std::unique_ptr<frmPlot> plot_;
};

}  // namespace corvex
