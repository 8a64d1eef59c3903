#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "computations/GreatCircle.h"
#include "computations/QuickGreatCircle.h"
#include "computations/QuickGreatCircleLanes.h"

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

// The quick form's fast functions against the C library, over dense samples
// of the domains the routine gives them: well inside the error its margin
// allows for (2^-49 here; they measure about 2^-53).
TEST(QuickGreatCircle, FastFunctionsStayWithinTheirBound) {
    const double bound = std::ldexp(1.0, -49);
    double worstSin = 0, worstCos = 0, worstRelativeSin = 0, worstAtan = 0;
    const int samples = 1 << 21;
    for (int i = 0; i <= samples; ++i) {
        const double x = quick_course::kFastSinCosRange * (2.0 * i / samples - 1) + 1e-7 * (i % 7);
        const SineCosine fast = FastSinCos(x);
        worstSin = std::fmax(worstSin, std::fabs(fast.Sin - std::sin(x)));
        worstCos = std::fmax(worstCos, std::fabs(fast.Cos - std::cos(x)));
    }
    // Near 0 and pi the sine is relatively exact too: the routine divides by
    // the sine of an arc, a float from 0 up to pi.
    float nearPi = std::nextafter(static_cast<float>(M_PI), 4.0f), nearZero = 1e-30f;
    for (int i = 0; i < 100000; ++i, nearPi = std::nextafter(nearPi, 0.0f), nearZero *= 1.0006f) {
        for (const double x : {static_cast<double>(nearPi), static_cast<double>(nearZero)}) {
            const double exact = std::sin(x);
            worstRelativeSin = std::fmax(worstRelativeSin, std::fabs(FastSinCos(x).Sin - exact) / std::fabs(exact));
        }
    }
    for (int i = 0; i <= samples; ++i) {
        // Every scale from 2^-30 to 2^30, both signs, and 0.
        const double x = i == 0 ? 0.0 : std::ldexp(1.0 + (i % 4096) / 4096.0, i / 4096 % 61 - 30) * (i % 2 ? -1 : 1);
        worstAtan = std::fmax(worstAtan, std::fabs(FastAtan(x) - std::atan(x)));
    }
    EXPECT_LE(worstSin, bound);
    EXPECT_LE(worstCos, bound);
    EXPECT_LE(worstRelativeSin, bound);
    EXPECT_LE(worstAtan, bound);
}

// A course from each end of a pair to the other, in every form the quick
// routine takes: alone, and a batch in two and four lanes.
struct CoursePairs {
    std::vector<CourseEnd> homes, points;
    void Add(float latA, float lonTermA, float latB, float lonTermB) {
        homes.push_back(CourseEndA(latA, lonTermA));
        points.push_back(CourseEndB(latB, lonTermB));
    }
};

bool SameBits(const Course& a, const Course& b) {
    return std::bit_cast<std::uint32_t>(a.Bearing) == std::bit_cast<std::uint32_t>(b.Bearing) &&
           std::bit_cast<std::uint32_t>(a.Distance) == std::bit_cast<std::uint32_t>(b.Distance);
}

// Whether `quick` is within 2^-51 of the C library's sine and cosine of
// `course`'s bearing, as placing an outline's course needs.
bool NearTheLibrarys(const SineCosine& quick, const Course& course) {
    const double radians = course.Bearing / static_cast<double>(kDegPerRad);
    return std::fabs(quick.Sin - std::sin(radians)) <= 0x1p-51 && std::fabs(quick.Cos - std::cos(radians)) <= 0x1p-51;
}

// The courses of every pair come out bit for bit as GreatCircle's, with
// their bearings' sines and cosines near the C library's; returns how many
// the quick form left to GreatCircle.
size_t ExpectSameAsGreatCircle(const CoursePairs& pairs) {
    size_t fallbacks = 0, differences = 0;
    // The batches share one home, so each pair is a batch of its own four
    // copies and their neighbours' points.
    const size_t count = pairs.homes.size();
    for (size_t i = 0; i < count; ++i) {
        const CourseEnd& a = pairs.homes[i];
        const Course exact = GreatCircle(a, pairs.points[i]);
        Course quick;
        if (!TryQuickGreatCircle(a, pairs.points[i], quick)) {
            ++fallbacks;
        } else if (!SameBits(quick, exact)) {
            ++differences;
        }
        if (!SameBits(QuickGreatCircle(a, pairs.points[i]), exact)) ++differences;
        const size_t which[5] = {i, (i + 1) % count, i, (i + 7) % count, i};
        Course batch[5];
        SineCosine bearings[5];
        using Batch = void (*)(const CourseEnd&, const CourseEnd*, const size_t*, size_t, Course*, SineCosine*);
        std::vector<Batch> batches = {&QuickGreatCircles, &quick_course::QuickGreatCirclesSse2};
        if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
            batches.push_back(&quick_course::QuickGreatCirclesAvx2);
        for (const Batch run : batches) {
            run(a, pairs.points.data(), which, 5, batch, bearings);
            for (size_t n = 0; n < 5; ++n) {
                if (!SameBits(batch[n], GreatCircle(a, pairs.points[which[n]]))) ++differences;
                if (!NearTheLibrarys(bearings[n], batch[n])) ++differences;
            }
        }
        if (differences != 0) {
            ADD_FAILURE() << "pair " << i << " differs";
            break;
        }
    }
    return fallbacks;
}

TEST(QuickGreatCircle, GivesGreatCirclesCoursesBitForBit) {
    CoursePairs pairs;
    std::mt19937 random(20261219);
    std::uniform_real_distribution<float> latitude(-90, 90), longitude(-360, 360), offset(-1, 1);
    // Anywhere to anywhere, in both call forms (the longitude terms' signs).
    for (int i = 0; i < 1000000; ++i)
        pairs.Add(latitude(random), longitude(random), latitude(random), longitude(random));
    // The homes of the bundled maps and the far south, to points around them
    // as the outlines have them, near and far.
    const float homes[][2] = {{kHomeLat, kHomeLon}, {61.2f, 149.9f}, {-54.8f, 68.3f}, {89.9f, 10.0f}};
    for (const auto& home : homes) {
        for (int i = 0; i < 100000; ++i) {
            const float spread = i % 2 ? 40.0f : 2.0f;
            pairs.Add(home[0], home[1], std::clamp(home[0] + spread * offset(random), -90.0f, 90.0f),
                      -home[1] + 2 * spread * offset(random));
        }
    }
    // The hard ones: identical points and their float neighbours, antipodes,
    // the poles, points straight north and south, longitude differences at
    // and next to 0 and 180 degrees, tiny arcs.
    const float lats[] = {0, kHomeLat, -kHomeLat, 45, 89.99f, 90, -90, 1e-30f};
    for (const float lat : lats) {
        for (const float lon : {0.0f, kHomeLon, -179.99f, 180.0f, 359.0f}) {
            for (int step = -3; step <= 3; ++step) {
                // `step` floats away from the point, either way.
                float nearLat = lat, nearLon = -lon;
                for (int k = 0; k < std::abs(step); ++k) {
                    nearLat = std::nextafter(nearLat, step < 0 ? -100.0f : 100.0f);
                    nearLon = std::nextafter(nearLon, step < 0 ? -1000.0f : 1000.0f);
                }
                pairs.Add(lat, lon, lat, nearLon);                    // along a parallel, a few ulps
                pairs.Add(lat, lon, nearLat, -lon);                   // straight north or south
                pairs.Add(lat, lon, -lat, 180 - lon + 1e-4f * step);  // antipodes and their neighbours
                pairs.Add(lat, lon, lat + 0.01f * step, -lon);        // a short way north or south
                pairs.Add(lat, lon, 90, -lon + 10 * step);            // to a pole
                pairs.Add(lat, lon, -90, -lon + 10 * step);
                pairs.Add(lat, lon, -lat, -lon - 180 + 1e-5f * step);
            }
        }
    }
    const size_t fallbacks = ExpectSameAsGreatCircle(pairs);
    // The exact routine takes over now and then, and only now and then.
    EXPECT_GT(fallbacks, 0u);
    EXPECT_LT(fallbacks, pairs.homes.size() / 1000);
}

}  // namespace
}  // namespace corvex
