#pragma once
// Channel files and StationsCall.DAT made from the FCC's bulk AM tables:
// the CDBS files (am_ant_sys, am_towers, application, facility) or their
// copies in the LMS dump (gis_am_ant_sys, ...).

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "datafiles/FccProgress.h"

namespace corvex {

struct FccImportResult {
    bool ok = false;
    std::string error;       // what failed, naming the file, when not ok
    bool cancelled = false;  // stopped by the caller's hooks below; nothing was changed
};

struct FccImportOptions {
    // Folders of .dat files or of the per-table zips, or zips (the LMS dump,
    // all-cdbs-files.zip); each table is read from the first that has it.
    std::vector<std::string> from;
    std::string out;
    // An inner per-table zip up to this size is read from memory, a larger
    // one through a temporary file beside `out`.
    uint64_t zipInMemoryLimit = 32u << 20;
    FccProgressForm progress = FccProgressForm::Lines;
    // Reads and checks everything and says what would be written, writing nothing.
    bool dryRun = false;
    // For a window's progress bar: called as a table is read, with its file
    // name ("gis_am_towers.dat"), its place among the tables (0 to
    // kFccImportTables - 1), the bytes read and its size.
    std::function<void(const std::string& table, int index, uint64_t bytes, uint64_t total)> onRead;
    // Asked while the tables are read and before the new folder is written:
    // true stops the import, which then changes nothing.
    std::function<bool()> cancelled;
    // Asked once the new folder is complete, just before it takes the place
    // of `out`: false stops the import as a cancel does. A window asks its
    // user's last word here, on its own thread.
    std::function<bool()> mayReplace;
};

// The tables an import reads.
inline constexpr int kFccImportTables = 4;

// Reads the tables in `options.from` and puts the channel files and
// StationsCall.DAT into `options.out`, as ImportFccData below does.
FccImportResult ImportFccData(const FccImportOptions& options, std::ostream& progress);

// Reads the tables in `fromDir` and puts the channel files and
// StationsCall.DAT into `outDir`, which is created when missing. An existing
// `outDir` is replaced only after everything has been written, as a whole:
// its old channel files and StationsCall.DAT go, its other files are kept.
// On failure it is left as it was. A missing `outDir` whose contents an
// interrupted import left at "<outDir>.import-old" gets them back first. A
// line per table read and the summary go to `progress`.
FccImportResult ImportFccData(const std::string& fromDir, const std::string& outDir, std::ostream& progress);

// An import stopped between its two renames leaves no `outDir` and its
// previous contents at "<outDir>.import-old"; they are moved back, with a
// line to `progress`. Anything else is left alone. Throws
// std::filesystem::filesystem_error when the move fails.
void RecoverInterruptedImport(const std::string& outDir, std::ostream& progress);

// The upper-case country name written for an FCC country code ("CA" ->
// "CANADA"; "US" and blank -> "USA"); an unknown code is written as it is.
std::string FccCountryName(const std::string& code);

}  // namespace corvex
