/*
 * Exercises the logic of the home dialog on a Session, without its window. A home comes either
 * from the text boxes through AcceptHome or from a list row through PickCityRow or PickCallRow,
 * and both ways end within the same limits. A city row also fills a PickedPlace, which AcceptHome
 * later compares with the boxes to decide whether the home keeps that place's name. Fields are cut
 * from the list lines by column, so the blanks in the sample lines matter.
 */
#include "dialogs/HomeDialog.h"

#include <gtest/gtest.h>

#include "foundation/Session.h"
#include "platform/ScriptedPlatform.h"

namespace corvex {
namespace {

// Columns 12 to 37 the name, 38 to 46 the latitude, 48 to 56 the longitude.
const std::string kPlano = "US TX      Plano TX                   33.01984 -96.69889";
// The longitude has no minus sign here, unlike the Plano line, and still counts as degrees west.
const std::string kFarNorth = "CA NU      Alert NU                   82.50833  62.34806";
// Columns 15 to 39 the city, 54 to 62 the latitude, 64 to 72 the longitude.
const std::string kKrld = "KRLD          Dallas TX                                  32.75     -96.8";
// Both coordinates lie outside the limits, so picking this row shows them being held to 88 and
// 170.
const std::string kWide = "KWID          Far West                                   95        200";

// Element 0 of each list is a filler, so row r of a list box is element r + 1 and the counts leave
// the filler out. The home has a name from the start, so a test can tell when it is emptied.
Session WithLists() {
    Session s;
    s.HomeLat = 33.24278f;
    s.HomeLon = 96.54139f;
    s.HomeCity = "Sherman TX";
    s.CityLines = {"", kPlano, kFarNorth};
    s.CityCount = 2;
    s.CallLines = {"", kKrld, kWide};
    s.CallCount = 2;
    return s;
}

TEST(HomeLimits, LongitudeWestAndBothHeldToTheirRanges) {
    // Latitude is held to -88 through 88. Longitude loses its sign first and is then held to 30
    // through 170, so -100 becomes 100, while -20 becomes 20 and is raised to 30.
    const struct {
        float lat, lon, expectedLat, expectedLon;
    } cases[] = {
        {95, -100, 88, 100}, {-95, 50, -88, 50}, {40, 10, 40, 30},   {40, 200, 40, 170},
        {40, -20, 40, 30},   {0, 0, 0, 30},      {88, 170, 88, 170}, {-88, 30, -88, 30},
    };
    for (const auto& c : cases) {
        Session s;
        s.HomeLat = c.lat;
        s.HomeLon = c.lon;
        ApplyHomeLimits(s);
        EXPECT_EQ(s.HomeLat, c.expectedLat) << c.lat << " " << c.lon;
        EXPECT_EQ(s.HomeLon, c.expectedLon) << c.lat << " " << c.lon;
    }
}

TEST(AcceptHome, TypedValuesWithinTheLimitsAndTheDiagnosticMessage) {
    Session s = WithLists();
    ScriptedPlatform platform;
    // The empty braces stand for no picked place, so the old city name is dropped.
    AcceptHome(s, "95", "-100", {}, platform);
    EXPECT_EQ(s.HomeLat, 88);
    EXPECT_EQ(s.HomeLon, 100);
    EXPECT_EQ(s.HomeCity, "");
    EXPECT_EQ(platform.messages, std::vector<std::string>{"frmGetHome Exit; HomeLon:100  HomeLat:88"});

    // Empty boxes read as 0: latitude 0, longitude raised to 30.
    platform.messages.clear();
    AcceptHome(s, "", "abc", {}, platform);
    EXPECT_EQ(s.HomeLat, 0);
    EXPECT_EQ(s.HomeLon, 30);
    EXPECT_EQ(s.HomeCity, "");
    EXPECT_EQ(platform.messages, std::vector<std::string>{"frmGetHome Exit; HomeLon:30  HomeLat:0"});
}

TEST(AcceptHome, WithoutTypingStoresTheHomeAsTheBoxesShowIt) {
    Session s = WithLists();
    ScriptedPlatform platform;
    // The boxes show three decimals, so 33.24278 appears as 33.243. Accepting them untouched
    // stores the rounded value, and the home moves slightly.
    HomeBoxes boxes = OpenHomeDialog(s);
    EXPECT_EQ(boxes.LatText, "33.243");
    EXPECT_EQ(boxes.LonText, "96.541");
    AcceptHome(s, boxes.LatText, boxes.LonText, {}, platform);
    EXPECT_EQ(s.HomeLat, 33.243f);
    EXPECT_EQ(s.HomeLon, 96.541f);
    EXPECT_EQ(s.HomeCity, "");
    EXPECT_EQ(platform.messages, std::vector<std::string>{"frmGetHome Exit; HomeLon:96.541  HomeLat:33.243"});
}

TEST(AcceptHome, ThePickedPlacesNameOnlyWhileTheHomeIsThatPlace) {
    // The name keeps its padding to 26 characters, and a match must return it with those blanks.
    const PickedPlace plano{"Plano TX                  ", 33.01984f, 96.69889f};
    const struct {
        const char* lat;
        const char* lon;
        const char* name;
    } cases[] = {
        // As the boxes show the place on opening, or typed in full.
        {"33.020", "96.699", "Plano TX                  "},
        {"33.01984", "-96.69889", "Plano TX                  "},
        // Elsewhere: New York typed over Plano.
        {"40.7", "74", ""},
        {"33.020", "96.7", ""},
        {"33.03", "96.699", ""},
        {"", "", ""},
    };
    // A home counts as the picked place when it agrees with the place as shown to three decimals,
    // or in full. 96.69889 is shown as 96.699, so 96.7 is already somewhere else and the name is
    // emptied.
    for (const auto& c : cases) {
        Session s = WithLists();
        ScriptedPlatform platform;
        AcceptHome(s, c.lat, c.lon, plano, platform);
        EXPECT_EQ(s.HomeCity, c.name) << c.lat << " " << c.lon;
    }
    // Nothing picked in this run: no name.
    Session s = WithLists();
    ScriptedPlatform platform;
    AcceptHome(s, "0", "30", {}, platform);
    EXPECT_EQ(s.HomeCity, "");
}

TEST(PickRows, CityRowGivesItsPlaceAndIsRemembered) {
    Session s = WithLists();
    PickedPlace remembered;
    // Row 0 reads CityLines[1]. The minus sign of the longitude is dropped in the remembered
    // place, the session and the box alike.
    HomeBoxes boxes = PickCityRow(s, 0, remembered);
    EXPECT_EQ(remembered.Name, "Plano TX                  ");  // 26 characters, blanks kept
    EXPECT_EQ(remembered.Lat, 33.01984f);
    EXPECT_EQ(remembered.Lon, 96.69889f);
    EXPECT_EQ(s.HomeCity, remembered.Name);
    EXPECT_EQ(s.HomeLat, 33.01984f);
    EXPECT_EQ(s.HomeLon, 96.69889f);
    EXPECT_EQ(boxes.LatText, "33.01984");
    EXPECT_EQ(boxes.LonText, "96.69889");

    // The limits apply to a picked row too.
    PickCityRow(s, 1, remembered);
    EXPECT_EQ(remembered.Name, "Alert NU                  ");
    EXPECT_EQ(s.HomeLat, 82.50833f);
    EXPECT_EQ(s.HomeLon, 62.34806f);
}

TEST(PickRows, CallRowGivesTheStationsSiteAndKeepsTheRememberedName) {
    Session s = WithLists();
    // Unlike a city row, the box keeps the list's -96.8 while the session holds 96.8.
    HomeBoxes boxes = PickCallRow(s, 0);
    EXPECT_EQ(s.HomeCity, "Dallas TX                ");  // 25 characters
    EXPECT_EQ(s.HomeLat, 32.75f);
    EXPECT_EQ(s.HomeLon, 96.8f);  // -96.8 as degrees west
    EXPECT_EQ(boxes.LonText, "-96.8");

    PickCallRow(s, 1);
    EXPECT_EQ(s.HomeLat, 88);
    EXPECT_EQ(s.HomeLon, 170);
}

TEST(PickRows, ARowOutsideTheListChangesNothing) {
    Session s = WithLists();
    PickedPlace remembered{"kept", 1, 2};
    // With two rows, -1 lies before the first and 2 is the first one past the end.
    for (int row : {-1, 2, 40000}) {
        PickCityRow(s, row, remembered);
        PickCallRow(s, row);
    }
    EXPECT_EQ(s.HomeLat, 33.24278f);
    EXPECT_EQ(s.HomeCity, "Sherman TX");
    EXPECT_EQ(remembered.Name, "kept");
    EXPECT_EQ(remembered.Lat, 1);
}

}  // namespace
}  // namespace corvex
