#pragma once
// The background geography of a map: state and province borders and the
// Region 2 outline, projected and drawn as polylines.

#include <string>

#include "mapdisplay/Projection.h"
#include "surface/Surface.h"

namespace corvex {

struct Session;
class Platform;

// Main map, around home: the borders, ending with the home marker; false
// when the file could not be read (after its message).
bool DrawStateBorders(const Session& session, Surface& surface, Platform& platform);
// Main map, around home: the Region 2 outline over the borders.
bool DrawRegionOutline(const Session& session, Surface& surface, Platform& platform);

// Both, as every map around home starts. On a cleared surface the picture
// is kept for the next map of the same view (files, home and scale).
void DrawHomeOutlines(const Session& session, Surface& surface, Platform& platform);

// The opening window's overview map (fixed centre and scale); false when
// the file could not be drawn whole (told to the platform).
bool DrawOpeningRegionOutline(Surface& surface, Platform& platform);
bool DrawOpeningStateBorders(Surface& surface, Platform& platform);

// The red circle and cross at the map centre.
void DrawHomeMarker(Surface& surface, float centreX = kMapCentreX, float centreY = kMapCentreY);

// A rectangle of the surface, edges included.
struct OutlineArea {
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Contains(float x, float y) const { return x >= Left && x <= Right && y >= Top && y <= Bottom; }
};

enum class OutlineClamp { kNone, kBeforeJumpTest, kAfterJumpTest };

// How one picture draws one outline file. Every picture shares the jump
// rule: a point more than 2000 units from the previous one in x or y starts
// a new polyline.
struct OutlineStyle {
    const char* fileName;
    const char* failureMessage;
    OutlineClamp clamp;
    int lineWidthAtStart;  // 0: keep the width as left
    int lineWidthAtEnd;    // 0: leave it
    Colour segmentColour;
    Colour penUpColour;
    bool bordersRule;  // separators reset the previous point; a zero previous point draws nothing
    // Points outside are passed over: nothing drawn, the previous point kept.
    const OutlineArea* ignoreOutside = nullptr;
    // Points outside start a new polyline (a line may still enter from one).
    const OutlineArea* liftOutside = nullptr;
    // The courses of the first drawing of this file in a run come from the
    // course cache file when it holds those of the view's centre, and go
    // into it otherwise: the main map around home, the same at each start.
    bool coursesOnDisk = false;
};

// Draws one outline file around `view`; false (after its message) when it
// failed.
bool DrawOutline(const MapView& view, const OutlineStyle& style, Surface& surface, Platform& platform);

}  // namespace corvex
