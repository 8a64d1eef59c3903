#include "dialogs/FrequencyDialog.h"

#include "foundation/NumberForms.h"
#include "foundation/Session.h"
#include "foundation/Text.h"
#include "mapdisplay/MapPlot.h"
#include "platform/Platform.h"
#include "stationdata/BrowserState.h"
#include "surface/Surface.h"

namespace corvex {

namespace {

// The frequency a lost entry falls back to when no frequency was ever set.
constexpr float kAddPlotStartFrequency = 1020;

// After the main window's frequency command: no clearing (the dialog did it
// when its button asked for it), the channels beside before the compass.
constexpr ReplotSteps kAfterDialogSteps{false, true, true, false};

// The box text without a trailing kHz ("620 kHz", "620kHz", "620 KHZ"):
// the unit the box asks for, which the entry rule would read as a k of
// thousands.
std::string WithoutKilohertz(const std::string& boxText) {
    std::string text = TrimBlanks(boxText);
    constexpr size_t kUnitLength = 3;
    if (text.size() >= kUnitLength && UpperCase(text.substr(text.size() - kUnitLength)) == "KHZ") {
        text.erase(text.size() - kUnitLength);
    }
    return text;
}

// The entry buttons' common steps: read the box, hold the entry to the
// band, keep the browser in step.
void TakeEntry(Session& session, std::string& boxText, StationBrowserState& browser, Platform& platform,
               const char* overMessage) {
    session.SavedFrequency = session.CurrentFrequency;
    session.PlotAdjacents = 0;
    boxText = WithoutKilohertz(boxText);
    session.CurrentFrequency = ParseEntry(boxText);
    if (session.CurrentFrequency > kHighestFrequency) {
        session.CurrentFrequency = kHighestFrequency;
        platform.ShowMessage(overMessage);
    }
    if (session.CurrentFrequency < kLowestFrequency) {
        session.CurrentFrequency = session.SavedFrequency;
        platform.ShowMessage("Entry reset to " + GeneralNumber(session.SavedFrequency));
    }
    if (session.CurrentFrequency != session.SavedFrequency) EmptyBrowserSearchText(browser, session);
    SetBrowserListLabel(browser, session);
}

std::string Step(Session& session, StationBrowserState& browser, Surface& mainMap, Platform& platform, bool up) {
    float frequency = session.CurrentFrequency + (up ? kChannelStep : -kChannelStep);
    // Each direction checks only its own edge.
    if (up && frequency > kHighestFrequency) {
        frequency = kHighestFrequency;
        platform.ShowMessage("Frequency over 1700 reset to 1700");
    } else if (!up && frequency < kLowestFrequency) {
        frequency = kLowestFrequency;
        platform.ShowMessage("Frequency under 530 reset to 530");
    }
    session.CurrentFrequency = frequency;
    EmptyBrowserSearchText(browser, session);
    SetBrowserListLabel(browser, session);
    session.PlotAdjacents = 0;
    mainMap.Clear();
    return GeneralNumber(frequency);
}

}  // namespace

std::string OpenFrequencyDialog(Session& session) {
    if (session.CurrentFrequency > 0) session.SavedFrequency = session.CurrentFrequency;
    return GeneralNumber(session.CurrentFrequency > 0 ? session.CurrentFrequency : session.SavedFrequency);
}

void ErasePlotCommand(Session& session, std::string boxText, StationBrowserState& browser, Surface& mainMap,
                      Platform& platform) {
    TakeEntry(session, boxText, browser, platform, "Entry over 1700 reset to 1700");
    mainMap.Clear();
}

void AddPlotCommand(Session& session, std::string boxText, StationBrowserState& browser, Platform& platform) {
    if (session.CurrentFrequency == 0) session.CurrentFrequency = kAddPlotStartFrequency;
    TakeEntry(session, boxText, browser, platform, "Entry reset to 1700");
}

std::string UpOneCommand(Session& session, StationBrowserState& browser, Surface& mainMap, Platform& platform) {
    return Step(session, browser, mainMap, platform, true);
}

std::string DownOneCommand(Session& session, StationBrowserState& browser, Surface& mainMap, Platform& platform) {
    return Step(session, browser, mainMap, platform, false);
}

void AddAdjacentsCommand(Session& session) { session.PlotAdjacents = 1; }

void RedrawAfterFrequencyDialog(Session& session, Surface& mainMap, Platform& platform, const MapReplot& replot) {
    session.SavedFrequency = session.CurrentFrequency;
    replot(session, mainMap, platform, kAfterDialogSteps);
    session.CurrentFrequency = session.SavedFrequency;
}

}  // namespace corvex
