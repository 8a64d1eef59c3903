#include "datafiles/Lists.h"

#include <cmath>
#include <vector>

#include "datafiles/FileLookup.h"
#include "datafiles/LineReader.h"
#include "foundation/Session.h"
#include "foundation/Text.h"

namespace corvex {

namespace {

// Reads one list into `lines` (entry 0 unused) and `count`; false when the
// file cannot be opened or read or holds more than `limit` entries.
bool LoadList(const std::string& directory, const char* name, int limit, std::string& path,
              std::vector<std::string>& lines, int16_t& count) {
    count = 0;
    lines.assign(1, std::string());
    path = directory + "/" + name;
    // The list may have been shipped in another letter case.
    if (auto found = FindFileIgnoringCase(name, directory)) path = *found;

    LineReader reader(path);
    if (!reader.IsOpen()) return false;
    std::string line;
    while (reader.Next(line)) {
        if (line.empty()) continue;
        if (count == limit) return false;
        lines.push_back(line);
        ++count;
    }
    return !reader.Failed();
}

// Characters `first` (counted from 1) to `first + width - 1`, or what of
// them the line holds.
std::string Columns(const std::string& line, size_t first, size_t width) {
    if (line.size() < first) return std::string();
    return line.substr(first - 1, width);
}

float ColumnNumber(const std::string& line, size_t first, size_t width) {
    std::string text = Columns(line, first, width);
    return ParseEntry(text);
}

}  // namespace

bool LoadLists(Session& session, const std::string& programDirectory) {
    if (!LoadList(programDirectory, kCityListFile, kMaxCityEntries, session.CityListPath, session.CityLines,
                  session.CityCount)) {
        return false;
    }
    return LoadList(programDirectory, kCallListFile, kMaxCallEntries, session.CallListPath, session.CallLines,
                    session.CallCount);
}

CallLineFields ParseCallLine(const std::string& line) {
    return CallLineFields{Columns(line, 15, 25), TrimBlanks(Columns(line, 54, 9)), TrimBlanks(Columns(line, 64, 9))};
}

CityLineFields ParseCityLine(const std::string& line) {
    return CityLineFields{Columns(line, 12, 26), ColumnNumber(line, 38, 9), std::fabs(ColumnNumber(line, 48, 9))};
}

}  // namespace corvex
