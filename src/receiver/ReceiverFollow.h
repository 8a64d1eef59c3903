#pragma once
// When the map follows the receiver: the channel to plot when the radio has
// reached another one.

#include <optional>

namespace corvex {

class ReceiverFollow {
public:
    // The radio read `hz`. Returns the channel the map moves to when the
    // radio's nearest channel of the band is another than the one it was on
    // at the last read (the first read counts as a move), otherwise none; a
    // frequency off the band changes nothing. While `held` (a dialog that
    // draws on the map is open) the move waits: it is returned by the first
    // read after the hold ends.
    std::optional<float> Read(double hz, bool held);

private:
    std::optional<float> followed_;  // the radio's channel the map last moved to
};

}  // namespace corvex
