#pragma once
// What the log is made of and what it adds up to: the entry of a station
// heard at a moment (its record, its distance and aim from home, its
// predicted field then), the totals a DXer counts, and the log as CSV.

#include <optional>
#include <string>
#include <vector>

#include "datafiles/LogDatabase.h"
#include "listening/SunTimes.h"

namespace corvex {

struct Session;

// A station heard: the channel, the call sign, the hours code of its record
// (empty: the record on the air at its site then, else its first), the
// moment and the listener's note.
struct LogRequest {
    float Frequency = 0;
    std::string Call;
    std::string Hours;
    UtcTime Moment = 0;
    std::string Note;
};

struct LogOutcome {
    bool ok = false;
    std::string problem;  // why nothing was logged
    LogEntry entry;       // as stored
    bool alreadyThere = false;
};

// The entry of `request` from the channel file, for the session's home and
// ground, without storing it.
LogOutcome MakeLogEntry(const Session& session, const LogRequest& request);
// The same, stored in the log of `path`: the one way a station is logged
// (the station browser, corvex-cli log add).
LogOutcome LogStation(const Session& session, const LogRequest& request, const std::string& path = kLogFileName);

// "YYYY-MM-DDTHH:MMZ" of a moment, the minute it is in.
std::string LogMomentText(int64_t utc);
// A moment counted in whole minutes: the minute `time` is in.
int64_t WholeMinute(UtcTime time);

struct LogTotals {
    int stations = 0;   // distinct call signs
    int channels = 0;   // distinct frequencies
    int states = 0;     // distinct states and provinces (country and state)
    int countries = 0;  // distinct countries
    std::optional<LogEntry> farthest;
};
LogTotals TotalsOf(const std::vector<LogEntry>& entries);

// The states and provinces of the USA and Canada in the bundled city list
// (the session's CityLines, "US NY", "CA ON") that no entry has yet, as
// "NY", in the list's order.
std::vector<std::string> StatesNotLogged(const Session& session, const std::vector<LogEntry>& entries);

// Whether `entry` shows under the log window's search `text`: its call,
// city, state, country or note contains it, in any letter case (ASCII).
bool EntryMatches(const LogEntry& entry, const std::string& text);

// The totals in one line, as the log window shows them.
std::string TotalsText(const LogTotals& totals);

// The CSV header of the log and one line of an entry (with its line end).
extern const char* const kLogCsvHeader;
std::string LogCsvLine(const LogEntry& entry);

// The text of an E50 as the list shows it ("54.20"; empty when there is none).
std::string E50Text(const std::optional<double>& e50);

}  // namespace corvex
