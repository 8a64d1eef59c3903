#pragma once
// corvex-cli toward-home and export: who is aimed at home, and a channel's
// drawn records for a globe (KML) or a GIS (GeoJSON).

#include <iosfwd>
#include <string>
#include <vector>

namespace corvex {

// `args` are the words after the command. Return the exit code.
int RunTowardHomeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunExportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// corvex-cli predict: who can be heard at home on a channel or across the band.
int RunPredictCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace corvex
