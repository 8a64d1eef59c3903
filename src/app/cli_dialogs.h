#pragma once
// corvex-cli commands of the dialogs: the map pick window's map and pick.

#include <iosfwd>
#include <string>
#include <vector>

namespace corvex {

// `args` are the words after the command's name. Each returns the exit code.
int RunPickMapCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunPickCommand(const std::vector<std::string>& args, std::ostream& out);

}  // namespace corvex
