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

// A record line starts with a digit 1 to 9. A tower line whose switch is "1"
// does too, so a line must also have more fields than a tower line's six.
bool IsRecordLine(const std::string& line) {
    if (line.empty() || line[0] < '1' || line[0] > '9') return false;
    std::string text = line, field;
    for (int i = 0; i < 7; ++i) {
        if (text.empty()) return false;
        NextCommaField(text, field);
    }
    return true;
}

bool TowerCountFits(const StationRecord& record) { return record.TowerCount <= kMaxTowers; }

// Runs `reading` of the file of `frequency`; memory running out on the way
// ends it as that file's failure.
template <typename Reading>
ChannelReadResult Guarded(float frequency, const Reading& reading) {
    try {
        return reading();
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
    return Guarded(frequency, [&] {
        ChannelReadResult result;
        auto file = OpenChannel(frequency, result);
        if (!file) return result;
        LineReader& reader = *file;
        StationRecord record;
        std::string line;
        while (reader.Next(line)) {
            if (line.empty()) continue;  // a stray blank line is no record
            if (!SplitRecordLine(line, record) || !TowerCountFits(record)) {
                result.ok = false;
                return result;
            }
            bool complete = true;
            for (int i = 1; i <= record.TowerCount; ++i) {
                if (!reader.Next(line)) {
                    complete = false;
                    break;
                }
                ParseTowerLine(line, record.Towers[i]);
            }
            if (!complete) break;
            if (PlausibleRecord(record)) useRecord(record);
        }
        if (reader.Failed()) result.ok = false;
        return result;
    });
}

namespace {

// The station lookup; `useMatch` returns false to stop the reading there.
ChannelReadResult LookupMatches(float frequency, const StationKey& key,
                                const std::function<bool(StationRecord&)>& useMatch,
                                const std::function<void(const StationRecord&)>& sameCallAndHours) {
    return Guarded(frequency, [&] {
        ChannelReadResult result;
        auto file = OpenChannel(frequency, result);
        if (!file) return result;
        LineReader& reader = *file;
        const std::string wantedCall = UpperCase(TrimBlanks(key.CallSign));
        StationRecord candidate;
        std::string line;
        while (reader.Next(line)) {
            bool countFits = SplitRecordLine(line, candidate);
            if (UpperCase(candidate.CallSign) != wantedCall || candidate.HoursCode != key.HoursCode) continue;
            if (sameCallAndHours) sameCallAndHours(candidate);
            if (!countFits || candidate.TowerCount != key.TowerCount) continue;
            if (!TowerCountFits(candidate)) {
                result.ok = false;
                return result;
            }
            bool usable = true;
            for (int i = 1; i <= candidate.TowerCount && usable; ++i) {
                if (!reader.Next(line)) {
                    // The file ends inside the record it was asked for.
                    result.ok = false;
                    return result;
                }
                ParseTowerLine(line, candidate.Towers[i]);
                // A tower without field abandons the record; its remaining
                // tower lines are then read as ordinary lines.
                if (candidate.Towers[i].FieldRatio == 0) usable = false;
            }
            if (usable && !PlausibleRecord(candidate)) {
                result.ok = false;
                return result;
            }
            if (usable) {
                // The user may rewrite the tower table; the next record starts
                // from the file again.
                StationRecord match = candidate;
                if (!useMatch(match)) return result;
            }
        }
        if (reader.Failed()) result.ok = false;
        return result;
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
    return Guarded(frequency, [&] {
        ChannelReadResult result;
        auto file = OpenChannel(frequency, result);
        if (!file) return result;
        LineReader& reader = *file;
        StationRecord record;
        std::string line;
        while (reader.Next(line)) {
            RecordFields fields = SplitRecordFields(line);
            ParseRecordFields(fields, record);
            if (record.CallSign == callSign && !useRecord(record, fields)) return result;
        }
        if (reader.Failed()) result.ok = false;
        return result;
    });
}

ChannelReadResult ScanStationPositions(float frequency, const std::function<void(const StationRecord&)>& useRecord) {
    return Guarded(frequency, [&] {
        ChannelReadResult result;
        auto file = OpenChannel(frequency, result);
        if (!file) return result;
        LineReader& reader = *file;
        StationRecord record;
        std::string line;
        while (reader.Next(line)) {
            // The line read last is never examined: in a well-formed file it is
            // a tower line.
            if (reader.AtEnd()) break;
            if (IsRecordLine(line)) {
                SplitRecordLine(line, record);
                if (PlausibleRecordLine(record)) useRecord(record);
            }
        }
        if (reader.Failed()) result.ok = false;
        return result;
    });
}

}  // namespace corvex
