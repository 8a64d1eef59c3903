#include "propagation/Angles.h"

#include <cmath>

namespace corvex {

double FullCircle(double degrees) {
    double a = std::fmod(degrees, 360.0);
    if (a < 0) a += 360.0;
    // fmod of a tiny negative angle plus 360 can round to 360 itself.
    return a >= 360.0 ? 0.0 : a;
}

}  // namespace corvex
