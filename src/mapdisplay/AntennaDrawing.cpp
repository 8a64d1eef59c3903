/*
 * Draws the listening antenna's gain as a closed curve around home with straight lines along its
 * nulls, and words its legend text. Curve and lines both take their direction from DirectionOf, so
 * they stretch alike with the session's aspect ratio. What the azimuth means depends on the
 * antenna kind, which drawing and legend each check for themselves.
 */
#include "mapdisplay/AntennaDrawing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "foundation/NumberForms.h"
#include "foundation/Session.h"
#include "mapdisplay/ClosedCurve.h"
#include "mapdisplay/Compass.h"
#include "mapdisplay/Projection.h"
#include "surface/Surface.h"

namespace corvex {

namespace {

// The antenna's gain of 1, units: inside the compass's 4000, so that the
// compass labels stay clear of it.
constexpr double kAntennaRadius = 3200;

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// The direction of `bearing` on the map around home, the compass's.
struct Direction {
    double x, y;
};
Direction DirectionOf(const Session& session, double bearing) {
    // The surface's y grows downward, hence the minus: bearing 0 gives (0, -1), bearing 90 about
    // (AspectRatio, 0).
    return {session.AspectRatio * std::sin(Radians(bearing)), -std::cos(Radians(bearing))};
}

// From home toward `bearing` up to the picture's edge.
void DrawNullLine(const Session& session, Surface& surface, double bearing) {
    const Direction d = DirectionOf(session, bearing);
    const UnitArea area = surface.PictureArea();
    // Each edge ahead gives the multiple of d that reaches it; the smallest is the edge met first.
    // Components within 1e-12 count as zero, since the sine of 180 degrees comes out slightly off
    // zero. With no edge ahead, reach stays infinite and nothing is drawn.
    double reach = std::numeric_limits<double>::infinity();
    if (d.x > 1e-12) reach = std::min(reach, (area.Right - kMapCentreX) / d.x);
    if (d.x < -1e-12) reach = std::min(reach, (area.Left - kMapCentreX) / d.x);
    if (d.y > 1e-12) reach = std::min(reach, (area.Bottom - kMapCentreY) / d.y);
    if (d.y < -1e-12) reach = std::min(reach, (area.Top - kMapCentreY) / d.y);
    if (!std::isfinite(reach)) return;
    surface.Line(kMapCentreX, kMapCentreY, kMapCentreX + reach * d.x, kMapCentreY + reach * d.y, kCompassColour);
}

}  // namespace

void DrawAntenna(const Session& session, Surface& surface) {
    const ListeningAntenna& antenna = session.Antenna;
    if (antenna.Kind == AntennaKind::None) return;
    DrawClosedCurve(
        surface, 2,
        [&](int bearing) {
            const Direction d = DirectionOf(session, bearing);
            // A gain of 0.5 gives a radius of 1600 units; a gain of 0 puts the point on home
            // itself.
            const double r = kAntennaRadius * AntennaGain(antenna, bearing);
            return CurvePoint{static_cast<float>(kMapCentreX + r * d.x), static_cast<float>(kMapCentreY + r * d.y)};
        },
        [](CurvePoint) { return kCompassColour; });
    // A loop's azimuth is one null and the other lies opposite: 97 draws 97 and 277. A cardioid's
    // is its favoured side, so 250 marks 430, the same direction as 70.
    if (antenna.Kind == AntennaKind::Loop) {
        DrawNullLine(session, surface, antenna.Azimuth);
        DrawNullLine(session, surface, antenna.Azimuth + 180);
    } else {
        DrawNullLine(session, surface, antenna.Azimuth + 180);
    }
}

std::string AntennaLegendText(const Session& session) {
    const ListeningAntenna& antenna = session.Antenna;
    // The degree sign in the map's Windows-1252 text.
    const std::string degrees = GeneralNumber(static_cast<float>(antenna.Azimuth)) + "\xB0";
    switch (antenna.Kind) {
        case AntennaKind::Loop:
            return "Loop null: " + degrees;
        case AntennaKind::Cardioid:
            return "Cardioid toward: " + degrees;
        case AntennaKind::None:
            break;
    }
    return "";
}

}  // namespace corvex
