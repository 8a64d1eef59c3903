#pragma once

namespace corvex {

class Platform;

// Lets pending events be handled once, then waits without handling events
// until `seconds` have passed on the platform's clock (also across midnight).
void WaitSeconds(Platform& platform, float seconds);

}  // namespace corvex
