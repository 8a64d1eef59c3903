#pragma once
// Whether a folder holds the program's station data, and what to tell a
// user who started the program somewhere else.

#include <string>

namespace corvex {

// True when `directory` holds at least one channel file (digits followed by
// "x.dat", in any letter case).
bool FolderHasChannelFiles(const std::string& directory = ".");

// The one notice for a folder without channel files: where the program
// looked and what the folder needs.
std::string MissingStationDataNotice(const std::string& directory);

}  // namespace corvex
