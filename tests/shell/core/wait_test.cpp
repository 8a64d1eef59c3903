/*
 * Checks how long WaitSeconds waits by a scripted clock instead of real time, once at midday and
 * once across midnight.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ScriptedPlatform.h"
#include "shell/Wait.h"

namespace corvex {
namespace {

// A clock that advances a fixed step on every reading.
struct SteppingClock {
    double now;
    double step;
    double operator()() {
        double t = now;
        now += step;
        if (now >= 86400.0) now -= 86400.0;
        return t;
    }
};

TEST(WaitSeconds, EndsOnceTheTimeHasPassedAlsoAcrossMidnight) {
    const std::pair<double, const char*> starts[] = {{36000.0, "midday"}, {86399.5, "half a second before midnight"}};
    for (const auto& [start, label] : starts) {
        ScriptedPlatform platform;
        SteppingClock clock{start, 0.1};
        double last = start;
        platform.clock = [&] { return last = clock(); };
        WaitSeconds(platform, 1.0f);
        // The clock restarts at 0 after 86400, so the difference is taken modulo a day: from
        // 86399.5 to 0.5 is -86399 + 86400 = 1 second.
        double passed = std::fmod(last - start + 86400.0, 86400.0);
        EXPECT_GE(passed, 1.0 - 1e-9) << label;
        EXPECT_LT(passed, 1.3) << label;
        EXPECT_EQ(platform.eventPasses, 1) << label;
    }
}

}  // namespace
}  // namespace corvex
