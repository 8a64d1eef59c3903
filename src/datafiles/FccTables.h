#pragma once
// The FCC's bulk AM tables: pipe-delimited records ending in "|^|". The
// CDBS files have no header and are read by position; their copies in the
// LMS dump ("gis_" tables) start with a header line and are read by name.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace corvex {

enum class FccSource { Cdbs, Lms };

struct FccColumn {
    const char* name;  // the column's name in both systems (the LMS header)
    int cdbsIndex;     // its position in a CDBS line, counted from 0
};

struct FccTable {
    const char* name;                  // "am_ant_sys"; the LMS copy adds "gis_"
    std::vector<int> cdbsFieldCounts;  // field counts a CDBS line may have (the layout grew over the years)
    std::vector<FccColumn> columns;    // every column the importer reads
};

extern const FccTable kFccAntennaSystems;
extern const FccTable kFccTowers;
extern const FccTable kFccApplications;
extern const FccTable kFccFacilities;

// "am_ant_sys.dat" or "gis_am_ant_sys.dat".
std::string FccFileName(const FccTable& table, FccSource source);

// A file that cannot be read as the table; the message names the file.
class FccTableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a table's bytes come from: a file, or an entry of a zip archive.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `size` bytes into `buffer`; 0 at the end. Throws FccTableError
    // (naming the source) when the bytes cannot be read.
    virtual size_t Read(char* buffer, size_t size) = 0;
};

// The bytes of the file at `path`.
std::unique_ptr<ByteSource> OpenFileSource(const std::string& path);

// Streams one table record by record. Lines may end in CR LF or LF; a
// record broken over several lines is joined up to its "|^|"; blank lines
// are skipped. Every record must have the table's number of fields.
class FccTableReader {
public:
    // `name` is how messages name the table: its path, or its archive and entry.
    FccTableReader(std::unique_ptr<ByteSource> bytes, std::string name, const FccTable& table, FccSource source);
    FccTableReader(const std::string& path, const FccTable& table, FccSource source);

    // Where the column `name` (one of the table's columns) is in each record.
    int Column(const char* name) const;
    // How a message names the column: "column 19 (tower_ref_switch)" or
    // "column tower_ref_switch".
    std::string ColumnLabel(const char* name) const;

    // The next record; false after the last.
    bool Next();
    std::string_view Field(int position) const { return fields_[static_cast<size_t>(position)]; }
    long Records() const { return records_; }
    const std::string& Path() const { return path_; }
    // The bytes read from the source so far.
    uint64_t BytesRead() const { return bytesRead_; }
    // Called after each read from the source, with BytesRead().
    void OnRead(std::function<void(uint64_t)> onRead) { onRead_ = std::move(onRead); }

private:
    bool ReadLine(std::string& line);
    bool NextLine(std::string& line);
    bool FileHasTerminators(const std::string& firstLine);
    bool NextRecord();
    void Split();
    [[noreturn]] void Fail(const std::string& what) const;

    std::unique_ptr<ByteSource> bytes_;
    uint64_t bytesRead_ = 0;
    std::function<void(uint64_t)> onRead_;
    std::string path_;
    const FccTable& table_;
    FccSource source_;
    std::vector<int> positions_;  // per table column
    std::vector<char> buffer_;
    size_t begin_ = 0, end_ = 0;
    long linesRead_ = 0;                                // from the file
    long lineNumber_ = 0;                               // of the line NextLine gave last
    long recordLine_ = 0;                               // where the current record starts
    std::deque<std::pair<std::string, long>> pending_;  // lines read ahead, with their numbers
    bool terminated_ = false;                           // records end in "|^|", so a line without it continues
    bool first_ = true;
    size_t fieldCount_ = 0;  // 0 until the first record fixes it (CDBS)
    std::string record_;
    std::vector<std::string_view> fields_;
    long records_ = 0;
};

// A text field as Windows-1252: UTF-8 decoded when the field is valid
// UTF-8, otherwise its bytes taken as Windows-1252; characters that have no
// single byte and control characters dropped, commas and tabs turned into
// blanks, blank runs made one, ends trimmed.
std::string FccText(std::string_view field);

// A code field trimmed and in upper case ("l " -> "L").
std::string FccCode(std::string_view field);

// A number field; nothing when blank or not wholly a finite number.
std::optional<double> FccNumber(std::string_view field);

// A key field: a whole number above 0; nothing otherwise.
std::optional<int64_t> FccId(std::string_view field);

}  // namespace corvex
