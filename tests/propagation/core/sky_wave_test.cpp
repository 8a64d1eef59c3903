#include <gtest/gtest.h>

#include <cmath>

#include "propagation/SkyWave.h"

namespace corvex {
namespace {

TEST(SkyWave, FiftyPercentFieldAtTheWorkedFigure) {
    EXPECT_NEAR(SkyWaveFc50(1000, 50), 23.885, 0.0005);
    EXPECT_NEAR(SkyWaveFc50(1000, -50), 23.885, 0.0005);
    // Above 60 degrees the curve holds its value at 60.
    EXPECT_DOUBLE_EQ(SkyWaveFc50(1500, 72), SkyWaveFc50(1500, 60));
    EXPECT_LT(SkyWaveFc50(1500, 60), SkyWaveFc50(1500, 59));
}

TEST(SkyWave, TenPercentRiseByGeomagneticLatitude) {
    const struct {
        double latitude, rise;
    } cases[] = {{0, 6}, {30, 6}, {-30, 6}, {39.9, 6}, {40, 6}, {50, 8}, {-50, 8}, {60, 10}, {70, 10}, {-70, 10}};
    for (const auto& c : cases) EXPECT_NEAR(SkyWaveTenPercentRise(c.latitude), c.rise, 1e-12) << c.latitude;
}

TEST(SkyWave, AtHomeScaledFromTheCharacteristicField) {
    // 1 kW at the nominal 282 mV/m: 9.006 dB above the curves' 100 mV/m.
    const auto sky = SkyWaveAtHome(282, 1000, 50);
    ASSERT_TRUE(sky);
    EXPECT_NEAR(sky->S50, 23.885 + 20 * std::log10(2.82), 0.0005);
    EXPECT_NEAR(sky->S10 - sky->S50, 8.0, 1e-12);
    // Nearer than 50 km, or without a field toward home: no sky wave.
    EXPECT_TRUE(SkyWaveAtHome(282, 50, 50));
    EXPECT_FALSE(SkyWaveAtHome(282, 49.99, 50));
    EXPECT_FALSE(SkyWaveAtHome(0, 1000, 50));
}

}  // namespace
}  // namespace corvex
