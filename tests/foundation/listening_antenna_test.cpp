#include <gtest/gtest.h>

#include <cmath>

#include "foundation/ListeningAntenna.h"

namespace corvex {
namespace {

TEST(ListeningAntenna, GainAtTheNullsAndMaximaOfEachForm) {
    const double floor30 = std::pow(10.0, -30.0 / 20), floor20 = 0.1;
    const struct {
        ListeningAntenna antenna;
        double aim, gain;
    } cases[] = {
        // A loop: nulls at the azimuth and opposite it, held at the depth's
        // floor; broadside its full gain; between, |sin|.
        {{AntennaKind::Loop, 97, 30}, 97, floor30},
        {{AntennaKind::Loop, 97, 30}, 277, floor30},
        {{AntennaKind::Loop, 97, 30}, 187, 1},
        {{AntennaKind::Loop, 97, 30}, 7, 1},
        {{AntennaKind::Loop, 97, 30}, 127, 0.5},
        {{AntennaKind::Loop, 97, 20}, 97, floor20},
        // Near the null, the floor until |sin| rises above it.
        {{AntennaKind::Loop, 0, 20}, 5, 0.1},
        {{AntennaKind::Loop, 0, 20}, 10, std::sin(10 * std::acos(-1.0) / 180)},
        // A cardioid: its maximum toward the azimuth, the floor behind.
        {{AntennaKind::Cardioid, 250, 30}, 250, 1},
        {{AntennaKind::Cardioid, 250, 30}, 70, floor30},
        {{AntennaKind::Cardioid, 250, 20}, 70, floor20},
        {{AntennaKind::Cardioid, 250, 30}, 340, 0.5},
        {{AntennaKind::Cardioid, 250, 30}, 160, 0.5},
        // An azimuth of 360 is north.
        {{AntennaKind::Cardioid, 360, 30}, 0, 1},
        // No antenna: every direction alike.
        {{AntennaKind::None, 97, 30}, 97, 1},
        {{AntennaKind::None, 0, 30}, 180, 1},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(AntennaGain(c.antenna, c.aim), c.gain, 1e-12)
            << AntennaKindName(c.antenna.Kind) << " " << c.antenna.Azimuth << ":" << c.antenna.DepthDb << " toward "
            << c.aim;
    }
}

}  // namespace
}  // namespace corvex
