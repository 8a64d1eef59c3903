#pragma once
// Where the sun is and when it rises and sets, from the NOAA solar position
// formulas. Times are seconds since 1970-01-01 00:00 UTC.

#include <optional>
#include <string>

namespace corvex {

using UtcTime = double;  // seconds since 1970-01-01 00:00 UTC

struct CivilDate {
    int Year = 1970;
    int Month = 1;
    int Day = 1;
};

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
long DaysFromCivil(const CivilDate& date);
CivilDate CivilFromDays(long days);

// "YYYY-MM-DD" of a real calendar date; nothing for anything else.
std::optional<CivilDate> ParseDate(const std::string& text);
// "YYYY-MM-DDTHH:MMZ"; nothing for anything else.
std::optional<UtcTime> ParseMoment(const std::string& text);
// "HH:MM" of a moment, rounded to the nearest minute; "--:--" for a time
// that is not a number.
std::string ClockText(UtcTime time);
// "YYYY-MM-DD HH:MM" of a moment, rounded to the nearest minute.
std::string MomentText(UtcTime time);
// "HH:MM-HH:MM" of a span.
std::string ClockSpanText(UtcTime from, UtcTime to);
// The UTC date a moment falls on.
CivilDate DateOf(UtcTime time);
// The date a moment falls on at a longitude (+ west) by its mean solar time:
// the place's own day, which can differ from the UTC date.
CivilDate LocalDateOf(double lonWest, UtcTime time);

struct SunPosition {
    double Declination = 0;      // degrees: the subsolar latitude
    double EquationOfTime = 0;   // minutes, apparent minus mean solar time
    double SubsolarLonWest = 0;  // degrees, + west, -180 up to 180
};
SunPosition SolarPosition(UtcTime time);

// The sun's elevation above the horizon at a place, degrees, without refraction.
double SunElevation(double lat, double lonWest, UtcTime time);

enum class DayKind { Normal, PolarDay, PolarNight };

// Sunrise and sunset of the upper limb with standard refraction (the
// sun's centre 0.833 degrees below the horizon) on the local date at a
// place: the day around that date's solar noon there, so the sunset of a
// place far west can fall on the next UTC day.
struct SunDay {
    DayKind Kind = DayKind::Normal;
    UtcTime Sunrise = 0;  // only for a normal day
    UtcTime Sunset = 0;
    double DaylightHours = 0;  // 24 for polar day, 0 for polar night
};
SunDay SunTimes(double lat, double lonWest, const CivilDate& date);

// The critical hours: the two hours after sunrise and the two hours before
// sunset (they overlap on a day shorter than four hours).
struct CriticalHours {
    UtcTime MorningStart = 0, MorningEnd = 0;
    UtcTime EveningStart = 0, EveningEnd = 0;
};
CriticalHours CriticalHoursOf(const SunDay& day);

constexpr double kCriticalSeconds = 2 * 3600.0;

}  // namespace corvex
