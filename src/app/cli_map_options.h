#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/cli_support.h"

namespace corvex {

struct Session;

// The options every map drawing takes (--frequency ... --all), the output
// (--ops, or --out with one of `extensions`) and the picture size.
struct MapOptions {
    bool ops = false;
    std::string outPath;
    int width = 1600, height = 1200;
    bool all = false;
    std::optional<double> at;  // the moment view: the records on the air then
    bool terminator = false;   // with the day/night line
    Paper paper = Paper::kA4;  // of a PDF
};
inline const std::vector<std::string> kMapValueOptions{"--frequency", "--home",  "--scale", "--pattern-size",
                                                       "--aspect",    "--hours", "--out",   "--size",
                                                       "--at",        "--paper", "--reach", "--ground"};
// "--reach LEVEL [--ground SIGMA]": the day reach at LEVEL mV/m over SIGMA
// mS/m (the session's ground when not given) into the session, turned on.
// Nothing without --reach; a bad value, or --ground alone, is a UsageError.
void ApplyReachOptions(const Arguments& a, Session& s);

MapOptions ApplyMapOptions(const Arguments& a, Session& s, const std::vector<std::string>& extensions);

}  // namespace corvex
