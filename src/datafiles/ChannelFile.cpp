#include "datafiles/ChannelFile.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <span>

#include "datafiles/FileLookup.h"
#include "datafiles/LineReader.h"
#include "foundation/NumberForms.h"
#include "foundation/Text.h"

namespace corvex {

bool PlausibleRecordLine(const StationRecord& r) {
    const bool finite = std::isfinite(r.Latitude) && std::isfinite(r.Longitude) && std::isfinite(r.Power);
    return finite && std::fabs(r.Latitude) <= 90 && std::fabs(r.Longitude) <= 360 &&
           std::fabs(r.Power) <= kLargestPower;
}

bool PlausibleRecord(const StationRecord& r) {
    if (!PlausibleRecordLine(r)) return false;
    const int count = std::clamp<int>(r.TowerCount, 0, kMaxTowers);
    for (int i = 1; i <= count; ++i) {
        const TowerEntry& t = r.Towers[i];
        for (float value : {t.FieldRatio, t.Height, t.Phase, t.Spacing, t.Bearing}) {
            if (!std::isfinite(value)) return false;
        }
        if (std::fabs(t.Spacing) > kLargestSpacing) return false;
    }
    return true;
}

std::string ChannelFileName(float frequency, const char* suffix) {
    return TrimBlanks(GeneralNumber(frequency)) + suffix;
}

namespace {

// Fills `fields` with the line's comma fields in order, for record and tower
// lines alike. One field variable serves the whole line, so a short line
// repeats the last field it has in the missing ones.
void SplitCommaFields(const std::string& line, std::span<std::string> fields) {
    std::string text = line;
    std::string field;
    for (std::string& slot : fields) {
        NextCommaField(text, field);
        slot = field;
    }
}

// Fills the record from the line's fields (10 and 11 are not used); false
// when the tower count is no 16-bit number.
bool ParseRecordFields(const RecordFields& fields, StationRecord& record) {
    const auto& f = fields.Field;
    record.CallSign = TrimBlanks(f[2]);
    record.City = TrimBlanks(f[3]);
    record.State = TrimBlanks(f[4]);
    record.Country = TrimBlanks(f[5]);
    record.HoursCode = TrimBlanks(f[6]);
    record.Latitude = LeadingFloat(f[7]);
    record.Longitude = LeadingFloat(f[8]);
    record.Power = LeadingFloat(f[9]);
    double count = std::nearbyint(LeadingNumber(f[12]));
    if (!(count >= -32768 && count <= 32767)) {
        record.TowerCount = 0;
        return false;
    }
    record.TowerCount = static_cast<int16_t>(count);
    return true;
}

bool SplitRecordLine(const std::string& line, StationRecord& record) {
    return ParseRecordFields(SplitRecordFields(line), record);
}

// Opens the channel file of `frequency`; `result` names it either way and
// records the failure when there is no readable file.
std::unique_ptr<LineReader> OpenChannel(float frequency, ChannelReadResult& result) {
    result.fileName = ChannelFileName(frequency);
    auto found = FindFileIgnoringCase(result.fileName);
    std::unique_ptr<LineReader> reader;
    if (found) reader = std::make_unique<LineReader>(*found);
    if (!reader || !reader->IsOpen()) {
        result.ok = false;
        return nullptr;
    }
    return reader;
}

// For the position scan, which reads no tower lines and so tells record
// lines by their look: a record line starts with a digit 1 to 9. A tower
// line whose switch is "1" does too, so a line must also have more fields
// than a tower line's six.
bool IsRecordLine(const std::string& line) {
    if (line.empty() || line[0] < '1' || line[0] > '9') return false;
    std::string text = line, field;
    for (int i = 0; i < 7; ++i) {
        if (text.empty()) return false;
        NextCommaField(text, field);
    }
    return true;
}

// What a tower without field does to the reading of a record's tower lines.
enum class FieldlessTower { kKept, kEndsRecord };

// How the reading of a record's tower lines ended.
enum class TowerLines {
    kRead,       // every tower of the record
    kTooMany,    // more towers than the table holds; none is read
    kFileEnds,   // the file ends before the record's last tower line
    kFieldless,  // a tower without field ended the record (FieldlessTower::kEndsRecord)
};

// Reads the tower lines of `record` into its table, each into `line` first.
// A record ended by a tower without field leaves its remaining tower lines
// to be read as ordinary lines.
TowerLines ReadTowerLines(LineReader& file, std::string& line, StationRecord& record, FieldlessTower fieldless) {
    if (record.TowerCount > kMaxTowers) return TowerLines::kTooMany;
    for (int i = 1; i <= record.TowerCount; ++i) {
        if (!file.Next(line)) return TowerLines::kFileEnds;
        ParseTowerLine(line, record.Towers[i]);
        if (fieldless == FieldlessTower::kEndsRecord && record.Towers[i].FieldRatio == 0) {
            return TowerLines::kFieldless;
        }
    }
    return TowerLines::kRead;
}

// What a reader does after a line.
enum class Then {
    kReadOn,  // on to the next line
    kEnd,     // ends the reading as the end of the file does: a read failure still counts
    kStop,    // its caller wants no more: the reading ends well
    kFail,    // the file is damaged: the reading fails
};

// Reads the channel file of `frequency` line by line, handing each line and
// the file (for the tower lines that follow a record line) to `readLine`,
// which answers with a Then. A missing file, a read failure and memory
// running out on the way fail the reading.
template <typename ReadLine>
ChannelReadResult ReadLines(float frequency, const ReadLine& readLine) {
    try {
        ChannelReadResult result;
        auto file = OpenChannel(frequency, result);
        if (!file) return result;
        Then then = Then::kReadOn;
        std::string line;
        while (then == Then::kReadOn && file->Next(line)) then = readLine(line, *file);
        if (then == Then::kFail || (then != Then::kStop && file->Failed())) result.ok = false;
        return result;
    } catch (const std::bad_alloc&) {
        ChannelReadResult failed;
        failed.ok = false;
        failed.outOfMemory = true;
        failed.fileName = ChannelFileName(frequency);
        return failed;
    }
}

}  // namespace

RecordFields SplitRecordFields(const std::string& line) {
    RecordFields fields;
    SplitCommaFields(line, std::span(fields.Field).subspan(1));
    return fields;
}

void ParseRecordLine(const std::string& line, StationRecord& record) { SplitRecordLine(line, record); }

void ParseTowerLine(const std::string& line, TowerEntry& tower) {
    std::array<std::string, 6> fields;
    SplitCommaFields(line, fields);
    tower.Switch = fields[0];
    tower.FieldRatio = LeadingFloat(fields[1]);
    tower.Height = LeadingFloat(fields[2]);
    tower.Phase = LeadingFloat(fields[3]);
    tower.Spacing = LeadingFloat(fields[4]);
    tower.Bearing = LeadingFloat(fields[5]);
}

ChannelReadResult ReadChannelRecords(float frequency, const std::function<void(StationRecord&)>& useRecord) {
    StationRecord record;
    return ReadLines(frequency, [&](std::string& line, LineReader& file) {
        if (line.empty()) return Then::kReadOn;  // a stray blank line is no record
        if (!SplitRecordLine(line, record)) return Then::kFail;
        // The map draws a tower without field like any other.
        const TowerLines towers = ReadTowerLines(file, line, record, FieldlessTower::kKept);
        if (towers == TowerLines::kTooMany) return Then::kFail;
        // A record the end of the file cuts off is left out; the map keeps
        // the records before it.
        if (towers == TowerLines::kFileEnds) return Then::kEnd;
        // The map passes over a record no station can have and draws the others.
        if (PlausibleRecord(record)) useRecord(record);
        return Then::kReadOn;
    });
}

namespace {

// The station lookup; `useMatch` returns false to stop the reading there.
ChannelReadResult LookupMatches(float frequency, const StationKey& key,
                                const std::function<bool(StationRecord&)>& useMatch,
                                const std::function<void(const StationRecord&)>& sameCallAndHours) {
    const std::string wantedCall = UpperCase(TrimBlanks(key.CallSign));
    StationRecord candidate;
    return ReadLines(frequency, [&](std::string& line, LineReader& file) {
        bool countFits = SplitRecordLine(line, candidate);
        if (UpperCase(candidate.CallSign) != wantedCall || candidate.HoursCode != key.HoursCode) return Then::kReadOn;
        if (sameCallAndHours) sameCallAndHours(candidate);
        if (!countFits || candidate.TowerCount != key.TowerCount) return Then::kReadOn;
        const TowerLines towers = ReadTowerLines(file, line, candidate, FieldlessTower::kEndsRecord);
        // Unlike the map, the lookup takes a tower without field for no match
        // (the browser then draws nothing); the record's remaining tower
        // lines are read as ordinary lines.
        if (towers == TowerLines::kFieldless) return Then::kReadOn;
        // More towers than the table holds fail the reading as in the map.
        // Where the map does without a record cut off by the end of the file
        // or with values no station can have, such a match is a damaged file
        // for the lookup: the station asked for cannot be shown.
        if (towers != TowerLines::kRead || !PlausibleRecord(candidate)) return Then::kFail;
        // The user may rewrite the tower table; the next record starts
        // from the file again.
        StationRecord match = candidate;
        return useMatch(match) ? Then::kReadOn : Then::kStop;
    });
}

}  // namespace

ChannelReadResult LookupStation(float frequency, const StationKey& key, StationRecord& record, int& found,
                                const std::function<bool(StationRecord&)>& useRecord) {
    found = 0;
    return LookupMatches(frequency, key,
                         [&](StationRecord& match) {
                             record = match;
                             ++found;
                             return !useRecord || useRecord(record);
                         },
                         {});
}

ChannelReadResult LookupStation(float frequency, const StationKey& key,
                                const std::function<void(StationRecord&)>& useMatch,
                                const std::function<void(const StationRecord&)>& sameCallAndHours) {
    return LookupMatches(
        frequency, key,
        [&](StationRecord& match) {
            useMatch(match);
            return true;
        },
        sameCallAndHours);
}

ChannelReadResult ListStations(float frequency, const std::string& callSign,
                               const std::function<bool(const StationRecord&, const RecordFields&)>& useRecord) {
    StationRecord record;
    return ReadLines(frequency, [&](const std::string& line, LineReader&) {
        // Every line is compared as a record line, a tower line too: the
        // call sign alone picks the records, and what the listing shows of
        // them is left to its caller.
        RecordFields fields = SplitRecordFields(line);
        ParseRecordFields(fields, record);
        if (record.CallSign == callSign && !useRecord(record, fields)) return Then::kStop;
        return Then::kReadOn;
    });
}

ChannelReadResult ScanStationPositions(float frequency, const std::function<void(const StationRecord&)>& useRecord) {
    StationRecord record;
    return ReadLines(frequency, [&](const std::string& line, LineReader& file) {
        // The line read last is never examined: in a well-formed file it is
        // a tower line.
        if (file.AtEnd()) return Then::kEnd;
        if (IsRecordLine(line)) {
            SplitRecordLine(line, record);
            // Without its towers only the record line's values can be checked.
            if (PlausibleRecordLine(record)) useRecord(record);
        }
        return Then::kReadOn;
    });
}

}  // namespace corvex
