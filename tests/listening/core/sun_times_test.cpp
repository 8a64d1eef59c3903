#include <gtest/gtest.h>

#include <cmath>

#include "listening/SunTimes.h"

namespace corvex {
namespace {

UtcTime At(const char* moment) { return *ParseMoment(moment); }

// Reference times: the NOAA solar calculator's published results and, where
// noted, an independent low-precision almanac formulation; both agree with
// each other to well within a minute for these places.
TEST(SunTimes, SunriseAndSunsetWithinAMinuteOfTheReference) {
    const struct {
        const char* place;
        double lat, lonWest;
        CivilDate date;
        const char* sunrise;  // UTC
        const char* sunset;   // UTC, the next UTC day when it is earlier than sunrise
        double daylight;      // hours
    } cases[] = {
        {"Plano TX, winter", 33.0198, 96.6989, {2024, 12, 21}, "2024-12-21T13:26Z", "2024-12-21T23:24Z", 9.97},
        {"Plano TX, summer", 33.0198, 96.6989, {2024, 6, 21}, "2024-06-21T11:19Z", "2024-06-22T01:39Z", 14.33},
        {"Anchorage, December solstice",
         61.2181,
         149.9003,
         {2024, 12, 21},
         "2024-12-21T19:15Z",
         "2024-12-22T00:42Z",
         5.45},
        {"Quito, March equinox", -0.1807, 78.4678, {2024, 3, 20}, "2024-03-20T11:18Z", "2024-03-20T23:24Z", 12.11},
        {"Ushuaia, December solstice", -54.8, 68.3, {2024, 12, 21}, "2024-12-21T07:52Z", "2024-12-22T01:12Z", 17.33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        const SunDay day = SunTimes(c.lat, c.lonWest, c.date);
        ASSERT_EQ(day.Kind, DayKind::Normal);
        EXPECT_NEAR(day.Sunrise, At(c.sunrise), 60);
        EXPECT_NEAR(day.Sunset, At(c.sunset), 60);
        EXPECT_NEAR(day.DaylightHours, c.daylight, 0.02);
        EXPECT_NEAR(day.DaylightHours * 3600, day.Sunset - day.Sunrise, 1e-6);
    }
}

TEST(SunTimes, PolarNightAndPolarDay) {
    const struct {
        double lat, lonWest;
        CivilDate date;
        DayKind kind;
        double daylight;
    } cases[] = {
        {70, 0, {2024, 12, 21}, DayKind::PolarNight, 0},
        {70, 150, {2024, 12, 21}, DayKind::PolarNight, 0},
        {70, 0, {2024, 6, 21}, DayKind::PolarDay, 24},
        {-70, 60, {2024, 6, 21}, DayKind::PolarNight, 0},
    };
    for (const auto& c : cases) {
        const SunDay day = SunTimes(c.lat, c.lonWest, c.date);
        EXPECT_EQ(day.Kind, c.kind) << c.lat << " " << c.lonWest;
        EXPECT_EQ(day.DaylightHours, c.daylight);
    }
    // Just south of the polar circle the sun still rises, for a short day.
    const SunDay edge = SunTimes(65.5, 0, {2024, 12, 21});
    ASSERT_EQ(edge.Kind, DayKind::Normal);
    EXPECT_LT(edge.DaylightHours, 3.5);
    EXPECT_GT(edge.DaylightHours, 1.0);
}

TEST(SunTimes, TheSunIsAtTheHorizonAtSunriseAndSunset) {
    const SunDay day = SunTimes(33.0198, 96.6989, {2024, 6, 21});
    EXPECT_NEAR(SunElevation(33.0198, 96.6989, day.Sunrise), -0.833, 0.02);
    EXPECT_NEAR(SunElevation(33.0198, 96.6989, day.Sunset), -0.833, 0.02);
    EXPECT_GT(SunElevation(33.0198, 96.6989, (day.Sunrise + day.Sunset) / 2), 75);
}

TEST(SunTimes, CriticalHoursAreTheTwoHoursAfterSunriseAndBeforeSunset) {
    const SunDay day = SunTimes(33.0198, 96.6989, {2024, 12, 21});
    const CriticalHours h = CriticalHoursOf(day);
    EXPECT_EQ(h.MorningStart, day.Sunrise);
    EXPECT_EQ(h.MorningEnd, day.Sunrise + 7200);
    EXPECT_EQ(h.EveningStart, day.Sunset - 7200);
    EXPECT_EQ(h.EveningEnd, day.Sunset);
    EXPECT_EQ(ClockText(h.MorningEnd), "15:26");
    EXPECT_EQ(ClockText(h.EveningStart), "21:24");
}

TEST(SunTimes, MomentsAndDatesReadOnlyInTheirExactForm) {
    EXPECT_EQ(*ParseMoment("1970-01-02T01:30Z"), 86400 + 5400);
    EXPECT_EQ(*ParseMoment("2024-02-29T23:59Z"), DaysFromCivil({2024, 2, 29}) * 86400.0 + 86340);
    for (const char* bad : {"2024-02-30T00:00Z", "2023-02-29T00:00Z", "2024-13-01T00:00Z", "2024-01-01T24:00Z",
                            "2024-01-01T00:60Z", "2024-01-01T00:00", "2024-01-01 00:00Z", "2024-1-01T00:00Z", ""}) {
        EXPECT_FALSE(ParseMoment(bad)) << bad;
    }
    EXPECT_TRUE(ParseDate("2000-02-29"));
    EXPECT_FALSE(ParseDate("1900-02-29"));
    EXPECT_FALSE(ParseDate("2024-06-21x"));
    const CivilDate back = CivilFromDays(DaysFromCivil({1899, 12, 31}));
    EXPECT_EQ(back.Year * 10000 + back.Month * 100 + back.Day, 18991231);
}

TEST(SunTimes, ClockTextRoundsToTheNearestMinuteAndWrapsTheDay) {
    EXPECT_EQ(ClockText(At("2024-06-21T23:59Z") + 29), "23:59");
    EXPECT_EQ(ClockText(At("2024-06-21T23:59Z") + 30), "00:00");
    EXPECT_EQ(ClockText(-60), "23:59");
    // The sun times of a place off the earth are no numbers.
    EXPECT_EQ(ClockText(SunTimes(33, 1e20, {2024, 6, 21}).Sunrise), "--:--");
    EXPECT_EQ(MomentText(At("2024-06-21T23:59Z") + 45), "2024-06-22 00:00");
}

TEST(SunTimes, SubsolarPointAtAnEquinoxNoon) {
    // The equinox was at 2024-03-20 03:06 UTC; nine hours later the sun has
    // climbed 0.15 degrees north, and the equation of time is about -7.4
    // minutes, which puts it east of Greenwich.
    const SunPosition p = SolarPosition(At("2024-03-20T12:00Z"));
    EXPECT_NEAR(p.Declination, 0.15, 0.03);
    EXPECT_NEAR(p.EquationOfTime, -7.4, 0.2);
    EXPECT_NEAR(p.SubsolarLonWest, p.EquationOfTime / 4, 1e-9);
}

}  // namespace
}  // namespace corvex
