#pragma once
// The map pick window's own map: a plain grid of degrees (160 units a degree
// of longitude, 200 a degree of latitude, no projection) with the outlines,
// the readout strip under the pointer, and the home a click there gives.

namespace corvex {

struct Session;
class Surface;
class Platform;

inline constexpr const char* kPickRegionFile = "Region2.dat";
inline constexpr const char* kPickStatesFile = "States.dat";

// The grid, then Region2.dat and States.dat. An outline file that cannot be
// read leaves the grid as it is and is named in one message.
void DrawPickMap(Surface& surface, Platform& platform);

// The strip near the bottom: the latitude and longitude under the pointer
// at (x, y) and the current home.
void ShowMouseReadout(Surface& surface, const Session& session, double x, double y);

// Mouse buttons as the toolkit numbers them.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;

// A press of `button` at (x, y): the left and the right button make the
// point the home (true); any other press does nothing (false).
bool PickPoint(Session& session, int button, double x, double y);

}  // namespace corvex
