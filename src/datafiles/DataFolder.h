#pragma once
// Whether a folder holds the program's station data, and what to tell a
// user who started the program somewhere else.

#include <optional>
#include <string>

namespace corvex {

// The file that marks the bundled demo station set. It goes with the demo
// channel files: an import of real data leaves it out.
inline constexpr const char* kDemoMarkerFile = "DEMO-DATA.txt";

// Where an import's channel files came from: the FCC's tables, their date,
// the import's date and what it wrote and left out. Written by the import.
inline constexpr const char* kDataSourceFile = "DATA-SOURCE.txt";

// What the import's DATA-SOURCE.txt says of the station data.
struct DataSourceFacts {
    std::string system;   // "CDBS" or "LMS"
    std::string fccDate;  // the date of the FCC's tables, YYYY-MM-DD
    long stations = 0;
};

// The facts of `directory`'s DATA-SOURCE.txt (in any letter case); nothing
// when there is none or it lacks the system or the date.
std::optional<DataSourceFacts> ReadDataSource(const std::string& directory = ".");

// The start-up window's line for them: "FCC LMS data of 2026-12-15: 6,012
// stations".
std::string DataSourceLine(const DataSourceFacts& facts);

// True when `directory` holds the demo marker (in any letter case).
bool FolderHasDemoMarker(const std::string& directory = ".");

// True when `name` is a channel file's: digits (a decimal point allowed)
// followed by "x.dat", in any letter case ("620x.dat", "1000.5X.DAT").
bool IsChannelFileName(const std::string& name);

// True when `directory` holds at least one channel file (digits followed by
// "x.dat", in any letter case).
bool FolderHasChannelFiles(const std::string& directory = ".");

// The one notice for a folder without channel files: where the program
// looked and what the folder needs.
std::string MissingStationDataNotice(const std::string& directory);

}  // namespace corvex
