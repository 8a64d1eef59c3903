#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "stationdata/BrowserState.h"

namespace corvex {

struct Arguments;
struct Session;
class Platform;

// The commands of the station windows: lookup, station, towers, context.
bool IsStationCommand(const std::string& command);
// `args` are the words after the command. Returns the exit code.
int RunStationCommand(const std::string& command, const std::vector<std::string>& args, std::ostream& out,
                      std::ostream& err);

// The station a click selects on the first line the browser lists for
// --call on the session's channel whose hours code is --hours and tower count
// --towers (each only when given); nothing, after saying why on `err`, when
// no line fits.
std::optional<SelectedStation> SelectStationFromArguments(const Arguments& args, const Session& session,
                                                          Platform& platform, std::ostream& err);

}  // namespace corvex
