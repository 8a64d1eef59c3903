/*
 * Rounds each reading to a channel and returns that channel once.
 */
#include "receiver/ReceiverFollow.h"

#include "receiver/ReceiverProtocol.h"

namespace corvex {

std::optional<float> ReceiverFollow::Read(double hz, bool held) {
    const std::optional<float> channel = NearestChannel(hz);
    // A held move leaves followed_ unchanged, so the next read still sees it.
    if (!channel || channel == followed_ || held) return std::nullopt;
    followed_ = channel;
    return channel;
}

}  // namespace corvex
