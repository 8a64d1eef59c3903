#pragma once
// The stations of a channel drawn as their patterns around their sites, the
// legend, and the all-stations display.

#include <functional>
#include <string>

#include "computations/Pattern.h"
#include "datafiles/ChannelFile.h"
#include "mapdisplay/Projection.h"
#include "surface/Surface.h"

namespace corvex {

struct Session;
class Surface;
class Platform;

// Which records of the channel `frequency` a plot draws, in place of the
// hours filter's choice; empty: the hours filter chooses.
using RecordFilter = std::function<bool(float frequency, const StationRecord&)>;

// Some of a channel's records in place of the hours filter's choice, every
// hours code alike, with a line that says which (the records on the air at
// a moment, say).
struct ChannelSelection {
    RecordFilter onlyThese;
    std::string heading;
};

// The ring around the site of a station in the log (Session::HeardMarksOn),
// in map units.
constexpr Colour kHeardRingColour = kOrange;
constexpr double kHeardRingRadius = 140;
constexpr double kHeardRingWidth = 3;

// Plots the channel `frequency` and then the legend. Nothing at all outside
// 530 to 1700 kHz. A channel file that cannot be read is reported ("We had a
// problem plotting " and its name); what was drawn stays. The session keeps
// the channel in `PlottedFrequency` and the last pattern's colour in
// `PatternColor`. While heard marks are on, each station of the log
// (datafiles/LogDatabase.h) that is drawn gets a ring around its site; a log
// that cannot be read rings none.
void PlotChannel(Session& session, Surface& surface, Platform& platform, float frequency,
                 const RecordFilter& onlyThese = {});

// A channel as it was drawn on a picture: in its own colours, or every
// pattern in the adjacent colour.
struct PictureChannel {
    float frequency = 0;
    bool adjacent = false;
    bool operator==(const PictureChannel&) const = default;
};

// Whether PlotChannel draws `frequency` as an adjacent channel: while
// adjacent channels are on, every channel but the one before the last change.
bool DrawnAsAdjacent(const Session& session, float frequency);

// PlotChannel drawing the channel as `channel` says, whatever the session's
// adjacent channels: a channel drawn again as it was first drawn.
void PlotPictureChannel(Session& session, Surface& surface, Platform& platform, const PictureChannel& channel,
                        const RecordFilter& onlyThese = {});

// The hours filter: whether a record of hours code `code` is drawn in hours
// mode `hoursMode` (0 every record; 1 day, critical hours and unlimited;
// 2 night, critical hours and unlimited). A code that is none of D, N, C, U
// is drawn only when every record is.
bool HoursShown(int16_t hoursMode, const std::string& code);

// The hours mode a plot uses: the session's, or 0 (every record) when a
// selection of records takes the hours filter's place.
int16_t PlotHoursMode(const Session& session, bool selected);

// How a record's hours code is drawn: whether the hours filter lets it
// through, its size factor and its colour (before the adjacent colour).
struct HoursClass {
    bool drawn;
    float sizeFactor;
    Colour colour;
};
HoursClass ClassOf(const Session& s, int16_t hoursMode, const std::string& code);

// What a channel plot decides once for all its records.
struct ChannelPlot {
    float frequency = 0;    // the channel, kHz
    int16_t hoursMode = 0;  // the hours filter in effect
    bool adjacent = false;  // every pattern in the adjacent colour
};

// One record: its curve (when `pattern` is given), labels and site cross,
// after the hours filter. Its colour is recorded in `PatternColor`.
void DrawStationPattern(Session& session, Surface& surface, const ChannelPlot& channel, const StationRecord& station,
                        MapPoint site, const HorizontalPattern* pattern);

// The colour key, the settings lines and the header of hours mode 1 or 2.
void DrawLegend(const Session& session, Surface& surface, int16_t hoursMode);

// The receiver's line at the legend's foot, while the map follows it: its
// exact frequency when the link is up, its place when it is not.
struct ReceiverMarker {
    bool linked = false;
    double hz = 0;      // the last frequency read, when linked
    std::string place;  // HOST:PORT, for the line of a link that is down
};
// The text colour is the legend's last again afterwards: the next labels are
// written in it.
void DrawReceiverMarker(const Session& session, Surface& surface, const ReceiverMarker& marker);
// Takes the line away (following was turned off).
void EraseReceiverMarker(Surface& surface);

// Marks every station of every channel with a cross and its frequency.
// Reads `StopRequested` before each channel and lets `yield` run after each
// file (the main window handles its events there).
void PlotAllStations(const Session& session, Surface& surface, Platform& platform, const std::function<void()>& yield);

}  // namespace corvex
