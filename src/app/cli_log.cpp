/*
 * Implements the log subcommands on top of the DX log and ADIF code. RunLogCommand picks the
 * action by its first word and passes on the rest. List, totals and export first read the whole
 * log and stop with exit code 1 if that fails; add and import take the home from the loaded
 * session instead. Malformed command lines throw UsageError, while failures of the log or of files
 * are written to `err`.
 */
#include "app/cli_log.h"

#include <algorithm>
#include <fstream>
#include <ostream>
#include <sstream>

#include "app/cli_support.h"
#include "dxlog/Adif.h"
#include "dxlog/DxLog.h"
#include "foundation/NumberForms.h"

namespace corvex {

namespace {

// Characters, not bytes, of UTF-8 text: what a terminal lines up.
size_t TextWidth(const std::string& text) {
    size_t width = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted. "é" is the bytes C3 A9:
    // C3 counts, A9 does not, so the width is 1.
    for (unsigned char c : text) width += (c & 0xC0) != 0x80;
    return width;
}

int LogFailure(const LogResult& result, std::ostream& err) {
    err << "corvex-cli: " << result.problem << "\n";
    return 1;
}

// The whole log, or exit code 1 after its reason.
bool ReadWholeLog(std::vector<LogEntry>& entries, std::ostream& err) {
    // `entries` may be used only when this returns true; on failure the reason has already been
    // written, so callers just return 1.
    const LogResult read = ReadLog(entries);
    if (!read.ok) LogFailure(read, err);
    return read.ok;
}

int Add(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Arguments a = SplitArguments(args, 0, {"--frequency", "--call", "--hours", "--at", "--note"});
    RejectUnknown(a, {}, 0);
    LogRequest request;
    request.Frequency = NumberArgument("--frequency", a.Required("--frequency"));
    request.Call = a.Required("--call");
    request.Hours = a.Optional("--hours").value_or("");
    request.Note = a.Optional("--note").value_or("");
    const auto at = a.Optional("--at");
    // Without --at the platform's present UTC time is the moment logged.
    request.Moment = at ? MomentArgument("--at", *at) : CliPlatform(err).UtcSeconds();
    const Session session = LoadSession();
    const LogOutcome outcome = LogStation(session, request);
    if (!outcome.ok) {
        err << "corvex-cli: " << outcome.problem << "\n";
        return 1;
    }
    const LogEntry& e = outcome.entry;
    // A station already in the log is reported as such and still counts as success, with exit code
    // 0.
    out << (outcome.alreadyThere ? "already in the log: " : "logged ") << e.Call << " " << e.Hours << " on "
        << GeneralNumber(e.FrequencyKhz) << " kHz at " << LogMomentText(e.Utc) << "\n";
    return 0;
}

// The list as a table: the CSV's columns lined up, two blanks between them.
void WriteTable(const std::vector<LogEntry>& entries, std::ostream& out) {
    std::vector<std::vector<std::string>> rows;
    // The row built for each entry must keep this order and number of columns, because the widths
    // are sized from this heading row and indexed by column.
    rows.push_back({"utc", "frequency_khz", "call", "city", "state", "country", "hours", "distance_km", "aim_deg",
                    "e50_dbu", "note", "qsl"});
    for (const LogEntry& e : entries) {
        std::string note = e.Note;
        // A line break inside a note would split its row in two; only the table's copy is changed,
        // and the entry keeps its text.
        std::replace(note.begin(), note.end(), '\n', ' ');
        std::replace(note.begin(), note.end(), '\r', ' ');
        rows.push_back({LogMomentText(e.Utc), GeneralNumber(e.FrequencyKhz), e.Call, e.City, e.State, e.Country,
                        e.Hours, FixedDecimals(e.DistanceKm, 1), FixedDecimals(e.AimDeg, 1), E50Text(e.E50), note,
                        e.Qsl ? "Y" : "N"});
    }
    std::vector<size_t> widths(rows.front().size());
    for (const auto& row : rows) {
        // The headings take part too, so a column is at least as wide as its name.
        for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], TextWidth(row[c]));
    }
    for (const auto& row : rows) {
        std::string line;
        for (size_t c = 0; c < row.size(); ++c) {
            if (c) line += "  ";
            // Pads by hand from the counted characters, since setw would count bytes and shift the
            // columns after an accented letter. "abc" in a column 5 wide gets 2 blanks.
            line += row[c] + std::string(widths[c] - TextWidth(row[c]), ' ');
        }
        // Drops the padding at the line's end. Were the line all blanks, npos + 1 would wrap to 0
        // and the whole line would be erased.
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << "\n";
    }
}

std::string CsvText(const std::vector<LogEntry>& entries) {
    std::string text = std::string(kLogCsvHeader) + "\n";
    for (const LogEntry& e : entries) text += LogCsvLine(e);
    return text;
}

int List(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Arguments a = SplitArguments(args, 0, {});
    RejectUnknown(a, {"--csv"}, 0);
    std::vector<LogEntry> entries;
    if (!ReadWholeLog(entries, err)) return 1;
    if (a.Has("--csv")) {
        out << CsvText(entries);
    } else {
        WriteTable(entries, out);
    }
    return 0;
}

int Totals(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    RejectUnknown(SplitArguments(args, 0, {}), {}, 0);
    std::vector<LogEntry> entries;
    if (!ReadWholeLog(entries, err)) return 1;
    const LogTotals totals = TotalsOf(entries);
    out << "stations " << totals.stations << "\n"
        << "channels " << totals.channels << "\n"
        << "states " << totals.states << "\n"
        << "countries " << totals.countries << "\n";
    // The line is left out when no farthest station was found, so the output has four or five
    // lines.
    if (totals.farthest)
        out << "farthest " << totals.farthest->Call << " " << FixedDecimals(totals.farthest->DistanceKm, 1) << "\n";
    return 0;
}

int Export(const std::vector<std::string>& args, std::ostream& err) {
    Arguments a = SplitArguments(args, 0, {"--adif", "--csv"});
    RejectUnknown(a, {}, 0);
    const auto adif = a.Optional("--adif");
    const auto csv = a.Optional("--csv");
    // Equal means both or neither were given; only one format is written in a run.
    if (adif.has_value() == csv.has_value()) throw UsageError{"log export needs --adif FILE or --csv FILE"};
    std::vector<LogEntry> entries;
    if (!ReadWholeLog(entries, err)) return 1;
    // The ADIF text also takes the present time, cut by WholeMinute; the CSV depends on the
    // entries alone.
    if (adif) return WriteOutputFile(*adif, WriteAdif(entries, WholeMinute(CliPlatform(err).UtcSeconds())), err);
    return WriteOutputFile(*csv, CsvText(entries), err);
}

int Import(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Arguments a = SplitArguments(args, 0, {"--adif"});
    RejectUnknown(a, {}, 0);
    const std::string path = a.Required("--adif");
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    if (file) text << file.rdbuf();
    // Catches a file that did not open. An empty file sets the failure state of `text`, not of
    // `file`, so it goes on to ImportAdif as empty text.
    if (!file) {
        err << "corvex-cli: cannot read " << path << "\n";
        return 1;
    }
    const Session session = LoadSession();
    // The home goes along with the text, so the import uses the session's home as it stands now.
    const AdifImport import = ImportAdif(text.str(), session.HomeLat, session.HomeLon);
    if (!import.result.ok) {
        err << "corvex-cli: " << path << ": " << import.result.problem << "\n";
        return 1;
    }
    out << import.Summary() << "\n";
    return 0;
}

}  // namespace

int RunLogCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) throw UsageError{"log needs add, list, totals, export or import"};
    const std::string& action = args[0];
    // `args` is not empty here, so begin() + 1 is valid; with the action alone, `rest` is empty.
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (action == "add") return Add(rest, out, err);
    if (action == "list") return List(rest, out, err);
    if (action == "totals") return Totals(rest, out, err);
    if (action == "export") return Export(rest, err);
    if (action == "import") return Import(rest, out, err);
    throw UsageError{"unknown log command " + action};
}

}  // namespace corvex
