#pragma once
// Whether a folder holds the program's station data, and what to tell a
// user who started the program somewhere else.

#include <string>

namespace corvex {

// The file that marks the bundled demo station set. It goes with the demo
// channel files: an import of real data leaves it out.
inline constexpr const char* kDemoMarkerFile = "DEMO-DATA.txt";

// Where an import's channel files came from: the FCC's tables, their date,
// the import's date and what it wrote and left out. Written by the import.
inline constexpr const char* kDataSourceFile = "DATA-SOURCE.txt";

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
