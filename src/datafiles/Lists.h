#pragma once
// The city list Corvo.lst and the call list StationsCall.DAT, which lie
// beside the program. Both are read once at start-up into tables of whole
// lines; only a few fixed columns of a line are ever interpreted.

#include <string>

namespace corvex {

struct Session;

inline constexpr const char* kCityListFile = "Corvo.lst";
inline constexpr const char* kCallListFile = "StationsCall.DAT";
constexpr int kMaxCityEntries = 3400;
constexpr int kMaxCallEntries = 9000;

// Fills CityListPath, CityLines, CityCount, then CallListPath, CallLines,
// CallCount from the lists in `programDirectory`. Entries are numbered from
// 1 (entry 0 is never used); empty lines are skipped, a line of blanks is an
// entry. False on the first failure (a file that cannot be opened or read,
// or more entries than the table holds): the entries stored so far stay, and
// when the city list fails the call list is not read.
bool LoadLists(Session& session, const std::string& programDirectory);

// A call-list line: the home name (columns 15 to 39, unchanged) and the
// latitude and longitude texts (columns 54 to 62 and 64 to 72, trimmed),
// which the home dialog reads as typed entries.
struct CallLineFields {
    std::string HomeName;
    std::string LatText;
    std::string LonText;
};
CallLineFields ParseCallLine(const std::string& line);

// A city-list line: the place name (columns 12 to 37, unchanged), the
// latitude (columns 38 to 46) and the longitude as degrees west (columns 48
// to 56, its absolute value).
struct CityLineFields {
    std::string Name;
    float Lat = 0;
    float Lon = 0;
};
CityLineFields ParseCityLine(const std::string& line);

}  // namespace corvex
