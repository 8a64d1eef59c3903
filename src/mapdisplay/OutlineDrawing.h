#pragma once
// The background geography of a map: state and province borders and the
// Region 2 outline, projected and drawn as polylines.

namespace corvex {

struct Session;
class Surface;
class Platform;

// Main map, around home: the borders, ending with the home marker.
void DrawStateBorders(const Session& session, Surface& surface, Platform& platform);
// Main map, around home: the Region 2 outline over the borders.
void DrawRegionOutline(const Session& session, Surface& surface, Platform& platform);

// The opening window's overview map (fixed centre and scale).
void DrawOpeningRegionOutline(Surface& surface, Platform& platform);
void DrawOpeningStateBorders(Surface& surface, Platform& platform);

// The red circle and cross at the map centre.
void DrawHomeMarker(Surface& surface);

}  // namespace corvex
