#pragma once

#include "foundation/Palette.h"

namespace corvex {

// The compass's spokes, and the listener's antenna drawn with it.
inline constexpr Colour kCompassColour = kPaleBlue;

struct Session;
class Surface;

// The compass rose around home, every 10 degrees, when `CompassOn` is 1.
void DrawCompass(const Session& session, Surface& surface);

}  // namespace corvex
