// The city and call lists: any file contents as both lists, and every line
// of it through the column readers of both.

#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "datafiles/LineReader.h"
#include "datafiles/Lists.h"
#include "foundation/Session.h"

using namespace corvex;
using corvex::fuzz::Fail;

namespace {

void CheckTable(const std::vector<std::string>& lines, int16_t count, int limit, const char* list) {
    // Checked before the cast below: a count of -1 would wrap round to 0 there and agree with an
    // empty table.
    if (count < 0 || count > limit) Fail(std::string(list) + ": an entry count outside the table");
    // Slot 0 holds no entry, so 3 entries need 4 lines and the loop below starts at 1.
    if (lines.size() != static_cast<size_t>(count) + 1) Fail(std::string(list) + ": count and table disagree");
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty()) Fail(std::string(list) + ": an empty line was stored");
        if (lines[i].size() > LineReader::kMaxLineLength) Fail(std::string(list) + ": a line above the cap");
    }
}

void ParseLine(const std::string& line) {
    const CityLineFields city = ParseCityLine(line);
    if (city.Name.size() > 26) Fail("a city name wider than its columns");
    // Written as negated range tests so that a NaN, which fails every comparison, is reported too.
    // The longitude must also not be negative.
    if (!(std::fabs(city.Lat) <= 1e10f) || !(city.Lon >= 0 && city.Lon <= 1e10f)) {
        Fail("a city coordinate outside what a typed entry can give");
    }
    const CallLineFields call = ParseCallLine(line);
    if (call.HomeName.size() > 25 || call.LatText.size() > 9 || call.LonText.size() > 9) {
        Fail("a call-list field wider than its columns");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    corvex::fuzz::EnterPrivateDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    corvex::fuzz::WriteWorkFile(kCityListFile, data, size);
    corvex::fuzz::WriteWorkFile(kCallListFile, data, size);

    Session session;
    LoadLists(session, ".");
    CheckTable(session.CityLines, session.CityCount, kMaxCityEntries, "city list");
    // The call table may be left empty after loading and is then skipped. The city table has no
    // such exception: even with no entries it must have its slot 0.
    if (!session.CallLines.empty()) CheckTable(session.CallLines, session.CallCount, kMaxCallEntries, "call list");

    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The whole input goes through once as a single line, line breaks included, before it is
    // split.
    ParseLine(bytes);
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        // The last line may lack its line break. "ab\ncd" gives "ab" from 0 to 2, then "cd" from 3
        // to 5, and start becomes 6, which ends the loop.
        if (end == std::string::npos) end = bytes.size();
        ParseLine(bytes.substr(start, end - start));
        start = end + 1;
    }
    return 0;
}
