/*
 * Runs one corvex-cli command and returns its exit code, 0 for success and 1 for failure. RunCli
 * takes an optional leading --data, enters the data folder, and passes the words after the command
 * to the function for it; a few small commands are carried out here, the others in their own
 * modules. The folder has to be entered first, because data files are looked up in the current
 * folder. Results go to `out` and complaints to `err`. A bad command line is thrown as UsageError
 * from any depth and reported in one place.
 */
#include "app/cli_commands.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <ostream>

#include "app/cli_dialogs.h"
#include "app/cli_hets.h"
#include "app/cli_import.h"
#include "app/cli_listening.h"
#include "app/cli_log.h"
#include "app/cli_map.h"
#include "app/cli_onair.h"
#include "app/cli_print.h"
#include "app/cli_rig.h"
#include "app/cli_station.h"
#include "app/cli_sun.h"
#include "app/cli_support.h"
#include "computations/GreatCircle.h"
#include "computations/Pattern.h"
#include "datafiles/ChannelFile.h"
#include "datafiles/DataFolder.h"
#include "datafiles/FileLookup.h"
#include "datafiles/UserFolder.h"
#include "foundation/BuildInfo.h"
#include "foundation/NumberForms.h"
#include "foundation/Session.h"
#include "foundation/Text.h"
#include "mapdisplay/DayReachPlot.h"
#include "propagation/DayReach.h"

namespace corvex {

namespace {

// Printed after the message of each UsageError. It is plain text with no tie to the dispatch in
// RunCli, so a new command or option has to be added here too.
constexpr const char* kUsage =
    "usage: corvex-cli [--data DIR] COMMAND ...\n"
    "       corvex-cli --version\n"
    "  map [--frequency F] [--home LAT,LON] [--scale S] [--pattern-size P]\n"
    "      [--aspect A] [--hours 0|1|2] [--adjacents] [--compass] [--heard] [--all [--heard-only]]\n"
    "      [--at YYYY-MM-DDTHH:MMZ [--terminator]]   (the records on the air then)\n"
    "      [--antenna loop|cardioid:AZ[:DEPTH]]   (drawn around home; not with --all or a PDF)\n"
    "      [--reach LEVEL [--ground MS_PER_M]]   (each day station's ground wave down to LEVEL mV/m)\n"
    "      (--out FILE.png [--size WxH] | --out FILE.pdf [--paper letter|a4] | --ops)\n"
    "  print-map [map options] (--out FILE.pdf [--paper letter|a4] | --ops)\n"
    "  print-station --frequency F --call CALL [--hours H] [--towers N]\n"
    "      (--out FILE.pdf [--paper letter|a4] | --ops)   (paper: the locale's when not given)\n"
    "  stations --frequency F [--at YYYY-MM-DDTHH:MMZ]   (--at: on the air then)\n"
    "  stations --source                   where the station data came from (DATA-SOURCE.txt)\n"
    "  pattern --frequency F --call CALL [--single]\n"
    "  lookup --frequency F --call CALL\n"
    "  station --frequency F --call CALL [--hours H] [--towers N] (--ops | --out FILE.png)\n"
    "  towers --frequency F --call CALL [--hours H] [--towers N] --ops\n"
    "  context --frequency F --call CALL [--hours H] [--towers N] [--zoom Z] (--ops | --url)\n"
    "  import --from DIR|ZIP [--from DIR|ZIP ...] --out DIR [--dry-run] [--quiet]\n"
    "  distance LAT1 LON1 LAT2 LON2      (longitudes positive west)\n"
    "  hets F\n"
    "  toward-home --frequency F [--at YYYY-MM-DDTHH:MMZ] [--home LAT,LON]\n"
    "  export --frequency F [--at YYYY-MM-DDTHH:MMZ] [--home LAT,LON]\n"
    "         [--reach LEVEL [--ground MS_PER_M]] (--kml FILE.kml | --geojson FILE.geojson)\n"
    "  predict (--frequency F | --band) [--home LAT,LON] [--at YYYY-MM-DDTHH:MMZ | --day] [--ground MS_PER_M] [--csv]\n"
    "      [--antenna loop|cardioid:AZ[:DEPTH] | --antenna loop|cardioid:best[:DEPTH] --for CALL]   (channel only)\n"
    "  rig [--connect HOST:PORT] (--get | --tune F)   the receiver's frequency, kHz (default 127.0.0.1:4532)\n"
    "  log add --frequency F --call CALL [--hours H] [--at YYYY-MM-DDTHH:MMZ] [--note TEXT]\n"
    "  log list [--csv] | log totals       the DX log, Corvex-log.sqlite of the data folder\n"
    "  log export (--adif FILE | --csv FILE) | log import --adif FILE   (ADIF 3)\n"
    "  sun --at LAT,LON [--date YYYY-MM-DD]   (UTC; longitude positive west)\n"
    "  parse-entry TEXT\n"
    "  format-readout X\n"
    "  pick-map [--pointer X,Y] --ops      the map pick window's map and readout\n"
    "  pick X Y                            the home a click there gives: LAT LON\n";

std::string CurrentFolderText() {
    // The error_code form does not throw: when the folder cannot be determined the text is empty,
    // and the message that uses it still gets printed.
    std::error_code error;
    return std::filesystem::current_path(error).string();
}

// DATA-SOURCE.txt of the data folder, as the import wrote it.
int PrintDataSource(const Arguments& a, std::ostream& out, std::ostream& err) {
    RejectUnknown(a, {"--source"}, 0);
    const auto path = FindFileIgnoringCase(kDataSourceFile);
    if (!path) {
        // Either way the result is 1; the marker only decides which explanation is given for the
        // absent file.
        if (FolderHasDemoMarker()) {
            err << "corvex-cli: the demo stations are in use (" << kDemoMarkerFile
                << "), not data imported from the FCC\n";
        } else {
            err << "corvex-cli: no " << kDataSourceFile << " in " << CurrentFolderText()
                << ": its station data was not made by corvex-cli import\n";
        }
        return 1;
    }
    std::ifstream file(*path, std::ios::binary);
    out << file.rdbuf();
    // A file that could not be opened has its fail bit set without the end-of-file bit, which is
    // what this test catches.
    if (!file && !file.eof()) {
        err << "corvex-cli: cannot read " << *path << "\n";
        return 1;
    }
    return 0;
}

int Stations(const Arguments& a, std::ostream& out, std::ostream& err) {
    // These two forms are split off before the checks below, since --source needs no frequency and
    // --at would be unknown to the plain listing. Each gets the whole of `a` and makes its own
    // checks. When both are given, --source wins.
    if (a.Has("--source")) return PrintDataSource(a, out, err);
    if (a.Optional("--at")) return RunOnAirStations(a, out, err);
    RejectUnknown(a, {}, 0);
    float frequency = NumberArgument("--frequency", a.Required("--frequency"));
    Session session = LoadSession();
    // Lines are printed while the file is being read, so a failure part way leaves the earlier
    // stations on `out`; the exit code tells that the listing is incomplete.
    auto result = ReadChannelRecords(frequency, [&](StationRecord& r) { out << StationLine(session, r) << "\n"; });
    if (!result.ok) {
        err << ChannelReadFailure(result);
        return 1;
    }
    return 0;
}

int PatternCommand(const Arguments& a, std::ostream& out, std::ostream& err) {
    RejectUnknown(a, {"--single"}, 0);
    float frequency = NumberArgument("--frequency", a.Required("--frequency"));
    // Both sides are compared in capitals and the record's call is trimmed, so "krld" finds a
    // record holding "KRLD ".
    const std::string call = UpperCase(a.Required("--call"));
    const bool single = a.Has("--single");
    // One call may have several records, for example for different hours. Each match gets its own
    // heading and pattern.
    int matches = 0;
    bool computeFailed = false;
    auto result = ReadChannelRecords(frequency, [&](StationRecord& r) {
        if (UpperCase(TrimBlanks(r.CallSign)) != call) return;
        ++matches;
        out << r.CallSign << " " << r.HoursCode << " " << r.TowerCount << "\n";
        HorizontalPattern pattern{};
        bool ok = single ? CSweepHorizontal(r, pattern) : ComputePattern(r, pattern);
        // The heading is already out at this point. Only this record's values are left out:
        // reading goes on with the next one, and the flag makes the final result 1.
        if (!ok) {
            err << "corvex-cli: the pattern of " << r.CallSign << " " << r.HoursCode
                << " cannot be computed (no field ratio above 0, or a negative power)\n";
            computeFailed = true;
            return;
        }
        // Both 0 and 360 are printed, so a pattern is always 361 lines, and HorizontalPattern has
        // to have an element at index 360.
        for (int az = 0; az <= 360; ++az) out << az << " " << GeneralNumber(pattern[az]) << "\n";
    });
    // Tested before the match count, so that a file that could not be read is not reported as one
    // without the call.
    if (!result.ok) {
        err << ChannelReadFailure(result);
        return 1;
    }
    if (matches == 0) {
        err << "corvex-cli: no record of " << call << " in " << result.fileName << "\n";
        return 1;
    }
    return computeFailed ? 1 : 0;
}

int Distance(const Arguments& a, std::ostream& out) {
    RejectUnknown(a, {}, 4);
    // Too few words have to be caught here, before the four are indexed below.
    if (a.words.size() != 4) throw UsageError{"distance needs LAT1 LON1 LAT2 LON2"};
    float lat1 = NumberArgument("LAT1", a.words[0]);
    float lon1 = NumberArgument("LON1", a.words[1]);
    float lat2 = NumberArgument("LAT2", a.words[2]);
    float lon2 = NumberArgument("LON2", a.words[3]);
    // GreatCircle takes the second point with its longitude first and its sign turned. "distance
    // 32.78 96.8 32.75 97.33" calls it with 32.78, 96.8, -97.33, 32.75.
    Course course = GreatCircle(lat1, lon1, -lon2, lat2);
    out << GeneralNumber(course.Bearing) << " " << GeneralNumber(course.Distance) << "\n";
    return 0;
}

int ParseEntryCommand(const Arguments& a, std::ostream& out) {
    if (a.words.size() + a.flags.size() != 1) throw UsageError{"parse-entry needs one TEXT"};
    std::string text = a.words.empty() ? a.flags[0] : a.words[0];
    float value = ParseEntry(text);
    char number[64];
    // Nine significant digits tell any two float values apart, so the exact result can be seen:
    // the float nearest 0.1 prints as 0.100000001.
    std::snprintf(number, sizeof number, "%.9g", value);
    out << number << " \"" << text << "\"\n";
    return 0;
}

int FormatReadoutCommand(const Arguments& a, std::ostream& out) {
    if (a.words.size() != 1) throw UsageError{"format-readout needs one number X"};
    out << FormatReadout(NumberArgument("X", a.words[0])) << "\n";
    return 0;
}

// `from` may equal the size, which gives an empty list, but must not exceed it. RunCli has made
// sure that a command exists, so the index after it is within that limit.
std::vector<std::string> Rest(const std::vector<std::string>& args, size_t from) {
    return std::vector<std::string>(args.begin() + static_cast<long>(from), args.end());
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Set before any command is dispatched, so that the source is in place by the time a reach is
    // drawn or exported.
    SetReachCurveSource(DayReachCurves);
    try {
        // Answered before the data folder is entered, so it works without one. It counts only as
        // the sole argument; followed by another word, it is treated as a command and ends up as
        // unknown.
        if (args.size() == 1 && args[0] == "--version") {
            out << "corvex-cli " << kVersionText << "\n";
            return 0;
        }
        size_t first = 0;
        std::optional<std::string> dataOption;
        // Recognised only in front of the command. "--data DIR stations" leaves `first` at 2, and
        // "--data DIR" alone gives "no command given". A lone "--data" has no value, so it is
        // taken as the command and refused.
        if (first + 1 < args.size() && args[first] == "--data") {
            dataOption = args[first + 1];
            first += 2;
        }
        if (first >= args.size()) throw UsageError{"no command given"};
        const DataFolderEntry folder = EnterDataFolder(dataOption, kInstalledBuild, kBundledDataFolder);
        // A problem may be reported although a folder was entered; the command then still runs.
        // Only `entered` decides whether to stop.
        if (!folder.problem.empty()) err << "corvex-cli: " << folder.problem << "\n";
        if (!folder.entered) return 1;
        const std::string& command = args[first];
        // The list names the options that take the next word as their value. Switches such as
        // --source are not in it; listing one would make it swallow the word after it.
        if (command == "stations") return Stations(SplitArguments(args, first + 1, {"--frequency", "--at"}), out, err);
        if (command == "pattern") {
            return PatternCommand(SplitArguments(args, first + 1, {"--frequency", "--call"}), out, err);
        }
        if (command == "import") {
            // The installed build's import writes into its data folder unless told otherwise.
            return RunImportCommand(std::vector<std::string>(args.begin() + static_cast<long>(first) + 1, args.end()),
                                    kInstalledBuild ? folder.folder : std::string(), out, err);
        }
        if (command == "map") {
            return RunMapCommand(std::vector<std::string>(args.begin() + static_cast<long>(first) + 1, args.end()), out,
                                 err);
        }
        if (command == "print-map" || command == "print-station") {
            std::vector<std::string> rest(args.begin() + static_cast<long>(first) + 1, args.end());
            return command == "print-map" ? RunPrintMapCommand(rest, out, err) : RunPrintStationCommand(rest, out, err);
        }
        // Several commands share one function here, so the name is passed along with the words.
        if (IsStationCommand(command)) {
            return RunStationCommand(
                command, std::vector<std::string>(args.begin() + static_cast<long>(first) + 1, args.end()), out, err);
        }
        if (command == "pick-map") return RunPickMapCommand(Rest(args, first + 1), out, err);
        if (command == "pick") return RunPickCommand(Rest(args, first + 1), out);
        if (command == "sun") return RunSunCommand({args.begin() + static_cast<long>(first) + 1, args.end()}, out);
        if (command == "toward-home") {
            return RunTowardHomeCommand({args.begin() + static_cast<long>(first) + 1, args.end()}, out, err);
        }
        if (command == "export")
            return RunExportCommand({args.begin() + static_cast<long>(first) + 1, args.end()}, out, err);
        if (command == "rig") return RunRigCommand(Rest(args, first + 1), out, err);
        if (command == "predict") return RunPredictCommand(Rest(args, first + 1), out, err);
        if (command == "log") return RunLogCommand(Rest(args, first + 1), out, err);
        if (command == "distance") return Distance(SplitArguments(args, first + 1, {}), out);
        if (command == "hets") return RunHetsCommand({args.begin() + static_cast<long>(first) + 1, args.end()}, out);
        // Typed entries may look like options ("-5"), so take them as they are.
        if (command == "parse-entry" || command == "format-readout") {
            Arguments a;
            a.words.assign(args.begin() + static_cast<long>(first) + 1, args.end());
            return command == "parse-entry" ? ParseEntryCommand(a, out) : FormatReadoutCommand(a, out);
        }
        // Reached only after the data folder was entered, so a folder that cannot be entered is
        // reported before a mistyped command is.
        throw UsageError{"unknown command " + command};
    } catch (const UsageError& e) {
        // Also catches what the command functions throw, at which point they may have written part
        // of their output. The usage goes to `err`, so redirected results do not contain it.
        // Exceptions other than the two kinds handled here pass on to the caller.
        err << "corvex-cli: " << e.message << "\n" << kUsage;
        return 1;
    } catch (const std::bad_alloc&) {
        // The readers name their file when memory runs out while they read;
        // what keeps their results may run out later.
        err << "corvex-cli: out of memory\n";
        return 1;
    }
}

}  // namespace corvex
