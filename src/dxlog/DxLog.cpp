/*
 * Makes log entries from a listener's request, stores them and sums up a log. LogStation has
 * MakeLogEntry look the station up in the channel file, settle on one hours code and work out
 * distance, aim and predicted field from the session's home; a request that fails there returns
 * with its problem and never reaches AddToLog. The remaining functions work on entries they are
 * handed, for totals, missing states, searches and CSV. Numbers are rounded to the places the log
 * writes and moments cut to the minute, so that stored and exported values agree.
 */
#include "dxlog/DxLog.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include "foundation/NumberForms.h"
#include "foundation/Session.h"
#include "foundation/Text.h"
#include "listening/OnAir.h"
#include "propagation/Path.h"
#include "propagation/Prediction.h"

namespace corvex {

namespace {

// Rounded to `decimals` places as the log keeps them, so that a number
// written with that many places reads back as the same value.
double RoundedTo(double value, int decimals) {
    // Halves go away from zero: 12.25 at one place becomes 122.5, then 123, then 12.3.
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// The channel files' texts are converted to UTF-8, the form in which the log's texts are exported.
std::string FileText(const std::string& text) { return Utf8FromWindows1252(TrimBlanks(text)); }

}  // namespace

// floor goes to the earlier minute on both sides of zero: -1 gives -60, where a plain cast would
// give 0.
int64_t WholeMinute(UtcTime time) { return static_cast<int64_t>(std::floor(time / 60.0)) * 60; }

std::string LogMomentText(int64_t utc) {
    // Integer division cuts towards zero, so negative times need one taken off. For utc = -1 that
    // gives minute -1, day -1 and minute of day 1439, which is 23:59 of the day before.
    const int64_t minutes = utc / 60 - (utc % 60 < 0 ? 1 : 0);
    const int64_t days = minutes / 1440 - (minutes % 1440 < 0 ? 1 : 0);
    const int64_t minuteOfDay = minutes - days * 1440;
    const CivilDate date = CivilFromDays(static_cast<long>(days));
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02dZ", date.Year, date.Month, date.Day,
                  static_cast<int>(minuteOfDay / 60), static_cast<int>(minuteOfDay % 60));
    return text;
}

// Each failed check returns at once with a problem text; `ok` is set only as the last step, when
// the entry is complete.
LogOutcome MakeLogEntry(const Session& session, const LogRequest& request) {
    LogOutcome outcome;
    const std::string call = UpperCase(TrimBlanks(request.Call));
    const std::string hours = UpperCase(TrimBlanks(request.Hours));
    if (request.Frequency < kLowestFrequency || request.Frequency > kHighestFrequency) {
        outcome.problem = GeneralNumber(request.Frequency) + " kHz is not a medium-wave channel (530 to 1700 kHz)";
        return outcome;
    }
    std::vector<StationRecord> records;
    const ChannelReadResult read =
        ListStations(request.Frequency, call, [&](const StationRecord& r, const RecordFields&) {
            records.push_back(r);
            return true;
        });
    if (!read.ok) {
        outcome.problem = "cannot read the channel file " + read.fileName;
        return outcome;
    }
    if (records.empty()) {
        outcome.problem =
            "no station " + call + " on " + GeneralNumber(request.Frequency) + " kHz (" + read.fileName + ")";
        return outcome;
    }
    // One call can have several records on a channel, told apart here by their hours codes.
    std::set<std::string> codes;
    for (const StationRecord& r : records) codes.insert(UpperCase(TrimBlanks(r.HoursCode)));
    std::string code = hours;
    // Without a typed code, the record on the air at the request's moment is chosen. If there is
    // none, the first record's code serves, so the entry can still be made. A typed code must be
    // one the station has.
    if (code.empty()) {
        code = ChooseOnAir(codes, records.front().Latitude, records.front().Longitude, request.Moment).Code;
        if (code.empty()) code = UpperCase(TrimBlanks(records.front().HoursCode));
    } else if (!codes.count(code)) {
        std::string known;
        for (const std::string& c : codes) known += (known.empty() ? "" : ", ") + c;
        outcome.problem = call + " on " + GeneralNumber(request.Frequency) + " kHz has no record of hours " + code +
                          " (it has " + known + ")";
        return outcome;
    }
    // Several records may share the code; the first in the list wins.
    const StationRecord* record = &records.front();
    for (const StationRecord& r : records) {
        if (UpperCase(TrimBlanks(r.HoursCode)) == code) {
            record = &r;
            break;
        }
    }

    LogEntry& e = outcome.entry;
    e.Utc = WholeMinute(request.Moment);
    e.FrequencyKhz = request.Frequency;
    e.Call = call;
    e.City = FileText(record->City);
    e.State = FileText(record->State);
    e.Country = FileText(record->Country);
    e.Hours = code;
    // Home as the session shows it ("33.0198"), not the binary float's tail.
    e.HomeLat = RoundedTo(std::stod(GeneralNumber(session.HomeLat)), 6);
    e.HomeLon = RoundedTo(std::stod(GeneralNumber(session.HomeLon)), 6);
    const PathGeometry path = ComputePath(record->Latitude, record->Longitude, session.HomeLat, session.HomeLon);
    e.DistanceKm = RoundedTo(path.DistanceKm, 1);
    e.AimDeg = RoundedTo(path.Aim, 1);
    // Rounding can carry 359.96 up to 360.0, which is the same bearing as 0.
    if (e.AimDeg >= 360) e.AimDeg = 0;
    e.Note = request.Note;

    // The predicted field of that record at that moment; none when the
    // record is off the air then or has no prediction.
    PredictionSettings settings;
    settings.HomeLat = session.HomeLat;
    settings.HomeLon = session.HomeLon;
    settings.Time = PredictionTime::Moment;
    // The prediction uses the entry's whole minute, not the request's exact moment, so it belongs
    // to the time that is stored.
    settings.Moment = static_cast<UtcTime>(e.Utc);
    // Zero or less leaves the conductivity that the settings start with.
    if (session.GroundConductivity > 0) settings.Conductivity = session.GroundConductivity;
    std::vector<PredictedRecord> predicted;
    // A failed prediction is no error: the entry is made without a field strength.
    if (PredictChannel(request.Frequency, settings, predicted).ok) {
        for (const PredictedRecord& p : predicted) {
            if (p.Predicted && UpperCase(TrimBlanks(p.Station.CallSign)) == call &&
                UpperCase(TrimBlanks(p.Station.HoursCode)) == code) {
                e.E50 = RoundedTo(p.E50, 2);
                break;
            }
        }
    }
    outcome.ok = true;
    return outcome;
}

LogOutcome LogStation(const Session& session, const LogRequest& request, const std::string& path) {
    LogOutcome outcome = MakeLogEntry(session, request);
    if (!outcome.ok) return outcome;
    std::vector<LogEntry> entries = {outcome.entry};
    LogAddCounts counts;
    const LogResult stored = AddToLog(entries, counts, path);
    if (!stored.ok) {
        outcome.ok = false;
        outcome.problem = stored.problem;
        return outcome;
    }
    outcome.entry = entries.front();
    // With a single entry handed over, any count above zero means this one. The outcome stays ok,
    // since a repeat is not a failure.
    outcome.alreadyThere = counts.alreadyThere > 0;
    return outcome;
}

LogTotals TotalsOf(const std::vector<LogEntry>& entries) {
    LogTotals totals;
    std::set<std::string> calls, countries;
    std::set<float> channels;
    std::set<std::pair<std::string, std::string>> states;
    for (const LogEntry& e : entries) {
        calls.insert(e.Call);
        channels.insert(e.FrequencyKhz);
        if (!e.Country.empty()) countries.insert(e.Country);
        // Counted together with its country, so the same abbreviation in two countries makes two
        // states.
        if (!e.State.empty()) states.insert({e.Country, e.State});
        // Only a greater distance replaces the farthest, so among equals the first entry stays.
        if (!totals.farthest || e.DistanceKm > totals.farthest->DistanceKm) totals.farthest = e;
    }
    totals.stations = static_cast<int>(calls.size());
    totals.channels = static_cast<int>(channels.size());
    totals.states = static_cast<int>(states.size());
    totals.countries = static_cast<int>(countries.size());
    return totals;
}

std::vector<std::string> StatesNotLogged(const Session& session, const std::vector<LogEntry>& entries) {
    std::set<std::pair<std::string, std::string>> logged;
    // Upper case here, because the names compared below are in capitals.
    for (const LogEntry& e : entries) logged.insert({UpperCase(e.Country), UpperCase(e.State)});
    // The city list's two-letter countries as the channel files name them.
    const std::pair<const char*, const char*> countries[] = {{"US", "USA"}, {"CA", "CANADA"}};
    std::vector<std::string> missing;
    std::set<std::pair<std::string, std::string>> seen;
    // Entry 0 of the city lines is not read; the loop stops at the count or the vector's end,
    // whichever comes first.
    for (int i = 1; i <= session.CityCount && i < static_cast<int>(session.CityLines.size()); ++i) {
        const std::string& line = session.CityLines[static_cast<size_t>(i)];
        if (line.size() < 5) continue;
        // Columns 0 and 1 hold the country, 3 to 5 the state: "US IL ..." gives US and IL, looked
        // up in the log as USA and IL.
        const std::string country = line.substr(0, 2);
        const std::string state = TrimBlanks(line.substr(3, 3));
        if (state.empty()) continue;
        for (const auto& [listCode, fileName] : countries) {
            if (country != listCode) continue;
            // Many cities share a state; only the first one decides, so each state appears once
            // per country, in the city list's order.
            if (!seen.insert({fileName, state}).second) break;
            if (!logged.count({fileName, state})) missing.push_back(state);
            break;
        }
    }
    return missing;
}

// An empty search matches every entry. Otherwise the text must lie within a single field, in any
// letter case; a search across call and city together finds nothing.
bool EntryMatches(const LogEntry& e, const std::string& text) {
    const std::string wanted = UpperCase(TrimBlanks(text));
    if (wanted.empty()) return true;
    for (const std::string* field : {&e.Call, &e.City, &e.State, &e.Country, &e.Note}) {
        if (UpperCase(*field).find(wanted) != std::string::npos) return true;
    }
    return false;
}

std::string TotalsText(const LogTotals& t) {
    std::string text = "Stations " + std::to_string(t.stations) + "    Channels " + std::to_string(t.channels) +
                       "    States and provinces " + std::to_string(t.states) + "    Countries " +
                       std::to_string(t.countries);
    if (t.farthest)
        text += "    Farthest " + t.farthest->Call + ", " + FixedDecimals(t.farthest->DistanceKm, 1) + " km";
    return text;
}

const char* const kLogCsvHeader =
    "utc,frequency_khz,call,city,state,country,hours,distance_km,aim_deg,e50_dbu,note,qsl";

// An entry without a prediction gives an empty CSV column, not 0.
std::string E50Text(const std::optional<double>& e50) { return e50 ? FixedDecimals(*e50, 2) : ""; }

// The twelve values must stay in the order of kLogCsvHeader. The free texts go through CsvQuoted
// because a note may hold commas or line breaks.
std::string LogCsvLine(const LogEntry& e) {
    return LogMomentText(e.Utc) + "," + GeneralNumber(e.FrequencyKhz) + "," + CsvQuoted(e.Call) + "," +
           CsvQuoted(e.City) + "," + CsvQuoted(e.State) + "," + CsvQuoted(e.Country) + "," + CsvQuoted(e.Hours) + "," +
           FixedDecimals(e.DistanceKm, 1) + "," + FixedDecimals(e.AimDeg, 1) + "," + E50Text(e.E50) + "," +
           CsvQuoted(e.Note) + "," + (e.Qsl ? "Y" : "N") + "\n";
}

}  // namespace corvex
