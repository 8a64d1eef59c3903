/*
 * Turns the records of a channel file into list lines, and a chosen line back into a drawing.
 * GetStationData passes each record through ListableLine and keeps the text together with its
 * station; SelectAndDraw takes that station, looks its records up again by key and draws the
 * pattern, legend, sun lines and towers in that order. The search of the other channels uses the
 * same filter, so an offered channel is one that has something to list. The channel comes from the
 * session, while the last call searched for and the selection are kept in the browser state.
 */
#include "stationdata/StationBrowser.h"

#include <algorithm>

#include "computations/Pattern.h"
#include "foundation/NumberForms.h"
#include "foundation/Session.h"
#include "foundation/Text.h"
#include "listening/SunTimes.h"
#include "platform/Platform.h"
#include "stationdata/StationPatternView.h"
#include "surface/Surface.h"

namespace corvex {

namespace {

// The sun lines between the legend and Label5, closer than the legend's.
constexpr double kSiteSunX = 500;
// The two sun lines land at 7400 and 7600, below the last legend line at 7200.
constexpr double kSiteSunY = 7400;
constexpr double kSiteSunLineStep = 200;

// Text already at or past the length is neither cut nor given a blank, so an overlong field pushes
// the later columns to the right.
void PadTo(std::string& text, size_t length) {
    if (text.size() < length) text.append(length - text.size(), ' ');
}

// Tests the number and not the text, so "0.00" counts as zero just as "0" does.
bool ReadsAsNonZero(const std::string& field) { return LeadingNumber(field) != 0; }

// The list line of a record the browser lists: one with a list line and
// values a station can have (a station off the earth would reach the context
// map and the web address).
std::optional<std::string> ListableLine(const StationRecord& record, const RecordFields& fields) {
    auto line = BuildListLine(fields);
    if (!line || !PlausibleRecordLine(record)) return std::nullopt;
    return line;
}

}  // namespace

std::optional<std::string> BuildListLine(const RecordFields& fields) {
    const auto& f = fields.Field;
    if (!ReadsAsNonZero(f[7]) || !ReadsAsNonZero(f[8]) || !ReadsAsNonZero(f[9])) return std::nullopt;
    std::string s = UpperCase(f[2]);
    // Each PadTo sets the column where the next field starts: the city at 8, the state at 29, the
    // country at 34.
    PadTo(s, 8);
    s += UpperCase(f[3]);
    PadTo(s, 29);
    s += UpperCase(f[4]);
    PadTo(s, 34);
    // Cut to 17 characters, a country that starts at 34 ends before 51, which leaves at least one
    // blank before the hours code at 52.
    s += UpperCase(f[5].substr(0, 17));
    PadTo(s, 52);
    s += UpperCase(f[6]);
    PadTo(s, 56);
    s += f[7];
    PadTo(s, 68);
    s += f[8];
    PadTo(s, 80);
    s += f[9];
    PadTo(s, 87);
    s += f[12];
    return s;
}

SelectedStation SelectedFromRecord(const StationRecord& record) {
    SelectedStation station{record};
    // As the line shows them; the hours code stays as the file has it, since
    // the lookup compares it exactly.
    station.CallSign = UpperCase(record.CallSign);
    station.City = UpperCase(record.City);
    station.State = UpperCase(record.State);
    station.Country = UpperCase(record.Country);
    return station;
}

// No lines give 200 units and 10 give 2150; at 13 the sum of 2735 is capped to 2700, and from 100
// lines on the height is a fixed 1800.
double ListHeight(size_t lines) {
    const double height = lines < 100 ? 195.0 * static_cast<double>(lines) + 200 : 1800;
    return std::min(height, 2700.0);
}

StationSearch GetStationData(const Session& session, StationBrowserState& state, const std::string& callBoxText,
                             Platform& platform) {
    StationSearch search;
    search.SearchCall = UpperCase(TrimBlanks(callBoxText));
    // An empty box leaves the call remembered from an earlier search in place.
    if (!search.SearchCall.empty()) state.LastSearchCall = search.SearchCall;

    const float frequency = session.CurrentFrequency;
    bool full = false;
    auto result =
        ListStations(frequency, search.SearchCall, [&](const StationRecord& record, const RecordFields& fields) {
            auto line = ListableLine(record, fields);
            if (!line) return true;
            // Tested before adding, so exactly 1000 listable records fill the list without a
            // message; the next listable one sets `full` and ends the listing.
            if (search.Lines.size() == kMaxListLines) {
                full = true;
                return false;
            }
            search.Lines.push_back({*line, SelectedFromRecord(record)});
            return true;
        });
    // Runs before the read result is looked at, because a channel whose file cannot be read may
    // still have its call on another channel.
    if (search.Lines.empty() && !search.SearchCall.empty()) {
        search.OtherChannels = OtherChannelsListing(search.SearchCall, frequency);
    }
    // Lines gathered before the failure stay in the result, but ListHeight keeps its 0. The
    // message is held back when there are other channels to offer.
    if (!result.ok) {
        search.ReadFailed = true;
        if (search.OtherChannels.empty()) platform.ShowMessage("There is no data for " + PlainNumber(frequency));
        return search;
    }
    if (full) platform.ShowMessage(kListFullMessage);
    if (search.Lines.empty()) {
        if (search.SearchCall.empty()) {
            platform.ShowMessage("We need a station callsign entry");
        } else if (search.OtherChannels.empty()) {
            platform.ShowMessage("We did not find a station with callsign '" + search.SearchCall + "' on any channel.");
        }
    }
    search.ListHeight = ListHeight(search.Lines.size());
    return search;
}

std::vector<float> OtherChannelsListing(const std::string& call, float frequency) {
    const std::string wanted = UpperCase(TrimBlanks(call));
    std::vector<float> channels;
    if (wanted.empty()) return channels;
    const int channelCount = static_cast<int>((kHighestFrequency - kLowestFrequency) / kChannelStep) + 1;
    for (int step = 0; step < channelCount; ++step) {
        // Computed from the step number rather than by repeated adding, so rounding does not build
        // up; the comparison with `frequency` is exact.
        const float channel = kLowestFrequency + static_cast<float>(step) * kChannelStep;
        if (channel == frequency) continue;
        bool listed = false;
        // A channel without its file, or with a damaged one, lists nothing.
        ListStations(channel, wanted, [&](const StationRecord& record, const RecordFields& fields) {
            // One listable record settles the channel, and returning false then ends its listing
            // early.
            listed = ListableLine(record, fields).has_value();
            return !listed;
        });
        if (listed) channels.push_back(channel);
    }
    return channels;
}

std::string ElsewhereText(const std::string& call, float frequency, const std::vector<float>& channels) {
    std::string text = UpperCase(TrimBlanks(call)) + " is not on " + GeneralNumber(frequency) + " kHz; it is on ";
    for (size_t i = 0; i < channels.size(); ++i) {
        // With three channels the second follows a comma and the third " and "; with two, i + 1 is
        // already 2 at the second, so just " and " appears.
        if (i > 0) text += i + 1 == channels.size() ? " and " : ", ";
        text += GeneralNumber(channels[i]);
    }
    return text + " kHz.";
}

void MoveToChannel(Session& session, float frequency) {
    session.CurrentFrequency = frequency;
    session.SavedFrequency = frequency;
    session.PlotAdjacents = 0;
}

// Hours code and tower count tell apart records that share a call sign. More than one record can
// still match.
StationKey KeyOf(const SelectedStation& station) {
    return StationKey{station.CallSign, station.HoursCode, station.TowerCount};
}

SelectOutcome SelectAndDraw(const Session& session, StationBrowserState& state, const ListedStation& line,
                            Surface& surface, Platform& platform, std::optional<double> now) {
    // Stored before anything can fail, so the selection is the clicked line even when the outcome
    // is kNothing or kFailed.
    state.Selected = line.Station;
    const SelectedStation& selected = state.Selected;
    if (selected.CallSign.empty()) return SelectOutcome::kNothing;

    const float frequency = session.CurrentFrequency;
    StationRecord record;
    int found = 0;
    bool drawn = true;
    // The pattern is computed on the match itself, which leaves the tower positions that
    // DrawTowerLayout needs. Each drawing clears the surface, so of several matches the last one
    // stays visible.
    auto result = LookupStation(frequency, KeyOf(selected), record, found, [&](StationRecord& match) {
        HorizontalPattern pattern{};
        drawn = CSweepHorizontal(match, pattern) &&
                DrawBrowserPattern(surface, pattern, selected.HoursCode, session.AspectRatio);
        // Returning false ends the lookup; `drawn` carries a failed computation or drawing out to
        // the test below, apart from the read result.
        return drawn;
    });
    if (!result.ok || !drawn) {
        platform.ShowMessage("We had a problem plotting " + ChannelFileName(frequency, "x.DAT"));
        return SelectOutcome::kFailed;
    }
    // A record that no longer matches (a tower without field) draws nothing:
    // the picture of the station drawn before must not stay under this
    // selection's legend, and there is no tower table to show.
    if (found == 0) surface.Clear();
    DrawBrowserLegend(surface);
    if (now) {
        double y = kSiteSunY;
        surface.SetTextColour(0);
        for (const std::string& text : SiteSunLines(selected.Latitude, selected.Longitude, *now)) {
            MoveTextPosition(surface, kSiteSunX, y);
            surface.Print(text);
            y += kSiteSunLineStep;
        }
    }
    if (found > 0) DrawTowerLayout(surface, record, selected.TowerCount, session.AspectRatio);
    return SelectOutcome::kDrawn;
}

std::vector<std::string> SiteSunLines(double lat, double lonWest, double now) {
    // The date is the one at the site's longitude, which can differ from the UTC date although the
    // times are shown in UTC.
    const SunDay day = SunTimes(lat, lonWest, LocalDateOf(lonWest, now));
    const std::string heading = "Sun at the site today (UTC): ";
    if (day.Kind == DayKind::PolarDay) return {heading + "polar day"};
    if (day.Kind == DayKind::PolarNight) return {heading + "polar night"};
    // Reached just for days with both a sunrise and a sunset, which the critical hours are derived
    // from.
    const CriticalHours critical = CriticalHoursOf(day);
    return {heading + "rises " + ClockText(day.Sunrise) + ", sets " + ClockText(day.Sunset),
            "critical " + ClockSpanText(critical.MorningStart, critical.MorningEnd) + " and " +
                ClockSpanText(critical.EveningStart, critical.EveningEnd)};
}

// A criterion that is not given is not tested, so with neither given the first line is returned.
// The pointer leads into `lines` and holds as long as that vector is not changed.
const ListedStation* FirstListedStation(const std::vector<ListedStation>& lines,
                                        const std::optional<std::string>& hoursCode, std::optional<int> towerCount) {
    for (const ListedStation& line : lines) {
        if (hoursCode && UpperCase(line.Station.HoursCode) != UpperCase(*hoursCode)) continue;
        if (towerCount && line.Station.TowerCount != *towerCount) continue;
        return &line;
    }
    return nullptr;
}

}  // namespace corvex
