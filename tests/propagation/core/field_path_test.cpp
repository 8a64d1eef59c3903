#include <gtest/gtest.h>

#include <cmath>

#include "propagation/Path.h"
#include "propagation/StationField.h"

namespace corvex {
namespace {

StationRecord Station(float power, std::initializer_list<TowerEntry> towers) {
    StationRecord s;
    s.CallSign = "TEST";
    s.HoursCode = "U";
    s.Power = power;
    for (const TowerEntry& t : towers) s.Towers[++s.TowerCount] = t;
    return s;
}

// The mean of the field's square over azimuths 0 to 359 on the ground.
double MeanSquareOnGround(const StationField& field) {
    double sum = 0;
    for (int az = 0; az < 360; ++az) sum += field.Toward(az, 0) * field.Toward(az, 0);
    return sum / 360;
}

TEST(StationField, OneTowerOfOneKilowattIsTheNominalFieldEverywhereOnTheGround) {
    for (float height : {0.0f, 45.0f, 90.0f, 180.0f, 225.0f}) {
        const StationField field(Station(1, {{"0", 1, height, 0, 0, 0}}));
        ASSERT_TRUE(field.Valid());
        for (int az = 0; az < 360; az += 15) EXPECT_NEAR(field.Toward(az, 0), 282.0, 1e-9) << height << " " << az;
    }
    EXPECT_NEAR(StationField(Station(50, {{"0", 1, 90, 0, 0, 0}})).Toward(10, 0), 282.0 * std::sqrt(50.0), 1e-9);
}

TEST(StationField, QuarterWaveTowerAtTheDepartureOfA1000KmPath) {
    const double departure = DepartureAngle(1000);
    EXPECT_NEAR(departure, 8.97, 0.005);
    EXPECT_NEAR(VerticalFactor(90, departure), 0.982, 0.0005);
    const StationField field(Station(1, {{"0", 1, 90, 0, 0, 0}}));
    EXPECT_NEAR(field.Toward(123, departure), 282.0 * VerticalFactor(90, departure), 1e-9);
    EXPECT_EQ(field.Toward(0, 90), 0.0);
    // A short tower's factor is the cosine of the elevation.
    EXPECT_NEAR(VerticalFactor(0, 60), 0.5, 1e-12);
    EXPECT_NEAR(VerticalFactor(360, 60), 0.5, 1e-12);
}

TEST(StationField, ArraysAreSizedToTheNominalRmsOnTheGround) {
    const StationRecord arrays[] = {
        // A cardioid, a quarter wave apart, 90 degrees behind.
        Station(5, {{"0", 1, 90, 0, 0, 0}, {"0", 1, 90, -90, 90, 45}}),
        // Three towers in line, the third placed from the second.
        Station(10, {{"0", 1, 120, 0, 0, 0}, {"0", 1.5f, 120, 110, 110, 300}, {"1", 0.8f, 120, 220, 110, 300}}),
        // Towers far apart, beyond the Bessel shortcut.
        Station(1, {{"0", 1, 90, 0, 0, 0}, {"0", 0.5f, 90, 30, 15000, 70}}),
    };
    for (const StationRecord& s : arrays) {
        const StationField field(s);
        ASSERT_TRUE(field.Valid()) << s.TowerCount;
        EXPECT_NEAR(MeanSquareOnGround(field), 282.0 * 282.0 * s.Power, 1e-6 * 282.0 * 282.0 * s.Power) << s.TowerCount;
    }
}

TEST(StationField, TowersGivenFromThePreviousTowerArePlacedAsFromTheReferencePoint) {
    // The second tower 100 degrees east; the third 100 degrees north of it.
    const StationField chained(
        Station(1, {{"0", 1, 90, 0, 0, 0}, {"0", 1, 90, 60, 100, 90}, {"1", 1, 90, 120, 100, 0}}));
    const StationField direct(
        Station(1, {{"0", 1, 90, 0, 0, 0}, {"0", 1, 90, 60, 100, 90}, {"0", 1, 90, 120, 100 * std::sqrt(2.0f), 45}}));
    for (int az = 0; az < 360; az += 7) EXPECT_NEAR(chained.Toward(az, 20), direct.Toward(az, 20), 1e-4) << az;
}

TEST(StationField, RecordsWithoutAField) {
    const StationRecord none[] = {
        Station(0, {{"0", 1, 90, 0, 0, 0}}),
        Station(-1, {{"0", 1, 90, 0, 0, 0}}),
        Station(1, {{"0", 0, 90, 0, 0, 0}, {"0", -1, 90, 0, 90, 0}}),
        Station(1, {}),
        // Two towers on one spot in opposite phase cancel everywhere.
        Station(1, {{"0", 1, 90, 0, 0, 0}, {"0", 1, 90, 180, 0, 0}}),
    };
    for (const StationRecord& s : none) {
        const StationField field(s);
        EXPECT_FALSE(field.Valid()) << s.Power << " " << s.TowerCount;
        EXPECT_EQ(field.Toward(0, 0), 0.0);
    }
}

TEST(Path, WorkedFiguresAndSpecialPlaces) {
    // Longitudes positive west.
    const PathGeometry p = ComputePath(33, 97, 33, 96);
    EXPECT_NEAR(p.DistanceKm, 93.24, 0.005);
    EXPECT_NEAR(p.Bearing, 89.73, 0.005);
    EXPECT_NEAR(p.Aim, 270.27, 0.005);
    EXPECT_NEAR(p.MidLongitude, -96.5, 1e-9);
    EXPECT_GT(p.MidLatitude, 33.0);
    EXPECT_LT(p.MidLatitude, 33.01);

    const PathGeometry here = ComputePath(40.5f, 80.25f, 40.5f, 80.25f);
    EXPECT_EQ(here.DistanceKm, 0.0);
    EXPECT_EQ(here.Bearing, 0.0);
    EXPECT_EQ(here.Aim, 0.0);

    // A path whose midpoint is the geomagnetic pole, and one across the
    // date line.
    EXPECT_NEAR(ComputePath(70, 69, 87, 69).GeomagneticLatitude, 90.0, 0.01);
    const PathGeometry dateLine = ComputePath(10, -179, 10, 179);
    EXPECT_NEAR(std::abs(dateLine.MidLongitude), 180.0, 1e-6);
    EXPECT_NEAR(dateLine.Bearing, 90.0, 0.2);
    EXPECT_NEAR(dateLine.Aim, 270.0, 0.2);

    // Due north: the aim back is due south.
    const PathGeometry north = ComputePath(30, 90, 40, 90);
    EXPECT_NEAR(north.Bearing, 0.0, 1e-9);
    EXPECT_NEAR(north.Aim, 180.0, 1e-9);
    EXPECT_NEAR(north.DistanceKm, 1111.8, 1e-6);
}

}  // namespace
}  // namespace corvex
