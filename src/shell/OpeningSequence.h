#pragma once
// What the start-up window does while it loads: it prepares the session,
// reads the lists and the last session, and draws the overview map with the
// stations of six local channels.

#include <functional>
#include <string>
#include <thread>

#include "mapdisplay/OutlineCacheFile.h"

namespace corvex {

struct Session;
class Surface;
class Platform;

// The outlines of every home map (the region outline and the state borders)
// read into memory on a thread of their own while the start-up window
// loads, from their cache files or else parsed (and their cache files
// written), so that the start-up window and the first map find them kept
// rather than reading them then. A window that needs a file still being
// read waits for it (LoadOutlineFile) instead of reading it a second time.
class HomeOutlinesPreload {
public:
    explicit HomeOutlinesPreload(const std::string& cacheFolder = OutlineCacheFolder());
    // Waits for the reading to end.
    ~HomeOutlinesPreload();
    HomeOutlinesPreload(const HomeOutlinesPreload&) = delete;
    HomeOutlinesPreload& operator=(const HomeOutlinesPreload&) = delete;

private:
    std::thread thread_;
};

// What the start-up window says when the lists cannot be read.
inline constexpr const char* kListReadingError = "We have had a data-file reading error";

// Horizontal lines from (0, i) to (screen width, i) for i = 1 to the screen
// height in twips, darker blue at the top.
void DrawOpeningGradient(Surface& surface, double screenWidthTwips, double screenHeightTwips);

// The radius of a station mark in units: 7, or 3 pixels where 7 units are
// fewer (`pixelsPerUnit` of the surface shown; 7 when it is unknown, 0).
double StationMarkRadius(double pixelsPerUnit);

// The gradient, and the region outline and the state borders over it, each
// failure told as DrawOutline tells it; on a surface of pixels the picture
// of an earlier start may be put back instead (Surface::DrawStoredLayer, in
// the user's cache folder).
void DrawGradientAndOutlines(Surface& surface, Platform& platform);

// A small circle (StationMarkRadius) at every station of 1230, 1240, 1340,
// 1400, 1450 and 1490 kHz; a channel file that cannot be read is reported
// and ends the marking.
void MarkLocalChannelStations(Surface& surface, Platform& platform, double pixelsPerUnit);

// The load of the start-up window after it has been sized: fixed values,
// the lists from `programDirectory`, `fillControls`, the last session, the
// overview map (gradient, outlines, stations) on `surface`, shown at
// `pixelsPerUnit`. When the lists cannot be read the gradient is drawn
// alone, the message is shown, the last session is read and the rest is
// skipped; false then.
bool RunStartupSequence(Session& session, Surface& surface, double pixelsPerUnit, Platform& platform,
                        const std::string& programDirectory, const std::function<void()>& fillControls);

// After an import has put new station data in the place of `dataFolder`,
// the folder the program works in: the working directory is still the old
// folder, set aside or removed, so the new one is entered by its path. Then
// the lists are read again from `listDirectory` and the overview is drawn
// anew on `surface`; the session itself stays as it is, so that Exit saves
// it in the new folder. False, with a message, when the folder cannot be
// entered or the lists cannot be read.
bool EnterImportedData(Session& session, Surface& surface, double pixelsPerUnit, Platform& platform,
                       const std::string& dataFolder, const std::string& listDirectory);

}  // namespace corvex
