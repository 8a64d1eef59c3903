#pragma once
// corvex-cli sun --at LAT,LON [--date YYYY-MM-DD]: sunrise, sunset, the
// critical hours and the daylight of a place, in UTC.

#include <iosfwd>
#include <string>
#include <vector>

namespace corvex {

// `args` are the words after "sun". Returns the exit code.
int RunSunCommand(const std::vector<std::string>& args, std::ostream& out);

}  // namespace corvex
