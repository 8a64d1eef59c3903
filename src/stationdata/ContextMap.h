#pragma once
// The context map window's drawing: the land outline and the borders around
// the selected station's site with its marker, and the web-map address of
// the site.

#include <string>

namespace corvex {

struct Session;
struct SelectedStation;
class Surface;
class Platform;

inline constexpr float kContextZoomLargest = 8;
inline constexpr float kContextZoomSmallest = 0.25f;

// The map at `zoom` (1.6 twips per km at 1), in twips of a screen
// `screenWide` x `screenHigh` twips: outlines, marker, margins and frame.
// A missing or unreadable outline file is reported and ends the drawing.
void DrawContextMap(Surface& surface, Platform& platform, const SelectedStation& station, float zoom, double screenWide,
                    double screenHigh);

// After a zoom step: clear, a white box, the map.
void RedrawContextMap(Surface& surface, Platform& platform, const SelectedStation& station, float zoom,
                      double screenWide, double screenHigh);

// A zoom button's step: the new zoom and whether each button is enabled
// afterwards (the pressed one turns off at its limit).
struct ContextZoom {
    float Zoom = 1;
    bool InEnabled = true;
    bool OutEnabled = true;
};
ContextZoom ContextZoomIn(float zoom);
ContextZoom ContextZoomOut(float zoom);

// The web map's language for the session's `MapsLanguage`: French or
// Spanish when held, English otherwise (also while none has been chosen).
std::string WebMapLanguage(const std::string& held);

// The web map of the site in the session's language, labelled with call sign
// and city. Every part taken from the data (numbers, call sign, city as UTF-8)
// is percent-encoded, so that none can change what the address is.
std::string WebMapAddress(const Session& session, const SelectedStation& station);

// "Google map": hands the address to the desktop; when nothing takes it, puts
// it on the clipboard and says so in a message that shows it.
void OpenWebMap(const Session& session, const SelectedStation& station, Platform& platform);

}  // namespace corvex
