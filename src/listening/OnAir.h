#pragma once
// What is on the air at a moment: the record each station uses then at its
// own site, by the sun there, and when that changes.

#include <map>
#include <set>
#include <string>

#include "datafiles/ChannelFile.h"
#include "listening/SunTimes.h"

namespace corvex {

// Critical hours are part of the day.
enum class SunPeriod { Day, Critical, Night };

// The sun's period at a place at a moment; a moment exactly at sunrise is
// day, exactly at sunset night.
SunPeriod PeriodAt(double lat, double lonWest, UtcTime time);

// The hours code a station with records of `codes` uses in `period`: by day
// "D" ("C" in the critical hours when it has one, else "D"), at night "N",
// "U" whenever it has none for the period; empty when it is off the air
// (a daytimer at night).
std::string CodeOnAir(const std::set<std::string>& codes, SunPeriod period);

struct OnAirChoice {
    std::string Code;      // empty: off the air
    bool Changes = false;  // false: no change within the next three days
    UtcTime NextChange = 0;
    std::string NextCode;  // empty: off the air from then
};

// The record a station uses at `time` at its site and its next change.
OnAirChoice ChooseOnAir(const std::set<std::string>& codes, double lat, double lonWest, UtcTime time);

// "D until 23:41", "off until 12:05", "U" (no change ahead).
std::string NextChangeText(const OnAirChoice& choice);

// The records on the air at one moment, channel by channel. A station is a
// call sign (trimmed, upper case); its sun is that of its first record's site.
class OnAirSelection {
public:
    explicit OnAirSelection(UtcTime time) : time_(time) {}
    UtcTime Time() const { return time_; }
    // Whether `record` of the channel `frequency` is on the air. Reads the
    // channel file the first time a channel is asked for.
    bool OnAir(float frequency, const StationRecord& record);
    // The choice of the record's station; nothing on the air when the file
    // cannot be read.
    OnAirChoice ChoiceOf(float frequency, const StationRecord& record);

private:
    const std::map<std::string, OnAirChoice>& Channel(float frequency);
    UtcTime time_;
    std::map<float, std::map<std::string, OnAirChoice>> channels_;
};

}  // namespace corvex
