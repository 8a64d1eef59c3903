/*
 * Predicts reception at home for one channel or the whole band and prints the result as CSV or an
 * aligned table. The options are first checked against each other and gathered into
 * PredictionSettings. The band is then predicted and printed at once, while a channel's list may
 * be weighed by an antenna, whose azimuth is either given or searched for one station, before it
 * is printed.
 */
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/cli_antenna.h"
#include "app/cli_listening.h"
#include "app/cli_support.h"
#include "foundation/NumberForms.h"
#include "foundation/Text.h"
#include "propagation/AntennaWeighting.h"
#include "propagation/Prediction.h"
#include "propagation/PredictionTable.h"

namespace corvex {

namespace {

// The record of the omnidirectional list that --for names: the first of that
// call sign.
std::optional<size_t> RecordOfCall(const std::vector<PredictedRecord>& rows, const std::string& call) {
    // Both sides are trimmed and put in upper case, so " wabc" finds "WABC". With several records
    // of one call, the lowest index wins.
    const std::string wanted = UpperCase(TrimBlanks(call));
    for (size_t i = 0; i < rows.size(); ++i) {
        if (UpperCase(TrimBlanks(rows[i].Station.CallSign)) == wanted) return i;
    }
    return std::nullopt;
}

// Finds a record by its FileOrder rather than by its place in the list. `rows` must not be empty,
// because an unmatched number falls back on the first record.
const PredictedRecord& RecordInFileOrder(const std::vector<PredictedRecord>& rows, size_t fileOrder) {
    for (const PredictedRecord& row : rows) {
        if (row.FileOrder == fileOrder) return row;
    }
    return rows.front();
}

}  // namespace

int RunPredictCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Arguments a = SplitArguments(args, 0, {"--frequency", "--home", "--at", "--ground", "--antenna", "--for"});
    RejectUnknown(a, {"--band", "--day", "--csv"}, 0);
    const bool band = a.Has("--band");
    const auto frequencyText = a.Optional("--frequency");
    // Equal means both --band and --frequency were given, or neither.
    if (band == frequencyText.has_value()) throw UsageError{"predict needs --frequency F or --band"};
    PredictionSettings settings;
    Session session = LoadSession();
    settings.HomeLat = session.HomeLat;
    settings.HomeLon = session.HomeLon;
    // Overrides the home in the settings alone; the session keeps its own.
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
        // The negated form refuses NaN as well as zero and negative values.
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
    // This test and the next tie --for and KIND:best together, so `forCall` can be dereferenced
    // below whenever `best` is set.
    if (antenna && antenna->best && !forCall) throw UsageError{"--antenna KIND:best needs --for CALL"};
    if (forCall && !(antenna && antenna->best)) throw UsageError{"--for CALL goes with --antenna KIND:best"};
    const bool csv = a.Has("--csv");
    auto write = [&](const PredictionTable& table) {
        out << (csv ? PredictionCsv(table) : AlignedPredictionText(table));
    };

    if (band) {
        std::vector<ChannelReadResult> failures;
        write(BandPredictionTable(PredictBand(settings, failures)));
        // The table is written even if some channels could not be read; their reasons follow on
        // `err` and the exit code becomes 1.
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
        // No result has two explanations, told apart by whether the wanted station has a
        // prediction itself.
        if (!best) {
            err << "corvex-cli: " << call
                << (station.Predicted ? " is the only station with a prediction; no null can raise its margin\n"
                                      : " has no prediction, so no null can let it through\n");
            return 1;
        }
        // The azimuth found completes the antenna and must be set before the weighing below uses
        // it.
        antenna->antenna.Azimuth = best->Azimuth;
        // `station` refers into `predicted`, which the weighing changes. The margin without the
        // antenna and the FileOrder are therefore copied beforehand, and the record is looked up
        // anew afterwards for its weighed margin.
        const std::optional<double> without = station.Margin;
        const size_t fileOrder = station.FileOrder;
        WeighByAntenna(predicted, antenna->antenna);
        const std::optional<double> margin = RecordInFileOrder(predicted, fileOrder).Margin;
        const std::string kind = AntennaKindName(antenna->antenna.Kind);
        const std::string azimuth = std::to_string(std::lround(best->Azimuth));
        if (csv) {
            // In CSV the search result goes on a line of its own starting with "#", ahead of the
            // table.
            searchLine = "# antenna " + kind + " " + azimuth + " margin " + FixedDecimals(*margin, 2) + "\n";
        } else {
            // A loop is described by where its null lies, another kind by where it points: "Best
            // ... null for CALL: 90 degrees" against "Best ... for CALL: toward 90 degrees".
            searchLine = "Best " + kind + (antenna->antenna.Kind == AntennaKind::Loop ? " null" : "") + " for " + call +
                         ": " + (antenna->antenna.Kind == AntennaKind::Loop ? "" : "toward ") + azimuth +
                         " degrees, margin " + FixedDecimals(*margin, 2) + " dB (" + FixedDecimals(*without, 2) +
                         " dB without the antenna)\n";
        }
    } else if (antenna) {
        WeighByAntenna(predicted, antenna->antenna);
    }
    // Empty unless a best azimuth was searched for, so other runs print the table alone.
    out << searchLine;
    write(ChannelPredictionTable(predicted, antenna.has_value()));
    return 0;
}

}  // namespace corvex
