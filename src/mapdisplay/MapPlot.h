#pragma once
// The main map as a whole: what each command's replot draws.

#include <functional>
#include <span>

#include "mapdisplay/PatternPlot.h"

namespace corvex {

struct Session;
class Surface;
class Platform;

struct ReplotSteps {
    bool clear = true;
    bool adjacents = true;                // the channels beside, when PlotAdjacents is 1
    bool compass = true;                  // the compass step (draws when CompassOn is 1)
    bool compassBeforeAdjacents = false;  // the order of "+" and "-"
    // Channels drawn earlier on the picture, drawn again as they were under
    // the current one (the picture of a resized window).
    std::span<const PictureChannel> underneath = {};
};

// Clear, borders with the home marker, Region 2 outline, the listener's antenna (when the
// session has one), the channels underneath, the current channel with its legend, the adjacent
// channels and the compass, as `steps` says.
void Replot(Session& session, Surface& surface, Platform& platform, const ReplotSteps& steps = {});
// The same, drawing on each channel only the records `onlyThese` lets through.
void Replot(Session& session, Surface& surface, Platform& platform, const ReplotSteps& steps,
            const RecordFilter& onlyThese);

// How a command draws the main map again: `Replot`, or in its place the
// replot of another view the main window has turned on (the moment view).
using MapReplot = std::function<void(Session&, Surface&, Platform&, const ReplotSteps&)>;
void PlainReplot(Session& session, Surface& surface, Platform& platform, const ReplotSteps& steps);

// The all-stations display: clear, outlines, every station's cross, and the
// beep when it is done. `yield` runs after each channel file.
void ShowAllStations(Session& session, Surface& surface, Platform& platform, const std::function<void()>& yield);

}  // namespace corvex
