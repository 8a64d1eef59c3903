#include "app/cli_print.h"

#include <functional>
#include <optional>
#include <ostream>

#include "app/cli_map.h"
#include "app/cli_support.h"
#include "datafiles/ChannelFile.h"
#include "foundation/Session.h"
#include "foundation/Text.h"
#include "platform/ScriptedPlatform.h"
#include "printing/PrintMap.h"
#include "printing/PrintStationPage.h"
#include "printing/QtPrinterPage.h"
#include "printing/RecordingPrinter.h"
#include "stationdata/BrowserState.h"

namespace corvex {

namespace {

using PrintProcedure = std::function<void(Platform&, PrinterDevice&)>;

// Records the page (--ops) or prints it to a PDF file (--out). A message
// goes to standard error; a PDF that could not be printed is an error.
int PrintWith(const PrintProcedure& print, bool ops, const std::string& outPath, std::ostream& out,
              std::ostream& err) {
    ScriptedPlatform platform;
    platform.onMessage = [&](const std::string& message) { err << message << "\n"; };
    if (ops) {
        RecordingPrinter printer;
        print(platform, printer);
        out << printer.page.Text();
        return 0;
    }
    platform.printerPdfFile = outPath;
    return WithOffscreenApplication([&] {
        QtPrinterPage printer;
        print(platform, printer);
        return platform.titledMessages.empty() ? 0 : 1;
    });
}

// The first record of CALL that the browser would list (a site and a power
// that are not 0) with the hours code and tower count asked for.
SelectedStation SelectListedStation(float frequency, const std::string& call, const std::optional<std::string>& hours,
                                    const std::optional<int16_t>& towers, std::ostream& err, bool& found) {
    SelectedStation selected;
    found = false;
    auto result = ListStations(frequency, UpperCase(TrimBlanks(call)), [&](const StationRecord& r) {
        if (found || r.Latitude == 0 || r.Longitude == 0 || r.Power == 0) return;
        if (hours && UpperCase(r.HoursCode) != UpperCase(*hours)) return;
        if (towers && r.TowerCount != *towers) return;
        found = true;
        selected = {UpperCase(r.CallSign),
                    UpperCase(r.City),
                    UpperCase(r.State),
                    UpperCase(r.Country.substr(0, 17)),
                    UpperCase(r.HoursCode),
                    r.Latitude,
                    r.Longitude,
                    r.Power,
                    r.TowerCount};
    });
    if (!result.ok) err << "corvex-cli: cannot read the channel file " << result.fileName << "\n";
    return selected;
}

void RejectAllStations(const MapOptions& options) {
    if (options.all) throw UsageError{"the printed map is the map of one channel; --all is not printed"};
}

}  // namespace

int PrintMapToPdf(Session& session, const MapOptions& options, std::ostream& err) {
    RejectAllStations(options);
    std::ostream none(nullptr);
    return PrintWith([&](Platform& platform, PrinterDevice& printer) { PrintMap(session, platform, printer); },
                     false, options.outPath, none, err);
}

int RunPrintMapCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Arguments a = SplitArguments(args, 0, kMapValueOptions);
    Session session = LoadSession();
    MapOptions options = ApplyMapOptions(a, session, {".pdf"});
    if (options.ops) {
        RejectAllStations(options);
        return PrintWith([&](Platform& platform, PrinterDevice& printer) { PrintMap(session, platform, printer); },
                         true, {}, out, err);
    }
    return PrintMapToPdf(session, options, err);
}

int RunPrintStationCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Arguments a = SplitArguments(args, 0, {"--frequency", "--call", "--hours", "--towers", "--out"});
    RejectUnknown(a, {"--ops"}, 0);
    Session session = LoadSession();
    session.CurrentFrequency = NumberArgument("--frequency", a.Required("--frequency"));
    const std::string call = a.Required("--call");
    std::optional<int16_t> towers;
    if (auto v = a.Optional("--towers")) {
        const float n = NumberArgument("--towers", *v);
        if (n != static_cast<int16_t>(n)) throw UsageError{"--towers takes a whole number"};
        towers = static_cast<int16_t>(n);
    }
    const bool ops = a.Has("--ops");
    const std::string outPath = a.Optional("--out").value_or("");
    if (ops == !outPath.empty()) throw UsageError{"give exactly one of --out FILE.pdf and --ops"};
    if (!ops && !HasExtension(outPath, ".pdf")) throw UsageError{"--out prints to a PDF file; give a name ending in .pdf"};

    bool found = false;
    const SelectedStation station =
        SelectListedStation(session.CurrentFrequency, call, a.Optional("--hours"), towers, err, found);
    if (!found) {
        err << "corvex-cli: no listed record of " << UpperCase(call) << " on " << ChannelFileName(session.CurrentFrequency)
            << " with the hours and tower count given\n";
        return 1;
    }
    return PrintWith(
        [&](Platform& platform, PrinterDevice& printer) { PrintStationPage(session, station, platform, printer); },
        ops, outPath, out, err);
}

}  // namespace corvex
