#pragma once
// The moment view of the main map: the records on the air at a moment, the
// day/night line, and a legend line with the moment and home's sun times.

#include <string>

#include "listening/SunTimes.h"
#include "mapdisplay/MapPlot.h"
#include "mapdisplay/PatternPlot.h"

namespace corvex {

struct Session;
class Surface;
class Platform;

// The replot of `steps` drawing only the records on the air at `time` (the
// hours filter is not applied: the sun at each site chooses), with the
// night side and the day/night line under everything when `dayNightLine`,
// and the moment's legend line at the end.
void ReplotMoment(Session& session, Surface& surface, Platform& platform, UtcTime time, bool dayNightLine,
                  ReplotSteps steps = {});

// The records on the air at `time`, headed "On the air 2024-06-21 18:00 UTC".
ChannelSelection OnAirAt(UtcTime time);

// "On the air 2024-06-21 18:00 UTC    Home: sunrise 11:19  sunset 01:39"
// (home's local day; "polar day" or "polar night" in place of the times).
std::string MomentLegendText(const Session& session, UtcTime time);

// The legend line in the band at the top of the map.
void DrawMomentLegend(const Session& session, Surface& surface, UtcTime time);

}  // namespace corvex
