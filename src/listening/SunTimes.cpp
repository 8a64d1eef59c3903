/*
 * Computes the sun's position, sunrise and sunset, and converts between dates, moments and text. A
 * moment is a count of seconds from 1970-01-01 0h UTC, and longitudes are positive to the west.
 * SunTermsAt supplies declination and equation of time to SolarPosition and SunTimes;
 * DaysFromCivil and CivilFromDays, inverse to each other, carry the calendar side.
 */
#include "listening/SunTimes.h"

#include <cmath>
#include <cstdio>

namespace corvex {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSecondsPerDay = 86400.0;
// The sun's centre at sunrise and sunset: refraction and the upper limb.
constexpr double kHorizonZenith = 90.833;

double Radians(double degrees) { return degrees * kPi / 180.0; }
double Degrees(double radians) { return radians * 180.0 / kPi; }

double Wrap360(double degrees) {
    // fmod keeps the sign of its argument, so -10 stays -10 and is brought to 350 below.
    double d = std::fmod(degrees, 360.0);
    return d < 0 ? d + 360.0 : d;
}

// Julian centuries since J2000.0.
double JulianCentury(UtcTime time) {
    const double julianDay = time / kSecondsPerDay + 2440587.5;
    return (julianDay - 2451545.0) / 36525.0;
}

struct SunTerms {
    double declination;     // degrees
    double equationOfTime;  // minutes
};

// The mean longitude plus the equation of the centre gives the apparent longitude; that and the
// tilt of the axis give the declination.
SunTerms SunTermsAt(UtcTime time) {
    const double t = JulianCentury(time);
    const double meanLong = Wrap360(280.46646 + t * (36000.76983 + t * 0.0003032));
    const double meanAnomaly = 357.52911 + t * (35999.05029 - 0.0001537 * t);
    const double eccentricity = 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
    const double m = Radians(meanAnomaly);
    const double centre = std::sin(m) * (1.914602 - t * (0.004817 + 0.000014 * t)) +
                          std::sin(2 * m) * (0.019993 - 0.000101 * t) + std::sin(3 * m) * 0.000289;
    const double omega = Radians(125.04 - 1934.136 * t);
    const double apparentLong = meanLong + centre - 0.00569 - 0.00478 * std::sin(omega);
    const double seconds = 21.448 - t * (46.8150 + t * (0.00059 - t * 0.001813));
    const double meanObliquity = 23.0 + (26.0 + seconds / 60.0) / 60.0;
    const double obliquity = Radians(meanObliquity + 0.00256 * std::cos(omega));

    SunTerms terms;
    terms.declination = Degrees(std::asin(std::sin(obliquity) * std::sin(Radians(apparentLong))));
    const double y = std::pow(std::tan(obliquity / 2), 2);
    const double l0 = Radians(meanLong);
    const double e = eccentricity;
    const double eq = y * std::sin(2 * l0) - 2 * e * std::sin(m) + 4 * e * y * std::sin(m) * std::cos(2 * l0) -
                      0.5 * y * y * std::sin(4 * l0) - 1.25 * e * e * std::sin(2 * m);
    // The sum is an angle in radians; the sky turns one degree in four minutes.
    terms.equationOfTime = Degrees(eq) * 4.0;
    return terms;
}

// cos of the hour angle at which the sun's centre is at the horizon zenith;
// beyond +-1 the sun stays below (> 1) or above (< -1).
double HorizonHourAngleCosine(double lat, double declination) {
    const double phi = Radians(lat), delta = Radians(declination);
    // At the equator with declination 0 this is cos 90.833 = -0.0145, an hour angle of 90.833
    // degrees and so a day of about 12.11 hours.
    return std::cos(Radians(kHorizonZenith)) / (std::cos(phi) * std::cos(delta)) - std::tan(phi) * std::tan(delta);
}

// The event of `sign` (-1 rise, +1 set) in seconds from the day's 0h UTC,
// the sun taken where it is at `estimate`. False when the sun does not
// reach the horizon then.
bool EventFromMidnight(double lat, double lonWest, UtcTime midnight, double estimate, int sign, double& seconds) {
    const SunTerms sun = SunTermsAt(midnight + estimate);
    const double c = HorizonHourAngleCosine(lat, sun.declination);
    // Leaves `seconds` as it was, so a caller refining an estimate keeps its last value.
    if (c < -1 || c > 1) return false;
    const double hourAngle = Degrees(std::acos(c));
    // At 75 west, solar noon without the equation of time is 720 + 300 = 1020 minutes, 17:00 UTC;
    // the hour angle goes off or on at the same four minutes a degree.
    seconds = 60.0 * (720.0 + 4.0 * lonWest + sign * 4.0 * hourAngle - sun.equationOfTime);
    return true;
}

bool ReadNumber(const std::string& text, size_t at, size_t digits, int& value) {
    value = 0;
    for (size_t i = at; i < at + digits; ++i) {
        // Exactly `digits` digits are wanted: a sign, a blank or the end of the text fails.
        if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

std::optional<CivilDate> ParseDateAt(const std::string& text) {
    CivilDate d;
    // The length is tested before the dashes are read. Text after the tenth character is ignored,
    // which lets ParseMoment pass its whole text.
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    if (!ReadNumber(text, 0, 4, d.Year) || !ReadNumber(text, 5, 2, d.Month) || !ReadNumber(text, 8, 2, d.Day)) {
        return std::nullopt;
    }
    // The month is checked first, since DaysInMonth uses it as an index.
    if (d.Month < 1 || d.Month > 12 || d.Day < 1 || d.Day > DaysInMonth(d.Year, d.Month)) return std::nullopt;
    return d;
}

}  // namespace

long DaysFromCivil(const CivilDate& date) {
    // Years are counted from March, so a leap day comes last and does not move the months before
    // it. 1970-01-01 is year 1969, day 306: 4 x 146097 + 135080 - 719468 = 0.
    const long y = date.Year - (date.Month <= 2 ? 1 : 0);
    // Division truncates toward zero; the -399 makes it round down for negative years.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yearOfEra = y - era * 400;
    const long m = date.Month;
    const long dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + date.Day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CivilDate CivilFromDays(long days) {
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long dayOfEra = days - era * 146097;
    // Takes out the leap days gone by, so that dividing by 365 gives the year within the 400.
    const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long mp = (5 * dayOfYear + 2) / 153;
    CivilDate date;
    date.Day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    // mp counts from March = 0, so 10 and 11 are January and February, which belong to the next
    // calendar year below.
    date.Month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    date.Year = static_cast<int>(yearOfEra + era * 400 + (date.Month <= 2 ? 1 : 0));
    return date;
}

std::optional<CivilDate> ParseDate(const std::string& text) {
    if (text.size() != 10) return std::nullopt;
    return ParseDateAt(text);
}

std::optional<UtcTime> ParseMoment(const std::string& text) {
    // The one form taken is 2024-06-21T18:00Z, without seconds; 24:00 is refused below.
    if (text.size() != 17 || text[10] != 'T' || text[13] != ':' || text[16] != 'Z') return std::nullopt;
    auto date = ParseDateAt(text);
    int hour = 0, minute = 0;
    if (!date || !ReadNumber(text, 11, 2, hour) || !ReadNumber(text, 14, 2, minute) || hour > 23 || minute > 59) {
        return std::nullopt;
    }
    return static_cast<double>(DaysFromCivil(*date)) * kSecondsPerDay + hour * 3600.0 + minute * 60.0;
}

// floor, not the cast alone, puts a moment before 1970 on its own day: -1 second is day -1,
// 1969-12-31.
CivilDate DateOf(UtcTime time) { return CivilFromDays(static_cast<long>(std::floor(time / kSecondsPerDay))); }

// Local mean solar time, 240 seconds a degree, not a time zone: at 75 west, 02:00 UTC is 21:00 on
// the day before.
CivilDate LocalDateOf(double lonWest, UtcTime time) { return DateOf(time - 240.0 * lonWest); }

std::string ClockSpanText(UtcTime from, UtcTime to) { return ClockText(from) + "-" + ClockText(to); }

std::string ClockText(UtcTime time) {
    // A place off the earth has no sun times; never a number made of NaN.
    if (!std::isfinite(time)) return "--:--";
    // Rounded to the nearest minute and then wrapped into one day, so 23:59:40 reads 00:00.
    const double minutes = std::floor(time / 60.0 + 0.5);
    const long inDay = static_cast<long>(minutes - 1440.0 * std::floor(minutes / 1440.0));
    char text[24];
    std::snprintf(text, sizeof text, "%02ld:%02ld", inDay / 60, inDay % 60);
    return text;
}

std::string MomentText(UtcTime time) {
    // Rounded before the date is taken; otherwise 23:59:40 would show 00:00 with the old date.
    const double rounded = std::floor(time / 60.0 + 0.5) * 60.0;
    const CivilDate d = DateOf(rounded);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d ", d.Year % 10000, d.Month, d.Day);
    return text + ClockText(rounded);
}

SunPosition SolarPosition(UtcTime time) {
    const SunTerms sun = SunTermsAt(time);
    SunPosition p;
    p.Declination = sun.declination;
    p.EquationOfTime = sun.equationOfTime;
    // The sun stands over the meridian where the apparent solar time is noon.
    const double utcMinutes = (time - kSecondsPerDay * std::floor(time / kSecondsPerDay)) / 60.0;
    double lonWest = Wrap360((utcMinutes - 720.0 + sun.equationOfTime) / 4.0);
    // Brought into -180 up to but not including 180. At 18:00 UTC with no equation of time the sun
    // is over (1080 - 720) / 4 = 90 west.
    p.SubsolarLonWest = lonWest >= 180.0 ? lonWest - 360.0 : lonWest;
    return p;
}

double SunElevation(double lat, double lonWest, UtcTime time) {
    const SunPosition sun = SolarPosition(time);
    const double phi = Radians(lat), delta = Radians(sun.Declination);
    const double hourAngle = Radians(sun.SubsolarLonWest - lonWest);
    const double c = std::sin(phi) * std::sin(delta) + std::cos(phi) * std::cos(delta) * std::cos(hourAngle);
    // Rounding can carry c just past 1, where asin gives NaN.
    return Degrees(std::asin(std::fmax(-1.0, std::fmin(1.0, c))));
}

SunDay SunTimes(double lat, double lonWest, const CivilDate& date) {
    const UtcTime midnight = static_cast<double>(DaysFromCivil(date)) * kSecondsPerDay;
    SunDay day;
    // Local solar noon, then each event with the sun taken where it is at
    // the event, refined twice.
    const SunTerms noonSun = SunTermsAt(midnight + 60.0 * (720.0 + 4.0 * lonWest));
    const double noon = 60.0 * (720.0 + 4.0 * lonWest - noonSun.equationOfTime);
    const double c = HorizonHourAngleCosine(lat, SunTermsAt(midnight + noon).declination);
    // Decided by the sun at local noon. Sunrise and Sunset are not filled in here, so callers look
    // at Kind first. A NaN passes both tests and runs on into the times, which ClockText shows as
    // dashes.
    if (c > 1 || c < -1) {
        day.Kind = c > 1 ? DayKind::PolarNight : DayKind::PolarDay;
        day.DaylightHours = c > 1 ? 0 : 24;
        return day;
    }
    const double halfDay = 240.0 * Degrees(std::acos(c));
    double rise = noon - halfDay, set = noon + halfDay;
    for (int pass = 0; pass < 2; ++pass) {
        // The estimate goes in by value, so the same variable can take the result.
        EventFromMidnight(lat, lonWest, midnight, rise, -1, rise);
        EventFromMidnight(lat, lonWest, midnight, set, +1, set);
    }
    // The rise may be negative or the set beyond 86400: at 165 east noon is near 01:00 UTC, and
    // the sunrise falls on the UTC day before.
    day.Sunrise = midnight + rise;
    day.Sunset = midnight + set;
    day.DaylightHours = (set - rise) / 3600.0;
    return day;
}

// Meant for a day of Kind Normal, the one kind for which SunTimes sets the times. On a day shorter
// than twice kCriticalSeconds the two spans overlap.
CriticalHours CriticalHoursOf(const SunDay& day) {
    CriticalHours h;
    h.MorningStart = day.Sunrise;
    h.MorningEnd = day.Sunrise + kCriticalSeconds;
    h.EveningStart = day.Sunset - kCriticalSeconds;
    h.EveningEnd = day.Sunset;
    return h;
}

}  // namespace corvex
