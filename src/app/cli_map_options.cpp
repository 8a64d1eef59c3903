/*
 * Lays the map options of the command line over a loaded session and collects the rest, such as
 * output and size, in a MapOptions. The session must be loaded before, since options that are
 * absent leave its values as they are. Contradictory or malformed options throw UsageError, by
 * which time the session may already be partly changed.
 */
#include "app/cli_map_options.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "foundation/Session.h"

namespace corvex {

namespace {

// Reads "W x H" such as "1600x1200".
void ParseSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char separator = 0, extra = 0;
    // Exactly 3 items must be read: "1600x1200" gives 3, "1600x" gives 2, and "1600x1200p" gives 4
    // because `extra` catches the trailing letter. The results reach the caller only after all the
    // tests.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &separator, &h, &extra) != 3 || separator != 'x' || w < 16 ||
        h < 16 || w > 20000 || h > 20000) {
        throw UsageError{"--size needs WIDTHxHEIGHT in pixels, 16 to 20000, not \"" + text + "\""};
    }
    width = w;
    height = h;
}

}  // namespace

void ApplyReachOptions(const Arguments& a, Session& s) {
    const auto level = a.Optional("--reach");
    const auto ground = a.Optional("--ground");
    if (!level) {
        if (ground) throw UsageError{"--ground goes with --reach LEVEL"};
        return;
    }
    const float levelMvM = NumberArgument("--reach", *level);
    const float groundMsM = ground ? NumberArgument("--ground", *ground) : s.GroundConductivity;
    // Written as a negated comparison so that NaN is refused as well; `levelMvM <= 0` would let it
    // through.
    if (!(levelMvM > 0)) throw UsageError{"--reach needs a field above 0 mV/m, not \"" + *level + "\""};
    // The session's ground is above 0: the settings file reads no other.
    if (ground && !(groundMsM > 0)) {
        throw UsageError{"--ground needs a conductivity above 0 mS/m, not \"" + *ground + "\""};
    }
    // The session is touched only here, after both values have passed, so a refused value leaves
    // the reach settings unchanged.
    s.DayReachOn = 1;
    s.ReachLevel = levelMvM;
    s.GroundConductivity = groundMsM;
}

MapOptions ApplyMapOptions(const Arguments& a, Session& s, const std::vector<std::string>& extensions) {
    RejectUnknown(a, {"--adjacents", "--compass", "--heard", "--heard-only", "--all", "--ops", "--terminator"}, 0);
    MapOptions options;
    if (auto v = a.Optional("--frequency")) s.CurrentFrequency = NumberArgument("--frequency", *v);
    if (auto v = a.Optional("--home")) PlaceArgument("--home", *v, s.HomeLat, s.HomeLon);
    if (auto v = a.Optional("--scale")) s.ScaleFactor = NumberArgument("--scale", *v);
    if (auto v = a.Optional("--pattern-size")) s.PatternSize = NumberArgument("--pattern-size", *v);
    if (auto v = a.Optional("--aspect")) s.AspectRatio = NumberArgument("--aspect", *v);
    if (auto v = a.Optional("--hours")) {
        // Only these three single digits pass, so stoi cannot throw and the cast cannot lose
        // anything.
        if (*v != "0" && *v != "1" && *v != "2") throw UsageError{"--hours takes 0, 1 or 2"};
        s.HoursMode = static_cast<int16_t>(std::stoi(*v));
    }
    ApplyReachOptions(a, s);
    if (a.Has("--adjacents")) s.PlotAdjacents = 1;
    if (a.Has("--compass")) s.CompassOn = 1;
    if (a.Has("--heard")) s.HeardMarksOn = 1;
    options.all = a.Has("--all");
    if (a.Has("--heard-only")) {
        // `options.all` must be set before this test, whatever the order of the words on the
        // command line.
        if (!options.all) throw UsageError{"--heard-only goes with --all"};
        s.AllHeardOnly = 1;
    }
    options.ops = a.Has("--ops");
    if (auto v = a.Optional("--at")) options.at = MomentArgument("--at", *v);
    options.terminator = a.Has("--terminator");
    if (options.terminator && !options.at) throw UsageError{"--terminator needs --at"};
    if (options.all && options.at) throw UsageError{"--all and --at do not go together"};
    if (auto v = a.Optional("--out")) options.outPath = *v;
    if (auto v = a.Optional("--size")) ParseSize(*v, options.width, options.height);
    std::string names;
    // Builds the text for the messages: {".png", ".pdf"} becomes "FILE.png or FILE.pdf".
    for (const auto& extension : extensions) names += (names.empty() ? "FILE" : " or FILE") + extension;
    // Equal means both --ops and --out were given, or neither. An empty --out value counts as not
    // given.
    if (options.ops == !options.outPath.empty()) throw UsageError{"give exactly one of --out " + names + " and --ops"};
    if (!options.outPath.empty()) {
        bool known = false;
        for (const auto& extension : extensions) known = known || HasExtension(options.outPath, extension);
        if (!known) throw UsageError{"--out writes " + names + "; give a file name ending so"};
    }
    options.paper = PaperArgument(a, options.outPath);
    // The printed page draws its own map, without the day reach.
    const bool printed = HasExtension(options.outPath, ".pdf") ||
                         std::find(extensions.begin(), extensions.end(), ".png") == extensions.end();
    // With ".png" among the extensions only a .pdf name counts as printed, so "map.png" may take
    // --reach. A command whose list has no ".png" counts as printed whatever its output, even with
    // --ops.
    if (printed && a.Optional("--reach")) {
        throw UsageError{"--reach draws on the map picture (map --out FILE.png or map --ops), not on a printed page"};
    }
    return options;
}

}  // namespace corvex
