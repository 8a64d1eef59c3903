#pragma once
// corvex-cli rig [--connect HOST:PORT] (--get | --tune F): reads or sets the
// frequency of the receiver at HOST:PORT (127.0.0.1:4532 when not given).

#include <iosfwd>
#include <string>
#include <vector>

namespace corvex {

// `args` are the words after "rig". Returns the exit code.
int RunRigCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace corvex
