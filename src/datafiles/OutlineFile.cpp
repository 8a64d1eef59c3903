#include "datafiles/OutlineFile.h"

#include "datafiles/FileLookup.h"
#include "datafiles/LineReader.h"
#include "foundation/Text.h"

namespace corvex {

bool ReadOutlineFile(const std::string& fileName, const std::function<void(const OutlineItem&)>& use,
                     bool skipUnnumbered) {
    auto path = FindFileIgnoringCase(fileName);
    if (!path) return false;
    LineReader reader(*path);
    if (!reader.IsOpen()) return false;

    std::string line, token;
    while (reader.Next(line)) {
        line = TrimBlanks(line);
        if (line.empty()) continue;
        // Only a line with a minus sign can read as -2000; most lines have none.
        if (line.find('-') != std::string::npos && LeadingNumber(line) == -2000) break;
        if (skipUnnumbered && LeadingNumber(line) == 0) continue;
        // A line with one token leaves it in place for the second value.
        NextSpaceField(line, token);
        OutlineItem item;
        item.Lat = LeadingFloat(token);
        NextSpaceField(line, token);
        item.Lon = LeadingFloat(token);
        item.Separator = item.Lat == -100 && item.Lon == -100;
        use(item);
    }
    return !reader.Failed();
}

float NormaliseLongitude(float lon) {
    if (lon > 180) {
        lon -= 360;
        if (lon > 180) lon -= 360;
    }
    if (lon < -180) lon += 360;
    return lon;
}

}  // namespace corvex
