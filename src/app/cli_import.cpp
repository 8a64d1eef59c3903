#include "app/cli_import.h"

#include <ostream>

#include "datafiles/FccImport.h"

namespace corvex {

int RunImportCommand(const std::vector<std::string>& args, const std::string& defaultOut, std::ostream& out,
                     std::ostream& err) {
    std::string from, to = defaultOut;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if ((a == "--from" || a == "--out") && i + 1 < args.size()) {
            (a == "--from" ? from : to) = args[++i];
        } else {
            err << "corvex-cli: import: unexpected \"" << a << "\"\n"
                << "usage: corvex-cli import --from DIR --out DIR\n";
            return 1;
        }
    }
    if (from.empty() || to.empty()) {
        err << "corvex-cli: import needs --from DIR (the FCC files) and --out DIR (where the channel files go)\n"
            << "usage: corvex-cli import --from DIR --out DIR\n";
        return 1;
    }
    FccImportResult result = ImportFccData(from, to, out);
    if (!result.ok) {
        out.flush();
        err << "corvex-cli: import failed: " << result.error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace corvex
