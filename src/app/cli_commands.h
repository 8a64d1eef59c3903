#pragma once
// corvex-cli: the program's arithmetic and drawing without a display.

#include <iosfwd>
#include <string>
#include <vector>

namespace corvex {

// Runs one command line (without the program name). Returns the exit code.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace corvex
