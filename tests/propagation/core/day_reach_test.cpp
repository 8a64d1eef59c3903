/*
 * Checks DayReach, which gives for a station record the distance at which its ground wave falls to
 * a chosen level, one distance for each even azimuth. Distances are checked by feeding them back
 * into GroundWave and StationField, and Curve by measuring its points with ComputePath.
 * DayReachCurves is in turn compared with Curve, record by record. An azimuth's index is therefore
 * half its degrees throughout: 44 degrees is entry 22.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "propagation/DayReach.h"
#include "propagation/GroundWave.h"
#include "propagation/Path.h"
#include "propagation/StationField.h"

namespace corvex {
namespace {

// The count is raised before the store, so the first tower goes to Towers[1] and TowerCount is
// also the index of the last one. An empty list leaves the count as the record began.
StationRecord Station(float power, std::initializer_list<TowerEntry> towers) {
    StationRecord s;
    s.CallSign = "TEST";
    s.HoursCode = "D";
    s.Latitude = 33.0f;
    s.Longitude = 97.0f;
    s.Power = power;
    for (const TowerEntry& t : towers) s.Towers[++s.TowerCount] = t;
    return s;
}

const StationRecord kSingleTower = Station(1, {{"0", 1, 90, 0, 0, 0}});
// Two towers a quarter wave apart toward 45 degrees, the second 90 degrees
// behind: the lobe toward 45, the null toward 225.
const StationRecord kCardioid = Station(1, {{"0", 1, 90, 0, 0, 0}, {"0", 1, 90, -90, 90, 45}});

TEST(DayReach, OneKilowattSingleTowerOverAverageLandReaches74KmEverywhere) {
    // The FCC table's 100 mV/m curve times 2.82 crosses 0.5 mV/m between 73
    // and 74 km.
    const std::vector<double> distances = DayReach(1000, 8, 0.5).Distances(kSingleTower);
    ASSERT_EQ(distances.size(), 180u);
    for (size_t i = 0; i < distances.size(); ++i) EXPECT_NEAR(distances[i], 73.7, 0.737) << i * 2;
}

TEST(DayReach, TheGroundWaveAtEachReachIsTheLevel) {
    const struct {
        float khz;
        double ground, level;
    } cases[] = {{1000, 8, 0.5}, {540, 2, 0.1}, {1700, 30, 2}, {830, 5000, 0.5}};
    for (const auto& c : cases) {
        const std::vector<double> distances = DayReach(c.khz, c.ground, c.level).Distances(kCardioid);
        GroundWave wave(c.khz / 1000.0, GroundOfConductivity(c.ground));
        const StationField field(kCardioid);
        // A step of 14 keeps the azimuth even, so az / 2 is exact and the distance belongs to this
        // very azimuth.
        for (int az = 0; az < 360; az += 14) {
            const double d = distances[az / 2];
            // At the ends of the search the field need not equal the level, and within 1 km
            // FieldAtHome gives the field of 1 km.
            if (d <= 1 || d >= kLongestReachKm) continue;
            // FieldAtHome answers in dB above a microvolt per metre: 0.5 mV/m is 500 uV/m, or
            // 53.98 dB.
            EXPECT_NEAR(wave.FieldAtHome(field.Toward(az, 0), d), 20 * std::log10(1000 * c.level), 0.01)
                << c.khz << " " << c.ground << " " << az;
        }
    }
}

TEST(DayReach, ACardioidReachesFartherTowardItsLobeThanTowardItsNull) {
    const std::vector<double> distances = DayReach(1000, 8, 0.5).Distances(kCardioid);
    const double lobe = distances[44 / 2];  // beside the lobe at 45 degrees
    const double null = distances[226 / 2];
    // Its lobe is above the field of one tower of the same power.
    EXPECT_GT(lobe, 1.1 * DayReach(1000, 8, 0.5).Distances(kSingleTower)[0]);
    EXPECT_LT(null, lobe / 10);
    EXPECT_GT(distances[90 / 2], null);
    EXPECT_LT(distances[90 / 2], lobe);
}

TEST(DayReach, ReachesAtTheEndsOfTheSearch) {
    // 10 mW gives 28 mV/m at 1 km, below 50 mV/m already there.
    const auto weak = DayReach(1000, 8, 50).Distances(Station(0.01f, {{"0", 1, 90, 0, 0, 0}}));
    ASSERT_EQ(weak.size(), 180u);
    for (double d : weak) EXPECT_EQ(d, 0.0);
    // The level is so low that the search ends at its far limit, which must come back exactly.
    const auto far = DayReach(540, 5000, 1e-9).Distances(kSingleTower);
    for (double d : far) EXPECT_EQ(d, kLongestReachKm);
    // Records without a field have no reach at all.
    EXPECT_TRUE(DayReach(1000, 8, 0.5).Distances(Station(0, {{"0", 1, 90, 0, 0, 0}})).empty());
    EXPECT_TRUE(DayReach(1000, 8, 0.5).Curve(Station(1, {})).empty());
}

TEST(DayReach, TheCurveLiesAtEachDistanceAlongItsAzimuthOnThePredictionsSphere) {
    const DayReach reach(1000, 8, 0.5);
    const std::vector<double> distances = reach.Distances(kCardioid);
    const std::vector<EarthPoint> curve = reach.Curve(kCardioid);
    ASSERT_EQ(curve.size(), 180u);
    for (size_t i = 0; i < curve.size(); i += 9) {
        const PathGeometry path =
            ComputePath(kCardioid.Latitude, kCardioid.Longitude, curve[i].Latitude, curve[i].LongitudeWest);
        // The fixed 1e-6 km keeps the tolerance above zero where the reach itself is zero.
        EXPECT_NEAR(path.DistanceKm, distances[i], 1e-6 * distances[i] + 1e-6) << i;
        if (distances[i] > 1) {
            // The remainder folds the difference round north: 359.9999999 against 0 counts as
            // -0.0000001, not nearly 360.
            EXPECT_NEAR(std::remainder(path.Bearing - 2.0 * i, 360.0), 0, 1e-6) << i;
        }
    }
}

TEST(DayReach, CurvesOfAChannelAreEachRecordsInOrder) {
    std::vector<StationRecord> records;
    records.reserve(40);
    // Cardioids alternate with single towers of 1, 3, 5 and so on up to 39 kW, so a curve stored
    // at a neighbour's index would differ.
    for (int i = 0; i < 40; ++i)
        records.push_back(i % 2 ? kCardioid : Station(static_cast<float>(i + 1), {{"0", 1, 90, 0, 0, 0}}));
    // A record without towers must keep its place with an empty curve, or the later curves would
    // shift by one.
    records[7] = Station(1, {});
    const auto curves = DayReachCurves(1000, 8, 0.5, records);
    ASSERT_EQ(curves.size(), records.size());
    const DayReach reach(1000, 8, 0.5);
    for (size_t i = 0; i < records.size(); ++i) {
        const auto one = reach.Curve(records[i]);
        ASSERT_EQ(curves[i].size(), one.size()) << i;
        for (size_t k = 0; k < one.size(); ++k) EXPECT_EQ(curves[i][k].Latitude, one[k].Latitude);
    }
    EXPECT_TRUE(curves[7].empty());
}

}  // namespace
}  // namespace corvex
