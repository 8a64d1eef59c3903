/*
 * Runs the horizontal pattern computation on small hand-built station records and compares field
 * values by compass azimuth with numbers worked out beforehand. The pattern calls take a record
 * with its towers and fill a table indexed 0 to 360. ComputePattern also rewrites the record's
 * field ratios and tower positions in place, so a test that needs the original input keeps or
 * builds a fresh copy for each call. The later tests hold ComputeDrawnPattern against
 * ComputePattern as the reference, and check the placing of one tower from another on its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "computations/Pattern.h"

namespace corvex {
namespace {

// Towers are counted from 1, so the single tower goes into element 1. Its zero phase, spacing and
// bearing put it on the reference point, which is why the expected pattern is the same in every
// direction.
StationRecord OneTower(const char* hours, float power) {
    StationRecord s;
    s.HoursCode = hours;
    s.Power = power;
    s.TowerCount = 1;
    s.Towers[1] = {"0", 1.0f, 100.0f, 0, 0, 0};
    return s;
}

// The two-tower cardioid: a quarter wave apart on a line toward `bearing`,
// the second tower 90 degrees behind, so the lobe points toward `bearing`
// and the null away from it.
StationRecord Cardioid(float bearing = 0) {
    StationRecord s;
    s.HoursCode = "U";
    s.Power = 1;
    s.TowerCount = 2;
    s.Towers[1] = {"0", 1.0f, 60.0f, 0, 0, 0};
    // Toward the bearing the 90 degrees of spacing cancel the -90 of phase and the two equal
    // fields add; the opposite way they make -180 and the fields cancel. At right angles the
    // spacing contributes nothing, leaving two fields 90 degrees apart.
    s.Towers[2] = {"0", 1.0f, 60.0f, -90.0f, 90.0f, bearing};
    return s;
}

// The hours code shifts the size by one percent: 2.02 for "U" and 1.98 for "D" against 2 for "N"
// and "C". Power acts far less than proportionally: 50 times the power widens the circle from 2 to
// 6.8909, about 3.45 times. Zero power is a valid input that gives an all-zero table, not a
// failure.
TEST(ComputePattern, OneTowerIsACircleScaledByPowerAndHours) {
    struct Case {
        const char* hours;
        float power;
        float expected;
    } cases[] = {
        {"N", 1, 2.0f},     {"C", 1, 2.0f},        {"U", 1, 2.02f}, {"D", 1, 1.98f},
        {"N", 50, 6.8909f}, {"N", 0.25f, 1.2902f}, {"N", 0, 0.0f},
    };
    for (const auto& c : cases) {
        StationRecord s = OneTower(c.hours, c.power);
        HorizontalPattern p{};
        ASSERT_TRUE(ComputePattern(s, p)) << c.hours << " " << c.power;
        for (int az = 0; az <= 360; ++az) {
            ASSERT_NEAR(p[az], c.expected, 5e-5) << c.hours << " " << c.power << " az " << az;
        }
    }
}

TEST(ComputePattern, TwoTowerCardioid) {
    StationRecord map = Cardioid();
    HorizontalPattern p{};
    ASSERT_TRUE(ComputePattern(map, p));
    // Both ratios were 1 and are rewritten to 2.02 / sqrt(2) = 1.42836. In phase they add to
    // 2.85671, the lobe expected below; a quarter turn apart they give 1.42836 * sqrt(2) = 2.02,
    // the value at the sides.
    EXPECT_NEAR(map.Towers[1].FieldRatio, 1.42836f, 1e-5);
    EXPECT_NEAR(map.Towers[2].FieldRatio, 1.42836f, 1e-5);
    EXPECT_NEAR(p[0], p[360], 1e-5);

    // Azimuths are clockwise from north: an array facing east has its lobe
    // at 90 and its null at 270, not the other way round.
    for (int facing : {0, 90, 225}) {
        // A new record for each facing, because the previous call has already rewritten its
        // towers.
        StationRecord s = Cardioid(static_cast<float>(facing));
        ASSERT_TRUE(ComputePattern(s, p));
        EXPECT_NEAR(p[facing], 2.85671f, 1e-5) << facing;
        EXPECT_NEAR(p[(facing + 180) % 360], 0.0f, 1e-5) << facing;
        EXPECT_NEAR(p[(facing + 90) % 360], 2.02f, 1e-5) << facing;
        EXPECT_NEAR(p[(facing + 270) % 360], 2.02f, 1e-5) << facing;
    }

    // One sweep over an untouched record has the same shape at a smaller size: the lobe is still
    // sqrt(2) times the side value, 1.41386 to 0.99975.
    StationRecord single = Cardioid();
    ASSERT_TRUE(CSweepHorizontal(single, p));
    EXPECT_NEAR(p[0], 1.41386f, 1e-5);
    EXPECT_NEAR(p[90], 0.99975f, 1e-5);
    EXPECT_NEAR(p[180], 0.0f, 1e-5);
}

TEST(ComputePattern, FailuresLeaveThePatternAlone) {
    StationRecord noField = OneTower("N", 1);
    noField.Towers[1].FieldRatio = 0;
    StationRecord negativePower = OneTower("N", -1);
    StationRecord noTowers = OneTower("N", 1);
    noTowers.TowerCount = 0;
    for (StationRecord* s : {&noField, &negativePower, &noTowers}) {
        HorizontalPattern p;
        // 7 is a marker no failing call may overwrite; both ends of the table are checked for it.
        p.fill(7.0f);
        EXPECT_FALSE(ComputePattern(*s, p));
        EXPECT_EQ(p[0], 7.0f);
        EXPECT_EQ(p[360], 7.0f);
    }
}

// An array without any field is a success with a zero table here, while ComputePattern reports the
// same record as a failure and leaves its table alone. Negative power fails in both.
TEST(CSweepHorizontal, ZeroFieldGivesZerosAndNegativePowerIsReported) {
    StationRecord noField = OneTower("N", 1);
    noField.Towers[1].FieldRatio = 0;
    HorizontalPattern p;
    p.fill(7.0f);
    ASSERT_TRUE(CSweepHorizontal(noField, p));
    for (float v : p) EXPECT_EQ(v, 0.0f);

    StationRecord negativePower = OneTower("N", -1);
    p.fill(7.0f);
    EXPECT_FALSE(CSweepHorizontal(negativePower, p));
    EXPECT_EQ(p[0], 7.0f);
}

// The silent second tower adds nothing, so the cardioid falls back to the 2.02 circle of a single
// "U" tower, the same at an arbitrary azimuth as at north.
TEST(ComputePattern, AZeroTowerStillCountsInTheTable) {
    StationRecord s = Cardioid();
    s.Towers[2].FieldRatio = 0;
    HorizontalPattern p{};
    ASSERT_TRUE(ComputePattern(s, p));
    EXPECT_NEAR(p[0], 2.02f, 1e-5);
    EXPECT_NEAR(p[123], 2.02f, 1e-5);
}

// Tower 3 tells the two readings apart: added to tower 2's unconverted 90 at 90 degrees, it would
// land at 45 degrees and 127.279 again, instead of 26.5651 and 201.246.
TEST(ComputePattern, SwitchTowersArePlacedFromThePreviousConvertedTower) {
    // Three towers 90 degrees apart going north, east, north: tower 3 is
    // placed from tower 2's converted position (45 degrees, 127.279).
    StationRecord s;
    s.HoursCode = "N";
    s.Power = 1;
    s.TowerCount = 3;
    s.Towers[1] = {"1", 1, 0, 0, 90, 0};
    s.Towers[2] = {"1", 1, 0, 0, 90, 90};
    s.Towers[3] = {"1", 1, 0, 0, 90, 0};
    HorizontalPattern p{};
    ASSERT_TRUE(ComputePattern(s, p));
    // Tower 1 with switch "1" is placed from the reference point: unchanged.
    EXPECT_FLOAT_EQ(s.Towers[1].Bearing, 0);
    EXPECT_FLOAT_EQ(s.Towers[1].Spacing, 90);
    EXPECT_NEAR(s.Towers[2].Bearing, 45, 1e-4);
    EXPECT_NEAR(s.Towers[2].Spacing, 127.279f, 1e-3);
    // From (45, 127.279) another 90 north: east 90, north 180.
    EXPECT_NEAR(s.Towers[3].Spacing, 201.246f, 1e-3);
    EXPECT_NEAR(s.Towers[3].Bearing, 26.5651f, 1e-3);
}

TEST(ComputePattern, ComputingAgainWithoutRereadingGivesAnotherPattern) {
    StationRecord s;
    s.HoursCode = "N";
    s.Power = 1;
    s.TowerCount = 2;
    s.Towers[1] = {"0", 1, 0, 0, 90, 90};
    s.Towers[2] = {"1", 1, 0, -90, 90, 0};
    // The untouched copy shows that the difference comes from the rewritten record: two fresh
    // copies give equal tables, while a second run on `a` starts from the towers its first run
    // converted.
    const StationRecord read = s;
    HorizontalPattern first{}, again{}, second{};
    StationRecord a = read, b = read;
    ASSERT_TRUE(ComputePattern(a, first));
    ASSERT_TRUE(ComputePattern(b, again));
    EXPECT_EQ(first, again);
    ASSERT_TRUE(ComputePattern(a, second));
    EXPECT_NE(first, second);
}

// The drawn pattern's fast sweep against the plain one, over random arrays
// of every size and switch form: each entry within 1e-6 of the plain
// table's largest, the towers rewritten alike.
TEST(ComputeDrawnPattern, StaysWithinAMillionthOfThePlainTablesLargestEntry) {
    std::mt19937 random(20261219);
    auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
    const char* switches[] = {"0", "1", "2", ""};
    const char* hours[] = {"N", "D", "U", "C"};
    for (int trial = 0; trial < 3000; ++trial) {
        StationRecord s;
        s.HoursCode = hours[trial % 4];
        s.Power = uniform(0.1f, 50);
        s.TowerCount = static_cast<int16_t>(1 + trial % kMaxTowers);
        for (int i = 1; i <= s.TowerCount; ++i) {
            TowerEntry& t = s.Towers[i];
            // The differing steps for switch, zero field and zero spacing keep these cases from
            // always falling on the same tower or array size.
            t.Switch = switches[(trial / 7 + i) % 4];
            t.FieldRatio = (trial + i) % 9 == 0 ? 0 : uniform(0, 2);
            t.Phase = uniform(-720, 720);
            t.Spacing = (trial + i) % 5 == 0 ? 0 : uniform(0, 1500);
            t.Bearing = uniform(0, 360);
        }
        // Each routine gets its own copy, since both rewrite the towers; the rewritten values must
        // then match exactly, unlike the tables.
        StationRecord plain = s;
        StationRecord fast = s;
        HorizontalPattern plainTable{}, fastTable{};
        ASSERT_EQ(ComputePattern(plain, plainTable), ComputeDrawnPattern(fast, fastTable));
        for (int i = 1; i <= s.TowerCount; ++i) {
            ASSERT_EQ(plain.Towers[i].FieldRatio, fast.Towers[i].FieldRatio);
            ASSERT_EQ(plain.Towers[i].Bearing, fast.Towers[i].Bearing);
        }
        const float largest = *std::max_element(plainTable.begin(), plainTable.end());
        for (int az = 0; az <= 360; ++az) {
            // The tolerance follows the table's largest entry, not the entry itself, because near
            // a null a tiny absolute error is a huge relative one. With a lobe of 2.85671 it is
            // about 2.9e-6 at every azimuth.
            ASSERT_NEAR(fastTable[az], plainTable[az], 1e-6 * largest)
                << "trial " << trial << ", " << s.TowerCount << " towers, azimuth " << az;
        }
    }
}

// Phases beyond what the fast reduction keeps exact, and towers without a
// number, give the plain table itself.
TEST(ComputeDrawnPattern, PhasesTooLargeOrNotANumberGiveThePlainTable) {
    for (float spacing : {1e9f, std::nanf(""), INFINITY}) {
        StationRecord s = Cardioid(30);
        s.Towers[2].Spacing = spacing;
        StationRecord copy = s;
        HorizontalPattern plainTable{}, fastTable{};
        ASSERT_TRUE(ComputePattern(s, plainTable));
        ASSERT_TRUE(ComputeDrawnPattern(copy, fastTable));
        for (int az = 0; az <= 360; ++az) {
            // NaN never compares equal, even to itself, so those entries need their own check; all
            // others must be exactly equal, without a tolerance.
            if (std::isnan(plainTable[az])) {
                EXPECT_TRUE(std::isnan(fastTable[az])) << spacing << " " << az;
            } else {
                EXPECT_EQ(fastTable[az], plainTable[az]) << spacing << " " << az;
            }
        }
    }
}

// The cases cover each quadrant, where an arctangent of the ratio alone could not tell north-east
// from south-west, and the due east and west lines, where the northward part vanishes. With no
// offset at all the bearing is 0.
TEST(AddTowerOffset, GivesBearingAndSpacingFromTheReferencePoint) {
    struct Case {
        float previousBearing, previousSpacing, bearing, spacing;
        float expectedBearing, expectedSpacing;
    } cases[] = {
        {0, 90, 90, 90, 45, 127.279f},
        {90, 90, 180, 90, 135, 127.279f},   // south-east
        {180, 90, 270, 90, 225, 127.279f},  // south-west
        {270, 90, 0, 90, 315, 127.279f},    // north-west
        {0, 0, 270, 50, 270, 50},           // due west
        {0, 0, 90, 50, 90, 50},             // due east
        {0, 0, 0, 0, 0, 0},                 // nowhere
    };
    for (const auto& c : cases) {
        TowerPosition p = AddTowerOffset(c.previousBearing, c.previousSpacing, c.bearing, c.spacing);
        EXPECT_NEAR(p.Bearing, c.expectedBearing, 1e-3) << c.previousBearing << " " << c.bearing;
        EXPECT_NEAR(p.Spacing, c.expectedSpacing, 1e-3) << c.previousBearing << " " << c.bearing;
        // Bearings stay in 0 up to but not including 360: north-west is 315, not -45. The nearness
        // check alone would let a slightly negative bearing pass for 0.
        EXPECT_GE(p.Bearing, 0);
        EXPECT_LT(p.Bearing, 360);
    }
}

}  // namespace
}  // namespace corvex
