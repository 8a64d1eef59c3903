/*
 * Builds the one-line commands that read and set a receiver's frequency, and turns its answer
 * lines, the typed receiver place and frequencies into checked values. Bad input never throws
 * here: places and answers come back with a message, frequencies outside the band as nullopt.
 * Nothing is sent or kept, so the caller must match each answer to its command, because reading
 * and setting succeed with different lines.
 */
#include "receiver/ReceiverProtocol.h"

#include <charconv>
#include <cmath>

#include "foundation/NumberForms.h"
#include "foundation/Session.h"

namespace corvex {

namespace {

bool IsHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
}

bool IsIpv6Character(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
}

ReceiverPlaceResult PlaceProblem(const std::string& text, const std::string& reason) {
    return {std::nullopt, "\"" + text + "\" is no receiver place (HOST:PORT): " + reason};
}

// The answer "RPRT n": its n, when the line is one.
std::optional<int> ReportCode(const std::string& line) {
    constexpr std::string_view kReport = "RPRT ";
    // A line shorter than the prefix compares unequal, so first below never points past the end.
    if (line.compare(0, kReport.size(), kReport) != 0) return std::nullopt;
    int code = 0;
    const char* first = line.data() + kReport.size();
    const char* last = line.data() + line.size();
    const auto [end, error] = std::from_chars(first, last, code);
    // The number must fill the rest of the line: "RPRT -1" gives -1, while "RPRT 0x" or a trailing
    // line break gives none.
    if (error != std::errc() || end != last) return std::nullopt;
    return code;
}

ReceiverAnswer Refused(int code) {
    return {false, 0, "the receiver refused the command (RPRT " + std::to_string(code) + ")"};
}

ReceiverAnswer NotUnderstood(const std::string& line) {
    constexpr size_t kShownLength = 40;
    return {false, 0, "the receiver's answer \"" + line.substr(0, kShownLength) + "\" is not understood"};
}

}  // namespace

ReceiverPlaceResult ParseReceiverPlace(const std::string& text) {
    if (text.empty()) return {std::nullopt, "no receiver place (HOST:PORT) is given"};
    std::string host;
    std::string rest;  // what follows the host: empty or ":PORT"
    if (text.front() == '[') {
        const size_t close = text.find(']');
        if (close == std::string::npos) return PlaceProblem(text, "the IPv6 address has no closing ]");
        host = text.substr(1, close - 1);
        rest = text.substr(close + 1);
        if (host.empty()) return PlaceProblem(text, "no address between the brackets");
        for (const char c : host) {
            if (!IsIpv6Character(c)) return PlaceProblem(text, "the address in brackets is no IPv6 address");
        }
    } else {
        const size_t colon = text.find(':');
        host = text.substr(0, colon);
        if (colon != std::string::npos) rest = text.substr(colon);
        // The search starts at 1 to skip the port's own colon. It runs before the empty host
        // check, so "::1" gets the hint about brackets and ":4532" the message about the missing
        // host.
        if (rest.find(':', 1) != std::string::npos) {
            return PlaceProblem(text, "an IPv6 address goes in brackets, as [::1]:4532");
        }
        if (host.empty()) return PlaceProblem(text, "no host before the port");
        for (const char c : host) {
            if (!IsHostCharacter(c)) return PlaceProblem(text, "the host has a character no host name has");
        }
    }
    ReceiverPlace place{host, kDefaultReceiverPort};
    if (!rest.empty()) {
        if (rest.front() != ':') return PlaceProblem(text, "only a :PORT may follow the address");
        const std::string port = rest.substr(1);
        unsigned value = 0;
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
        // The range is checked while the value is still unsigned; cast first, 70000 would become
        // port 4464.
        if (port.empty() || error != std::errc() || end != port.data() + port.size() || value < 1 ||
            value > UINT16_MAX) {
            return PlaceProblem(text, "the port must be a number of 1 to 65535");
        }
        place.port = static_cast<uint16_t>(value);
    }
    return {place, {}};
}

std::string ReceiverPlaceText(const ReceiverPlace& place) {
    // Brackets go back around a host with colons, so that ParseReceiverPlace can read the text
    // again.
    const bool ipv6 = place.host.find(':') != std::string::npos;
    return (ipv6 ? "[" + place.host + "]" : place.host) + ":" + std::to_string(place.port);
}

std::string ReadFrequencyCommand() { return "f\n"; }

std::string SetFrequencyCommand(int64_t hz) { return "F " + std::to_string(hz) + "\n"; }

ReceiverAnswer ReadFrequencyAnswer(const std::string& line) {
    if (const auto code = ReportCode(line)) {
        // A server that answers "f" with "RPRT 0" told no frequency.
        return *code < 0 ? Refused(*code) : NotUnderstood(line);
    }
    double hz = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), hz);
    // from_chars also accepts "inf" and "nan", hence isfinite. The number must fill the line, so
    // the line break has to be gone already.
    if (line.empty() || error != std::errc() || end != line.data() + line.size() || !std::isfinite(hz) || hz < 0) {
        return NotUnderstood(line);
    }
    return {true, hz, {}};
}

ReceiverAnswer SetFrequencyAnswer(const std::string& line) {
    const auto code = ReportCode(line);
    if (!code) return NotUnderstood(line);
    if (*code != 0) return Refused(*code);
    return {true, 0, {}};
}

std::optional<int64_t> TuneHz(float kHz) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(kHz >= kLowestFrequency && kHz <= kHighestFrequency)) return std::nullopt;
    return std::llround(static_cast<double>(kHz) * 1000.0);
}

std::optional<float> NearestChannel(double hz) {
    // Channels are whole multiples of kChannelStep. Halves round up: a reading at 4.5 steps goes
    // to channel 5.
    const double steps = std::floor(hz / 1000.0 / kChannelStep + 0.5);
    const double channel = steps * kChannelStep;
    // The band is tested after rounding, so a reading slightly outside it still counts when its
    // nearest channel lies inside.
    if (!(channel >= kLowestFrequency && channel <= kHighestFrequency)) return std::nullopt;
    return static_cast<float>(channel);
}

std::string KilohertzText(double hz) { return GeneralNumber(static_cast<float>(hz / 1000.0)); }

}  // namespace corvex
