/*
 * Checks the texts of the distance dialog: its heading, the coordinates a chosen city row fills
 * in, and the bearing and distance from home. Home comes from the Session, with longitude counted
 * as degrees west. A row from CityTarget gives latitude and longitude as text, the same form in
 * which GetDistance takes what was typed. GetDistance also stores the chosen unit in the Session,
 * but not when a box is empty.
 */
#include "dialogs/DistanceDialog.h"

#include <gtest/gtest.h>

#include "foundation/Session.h"

namespace corvex {
namespace {

// The startup constants go first, so that nothing they set can replace the home given here.
Session Home(const std::string& city, float lat, float lon) {
    Session s;
    SetStartupConstants(s);
    s.HomeCity = city;
    s.HomeLat = lat;
    s.HomeLon = lon;
    return s;
}

TEST(DistanceHeadingTest, NamesHomeByItsTrimmedNameOrItsCoordinates) {
    const struct {
        std::string city;
        float lat, lon;
        std::string heading;
    } cases[] = {
        {"Plano   TX", 33.24278f, 96.54139f, "Get distance from Plano   TX to:"},
        {"  Plano  ", 33.24278f, 96.54139f, "Get distance from Plano to:"},
        {"Abcd", 1, 1, "Get distance from Abcd to:"},
        // Three characters or fewer after trimming: no heading, whatever home is.
        {"Abc", 1, 1, ""},
        {" NY     ", 1, 1, ""},
        {"   ", 0, 0, ""},
        {"", 0, 95.5f, "Get distance from home to:"},
        {"", 35, 0, "Get distance from home to:"},
        {"", 35, 95.5f, "Get distance from 35N, 95.5W to:"},
    };
    // An empty name and a blank one part ways: "   " trims to nothing and gives no heading, while
    // "" moves on to the coordinates. There a zero in either one gives the word "home", and two
    // nonzero values are shown as 35N, 95.5W.
    for (const auto& c : cases) {
        EXPECT_EQ(DistanceHeading(Home(c.city, c.lat, c.lon)), c.heading) << '"' << c.city << '"';
    }
}

TEST(CityTargetTest, GivesTheRowsCoordinatesAsDegreesWest) {
    Session s = Home("Plano   TX", 33.24278f, 96.54139f);
    // Entry 0 is a filler: row 0 is CityLines[1], so three rows need four entries.
    s.CityLines = {"", "US TX      Dallas TX                  32.78306  96.80667",
                   "CA ON      Toronto ON                 43.70011  -79.4163", "short"};
    s.CityCount = 3;
    auto dallas = CityTarget(s, 0);
    ASSERT_TRUE(dallas);
    EXPECT_EQ(dallas->Latitude, "32.78306");
    EXPECT_EQ(dallas->Longitude, "96.80667");
    auto toronto = CityTarget(s, 1);
    ASSERT_TRUE(toronto);
    // The table holds -79.4163 and the sign is dropped, while Dallas, stored as positive, keeps
    // its value.
    EXPECT_EQ(toronto->Longitude, "79.4163");
    // Too short to reach the coordinate columns, yet still a row: it gives zeros instead of no
    // result.
    auto shortLine = CityTarget(s, 2);
    ASSERT_TRUE(shortLine);
    EXPECT_EQ(shortLine->Latitude, "0");
    EXPECT_EQ(shortLine->Longitude, "0");
    // With a count of 3 the valid rows are 0 to 2, so both neighbours are refused.
    EXPECT_FALSE(CityTarget(s, -1));
    EXPECT_FALSE(CityTarget(s, 3));
    s.CityCount = 10;  // more than the table holds
    // The count now allows row 3, but that would be CityLines[4], past the end of four entries, so
    // the table's real size has to be checked as well.
    EXPECT_FALSE(CityTarget(s, 3));
}

TEST(GetDistanceTest, CutsBearingAndDistanceToOneDecimalInTheChosenUnit) {
    const struct {
        const char* lat;
        const char* lon;
        int16_t units;
        const char* bearing;
        const char* distance;
    } cases[] = {
        // Home itself: coincident points give bearing 90.
        {"33.24278", "96.54139", kKilometres, "90 deg", "0 km "},
        {"40.7", "74.0", kKilometres, "60.9 deg", "2164.2 km "},
        // 2164.275 km x 0.6213637 = 1344.802 mi.
        {"40.7", "74.0", kMiles, "60.9 deg", "1344.8 mi "},
        // The longitude is west whatever its sign.
        {"40.7", "-74", kKilometres, "60.9 deg", "2164.2 km "},
        // A bearing of 45.669 is cut, not rounded; so is 1469.428 km.
        {"41.84", "83.89", kKilometres, "45.6 deg", "1469.4 km "},
        // Typed entries: blanks, a decimal comma.
        {" 40,7 ", "74", kKilometres, "60.9 deg", "2164.2 km "},
    };
    // Cutting shows where rounding would differ: 2164.275 km gives 2164.2, not 2164.3. The
    // distance text ends with a blank after the unit, which is part of the expected string.
    for (const auto& c : cases) {
        Session s = Home("Plano   TX", 33.24278f, 96.54139f);
        auto texts = GetDistance(s, c.lat, c.lon, c.units);
        ASSERT_TRUE(texts) << c.lat << " " << c.lon;
        EXPECT_EQ(texts->Bearing, c.bearing) << c.lat << " " << c.lon;
        EXPECT_EQ(texts->Distance, c.distance) << c.lat << " " << c.lon;
        // A successful call leaves the chosen unit in the Session.
        EXPECT_EQ(s.DistanceUnits, c.units);
    }
}

TEST(GetDistanceTest, MinusEightyAndEightyAreBothWest) {
    Session s = Home("Plano   TX", 33.24278f, 96.54139f);
    auto west = GetDistance(s, "40", "80", kKilometres);
    auto negative = GetDistance(s, "40", "-80", kKilometres);
    ASSERT_TRUE(west && negative);
    EXPECT_EQ(negative->Bearing, west->Bearing);
    EXPECT_EQ(negative->Distance, west->Distance);
    // North-east of Plano, not north-west.
    EXPECT_LT(std::stof(west->Bearing), 90.0f);
}

TEST(GetDistanceTest, EmptyBoxDoesNothingButLettersReadAsZero) {
    Session s = Home("Plano   TX", 33.24278f, 96.54139f);
    // Starts as miles while the calls pass kilometres, so storing the unit before checking the
    // boxes would show.
    s.DistanceUnits = kMiles;
    EXPECT_FALSE(GetDistance(s, "", "74", kKilometres));
    EXPECT_FALSE(GetDistance(s, "40.7", "", kKilometres));
    EXPECT_EQ(s.DistanceUnits, kMiles);

    // "abc" is latitude 0: due south along the meridian, 33.24278 x 111.44 km.
    auto texts = GetDistance(s, "abc", "96.54139", kKilometres);
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts->Bearing, "180 deg");
    EXPECT_EQ(texts->Distance, "3704.5 km ");
}

}  // namespace
}  // namespace corvex
