/*
 * Sets the session's home from typed coordinates or a list pick, and keeps the home's name in step
 * with them. Typed and picked coordinates take the same path, box texts parsed into the session
 * and then limited, so a picked place and a typed one can be compared. The caller holds the
 * PickedPlace between calls: PickCityRow fills it and AcceptHome reads it to decide on the name.
 */
#include "dialogs/HomeDialog.h"

#include <algorithm>
#include <cmath>

#include "datafiles/Lists.h"
#include "foundation/NumberForms.h"
#include "foundation/Session.h"
#include "foundation/Text.h"
#include "mapdisplay/MapPlot.h"
#include "platform/Platform.h"

namespace corvex {

namespace {

constexpr float kLatLimit = 88;
constexpr float kWestmost = 170;
constexpr float kEastmost = 30;

constexpr ReplotSteps kAfterDialogSteps{true, false, true, false};

// The limited values are not written back to the boxes, so a latitude of 90 makes the home 88
// without the box being set to 88.
void TakeBoxes(Session& session, HomeBoxes& boxes) {
    session.HomeLat = ParseEntry(boxes.LatText);
    session.HomeLon = ParseEntry(boxes.LonText);
    ApplyHomeLimits(session);
}

// Entry `row + 1` of a list table, or null when there is none.
const std::string* ListEntry(const std::vector<std::string>& lines, int count, int row) {
    // Entry 0 of the table is passed over, so row 0 is lines[1].
    const long entry = static_cast<long>(row) + 1;
    if (row < 0 || entry > count || entry >= static_cast<long>(lines.size())) return nullptr;
    return &lines[static_cast<size_t>(entry)];
}

}  // namespace

HomeBoxes OpenHomeDialog(const Session& session) {
    return {FormatReadout(session.HomeLat), FormatReadout(session.HomeLon)};
}

void ApplyHomeLimits(Session& session) {
    // The sign goes before the clamp: -97 becomes 97 and stays, while clamping first would turn it
    // into 30.
    session.HomeLon = std::fabs(session.HomeLon);
    session.HomeLat = std::clamp(session.HomeLat, -kLatLimit, kLatLimit);
    session.HomeLon = std::clamp(session.HomeLon, kEastmost, kWestmost);
}

HomeBoxes PickCityRow(Session& session, int row, PickedPlace& place) {
    const std::string* line = ListEntry(session.CityLines, session.CityCount, row);
    if (!line) return OpenHomeDialog(session);
    const CityLineFields city = ParseCityLine(*line);
    HomeBoxes boxes{GeneralNumber(city.Lat), GeneralNumber(city.Lon)};
    TakeBoxes(session, boxes);
    // Taken from the session after the limits, not from the city line, because AcceptHome compares
    // it with a home that has been limited too.
    place = {city.Name, session.HomeLat, session.HomeLon};
    session.HomeCity = place.Name;
    return boxes;
}

HomeBoxes PickCallRow(Session& session, int row) {
    const std::string* line = ListEntry(session.CallLines, session.CallCount, row);
    if (!line) return OpenHomeDialog(session);
    const CallLineFields call = ParseCallLine(*line);
    session.HomeCity = call.HomeName;
    HomeBoxes boxes{call.LatText, call.LonText};
    TakeBoxes(session, boxes);
    return boxes;
}

void AcceptHome(Session& session, std::string latText, std::string lonText, const PickedPlace& place,
                Platform& platform) {
    HomeBoxes boxes{std::move(latText), std::move(lonText)};
    TakeBoxes(session, boxes);
    // The boxes open with the home's readout, so that accepting them as they
    // are keeps the place (33.01984 shows 33.020).
    const bool atPlace = FormatReadout(session.HomeLat) == FormatReadout(place.Lat) &&
                         FormatReadout(session.HomeLon) == FormatReadout(place.Lon);
    // With no city picked yet, `place` has an empty name and longitude 0, which a home held to 30
    // or more cannot match; the name is cleared.
    session.HomeCity = atPlace ? place.Name : std::string();
    platform.ShowMessage("frmGetHome Exit; HomeLon:" + GeneralNumber(session.HomeLon) +
                         "  HomeLat:" + GeneralNumber(session.HomeLat));
}

// The coordinates stay, so DistanceHeading then names the home by them.
void ForgetHomeName(Session& session) { session.HomeCity.clear(); }

void RedrawAfterHomeDialog(Session& session, Surface& mainMap, Platform& platform, const MapReplot& replot) {
    replot(session, mainMap, platform, kAfterDialogSteps);
}

}  // namespace corvex
