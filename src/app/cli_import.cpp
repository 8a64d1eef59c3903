/*
 * Turns the import's command line into options for ImportFccData and its result into an exit code.
 * Words are read by hand in one pass, so a bad word ends the command with the usage text before
 * the import starts.
 */
#include "app/cli_import.h"

#include <unistd.h>

#include <ostream>

#include "datafiles/FccImport.h"

namespace corvex {

namespace {

constexpr const char* kImportUsage =
    "corvex-cli import --from DIR|ZIP [--from DIR|ZIP ...] --out DIR [--dry-run] [--quiet]";

}  // namespace

int RunImportCommand(const std::vector<std::string>& args, const std::string& defaultOut, std::ostream& out,
                     std::ostream& err) {
    FccImportOptions options;
    // An alias of the output option: the default goes in first and --out overwrites it, the last
    // one winning.
    std::string& to = options.out;
    to = defaultOut;
    bool quiet = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The bound keeps ++i inside the list. A closing "--from" with no value fails this test
        // and ends in the "unexpected" branch, as does a closing "--out".
        if (a == "--from" && i + 1 < args.size()) {
            options.from.push_back(args[++i]);  // each table from the first that has it
        } else if (a == "--out" && i + 1 < args.size()) {
            to = args[++i];
        } else if (a == "--dry-run") {
            options.dryRun = true;
        } else if (a == "--quiet") {
            quiet = true;
        } else {
            err << "corvex-cli: import: unexpected \"" << a << "\"\n"
                << "usage: " << kImportUsage << "\n";
            return 1;
        }
    }
    if (options.from.empty() || to.empty()) {
        err << "corvex-cli: import needs --from DIR (the FCC files) and --out DIR (where the channel files go)\n"
            << "usage: " << kImportUsage << "\n";
        return 1;
    }
    // The line that updates in place only where someone watches it.
    options.progress = quiet                   ? FccProgressForm::Quiet
                       : isatty(STDOUT_FILENO) ? FccProgressForm::Terminal
                                               : FccProgressForm::Lines;
    FccImportResult result = ImportFccData(options, out);
    if (!result.ok) {
        // Pushes out the buffered progress text first, so that the reason for the failure comes
        // after it.
        out.flush();
        err << "corvex-cli: import failed: " << result.error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace corvex
