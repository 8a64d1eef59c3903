/*
 * Draws stations on the map picture, either one channel with pattern curves or all channels as
 * small labelled crosses. PlotChannel settles whether its channel counts as adjacent and passes it
 * to PlotPictureChannel, which reads the stations one by one, projects each site around home and
 * draws it, then paints the legend last, over whatever reached its corner. The hours mode chosen
 * at the start decides through ClassOf which stations show, in what colour and how large. The
 * session is written as well as read: it takes the plotted frequency and the last pattern colour.
 * PlotAllStations uses neither hours mode nor legend.
 */
#include "mapdisplay/PatternPlot.h"

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "datafiles/LogDatabase.h"
#include "foundation/NumberForms.h"
#include "foundation/Session.h"
#include "foundation/Text.h"
#include "mapdisplay/AntennaDrawing.h"
#include "mapdisplay/ClosedCurve.h"
#include "mapdisplay/ComputedChannel.h"
#include "mapdisplay/DayReachPlot.h"
#include "platform/Platform.h"
#include "surface/Surface.h"

namespace corvex {

namespace {

constexpr Colour kHeaderColour = kPaleCyan;
constexpr Colour kReceiverLinkedColour = kDarkGreen;
constexpr Colour kReceiverDownColour = kRed170;

// The sine and cosine of the curve's bearings 0, 2, ..., 358 degrees, the
// same for every station.
const std::array<std::pair<double, double>, 180>& CurveBearings() {
    // Filled at the first call and shared afterwards. Bearing a sits at index a / 2, so 90 degrees
    // is entry 45, with a sine of 1 and a cosine of about 0.
    static const auto table = [] {
        const double k = kDegPerRad;
        std::array<std::pair<double, double>, 180> values{};
        for (int a = 0; a <= 358; a += 2) values[a / 2] = {std::sin(a / k), std::cos(a / k)};
        return values;
    }();
    return table;
}

// A legend number from its value in thousandths: cut to a whole number of
// thousandths, in the short form cut to 7 characters.
std::string LegendNumber(double thousandths) {
    float cut = static_cast<float>(std::floor(thousandths) / 1000.0);
    return ShortNumber(cut).substr(0, 7);
}

}  // namespace

// Mode 1 hides "N" and mode 2 hides "D". A code outside the four shows in mode 0 alone, although
// ClassOf gives it the colour and size of "U".
bool HoursShown(int16_t hoursMode, const std::string& code) {
    if (code == "D") return hoursMode != 2;
    if (code == "N") return hoursMode != 1;
    if (code == "C" || code == "U") return true;
    return hoursMode == 0;
}

// Stations picked by a filter show whatever their hours, so a selection overrides the session's
// mode.
int16_t PlotHoursMode(const Session& session, bool selected) { return selected ? 0 : session.HoursMode; }

// A code that is none of D, N, C, U is drawn like "U".
HoursClass ClassOf(const Session& s, int16_t hoursMode, const std::string& code) {
    // The size factors keep equal patterns at one site from coinciding: against a "D" curve, "N"
    // lies 4% inside and "U" 2% outside.
    const bool drawn = HoursShown(hoursMode, code);
    if (code == "D") return {drawn, 1.0f, s.DayColor};
    if (code == "N") return {drawn, 0.96f, s.NightColor};
    if (code == "C") return {drawn, 0.98f, s.CriticalColor};
    return {drawn, 1.02f, s.UnlimitedColor};
}

void DrawStationPattern(Session& session, Surface& surface, const ChannelPlot& channel, const StationRecord& station,
                        MapPoint site, const HorizontalPattern* pattern) {
    HoursClass hours = ClassOf(session, channel.hoursMode, station.HoursCode);
    if (!hours.drawn) return;
    // An adjacent channel loses the hours colour but keeps the hours size factor.
    const Colour colour = channel.adjacent ? session.AdjacentColor : hours.colour;
    session.PatternColor = colour;

    if (pattern) {
        const auto& bearings = CurveBearings();
        // With a pattern size of 0.25 and a scale factor of 156.25, a "D" station gets 39.06 units
        // for each unit of rho, and an "N" station about 37.5.
        const double radius = static_cast<double>(hours.sizeFactor) * session.PatternSize * session.ScaleFactor;
        DrawClosedCurve(
            surface, 2,
            [&](int a) {
                // The bearing must be even and below 360: a / 2 picks the table entry, so 91 would
                // get the sine of 90.
                const double rho = (*pattern)[a];
                const double sinA = bearings[a / 2].first, cosA = bearings[a / 2].second;
                // Y grows downwards, so bearing 0 (north) subtracts from site.Y and bearing 90
                // adds to site.X. The aspect ratio stretches x alone.
                return CurvePoint{
                    ClampCoordinate(static_cast<float>(site.X + session.AspectRatio * radius * sinA * rho)),
                    ClampCoordinate(static_cast<float>(site.Y - radius * cosA * rho))};
            },
            [&](CurvePoint) { return colour; });
    }

    surface.SetFontSize(8);
    MoveTextPosition(surface, site.X - 60, site.Y - 210);
    surface.Print(PrintedNumber(channel.frequency));
    MoveTextPosition(surface, site.X - 15, site.Y - 30);
    surface.Print(station.CallSign);
    surface.SetFontSize(10);

    surface.Line(site.X - 30, site.Y, site.X + 30, site.Y, kRed);
    surface.Line(site.X, site.Y - 30, site.X, site.Y + 30, kRed);
    // A drawn station leaves line width 1 and font size 10 behind; one hidden by its hours returns
    // early and changes neither these nor session.PatternColor.
    surface.SetLineWidth(1);
}

// The mode is a parameter because a filtered plot runs in mode 0 even when session.HoursMode says
// otherwise.
void DrawLegend(const Session& session, Surface& surface, int16_t hoursMode) {
    // Each box starts at the y where the one above ends (8080, 8800), so no strip of map stays
    // visible between them.
    surface.Box(200, 6800, 1900, 8080, kWhite, true);
    surface.Box(200, 8080, 4500, 8800, kWhite, true);
    surface.Box(200, 8800, 3200, 9400, kWhite, true);

    // Rows are 240 units apart, from 6860 here down to the antenna text at 9020. The last key row
    // also leaves the text colour at NightColor, in which the lines below are printed, so
    // reordering the key would recolour them.
    const struct {
        double y;
        Colour colour;
        const char* text;
    } key[] = {
        {6860, session.AdjacentColor, "Adjacents"}, {7100, session.UnlimitedColor, "Unlimited"},
        {7340, session.DayColor, "Daytime"},        {7580, session.CriticalColor, "Critical"},
        {7820, session.NightColor, "Nighttime"},
    };
    for (const auto& line : key) {
        MoveTextPosition(surface, 500, line.y);
        surface.SetTextColour(line.colour);
        surface.Print(line.text);
    }

    // A saved frequency, when there is one, is named instead of the current one; DrawnAsAdjacent
    // measures against the same field.
    const float frequency = session.SavedFrequency > 0 ? session.SavedFrequency : session.CurrentFrequency;
    MoveTextPosition(surface, 500, 8060);
    surface.Print("Frequency: " + ShortNumber(frequency) + " kHz");
    MoveTextPosition(surface, 500, 8300);
    surface.Print("Home Lat: " + GeneralNumber(session.HomeLat) + "    Home Lon: " + GeneralNumber(session.HomeLon));
    if (session.HomeCity.size() > 3) {
        MoveTextPosition(surface, 500, 8540);
        surface.Print("Home:  " + session.HomeCity);
    }
    MoveTextPosition(surface, 500, 8780);
    // Both numbers are relative to a base value: a scale factor of 312.5 gives 2000 thousandths,
    // shown as 2, and a pattern size of 0.25 gives 1.
    surface.Print("Map:" + LegendNumber(session.ScaleFactor * 1000.0 / 156.25));
    MoveTextPosition(surface, 1700, 8780);
    surface.Print("Pattern:" + LegendNumber(session.PatternSize * 1000.0 / 0.25));
    // The receiver marker is written at this same position after clearing it, so its text takes
    // the place of the antenna's.
    if (const std::string antenna = AntennaLegendText(session); !antenna.empty()) {
        MoveTextPosition(surface, 500, 9020);
        surface.Print(antenna);
    }

    if (hoursMode == 1 || hoursMode == 2) {
        surface.Box(1230, 30, 4600, 360, kHeaderColour, true);
        MoveTextPosition(surface, 1230, 60);
        surface.Print(hoursMode == 1 ? "    Day, critical & unlimited only" : "    Night, critical & unlimited only");
    }
}

namespace {

// Below "Map:" and "Pattern:", inside the map picture's foot.
constexpr UnitArea kReceiverMarkerArea{400, 9010, 4500, 9250};

}  // namespace

void EraseReceiverMarker(Surface& surface) {
    const UnitArea& a = kReceiverMarkerArea;
    surface.Box(a.Left, a.Top, a.Right, a.Bottom, kWhite, true);
}

void DrawReceiverMarker(const Session& session, Surface& surface, const ReceiverMarker& marker) {
    // The two texts differ in length, so without clearing first the end of a longer one would stay
    // behind a shorter one.
    EraseReceiverMarker(surface);
    surface.SetFontSize(10);
    MoveTextPosition(surface, 500, kReceiverMarkerArea.Top + 10);
    surface.SetTextColour(marker.linked ? kReceiverLinkedColour : kReceiverDownColour);
    surface.Print(marker.linked ? "Receiver: " + GeneralNumber(static_cast<float>(marker.hz / 1000.0)) + " kHz, linked"
                                : "Receiver: no link to " + marker.place);
    // Puts back the text colour that DrawLegend leaves.
    surface.SetTextColour(session.NightColor);
}

// The comparison is exact. With 770 saved, 760 and 780 are adjacent and 770 is not; with nothing
// saved (0), every plotted channel is.
bool DrawnAsAdjacent(const Session& session, float frequency) {
    return session.PlotAdjacents == 1 && frequency != session.SavedFrequency;
}

void PlotChannel(Session& session, Surface& surface, Platform& platform, float frequency,
                 const RecordFilter& onlyThese) {
    PlotPictureChannel(session, surface, platform, {frequency, DrawnAsAdjacent(session, frequency)}, onlyThese);
}

void PlotPictureChannel(Session& session, Surface& surface, Platform& platform, const PictureChannel& drawnAs,
                        const RecordFilter& onlyThese) {
    const float frequency = drawnAs.frequency;
    // Recorded before the range test, so a frequency outside the band is remembered although
    // nothing is drawn for it, not even the legend.
    session.PlottedFrequency = frequency;
    if (frequency < kLowestFrequency || frequency > kHighestFrequency) return;
    // The presence of a filter, not its answers, selects mode 0.
    const ChannelPlot channel{frequency, PlotHoursMode(session, static_cast<bool>(onlyThese)), drawnAs.adjacent};
    const MapView view = HomeView(session);
    // The day reach is the current channel's alone.
    DayReachPlot reach(session, surface, frequency, !drawnAs.adjacent && frequency == session.CurrentFrequency);
    std::size_t index = 0;
    std::set<std::string> heard;
    if (session.HeardMarksOn == 1) HeardCalls(frequency, heard);
    std::set<std::string> ringed;  // a station with several records drawn is ringed once
    const ChannelReadResult result = ForEachComputedStation(frequency, [&](const ComputedStation& station) {
        // Counted before the filter can return, so a station's place is its position in the whole
        // channel, whatever the selection.
        const std::size_t place = index++;
        if (onlyThese && !onlyThese(frequency, station.read)) return;
        MapPoint site = ProjectSite(view, station.computed.Latitude, station.computed.Longitude);
        // A station whose pattern cannot be computed gets its labels and
        // cross but no curve (never the previous station's).
        DrawStationPattern(session, surface, channel, station.computed, site,
                           station.patternOk ? &station.pattern : nullptr);
        const HoursClass hours = ClassOf(session, channel.hoursMode, station.computed.HoursCode);
        if (!heard.empty() && hours.drawn) {
            const std::string call = UpperCase(TrimBlanks(station.computed.CallSign));
            // Only drawn records get this far, so a station whose first record is hidden by its
            // hours is still ringed at its first drawn one.
            if (heard.count(call) && ringed.insert(call).second) {
                surface.SetLineWidth(kHeardRingWidth);
                surface.Circle(site.X, site.Y, kHeardRingRadius, kHeardRingColour);
                surface.SetLineWidth(1);
            }
        }
        if (reach.Wanted() && HasDayReach(station.computed.HoursCode) && hours.drawn) {
            reach.Add({place, station.read, hours.colour});
        }
    });
    reach.Finish();
    // A failed read keeps the stations already drawn, and the legend still follows.
    if (!result.ok) platform.ShowMessage("We had a problem plotting " + result.fileName);
    DrawLegend(session, surface, channel.hoursMode);
}

namespace {

// The call signs of the log by channel; none when the log cannot be read.
std::map<int, std::set<std::string>> HeardByChannel() {
    std::map<int, std::set<std::string>> heard;
    std::vector<LogEntry> entries;
    if (!ReadLog(entries).ok) return heard;
    for (const LogEntry& entry : entries) {
        // Rounding to whole kHz lets the integer channel of PlotAllStations find the entry: 1010.4
        // is filed under 1010. Repeated entries of a call collapse in the set.
        heard[static_cast<int>(std::lround(entry.FrequencyKhz))].insert(UpperCase(TrimBlanks(entry.Call)));
    }
    return heard;
}

}  // namespace

void PlotAllStations(const Session& session, Surface& surface, Platform& platform, const std::function<void()>& yield) {
    surface.SetFontSize(8);
    const MapView view = HomeView(session);
    const bool heardOnly = session.AllHeardOnly == 1;
    // An unreadable log gives an empty map here, so no station is marked and no message appears.
    const std::map<int, std::set<std::string>> heard = heardOnly ? HeardByChannel() : decltype(heard){};
    // The sum is an int, hence the cast. The highest frequency plus one step must fit in int16_t,
    // or f would wrap round and the loop would not end.
    for (auto f = static_cast<int16_t>(kLowestFrequency); f <= kHighestFrequency;
         f = static_cast<int16_t>(f + kChannelStep)) {
        // Tested between channels only: a channel once begun is finished, and `yield` below gives
        // the caller its turn to request the stop.
        if (session.StopRequested == -1) break;
        const std::string label = PrintedNumber(f);
        auto mark = [&](float latitude, float longitude) {
            MapPoint site = ProjectSite(view, latitude, longitude);
            surface.SetFontSize(8);
            MoveTextPosition(surface, site.X - 60, site.Y - 210);
            surface.Print(label);
            surface.SetFontSize(10);
            surface.SetLineWidth(3);
            surface.Line(site.X - 16, site.Y, site.X + 16, site.Y, kRed);
            surface.Line(site.X, site.Y - 16, site.X, site.Y + 16, kRed);
            surface.SetLineWidth(1);
        };
        // A channel with nothing heard is not read and keeps this default result, which must count
        // as ok for the loop to go on.
        ChannelReadResult result;
        if (!heardOnly) {
            result =
                ForEachStationPosition(f, [&](StationPosition station) { mark(station.latitude, station.longitude); });
        } else if (auto channel = heard.find(f); channel != heard.end()) {
            // The kept positions carry no call signs: a channel with stations
            // heard is read with them.
            result = ForEachComputedStation(f, [&](const ComputedStation& station) {
                if (channel->second.count(UpperCase(TrimBlanks(station.computed.CallSign)))) {
                    mark(station.computed.Latitude, station.computed.Longitude);
                }
            });
        }
        // Unlike in PlotPictureChannel, one failed channel ends the whole plot. The font size is
        // set here because the return skips the last line.
        if (!result.ok) {
            surface.SetFontSize(10);
            platform.ShowMessage("We had a problem plotting " + result.fileName);
            return;
        }
        if (yield) yield();
    }
    surface.SetFontSize(10);
}

}  // namespace corvex
