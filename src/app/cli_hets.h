#pragma once
// corvex-cli hets F: the heterodyne window's texts for the frequency F.

#include <iosfwd>
#include <string>
#include <vector>

namespace corvex {

// `args` are the words after "hets". Returns the exit code.
int RunHetsCommand(const std::vector<std::string>& args, std::ostream& out);

}  // namespace corvex
