#pragma once
// Reads a text file line by line, as bytes, accepting CR LF and LF line
// ends. A final line without a line end still counts as a line. A line
// longer than kMaxLineLength keeps its first kMaxLineLength bytes; the rest
// of it is skipped.

#include <cstddef>
#include <cstdio>
#include <string>

namespace corvex {

class LineReader {
public:
    // No line of a data file is legitimately more than a few hundred bytes
    // long; the cap keeps a file without line ends from taking memory in
    // proportion to its size.
    static constexpr size_t kMaxLineLength = 4096;

    explicit LineReader(const std::string& path);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    // The next line without its line end; false at the end of the file.
    bool Next(std::string& line);
    // True when no line is left after the one just read.
    bool AtEnd();
    // True when reading failed (a device error, not the end of the file).
    bool Failed() const { return failed_; }

private:
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

}  // namespace corvex
