#include "dialogs/PickMap.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "datafiles/OutlineFile.h"
#include "foundation/NumberForms.h"
#include "foundation/Session.h"
#include "platform/Platform.h"
#include "surface/Surface.h"

namespace corvex {

namespace {

constexpr Colour kMinorGridColour = kGrey221;
constexpr Colour kMajorGridColour = kGrey136;
constexpr Colour kOutlineColour = kBlue;
constexpr Colour kStripColour = kGrey239;

constexpr double kWide = 12000;
constexpr double kHigh = 9000;

// Longitude east (0 to 360) and latitude to the map's units. A number too
// large for a float (an absurd outline line) is held far off the map.
constexpr double kFarOff = 1e7;
double MapX(double lonEast) { return std::clamp(160 * lonEast - 36300, -kFarOff, kFarOff); }
double MapY(double lat) { return std::clamp(11500 - 200 * lat, -kFarOff, kFarOff); }

// The pointer's position as degrees. The longitude lies 0.125 degree east
// of the grid point under the pointer, as it always has.
double PointerLonWest(double x) { return 133 - 0.00625 * x; }
double PointerLat(double y) { return 57.5 - 0.005 * y; }

// Cut (not rounded) to 3 decimals.
float CutToThousandths(double value) { return static_cast<float>(std::floor(value * 1000) * 0.001); }

// False when the file could not be read.
bool DrawOutline(const char* fileName, Surface& surface) {
    bool penUp = true;
    return ReadOutlineFile(
        fileName,
        [&](const OutlineItem& item) {
            if (item.Separator) {
                penUp = true;
                return;
            }
            // The longitude as stored: a west (negative) one lies far off the map.
            const double x = MapX(item.Lon), y = MapY(item.Lat);
            if (penUp) {
                surface.Line(x, y, x, y, kOutlineColour);
                penUp = false;
            } else {
                surface.LineTo(x, y, kOutlineColour);
            }
        },
        true);
}

void PrintAt(Surface& surface, double x, double y, const std::string& text) {
    surface.Point(x, y, kStripColour);
    surface.Print(text);
}

}  // namespace

void DrawPickMap(Surface& surface, Platform& platform) {
    surface.SetLineWidth(1);
    for (int e = 220; e <= 310; ++e) surface.Line(MapX(e), 0, MapX(e), kHigh, kMinorGridColour);
    for (int e = 230; e <= 300; e += 10) surface.Line(MapX(e), 0, MapX(e), kHigh, kMajorGridColour);
    for (int lat = 10; lat <= 60; ++lat) surface.Line(0, MapY(lat), kWide, MapY(lat), kMinorGridColour);
    for (int lat = 20; lat <= 50; lat += 10) surface.Line(0, MapY(lat), kWide, MapY(lat), kMajorGridColour);

    surface.SetLineWidth(2);
    const bool regionRead = DrawOutline(kPickRegionFile, surface);
    surface.SetLineWidth(1);
    const bool statesRead = DrawOutline(kPickStatesFile, surface);
    // One message for what is missing; the grid and the pick work without it.
    if (!regionRead && !statesRead) {
        platform.ShowMessage(std::string("We could not read ") + kPickRegionFile + " and " + kPickStatesFile +
                             "; the map is drawn without them");
    } else if (!regionRead || !statesRead) {
        platform.ShowMessage(std::string("We could not read ") + (regionRead ? kPickStatesFile : kPickRegionFile) +
                             "; the map is drawn without it");
    }
}

void ShowMouseReadout(Surface& surface, const Session& session, double x, double y) {
    surface.Box(1, 7600, 11999, 7999, kStripColour, true);
    const double lon = std::clamp(PointerLonWest(x), 30.0, 170.0);
    const double lat = std::clamp(PointerLat(y), 10.0, 70.0);
    constexpr double kLine = 7700;
    PrintAt(surface, 300, kLine, "Mouse latitude: " + GeneralNumber(CutToThousandths(lat)));
    PrintAt(surface, 2310, kLine, "Longitude: " + GeneralNumber(CutToThousandths(lon)));
    PrintAt(surface, 4700, kLine, "Current home latitude: " + GeneralNumber(CutToThousandths(session.HomeLat)));
    PrintAt(surface, 7400, kLine, "Longitude: " + GeneralNumber(CutToThousandths(session.HomeLon)));
}

bool PickPoint(Session& session, int button, double x, double y) {
    if (button != kLeftButton && button != kRightButton) return false;
    // The pick's latitude limits (0 to 80) are wider than the readout's.
    session.HomeLon = CutToThousandths(std::clamp(PointerLonWest(x), 30.0, 170.0));
    session.HomeLat = CutToThousandths(std::clamp(PointerLat(y), 0.0, 80.0));
    return true;
}

}  // namespace corvex
