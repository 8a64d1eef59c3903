#pragma once
// What the home dialog does to the session: typed coordinates, a pick from
// the city list or the call list, and the main window's redraw after it.

#include <string>

#include "mapdisplay/MapPlot.h"

namespace corvex {

struct Session;
class Surface;
class Platform;

// The latitude and longitude boxes.
struct HomeBoxes {
    std::string LatText;
    std::string LonText;
};

// At opening: the home through the readout formatter (33.24278 shows 33.243).
HomeBoxes OpenHomeDialog(const Session& session);

// The longitude as its absolute value, then latitude held to -88 ... 88 and
// longitude to 30 ... 170.
void ApplyHomeLimits(Session& session);

// The city last picked from the list in this run, remembered from one
// opening to the next: its name and the home it gave (within the limits).
struct PickedPlace {
    std::string Name;
    float Lat = 0;
    float Lon = 0;
};

// The city list row `row` (from 0): it becomes `place`, its name the home's
// name and its coordinates the home. The result is what the boxes show.
// Nothing changes for a row outside the list.
HomeBoxes PickCityRow(Session& session, int row, PickedPlace& place);
// The call list row `row`: its city and site become the home; the
// picked place stays remembered.
HomeBoxes PickCallRow(Session& session, int row);

// "Accept and return": the typed coordinates within the limits, then the
// diagnostic message. The home takes the picked place's name while it is
// that place (both coordinates read as the boxes show the place's), and
// no name once it is elsewhere.
void AcceptHome(Session& session, std::string latText, std::string lonText, const PickedPlace& place,
                Platform& platform);

// "Use map", before the map pick window opens: the home loses its name.
void ForgetHomeName(Session& session);

// The main window's redraw once the dialog has closed, however it closed:
// the map cleared and drawn around the home, without the adjacent channels,
// by `replot`.
void RedrawAfterHomeDialog(Session& session, Surface& mainMap, Platform& platform,
                           const MapReplot& replot = PlainReplot);

}  // namespace corvex
