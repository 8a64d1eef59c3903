/*
 * Recognises station data in a folder by file names and by a few labelled lines, and words the
 * texts shown about it. The functions share no state, so they can be called in any order. Facts
 * parsed by ReadDataSource are what DataSourceLine formats, and both folder checks answer with a
 * plain false on failure or absence.
 */
#include "datafiles/DataFolder.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "datafiles/FileLookup.h"
#include "foundation/Text.h"

namespace corvex {

bool IsChannelFileName(const std::string& name) {
    const std::string suffix = "X.DAT";
    // At least one character must precede the suffix, which also keeps the subtraction below from
    // wrapping and name[0] a real digit candidate.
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
    // The error_code overloads keep an unreadable or missing folder from throwing; the loop then
    // ends and the answer is false.
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        if (IsChannelFileName(it->path().filename().string())) return true;
    }
    return false;
}

std::optional<DataSourceFacts> ReadDataSource(const std::string& directory) {
    const auto path = FindFileIgnoringCase(kDataSourceFile, directory);
    if (!path) return std::nullopt;
    std::ifstream file(*path, std::ios::binary);
    DataSourceFacts facts;
    auto after = [](const std::string& line, const std::string& label) -> std::optional<std::string> {
        if (line.rfind(label, 0) != 0) return std::nullopt;
        return line.substr(label.size());
    };
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Only the first word counts: "LMS (its gis_ copies" gives "LMS", and a value without a
        // blank is taken whole.
        if (auto v = after(line, "source: ")) facts.system = v->substr(0, v->find(' '));
        if (auto v = after(line, "FCC data of: ")) facts.fccDate = v->substr(0, v->find(' '));
        // strtol stops at the blank before the bracketed country list; text without a number gives
        // 0.
        if (auto v = after(line, "stations: ")) facts.stations = std::strtol(v->c_str(), nullptr, 10);
    }
    // A file that would not open ends here too, having given no lines. The station count is not
    // required.
    if (facts.system.empty() || facts.fccDate.empty()) return std::nullopt;
    return facts;
}

std::string DataSourceLine(const DataSourceFacts& facts) {
    // The count with a comma between thousands, as the FCC's own pages write it.
    const std::string digits = std::to_string(facts.stations);
    std::string count;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where a multiple of three digits remains: 6012 has three left at i = 1,
        // giving "6,012". The sign test prevents "-,123".
        if (i > 0 && digits[i - 1] != '-' && (digits.size() - i) % 3 == 0) count += ',';
        count += digits[i];
    }
    return "FCC " + facts.system + " data of " + facts.fccDate + ": " + count +
           (facts.stations == 1 ? " station" : " stations");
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
