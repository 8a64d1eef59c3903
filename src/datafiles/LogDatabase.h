#pragma once
// The DX log: every station heard, kept in Corvex-log.sqlite of the data
// folder. Each change is one transaction; the file carries its own mark and
// schema version, and a file that is damaged, foreign or newer than this
// program is reported and left exactly as it is.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace corvex {

inline constexpr const char* kLogFileName = "Corvex-log.sqlite";
// Where an import copies the log before it adds to it.
inline constexpr const char* kLogBeforeImportFileName = "Corvex-log-before-import.sqlite";

// The schema this program writes (PRAGMA user_version).
inline constexpr int kLogSchemaVersion = 1;

struct LogEntry {
    int64_t Id = 0;          // the row in the log; 0 before it is stored
    int64_t Utc = 0;         // seconds since 1970-01-01 00:00 UTC, a whole minute
    float FrequencyKhz = 0;  // kHz
    std::string Call;        // upper case
    std::string City;        // UTF-8, as the record has them
    std::string State;
    std::string Country;
    std::string Hours;
    double DistanceKm = 0;      // from home, 0.1 km
    double AimDeg = 0;          // at home toward the station, 0.1 degree
    double HomeLat = 0;         // degrees, + north, 0.000001
    double HomeLon = 0;         // degrees, + west, 0.000001
    std::optional<double> E50;  // the predicted T50 field at home then, dB(uV/m), 0.01
    std::string Note;
    bool Qsl = false;  // a reply was received

    bool operator==(const LogEntry&) const = default;
};

// How a use of the log ended; `problem` says why it failed ("Corvex-log.sqlite
// is not a Corvex log ... it is left as it is").
struct LogResult {
    bool ok = true;
    std::string problem;
};

// Every entry, oldest first. A log file that does not exist yet is an
// empty log.
LogResult ReadLog(std::vector<LogEntry>& entries, const std::string& path = kLogFileName);

struct LogAddCounts {
    int added = 0;
    int alreadyThere = 0;  // same call, frequency and minute as an entry of the log
};
// Adds `entries` in one transaction (the log is made when it does not exist
// yet); an entry already in the log is not added twice. The Id of each added
// entry is set.
LogResult AddToLog(std::vector<LogEntry>& entries, LogAddCounts& counts, const std::string& path = kLogFileName);

// Stores the note and the QSL mark of the entry `entry.Id`.
LogResult UpdateLogEntry(const LogEntry& entry, const std::string& path = kLogFileName);
LogResult DeleteLogEntry(int64_t id, const std::string& path = kLogFileName);

// The call signs logged on the channel `frequency`.
LogResult HeardCalls(float frequency, std::set<std::string>& calls, const std::string& path = kLogFileName);

// Copies the log file, byte for byte, to `copyPath` (nothing when there is
// no log yet).
LogResult CopyLogAside(const std::string& copyPath, const std::string& path = kLogFileName);

}  // namespace corvex
