#include "shell/Wait.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/Platform.h"

namespace corvex {

void WaitSeconds(Platform& platform, float seconds) {
    constexpr double kDay = 86400.0;
    const double start = platform.SecondsSinceMidnight();
    platform.ProcessEvents();
    // Time passed is measured modulo one day, so a wait that spans midnight
    // (the clock falling back to 0) still ends on time.
    for (;;) {
        double passed = std::fmod(platform.SecondsSinceMidnight() - start + kDay, kDay);
        if (passed >= seconds) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace corvex
