#include <gtest/gtest.h>

#include <cmath>

#include "computations/GreatCircle.h"

namespace corvex {
namespace {

constexpr float kHomeLat = 33.24278f, kHomeLon = 96.54139f;

struct Case {
    float lat, lonWest;
    float bearing, distance;
};

const Case kFromHome[] = {
    {40.7f, 74.0f, 60.93f, 2164.3f},
    {34.05f, 118.25f, 278.59f, 2012.2f},
};

TEST(GreatCircle, TrueFormGivesTheInitialCourse) {
    for (const auto& c : kFromHome) {
        Course course = GreatCircle(kHomeLat, kHomeLon, -c.lonWest, c.lat);
        EXPECT_NEAR(course.Bearing, c.bearing, 0.01) << c.lat;
        EXPECT_NEAR(course.Distance, c.distance, 0.1) << c.lat;
    }
}

TEST(GreatCircle, MirroredFormGivesTheCourseCountedTheOtherWay) {
    for (const auto& c : kFromHome) {
        Course mirrored = GreatCircle(kHomeLat, -kHomeLon, c.lonWest, c.lat);
        EXPECT_NEAR(mirrored.Bearing, 360 - c.bearing, 0.01) << c.lat;
        EXPECT_NEAR(mirrored.Distance, c.distance, 0.1) << c.lat;
    }
    EXPECT_NEAR(GreatCircle(kHomeLat, -kHomeLon, 74.0f, 40.7f).Bearing, 299.07f, 0.01);
}

TEST(GreatCircle, SpecialPoints) {
    Course same = GreatCircle(kHomeLat, kHomeLon, -kHomeLon, kHomeLat);
    EXPECT_EQ(same.Distance, 0);
    EXPECT_EQ(same.Bearing, 90);

    // Closer than about 1.5 km along a meridian the 32-bit cosine is 1.
    Course near = GreatCircle(kHomeLat, kHomeLon, -kHomeLon, kHomeLat + 0.01f);
    EXPECT_EQ(near.Distance, 0);
    EXPECT_EQ(near.Bearing, 90);

    Course antipode = GreatCircle(10.0f, 80.0f, -(80.0f - 180.0f), -10.0f);
    EXPECT_NEAR(antipode.Distance, 20059.2f, 0.1);

    Course north = GreatCircle(30.0f, 90.0f, -90.0f, 31.0f);
    EXPECT_NEAR(north.Distance, 111.43f, 0.01);
    EXPECT_NEAR(north.Bearing, 0, 0.05);
    Course south = GreatCircle(30.0f, 90.0f, -90.0f, 29.0f);
    EXPECT_NEAR(south.Distance, 111.43f, 0.01);
    EXPECT_NEAR(south.Bearing, 180, 0.05);
}

TEST(GreatCircle, BothFormsAgreeOnDistanceAndAddUpTo360) {
    for (int latStep = 0; latStep <= 6; ++latStep) {
        const float lat = -50.0f + 20.0f * static_cast<float>(latStep);
        for (int lonStep = 0; lonStep <= 4; ++lonStep) {
            const float lon = 30.0f + 35.0f * static_cast<float>(lonStep);
            Course t = GreatCircle(kHomeLat, kHomeLon, -lon, lat);
            Course m = GreatCircle(kHomeLat, -kHomeLon, lon, lat);
            EXPECT_FLOAT_EQ(t.Distance, m.Distance) << lat << " " << lon;
            EXPECT_NEAR(t.Bearing + m.Bearing, 360, 0.01) << lat << " " << lon;
        }
    }
}

TEST(ArcCos, EndpointsAndInterior) {
    EXPECT_EQ(ArcCos(1), 0);
    EXPECT_EQ(ArcCos(-1), 3.14159265);
    EXPECT_NEAR(ArcCos(0), 1.5707963267949, 1e-12);
    EXPECT_NEAR(ArcCos(0.5), std::acos(0.5), 1e-12);
    EXPECT_TRUE(std::isnan(ArcCos(1.5)));
}

}  // namespace
}  // namespace corvex
