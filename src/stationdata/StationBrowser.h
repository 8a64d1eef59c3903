#pragma once
// What the station data browser does, without its window: "Get data" lists
// the records of a call sign on the current channel, a click on a list line
// selects that record and draws it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "datafiles/ChannelFile.h"
#include "stationdata/BrowserState.h"

namespace corvex {

struct Session;
class Surface;
class Platform;

inline constexpr size_t kMaxListLines = 1000;
inline constexpr const char* kListFullMessage = "The list holds 1000 lines; the search stopped there";
// For a call typed with characters no station file holds.
inline constexpr const char* kCallSignCharactersMessage =
    "A call sign is letters and digits: the one typed has characters no station file holds.";

// One line of the list and the record it was built from: a click takes the
// station from here, not from the line's text, whose columns fit only some
// field widths.
struct ListedStation {
    std::string Line;
    SelectedStation Station;
};

// The list line of a record line's fields: call sign, city, state, the first
// 17 characters of the country and the hours code upper-cased, each padded
// to its column, then latitude, longitude, power and tower count as the file
// writes them. Nothing for a record whose latitude, longitude or power reads
// as 0.
std::optional<std::string> BuildListLine(const RecordFields& fields);

// The station a click on a listed record selects.
SelectedStation SelectedFromRecord(const StationRecord& record);

// The list's height in window units for `lines` lines.
double ListHeight(size_t lines);

struct StationSearch {
    std::string SearchCall;  // the call box afterwards: trimmed and upper case
    std::vector<ListedStation> Lines;
    bool ReadFailed = false;  // the listing ended early; no further steps ran
    double ListHeight = 0;    // only when the search ran to its end
    // When the channel lists nothing of the call: the other channels that
    // do, in band order, for the browser to offer.
    std::vector<float> OtherChannels;
};

// "Get data" for `callBoxText` on the channel `session.CurrentFrequency`:
// remembers the call in `state.LastSearchCall` when it is not empty and shows
// the search's messages. Records without a list line, and those whose record
// line holds values no station can have, are not listed. A call the channel
// does not list (or a channel without its file) is looked up on every other
// channel of the band; when one lists it, no message is shown.
StationSearch GetStationData(const Session& session, StationBrowserState& state, const std::string& callBoxText,
                             Platform& platform);

// The channels of the band other than `frequency` whose file lists a record
// of `call` (trimmed, upper case), in band order. The call list is no help
// here: it holds each call's site but not its channel.
std::vector<float> OtherChannelsListing(const std::string& call, float frequency);

// "KDAY is not on 1010 kHz; it is on 1000 kHz." (several channels: "on 1000,
// 1230 and 1500 kHz").
std::string ElsewhereText(const std::string& call, float frequency, const std::vector<float>& channels);

// An offered channel chosen: it becomes the current frequency and the one
// the main map's legend shows; the channels beside it are not drawn.
void MoveToChannel(Session& session, float frequency);

enum class SelectOutcome {
    kNothing,  // the line has no call sign
    kFailed,   // reading or drawing failed; the message has been shown
    kDrawn,    // pattern, legend and tower layout drawn
};

// A click on `line`: it becomes `state.Selected`; each matching record of
// the channel file is computed and drawn, then the legend and the tower
// layout, and when `now` (seconds since 1970, UTC) is given the sun at the
// site under the legend.
SelectOutcome SelectAndDraw(const Session& session, StationBrowserState& state, const ListedStation& line,
                            Surface& surface, Platform& platform, std::optional<double> now = std::nullopt);

// "Sun at the site today (UTC): rises 13:26, sets 23:24" and "critical
// 13:26-15:26 and 21:24-23:24" for the site's own day at `now` (two lines, to
// stay left of the pattern); one line ending "polar day" or "polar night"
// where the sun does not rise or set.
std::vector<std::string> SiteSunLines(double lat, double lonWest, double now);

// The first listed line whose hours code (ignoring case) and tower count
// equal those given; nullptr when there is none.
const ListedStation* FirstListedStation(const std::vector<ListedStation>& lines,
                                        const std::optional<std::string>& hoursCode, std::optional<int> towerCount);

// The lookup key of a selected station.
StationKey KeyOf(const SelectedStation& station);

}  // namespace corvex
