#include "listening/Terminator.h"

#include <cmath>

#include "foundation/Session.h"
#include "mapdisplay/Projection.h"

namespace corvex {

namespace {

constexpr double kRad = 3.14159265358979323846 / 180.0;
constexpr double kKmPerDegree = 111.44;
// Beyond this distance from home the projection stretches so much that one
// degree along the line is no longer a short segment; it is far off the map
// at every scale anyway.
constexpr double kFarthestDrawn = 160 * kKmPerDegree;

// Clips the segment to the area (Liang-Barsky); false when nothing is left.
bool ClipToArea(const UnitArea& area, double& x1, double& y1, double& x2, double& y2) {
    double t0 = 0, t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - area.Left, area.Right - x1, y1 - area.Top, area.Bottom - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > t1) return false;
            if (t > t0) t0 = t;
        } else {
            if (t < t0) return false;
            if (t < t1) t1 = t;
        }
    }
    const double ax = x1 + t0 * dx, ay = y1 + t0 * dy;
    x2 = x1 + t1 * dx;
    y2 = y1 + t1 * dy;
    x1 = ax;
    y1 = ay;
    return true;
}

bool NightAt(double lat, double lonWest, const SunPosition& sun) {
    const double c =
        std::sin(lat * kRad) * std::sin(sun.Declination * kRad) +
        std::cos(lat * kRad) * std::cos(sun.Declination * kRad) * std::cos((lonWest - sun.SubsolarLonWest) * kRad);
    return c < 0;
}

}  // namespace

std::vector<EarthPoint> TerminatorPoints(UtcTime time) {
    const SunPosition sun = SolarPosition(time);
    std::vector<EarthPoint> points;
    points.reserve(361);
    for (int bearing = 0; bearing <= 360; ++bearing) {
        points.push_back(Destination(sun.Declination, sun.SubsolarLonWest, bearing, 90 * kKmPerDegree));
    }
    return points;
}

void DrawTerminator(const Session& session, Surface& surface, UtcTime time) {
    MapView view = HomeView(session);
    view.Clamp = false;
    const UnitArea picture = surface.PictureArea();
    surface.SetLineWidth(2);
    bool havePrevious = false;
    MapPoint previous;
    for (const EarthPoint& p : TerminatorPoints(time)) {
        const MapPoint here = ProjectSite(view, static_cast<float>(p.Latitude), static_cast<float>(p.LongitudeWest));
        if (havePrevious && here.Distance < kFarthestDrawn && previous.Distance < kFarthestDrawn) {
            double x1 = previous.X, y1 = previous.Y, x2 = here.X, y2 = here.Y;
            if (ClipToArea(picture, x1, y1, x2, y2)) surface.Line(x1, y1, x2, y2, kTerminatorColour);
        }
        previous = here;
        havePrevious = true;
    }
    surface.SetLineWidth(1);
}

void ShadeNightSide(const Session& session, Surface& surface, UtcTime time) {
    if (!(session.ScaleFactor > 0)) return;
    const SunPosition sun = SolarPosition(time);
    constexpr double kRowStep = 40, kSampleStep = 30;
    // The whole picture, beside and below the map too where the window's
    // shape shows more: the samples run from the column at or before its
    // left edge to the one at or beyond its right edge. Whole-number steps,
    // so that rounding cannot add or lose a row or column.
    const UnitArea picture = surface.PictureArea();
    const int rows = static_cast<int>(std::ceil((picture.Bottom - picture.Top - kRowStep / 2) / kRowStep));
    const int firstColumn = static_cast<int>(std::floor(picture.Left / kSampleStep));
    const int lastColumn = static_cast<int>(std::ceil(picture.Right / kSampleStep));
    for (int row = 0; row < rows; ++row) {
        const double y = picture.Top + kRowStep / 2 + row * kRowStep;
        double runStart = 0;
        bool inRun = false;
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const double x = column * kSampleStep;
            // Back from the map to the earth: the point at this bearing and
            // distance from home.
            const double dx = x - kMapCentreX, dy = kMapCentreY - y;
            const double distance = std::hypot(dx, dy) * 75.0 / session.ScaleFactor;
            bool night = false;
            if (distance < 180 * kKmPerDegree) {
                const EarthPoint p = Destination(session.HomeLat, session.HomeLon, std::atan2(dx, dy) / kRad, distance);
                night = NightAt(p.Latitude, p.LongitudeWest, sun);
            }
            if (night && !inRun) {
                runStart = x;
                inRun = true;
            }
            if (inRun && (!night || column == lastColumn)) {
                surface.Line(runStart, y, night ? x : x - kSampleStep, y, kNightShadeColour);
                inRun = false;
            }
        }
    }
}

}  // namespace corvex
