#include "app/cli_map.h"

#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>

#include "app/cli_support.h"
#include "foundation/Session.h"
#include "listening/MomentView.h"
#include "mapdisplay/ImageSurface.h"
#include "mapdisplay/MapPlot.h"
#include "mapdisplay/RecordingSurface.h"
#include "platform/ScriptedPlatform.h"

namespace corvex {

namespace {

struct MapOptions {
    bool ops = false;
    std::string outPath;
    int width = 1600, height = 1200;
    bool all = false;
    std::optional<double> at;  // the moment view
    bool terminator = false;
};

// Reads "W x H" such as "1600x1200".
void ParseSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char separator = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &separator, &h, &extra) != 3 || separator != 'x' || w < 16 ||
        h < 16 || w > 20000 || h > 20000) {
        throw UsageError{"--size needs WIDTHxHEIGHT in pixels, 16 to 20000, not \"" + text + "\""};
    }
    width = w;
    height = h;
}

MapOptions ApplyMapOptions(const Arguments& a, Session& s) {
    RejectUnknown(a, {"--adjacents", "--compass", "--all", "--ops", "--terminator"}, 0);
    MapOptions options;
    if (auto v = a.Optional("--frequency")) s.CurrentFrequency = NumberArgument("--frequency", *v);
    if (auto v = a.Optional("--home")) PlaceArgument("--home", *v, s.HomeLat, s.HomeLon);
    if (auto v = a.Optional("--scale")) s.ScaleFactor = NumberArgument("--scale", *v);
    if (auto v = a.Optional("--pattern-size")) s.PatternSize = NumberArgument("--pattern-size", *v);
    if (auto v = a.Optional("--aspect")) s.AspectRatio = NumberArgument("--aspect", *v);
    if (auto v = a.Optional("--hours")) {
        if (*v != "0" && *v != "1" && *v != "2") throw UsageError{"--hours takes 0, 1 or 2"};
        s.HoursMode = static_cast<int16_t>(std::stoi(*v));
    }
    if (a.Has("--adjacents")) s.PlotAdjacents = 1;
    if (a.Has("--compass")) s.CompassOn = 1;
    options.all = a.Has("--all");
    options.ops = a.Has("--ops");
    if (auto v = a.Optional("--at")) options.at = MomentArgument("--at", *v);
    options.terminator = a.Has("--terminator");
    if (options.terminator && !options.at) throw UsageError{"--terminator needs --at"};
    if (options.all && options.at) throw UsageError{"--all and --at do not go together"};
    if (auto v = a.Optional("--out")) options.outPath = *v;
    if (auto v = a.Optional("--size")) ParseSize(*v, options.width, options.height);
    if (options.ops == !options.outPath.empty()) throw UsageError{"map needs exactly one of --out FILE.png and --ops"};
    if (!options.outPath.empty()) {
        std::string lower = options.outPath;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower.size() < 4 || lower.substr(lower.size() - 4) != ".png") {
            throw UsageError{"--out writes a PNG image; give a file name ending in .png"};
        }
    }
    return options;
}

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
    Arguments a = SplitArguments(args, 0, {"--frequency", "--home", "--scale", "--pattern-size", "--aspect",
                                           "--hours", "--out", "--size", "--at"});
    Session session = LoadSession();
    MapOptions options = ApplyMapOptions(a, session);

    ScriptedPlatform platform;
    platform.onMessage = [&](const std::string& message) { err << message << "\n"; };

    if (options.ops) {
        RecordingSurface surface;
        Draw(session, surface, platform, options);
        out << surface.Text();
        return 0;
    }

    // Fonts and images need a Gui application; no display is used.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "corvex-cli";
    char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);
    ImageSurface surface(options.width, options.height);
    Draw(session, surface, platform, options);
    if (!surface.Save(QString::fromStdString(options.outPath))) {
        err << "corvex-cli: cannot write " << options.outPath << "\n";
        return 1;
    }
    return 0;
}

}  // namespace corvex
