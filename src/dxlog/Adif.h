#pragma once
// The log in ADIF 3, the exchange format of amateur and SWL logs: each field
// "<NAME:LENGTH>value", the length in bytes of its UTF-8 text, a record
// ended by <EOR>, the header by <EOH>.

#include <string>
#include <vector>

#include "datafiles/LogDatabase.h"

namespace corvex {

// The 6-character Maidenhead locator of a place ("EN61fv"); longitude
// positive west, as everywhere in the program.
std::string MaidenheadLocator(double lat, double lonWest);

// The ADIF text of `entries`: a header (made by Corvex at `exportedUtc`)
// and one record each.
std::string WriteAdif(const std::vector<LogEntry>& entries, int64_t exportedUtc);

struct AdifReading {
    bool ok = true;
    std::string problem;            // where the text is not ADIF
    std::vector<LogEntry> entries;  // the medium-wave records
    int outsideBand = 0;            // records outside 530 to 1700 kHz
    int incomplete = 0;             // records without a call, frequency, date or time
};
// Reads what other programs write: field names in any letter case and any
// order, <EOH> and <EOR> in either case, fields this log has no place for
// passed over. A record without this program's own fields takes its home
// from MY_GRIDSQUARE (the square's middle), else `homeLat`, `homeLon`.
AdifReading ReadAdif(const std::string& text, double homeLat, double homeLon);

struct AdifImport {
    LogResult result;
    int added = 0;
    int alreadyThere = 0;
    int leftOut = 0;
    std::string Summary() const;  // "added 3, already there 1, left out 2 (...)"
    std::string detail;           // why those were left out
};
// Reads `text`, copies the log aside (kLogBeforeImportFileName beside it)
// and adds the records in one transaction. Nothing is added when the text
// is not ADIF or the copy fails.
AdifImport ImportAdif(const std::string& text, double homeLat, double homeLon, const std::string& path = kLogFileName,
                      const std::string& copyPath = kLogBeforeImportFileName);

}  // namespace corvex
