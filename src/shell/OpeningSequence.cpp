#include "shell/OpeningSequence.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <system_error>

#include "datafiles/ChannelFile.h"
#include "datafiles/FileLookup.h"
#include "datafiles/Lists.h"
#include "datafiles/OutlineFile.h"
#include "datafiles/SessionFile.h"
#include "foundation/Session.h"
#include "mapdisplay/OutlineCacheFile.h"
#include "mapdisplay/OutlineDrawing.h"
#include "mapdisplay/Projection.h"
#include "platform/Platform.h"
#include "surface/Surface.h"

namespace corvex {

namespace {

constexpr Colour kStationColour = kAzure;
constexpr double kStationRadius = 7;
// A mark of 7 units is a dot on any screen: never less than this many pixels.
constexpr double kLeastStationPixels = 3;
constexpr float kLocalChannels[] = {1230, 1240, 1340, 1400, 1450, 1490};

void DrawOverview(Surface& surface, Platform& platform, double pixelsPerUnit) {
    DrawGradientAndOutlines(surface, platform);
    MarkLocalChannelStations(surface, platform, pixelsPerUnit);
}

}  // namespace

HomeOutlinesPreload::HomeOutlinesPreload(const std::string& cacheFolder) {
    if (cacheFolder.empty() || std::thread::hardware_concurrency() < 2) return;
    try {
        thread_ = std::thread([cacheFolder] {
            // In the order the start-up window draws them, which waits for
            // a file still being read here rather than read it again.
            // A file that cannot be read here (no memory for it) is read
            // again where it is drawn: nothing may leave this thread.
            try {
                for (const char* name : {kRegionOutlineFile, kStateBordersFile}) {
                    (void)LoadOutlineThroughCache(name, cacheFolder);
                }
            } catch (const std::exception&) {
            }
        });
    } catch (const std::system_error&) {
        // Without a thread the start-up window reads them, as it always did.
    }
}

HomeOutlinesPreload::~HomeOutlinesPreload() {
    if (thread_.joinable()) thread_.join();
}

void DrawOpeningGradient(Surface& surface, double screenWidthTwips, double screenHeightTwips) {
    const long rows = std::lround(screenHeightTwips);
    for (long i = 1; i <= rows; ++i) {
        // On pixels, a line whose row the next one sets again never shows.
        if (i < rows) {
            const std::optional<long> row = surface.PixelRowAcross(static_cast<double>(i));
            if (row && row == surface.PixelRowAcross(static_cast<double>(i + 1))) continue;
        }
        const double blue = std::clamp(std::nearbyint(300.0 * i / screenHeightTwips), 1.0, 255.0);
        surface.Line(0, i, screenWidthTwips, i, Bgr(1, 1, static_cast<int>(blue)));
    }
}

double StationMarkRadius(double pixelsPerUnit) {
    if (!(pixelsPerUnit > 0)) return kStationRadius;
    return std::max(kStationRadius, kLeastStationPixels / pixelsPerUnit);
}

void MarkLocalChannelStations(Surface& surface, Platform& platform, double pixelsPerUnit) {
    const double radius = StationMarkRadius(pixelsPerUnit);
    const MapView view = OpeningView();
    for (float frequency : kLocalChannels) {
        auto result = ScanStationPositions(frequency, [&](const StationRecord& station) {
            MapPoint site = ProjectSite(view, station.Latitude, station.Longitude);
            surface.Circle(site.X, site.Y, radius, kStationColour);
        });
        if (!result.ok) {
            platform.ShowMessage("We had a problem plotting " + result.fileName);
            return;
        }
    }
}

namespace {

// Everything the outlines over the gradient depend on: both files, and the
// program that draws them (its own file's stamp, which every build changes).
// Empty where one cannot be told.
std::string OpeningOutlinesKey() {
    const std::string program = FileStamp("/proc/self/exe");
    const std::string region = OutlineFileStamp(kRegionOutlineFile);
    const std::string borders = OutlineFileStamp(kStateBordersFile);
    if (program.empty() || region.empty() || borders.empty()) return {};
    return "start-up outlines over the gradient\n" + program + "\n" + region + "\n" + borders;
}

}  // namespace

void DrawGradientAndOutlines(Surface& surface, Platform& platform) {
    // The same picture at every start: a surface of pixels may put back the
    // one an earlier start stored in the cache folder, and then draws
    // neither the gradient (a line for each row of pixels) nor the outlines.
    const std::string folder = OutlineCacheFolder();
    const std::string file = folder.empty() ? std::string() : folder + "/start-up-picture";
    surface.DrawStoredLayer(file, OpeningOutlinesKey(), [&platform](Surface& layer) {
        // The gradient runs over the window's own height (the surface's
        // units), so that it reaches full blue inside the window.
        DrawOpeningGradient(layer, kMapUnitsWide, kMapUnitsHigh);
        const bool region = DrawOpeningRegionOutline(layer, platform);
        const bool borders = DrawOpeningStateBorders(layer, platform);
        return region && borders;
    });
}

bool RunStartupSequence(Session& session, Surface& surface, double pixelsPerUnit, Platform& platform,
                        const std::string& programDirectory, const std::function<void()>& fillControls) {
    SetStartupConstants(session);
    if (!LoadLists(session, programDirectory)) {
        // The gradient alone: without the lists there is no overview over it.
        DrawOpeningGradient(surface, kMapUnitsWide, kMapUnitsHigh);
        platform.ShowMessage(kListReadingError);
        // The last session is read all the same: Exit writes the settings
        // back, and must not put zeros over the user's own.
        ReadSessionFile(session);
        return false;
    }
    if (fillControls) fillControls();
    ReadSessionFile(session);
    DrawOverview(surface, platform, pixelsPerUnit);
    return true;
}

bool EnterImportedData(Session& session, Surface& surface, double pixelsPerUnit, Platform& platform,
                       const std::string& dataFolder, const std::string& listDirectory) {
    if (chdir(dataFolder.c_str()) != 0) {
        platform.ShowMessage("Cannot enter the new data folder " + dataFolder + ": " + std::strerror(errno));
        return false;
    }
    if (!LoadLists(session, listDirectory)) {
        DrawOpeningGradient(surface, kMapUnitsWide, kMapUnitsHigh);
        platform.ShowMessage(kListReadingError);
        return false;
    }
    DrawOverview(surface, platform, pixelsPerUnit);
    return true;
}

}  // namespace corvex
