#include "app/cli_import.h"

#include <ostream>

namespace corvex {

int RunImportCommand(const std::vector<std::string>&, std::ostream&, std::ostream& err) {
    err << "corvex-cli: import is not available in this build yet\n";
    return 1;
}

}  // namespace corvex
