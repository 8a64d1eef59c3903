/*
 * Prints the map page or a station page from the command line, either as recorded operations or as
 * a PDF. Both commands split their words, load a session and wrap the page in a procedure taking a
 * platform and a printer; PrintWith then picks the device and runs it. The procedure refers to the
 * caller's session, so it has to run while that session is alive. Bad combinations of options
 * leave as UsageError before printing starts; the int results are exit codes.
 */
#include "app/cli_print.h"

#include <functional>
#include <optional>
#include <ostream>

#include "app/cli_map_options.h"
#include "app/cli_station.h"
#include "app/cli_support.h"
#include "datafiles/ChannelFile.h"
#include "foundation/Session.h"
#include "foundation/Text.h"
#include "listening/MomentView.h"
#include "platform/ScriptedPlatform.h"
#include "printing/PrintMap.h"
#include "printing/PrintStationPage.h"
#include "printing/RecordingPrinter.h"
#include "printing/qt/QtPrinterPage.h"
#include "stationdata/BrowserState.h"

namespace corvex {

namespace {

using PrintProcedure = std::function<void(Platform&, PrinterDevice&)>;

// Records the page (--ops) or prints it to a PDF file (--out). A message
// goes to standard error; a PDF that could not be printed is an error.
int PrintWith(const PrintProcedure& print, bool ops, const std::string& outPath, Paper paper, std::ostream& out,
              std::ostream& err) {
    CliPlatform platform(err);
    if (ops) {
        // Recording needs no Gui application, so this branch returns before one is built.
        RecordingPrinter printer(out);
        print(platform, printer);
        return 0;
    }
    platform.printerPdfFile = outPath;
    // Built before the printer and, as locals go in reverse order, destroyed after it.
    OffscreenGui gui;
    QtPrinterPage printer;
    printer.SetPaper(paper);
    print(platform, printer);
    // The procedure returns nothing, so failure is read from the platform: one titled message
    // during printing makes the exit code 1.
    return platform.titledMessages.empty() ? 0 : 1;
}

// The page of the map options: the hours filter's records, or with --at
// those on the air then.
PrintProcedure MapPage(const Session& session, const MapOptions& options) {
    if (options.all) throw UsageError{"the printed map is the map of one channel; --all is not printed"};
    if (options.terminator) throw UsageError{"the printed map has no day/night line; --terminator is not printed"};
    std::optional<ChannelSelection> onAir;
    if (options.at) onAir = OnAirAt(*options.at);
    // The selection is copied into the closure, so the pointer given to PrintMap stays good for
    // the call; the session is only referred to. A null pointer stands for no --at.
    return [&session, onAir](Platform& platform, PrinterDevice& printer) {
        PrintMap(session, platform, printer, onAir ? &*onAir : nullptr);
    };
}

}  // namespace

int PrintMapToPdf(Session& session, const MapOptions& options, std::ostream& err) {
    // A stream without a buffer discards what it is given; PrintWith touches `out` only when
    // recording, which is off here.
    std::ostream none(nullptr);
    return PrintWith(MapPage(session, options), false, options.outPath, options.paper, none, err);
}

int RunPrintMapCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Arguments a = SplitArguments(args, 0, kMapValueOptions);
    Session session = LoadSession();
    MapOptions options = ApplyMapOptions(a, session, {".pdf"});
    if (options.ops) return PrintWith(MapPage(session, options), true, {}, options.paper, out, err);
    return PrintMapToPdf(session, options, err);
}

int RunPrintStationCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Arguments a = SplitArguments(args, 0, {"--frequency", "--call", "--hours", "--towers", "--out", "--paper"});
    RejectUnknown(a, {"--ops"}, 0);
    Session session = LoadSession();
    session.CurrentFrequency = NumberArgument("--frequency", a.Required("--frequency"));
    const bool ops = a.Has("--ops");
    const std::string outPath = a.Optional("--out").value_or("");
    // Equal truths mean both or neither: --ops with --out gives true == true, neither gives false
    // == false, and both cases throw.
    if (ops == !outPath.empty()) throw UsageError{"give exactly one of --out FILE.pdf and --ops"};
    if (!ops && !HasExtension(outPath, ".pdf"))
        throw UsageError{"--out prints to a PDF file; give a name ending in .pdf"};
    const Paper paper = PaperArgument(a, outPath);

    // Selection has a platform of its own, so its messages do not enter the list by which
    // PrintWith judges the print.
    CliPlatform listing(err);
    const std::optional<SelectedStation> station = SelectStationFromArguments(a, session, listing, err);
    if (!station) return 1;
    return PrintWith(
        [&](Platform& platform, PrinterDevice& printer) { PrintStationPage(session, *station, platform, printer); },
        ops, outPath, paper, out, err);
}

}  // namespace corvex
