/*
 * Prints the sunrise, sunset, critical hours and length of daylight for one place and date. The
 * arguments are checked first, then SunTimes gives the day, from which the critical hours are
 * derived only when the sun both rises and sets.
 */
#include "app/cli_sun.h"

#include <cstdio>
#include <ctime>
#include <ostream>

#include "app/cli_support.h"
#include "listening/SunTimes.h"

namespace corvex {

int RunSunCommand(const std::vector<std::string>& args, std::ostream& out) {
    Arguments a = SplitArguments(args, 0, {"--at", "--date"});
    RejectUnknown(a, {}, 0);
    float lat = 0, lon = 0;
    PlaceArgument("--at", a.Required("--at"), lat, lon);
    // The current time gives the default date; a --date that parses replaces it.
    CivilDate date = DateOf(static_cast<double>(std::time(nullptr)));
    if (auto v = a.Optional("--date")) {
        auto parsed = ParseDate(*v);
        if (!parsed) throw UsageError{"--date needs YYYY-MM-DD, not \"" + *v + "\""};
        date = *parsed;
    }
    const SunDay day = SunTimes(lat, lon, date);
    if (day.Kind != DayKind::Normal) {
        // Without a sunrise or sunset there are no clock times to show, so the three lines carry
        // the same words. The daylight line below is printed in either case.
        const char* kind = day.Kind == DayKind::PolarDay ? "polar day" : "polar night";
        out << "sunrise " << kind << "\nsunset " << kind << "\ncritical " << kind << "\n";
    } else {
        const CriticalHours h = CriticalHoursOf(day);
        out << "sunrise " << ClockText(day.Sunrise) << "\nsunset " << ClockText(day.Sunset) << "\ncritical "
            << ClockSpanText(h.MorningStart, h.MorningEnd) << " " << ClockSpanText(h.EveningStart, h.EveningEnd)
            << "\n";
    }
    char daylight[32];
    std::snprintf(daylight, sizeof daylight, "daylight %.2f\n", day.DaylightHours);
    out << daylight;
    return 0;
}

}  // namespace corvex
