#pragma once
// Channel station files: one per channel, named by the frequency followed by
// "x.dat", each record line followed by its tower lines.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace corvex {

struct TowerEntry {
    std::string Switch;  // "0": placed from the reference point; "1": from the previous tower
    float FieldRatio = 0;
    float Height = 0;
    float Phase = 0;    // degrees
    float Spacing = 0;  // electrical degrees
    float Bearing = 0;  // degrees clockwise from true north
};

constexpr int kMaxTowers = 12;

struct StationRecord {
    std::string CallSign;
    std::string City;
    std::string State;
    std::string Country;
    std::string HoursCode;
    float Latitude = 0;   // degrees, + north
    float Longitude = 0;  // degrees, + west
    float Power = 0;      // kW
    int16_t TowerCount = 0;
    // Element 0 is the array's reference point and stays zero; towers occupy
    // elements 1 to TowerCount.
    std::array<TowerEntry, kMaxTowers + 1> Towers{};
};

// Limits far beyond any station, within which every drawing of a record
// (its pattern on the map or a page at the largest scale, its tower layout)
// stays well inside the drawing range.
constexpr float kLargestPower = 1e5f;    // kW
constexpr float kLargestSpacing = 1e5f;  // electrical degrees

// Whether a record line holds values a station can have: latitude,
// longitude and power finite, the latitude within 90 degrees of the
// equator, the longitude within 360 (files may count longitudes past 180),
// the power within kLargestPower either way (a negative one is left to the
// pattern computation to refuse).
bool PlausibleRecordLine(const StationRecord& record);
// The same, and every tower's values finite, its spacing within
// kLargestSpacing.
bool PlausibleRecord(const StationRecord& record);

// "1230x.dat" for 1230 kHz; a frequency with a fraction gives a name that
// no channel file has. Some messages name the file with the suffix "x.DAT".
std::string ChannelFileName(float frequency, const char* suffix = "x.dat");

// The twelve fields of a record line as the file has them, blanks and letter
// case kept; Field[1] to Field[12]. A line with fewer fields repeats the last
// field it has in the missing ones.
struct RecordFields {
    std::array<std::string, 13> Field;
};
RecordFields SplitRecordFields(const std::string& line);

// How a reading ended. Every reader below also ends with a failure when
// memory runs out on the way (a caller keeping what it is handed), rather
// than with an exception.
struct ChannelReadResult {
    bool ok = true;
    std::string fileName;      // the name the reader opened (or tried to)
    bool outOfMemory = false;  // the failure was the memory's
};

// Main-map reader: every record with all its tower lines, in file order.
// A record whose values no station can have (PlausibleRecord) is passed
// over. The end of the file inside a record's tower lines ends the reading
// without that record. A missing file, an unreadable line or a tower count
// above 12 is an error for the caller.
ChannelReadResult ReadChannelRecords(float frequency, const std::function<void(StationRecord&)>& useRecord);

// What the station lookup searches for: the record picked in the browser.
struct StationKey {
    std::string CallSign;  // compared with the file's call sign trimmed and upper-cased
    std::string HoursCode;
    int16_t TowerCount = 0;
};

// Station lookup (browser, tower window, station printing): the records that
// match `key` with every tower's field ratio above 0. Reads to the end of the
// file, so when several match, `record` holds the last. `found` counts them.
// A match whose tower lines the file cuts off, or whose values no station
// can have, is a damaged file: the reading stops there with an error.
// `useRecord`, when given, sees each match in `record` as it is found (it may
// change it); when it returns false the reading stops there.
ChannelReadResult LookupStation(float frequency, const StationKey& key, StationRecord& record, int& found,
                                const std::function<bool(StationRecord&)>& useRecord = {});
// The same lookup, handing over every matching record as it is read;
// `sameCallAndHours` (when given) first sees each record line whose call
// sign and hours code match, whatever its tower count.
ChannelReadResult LookupStation(float frequency, const StationKey& key,
                                const std::function<void(StationRecord&)>& useMatch,
                                const std::function<void(const StationRecord&)>& sameCallAndHours = {});

// Station listing: every record line whose trimmed call sign equals
// `callSign`, parsed and as its file text; tower lines are not read.
// `useRecord` returns false to stop the listing there.
ChannelReadResult ListStations(float frequency, const std::string& callSign,
                               const std::function<bool(const StationRecord&, const RecordFields&)>& useRecord);

// Position scan (all-stations display, opening map): every record line
// (starting with a digit 1 to 9, with more fields than a tower line) except
// the file's last line, read without towers; one whose values no station
// can have is passed over.
ChannelReadResult ScanStationPositions(float frequency, const std::function<void(const StationRecord&)>& useRecord);

// Splits a record line into the record's fields 2 to 12 (tower count
// included); the towers are left alone.
void ParseRecordLine(const std::string& line, StationRecord& record);
// Splits a tower line into `tower`.
void ParseTowerLine(const std::string& line, TowerEntry& tower);

}  // namespace corvex
