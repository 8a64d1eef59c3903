#pragma once
// The map of the current frequency on one landscape page: the map of the
// screen in projection and scale, with its own page centre, fixed print
// colours, no aspect stretch, no adjacent channels and line widths in
// printer dots.

#include "mapdisplay/PatternPlot.h"

namespace corvex {

struct Session;
class Platform;
class PrinterDevice;

// Prints the page (the printer steps of PrintPage): the Region 2 outline,
// the state borders with the home marker, then the channel with the legend
// block. Each of the three reports its own failure and the next still runs.
// With `selection` (the moment view's records) the page shows its records
// in place of the hours filter's, and its heading in place of the hours line.
void PrintMap(const Session& session, Platform& platform, PrinterDevice& printer,
              const ChannelSelection* selection = nullptr);

}  // namespace corvex
