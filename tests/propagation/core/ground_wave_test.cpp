#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "propagation/GroundWave.h"

namespace corvex {
namespace {

// mV/m at `distanceKm` of 100 mV/m at 1 km, as the FCC's curves give it.
double CurveField(GroundWave& wave, double distanceKm) { return 100 * wave.Attenuation(distanceKm) / distanceKm; }

double Db(double ratio) { return 20 * std::log10(ratio); }

TEST(GroundWave, CheckFiguresAt1000KhzOverAverageLand) {
    GroundWave wave(1.0, GroundOfConductivity(8));
    const struct {
        double km, mvm;
    } figures[] = {{1, 94.447}, {5, 16.200}, {20, 2.4804}, {50, 0.43771}, {100, 0.08287}, {200, 0.01302}};
    for (const auto& f : figures) EXPECT_NEAR(Db(CurveField(wave, f.km) / f.mvm), 0, 0.005) << f.km;
    // The two methods meet at the switch distance.
    const double dc = wave.SwitchDistanceKm();
    EXPECT_NEAR(dc, 96.9, 0.05);
    EXPECT_NEAR(Db(CurveField(wave, dc - 1e-9) / CurveField(wave, dc)), 0, 0.03);
}

TEST(GroundWave, AgreesWithTheFccTable) {
    std::ifstream file(CORVEX_FIXTURES "/propagation/groundwave-fcc.csv");
    ASSERT_TRUE(file);
    std::string line;
    std::getline(file, line);
    int rows = 0, beyondSwitch = 0;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        double khz = 0, sigma = 0, epsilon = 0, km = 0, mvm = 0;
        char comma = 0;
        fields >> khz >> comma >> sigma >> comma >> epsilon >> comma >> km >> comma >> mvm;
        ASSERT_TRUE(fields) << line;
        const Ground ground = GroundOfConductivity(sigma);
        ASSERT_EQ(ground.Permittivity, epsilon) << line;
        GroundWave wave(khz / 1000, ground);
        EXPECT_NEAR(Db(CurveField(wave, km) / mvm), 0, 0.03) << line;
        ++rows;
        if (km >= wave.SwitchDistanceKm()) ++beyondSwitch;
    }
    // Both methods, on both sides of the switch, are held to the table.
    EXPECT_GT(beyondSwitch, 10);
    EXPECT_GT(rows - beyondSwitch, 10);
}

TEST(GroundWave, FieldAtHomeInDbAboveAMicrovolt) {
    GroundWave wave(1.0, GroundOfConductivity(8));
    // 100 mV/m at 1 km is 100 dB(uV/m) before the attenuation.
    EXPECT_NEAR(wave.FieldAtHome(100, 20), Db(1000 * 100 * wave.Attenuation(20) / 20), 1e-12);
    // A home on the station's site counts as 1 km away.
    EXPECT_DOUBLE_EQ(wave.FieldAtHome(282, 0), wave.FieldAtHome(282, 1));
    EXPECT_DOUBLE_EQ(wave.FieldAtHome(282, 0.4), wave.FieldAtHome(282, 1));
}

}  // namespace
}  // namespace corvex
