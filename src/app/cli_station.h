#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace corvex {

// The commands of the station windows: lookup, station, towers, context.
bool IsStationCommand(const std::string& command);
// `args` are the words after the command. Returns the exit code.
int RunStationCommand(const std::string& command, const std::vector<std::string>& args, std::ostream& out,
                      std::ostream& err);

}  // namespace corvex
