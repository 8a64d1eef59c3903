/*
 * Turns the value of --antenna into an AntennaChoice, or throws UsageError with the refused text
 * quoted. AntennaArgument splits the value at its colons, then checks kind, azimuth and depth in
 * that order, so the first bad part is the one reported. Numbers are parsed straight into the
 * choice, which is returned only once all checks have passed.
 */
#include "app/cli_antenna.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/cli_support.h"

namespace corvex {

namespace {

// Empty parts are kept: "loop:" gives "loop" and "", so its azimuth is refused as a bad number.
std::vector<std::string> SplitAtColons(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t colon = text.find(':'); colon != std::string::npos; colon = text.find(':', start)) {
        parts.push_back(text.substr(start, colon - start));
        start = colon + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// A whole text that is a finite number.
bool ReadNumber(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // The end test refuses "90x"; isfinite refuses "inf" and "nan", which strtod accepts.
    return !text.empty() && *end == '\0' && std::isfinite(value);
}

}  // namespace

AntennaChoice AntennaArgument(const std::string& text, bool bestAllowed) {
    const std::string form = bestAllowed ? "KIND:AZ, KIND:AZ:DEPTH or KIND:best" : "KIND:AZ or KIND:AZ:DEPTH";
    const std::vector<std::string> parts = SplitAtColons(text);
    if (parts.size() < 2 || parts.size() > 3) {
        throw UsageError{"--antenna needs " + form + " (KIND loop or cardioid), not \"" + text + "\""};
    }
    AntennaChoice choice;
    if (parts[0] == "loop") {
        choice.antenna.Kind = AntennaKind::Loop;
    } else if (parts[0] == "cardioid") {
        choice.antenna.Kind = AntennaKind::Cardioid;
    } else {
        throw UsageError{"--antenna takes the kind loop or cardioid, not \"" + parts[0] + "\""};
    }
    // Where best is not allowed, the word goes on to ReadNumber, which refuses it.
    if (parts[1] == "best" && bestAllowed) {
        choice.best = true;
    } else if (!ReadNumber(parts[1], choice.antenna.Azimuth) || choice.antenna.Azimuth < 0 ||
               choice.antenna.Azimuth > 360) {
        throw UsageError{"--antenna needs an azimuth of 0 to 360 degrees" + std::string(bestAllowed ? " or best" : "") +
                         ", not \"" + parts[1] + "\""};
    }
    // Zero is refused: "loop:90:0" throws.
    if (parts.size() == 3 && (!ReadNumber(parts[2], choice.antenna.DepthDb) || choice.antenna.DepthDb <= 0 ||
                              choice.antenna.DepthDb > kDeepestNullDb)) {
        throw UsageError{"--antenna needs a null depth above 0 and up to " +
                         std::to_string(static_cast<int>(kDeepestNullDb)) + " dB, not \"" + parts[2] + "\""};
    }
    return choice;
}

}  // namespace corvex
