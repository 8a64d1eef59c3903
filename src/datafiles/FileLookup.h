#pragma once
// Data files are named by the program in one letter case or another
// ("1230x.dat", "1230x.DAT"); on a case-sensitive file system the name is
// matched without regard to case.

#include <optional>
#include <string>

namespace corvex {

// The path of the file in `directory` whose name equals `name` ignoring
// ASCII letter case (an exact match first); nothing when there is none.
std::optional<std::string> FindFileIgnoringCase(const std::string& name,
                                                const std::string& directory = ".");

}  // namespace corvex
