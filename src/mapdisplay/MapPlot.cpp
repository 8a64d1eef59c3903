/*
 * Redraws the map in layers, back to front, on whatever surface it is given. Session supplies the
 * current frequency and the adjacent-channel switch, while the steps choose which layers run and
 * in what order. The all-stations display takes a separate path and plots no single channel.
 */
#include "mapdisplay/MapPlot.h"

#include "foundation/Session.h"
#include "mapdisplay/AntennaDrawing.h"
#include "mapdisplay/Compass.h"
#include "mapdisplay/OutlineDrawing.h"
#include "mapdisplay/PatternPlot.h"
#include "platform/Platform.h"
#include "surface/Surface.h"

namespace corvex {

namespace {

// Takes the channel one kChannelStep below first, then the one above, both through the same filter
// as the current channel.
void PlotAdjacentChannels(Session& session, Surface& surface, Platform& platform, const RecordFilter& onlyThese) {
    if (session.PlotAdjacents != 1) return;
    PlotChannel(session, surface, platform, session.CurrentFrequency - kChannelStep, onlyThese);
    PlotChannel(session, surface, platform, session.CurrentFrequency + kChannelStep, onlyThese);
}

}  // namespace

void Replot(Session& session, Surface& surface, Platform& platform, const ReplotSteps& steps) {
    Replot(session, surface, platform, steps, {});
}

void Replot(Session& session, Surface& surface, Platform& platform, const ReplotSteps& steps,
            const RecordFilter& onlyThese) {
    if (steps.clear) {
        surface.Clear();
        DrawHomeOutlines(session, surface, platform);
    } else {
        // Without a clear, the earlier picture stays and these outlines go over it.
        DrawStateBorders(session, surface, platform);
        DrawRegionOutline(session, surface, platform);
    }
    // Under the stations and the legend, as a background.
    DrawAntenna(session, surface);
    for (const PictureChannel& channel : steps.underneath) {
        PlotPictureChannel(session, surface, platform, channel, onlyThese);
    }
    PlotChannel(session, surface, platform, session.CurrentFrequency, onlyThese);
    // The two compass conditions exclude each other, so one replot runs the compass step at most
    // once.
    if (steps.compass && steps.compassBeforeAdjacents) DrawCompass(session, surface);
    if (steps.adjacents) PlotAdjacentChannels(session, surface, platform, onlyThese);
    if (steps.compass && !steps.compassBeforeAdjacents) DrawCompass(session, surface);
}

// Replot is overloaded, so its bare name cannot initialise a MapReplot; this single signature can.
void PlainReplot(Session& session, Surface& surface, Platform& platform, const ReplotSteps& steps) {
    Replot(session, surface, platform, steps);
}

void ShowAllStations(Session& session, Surface& surface, Platform& platform, const std::function<void()>& yield) {
    surface.Clear();
    // Set before plotting starts, and put to -1 once PlotAllStations returns, however far it got.
    session.StopRequested = 0;
    DrawHomeOutlines(session, surface, platform);
    PlotAllStations(session, surface, platform, yield);
    session.StopRequested = -1;
    platform.Beep();
}

}  // namespace corvex
