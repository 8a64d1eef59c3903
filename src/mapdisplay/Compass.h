#pragma once

namespace corvex {

struct Session;
class Surface;

// The compass rose around home, every 10 degrees, when `CompassOn` is 1.
void DrawCompass(const Session& session, Surface& surface);

}  // namespace corvex
