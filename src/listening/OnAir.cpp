/*
 * Works out which record a station uses at a moment. EventsAround gathers sunrises and sunsets,
 * PeriodFrom reads the period from them, and CodeOnAir picks the code. ChooseOnAir repeats this at
 * coming boundaries to find the next change, and OnAirSelection keeps the choices per channel.
 */
#include "listening/OnAir.h"

#include <algorithm>
#include <vector>

#include "foundation/Text.h"

namespace corvex {

namespace {

constexpr double kDay = 86400.0;
constexpr int kDaysAhead = 3;

// The sunrises and sunsets at a place over the days around a moment.
struct SunEvents {
    std::vector<UtcTime> rises, sets;
};

SunEvents EventsAround(double lat, double lonWest, UtcTime time) {
    SunEvents events;
    const long today = DaysFromCivil(DateOf(time));
    // Spans more than the three days searched, because an event of a local date can fall on the
    // neighbouring UTC date, and a boundary needs the events on both sides of it.
    for (long d = today - 2; d <= today + kDaysAhead + 1; ++d) {
        const SunDay day = SunTimes(lat, lonWest, CivilFromDays(d));
        if (day.Kind != DayKind::Normal) continue;
        events.rises.push_back(day.Sunrise);
        events.sets.push_back(day.Sunset);
    }
    return events;
}

// The latest of `times` not after `t`, or the earliest after it.
const UtcTime* LastUpTo(const std::vector<UtcTime>& times, UtcTime t) {
    const UtcTime* found = nullptr;
    // Relies on ascending times. The pointer returned points into the vector, so the events must
    // outlive it.
    for (const UtcTime& x : times) {
        if (x <= t) found = &x;
    }
    return found;
}
const UtcTime* FirstAfter(const std::vector<UtcTime>& times, UtcTime t) {
    for (const UtcTime& x : times) {
        if (x > t) return &x;
    }
    return nullptr;
}

SunPeriod PeriodFrom(const SunEvents& events, double lat, double lonWest, UtcTime t) {
    const UtcTime* rise = LastUpTo(events.rises, t);
    const UtcTime* set = LastUpTo(events.sets, t);
    bool day;
    // With no event behind, the sun's height decides; -0.833 is the same horizon as the zenith of
    // 90.833 that SunTimes uses.
    if (!rise && !set) {
        // Polar day or night all along.
        day = SunElevation(lat, lonWest, t) > -0.833;
    } else {
        day = rise && (!set || *rise > *set);
    }
    if (!day) return SunPeriod::Night;
    const UtcTime* nextSet = FirstAfter(events.sets, t);
    // The morning end is exclusive and the evening start inclusive, so a boundary already belongs
    // to the period it opens; ChooseOnAir depends on this.
    if ((rise && t < *rise + kCriticalSeconds) || (nextSet && t >= *nextSet - kCriticalSeconds)) {
        return SunPeriod::Critical;
    }
    return SunPeriod::Day;
}

}  // namespace

SunPeriod PeriodAt(double lat, double lonWest, UtcTime time) {
    return PeriodFrom(EventsAround(lat, lonWest, time), lat, lonWest, time);
}

std::string CodeOnAir(const std::set<std::string>& codes, SunPeriod period) {
    // With "D" and "N" the critical hours give "D"; with "D" and "U" the night gives "U"; with "D"
    // alone it gives the empty code.
    auto has = [&](const char* code) { return codes.count(code) > 0; };
    if (period == SunPeriod::Critical && has("C")) return "C";
    if (period != SunPeriod::Night && has("D")) return "D";
    if (period == SunPeriod::Night && has("N")) return "N";
    if (has("U")) return "U";
    return "";
}

OnAirChoice ChooseOnAir(const std::set<std::string>& codes, double lat, double lonWest, UtcTime time) {
    const SunEvents events = EventsAround(lat, lonWest, time);
    OnAirChoice choice;
    choice.Code = CodeOnAir(codes, PeriodFrom(events, lat, lonWest, time));
    // The choice can change only where a period begins or ends.
    std::vector<UtcTime> boundaries;
    for (UtcTime r : events.rises) boundaries.insert(boundaries.end(), {r, r + kCriticalSeconds});
    for (UtcTime s : events.sets) boundaries.insert(boundaries.end(), {s - kCriticalSeconds, s});
    // Rises and sets were added apart; sorted, the first differing code is the earliest change.
    std::sort(boundaries.begin(), boundaries.end());
    for (UtcTime b : boundaries) {
        if (b <= time || b > time + kDaysAhead * kDay) continue;
        const std::string code = CodeOnAir(codes, PeriodFrom(events, lat, lonWest, b));
        // A boundary that leaves the code alone is passed over: a station with just "U" has no
        // change.
        if (code != choice.Code) {
            choice.Changes = true;
            choice.NextChange = b;
            choice.NextCode = code;
            break;
        }
    }
    return choice;
}

std::string NextChangeText(const OnAirChoice& choice) {
    const std::string now = choice.Code.empty() ? "off" : choice.Code;
    return choice.Changes ? now + " until " + ClockText(choice.NextChange) : now;
}

const std::map<std::string, OnAirChoice>& OnAirSelection::Channel(float frequency) {
    auto found = channels_.find(frequency);
    if (found != channels_.end()) return found->second;
    struct Station {
        std::set<std::string> codes;
        float lat = 0, lon = 0;
    };
    std::map<std::string, Station> stations;
    ReadChannelRecords(frequency, [&](StationRecord& r) {
        auto [it, added] = stations.try_emplace(UpperCase(TrimBlanks(r.CallSign)));
        if (added) {
            it->second.lat = r.Latitude;
            it->second.lon = r.Longitude;
        }
        it->second.codes.insert(r.HoursCode);
    });
    // The entry is made even when no record was read, so the file is not read again for this
    // channel.
    auto& choices = channels_[frequency];
    for (const auto& [call, station] : stations) {
        choices[call] = ChooseOnAir(station.codes, station.lat, station.lon, time_);
    }
    return choices;
}

OnAirChoice OnAirSelection::ChoiceOf(float frequency, const StationRecord& record) {
    const auto& choices = Channel(frequency);
    auto found = choices.find(UpperCase(TrimBlanks(record.CallSign)));
    return found == choices.end() ? OnAirChoice{} : found->second;
}

bool OnAirSelection::OnAir(float frequency, const StationRecord& record) {
    const OnAirChoice choice = ChoiceOf(frequency, record);
    // Without the test for empty, a record with an empty code would match a station that is off
    // the air.
    return !choice.Code.empty() && choice.Code == record.HoursCode;
}

}  // namespace corvex
