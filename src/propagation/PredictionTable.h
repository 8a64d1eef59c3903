#pragma once
// The channel's and the band's predictions as rows of text cells, and their
// two written forms: the CSV that corvex-cli predict --csv prints and the
// program saves, and the aligned table for reading in a terminal.

#include <string>
#include <vector>

#include "foundation/NumberForms.h"
#include "propagation/Prediction.h"

namespace corvex {

// A cell of the list; a station's text is quoted in the CSV, an absent
// one (no runner-up) is an empty field.
struct PredictionCell {
    std::string text;
    bool quoted = false;
};
using PredictionRow = std::vector<PredictionCell>;

struct PredictionTable {
    std::vector<std::string> header;
    std::vector<size_t> textColumns;  // the columns of words, left-aligned in the aligned form
    std::vector<PredictionRow> rows;
};

// One row per record of the channel, in the list's order; `withAntenna`
// adds the column antenna_db, each record's gain toward the listener's
// antenna (records weighed by WeighByAntenna).
PredictionTable ChannelPredictionTable(const std::vector<PredictedRecord>& records, bool withAntenna = false);
// One row per channel of the band.
PredictionTable BandPredictionTable(const std::vector<BandLine>& lines);

// A header line and one line per row, LF-terminated, UTF-8; the text
// columns quoted.
std::string PredictionCsv(const PredictionTable& table);
// Text left-aligned, numbers right-aligned, two blanks between columns.
std::string AlignedPredictionText(const PredictionTable& table);

// An angle with one decimal, 360.0 printed as 0.0.
std::string AngleText(double degrees);

}  // namespace corvex
