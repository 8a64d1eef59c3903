/*
 * Turns predictions into tables of text cells and writes those as CSV or as aligned columns.
 * ChannelRow and BandRow build rows whose cells must stand in the order of the headers, with empty
 * cells where there is no value, so that each row keeps its full width. Both writers work from the
 * same table: the CSV goes by each cell's quoted flag, the aligned text by the table's list of
 * text columns.
 */
#include "propagation/PredictionTable.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "foundation/NumberForms.h"
#include "foundation/Text.h"

namespace corvex {

namespace {

// ChannelRow fills these 19 columns by position, so a change here needs the same change there and
// in kChannelText.
const std::vector<std::string> kChannelHeader = {
    "call",        "city",    "state",         "country",        "hours",      "power_kw",  "distance_km",
    "bearing_deg", "aim_deg", "departure_deg", "field_1km_mv_m", "ground_dbu", "sky50_dbu", "sky10_dbu",
    "e50_dbu",     "e10_dbu", "margin_db",     "wave",           "status"};
const std::vector<std::string> kBandHeader = {
    "frequency_khz", "call", "city", "state", "country", "e50_dbu", "margin_db", "runner_up_call", "runner_up_e50_dbu"};
// Positions in the headers of the columns set flush left; wave and status, 17 and 18, are among
// them although their cells are not quoted.
const std::vector<size_t> kChannelText = {0, 1, 2, 3, 4, 17, 18};
const std::vector<size_t> kBandText = {1, 2, 3, 4, 7};

// The file's text trimmed, as UTF-8.
PredictionCell Text(const std::string& fileText) { return {Utf8FromWindows1252(TrimBlanks(fileText)), true}; }

// An unquoted cell. It also serves for wave and status, whose fixed words contain nothing that
// needs quoting.
PredictionCell Number(std::string text) { return {std::move(text), false}; }

PredictionCell Optional(const std::optional<double>& value) { return Number(value ? FixedDecimals(*value, 2) : ""); }

PredictionRow ChannelRow(const PredictedRecord& p) {
    const StationRecord& r = p.Station;
    PredictionRow row = {Text(r.CallSign),
                         Text(r.City),
                         Text(r.State),
                         Text(r.Country),
                         Text(r.HoursCode),
                         Number(GeneralNumber(r.Power)),
                         Number(FixedDecimals(p.Path.DistanceKm, 1)),
                         Number(AngleText(p.Path.Bearing)),
                         Number(AngleText(p.Path.Aim))};
    if (p.Predicted) {
        // Left empty where no sky-wave path applies, since the geometry gives an angle for every
        // path.
        row.push_back(Number(p.DepartureCounts ? AngleText(p.Path.Departure) : ""));
        row.push_back(Number(FixedDecimals(p.FieldMvM, 2)));
        row.push_back(Optional(p.Ground));
        row.push_back(Number(p.Sky ? FixedDecimals(p.Sky->S50, 2) : ""));
        row.push_back(Number(p.Sky ? FixedDecimals(p.Sky->S10, 2) : ""));
        row.push_back(Number(FixedDecimals(p.E50, 2)));
        row.push_back(Number(FixedDecimals(p.E10, 2)));
        row.push_back(Optional(p.Margin));
    } else {
        // Nine cells are filled so far; growing to 19 - 2 = 17 adds eight empty ones, so that wave
        // and status still land in the last two columns.
        row.resize(kChannelHeader.size() - 2);
    }
    row.push_back(Number(WaveText(p.Wave)));
    row.push_back(Number(StatusText(p.Status)));
    return row;
}

PredictionRow BandRow(const BandLine& line) {
    PredictionRow row = {Number(GeneralNumber(line.Frequency))};
    if (line.Best) {
        const PredictedRecord& b = *line.Best;
        for (const std::string* text : {&b.Station.CallSign, &b.Station.City, &b.Station.State, &b.Station.Country})
            row.push_back(Text(*text));
        row.push_back(Number(FixedDecimals(b.E50, 2)));
        row.push_back(Optional(b.Margin));
    } else {
        // The frequency, four texts, E50 and margin make seven; the empty cells keep the runner-up
        // in its columns.
        row.resize(7);
    }
    row.push_back(line.RunnerUp ? Text(line.RunnerUp->Station.CallSign) : PredictionCell());
    row.push_back(Number(line.RunnerUp ? FixedDecimals(line.RunnerUp->E50, 2) : ""));
    return row;
}

// Characters, not bytes, of UTF-8 text: what a terminal lines up.
size_t Width(const std::string& text) {
    size_t width = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted: "é" is two bytes but
    // has width 1.
    for (unsigned char c : text) width += (c & 0xC0) != 0x80;
    return width;
}

}  // namespace

std::string AngleText(double degrees) {
    std::string text = FixedDecimals(degrees, 1);
    // 359.96 rounds to "360.0", which is the same direction as "0.0"; testing the text catches
    // this after rounding.
    return text == "360.0" ? "0.0" : text;
}

PredictionTable ChannelPredictionTable(const std::vector<PredictedRecord>& records, bool withAntenna) {
    PredictionTable table{kChannelHeader, kChannelText, {}};
    // Added at the end, so the positions in kChannelText stay right. Each row must then get its
    // extra cell too, empty for a record without a prediction.
    if (withAntenna) table.header.push_back("antenna_db");
    table.rows.reserve(records.size());
    for (const PredictedRecord& p : records) {
        table.rows.push_back(ChannelRow(p));
        if (withAntenna) table.rows.back().push_back(Number(p.Predicted ? FixedDecimals(p.AntennaDb, 2) : ""));
    }
    return table;
}

PredictionTable BandPredictionTable(const std::vector<BandLine>& lines) {
    PredictionTable table{kBandHeader, kBandText, {}};
    table.rows.reserve(lines.size());
    for (const BandLine& line : lines) table.rows.push_back(BandRow(line));
    return table;
}

std::string PredictionCsv(const PredictionTable& table) {
    std::string out;
    for (size_t c = 0; c < table.header.size(); ++c) out += (c ? "," : "") + table.header[c];
    out += "\n";
    for (const PredictionRow& row : table.rows) {
        for (size_t c = 0; c < row.size(); ++c) {
            if (c) out += ",";
            // Station texts may contain commas or quotes, so they go through CsvQuoted; the other
            // cells are written as they are.
            out += row[c].quoted ? CsvQuoted(row[c].text) : row[c].text;
        }
        out += "\n";
    }
    return out;
}

std::string AlignedPredictionText(const PredictionTable& table) {
    std::vector<size_t> widths(table.header.size());
    for (size_t c = 0; c < table.header.size(); ++c) widths[c] = Width(table.header[c]);
    for (const PredictionRow& row : table.rows) {
        // Widths are indexed by the header's columns, so a row must not have more cells than the
        // header.
        for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], Width(row[c].text));
    }
    auto isText = [&](size_t column) {
        return std::find(table.textColumns.begin(), table.textColumns.end(), column) != table.textColumns.end();
    };
    std::string out;
    auto line = [&](const PredictionRow& row) {
        std::string text;
        for (size_t c = 0; c < row.size(); ++c) {
            // Padding is counted in characters, as widths are; counting bytes would shift the
            // columns after an accented name.
            const std::string padding(widths[c] - Width(row[c].text), ' ');
            if (c) text += "  ";
            text += isText(c) ? row[c].text + padding : padding + row[c].text;
        }
        // Drops the blanks that pad the last columns. For a line of blanks only, find_last_not_of
        // gives npos, and npos + 1 wraps to 0, which empties the line.
        text.erase(text.find_last_not_of(' ') + 1);
        out += text + "\n";
    };
    PredictionRow titles;
    // The titles go through the same line function as the rows, so they align with their columns;
    // the quoted flag has no effect there.
    for (const std::string& title : table.header) titles.push_back({title, true});
    line(titles);
    for (const PredictionRow& row : table.rows) line(row);
    return out;
}

}  // namespace corvex
