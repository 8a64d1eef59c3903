/*
 * Turns log entries into ADIF text and back. The writer emits length-prefixed fields entry by
 * entry; the reader jumps from tag to tag, gathers a record's fields in a map and has EntryOf
 * judge them when the end-of-record tag arrives. ImportAdif parses the whole text before it
 * touches the log, then copies the log aside and only then adds to it. Longitudes are positive
 * west in the entries, while locators count eastwards, so the sign turns in the two locator
 * functions.
 */
#include "dxlog/Adif.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>

#include "dxlog/DxLog.h"
#include "foundation/BuildInfo.h"
#include "foundation/NumberForms.h"
#include "foundation/Session.h"
#include "foundation/Text.h"
#include "listening/SunTimes.h"

namespace corvex {

namespace {

// This program's own fields, which keep what the standard fields cannot
// (the hours code, the prediction, home to the last digit), so that an
// exported log reads back as it was.
constexpr const char* kHoursField = "APP_CORVEX_HOURS";
constexpr const char* kE50Field = "APP_CORVEX_E50";
constexpr const char* kHomeLatField = "APP_CORVEX_HOME_LAT";
constexpr const char* kHomeLonField = "APP_CORVEX_HOME_LON";

// An empty value leaves the field out, so a reader finds it absent. The length counts the value's
// bytes without the blank that follows: MODE with AM is written with length 2. The reader skips
// that blank while it looks for the next tag.
void Field(std::string& out, const std::string& name, const std::string& value) {
    if (value.empty()) return;
    out += "<" + name + ":" + std::to_string(value.size()) + ">" + value + " ";
}

// The whole trimmed text must be one finite number: "7.2 MHz", an empty text or a leading plus
// gives none. from_chars ignores the locale, so the decimal sign is a point everywhere; it also
// accepts "inf" and "nan", which the isfinite test turns away.
std::optional<double> Number(const std::string& text) {
    const std::string trimmed = TrimBlanks(text);
    double value = 0;
    const char* end = trimmed.data() + trimmed.size();
    const auto [stop, error] = std::from_chars(trimmed.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Reads exactly `count` digits; a sign, a blank or too short a text gives none. Callers keep
// `count` at nine or less so that the value fits an int. A count of 0 gives 0, not none, which is
// why ReadAdif tests for an empty length itself.
std::optional<int> Digits(const std::string& text, size_t from, size_t count) {
    if (from + count > text.size()) return std::nullopt;
    int value = 0;
    for (size_t i = from; i < from + count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// QSO_DATE YYYYMMDD and TIME_ON HHMM or HHMMSS (the seconds left out: the
// log counts minutes).
std::optional<int64_t> Moment(const std::string& date, const std::string& time) {
    if (date.size() != 8 || (time.size() != 4 && time.size() != 6)) return std::nullopt;
    const auto year = Digits(date, 0, 4), month = Digits(date, 4, 2), day = Digits(date, 6, 2);
    const auto hour = Digits(time, 0, 2), minute = Digits(time, 2, 2);
    if (!year || !month || !day || !hour || !minute) return std::nullopt;
    if (*month < 1 || *month > 12 || *day < 1 || *day > 31 || *hour > 23 || *minute > 59) return std::nullopt;
    const long days = DaysFromCivil({*year, *month, *day});
    if (CivilFromDays(days).Day != *day) return std::nullopt;  // 31 April
    // Widened to 64 bits before multiplying, since long may have 32. Day 1 at 02:05 is 1440 + 120
    // + 5 = 1565 minutes, or 93900 seconds.
    return (static_cast<int64_t>(days) * 1440 + *hour * 60 + *minute) * 60;
}

// The middle of a 4- or 6-character locator; false for anything else.
bool LocatorPlace(std::string locator, double& lat, double& lonWest) {
    locator = UpperCase(TrimBlanks(locator));
    if (locator.size() != 4 && locator.size() != 6) return false;
    const auto in = [&](size_t i, char low, char high) { return locator[i] >= low && locator[i] <= high; };
    if (!in(0, 'A', 'R') || !in(1, 'A', 'R') || !in(2, '0', '9') || !in(3, '0', '9')) return false;
    // First the south-west corner, then half a cell to reach the middle. EN61: E is 4 and N is 13,
    // so 80 + 12 - 180 = -88 east and 130 + 1 - 90 = 41 north; adding 1 and 0.5 gives 87 west,
    // 41.5 north.
    double lonEast = (locator[0] - 'A') * 20.0 + (locator[2] - '0') * 2.0 - 180;
    double latitude = (locator[1] - 'A') * 10.0 + (locator[3] - '0') - 90;
    if (locator.size() == 6) {
        if (!in(4, 'A', 'X') || !in(5, 'A', 'X')) return false;
        // The last pair splits the square into 24 by 24 cells, each 1/12 degree wide and 1/24
        // degree high.
        lonEast += (locator[4] - 'A') * (2.0 / 24) + 1.0 / 24;
        latitude += (locator[5] - 'A') * (1.0 / 24) + 0.5 / 24;
    } else {
        lonEast += 1;
        latitude += 0.5;
    }
    // The results are written only after every character has passed, so a refused locator leaves
    // the caller's values as they were; EntryOf relies on this for its default home.
    lat = latitude;
    lonWest = -lonEast;
    return true;
}

using Record = std::map<std::string, std::string>;  // field name in upper case: value

// A missing field and an empty one look the same to the caller.
std::string Value(const Record& record, const char* name) {
    auto it = record.find(name);
    return it == record.end() ? std::string() : it->second;
}

enum class RecordUse { Kept, OutsideBand, Incomplete };

// Fills `e` from one record. The tests come before most of the fields, so with any result but Kept
// the entry is only partly filled and must be dropped.
RecordUse EntryOf(const Record& record, double homeLat, double homeLon, LogEntry& e) {
    e.Call = UpperCase(TrimBlanks(Value(record, "CALL")));
    const auto mhz = Number(Value(record, "FREQ"));
    const auto utc = Moment(TrimBlanks(Value(record, "QSO_DATE")), TrimBlanks(Value(record, "TIME_ON")));
    if (e.Call.empty() || !mhz || !utc) return RecordUse::Incomplete;
    // FREQ has at most 0.1 kHz that the log keeps.
    e.FrequencyKhz = static_cast<float>(std::round(*mhz * 10000) / 10);
    // The range is tested on the rounded kilohertz: 0.7201 MHz is 7201 tenths, so 720.1 kHz.
    if (e.FrequencyKhz < kLowestFrequency || e.FrequencyKhz > kHighestFrequency) return RecordUse::OutsideBand;
    e.Utc = *utc;
    e.City = TrimBlanks(Value(record, "QTH"));
    e.State = TrimBlanks(Value(record, "STATE"));
    if (e.State.empty()) e.State = TrimBlanks(Value(record, "VE_PROV"));
    e.Country = TrimBlanks(Value(record, "COUNTRY"));
    e.Hours = UpperCase(TrimBlanks(Value(record, kHoursField)));
    // A missing or unreadable distance or bearing becomes 0, while a missing prediction stays
    // empty, because an entry can be without one.
    e.DistanceKm = Number(Value(record, "DISTANCE")).value_or(0);
    e.AimDeg = Number(Value(record, "ANT_AZ")).value_or(0);
    e.E50 = Number(Value(record, kE50Field));
    const auto lat = Number(Value(record, kHomeLatField));
    const auto lon = Number(Value(record, kHomeLonField));
    e.HomeLat = homeLat;
    e.HomeLon = homeLon;
    // The two home fields count only as a pair; with just one of them the locator is tried, and
    // without a valid locator the caller's home stays.
    if (lat && lon) {
        e.HomeLat = *lat;
        e.HomeLon = *lon;
    } else {
        LocatorPlace(Value(record, "MY_GRIDSQUARE"), e.HomeLat, e.HomeLon);
    }
    e.Note = Value(record, "COMMENT");
    const std::string notes = Value(record, "NOTES");
    // WriteAdif fills only one of the two note fields, but a record may carry both; they are
    // joined unless they say the same.
    if (e.Note.empty()) {
        e.Note = notes;
    } else if (!notes.empty() && notes != e.Note) {
        e.Note += "\n" + notes;
    }
    const std::string qsl = UpperCase(TrimBlanks(Value(record, "QSL_RCVD")));
    e.Qsl = qsl == "Y" || qsl == "V";  // V: received and verified
    return RecordUse::Kept;
}

}  // namespace

std::string MaidenheadLocator(double lat, double lonWest) {
    // Both axes are shifted to start at zero, then cut into field, square and subsquare. For 41.9
    // north, 87.6 west, longitude is 92.4: field 4 (E), square 6, remainder 0.4 times 12 gives 4
    // (e). Latitude is 131.9: 13 (N), 1, then 0.9 times 24 gives 21 (v). The result is EN61ev.
    double lon = std::fmod(-lonWest + 180, 360);
    // fmod keeps the sign of its first argument, so a longitude beyond 180 west needs one more
    // turn.
    if (lon < 0) lon += 360;
    // The north pole would give field 18, a letter past R; held just below 180, it falls into the
    // topmost cell.
    double la = std::min(std::max(lat + 90, 0.0), 180 - 1e-9);
    const int lonField = static_cast<int>(lon / 20), latField = static_cast<int>(la / 10);
    lon -= lonField * 20.0;
    la -= latField * 10.0;
    const int lonSquare = static_cast<int>(lon / 2), latSquare = static_cast<int>(la);
    lon -= lonSquare * 2.0;
    la -= latSquare;
    const int lonSub = std::min(static_cast<int>(lon * 12), 23), latSub = std::min(static_cast<int>(la * 24), 23);
    return {static_cast<char>('A' + lonField),  static_cast<char>('A' + latField), static_cast<char>('0' + lonSquare),
            static_cast<char>('0' + latSquare), static_cast<char>('a' + lonSub),   static_cast<char>('a' + latSub)};
}

std::string WriteAdif(const std::vector<LogEntry>& entries, int64_t exportedUtc) {
    // This line must not begin with "<", because ReadAdif takes that as the sign of a text without
    // a header.
    std::string out = "Corvex DX log, exported " + LogMomentText(exportedUtc) + "\n";
    Field(out, "ADIF_VER", "3.1.4");
    Field(out, "PROGRAMID", "Corvex");
    Field(out, "PROGRAMVERSION", kVersionText);
    out += "<EOH>\n";
    for (const LogEntry& e : entries) {
        const std::string moment = LogMomentText(e.Utc);  // YYYY-MM-DDTHH:MMZ
        Field(out, "CALL", e.Call);
        // Four decimals of a megahertz keep the log's 0.1 kHz: 720.1 kHz is written as 0.7201.
        Field(out, "FREQ", FixedDecimals(e.FrequencyKhz / 1000.0, 4));
        Field(out, "MODE", "AM");
        Field(out, "SWL", "Y");
        // Cut out by position, so these offsets depend on the layout LogMomentText gives, with a
        // four-digit year.
        Field(out, "QSO_DATE", moment.substr(0, 4) + moment.substr(5, 2) + moment.substr(8, 2));
        Field(out, "TIME_ON", moment.substr(11, 2) + moment.substr(14, 2));
        Field(out, "QTH", e.City);
        Field(out, "STATE", e.State);
        Field(out, "COUNTRY", e.Country);
        Field(out, "DISTANCE", FixedDecimals(e.DistanceKm, 1));
        Field(out, "ANT_AZ", FixedDecimals(e.AimDeg, 1));
        Field(out, "MY_GRIDSQUARE", MaidenheadLocator(e.HomeLat, e.HomeLon));
        // COMMENT is one line; a note of several lines goes to NOTES.
        Field(out, e.Note.find_first_of("\r\n") == std::string::npos ? "COMMENT" : "NOTES", e.Note);
        Field(out, "QSL_RCVD", e.Qsl ? "Y" : "N");
        Field(out, kHoursField, e.Hours);
        if (e.E50) Field(out, kE50Field, FixedDecimals(*e.E50, 2));
        Field(out, kHomeLatField, FixedDecimals(e.HomeLat, 6));
        Field(out, kHomeLonField, FixedDecimals(e.HomeLon, 6));
        out += "<EOR>\n";
    }
    return out;
}

// A fault in the tag structure gives up the whole reading, with the records found so far, whereas
// a well-formed record that the log cannot use is only counted.
AdifReading ReadAdif(const std::string& text, double homeLat, double homeLon) {
    AdifReading reading;
    // A text that begins with "<" has no header; any other has one, ended by <EOH>.
    bool inHeader = !text.empty() && text[0] != '<';
    Record record;
    size_t pos = 0;
    // The search resumes behind each value's counted bytes, so a "<" inside a value is not taken
    // for a tag. Text between fields is skipped.
    while ((pos = text.find('<', pos)) != std::string::npos) {
        const size_t close = text.find('>', pos);
        if (close == std::string::npos) {
            reading = {false, "a field name opened at byte " + std::to_string(pos + 1) + " is never closed", {}, 0, 0};
            return reading;
        }
        const std::string tag = text.substr(pos + 1, close - pos - 1);
        const size_t colon = tag.find(':');
        const std::string name = UpperCase(TrimBlanks(tag.substr(0, colon)));
        pos = close + 1;
        if (colon == std::string::npos) {
            if (name == "EOH") {
                inHeader = false;
                record.clear();
            } else if (name == "EOR" && !inHeader) {
                // Two end tags in a row leave an empty record, which is neither kept nor counted
                // as incomplete.
                if (!record.empty()) {
                    LogEntry e;
                    switch (EntryOf(record, homeLat, homeLon, e)) {
                        case RecordUse::Kept:
                            reading.entries.push_back(std::move(e));
                            break;
                        case RecordUse::OutsideBand:
                            ++reading.outsideBand;
                            break;
                        case RecordUse::Incomplete:
                            ++reading.incomplete;
                            break;
                    }
                }
                record.clear();
            }
            continue;  // a tag without length carries no value
        }
        // LENGTH, then an optional ":TYPE".
        const std::string lengthText = tag.substr(colon + 1, tag.find(':', colon + 1) - colon - 1);
        // Nine digits at most, so that the length fits an int.
        const auto length = lengthText.size() <= 9 ? Digits(lengthText, 0, lengthText.size()) : std::optional<int>();
        if (lengthText.empty() || !length || name.empty()) {
            reading = {false, "\"<" + tag + ">\" is not an ADIF field (NAME:LENGTH)", {}, 0, 0};
            return reading;
        }
        // Compared with the bytes that remain, so that neither the substr below nor the new
        // position can run past the end.
        if (static_cast<size_t>(*length) > text.size() - pos) {
            reading = {false, "the text ends inside the field " + name, {}, 0, 0};
            return reading;
        }
        // A header field's value is skipped like any other but not stored. A name that occurs
        // twice in a record keeps its last value.
        if (!inHeader) record[name] = text.substr(pos, static_cast<size_t>(*length));
        pos += static_cast<size_t>(*length);
    }
    return reading;
}

std::string AdifImport::Summary() const {
    return "added " + std::to_string(added) + ", already there " + std::to_string(alreadyThere) + ", left out " +
           std::to_string(leftOut) + (detail.empty() ? "" : " (" + detail + ")");
}

AdifImport ImportAdif(const std::string& text, double homeLat, double homeLon, const std::string& path,
                      const std::string& copyPath) {
    AdifImport import;
    AdifReading reading = ReadAdif(text, homeLat, homeLon);
    if (!reading.ok) {
        import.result = {false, "not ADIF: " + reading.problem};
        return import;
    }
    import.leftOut = reading.outsideBand + reading.incomplete;
    if (reading.outsideBand) import.detail = std::to_string(reading.outsideBand) + " outside 530 to 1700 kHz";
    if (reading.incomplete) {
        import.detail += (import.detail.empty() ? "" : ", ") + std::to_string(reading.incomplete) +
                         " without a call, frequency, date or time";
    }
    import.result = CopyLogAside(copyPath, path);
    // The copy has to come before AddToLog; afterwards it would already hold the imported entries.
    if (!import.result.ok) return import;
    LogAddCounts counts;
    import.result = AddToLog(reading.entries, counts, path);
    import.added = counts.added;
    import.alreadyThere = counts.alreadyThere;
    // A failed AddToLog also arrives here, so callers look at result.ok before the counts.
    return import;
}

}  // namespace corvex
