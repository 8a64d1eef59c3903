#pragma once
// The listener's antenna drawn around home: the loop's figure eight or the
// cardioid, and its nulls marked by lines to the picture's edge.

#include <string>

namespace corvex {

struct Session;
class Surface;

// Draws the session's antenna, nothing while it has none.
void DrawAntenna(const Session& session, Surface& surface);

// The legend's line of the antenna, "Loop null: 97°" or "Cardioid toward:
// 250°"; empty while it has none.
std::string AntennaLegendText(const Session& session);

}  // namespace corvex
