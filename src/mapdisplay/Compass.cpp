/*
 * Draws spokes around home with a boxed bearing number at each outer end. A bearing is finished
 * before the next begins, in the order spoke, filled box, frame, number, because the fill would
 * cover whatever was drawn under it. The aspect ratio stretches the spokes sideways but not the
 * boxes.
 */
#include "mapdisplay/Compass.h"

#include <cmath>

#include "foundation/NumberForms.h"
#include "foundation/Session.h"
#include "mapdisplay/Projection.h"
#include "surface/Surface.h"

namespace corvex {

void DrawCompass(const Session& session, Surface& surface) {
    if (session.CompassOn != 1) return;
    constexpr Colour kLabelFill = kPaleAzure;
    constexpr Colour kLabelFrame = kVividBlue;
    const double k = kDegPerRad;
    for (int angle = 0; angle <= 350; angle += 10) {
        const double s = std::sin(angle / k), c = std::cos(angle / k);
        double x1 = kMapCentreX, y1 = kMapCentreY;
        // The four main spokes start at home itself, the others 800 units out, which keeps the
        // centre clear.
        if (angle % 90 != 0) {
            x1 = kMapCentreX + session.AspectRatio * 800 * s;
            y1 = kMapCentreY - 800 * c;
        }
        const float x2 = static_cast<float>(kMapCentreX + session.AspectRatio * 4000 * s);
        const float y2 = static_cast<float>(kMapCentreY - 4000 * c);
        surface.Line(static_cast<float>(x1), static_cast<float>(y1), x2, y2, kCompassColour);
        surface.Box(x2 - 165, y2 - 120, x2 + 210, y2 + 165, kLabelFill, true);
        surface.Box(x2 - 165, y2 - 120, x2 + 210, y2 + 165, kLabelFrame, false);
        const std::string label = PrintedNumber(static_cast<float>(angle));
        const double characters = static_cast<double>(ShortNumber(static_cast<float>(angle)).size());
        // The text starts 45 units further left per character: three characters begin 135 left of
        // the spoke's end.
        MoveTextPosition(surface, x2 - 45 * characters, y2 - 105);
        surface.Print(label);
    }
}

}  // namespace corvex
