#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace corvex {

struct Session;
struct MapOptions;

// corvex-cli print-map and print-station: `args` are the words after the
// command. The printer dialog is not shown; --ops records the page in
// twips, --out prints it to a PDF file.
int RunPrintMapCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunPrintStationCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The map page of `session` printed to `options.outPath`.
int PrintMapToPdf(Session& session, const MapOptions& options, std::ostream& err);

}  // namespace corvex
