/*
 * Runs the station commands: each finds a station by call on one channel and prints its listing,
 * drawing, tower table, context map or web address. RunStationCommand fills a StationCommand with
 * the arguments, session, browser state and platform, then hands it to the function for the
 * command word. All but lookup go through SelectListedLine, which searches and picks the first
 * line that fits. The functions check their own options before searching, so a usage error there
 * costs no search. SelectStationFromArguments offers the same selection to other commands.
 */
#include "app/cli_station.h"

#include <cmath>
#include <ostream>

#include "app/cli_support.h"
#include "foundation/Session.h"
#include "foundation/Text.h"
#include "mapdisplay/RecordingSurface.h"
#include "mapdisplay/qt/ImageSurface.h"
#include "stationdata/ContextMap.h"
#include "stationdata/StationBrowser.h"
#include "stationdata/TowerTable.h"

namespace corvex {

namespace {

// The drawings start on a screen of 12000 x 9000 twips.
constexpr double kScreenWide = 12000;
constexpr double kScreenHigh = 9000;
constexpr int kImageWide = 1600;
constexpr int kImageHigh = 1260;

// What one command run shares among its steps. The platform is built on `err`, so that stream must
// outlive it.
struct StationCommand {
    explicit StationCommand(std::ostream& err) : platform(err) {}
    Arguments args;
    Session session;
    StationBrowserState state;
    CliPlatform platform;
};

// Reads the station options, runs "Get data" for the call and selects the
// first listed line that fits; null (after saying why) when none does.
const ListedStation* SelectListedLine(const Arguments& args, const Session& session, StationBrowserState& state,
                                      Platform& platform, StationSearch& search, std::ostream& err) {
    const std::string call = args.Required("--call");
    std::optional<std::string> hours = args.Optional("--hours");
    std::optional<int> towers;
    if (auto v = args.Optional("--towers")) {
        const float n = NumberArgument("--towers", *v);
        // The range is checked before the cast to int. "4" passes, "2.5" fails because its floor
        // is 2, and "-1" and "40000" fail on the range.
        if (n != std::floor(n) || n < 0 || n > 32767) throw UsageError{"--towers needs a whole number"};
        towers = static_cast<int>(n);
    }
    // The search is stored with the caller because the line returned below is picked from its
    // Lines: the caller must keep it, unchanged, for as long as it uses the line.
    search = GetStationData(session, state, call, platform);
    const ListedStation* line = FirstListedStation(search.Lines, hours, towers);
    // Told even when a line fits, so finding the call on other channels is not by itself a
    // failure.
    if (!search.OtherChannels.empty())
        err << ElsewhereText(call, session.CurrentFrequency, search.OtherChannels) << "\n";
    if (!line) {
        // With hours D and 4 towers the message ends "with hours D and 4 towers"; with the towers
        // alone it ends "with 4 towers".
        err << "corvex-cli: no listed record of " << UpperCase(TrimBlanks(call));
        if (hours) err << " with hours " << *hours;
        if (towers) err << (hours ? " and " : " with ") << *towers << " towers";
        err << "\n";
    }
    return line;
}

const ListedStation* SelectStation(StationCommand& c, StationSearch& search, std::ostream& err) {
    return SelectListedLine(c.args, c.session, c.state, c.platform, search, err);
}

int Lookup(StationCommand& c, std::ostream& out, std::ostream& err) {
    RejectUnknown(c.args, {}, 0);
    const std::string call = c.args.Required("--call");
    StationSearch search = GetStationData(c.session, c.state, call, c.platform);
    if (!search.OtherChannels.empty()) {
        err << ElsewhereText(call, c.session.CurrentFrequency, search.OtherChannels) << "\n";
    }
    // An empty listing prints no lines and still gives exit code 0, unlike the commands that must
    // select a station.
    for (const ListedStation& line : search.Lines) out << Utf8FromWindows1252(QuotedText(line.Line)) << "\n";
    return 0;
}

int Station(StationCommand& c, std::ostream& out, std::ostream& err) {
    RejectUnknown(c.args, {"--ops"}, 0);
    const bool ops = c.args.Has("--ops");
    const auto path = c.args.Optional("--out");
    // Equal truths mean both or neither was given: only one of the two outputs can be made in a
    // run.
    if (ops == path.has_value()) throw UsageError{"station needs exactly one of --out FILE.png and --ops"};
    if (path) RequirePngPath(*path);
    StationSearch search;
    const ListedStation* line = SelectStation(c, search, err);
    if (!line) return 1;
    if (ops) {
        RecordingSurface surface;
        // Both outputs use the same SelectAndDraw call; only the surface differs. Recording needs
        // no Gui application.
        SelectAndDraw(c.session, c.state, *line, surface, c.platform);
        out << surface.Text();
        return 0;
    }
    // Must exist before the image surface is made and drawn on, and outlive it; the order of these
    // two lines ensures both.
    OffscreenGui gui;
    ImageSurface surface(kImageWide, kImageHigh);
    SelectAndDraw(c.session, c.state, *line, surface, c.platform);
    return WritePngFile(*path, surface.Image(), err);
}

int Towers(StationCommand& c, std::ostream& out, std::ostream& err) {
    RejectUnknown(c.args, {"--ops"}, 0);
    if (!c.args.Has("--ops")) throw UsageError{"towers needs --ops"};
    StationSearch search;
    const ListedStation* line = SelectStation(c, search, err);
    if (!line) return 1;
    RecordingSurface surface;
    LoadTowerTable(c.session, line->Station, surface, kScreenWide, kScreenHigh);
    out << surface.Text();
    return 0;
}

int Context(StationCommand& c, std::ostream& out, std::ostream& err) {
    RejectUnknown(c.args, {"--ops", "--url"}, 0);
    const bool ops = c.args.Has("--ops");
    const bool url = c.args.Has("--url");
    if (ops == url) throw UsageError{"context needs exactly one of --ops and --url"};
    std::optional<float> zoom;
    if (auto v = c.args.Optional("--zoom")) {
        zoom = NumberArgument("--zoom", *v);
        // Both limits themselves are allowed. NumberArgument has already refused NaN, which would
        // slip through these comparisons.
        if (*zoom < kContextZoomSmallest || *zoom > kContextZoomLargest) {
            throw UsageError{"--zoom takes 0.25 to 8"};
        }
    }
    StationSearch search;
    const ListedStation* line = SelectStation(c, search, err);
    if (!line) return 1;
    if (url) {
        out << WebMapAddress(c.session, line->Station) << "\n";
        return 0;
    }
    RecordingSurface surface;
    // Giving --zoom 1 is not the same path as leaving it out: a given zoom goes through
    // RedrawContextMap, an absent one through DrawContextMap at 1.
    if (zoom) {
        RedrawContextMap(surface, c.platform, line->Station, *zoom, kScreenWide, kScreenHigh);
    } else {
        DrawContextMap(surface, c.platform, line->Station, 1, kScreenWide, kScreenHigh);
    }
    out << surface.Text();
    return 0;
}

}  // namespace

// Keep this list in step with the dispatch in RunStationCommand, where a word that matches none of
// the first three runs context.
bool IsStationCommand(const std::string& command) {
    return command == "lookup" || command == "station" || command == "towers" || command == "context";
}

int RunStationCommand(const std::string& command, const std::vector<std::string>& args, std::ostream& out,
                      std::ostream& err) {
    StationCommand c(err);
    c.args = SplitArguments(args, 0, {"--frequency", "--call", "--hours", "--towers", "--out", "--zoom"});
    c.session = LoadSession();
    // Set after the load, since assigning the loaded session would overwrite a frequency set
    // earlier.
    c.session.CurrentFrequency = NumberArgument("--frequency", c.args.Required("--frequency"));
    if (command == "lookup") return Lookup(c, out, err);
    if (command == "station") return Station(c, out, err);
    if (command == "towers") return Towers(c, out, err);
    return Context(c, out, err);
}

std::optional<SelectedStation> SelectStationFromArguments(const Arguments& args, const Session& session,
                                                          Platform& platform, std::ostream& err) {
    StationBrowserState state;
    StationSearch search;
    const ListedStation* line = SelectListedLine(args, session, state, platform, search, err);
    if (!line) return std::nullopt;
    // Returned by value: the search that holds the line ends with this function, so a pointer to
    // it would dangle.
    return line->Station;
}

}  // namespace corvex
