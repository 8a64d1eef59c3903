#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/cli_antenna.h"
#include "app/cli_listening.h"
#include "app/cli_support.h"
#include "foundation/NumberForms.h"
#include "foundation/Text.h"
#include "propagation/AntennaWeighting.h"
#include "propagation/Prediction.h"

namespace corvex {

namespace {

// A cell of the list; a station's text is quoted in the CSV, an absent
// one (no runner-up) is an empty field.
struct Cell {
    std::string text;
    bool quoted = false;
};
using Row = std::vector<Cell>;
using Header = std::vector<std::string>;

const Header kChannelHeader = {"call",           "city",        "state",       "country",   "hours",
                               "power_kw",       "distance_km", "bearing_deg", "aim_deg",   "departure_deg",
                               "field_1km_mv_m", "ground_dbu",  "sky50_dbu",   "sky10_dbu", "e50_dbu",
                               "e10_dbu",        "margin_db",   "wave",        "status"};
// With an antenna, each record's gain toward it is the last column.
const std::string kAntennaColumn = "antenna_db";
const Header kBandHeader = {
    "frequency_khz", "call", "city", "state", "country", "e50_dbu", "margin_db", "runner_up_call", "runner_up_e50_dbu"};
// The columns of words, left-aligned in the table.
const std::vector<size_t> kChannelText = {0, 1, 2, 3, 4, 17, 18};
const std::vector<size_t> kBandText = {1, 2, 3, 4, 7};

// The file's text trimmed, as UTF-8.
Cell Text(const std::string& fileText) { return {Utf8FromWindows1252(TrimBlanks(fileText)), true}; }

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string result = text;
    // A value that rounds to zero prints without a sign.
    if (result[0] == '-' && result.find_first_not_of("-0.") == std::string::npos) result.erase(0, 1);
    return result;
}

std::string Angle(double degrees) {
    std::string text = Fixed(degrees, 1);
    return text == "360.0" ? "0.0" : text;
}

Cell Number(std::string text) { return {std::move(text), false}; }

Cell Optional(const std::optional<double>& value) { return Number(value ? Fixed(*value, 2) : ""); }

Row ChannelRow(const PredictedRecord& p) {
    const StationRecord& r = p.Station;
    Row row = {Text(r.CallSign),
               Text(r.City),
               Text(r.State),
               Text(r.Country),
               Text(r.HoursCode),
               Number(GeneralNumber(r.Power)),
               Number(Fixed(p.Path.DistanceKm, 1)),
               Number(Angle(p.Path.Bearing)),
               Number(Angle(p.Path.Aim))};
    if (p.Predicted) {
        row.push_back(Number(p.DepartureCounts ? Angle(p.Path.Departure) : ""));
        row.push_back(Number(Fixed(p.FieldMvM, 2)));
        row.push_back(Optional(p.Ground));
        row.push_back(Number(p.Sky ? Fixed(p.Sky->S50, 2) : ""));
        row.push_back(Number(p.Sky ? Fixed(p.Sky->S10, 2) : ""));
        row.push_back(Number(Fixed(p.E50, 2)));
        row.push_back(Number(Fixed(p.E10, 2)));
        row.push_back(Optional(p.Margin));
    } else {
        row.resize(kChannelHeader.size() - 2);
    }
    row.push_back(Number(WaveText(p.Wave)));
    row.push_back(Number(StatusText(p.Status)));
    return row;
}

// The record of the omnidirectional list that --for names: the first of that
// call sign.
std::optional<size_t> RecordOfCall(const std::vector<PredictedRecord>& rows, const std::string& call) {
    const std::string wanted = UpperCase(TrimBlanks(call));
    for (size_t i = 0; i < rows.size(); ++i) {
        if (UpperCase(TrimBlanks(rows[i].Station.CallSign)) == wanted) return i;
    }
    return std::nullopt;
}

const PredictedRecord& RecordInFileOrder(const std::vector<PredictedRecord>& rows, size_t fileOrder) {
    for (const PredictedRecord& row : rows) {
        if (row.FileOrder == fileOrder) return row;
    }
    return rows.front();
}

Row BandRow(const BandLine& line) {
    Row row = {Number(GeneralNumber(line.Frequency))};
    if (line.Best) {
        const PredictedRecord& b = *line.Best;
        for (const std::string* text : {&b.Station.CallSign, &b.Station.City, &b.Station.State, &b.Station.Country})
            row.push_back(Text(*text));
        row.push_back(Number(Fixed(b.E50, 2)));
        row.push_back(Optional(b.Margin));
    } else {
        row.resize(7);
    }
    row.push_back(line.RunnerUp ? Text(line.RunnerUp->Station.CallSign) : Cell());
    row.push_back(Number(line.RunnerUp ? Fixed(line.RunnerUp->E50, 2) : ""));
    return row;
}

bool IsText(const std::vector<size_t>& textColumns, size_t column) {
    for (size_t c : textColumns) {
        if (c == column) return true;
    }
    return false;
}

std::string Quoted(const std::string& text) {
    std::string result = "\"";
    for (char c : text) {
        if (c == '"') result += '"';
        result += c;
    }
    return result + "\"";
}

void WriteCsv(std::ostream& out, const Header& header, const std::vector<Row>& rows) {
    for (size_t c = 0; c < header.size(); ++c) out << (c ? "," : "") << header[c];
    out << "\n";
    auto line = [&](const Row& row) {
        for (size_t c = 0; c < row.size(); ++c)
            out << (c ? "," : "") << (row[c].quoted ? Quoted(row[c].text) : row[c].text);
        out << "\n";
    };
    for (const Row& row : rows) line(row);
}

// Characters, not bytes, of UTF-8 text: what a terminal lines up.
size_t Width(const std::string& text) {
    size_t width = 0;
    for (unsigned char c : text) width += (c & 0xC0) != 0x80;
    return width;
}

// Text left-aligned, numbers right-aligned, two blanks between columns.
void WriteTable(std::ostream& out, const Header& header, const std::vector<size_t>& textColumns,
                const std::vector<Row>& rows) {
    std::vector<size_t> widths(header.size());
    for (size_t c = 0; c < header.size(); ++c) widths[c] = Width(header[c]);
    for (const Row& row : rows) {
        for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], Width(row[c].text));
    }
    auto line = [&](const Row& row) {
        std::string text;
        for (size_t c = 0; c < row.size(); ++c) {
            const std::string padding(widths[c] - Width(row[c].text), ' ');
            if (c) text += "  ";
            text += IsText(textColumns, c) ? row[c].text + padding : padding + row[c].text;
        }
        text.erase(text.find_last_not_of(' ') + 1);
        out << text << "\n";
    };
    Row titles;
    for (const std::string& title : header) titles.push_back({title, true});
    line(titles);
    for (const Row& row : rows) line(row);
}

}  // namespace

int RunPredictCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Arguments a = SplitArguments(args, 0, {"--frequency", "--home", "--at", "--ground", "--antenna", "--for"});
    RejectUnknown(a, {"--band", "--day", "--csv"}, 0);
    const bool band = a.Has("--band");
    const auto frequencyText = a.Optional("--frequency");
    if (band == frequencyText.has_value()) throw UsageError{"predict needs --frequency F or --band"};
    PredictionSettings settings;
    Session session = LoadSession();
    settings.HomeLat = session.HomeLat;
    settings.HomeLon = session.HomeLon;
    if (auto home = a.Optional("--home")) PlaceArgument("--home", *home, settings.HomeLat, settings.HomeLon);
    const auto at = a.Optional("--at");
    if (at && a.Has("--day")) throw UsageError{"predict takes --at or --day, not both"};
    if (at) {
        settings.Time = PredictionTime::Moment;
        settings.Moment = MomentArgument("--at", *at);
    } else if (a.Has("--day")) {
        settings.Time = PredictionTime::Day;
    }
    if (auto ground = a.Optional("--ground")) {
        settings.Conductivity = NumberArgument("--ground", *ground);
        if (!(settings.Conductivity > 0)) {
            throw UsageError{"--ground needs a conductivity above 0 mS/m, not \"" + *ground + "\""};
        }
    }
    std::optional<AntennaChoice> antenna;
    if (auto text = a.Optional("--antenna")) {
        if (band) throw UsageError{"--antenna weighs one channel's list; give it with --frequency F, not --band"};
        antenna = AntennaArgument(*text, true);
    }
    const auto forCall = a.Optional("--for");
    if (antenna && antenna->best && !forCall) throw UsageError{"--antenna KIND:best needs --for CALL"};
    if (forCall && !(antenna && antenna->best)) throw UsageError{"--for CALL goes with --antenna KIND:best"};
    const bool csv = a.Has("--csv");
    auto write = [&](const Header& header, const std::vector<size_t>& textColumns, const std::vector<Row>& rows) {
        csv ? WriteCsv(out, header, rows) : WriteTable(out, header, textColumns, rows);
    };

    if (band) {
        std::vector<ChannelReadResult> failures;
        std::vector<Row> rows;
        for (const BandLine& line : PredictBand(settings, failures)) rows.push_back(BandRow(line));
        write(kBandHeader, kBandText, rows);
        for (const ChannelReadResult& failure : failures) err << ChannelReadFailure(failure);
        return failures.empty() ? 0 : 1;
    }
    const float frequency = NumberArgument("--frequency", *frequencyText);
    std::vector<PredictedRecord> predicted;
    auto result = PredictChannel(frequency, settings, predicted);
    if (!result.ok) {
        err << ChannelReadFailure(result);
        return 1;
    }
    std::string searchLine;
    if (antenna && antenna->best) {
        const std::optional<size_t> target = RecordOfCall(predicted, *forCall);
        if (!target) {
            err << "corvex-cli: " << *forCall << " is not on the list of " << GeneralNumber(frequency) << " kHz\n";
            return 1;
        }
        const PredictedRecord& station = predicted[*target];
        const std::string call = Utf8FromWindows1252(TrimBlanks(station.Station.CallSign));
        const std::optional<BestNull> best =
            FindBestNull(predicted, *target, antenna->antenna.Kind, antenna->antenna.DepthDb);
        if (!best) {
            err << "corvex-cli: " << call
                << (station.Predicted ? " is the only station with a prediction; no null can raise its margin\n"
                                      : " has no prediction, so no null can let it through\n");
            return 1;
        }
        antenna->antenna.Azimuth = best->Azimuth;
        const std::optional<double> without = station.Margin;
        const size_t fileOrder = station.FileOrder;
        WeighByAntenna(predicted, antenna->antenna);
        const std::optional<double> margin = RecordInFileOrder(predicted, fileOrder).Margin;
        const std::string kind = AntennaKindName(antenna->antenna.Kind);
        const std::string azimuth = std::to_string(std::lround(best->Azimuth));
        if (csv) {
            searchLine = "# antenna " + kind + " " + azimuth + " margin " + Fixed(*margin, 2) + "\n";
        } else {
            searchLine = "Best " + kind + (antenna->antenna.Kind == AntennaKind::Loop ? " null" : "") + " for " + call +
                         ": " + (antenna->antenna.Kind == AntennaKind::Loop ? "" : "toward ") + azimuth +
                         " degrees, margin " + Fixed(*margin, 2) + " dB (" + Fixed(*without, 2) +
                         " dB without the antenna)\n";
        }
    } else if (antenna) {
        WeighByAntenna(predicted, antenna->antenna);
    }
    std::vector<Row> rows;
    rows.reserve(predicted.size());
    for (const PredictedRecord& p : predicted) {
        rows.push_back(ChannelRow(p));
        if (antenna) rows.back().push_back(Number(p.Predicted ? Fixed(p.AntennaDb, 2) : ""));
    }
    Header header = kChannelHeader;
    if (antenna) header.push_back(kAntennaColumn);
    out << searchLine;
    write(header, kChannelText, rows);
    return 0;
}

}  // namespace corvex
