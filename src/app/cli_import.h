#pragma once
// corvex-cli import: channel files and the call list from the FCC's bulk data.

#include <iosfwd>
#include <string>
#include <vector>

namespace corvex {

// `args` are the words after "import"; without --out the import writes into
// `defaultOut`, and when that is empty too, --out is required. Returns the
// exit code.
int RunImportCommand(const std::vector<std::string>& args, const std::string& defaultOut, std::ostream& out,
                     std::ostream& err);

}  // namespace corvex
