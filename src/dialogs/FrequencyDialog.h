#pragma once
// What the frequency dialog's buttons do to the session, the main map and
// the station browser, and the main window's redraw after the dialog.

#include <string>

#include "mapdisplay/MapPlot.h"

namespace corvex {

struct Session;
struct StationBrowserState;
class Surface;
class Platform;

// At opening: a positive current frequency becomes the saved one. The
// result is the box text: the current frequency, or the saved one when the
// current is not positive.
std::string OpenFrequencyDialog(Session& session);

// "Erase and plot": the typed frequency on a cleared map.
void ErasePlotCommand(Session& session, std::string boxText, StationBrowserState& browser, Surface& mainMap,
                      Platform& platform);
// "Add plot": the typed frequency over the present picture (a current
// frequency of exactly 0 counts as 1020 first).
void AddPlotCommand(Session& session, std::string boxText, StationBrowserState& browser, Platform& platform);
// "Up one channel and replot" and "Down one channel and replot": a step of
// 10 kHz from the current frequency, held at the band's edge on that side.
// The result is the new box text.
std::string UpOneCommand(Session& session, StationBrowserState& browser, Surface& mainMap, Platform& platform);
std::string DownOneCommand(Session& session, StationBrowserState& browser, Surface& mainMap, Platform& platform);
// "Add adjacents": the channels beside the current one from now on, until
// another button of the dialog turns them off.
void AddAdjacentsCommand(Session& session);

// The main window's steps once the dialog has closed, however it closed:
// outlines, the current channel, the channels beside it when they are on,
// the legend and the compass step, over whatever the dialog left, drawn by
// `replot`.
void RedrawAfterFrequencyDialog(Session& session, Surface& mainMap, Platform& platform,
                                const MapReplot& replot = PlainReplot);

}  // namespace corvex
