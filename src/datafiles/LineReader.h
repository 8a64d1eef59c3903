#pragma once
// Reads a text file line by line, as bytes, accepting CR LF and LF line
// ends. A final line without a line end still counts as a line.

#include <cstdio>
#include <string>

namespace corvex {

class LineReader {
public:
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
