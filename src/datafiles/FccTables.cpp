/*
 * Defines which columns are taken from four FCC tables and streams such a table record by record,
 * with helpers that turn raw fields into text, codes, numbers and keys. FccTableReader pulls
 * blocks from a ByteSource, cuts them into lines in ReadLine, joins lines into a record in
 * NextRecord and splits that into fields. Column positions are settled in the constructor, from
 * the fixed numbers or from the header line. A caller looks up its positions with Column, then
 * alternates Next with Field; views from Field go stale at the following Next.
 */
#include "datafiles/FccTables.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/Text.h"

namespace corvex {

// The columns the importer reads, by name, with their CDBS positions. A
// column that moves in the CDBS layout is a change of its number here; the
// LMS files are matched by header name.
const FccTable kFccAntennaSystems{"am_ant_sys",
                                  {39},
                                  {
                                      {"ant_sys_id", 1},
                                      {"application_id", 2},
                                      {"hours_operation", 11},
                                      {"lat_deg", 12},
                                      {"lat_dir", 13},
                                      {"lat_min", 14},
                                      {"lat_sec", 15},
                                      {"lon_deg", 16},
                                      {"lon_dir", 17},
                                      {"lon_min", 18},
                                      {"lon_sec", 19},
                                      {"power", 22},
                                      {"tower_count", 26},
                                      {"eng_record_type", 27},
                                      {"am_dom_status", 31},
                                      {"ant_dir_ind", 34},
                                  }};

// Positions must stay below the smallest field count listed, because Field() indexes without a
// check; here the highest is 19 against 25 fields.
const FccTable kFccTowers{"am_towers",
                          {25},
                          {
                              {"ant_sys_id", 0},
                              {"elec_hgt_deg", 2},
                              {"field_ratio", 3},
                              {"orientation_deg", 8},
                              {"phasing_deg", 9},
                              {"spacing_deg", 11},
                              {"tower_num", 17},
                              {"tower_ref_switch", 19},
                          }};

// app_code was added before last_change_date at some point: 25 or 26 fields.
const FccTable kFccApplications{"application",
                                {25, 26},
                                {
                                    {"application_id", 2},
                                    {"facility_id", 3},
                                    {"comm_city", 5},
                                    {"comm_state", 6},
                                    {"fac_frequency", 7},
                                    {"fac_callsign", 9},
                                }};

// tv_virtual_channel was added before last_change_date: 29 or 30 fields.
const FccTable kFccFacilities{"facility",
                              {29, 30},
                              {
                                  {"comm_city", 0},
                                  {"comm_state", 1},
                                  {"fac_callsign", 5},
                                  {"fac_country", 8},
                                  {"fac_frequency", 9},
                                  {"facility_id", 14},
                              }};

std::string FccFileName(const FccTable& table, FccSource source) {
    return std::string(source == FccSource::Lms ? "gis_" : "") + table.name + ".dat";
}

namespace {

// Real records are a few hundred bytes; anything this long is no table of ours,
// and reading it whole could take all memory.
constexpr size_t kMaxRecordBytes = 1 << 20;

constexpr std::string_view kTerminator = "|^|";

// Lines read ahead to find out whether a file's records end in "|^|".
constexpr size_t kLookAhead = 8;

bool EndsWithTerminator(const std::string& text) {
    return text.size() >= kTerminator.size() &&
           std::string_view(text).substr(text.size() - kTerminator.size()) == kTerminator;
}

bool IsBlankLine(const std::string& line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

std::string_view TrimView(std::string_view text) {
    size_t first = 0, last = text.size();
    while (first < last && (text[first] == ' ' || text[first] == '\t')) ++first;
    while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
    return text.substr(first, last - first);
}

std::string CountList(const std::vector<int>& counts) {
    std::string text;
    for (size_t i = 0; i < counts.size(); ++i) {
        if (i > 0) text += i + 1 == counts.size() ? " or " : ", ";
        text += std::to_string(counts[i]);
    }
    return text;
}

}  // namespace

namespace {

class FileSource : public ByteSource {
public:
    explicit FileSource(const std::string& path) : file_(std::fopen(path.c_str(), "rb")), path_(path) {
        if (!file_) throw FccTableError("cannot open " + path_);
    }
    size_t Read(char* buffer, size_t size) override {
        const size_t n = std::fread(buffer, 1, size, file_.get());
        // fread returns 0 both at the end and on an error, and ferror tells them apart. After a
        // partial read the bytes are returned first, so the error is raised only by a later call
        // that gets nothing.
        if (n == 0 && std::ferror(file_.get())) throw FccTableError("cannot read " + path_);
        return n;
    }

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    std::string path_;
};

}  // namespace

std::unique_ptr<ByteSource> OpenFileSource(const std::string& path) { return std::make_unique<FileSource>(path); }

FccTableReader::FccTableReader(const std::string& path, const FccTable& table, FccSource source)
    : FccTableReader(OpenFileSource(path), path, table, source) {}

// Keeps only a reference to table, which must outlive the reader. After construction positions_
// runs parallel to table_.columns, which Column relies on. For an LMS source the header is already
// consumed here, so the first Next gives the first data record.
FccTableReader::FccTableReader(std::unique_ptr<ByteSource> bytes, std::string name, const FccTable& table,
                               FccSource source)
    : bytes_(std::move(bytes)), path_(std::move(name)), table_(table), source_(source), buffer_(1 << 16) {
    if (source_ == FccSource::Cdbs) {
        for (const auto& column : table_.columns) positions_.push_back(column.cdbsIndex);
        return;
    }
    // Calling NextRecord rather than Next leaves the header out of records_ and spares it the CDBS
    // field-count test.
    if (!NextRecord()) Fail("is empty; its first line should name the columns");
    std::vector<std::string> names;
    for (std::string_view field : fields_) {
        std::string name = std::string(TrimView(field));
        for (char& c : name) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        names.push_back(name);
    }
    // A UTF-8 byte order mark would stick to the first name and keep it from matching.
    // Lower-casing touched only A to Z, so its three bytes are still intact.
    if (!names.empty() && names[0].rfind("\xEF\xBB\xBF", 0) == 0) names[0].erase(0, 3);
    for (const auto& column : table_.columns) {
        auto it = std::find(names.begin(), names.end(), column.name);
        if (it == names.end()) Fail(std::string("has no column ") + column.name + " in its header line");
        positions_.push_back(static_cast<int>(it - names.begin()));
    }
    // The header's width becomes the rule for the data lines, so Next does not consult
    // cdbsFieldCounts for an LMS file.
    fieldCount_ = names.size();
}

int FccTableReader::Column(const char* name) const {
    for (size_t i = 0; i < table_.columns.size(); ++i) {
        if (std::strcmp(table_.columns[i].name, name) == 0) return positions_[i];
    }
    throw std::logic_error(std::string("column ") + name + " is not listed for " + table_.name);
}

std::string FccTableReader::ColumnLabel(const char* name) const {
    if (source_ == FccSource::Lms) return std::string("column ") + name;
    return "column " + std::to_string(Column(name)) + " (" + name + ")";
}

// recordLine_ is still 0 before any record starts, as with an empty file, and the line number is
// then left out.
void FccTableReader::Fail(const std::string& what) const {
    throw FccTableError(path_ + (recordLine_ > 0 ? ", line " + std::to_string(recordLine_) : std::string()) + ": " +
                        what);
}

// Lines read ahead come first, so order is kept. lineNumber_ takes the number stored with such a
// line, because linesRead_ may already be several lines further on.
bool FccTableReader::NextLine(std::string& line) {
    if (!pending_.empty()) {
        line = std::move(pending_.front().first);
        lineNumber_ = pending_.front().second;
        pending_.pop_front();
        return true;
    }
    if (!ReadLine(line)) return false;
    lineNumber_ = linesRead_;
    return true;
}

// Collects one line across as many buffer refills as it needs. The flag any separates a last line
// without a newline, which is returned, from the real end, which gives false.
bool FccTableReader::ReadLine(std::string& line) {
    line.clear();
    bool any = false;
    for (;;) {
        if (begin_ == end_) {
            const size_t n = bytes_->Read(buffer_.data(), buffer_.size());
            bytesRead_ += n;
            if (onRead_) onRead_(bytesRead_);
            if (n == 0) {
                if (!any) return false;
                break;
            }
            begin_ = 0;
            end_ = n;
        }
        any = true;
        const char* start = buffer_.data() + begin_;
        const char* lineEnd = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
        size_t take = lineEnd ? static_cast<size_t>(lineEnd - start) : end_ - begin_;
        // Tested before the append, so a file with no newlines stops at 1 MiB instead of filling
        // memory. linesRead_ counts finished lines only, hence the 1 added to name the current
        // one.
        if (line.size() + take > kMaxRecordBytes) {
            recordLine_ = linesRead_ + 1;
            Fail("a line longer than " + std::to_string(kMaxRecordBytes) + " bytes; is this an FCC table?");
        }
        line.append(start, take);
        begin_ += take;
        if (lineEnd) {
            ++begin_;
            break;
        }
    }
    ++linesRead_;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

// Looks at up to eight more lines and leaves them all in pending_ for NextLine to hand out again,
// so nothing is lost whichever answer comes back.
bool FccTableReader::FileHasTerminators(const std::string& firstLine) {
    if (EndsWithTerminator(firstLine)) return true;
    // The first record may itself be broken over lines: look a little further.
    std::string line;
    while (pending_.size() < kLookAhead && ReadLine(line)) {
        pending_.emplace_back(line, linesRead_);
        if (EndsWithTerminator(line)) return true;
    }
    return false;
}

bool FccTableReader::NextRecord() {
    std::string line;
    do {
        if (!NextLine(line)) return false;
    } while (IsBlankLine(line));
    recordLine_ = lineNumber_;
    record_ = std::move(line);
    if (first_) terminated_ = FileHasTerminators(record_);
    first_ = false;
    // A line break inside a field: the record goes on until its terminator.
    while (terminated_ && !EndsWithTerminator(record_)) {
        // At the end of the file an unfinished record is split as it stands.
        if (!NextLine(line)) break;
        if (record_.size() + line.size() >= kMaxRecordBytes) Fail("a record that does not end in |^|");
        // The break becomes one blank: "a|b" and "c|^|" give "a|b c|^|", which splits into "a" and
        // "b c".
        record_ += ' ';
        record_ += line;
    }
    Split();
    return true;
}

// The terminator goes first so that its bars make no extra fields: "12||^|" leaves "12|", which
// gives "12" and an empty field. The fields are views into record_, so they are valid only until
// NextRecord replaces it.
void FccTableReader::Split() {
    std::string_view text = record_;
    if (EndsWithTerminator(record_)) text.remove_suffix(kTerminator.size());
    fields_.clear();
    for (;;) {
        size_t bar = text.find('|');
        fields_.push_back(text.substr(0, bar));
        if (bar == std::string_view::npos) break;
        text.remove_prefix(bar + 1);
    }
}

bool FccTableReader::Next() {
    if (!NextRecord()) return false;
    // Only a CDBS file gets here with 0. Its first record picks one of the listed widths and later
    // ones must match it: after a line of 26 fields in application, one of 25 fails although 25 is
    // listed.
    if (fieldCount_ == 0) {
        const auto& counts = table_.cdbsFieldCounts;
        if (std::find(counts.begin(), counts.end(), static_cast<int>(fields_.size())) == counts.end()) {
            Fail(std::to_string(fields_.size()) + " fields where " + table_.name + " has " + CountList(counts));
        }
        fieldCount_ = fields_.size();
    } else if (fields_.size() != fieldCount_) {
        Fail(std::to_string(fields_.size()) + " fields where the file's other lines have " +
             std::to_string(fieldCount_));
    }
    ++records_;
    return true;
}

namespace {

// Decodes `text` as UTF-8 into `out`; false when it is not valid UTF-8.
bool DecodeUtf8(std::string_view text, std::u32string& out) {
    out.clear();
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = 0;
        // least is the smallest value that needs a sequence of this length, used to refuse
        // overlong forms: C0 80 decodes to 0, below 0x80. A valid pair such as C3 A9 gives 3 << 6
        // | 0x29 = 0xE9.
        char32_t c = 0, least = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1, c = b & 0x1F, least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, c = b & 0x0F, least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, c = b & 0x07, least = 0x10000;
        } else {
            return false;
        }
        if (extra > 0 && i + static_cast<size_t>(extra) >= text.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) return false;
            c = (c << 6) | (next & 0x3F);
        }
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        out.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

}  // namespace

// A field is decoded wholly one way or the other: one invalid sequence makes every byte count as
// Windows-1252. Cleaning then goes character by character, so in "A,  B" the comma turns into a
// blank, the two blanks after it are dropped, and "A B" remains.
std::string FccText(std::string_view field) {
    std::u32string characters;
    const bool hasHighBytes =
        std::any_of(field.begin(), field.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (!hasHighBytes || !DecodeUtf8(field, characters)) {
        characters.clear();
        for (char c : field) {
            const auto b = static_cast<unsigned char>(c);
            characters.push_back(Windows1252Character(b));
        }
    }
    std::string text;
    for (char32_t c : characters) {
        // Must come before the control test, which would otherwise drop the tab and join the words
        // around it.
        if (c == ',' || c == '\t' || c == 0xA0) c = ' ';
        if (c < 0x20 || c == 0x7F) continue;
        const unsigned char b = Windows1252Byte(c);
        if (b == 0) continue;
        // An empty text counts like a preceding blank, which trims the start; at most one blank
        // can then be left at the end.
        if (b == ' ' && (text.empty() || text.back() == ' ')) continue;
        text.push_back(static_cast<char>(b));
    }
    if (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string FccCode(std::string_view field) { return UpperCase(std::string(TrimView(field))); }

std::optional<double> FccNumber(std::string_view field) {
    std::string_view text = TrimView(field);
    // from_chars accepts a minus sign but no leading plus.
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole field must be used up, so "12.5x" is refused, and isfinite turns away "inf" and
    // "nan", which from_chars parses.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<int64_t> FccId(std::string_view field) {
    std::string_view text = TrimView(field);
    // Eighteen digits always fit in int64_t, whose maximum has nineteen, so the sum below cannot
    // overflow.
    if (text.empty() || text.size() > 18) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // Signs already failed the digit test, so this turns away only zeros such as "000"; "007"
    // gives 7.
    if (value <= 0) return std::nullopt;
    return value;
}

}  // namespace corvex
