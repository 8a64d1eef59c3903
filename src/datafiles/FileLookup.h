#pragma once
// Data files are named by the program in one letter case or another
// ("1230x.dat", "1230x.DAT"); on a case-sensitive file system the name is
// matched without regard to case.

#include <optional>
#include <string>

namespace corvex {

// The path of the file in `directory` whose name equals `name` ignoring
// ASCII letter case (an exact match first); nothing when there is none.
std::optional<std::string> FindFileIgnoringCase(const std::string& name, const std::string& directory = ".");

// A text that names a file's contents without reading them: which file it is
// (its absolute path, and its device and inode, so that a file put in its
// place is another one), its size and its time of change to the nanosecond.
// Empty when the file does not exist. What is kept from a file is kept under
// its stamp and read again when the stamp changes.
std::string FileStamp(const std::string& path);

}  // namespace corvex
