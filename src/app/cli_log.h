#pragma once
// corvex-cli log: the DX log (add, list, totals, export, import).

#include <iosfwd>
#include <string>
#include <vector>

namespace corvex {

// `args` are the words after "log". Returns the exit code.
int RunLogCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace corvex
