#include "app/cli_map.h"

#include <memory>
#include <optional>
#include <ostream>

#include "app/cli_antenna.h"
#include "app/cli_map_options.h"
#include "app/cli_print.h"
#include "app/cli_support.h"
#include "foundation/Session.h"
#include "listening/MomentView.h"
#include "mapdisplay/MapPlot.h"
#include "mapdisplay/RecordingSurface.h"
#include "mapdisplay/qt/ImageSurface.h"
#include "shell/OpeningSequence.h"

namespace corvex {

namespace {

void Draw(Session& session, Surface& surface, Platform& platform, const MapOptions& options) {
    // The state the frequency dialog leaves: the plotted channel is the
    // current one, so only the channels beside it are adjacent.
    session.SavedFrequency = session.CurrentFrequency;
    if (options.all) {
        ShowAllStations(session, surface, platform, {});
    } else if (options.at) {
        ReplotMoment(session, surface, platform, *options.at, options.terminator);
    } else {
        Replot(session, surface, platform);
    }
}

}  // namespace

int RunMapCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> valueOptions = kMapValueOptions;
    valueOptions.emplace_back("--antenna");
    Arguments a = SplitArguments(args, 0, valueOptions);
    Session session = LoadSession();
    MapOptions options = ApplyMapOptions(a, session, {".png", ".pdf"});
    // The antenna is drawn on the screen's map, which the printed page and
    // the all-stations display are not.
    if (auto antenna = a.Optional("--antenna")) {
        if (options.all) throw UsageError{"--antenna and --all do not go together"};
        if (HasExtension(options.outPath, ".pdf")) throw UsageError{"--antenna is drawn on --out FILE.png or --ops"};
        session.Antenna = AntennaArgument(*antenna, false).antenna;
    }
    // A PDF is the printed page.
    if (HasExtension(options.outPath, ".pdf")) return PrintMapToPdf(session, options, err);

    CliPlatform platform(err);

    if (options.ops) {
        RecordingSurface surface(out);
        Draw(session, surface, platform, options);
        return 0;
    }

    // The outlines' cache files are read on a thread of their own while Qt
    // starts, as behind the program's start-up window; the drawing waits for
    // them, or it would read a file the thread is still reading a second time.
    std::optional<HomeOutlinesPreload> outlines(std::in_place);
    OffscreenGui gui;
    ImageSurface surface(options.width, options.height);
    surface.DrawOnePictureOnly();
    outlines.reset();
    Draw(session, surface, platform, options);
    const int code = WritePngFile(options.outPath, surface.Image(), err);
    // The file is whole and closed (WritePngFile syncs it before it takes its name).
    if (code == 0) LeaveAfterSuccess(out, err);
    return code;
}

}  // namespace corvex
