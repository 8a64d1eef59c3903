#pragma once
// The receiver's control protocol, without any transport: the place of its
// server, the command texts, reading the answers, and which frequencies the
// program sends or follows. One command and one answer line at a time:
// "f" reads the frequency in Hz, "F <Hz>" sets it and is answered
// "RPRT 0"; a refused command is answered "RPRT -n".

#include <cstdint>
#include <optional>
#include <string>

namespace corvex {

// Where a receiver's server listens unless told otherwise (the session's
// ReceiverPlace starts as this place too).
inline constexpr const char* kDefaultReceiverPlace = "127.0.0.1:4532";
inline constexpr uint16_t kDefaultReceiverPort = 4532;
// How long one command (with the connection it needs) may take.
inline constexpr int kReceiverCommandTimeoutMs = 2000;

struct ReceiverPlace {
    std::string host;  // a name or an address; an IPv6 address without its brackets
    uint16_t port = kDefaultReceiverPort;
};

struct ReceiverPlaceResult {
    std::optional<ReceiverPlace> place;
    std::string problem;  // why the text is no place, when it is none
};

// "HOST:PORT", "HOST" (the default port 4532), "[IPv6]:PORT" or "[IPv6]". A host is letters, digits, '.',
// '-' and '_'; an IPv6 address must be in brackets, so that its colons are
// not read as the port's.
ReceiverPlaceResult ParseReceiverPlace(const std::string& text);
// The place as the user writes it: "host:4532", "[::1]:4532".
std::string ReceiverPlaceText(const ReceiverPlace& place);

// The command lines, each ending in a line feed.
std::string ReadFrequencyCommand();
std::string SetFrequencyCommand(int64_t hz);

struct ReceiverAnswer {
    bool ok = false;
    double hz = 0;        // the frequency read, for "f"
    std::string problem;  // what went wrong, when not ok
};

// The answer line (without its line feed) to "f": a frequency in Hz, or
// "RPRT -n".
ReceiverAnswer ReadFrequencyAnswer(const std::string& line);
// The answer line to "F <Hz>": "RPRT 0", or "RPRT -n".
ReceiverAnswer SetFrequencyAnswer(const std::string& line);

// The Hz the program sends for `kHz`: only frequencies of the band
// (kLowestFrequency to kHighestFrequency) are sent.
std::optional<int64_t> TuneHz(float kHz);
// The band's channel nearest to a frequency in Hz (1004900 -> 1000 kHz), or
// none when that channel is outside the band (1705000 -> 1710, none).
std::optional<float> NearestChannel(double hz);
// A frequency in Hz as kHz in the general number form ("1000.4").
std::string KilohertzText(double hz);

}  // namespace corvex
