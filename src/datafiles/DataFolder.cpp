#include "datafiles/DataFolder.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "datafiles/FileLookup.h"
#include "foundation/Text.h"

namespace corvex {

bool IsChannelFileName(const std::string& name) {
    const std::string suffix = "X.DAT";
    if (name.size() <= suffix.size()) return false;
    const size_t digits = name.size() - suffix.size();
    if (UpperCase(name.substr(digits)) != suffix) return false;
    for (size_t i = 0; i < digits; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i])) && name[i] != '.') return false;
    }
    return std::isdigit(static_cast<unsigned char>(name[0]));
}

bool FolderHasChannelFiles(const std::string& directory) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        if (IsChannelFileName(it->path().filename().string())) return true;
    }
    return false;
}

bool FolderHasDemoMarker(const std::string& directory) {
    return FindFileIgnoringCase(kDemoMarkerFile, directory).has_value();
}

std::string MissingStationDataNotice(const std::string& directory) {
    return "Corvex found no station files in " + directory +
           ".\r\nIt reads the channel files (620x.dat and the like), REGION2.dat and STATES.dat from the folder "
           "it is started in. Start it from the application menu, or from its working folder (~/Corvex after "
           "scripts/run).";
}

}  // namespace corvex
